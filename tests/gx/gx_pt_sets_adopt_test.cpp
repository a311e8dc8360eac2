// Gx_Pt_Sets::adopt: buffers built in the set's layout are taken over without a copy;
// inconsistent buffers are refused and stay with the caller.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/gx/gx_pt_sets.h"

namespace {

TEST(GxPtSetsAdopt, TakesConsistentBuffersAndRefusesOthers) {
  std::vector<int> counts{2, 3};
  std::vector<Gx_Pt> points{Gx_Pt(0, 0), Gx_Pt(1, 0), Gx_Pt(2, 2), Gx_Pt(3, 3), Gx_Pt(4, 4)};
  // Taken before the move; the set returning this same address later proves that the storage
  // changed hands.
  const Gx_Pt* buffer = points.data();
  Gx_Pt_Sets sets;
  ASSERT_TRUE(sets.adopt(std::move(counts), std::move(points)));
  EXPECT_EQ(sets.get_count(), 2);
  EXPECT_EQ(sets.get_pt_count(1), 3);
  EXPECT_EQ(sets.all_pts(), buffer) << "no copy";
  // The second run starts after the two points of the first, at index 2, which is (2, 2).
  EXPECT_EQ(sets.get_pts(1)->x, 2.0);

  struct Case {
    const char* what;
    std::vector<int> counts;
    size_t points;
  } cases[] = {{"counts short of the points", {2}, 3},
               {"counts past the points", {2, 4}, 5},
               {"a negative count", {-1, 4}, 3}};
  for (const Case& c : cases) {
    std::vector<int> cs = c.counts;
    std::vector<Gx_Pt> ps(c.points);
    EXPECT_FALSE(sets.adopt(std::move(cs), std::move(ps))) << c.what;
    // A refused call also empties the set, which still held the two runs adopted above on the
    // first pass.
    EXPECT_EQ(sets.get_count(), 0) << c.what;
    // std::move is only a cast, so a refusal that leaves the arguments alone leaves the points
    // here.
    EXPECT_EQ(ps.size(), c.points) << c.what << ": the buffers stay with the caller";
  }
}

}  // namespace

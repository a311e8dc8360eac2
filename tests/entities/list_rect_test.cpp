// Bounding boxes of entity lists (object list, vector, pointer list), of loop lists and
// of point lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ym_object_list.h"
#include "entities/ym_line.h"
#include "entities/ym_list_rect.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;

// Compares x, y and z separately and without stopping, so one call reports each coordinate that is
// off. The z of the expected point counts too. EXPECT_DOUBLE_EQ allows a few units in the last
// place, which scales with the values and so also suits coordinates around 5e9.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what) {
  EXPECT_DOUBLE_EQ(actual.x, expected.x) << what;
  EXPECT_DOUBLE_EQ(actual.y, expected.y) << what;
  EXPECT_DOUBLE_EQ(actual.z, expected.z) << what;
}

// A recognisable box for calls that must answer false. None of its corners is at the origin, so a
// function that resets the box to a default before refusing is noticed. The corners follow the
// order used throughout: lt has the smaller x and the larger y.
const Gx_Rect kUntouched(Gx_Pt(-7, 7), Gx_Pt(7, -7));

// The three entity-list forms over the same entities; each answers its result.
struct Entity_Forms {
  // Owned here: add allocates the lines, the destructor deletes them, and run only lends their
  // pointers to its lists.
  std::vector<YM_Line*> lines;
  ~Entity_Forms() {
    for (YM_Line* l : lines) delete l;
  }
  // Writes the box straight into the entity without building it, so a test can choose any box. The
  // returned pointer stays owned by this struct.
  YM_Line* add(const Gx_Rect& box) {
    auto* l = new YM_Line();
    l->rect() = box;
    lines.push_back(l);
    return l;
  }
  // Runs every form; checks that they agree and answers the object-list result.
  bool run(Gx_Rect& out, const std::string& what) {
    YM_Object_List objects;
    Gx_Void_List pointers;
    std::vector<YM_Drawable*> vec;
    for (YM_Line* l : lines) {
      objects.add_tail(l);
      pointers.add(l);
      vec.push_back(l);
    }
    // Each form starts from the caller's box. A refused call then shows whether it left the box
    // alone, and no form sees the result of another.
    Gx_Rect a = out, b = out, c = out;
    const bool ra = api_ym_get_entity_list_rect(objects, a);
    const bool rb = api_ym_get_entity_list_rect(vec, b);
    const bool rc = api_ym_get_entity_list_rect(pointers, c);
    // The lines leave the object list while they are still alive, since they outlive this call and
    // are deleted later by the destructor.
    for (YM_Line* l : lines) objects.remove(l);
    EXPECT_EQ(ra, rb) << what;
    EXPECT_EQ(ra, rc) << what;
    expect_pt(b.lt, a.lt, what + ": vector lt");
    expect_pt(b.rb, a.rb, what + ": vector rb");
    expect_pt(c.lt, a.lt, what + ": pointer list lt");
    expect_pt(c.rb, a.rb, what + ": pointer list rb");
    // Copied back even when the answer is false, so the empty case can check that its box did not
    // change.
    out = a;
    return ra;
  }
};

using List_Rect_Test = Entity_Fixture;

TEST_F(List_Rect_Test, EmptyEntityListsAnswerFalse) {
  Entity_Forms forms;
  Gx_Rect r = kUntouched;
  EXPECT_FALSE(forms.run(r, "empty"));
  expect_pt(r.lt, kUntouched.lt, "lt untouched");
  expect_pt(r.rb, kUntouched.rb, "rb untouched");
}

TEST_F(List_Rect_Test, SingleEntityGivesItsStoredBox) {
  Entity_Forms forms;
  Gx_Rect stored;
  stored.set_two_points(Gx_Pt(1, 5, 3), Gx_Pt(4, 2, -1));  // z kept as stored
  forms.add(stored);
  Gx_Rect r = kUntouched;
  ASSERT_TRUE(forms.run(r, "single"));
  // With a single entity nothing is merged, so z 3 and z -1 come through. Once several boxes
  // combine, z is 0.
  expect_pt(r.lt, Gx_Pt(1, 5, 3), "lt");
  expect_pt(r.rb, Gx_Pt(4, 2, -1), "rb");
}

TEST_F(List_Rect_Test, BoxesCombineWithZeroZ) {
  Entity_Forms forms;
  Gx_Rect a, b, c;
  a.set_two_points(Gx_Pt(1, 5, 3), Gx_Pt(4, 2, 3));
  b.set_two_points(Gx_Pt(-2, 3, 1), Gx_Pt(0, -6, 1));
  c.set_two_points(Gx_Pt(2, 9, 0), Gx_Pt(8, 4, 0));
  forms.add(a);
  forms.add(b);
  forms.add(c);
  Gx_Rect r;
  ASSERT_TRUE(forms.run(r, "three"));
  // Left is min(1, -2, 2) = -2, top is max(5, 3, 9) = 9, right is max(4, 0, 8) = 8 and bottom is
  // min(2, -6, 4) = -6.
  expect_pt(r.lt, Gx_Pt(-2, 9, 0), "lt");
  expect_pt(r.rb, Gx_Pt(8, -6, 0), "rb");
}

TEST_F(List_Rect_Test, BuiltAndUnbuiltEntities) {
  Entity_Forms forms;
  YM_Line* built = forms.add(Gx_Rect());
  built->start(Gx_Pt(10, 10));
  built->end(Gx_Pt(20, 15));
  // Must follow both end points, because the box comes from them: (10, 15) to (20, 10). Merging it
  // with the box at the origin pulls the left edge and the bottom to 0.
  built->build_draw();
  forms.add(Gx_Rect());  // never built: the default box at the origin counts
  Gx_Rect r;
  ASSERT_TRUE(forms.run(r, "built + unbuilt"));
  expect_pt(r.lt, Gx_Pt(0, 15, 0), "lt");
  expect_pt(r.rb, Gx_Pt(20, 0, 0), "rb");
}

TEST_F(List_Rect_Test, NullPointersAreSkipped) {
  YM_Line line;
  line.rect().set_two_points(Gx_Pt(1, 2), Gx_Pt(3, 1));
  Gx_Void_List pointers;
  // The null comes first, so the box has to start from the first real entity and not from the
  // first slot.
  pointers.add(nullptr);
  pointers.add(&line);
  Gx_Rect r;
  ASSERT_TRUE(api_ym_get_entity_list_rect(pointers, r));
  expect_pt(r.lt, Gx_Pt(1, 2), "lt");
  std::vector<YM_Drawable*> only_null{nullptr};
  Gx_Rect u = kUntouched;
  EXPECT_FALSE(api_ym_get_entity_list_rect(only_null, u));
  expect_pt(u.lt, kUntouched.lt, "untouched");
}

// ---- loops ------------------------------------------------------------------------------

TEST_F(List_Rect_Test, LoopBoxes) {
  const Gx_Pt tri[] = {Gx_Pt(0, 0), Gx_Pt(4, 0), Gx_Pt(2, 3)};
  const Gx_Pt sq[] = {Gx_Pt(-1, -2), Gx_Pt(1, -2), Gx_Pt(1, 1), Gx_Pt(-1, 1)};
  Gx_Loop a(tri, 3), b(sq, 4), empty;
  a.build_rect();
  b.build_rect();
  {
    Gx_Void_List loops;
    Gx_Rect r = kUntouched;
    EXPECT_FALSE(api_ym_get_loop_list_rect(loops, r));
    expect_pt(r.lt, kUntouched.lt, "empty list leaves the box");
  }
  {
    Gx_Void_List loops;
    loops.add(&a);
    loops.add(&empty);  // no points: adds nothing
    loops.add(&b);
    Gx_Rect r;
    ASSERT_TRUE(api_ym_get_loop_list_rect(loops, r));
    // The triangle spans x 0 to 4 and y 0 to 3, the square x -1 to 1 and y -2 to 1; together x -1
    // to 4 and y -2 to 3.
    expect_pt(r.lt, Gx_Pt(-1, 3), "lt");
    expect_pt(r.rb, Gx_Pt(4, -2), "rb");
  }
  {
    Gx_Loop unbuilt(sq, 4);  // its box is built on the way
    Gx_Void_List loops;
    loops.add(&unbuilt);
    Gx_Rect r;
    ASSERT_TRUE(api_ym_get_loop_list_rect(loops, r));
    expect_pt(r.lt, Gx_Pt(-1, 1), "unbuilt lt");
    expect_pt(r.rb, Gx_Pt(1, -2), "unbuilt rb");
  }
  {
    Gx_Void_List loops;
    loops.add(&empty);
    Gx_Rect r = kUntouched;
    EXPECT_FALSE(api_ym_get_loop_list_rect(loops, r));
  }
}

// ---- point lists --------------------------------------------------------------------------

TEST_F(List_Rect_Test, PointListBoxes) {
  // Each case gives the points of one or more lists and the corners expected over all of them. In
  // "two lists" x runs from -3 to 5 and y from -1 to 4, and the z of 7 does not reach the result.
  struct Case {
    const char* what;
    std::vector<std::vector<Gx_Pt>> lists;
    Gx_Pt lt, rb;
  } cases[] = {
      {"one point", {{Gx_Pt(2, 3)}}, Gx_Pt(2, 3), Gx_Pt(2, 3)},
      {"two lists", {{Gx_Pt(0, 0), Gx_Pt(5, -1)}, {Gx_Pt(-3, 4, 7)}}, Gx_Pt(-3, 4), Gx_Pt(5, -1)},
      // Coordinates beyond any fixed start values are bounded all the same.
      {"far away", {{Gx_Pt(5e9, 6e9), Gx_Pt(7e9, 2e9)}}, Gx_Pt(5e9, 6e9), Gx_Pt(7e9, 2e9)},
      {"all negative",
       {{Gx_Pt(-4e8, -3e8), Gx_Pt(-2e8, -5e8)}},
       Gx_Pt(-4e8, -3e8),
       Gx_Pt(-2e8, -5e8)},
      {"empty list beside a full one", {{}, {Gx_Pt(1, 1), Gx_Pt(2, 2)}}, Gx_Pt(1, 2), Gx_Pt(2, 1)},
  };
  for (const Case& c : cases) {
    // Sized before the loop, because ptrs keeps the addresses of the elements and a growing vector
    // could move them.
    std::vector<Gx_Pt_List> lists(c.lists.size());
    Gx_Void_List ptrs;
    for (std::size_t i = 0; i < c.lists.size(); ++i) {
      for (const Gx_Pt& p : c.lists[i]) lists[i].add(p);
      ptrs.add(&lists[i]);
    }
    Gx_Rect r;
    ASSERT_TRUE(api_ym_get_ptlist_list_rect(ptrs, r)) << c.what;
    expect_pt(r.lt, c.lt, c.what);
    expect_pt(r.rb, c.rb, c.what);
  }
}

TEST_F(List_Rect_Test, NoPointsAnswerFalse) {
  Gx_Pt_List empty;
  Gx_Void_List none, only_empty;
  only_empty.add(&empty);
  // Having no lists at all and having one list without points must give the same answer.
  for (Gx_Void_List* l : {&none, &only_empty}) {
    Gx_Rect r = kUntouched;
    EXPECT_FALSE(api_ym_get_ptlist_list_rect(*l, r));
    expect_pt(r.lt, kUntouched.lt, "lt untouched");
    expect_pt(r.rb, kUntouched.rb, "rb untouched");
  }
}

}  // namespace

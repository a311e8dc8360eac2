// The pattern-line fill: families over squares, holes and touching vertices, the angle
// reduction, lines covering the whole box wherever the origin lies, limits and bad
// input, and the even-odd meaning of its spans on random loops.

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_sets.h"

namespace {

struct Fill {
  Gx_Void_List loops;  // Gx_Loop*, owned
  Gx_Void_List out;    // Gx_Pt_Sets*, owned
  YM_Hatch_Type type;
  ~Fill() {
    for (void* p : loops) delete static_cast<Gx_Loop*>(p);
    for (void* p : out) delete static_cast<Gx_Pt_Sets*>(p);
  }
  void add(std::vector<Gx_Pt> pts) {
    loops.add(new Gx_Loop(pts.data(), static_cast<int>(pts.size())));
  }
  void square(double x, double y, double s) {
    add({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}});
  }
  bool run(const char* definition) {
    type.set_definition_text(definition);
    Gx_Void_List scratch;
    return type.render_loops_to_ptsets_list(loops, scratch, out);
  }
  const Gx_Pt_Sets& line(int i) const { return *static_cast<Gx_Pt_Sets*>(out.get(i)); }
};

TEST(PatternFill, HorizontalFamilyOverASquare) {
  Fill f;
  f.square(0, 0, 10);
  ASSERT_TRUE(f.run("0,0,0,0,1"));
  // Lines along the bottom and top edges only touch the boundary: y = 1 ... 9.
  ASSERT_EQ(f.out.get_count(), 9);
  for (int i = 0; i < 9; ++i) {
    ASSERT_EQ(f.line(i).get_pt_count(0), 2);
    EXPECT_EQ(f.line(i).get_pts(0)[0].y, i + 1);
    EXPECT_EQ(f.line(i).get_pts(0)[0].x, 0);
    EXPECT_EQ(f.line(i).get_pts(0)[1].x, 10);
  }
}

TEST(PatternFill, OriginInsideTheBoxStillCoversAllOfIt) {
  for (const char* def : {"0,0,5,0,1", "0,0,-7,3,1", "0,0,1e300,0,1"}) {
    Fill f;
    f.square(0, 0, 10);
    ASSERT_TRUE(f.run(def));
    EXPECT_EQ(f.out.get_count(), 9) << def;
  }
  // A diagonal family with its origin at the centre reaches both far corners.
  Fill d;
  d.square(0, 0, 10);
  ASSERT_TRUE(d.run("45,5,5,0,0.5"));
  double lo = 1e9, hi = -1e9;
  const double n[2] = {-std::sqrt(0.5), std::sqrt(0.5)};
  for (void* p : d.out) {
    const Gx_Pt& q = static_cast<Gx_Pt_Sets*>(p)->get_pts(0)[0];
    lo = std::min(lo, q.x * n[0] + q.y * n[1]);
    hi = std::max(hi, q.x * n[0] + q.y * n[1]);
  }
  EXPECT_LT(lo, -10 * std::sqrt(0.5) + 0.5);
  EXPECT_GT(hi, 10 * std::sqrt(0.5) - 0.5);
}

struct Angle_Case {
  double first;
  double theta;
  bool reverse;
};
// Test names show the case, not its bytes.
void PrintTo(const Angle_Case& c, std::ostream* os) {
  *os << "angle " << c.first;
}

class LineAngle : public ::testing::TestWithParam<Angle_Case> {};

TEST_P(LineAngle, ReducesIntoHalfATurn) {
  YM_Hatch_Type t;
  const double theta = t.line_angle(GetParam().first);
  if (std::isnan(GetParam().theta)) {
    EXPECT_TRUE(std::isnan(theta));
    return;
  }
  EXPECT_NEAR(theta, GetParam().theta, 1e-9);
  EXPECT_EQ(t.reverse(), GetParam().reverse);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineAngle,
                         ::testing::Values(Angle_Case{200, 20, true}, Angle_Case{-30, 150, true},
                                           Angle_Case{-45, 135, true}, Angle_Case{720, 0, false},
                                           Angle_Case{1e300, std::fmod(1e300, 360.0), false},
                                           Angle_Case{NAN, NAN, false},
                                           Angle_Case{-INFINITY, NAN, false}));

TEST(PatternFill, NegativeAnglesDraw) {
  Fill f;
  f.square(0, 0, 10);
  ASSERT_TRUE(f.run("-45,0,0,0,1"));
  EXPECT_GT(f.out.get_count(), 10);
}

TEST(PatternFill, HoleAndTouchingVertex) {
  Fill f;
  f.square(0, 0, 10);
  f.square(3, 3, 4);
  ASSERT_TRUE(f.run("0,0,0.5,0,1"));
  ASSERT_EQ(f.out.get_count(), 10);  // y = 0.5 ... 9.5
  EXPECT_EQ(f.line(4).get_pt_count(0), 4);
  EXPECT_EQ(f.line(0).get_pt_count(0), 2);
  Fill diamond;
  diamond.add({{5, 2}, {7, 3}, {5, 4}, {3, 3}});
  ASSERT_TRUE(diamond.run("0,0,0,0,1"));
  // y = 2 and 4 only touch; y = 3 passes through the side vertices.
  ASSERT_EQ(diamond.out.get_count(), 1);
  EXPECT_EQ(diamond.line(0).get_pts(0)[0].x, 3);
  EXPECT_EQ(diamond.line(0).get_pts(0)[1].x, 7);
}

struct Bad_Case {
  const char* definition;
  double scale;
  int lines;  // over the 10 x 10 square
  bool ok;
};
// Test names show the case, not its bytes.
void PrintTo(const Bad_Case& c, std::ostream* os) {
  *os << '"' << c.definition << "\" scale " << c.scale;
}

class PatternFillInput : public ::testing::TestWithParam<Bad_Case> {};

TEST_P(PatternFillInput, GivesADocumentedResult) {
  Fill f;
  f.square(0, 0, 10);
  f.type.scale(GetParam().scale);
  EXPECT_EQ(f.run(GetParam().definition), GetParam().ok);
  EXPECT_EQ(f.out.get_count(), GetParam().lines);
  if (!GetParam().ok) {
    EXPECT_STRNE(f.type.last_error(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, PatternFillInput,
    ::testing::Values(Bad_Case{"0,0,0,0,0", 1, 0, true}, Bad_Case{"0,0,0,0,1e-300", 1, 0, false},
                      Bad_Case{"0,0,0,0,1e-9", 1, 0, false}, Bad_Case{"0,0,0,0,1", 0, 0, true},
                      Bad_Case{"0,0,0,0,1", NAN, 0, true}, Bad_Case{"0,0,0,0,-1", 1, 9, true},
                      Bad_Case{"0,0,0,0,1", -1, 9, true}, Bad_Case{"0,0,0,0,1", 1e300, 0, true},
                      Bad_Case{"0,0,0,0", 1, 0, true}, Bad_Case{"x,y,z,w,v", 1, 0, true},
                      Bad_Case{"0,0,0,0,1,-1,-2", 1, 0, true},
                      Bad_Case{"0,0,0,0,1,0,0", 1, 9, true}, Bad_Case{"0,0,0,0,1,2,-1", 1, 9, true},
                      Bad_Case{"0,0,0,0,1;nan,0,0,0,1;90,0,0,0,2", 1, 22, true}));

TEST(PatternFill, EmptyListsAndBadVertices) {
  Fill f;
  EXPECT_FALSE(f.run("0,0,0,0,1"));
  f.add({{0, 0}, {1, 1}});
  EXPECT_TRUE(f.run("0,0,0,0,1"));
  EXPECT_TRUE(f.out.is_empty());
  Fill bad;
  bad.add({{0, 0}, {NAN, 0}, {1, 1}});
  EXPECT_FALSE(bad.run("0,0,0,0,1"));
  EXPECT_STRNE(bad.type.last_error(), "");
  // The scratch list is emptied, whatever it held.
  Gx_Void_List scratch, out;
  scratch.add(new Gx_Pt_Sets);
  YM_Hatch_Type t;
  t.render_loops_to_ptsets_list(bad.loops, scratch, out);
  EXPECT_TRUE(scratch.is_empty());
}

// Spans of random grid loops: each span's middle lies inside an odd number of loops,
// each gap's middle inside an even number (points on a boundary are not judged).
TEST(PatternFill, SpansAreTheEvenOddInside) {
  std::mt19937 rng(99);
  const char* defs[] = {"0,0,0,0,1", "0,0,0.5,0,1", "90,0,0,0,1", "45,0,0,0,0.7071067811865476",
                        "30,0.3,0.1,0,0.37"};
  for (int round = 0; round < 120; ++round) {
    Fill f;
    const int loops = 1 + static_cast<int>(rng() % 3);
    for (int l = 0; l < loops; ++l) {
      std::vector<Gx_Pt> pts;
      const int n = 3 + static_cast<int>(rng() % 8);
      for (int i = 0; i < n; ++i)
        pts.emplace_back(static_cast<double>(rng() % 11), static_cast<double>(rng() % 9));
      f.add(pts);
    }
    ASSERT_TRUE(f.run(defs[round % 5]));
    for (void* p : f.out) {
      const auto* s = static_cast<Gx_Pt_Sets*>(p);
      const int n = s->get_pt_count(0);
      ASSERT_EQ(n % 2, 0) << round;
      for (int j = 0; j + 1 < n; ++j) {
        const Gx_Pt a = s->get_pts(0)[j], b = s->get_pts(0)[j + 1];
        const Gx_Pt mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        if (std::hypot(b.x - a.x, b.y - a.y) < 1e-6) continue;
        int inside = 0;
        bool on_boundary = false;
        for (void* q : f.loops) {
          const int r = static_cast<Gx_Loop*>(q)->is_pt_in_loop(mid);
          on_boundary = on_boundary || r == 0;
          inside += r > 0;
        }
        if (on_boundary) continue;
        EXPECT_EQ(inside % 2, (j % 2 == 0) ? 1 : 0) << "round " << round << " span " << j;
      }
    }
  }
}

}  // namespace

namespace {

// A pattern file's "*NAME,description" blocks as (name, definition text) pairs: comment
// lines (";") and blank lines skipped, the block's lines joined by ";".
std::vector<std::pair<std::string, std::string>> read_pattern_file(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      out.emplace_back(line.substr(1, line.find(',') - 1), std::string());
    } else if (!out.empty()) {
      if (!out.back().second.empty()) out.back().second += ';';
      out.back().second += line;
    }
  }
  return out;
}

TEST(PatternFill, EveryFreeCadPatternCoversASquareWithAHole) {
  const auto patterns = read_pattern_file("tests/hatch/data/FCPAT.pat");
  ASSERT_EQ(patterns.size(), 8u);
  for (const auto& [name, text] : patterns) {
    Fill f;
    f.square(0, 0, 40);
    f.square(10, 10, 20);
    f.type.scale(1);
    ASSERT_TRUE(f.run(text.c_str())) << name;
    // Every family lays lines; every span lies in the square and outside the hole.
    EXPECT_GT(f.out.get_count(), 5) << name;
    for (void* p : f.out) {
      const auto* s = static_cast<Gx_Pt_Sets*>(p);
      ASSERT_EQ(s->get_pt_count(0) % 2, 0) << name;
      for (int j = 0; j + 1 < s->get_pt_count(0); j += 2) {
        const Gx_Pt a = s->get_pts(0)[j], b = s->get_pts(0)[j + 1];
        const Gx_Pt mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        const bool in_square =
            mid.x > -1e-9 && mid.x < 40 + 1e-9 && mid.y > -1e-9 && mid.y < 40 + 1e-9;
        const bool in_hole =
            mid.x > 10 + 1e-9 && mid.x < 30 - 1e-9 && mid.y > 10 + 1e-9 && mid.y < 30 - 1e-9;
        EXPECT_TRUE(in_square && !in_hole) << name << " (" << mid.x << ", " << mid.y << ")";
      }
    }
    // The middle of the band below the hole is hatched by each family.
    const int families = f.type.string_list().get_count();
    EXPECT_GE(f.out.get_count(), families * 5) << name;
  }
}

}  // namespace

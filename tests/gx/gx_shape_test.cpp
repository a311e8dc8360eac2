// The shape-definition interpreter through compiled glyph records: every command's
// geometry, the font kinds' subshape widths and names, and the limits that keep bad
// definitions bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_shape.h"
#include "platform/gx/gx_shx_char.h"
#include "platform/gx/gx_void_list.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Stroke = std::vector<Gx_Pt>;

struct Result {
  std::vector<Stroke> strokes;
  Gx_Pt end;
};

// Runs bytes as glyph 1 of a list of the given kind that also holds the extra records.
Result run(const Bytes& bytes, Gx_Shx_Kind kind = kGxShxUnicode,
           const std::vector<std::pair<unsigned long, Bytes>>& extra = {}) {
  Gx_Shx_Char_List list(kind);
  Gx_Shx_Char* glyph = Gx_Shx_Char_List::create_shx_char(1, bytes.data(), bytes.size());
  list.append(glyph);
  for (const auto& [code, b] : extra)
    list.append(Gx_Shx_Char_List::create_shx_char(code, b.data(), b.size()));
  Gx_Void_List out;
  Result r;
  const int n = Gx_Shx_Char::add_shx_char_to_list(glyph, out, r.end, &list);
  EXPECT_EQ(n, out.count);
  for (void* p : out) {
    Gx_Pt_List* l = static_cast<Gx_Pt_List*>(p);
    Stroke s;
    for (Gx_Pt_Node* node = l->head; node; node = node->next) {
      EXPECT_TRUE(std::isfinite(node->pt.x) && std::isfinite(node->pt.y));
      s.push_back(node->pt);
    }
    r.strokes.push_back(s);
    delete l;
  }
  return r;
}

struct Case {
  const char* name;
  Bytes bytes;
  std::vector<Stroke> strokes;
  Gx_Pt end;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Shape_Commands : public ::testing::TestWithParam<Case> {};

TEST_P(Shape_Commands, DrawTheirStrokes) {
  const Case& c = GetParam();
  const Result r = run(c.bytes);
  ASSERT_EQ(r.strokes.size(), c.strokes.size());
  for (std::size_t i = 0; i < c.strokes.size(); ++i) {
    ASSERT_EQ(r.strokes[i].size(), c.strokes[i].size()) << "stroke " << i;
    for (std::size_t k = 0; k < c.strokes[i].size(); ++k) {
      EXPECT_NEAR(r.strokes[i][k].x, c.strokes[i][k].x, 1e-9) << "stroke " << i << " pt " << k;
      EXPECT_NEAR(r.strokes[i][k].y, c.strokes[i][k].y, 1e-9) << "stroke " << i << " pt " << k;
    }
  }
  EXPECT_NEAR(r.end.x, c.end.x, 1e-9);
  EXPECT_NEAR(r.end.y, c.end.y, 1e-9);
}

const double kH = 0.70710678118654757 * 2;  // 2 x cos 45

INSTANTIATE_TEST_SUITE_P(
    Codes, Shape_Commands,
    ::testing::Values(
        Case{"VectorsStartWithThePenDown", {0x10, 0x14, 0}, {{{0, 0}, {1, 0}, {1, 1}}}, {1, 1}},
        Case{"OddDirectionsHaveAHalfMinorComponent",
             {0x21, 0x13, 0},
             {{{0, 0}, {2, 1}, {2.5, 2}}},
             {2.5, 2}},
        Case{"WestAndSouth",
             {0x18, 0x1C, 0x2A, 0},
             {{{0, 0}, {-1, 0}, {-1, -1}, {-3, -3}}},
             {-3, -3}},
        Case{"PenUpMovesWithoutDrawing", {2, 0x10, 1, 0x14, 0}, {{{1, 0}, {1, 1}}}, {1, 1}},
        Case{"ScaleMultipliesThenDivides",
             {4, 3, 0x10, 3, 2, 0x10, 0},
             {{{0, 0}, {3, 0}, {4.5, 0}}},
             {4.5, 0}},
        Case{"DivisorAndFactorZeroAreIgnored", {3, 0, 4, 0, 0x10, 0}, {{{0, 0}, {1, 0}}}, {1, 0}},
        Case{"PopMovesBackWithoutDrawing",
             {5, 0x10, 6, 0x14, 0},
             {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}},
             {0, 1}},
        Case{"PopOfAnEmptyStackDoesNothing", {6, 0x10, 0}, {{{0, 0}, {1, 0}}}, {1, 0}},
        Case{"Displacement", {8, 0xFB, 7, 0}, {{{0, 0}, {-5, 7}}}, {-5, 7}},
        Case{"DisplacementsToTheZeroPair",
             {9, 1, 2, 3, 4, 0, 0, 0x10, 0},
             {{{0, 0}, {1, 2}, {4, 6}, {5, 6}}},
             {5, 6}},
        Case{"ClockwiseOctantArcOfThreeOctantsIsSixChords",
             {10, 2, 0xC3, 0},
             {{{0, 0},
               {2 - 2 * 0.92387953251128674, 2 * 0.38268343236508978},
               {2 - kH, kH},
               {2 - 2 * 0.38268343236508978, 2 * 0.92387953251128674},
               {2, 2},
               {2 + 2 * 0.38268343236508978, 2 * 0.92387953251128674},
               {2 + kH, kH}}},
             {2 + kH, kH}},
        Case{"BulgeOf127IsAHalfCircleOnTheRight",
             {12, 0, 10, 127, 0},
             {{{0, 0},
               {5 * 0.70710678118654757, 5 - 5 * 0.70710678118654757},
               {5, 5},
               {5 * 0.70710678118654757, 5 + 5 * 0.70710678118654757},
               {0, 10}}},
             {0, 10}},
        Case{"NegativeBulgeIsOnTheLeft",
             {12, 0, 10, 0x81, 0},
             {{{0, 0},
               {-5 * 0.70710678118654757, 5 - 5 * 0.70710678118654757},
               {-5, 5},
               {-5 * 0.70710678118654757, 5 + 5 * 0.70710678118654757},
               {0, 10}}},
             {0, 10}},
        Case{"BulgeZeroIsAStraightLine", {12, 3, 4, 0, 0}, {{{0, 0}, {3, 4}}}, {3, 4}},
        Case{"ZeroChordAndZeroRadiusDrawNothing",
             {12, 0, 0, 50, 10, 0, 0x12, 11, 0, 0, 0, 0, 0x12, 0x10, 0},
             {{{0, 0}, {1, 0}}},
             {1, 0}},
        Case{"VerticalOnlySkipsTheWholeNextCommand",
             {14, 8, 5, 5, 14, 9, 1, 1, 0, 0, 14, 7, 0, 2, 0x10, 0},
             {{{0, 0}, {1, 0}}},
             {1, 0}},
        Case{"TheEndCodeIsNeverSkipped", {0x10, 14, 0, 0x10}, {{{0, 0}, {1, 0}}}, {1, 0}},
        Case{"NothingRunsAfterTheEndCode", {0x10, 0, 0x10}, {{{0, 0}, {1, 0}}}, {1, 0}},
        Case{"ADefinitionCutShortKeepsWhatItDrew", {0x10, 8, 5}, {{{0, 0}, {1, 0}}}, {1, 0}},
        Case{"FifteenIsNothing", {15, 0x10, 0}, {{{0, 0}, {1, 0}}}, {1, 0}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(ShapeArcs, FullCircleForOctantCountZeroAndDigitsWrap) {
  // 000: sixteen chords back to the start.
  Result r = run({10, 3, 0x00, 0});
  ASSERT_EQ(r.strokes.size(), 1u);
  EXPECT_EQ(r.strokes[0].size(), 17u);
  EXPECT_NEAR(r.end.x, 0, 1e-9);
  EXPECT_NEAR(r.end.y, 0, 1e-9);
  // Start octant 0 and the out-of-range count 15 (thirty chords) stay bounded.
  r = run({10, 1, 0x0F, 0});
  ASSERT_EQ(r.strokes.size(), 1u);
  EXPECT_EQ(r.strokes[0].size(), 31u);
}

TEST(ShapeArcs, FractionalArcRunsBetweenItsOffsets) {
  // Start 22.5 degrees (offset 128 in octant 0), end 67.5 degrees (offset 128 in octant
  // 1), radius 4, counter-clockwise: two chords.
  const Result r = run({11, 128, 128, 0, 4, 0x02, 0});
  ASSERT_EQ(r.strokes.size(), 1u);
  ASSERT_EQ(r.strokes[0].size(), 3u);
  const double cx = -4 * 0.92387953251128674, cy = -4 * 0.38268343236508978;
  EXPECT_NEAR(r.end.x, cx + 4 * 0.38268343236508978, 1e-9);
  EXPECT_NEAR(r.end.y, cy + 4 * 0.92387953251128674, 1e-9);
  // Radius 256 + 0 from the two radius bytes.
  const Result big = run({11, 0, 128, 1, 0, 0x01, 0});
  EXPECT_NEAR(std::hypot(big.end.x - (-256.0), big.end.y), 256.0, 1e-6);
}

TEST(ShapeKinds, SubshapeNumbersAndNames) {
  // Unicode and big fonts: two bytes, high first, codes from 0x8000 up included.
  Result r = run({7, 0x90, 0x01, 0x10, 0}, kGxShxUnicode, {{0x9001, {0x14, 0}}});
  ASSERT_EQ(r.strokes.size(), 1u);
  EXPECT_EQ(r.strokes[0].size(), 3u);
  EXPECT_NEAR(r.end.x, 1, 1e-9);
  EXPECT_NEAR(r.end.y, 1, 1e-9);
  r = run({7, 0x90, 0x01, 0x10, 0}, kGxShxBig, {{0x9001, {0x14, 0}}});
  EXPECT_NEAR(r.end.y, 1, 1e-9);
  // Shapes files: one byte, and every record begins with its name.
  r = run({'A', 'B', 0, 7, 2, 0x10, 0}, kGxShxShapes, {{2, {'s', 0, 0x14, 0}}});
  EXPECT_NEAR(r.end.x, 1, 1e-9);
  EXPECT_NEAR(r.end.y, 1, 1e-9);
  // A shapes record without a NUL has no shape bytes.
  r = run({'A', 0x10, 0x10}, kGxShxShapes);
  EXPECT_TRUE(r.strokes.empty());
  EXPECT_EQ(r.end, Gx_Pt());
  // A missing subshape is skipped.
  r = run({7, 0, 9, 0x10, 0});
  EXPECT_NEAR(r.end.x, 1, 1e-9);
}

TEST(ShapeLimits, CyclesDeepPushesAndHugeScalesStayBounded) {
  // A glyph that calls itself runs kGxShapeMaxDepth levels deep.
  Result r = run({0x10, 7, 0, 1, 0});
  EXPECT_NEAR(r.end.x, kGxShapeMaxDepth, 1e-9);
  // Two subshapes that call each other twice each: the step budget ends it.
  r = run({7, 0, 2, 0}, kGxShxUnicode,
          {{2, {0x10, 7, 0, 3, 7, 0, 3, 0}}, {3, {0x10, 7, 0, 2, 7, 0, 2, 0}}});
  EXPECT_TRUE(std::isfinite(r.end.x));
  // Subshapes full of full circles that call each other: the strokes hold at most
  // kGxShapeMaxSteps points.
  Bytes circles;
  for (int i = 0; i < 50; ++i) circles.insert(circles.end(), {10, 1, 0x00});
  Bytes a = circles, b = circles;
  a.insert(a.end(), {7, 0, 3, 7, 0, 3, 0});
  b.insert(b.end(), {7, 0, 2, 7, 0, 2, 0});
  r = run({7, 0, 2, 0}, kGxShxUnicode, {{2, a}, {3, b}});
  std::size_t points = 0;
  for (const Stroke& s : r.strokes) points += s.size();
  EXPECT_GT(points, 1000u);
  EXPECT_LE(points, std::size_t(kGxShapeMaxSteps) + 64);
  // Pushes beyond the stack are ignored; pops then come back to the deepest kept one.
  Bytes deep;
  for (int i = 0; i < 100; ++i) deep.insert(deep.end(), {5, 0x10});
  for (int i = 0; i < 100; ++i) deep.push_back(6);
  deep.push_back(0);
  r = run(deep);
  EXPECT_NEAR(r.end.x, 0, 1e-9);
  // Scales stop at 2^32.
  Bytes huge;
  for (int i = 0; i < 200; ++i) huge.insert(huge.end(), {4, 255});
  huge.insert(huge.end(), {0xF0, 0});
  r = run(huge);
  EXPECT_TRUE(std::isfinite(r.end.x));
  EXPECT_LE(r.end.x, 15 * 0x1p32);
  // A blank or null glyph gives nothing.
  Gx_Void_List out;
  Gx_Pt end(5, 5);
  EXPECT_EQ(Gx_Shx_Char::add_shx_char_to_list(nullptr, out, end, nullptr), 0);
  EXPECT_EQ(end, Gx_Pt());
  r = run({2, 8, 10, 0, 0});
  EXPECT_TRUE(r.strokes.empty());
  EXPECT_NEAR(r.end.x, 10, 1e-9);
}

TEST(ShapeList, IndexAnswersTheFirstRecordOfACode) {
  Gx_Shx_Char_List list(kGxShxBig);
  const unsigned char b[] = {0x10, 0};
  Gx_Shx_Char* first = Gx_Shx_Char_List::create_shx_char(0x8140, b, 2);
  list.append(first);
  list.append(Gx_Shx_Char_List::create_shx_char(0x8140, b, 1));
  list.append(Gx_Shx_Char_List::create_shx_char(7, nullptr, 5));
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.find(0x8140), first);
  EXPECT_EQ(list.find(7)->length(), 0);
  EXPECT_EQ(list.find(8), nullptr);
  EXPECT_EQ(list.head(), first);
  EXPECT_EQ(list.tail()->prev, first->next);
  // Many records later the same code still answers the first record.
  for (unsigned long c = 0x100; c < 0x100 + 2000; ++c)
    list.append(Gx_Shx_Char_List::create_shx_char(c, b, 2));
  list.append(Gx_Shx_Char_List::create_shx_char(0x8140, b, 1));
  list.append(Gx_Shx_Char_List::create_shx_char(0x100, b, 1));
  EXPECT_EQ(list.find(0x8140), first);
  EXPECT_EQ(list.find(0x100)->length(), 2);
  EXPECT_EQ(list.find(0x100 + 1999)->code(), 0x100u + 1999);
  EXPECT_EQ(list.find(0x10000), nullptr);
  list.kill_all();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.find(0x8140), nullptr);
}

}  // namespace

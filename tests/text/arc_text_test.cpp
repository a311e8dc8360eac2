// Arc text: where every alignment puts each character (base point on the baseline circle
// and turn), blanks and the gap, reversed text with two-byte characters, input that
// places nothing, characters wider than the circle, attributes of the characters,
// translate under turns, scales and mirrors, the property codes, copies, undo of every
// writer and transform, and the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_line.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_tran.h"
#include "tests/text/text_entity_fixture.h"
#include "text/ym_arc_text.h"
#include "text/ym_text.h"

namespace {

using entity_test::count_painted;
using entity_test::dump;
using entity_test::Surface_Paint;
using entity_test::y_up_view;

constexpr double kPi = std::numbers::pi;
constexpr double kH = 0.425;    // the default character height
constexpr double kWa = kH / 2;  // width of 'A' at that height
constexpr double kWb = kH / 4;  // width of 'B'
constexpr double kSpace = 0.3;  // the gap of the cases below
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Brings an angle into one turn from 0. fmod keeps the sign of its first argument, so -pi/2 stays
// negative and needs the added turn to become 3*pi/2.
double reduced(double a) {
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}

// Same angle up to whole turns.
::testing::AssertionResult same_angle(double a, double b) {
  // The difference is taken the short way round. Angles just above 0 and just below 2*pi are
  // almost a whole turn apart as numbers, yet they are neighbours on the circle.
  double d = std::fabs(reduced(a) - reduced(b));
  d = std::min(d, 2 * kPi - d);
  if (d < 1e-9) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " and " << b << " differ by " << d;
}

// Collects the built characters in list order. The pointers still belong to the arc text and a
// rebuild deletes the old characters, so a test must call this again after each build_draw().
// Before the first build the result is empty.
std::vector<YM_Text*> chars(const YM_Arc_Text& a) {
  std::vector<YM_Text*> out;
  for (YM_Object* o = a.text_list().get_head(); o; o = o->next())
    out.push_back(static_cast<YM_Text*>(o));
  return out;
}

// Where a character should stand: at angle theta on the circle of radius r about the
// origin, turned by phi.
struct Spot {
  double theta, phi;
};

// One row of the placement table: the settings to write and the spots they should give. baseline
// has to agree with the two flags, as it is not derived from them: kR for outside, kR - kH for
// inside, kR + kH for outside and turned.
struct Placement_Case {
  const char* name;
  unsigned long att;
  bool outside, turned;
  double left_offset, right_offset;
  double baseline;  // R
  // The expected spots of "AB" given the half angles of A and B and the angular gap.
  std::vector<Spot> (*expect)(double aa, double ab, double g, double r);
};

void PrintTo(const Placement_Case& c, std::ostream* os) {
  *os << c.name;
}

const double kR = 10.0;

// Unturned text advances clockwise from the end angle or counter-clockwise from the start angle,
// and turning swaps the two. A character is turned to the tangent at its middle, hence the half
// angle and the quarter turn in phi. Offsets become angles over the arc radius, even when the
// baseline differs: 1.0 / 10 = 0.1 and 2.0 / 10 = 0.2. The gap is divided by the baseline radius
// instead.
const Placement_Case kPlacements[] = {
    {"FromEndOutside", 1, true, false, 0, 0, kR,
     [](double aa, double ab, double g, double) -> std::vector<Spot> {
       // A character covers twice its half angle and the gap follows. Here aa = asin(0.10625 /
       // 10), about 0.010625, and g = 0.03, so B starts about 0.05125 before pi, near 3.09034.
       const double t1 = kPi - (2 * aa + g);
       return {{kPi, kPi - aa - kPi / 2}, {t1, t1 - ab - kPi / 2}};
     }},
    {"FromEndInside", 1, false, false, 0, 0, kR - kH,
     [](double aa, double ab, double g, double) -> std::vector<Spot> {
       const double t1 = kPi - (2 * aa + g);
       return {{kPi, kPi - aa - kPi / 2}, {t1, t1 - ab - kPi / 2}};
     }},
    {"FromEndLeftOffset", 1, true, false, 1.0, 0, kR,
     [](double aa, double ab, double g, double) -> std::vector<Spot> {
       // Only the left offset counts from this end: 1.0 / 10 moves the first base point to pi -
       // 0.1.
       const double e = kPi - 0.1, t1 = e - (2 * aa + g);
       return {{e, e - aa - kPi / 2}, {t1, t1 - ab - kPi / 2}};
     }},
    {"FromEndTurned", 1, true, true, 1.0, 2.0, kR + kH,
     [](double aa, double ab, double g, double) -> std::vector<Spot> {
       const double t1 = 2 * aa + g;  // from the start angle, without the right offset
       return {{0, aa + kPi / 2}, {t1, t1 + ab + kPi / 2}};
     }},
    {"FromStart", 2, true, false, 0, 2.0, kR,
     [](double aa, double ab, double g, double) -> std::vector<Spot> {
       // The run grows counter-clockwise from s = 2.0 / 10, but the base point of unturned text is
       // at the larger angle of its character. That is why 2 * aa and 2 * ab are added to where
       // each character begins.
       const double s = 0.2, t1 = s + 2 * aa + g;
       return {{s + 2 * aa, s + aa - kPi / 2}, {t1 + 2 * ab, t1 + ab - kPi / 2}};
     }},
    {"FromStartTurned", 2, true, true, 1.0, 0, kR + kH,
     [](double aa, double ab, double g, double) -> std::vector<Spot> {
       // The mirror image of FromStart: the run goes clockwise from the end angle, and the base
       // point of turned text is at the smaller angle, so each width is subtracted.
       const double t1 = kPi - 2 * aa - g;  // from the end angle, without the left offset
       return {{kPi - 2 * aa, kPi - aa + kPi / 2}, {t1 - 2 * ab, t1 - ab + kPi / 2}};
     }},
    {"CentredIgnoresOffsets", 8, true, false, 1.0, 2.0, kR,
     [](double aa, double ab, double g, double) -> std::vector<Spot> {
       // The whole run is 2 * aa + 2 * ab + g, about 0.0619 on radius 10. Half of it on each side
       // of pi/2 puts the first base point near 1.6017, and neither offset enters.
       const double e = kPi / 2 + (2 * aa + 2 * ab + g) / 2, t1 = e - (2 * aa + g);
       return {{e, e - aa - kPi / 2}, {t1, t1 - ab - kPi / 2}};
     }},
    {"CentredTurned", 8, true, true, 1.0, 2.0, kR + kH,
     [](double aa, double ab, double g, double) -> std::vector<Spot> {
       const double s = kPi / 2 - (2 * aa + 2 * ab + g) / 2, t1 = s + 2 * aa + g;
       return {{s, s + aa + kPi / 2}, {t1, t1 + ab + kPi / 2}};
     }},
    {"Spread", 4, true, false, 1.0, 2.0, kR,
     [](double, double, double, double r) -> std::vector<Spot> {
       const double s = 0.2, e = kPi - 0.1;
       // The last character must end at the far offset, so its own width is taken off the span
       // before it is shared out: 2.84159 - 0.01063 gives a step of about 2.83097. With two
       // characters there is one step.
       const double step = (e - s) - 2 * std::asin(kWb / 2 / r);
       // Spread text takes half of the width over the radius for the turn, without the asin of the
       // other alignments. For A the two differ by about 2e-7, well above the 1e-9 the checks
       // allow, so the forms cannot be exchanged.
       return {{e, e - kWa / 2 / r - kPi / 2}, {e - step, e - step - kWb / 2 / r - kPi / 2}};
     }},
    {"SpreadTurned", 4, true, true, 1.0, 2.0, kR + kH,
     [](double, double, double, double r) -> std::vector<Spot> {
       const double s = 0.2, e = kPi - 0.1;
       const double step = (e - s) - 2 * std::asin(kWb / 2 / r);
       return {{s, s + kWa / 2 / r + kPi / 2}, {s + step, s + step + kWb / 2 / r + kPi / 2}};
     }},
};

class Arc_Text_Test : public text_test::Text_Entity_Fixture {
 protected:
  // "AB" (or text) on the upper half of the circle of radius 10 about the origin.
  static std::unique_ptr<YM_Arc_Text> arc(const char* text = "AB", unsigned long att = 1) {
    // The arc text comes back unbuilt and therefore without characters. Tests write their settings
    // first and call build_draw() last. The flags for outside and turned keep their defaults here.
    auto a = std::make_unique<YM_Arc_Text>(Gx_Pt(), 0.0, kPi, kR, "Standard", text);
    a->att(att);
    a->space(kSpace);
    return a;
  }
  static void expect_at(const YM_Text& t, const Spot& s, double r, const char* what) {
    EXPECT_NEAR(t.base_pos().x, std::cos(s.theta) * r, 1e-9) << what;
    EXPECT_NEAR(t.base_pos().y, std::sin(s.theta) * r, 1e-9) << what;
    EXPECT_TRUE(same_angle(t.text_style().angle(), s.phi)) << what;
  }
};

class Arc_Placement : public Arc_Text_Test, public ::testing::WithParamInterface<Placement_Case> {};

// Sets every placement input from the row, builds once and compares both characters with the row's
// own formula. Exactly two characters are required before the indexing below.
TEST_P(Arc_Placement, PutsEachCharacterOnTheBaselineCircle) {
  const Placement_Case& c = GetParam();
  auto a = arc("AB", c.att);
  a->outside(c.outside);
  a->rotate180(c.turned);
  a->left_offset(c.left_offset);
  a->right_offset(c.right_offset);
  a->build_draw();
  const std::vector<YM_Text*> t = chars(*a);
  ASSERT_EQ(t.size(), 2u);
  const double r = c.baseline;
  // The width of a character is a chord of the baseline circle, so half its angle is asin(width /
  // 2 / r). On the inside baseline of 9.575 the same A covers slightly more angle than on radius
  // 10.
  const std::vector<Spot> want =
      c.expect(std::asin(kWa / 2 / r), std::asin(kWb / 2 / r), kSpace / r, r);
  expect_at(*t[0], want[0], r, "first character");
  expect_at(*t[1], want[1], r, "second character");
  for (YM_Text* ch : t) {
    EXPECT_EQ(ch->text_style().height(), kH);
    EXPECT_EQ(ch->text_style().width_scale(), 1.0);
  }
  // The box is the box of the characters.
  Gx_Rect box = t[0]->rect();
  box.extend(t[1]->rect());
  EXPECT_NEAR(a->rect().lt.x, box.lt.x, 1e-12);
  EXPECT_NEAR(a->rect().rb.y, box.rb.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Alignments, Arc_Placement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arc_Text_Test, CharactersAreBuiltWithTheFontWidths) {
  // The placement cases rest on these widths.
  auto a = arc("AB", 99);  // an alignment that places nothing: the characters stay at the origin
  a->build_draw();
  const std::vector<YM_Text*> t = chars(*a);
  ASSERT_EQ(t.size(), 2u);
  for (YM_Text* ch : t) {
    // Exact comparison is right here, as an unplaced character keeps its zero position and angle.
    // With no turn, the width of its box is the plain width of the character.
    EXPECT_EQ(ch->base_pos().x, 0.0);
    EXPECT_EQ(ch->base_pos().y, 0.0);
    EXPECT_EQ(ch->text_style().angle(), 0.0);
  }
  EXPECT_NEAR(t[0]->rect().width(), kWa, 1e-12);
  EXPECT_NEAR(t[1]->rect().width(), kWb, 1e-12);
}

TEST_F(Arc_Text_Test, ABlankTakesTheGapAsItsWidth) {
  auto a = arc("A A", 1);
  a->build_draw();
  const std::vector<YM_Text*> t = chars(*a);
  ASSERT_EQ(t.size(), 3u);
  // The blank is a character in the list and is placed like one, with the gap 0.3 as its width. It
  // therefore advances by about 0.03 for itself and 0.03 for the gap that follows: t1 is near
  // 3.09034 and t2 near 3.03034.
  const double aa = std::asin(kWa / 2 / kR), ablank = std::asin(kSpace / 2 / kR);
  const double g = kSpace / kR;
  const double t1 = kPi - (2 * aa + g), t2 = t1 - (2 * ablank + g);
  expect_at(*t[1], {t1, t1 - ablank - kPi / 2}, kR, "blank");
  expect_at(*t[2], {t2, t2 - aa - kPi / 2}, kR, "after the blank");
}

// With one character there is no second one to share the span with, so it stands where the run
// begins: at the left offset, pi - 0.1, or when turned at the right offset, 0.2. Only the base
// point is checked.
TEST_F(Arc_Text_Test, SpreadingOneCharacterPutsItAtTheOffsetEnd) {
  for (bool turned : {false, true}) {
    auto a = arc("A", 4);
    a->left_offset(1.0);
    a->right_offset(2.0);
    a->rotate180(turned);
    a->build_draw();
    const std::vector<YM_Text*> t = chars(*a);
    ASSERT_EQ(t.size(), 1u);
    const double r = turned ? kR + kH : kR;
    const double theta = turned ? 0.2 : kPi - 0.1;
    EXPECT_NEAR(t[0]->base_pos().x, std::cos(theta) * r, 1e-9) << turned;
    EXPECT_NEAR(t[0]->base_pos().y, std::sin(theta) * r, 1e-9) << turned;
  }
}

TEST_F(Arc_Text_Test, ReverseKeepsTwoByteCharactersWhole) {
  // The texts are bytes while the expected lists are characters: "AB\xB0\xA1" has four bytes and
  // three characters. Turning the bytes round one by one would give \xA1\xB0 and break the last
  // character.
  struct Case {
    const char* text;
    bool reverse;
    std::vector<std::string> want;
  } cases[] = {
      {"AB\xB0\xA1", true, {"\xB0\xA1", "B", "A"}},
      {"AB\xB0\xA1", false, {"A", "B", "\xB0\xA1"}},
      // A lead byte at the end is a character of its own.
      {"A\xB0", false, {"A", "\xB0"}},
  };
  for (const Case& c : cases) {
    auto a = arc(c.text, 1);
    a->reverse(c.reverse);
    a->build_draw();
    std::vector<std::string> got;
    for (YM_Text* t : chars(*a)) got.emplace_back(t->string().ascii());
    EXPECT_EQ(got, c.want) << c.text << " reverse " << c.reverse;
    EXPECT_STREQ(a->str(), c.text) << "the stored text is not reversed";
  }
}

// Each case starts from a good arc text, spoils one input and builds again. The box must then
// shrink to the centre point, or to the origin when the centre itself is not a number.
TEST_F(Arc_Text_Test, InputThatPlacesNothingLeavesNoCharacters) {
  struct Case {
    const char* what;
    void (*spoil)(YM_Arc_Text&);
    Gx_Pt box_at;
  } cases[] = {
      {"no text", [](YM_Arc_Text& a) { a.str(nullptr); }, Gx_Pt(3, 4)},
      {"empty text", [](YM_Arc_Text& a) { a.str(""); }, Gx_Pt(3, 4)},
      {"radius 0", [](YM_Arc_Text& a) { a.radius(0); }, Gx_Pt(3, 4)},
      {"negative radius", [](YM_Arc_Text& a) { a.radius(-5); }, Gx_Pt(3, 4)},
      {"baseline inside the centre",
       [](YM_Arc_Text& a) {
         // Text on the inside hangs below the arc by its height, so the baseline radius would be
         // 0.3 - 0.425 = -0.125.
         a.radius(0.3);
         a.outside(false);
       },
       Gx_Pt(3, 4)},
      {"offset below the centre", [](YM_Arc_Text& a) { a.arc_offset(-20); }, Gx_Pt(3, 4)},
      {"start angle NaN", [](YM_Arc_Text& a) { a.start_angle(kNan); }, Gx_Pt(3, 4)},
      {"end angle infinite", [](YM_Arc_Text& a) { a.end_angle(kInf); }, Gx_Pt(3, 4)},
      {"height infinite", [](YM_Arc_Text& a) { a.height(kInf); }, Gx_Pt(3, 4)},
      {"width factor NaN", [](YM_Arc_Text& a) { a.width_scale(kNan); }, Gx_Pt(3, 4)},
      {"gap NaN", [](YM_Arc_Text& a) { a.space(kNan); }, Gx_Pt(3, 4)},
      {"offset infinite", [](YM_Arc_Text& a) { a.left_offset(-kInf); }, Gx_Pt(3, 4)},
      {"centre NaN", [](YM_Arc_Text& a) { a.center_pos(Gx_Pt(kNan, 4, 0)); }, Gx_Pt(0, 0)},
      {"offset over a subnormal radius",
       [](YM_Arc_Text& a) {
         // Every value written here is finite, but the radius is below the smallest normal double.
         // An offset angle of 2012 / 1.6e-311, about 1.3e314, is beyond the range of a double, so
         // checking the inputs alone is not enough.
         a.radius(1.6e-311);
         a.arc_offset(-2016);
         a.outside(false);
         a.left_offset(-2012);
       },
       Gx_Pt(3, 4)},
  };
  for (const Case& c : cases) {
    auto a = arc("AB", 1);
    a->center_pos(Gx_Pt(3, 4, 0));
    a->build_draw();
    // Two characters must exist before the input is spoiled; otherwise the later count of 0 would
    // not show that a rebuild removes the old ones.
    ASSERT_EQ(a->text_list().count(), 2) << c.what;
    c.spoil(*a);
    a->build_draw();
    EXPECT_EQ(a->text_list().count(), 0) << c.what;
    EXPECT_EQ(a->rect().lt.x, c.box_at.x) << c.what;
    EXPECT_EQ(a->rect().lt.y, c.box_at.y) << c.what;
    EXPECT_EQ(a->rect().rb.x, c.box_at.x) << c.what;
    EXPECT_EQ(a->rect().rb.y, c.box_at.y) << c.what;
    Gx_Pt snapped;
    int type = 0, sub = 0;
    Gx_Pt_List picked;
    // The point is at the centre and the reach is 100, so a miss can only come from there being
    // nothing to pick.
    EXPECT_EQ(a->pick(Gx_Pt(3, 4), picked, 100.0, snapped, type, sub), 0) << c.what;
  }
}

// The chord formula would need asin(1.0 / 2 / 0.1) = asin(5), which is not a number. The half
// angle has to stop at pi/2 instead, which makes each character cover half a turn.
TEST_F(Arc_Text_Test, ACharacterWiderThanTheCircleTakesHalfATurn) {
  auto a = std::make_unique<YM_Arc_Text>(Gx_Pt(), 0.0, kPi, 0.1, "Standard", "AA");
  a->att(1);
  a->height(2.0);  // 'A' is 1.0 wide, five times the diameter
  a->build_draw();
  const std::vector<YM_Text*> t = chars(*a);
  ASSERT_EQ(t.size(), 2u);
  // The first character starts at pi and its turn is pi - pi/2 - pi/2 = 0. The second starts half
  // a turn on, at angle 0 with no gap between, and is turned by -pi, which same_angle() takes as
  // equal to pi.
  expect_at(*t[0], {kPi, kPi - kPi / 2 - kPi / 2}, 0.1, "first");
  expect_at(*t[1], {kPi - kPi, -kPi / 2 - kPi / 2}, 0.1, "second");
  EXPECT_TRUE(std::isfinite(a->rect().lt.x) && std::isfinite(a->rect().rb.y));
}

TEST_F(Arc_Text_Test, CharactersTakeTheColourAndDisplayWidth) {
  auto a = arc("AB", 1);
  a->general().color(0x123456);
  a->general().display_width(3);
  a->build_draw();
  for (YM_Text* t : chars(*a)) {
    EXPECT_EQ(t->general().color(), 0x123456);
    EXPECT_EQ(t->general().display_width(), 3);
  }
  // A colour written afterwards reaches the characters without a rebuild.
  a->set_int(ym_entity_code::kColor, 0x00FF00);
  for (YM_Text* t : chars(*a)) EXPECT_EQ(t->general().color(), 0x00FF00);
}

// Creating the arc text is the single step of the command. Characters are derived from it, so
// building them, or deleting them in a second build, must not add steps that an undo would then
// replay. The count of 4 also shows that the second build replaces the first instead of adding to
// it.
TEST_F(Arc_Text_Test, OnlyTheArcTextIsInTheHistory) {
  recording(true);
  begin_command("arc text");
  auto* a = new YM_Arc_Text(Gx_Pt(), 0.0, kPi, kR, "Standard", "ABAB");
  EXPECT_EQ(steps_in_current_command(), 1);
  a->build_draw();
  a->build_draw();  // the first build's characters are deleted, none recorded
  EXPECT_EQ(steps_in_current_command(), 1);
  EXPECT_EQ(a->text_list().count(), 4);
  end_command();
  drawing().add_object(a);
}

// Every translate leaves the characters where a rebuild puts them, and the rebuilt
// characters are the old ones moved: base points through the transform, turns by the
// transform's turn.
TEST_F(Arc_Text_Test, TranslateMovesTheCharactersAsATurnedAndScaledArc) {
  struct Case {
    const char* what;
    Gx_Tran t;
    double turn;
  } cases[] = {
      {"move", translate_transf(5, -3), 0},
      {"turn", rotate_transf(kPi / 3), kPi / 3},
      {"scale", scale_transf(2), 0},
      {"all three", rotate_transf(2.0) * scale_transf(0.5) * translate_transf(1, 2), 2.0},
  };
  for (const Case& c : cases) {
    for (short mode : {0, 1}) {
      auto a = arc("ABA", 1);
      a->left_offset(0.5);
      a->build_draw();
      std::vector<Gx_Pt> base;
      std::vector<double> angle;
      for (YM_Text* t : chars(*a)) {
        // The expected values are taken from the first build, before translate() changes the arc
        // text and before a rebuild deletes these characters.
        base.push_back(t->base_pos() * c.t);
        angle.push_back(t->text_style().angle() + c.turn);
      }
      a->translate(c.t, mode);
      // Mode 1 must leave the characters in place by itself, while after mode 0 they are only
      // right once rebuilt. Both ways have to agree, which also requires the stored lengths to
      // scale: a left offset of 0.5 on radius 10 and one of 1.0 on radius 20 are the same 0.05.
      if (mode != 1) a->build_draw();
      const std::vector<YM_Text*> t = chars(*a);
      ASSERT_EQ(t.size(), 3u);
      for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_NEAR(t[i]->base_pos().x, base[i].x, 1e-9) << c.what << " mode " << mode << i;
        EXPECT_NEAR(t[i]->base_pos().y, base[i].y, 1e-9) << c.what << " mode " << mode << i;
        EXPECT_TRUE(same_angle(t[i]->text_style().angle(), angle[i])) << c.what << i;
        EXPECT_NEAR(t[i]->text_style().height(), kH * c.t.scale(), 1e-12) << c.what;
      }
    }
  }
}

// Mirroring reverses the sense of an arc, so its ends must change places. The end at pi/2 lands on
// -pi/2, kept as 3*pi/2, and becomes the start; the start at 0 stays there and becomes the end.
// Without the swap the arc would cover the other three quarters of the circle.
TEST_F(Arc_Text_Test, AMirrorKeepsTheArcCounterClockwise) {
  auto a = std::make_unique<YM_Arc_Text>(Gx_Pt(1, 0, 0), 0.0, kPi / 2, kR, "Standard", "AB");
  a->translate(reflect_transf(Gx_Vec(0, 1, 0)), 0);  // mirror in the x axis
  EXPECT_NEAR(a->center_pos().x, 1, 1e-12);
  EXPECT_NEAR(a->start_angle(), 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(a->end_angle(), 0, 1e-12);
  EXPECT_EQ(a->radius(), kR);
}

TEST_F(Arc_Text_Test, PropertyCodes) {
  auto a = arc("AB", 1);
  // The value is read from a built character, so it changes from 1.0 to 0.0 once build_draw() has
  // run, as checked below.
  EXPECT_EQ(a->get_real(ym_arc_text_code::kOblique), 1.0) << "no character yet";
  EXPECT_EQ(a->get_string(ym_arc_text_code::kMainFont), a->get_string(ym_entity_code::kOwnString));
  a->center_pos(Gx_Pt(1, 2, 0));
  a->build_draw();
  EXPECT_EQ(a->get_point(ym_arc_text_code::kCentre).y, 2.0);
  EXPECT_EQ(a->get_real(ym_arc_text_code::kRadius), kR);
  EXPECT_EQ(a->get_real(ym_arc_text_code::kStartAngle), 0.0);
  EXPECT_EQ(a->get_real(ym_arc_text_code::kEndAngle), kPi);
  EXPECT_EQ(a->get_real(ym_arc_text_code::kOblique), 0.0);
  EXPECT_STREQ(a->get_string(ym_arc_text_code::kText), "AB");
  ASSERT_NE(a->get_string(ym_arc_text_code::kMainFont), nullptr);
  // Pairs a code with the accessor of the same property. Writing by code and reading both ways
  // shows that the two reach one field and that no two entries are mixed up.
  struct Real {
    int code;
    double (YM_Arc_Text::*read)() const;
  } reals[] = {
      {ym_arc_text_code::kArcOffset, &YM_Arc_Text::arc_offset},
      {ym_arc_text_code::kRightOffset, &YM_Arc_Text::right_offset},
      {ym_arc_text_code::kLeftOffset, &YM_Arc_Text::left_offset},
      {ym_arc_text_code::kSpace, &YM_Arc_Text::space},
      {ym_arc_text_code::kWidthScale, &YM_Arc_Text::width_scale},
      {ym_arc_text_code::kHeight, &YM_Arc_Text::height},
  };
  for (const Real& r : reals) {
    a->set_real(r.code, 0.75);
    EXPECT_EQ((a.get()->*r.read)(), 0.75) << r.code;
    EXPECT_EQ(a->get_real(r.code), 0.75) << r.code;
  }
  a->set_int(ym_arc_text_code::kAlignment, 8);
  EXPECT_EQ(a->att(), 8u);
  EXPECT_EQ(a->get_int(ym_arc_text_code::kAlignment), 8);
  a->set_string(ym_arc_text_code::kText, "XYZ");
  EXPECT_STREQ(a->str(), "XYZ");
  // The text now has three characters, so the old count of 2 shows that the list still belongs to
  // "AB" until the next build.
  EXPECT_EQ(a->text_list().count(), 2) << "writers do not rebuild";
  // Read-only codes ignore writes.
  a->set_real(ym_arc_text_code::kRadius, 3.0);
  EXPECT_EQ(a->radius(), kR);
}

TEST_F(Arc_Text_Test, CopiesOwnTheirTextsAndNoCharacters) {
  auto a = arc("AB", 2);
  a->height(0.7);
  a->width_scale(0.8);
  a->arc_offset(0.1);
  a->reverse(true);
  a->outside(false);
  a->rotate180(true);
  a->general().color(0xABCDEF);
  a->build_draw();
  // A null target asks copy_to() to create the object. The caller then owns it, hence the
  // unique_ptr right after; a target that is already set is filled in place instead, as with other
  // below.
  YM_Object* target = nullptr;
  ASSERT_TRUE(a->copy_to(target));
  std::unique_ptr<YM_Arc_Text> c(static_cast<YM_Arc_Text*>(target));
  EXPECT_EQ(c->height(), 0.7);
  EXPECT_EQ(c->width_scale(), 0.8);
  EXPECT_EQ(c->arc_offset(), 0.1);
  EXPECT_EQ(c->att(), 2u);
  EXPECT_TRUE(c->reverse());
  EXPECT_FALSE(c->outside());
  EXPECT_TRUE(c->rotate180());
  EXPECT_EQ(c->space(), kSpace);
  EXPECT_EQ(c->general().color(), 0xABCDEF);
  EXPECT_STREQ(c->str(), "AB");
  // This compares addresses, not letters: each arc text needs its own buffer, or changing or
  // deleting one would spoil the other.
  EXPECT_NE(c->str(), a->str());
  EXPECT_STREQ(c->text_name(), "Standard");
  EXPECT_EQ(c->text_list().count(), 0);

  // Onto an existing arc text, and the copy constructor and assignment.
  YM_Arc_Text other(Gx_Pt(), 1, 2, 3, nullptr, "Q");
  YM_Object* existing = &other;
  ASSERT_TRUE(a->copy_to(existing));
  EXPECT_STREQ(other.str(), "AB");
  EXPECT_EQ(other.radius(), kR);
  YM_Arc_Text copied(*a);
  EXPECT_EQ(copied.text_list().count(), 0);
  EXPECT_NE(copied.str(), a->str());
  // The source is built first, so that the count of 0 after the assignment shows that characters
  // are left behind and not merely that there were none.
  copied.build_draw();
  other = copied;
  EXPECT_EQ(other.text_list().count(), 0);
  EXPECT_STREQ(other.text_name(), "Standard");
  // Another kind is refused.
  YM_Line line(Gx_Pt(), Gx_Pt(1, 0, 0));
  YM_Object* wrong = &line;
  EXPECT_FALSE(a->copy_to(wrong));
}

// For each writer and transform, undo_redo_round() gets the change and a check that compares the
// arc text with the state it should have at that step. A new property or writer needs a row here
// and, if it has its own field, a line in the check.
TEST_F(Arc_Text_Test, UndoOfEveryWriterAndTransformRestoresTheArcText) {
  struct Case {
    const char* what;
    void (*change)(YM_Arc_Text&);
  } cases[] = {
      {"arc offset", [](YM_Arc_Text& a) { a.set_real(ym_arc_text_code::kArcOffset, 2); }},
      {"right offset", [](YM_Arc_Text& a) { a.set_real(ym_arc_text_code::kRightOffset, 2); }},
      {"left offset", [](YM_Arc_Text& a) { a.set_real(ym_arc_text_code::kLeftOffset, 2); }},
      {"gap", [](YM_Arc_Text& a) { a.set_real(ym_arc_text_code::kSpace, 2); }},
      {"width factor", [](YM_Arc_Text& a) { a.set_real(ym_arc_text_code::kWidthScale, 2); }},
      {"height", [](YM_Arc_Text& a) { a.set_real(ym_arc_text_code::kHeight, 2); }},
      {"alignment", [](YM_Arc_Text& a) { a.set_int(ym_arc_text_code::kAlignment, 8); }},
      {"text", [](YM_Arc_Text& a) { a.set_string(ym_arc_text_code::kText, "QQQ"); }},
      {"colour", [](YM_Arc_Text& a) { a.set_int(ym_entity_code::kColor, 0x0000FF); }},
      {"move", [](YM_Arc_Text& a) { a.translate(translate_transf(4, 4), 1); }},
      {"turn and scale",
       [](YM_Arc_Text& a) { a.translate(rotate_transf(1.0) * scale_transf(3), 0); }},
  };
  for (const Case& c : cases) {
    auto* a = new YM_Arc_Text(Gx_Pt(1, 1, 0), 0.5, 2.5, kR, "Standard", "ABA");
    a->att(1);
    drawing().add_object(a);
    a->build_draw();
    undo_redo_round(
        *a, c.what, c.change, [](YM_Arc_Text& a, const YM_Arc_Text& want, const std::string& step) {
          // Exact equality is intended: undo has to bring back the stored numbers. Applying an
          // inverse transform instead, such as scaling by 1/3 after 3, could leave rounding
          // errors.
          EXPECT_EQ(a.center_pos().x, want.center_pos().x) << step;
          EXPECT_EQ(a.start_angle(), want.start_angle()) << step;
          EXPECT_EQ(a.end_angle(), want.end_angle()) << step;
          for (int code : {-103, -112, -113, -116, -117, -118, -119})
            EXPECT_EQ(a.get_real(code), want.get_real(code)) << step << " " << code;
          EXPECT_EQ(a.att(), want.att()) << step;
          EXPECT_STREQ(a.str(), want.str()) << step;
          EXPECT_EQ(a.general().color(), want.general().color()) << step;
          // One character per byte holds because these texts have no two-byte characters. The
          // count also shows that the character list fits the text again after each step.
          EXPECT_EQ(a.text_list().count(), static_cast<long>(std::strlen(want.str()))) << step;
        });
  }
}

TEST_F(Arc_Text_Test, PaintsItsCharactersInsideItsBox) {
  auto a = std::make_unique<YM_Arc_Text>(Gx_Pt(), 0.0, kPi, 10.0, "Standard", "ABABAB");
  a->att(8);
  a->height(4.0);
  a->general().color(0xFFFFFF);
  a->build_draw();
  // Drawing (x, y) -> pixel (2x + 32, 47 - 2y - 8): the arc's top half fits 64 x 48.
  const Gx_Tran view = y_up_view(48, 2.0, 32, -8);
  const Surface_Paint p = paint_on_surface(*a, view, 64, 48);
  EXPECT_TRUE(p.balanced());
  const int painted = count_painted(p.pixels, background_pixel());
  // An empty surface would pass the loop below without a single check, so some ink is required
  // first. The picture is only written on failure, as the streamed part is not evaluated
  // otherwise.
  EXPECT_GT(painted, 20) << dump("arc_text", p.pixels);
  // The view flips y. The corner lt holds the larger drawing y and so becomes the smaller pixel
  // row, which keeps lt and rb in the right order for the test below.
  const Gx_Pt lt = a->rect().lt * view, rb = a->rect().rb * view;
  for (int y = 0; y < p.pixels.height; ++y) {
    for (int x = 0; x < p.pixels.width; ++x) {
      if (p.pixels.pixels[y * p.pixels.width + x] == background_pixel()) continue;
      // One pixel of slack on each side allows for rounding to the pixel grid.
      EXPECT_TRUE(x >= lt.x - 1 && x <= rb.x + 1 && y >= lt.y - 1 && y <= rb.y + 1)
          << "ink at " << x << "," << y << " outside the box " << dump("arc_text", p.pixels);
    }
  }
}

}  // namespace

// Path text: character positions and turns along lines, polylines and arcs (pitch from the
// space or fitted to the path, repetition, trimming offsets, half turns, mirrors), the
// bounds of the walk (no pitch, a cap on characters), the outline fill and its picture,
// copies, the path link that dies with the path entity, crossing selection, property
// codes and undo of every writer and transform.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_arc.h"
#include "entities/ym_line.h"
#include "hatch/ym_hatch_type.h"
#include "interaction/ym_rect_select.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_tran.h"
#include "tests/text/text_fixture.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"
#include "text/ym_trace_text.h"

namespace code = ym_trace_text_code;

namespace {

// Where a character is expected: its base point and its turn in radians.
struct Char_At {
  double x;
  double y;
  double angle;
};

class Trace_Test : public text_test::Text_Fixture {
 protected:
  void SetUp() override {
    Text_Fixture::SetUp();
    ym_renew_default_text_style();
  }
  // The text is returned without a build, so a test can set its fields first and then call
  // build_draw. With no points, the path has to come from path() instead. It goes into the
  // drawing, and the tests do not delete it.
  YM_Trace_Text* make(const char* text, std::vector<Gx_Pt> points) {
    auto* t = new YM_Trace_Text();
    t->str(text);
    t->pt_set(Gx_Pt_Set(static_cast<int>(points.size()), points.data()));
    drawing().add_object(t);
    return t;
  }
  YM_Line* line(const Gx_Pt& a, const Gx_Pt& b) {
    auto* l = new YM_Line(a, b);
    l->build_draw();
    drawing().add_object(l);
    return l;
  }
  // The index is not checked here; tests compare the count first or know it from the case.
  static YM_Text* ch(YM_Trace_Text& t, int i) {
    return static_cast<YM_Text*>(t.text_list().get(i));
  }
  // A wrong count ends only this helper, since ASSERT returns from the function it stands in; the
  // calling test goes on. It still keeps the loop from reading past the list.
  static void expect_chars(YM_Trace_Text& t, const std::vector<Char_At>& want, const char* what) {
    ASSERT_EQ(t.text_list().get_count(), static_cast<int>(want.size())) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
      YM_Text* c = ch(t, static_cast<int>(i));
      EXPECT_NEAR(c->base_pos().x, want[i].x, 1e-9) << what << " char " << i;
      EXPECT_NEAR(c->base_pos().y, want[i].y, 1e-9) << what << " char " << i;
      EXPECT_NEAR(c->text_style().angle(), want[i].angle, 1e-9) << what << " char " << i;
    }
  }
};

// Alignment 1 puts the characters at the given space: a pitch of 2 gives x = 0, 2 and 4 and leaves
// the rest of the line empty.
TEST_F(Trace_Test, CharactersAtTheSpaceAlongALine) {
  YM_Trace_Text* t = make("ABg", {});
  t->path(line(Gx_Pt(0, 0), Gx_Pt(10, 0)));
  t->att(1);
  t->space(2);
  t->build_draw();
  expect_chars(*t, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, "along +X");
  EXPECT_STREQ(ch(*t, 1)->string().ascii(), "B");
  EXPECT_DOUBLE_EQ(ch(*t, 0)->text_style().height(), 0.425);

  // The text repeats until the path is full, the end included.
  t->is_loop(true);
  t->build_draw();
  expect_chars(*t, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}, {10, 0, 0}}, "loop");
  EXPECT_STREQ(ch(*t, 3)->string().ascii(), "A");

  // Turned to the line's direction.
  const double a = M_PI / 6;
  // A line of the same length at 30 degrees. The steps are measured along it, so each adds 2 cos a
  // and 2 sin a, and the characters take its angle.
  t->path(line(Gx_Pt(1, 1), Gx_Pt(1 + 10 * std::cos(a), 1 + 10 * std::sin(a))));
  t->is_loop(false);
  t->build_draw();
  expect_chars(*t,
               {{1, 1, a},
                {1 + 2 * std::cos(a), 1 + 2 * std::sin(a), a},
                {1 + 4 * std::cos(a), 1 + 4 * std::sin(a), a}},
               "turned");
}

TEST_F(Trace_Test, FittedToTheTrimmedPath) {
  YM_Trace_Text* t = make("ABg", {Gx_Pt(0, 0), Gx_Pt(10, 0)});
  t->build_draw();  // alignment 4 is the default
  // The path is shortened by 0.8 of the default height, 0.34, and shared among the gaps: three
  // characters on an open path have two, so 9.66 / 2 = 4.83.
  const double pitch = (10 - 0.425 * 0.8) / 2;
  EXPECT_NEAR(pitch, 4.83, 1e-12);
  expect_chars(*t, {{0, 0, 0}, {pitch, 0, 0}, {2 * pitch, 0, 0}}, "open");

  // A closed path divides by the number of characters: the last does not land on the first.
  t->pt_set(Gx_Pt_Set(5, std::vector<Gx_Pt>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}.data()));
  t->str("ABgA");
  t->build_draw();
  // Here 39.66 / 4 = 9.915. The third character is 19.83 along, so 9.83 up the second side, and
  // the fourth 29.745 along, 9.745 back on the third side at x = 0.255. Each takes the direction
  // of the side it stands on.
  const double q = (40 - 0.34) / 4;
  expect_chars(*t,
               {{0, 0, 0}, {q, 0, 0}, {10, 2 * q - 10, M_PI / 2}, {10 - (3 * q - 20), 10, M_PI}},
               "closed");

  // Offsets of 1 at both ends leave 8 of a length of 10 ...
  t->pt_set(Gx_Pt_Set(2, std::vector<Gx_Pt>{{0, 0}, {10, 0}}.data()));
  t->str("ABg");
  t->start_offset(1);
  t->end_offset(1);
  t->build_draw();
  // The start offset moves the first character to x = 1, and the pitch is (8 - 0.34) / 2 = 3.83,
  // so the last one stands at 8.66.
  const double r = (8 - 0.34) / 2;
  expect_chars(*t, {{1, 0, 0}, {1 + r, 0, 0}, {1 + 2 * r, 0, 0}}, "offsets");
  // ... and a path shorter than both is used whole.
  t->pt_set(Gx_Pt_Set(2, std::vector<Gx_Pt>{{0, 0}, {2, 0}}.data()));
  t->build_draw();
  EXPECT_NEAR(ch(*t, 0)->base_pos().x, 0, 1e-12);
  // Negative offsets count as none.
  t->pt_set(Gx_Pt_Set(2, std::vector<Gx_Pt>{{0, 0}, {10, 0}}.data()));
  t->start_offset(-3);
  t->end_offset(-3);
  t->build_draw();
  expect_chars(*t, {{0, 0, 0}, {pitch, 0, 0}, {2 * pitch, 0, 0}}, "negative offsets");
}

TEST_F(Trace_Test, AlongAnArcPart) {
  auto* arc = new YM_Arc(Gx_Pt(0, 0), 10, 0, M_PI);
  arc->build_draw();
  drawing().add_object(arc);
  YM_Trace_Text* t = make("AB", {});
  t->path(arc);
  // The parameters are angles on this arc: only its first quarter, of length 10 * pi / 2, carries
  // the text.
  t->start_param(0);
  t->end_param(M_PI / 2);
  t->build_draw();
  // The part of the arc is turned into 50 points, and the characters walk along these chords, not
  // the true curve. That is why the checks below allow more than rounding error.
  EXPECT_EQ(t->pt_set().count, 50);
  ASSERT_EQ(t->text_list().get_count(), 2);
  EXPECT_NEAR(ch(*t, 0)->base_pos().x, 10, 1e-9);
  // Neighbouring points are about 0.032 radians apart, so the first chord leans about 0.016 away
  // from the true tangent.
  EXPECT_NEAR(ch(*t, 0)->text_style().angle(), M_PI / 2, 0.05) << "tangent at the start";
  // Fitted: the second stands 0.34 short of the part's end, on the arc.
  const Gx_Pt second = ch(*t, 1)->base_pos();
  EXPECT_NEAR(std::hypot(second.x, second.y), 10, 0.01);
  // The 0.34 taken off the length is an angle of 0.34 / 10 = 0.034 at radius 10.
  EXPECT_NEAR(std::atan2(second.y, second.x), M_PI / 2 - 0.034, 0.002);

  // A copy keeps the part and the link; the source keeps its link.
  YM_Object* copy = nullptr;
  ASSERT_TRUE(t->copy_to(copy));
  auto* c = static_cast<YM_Trace_Text*>(copy);
  EXPECT_DOUBLE_EQ(c->start_param(), 0);
  EXPECT_DOUBLE_EQ(c->end_param(), M_PI / 2);
  EXPECT_EQ(c->path(), arc);
  EXPECT_EQ(t->path(), arc);
  // The characters are not copied; the copy makes its own at its first build.
  EXPECT_EQ(c->text_list().get_count(), 0);
  c->build_draw();
  EXPECT_EQ(c->text_list().get_count(), 2);
  // The link dies with the arc (for the copy as for the source); the points stay.
  drawing().get_active_object_list().remove(arc);
  delete arc;
  EXPECT_EQ(t->path(), nullptr);
  EXPECT_EQ(c->path(), nullptr);
  // With the link gone the build works from the points stored earlier, so the text stays where it
  // was.
  t->build_draw();
  EXPECT_EQ(t->pt_set().count, 50);
  EXPECT_EQ(t->text_list().get_count(), 2);
  // The copy was not added to the drawing, so the test has to delete it.
  delete c;
}

TEST_F(Trace_Test, HalfTurnsMirrorsAndWhatNoPitchPlaces) {
  YM_Trace_Text* t = make("AB", {Gx_Pt(0, 0), Gx_Pt(10, 0)});
  // The half turn adds pi to the path's direction, which is 0 here, and the mirror shows in the
  // character's font style.
  t->rotate180(true);
  t->backword(true);
  t->build_draw();
  ASSERT_EQ(t->text_list().get_count(), 2);
  EXPECT_NEAR(ch(*t, 0)->text_style().angle(), M_PI, 1e-12);
  EXPECT_EQ(ch(*t, 0)->text_style().font_style(), YM_Text_Style::kBackwards);

  // Each case leaves no usable step between characters: one character on an open path has no gap
  // to divide by, and the other spaces are zero, negative or not finite. Only the first character
  // is placed then.
  struct {
    const char* what;
    unsigned long att;
    double space;
    const char* text;
  } const kOne[] = {
      {"one character fitted to an open path", 4, 0, "A"},
      {"zero space", 1, 0, "ABg"},
      {"negative space", 1, -2, "ABg"},
      {"space not a number", 1, NAN, "ABg"},
      {"infinite space", 1, INFINITY, "ABg"},
  };
  t->rotate180(false);
  for (const auto& c : kOne) {
    t->att(c.att);
    t->space(c.space);
    // Repetition is switched on to show that the walk ends even when it could not move forward.
    t->is_loop(true);
    t->str(c.text);
    t->build_draw();
    EXPECT_EQ(t->text_list().get_count(), 1) << c.what;
  }

  // A lone lead byte at the end is one character; a two-byte character is one.
  t->att(1);
  t->space(2);
  t->is_loop(false);
  // The literal is split because 'A' is a hex digit and would be read as part of the escape before
  // it. The four bytes make three characters: a pair, 'A', and a lead byte with no partner.
  t->str(
      "\xB0\xA1"
      "A\xB0");
  t->build_draw();
  ASSERT_EQ(t->text_list().get_count(), 3);
  EXPECT_STREQ(ch(*t, 0)->string().ascii(), "\xB0\xA1");
  EXPECT_STREQ(ch(*t, 2)->string().ascii(), "\xB0");
}

TEST_F(Trace_Test, RepetitionIsCapped) {
  // A million steps of 1 would ask for 1,000,001 characters; the walk stops at kMaxCharacters. The
  // blank counts as a character like others.
  YM_Trace_Text* t = make(" ", {Gx_Pt(0, 0), Gx_Pt(1e6, 0)});
  t->att(1);
  t->space(1);
  t->is_loop(true);
  t->build_draw();
  EXPECT_EQ(t->text_list().get_count(), YM_Trace_Text::kMaxCharacters);
}

TEST_F(Trace_Test, ShortPathsKeepTheCharacters) {
  // A first build is needed so that there are characters to keep: a path with fewer than two
  // usable points leaves the list as it was.
  YM_Trace_Text* t = make("AB", {Gx_Pt(0, 0), Gx_Pt(10, 0)});
  t->build_draw();
  ASSERT_EQ(t->text_list().get_count(), 2);
  t->pt_set(Gx_Pt_Set(1, std::vector<Gx_Pt>{{3, 3}}.data()));
  t->build_draw();
  EXPECT_EQ(t->text_list().get_count(), 2);
  // The point that is not a number is dropped, which leaves one point, and the build ends as in
  // the case above.
  t->pt_set(Gx_Pt_Set(2, std::vector<Gx_Pt>{{NAN, 0}, {1, 1}}.data()));
  t->build_draw();
  EXPECT_EQ(t->text_list().get_count(), 2) << "non-finite points are dropped first";
}

TEST_F(Trace_Test, OutlineFillReplacesTheCharacters) {
  // Two upright boxes 'A' (4 x 8 at height 8) at x 2 and 10.
  YM_Trace_Text* t = make("AA", {Gx_Pt(2, 2), Gx_Pt(30, 2)});
  t->height(8);
  t->att(1);
  t->space(8);
  t->general().color(0x0000FF);
  EXPECT_FALSE(t->is_have_htype());
  t->build_draw();
  EXPECT_TRUE(t->outline_loops().is_empty());

  // A name without definition lines: outlines only.
  t->set_string(code::kPatternDefinition, "SOLID");
  EXPECT_TRUE(t->is_have_htype());
  t->build_draw();
  EXPECT_EQ(t->outline_loops().get_count(), 2);
  EXPECT_TRUE(t->fill_ptsets().is_empty());

  // Horizontal lines every unit.
  t->set_string(code::kPatternDefinition, "0,0,0.5,0,1");
  t->build_draw();
  EXPECT_FALSE(t->fill_ptsets().is_empty());
  const auto paint = paint_on_surface(*t, entity_test::y_up_view(16), 24, 16);
  EXPECT_TRUE(paint.balanced());
  const std::uint32_t red = entity_test::rgb(0x0000FF);
  // The row is turned over so that x and y can be given as in the drawing, with y up: (4, 6) reads
  // pixel row 9.
  auto at = [&](int x, int y) { return paint.pixels.at(x, 15 - y); };
  // The boxes cover x from 2 to 6 and 10 to 14, and y from 2 to 10. The points at x = 4 and 12 are
  // in their middles, and x = 8 is in the gap.
  EXPECT_EQ(at(4, 6), red) << "a fill line inside the first box\n"
                           << entity_test::dump("trace_fill", paint.pixels);
  EXPECT_EQ(at(12, 6), red) << "and inside the second";
  EXPECT_NE(at(8, 6), red) << "nothing between the boxes: only the inside spans are drawn\n"
                           << entity_test::dump("trace_fill", paint.pixels);
}

// With neither text nor points there is no character to read from, so getters must answer without
// one and writers must start from null.
TEST_F(Trace_Test, WritersWorkWithoutCharacters) {
  YM_Trace_Text* t = make(nullptr, {});
  t->set_string(code::kText, "AB");
  EXPECT_STREQ(t->str(), "AB");
  t->set_string(code::kPatternDefinition, "0,0,0,0,1");
  // A definition given without a name is filed under "user_define".
  EXPECT_STREQ(t->htype()->name().ascii(), "user_define");
  EXPECT_DOUBLE_EQ(t->get_real(code::kOblique), 1.0) << "no character yet";
  EXPECT_EQ(t->get_int(code::kPointCount), 0);
  EXPECT_EQ(t->get_int(code::kAlignment), 4);
}

TEST_F(Trace_Test, PropertyCodes) {
  YM_Trace_Text* t = make("AB", {Gx_Pt(1, 2), Gx_Pt(5, 2), Gx_Pt(5, 9)});
  const struct {
    int code;
    double value;
  } kReals[] = {{code::kEndParam, 3},       {code::kStartParam, 1}, {code::kEndOffset, 0.5},
                {code::kStartOffset, 0.25}, {code::kSpace, 2},      {code::kWidthScale, 0.5},
                {code::kHeight, 3}};
  // Each value goes in and comes out through the same code, so two codes mixed up in the setter or
  // the getter show as a wrong number.
  for (const auto& r : kReals) {
    t->set_real(r.code, r.value);
    EXPECT_DOUBLE_EQ(t->get_real(r.code), r.value) << r.code;
  }
  t->set_real(code::kPatternScale, 4);
  t->set_real(code::kPatternAngle, 0.5);
  // The pattern codes write into the hatch type the text holds, so the values are read there.
  EXPECT_DOUBLE_EQ(t->htype()->scale(), 4);
  EXPECT_DOUBLE_EQ(t->htype()->angle(), 0.5);
  t->set_int(code::kPatternType, 7);
  EXPECT_EQ(t->htype()->patterntype(), 7);
  EXPECT_DOUBLE_EQ(t->get_point(code::kFirst).x, 1);
  EXPECT_DOUBLE_EQ(t->get_point(code::kLast).y, 9);
  EXPECT_EQ(t->get_int(code::kPointCount), 3);
  // The build has to come before the reads below: with a character the oblique is 0.0, while a
  // text without one answers 1.0.
  t->build_draw();
  EXPECT_STREQ(t->get_string(code::kFont), "txt.shx");
  EXPECT_STREQ(t->get_string(code::kBigFont), "genbig.shx");
  EXPECT_STREQ(t->get_string(code::kText), "AB");
  EXPECT_DOUBLE_EQ(t->get_real(code::kOblique), 0.0);
}

// The second character stands at 10 - 0.34 = 9.66. The path runs through the second rectangle too,
// but no base point lies in it, so it does not count as hit.
TEST_F(Trace_Test, CrossingSelectionByCharacterBasePoints) {
  YM_Trace_Text* t = make("AB", {Gx_Pt(0, 0), Gx_Pt(10, 0)});
  t->build_draw();
  Gx_Rect near_first;
  near_first.lt = Gx_Pt(-1, 1);
  near_first.rb = Gx_Pt(1, -1);
  Gx_Rect between;
  between.lt = Gx_Pt(3, 1);
  between.rb = Gx_Pt(5, -1);
  EXPECT_TRUE(ym_rect_select_exact_test(*t, near_first));
  EXPECT_FALSE(ym_rect_select_exact_test(*t, between));
}

TEST_F(Trace_Test, TranslateMovesThePathAndInModeOneTheCharacters) {
  YM_Trace_Text* t = make("AB", {Gx_Pt(0, 0), Gx_Pt(10, 0)});
  t->att(1);
  t->space(2);
  t->build_draw();
  // Mode 1 carries the characters along: 'B' goes from (2, 0) to (3, 2) with no build.
  t->translate(translate_transf(1, 2), 1);
  EXPECT_DOUBLE_EQ(t->pt_set()[0].x, 1);
  EXPECT_DOUBLE_EQ(ch(*t, 1)->base_pos().x, 3);
  EXPECT_DOUBLE_EQ(ch(*t, 1)->base_pos().y, 2);
  // A uniform scale scales the pitch and the height with the path.
  t->translate(scale_transf(2), 0);
  t->build_draw();
  EXPECT_DOUBLE_EQ(t->space(), 4);
  EXPECT_DOUBLE_EQ(t->height(), 0.85);
  EXPECT_DOUBLE_EQ(ch(*t, 1)->base_pos().x, 6);
}

// Puts the fields that undo has to bring back into one string, so a single comparison covers them.
// The stream writes six significant digits, so a change has to be larger than that to show. A null
// text gets a word of its own, because streaming a null char pointer is undefined.
std::string state_of(YM_Trace_Text& t) {
  std::ostringstream s;
  s << (t.str() ? t.str() : "(null)") << ' ' << t.space() << ' ' << t.height() << ' '
    << t.width_scale() << ' ' << t.start_offset() << ' ' << t.end_offset() << ' ' << t.start_param()
    << ' ' << t.end_param() << ' ' << t.htype()->name().ascii() << ' '
    << t.htype()->string_list().get_count() << ' ' << t.htype()->scale() << ' '
    << t.htype()->angle() << ' ' << t.htype()->patterntype() << ' ' << t.general().color();
  for (const Gx_Pt& p : t.pt_set()) s << ' ' << p.x << ',' << p.y;
  return s.str();
}

struct Undo_Case {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*change)(YM_Trace_Text&);
};

void PrintTo(const Undo_Case& c, std::ostream* os) {
  *os << c.name;
}

// Each change gives a value other than the one the test starts from; an equal value would leave
// the state as it was and fail the check made before the undo.
const Undo_Case kUndo[] = {
    {"EndParam", [](YM_Trace_Text& t) { t.set_real(code::kEndParam, 2); }},
    {"StartParam", [](YM_Trace_Text& t) { t.set_real(code::kStartParam, 1); }},
    {"EndOffset", [](YM_Trace_Text& t) { t.set_real(code::kEndOffset, 1); }},
    {"StartOffset", [](YM_Trace_Text& t) { t.set_real(code::kStartOffset, 1); }},
    {"Space", [](YM_Trace_Text& t) { t.set_real(code::kSpace, 3); }},
    {"WidthScale", [](YM_Trace_Text& t) { t.set_real(code::kWidthScale, 2); }},
    {"Height", [](YM_Trace_Text& t) { t.set_real(code::kHeight, 2); }},
    {"PatternScale", [](YM_Trace_Text& t) { t.set_real(code::kPatternScale, 2); }},
    {"PatternAngle", [](YM_Trace_Text& t) { t.set_real(code::kPatternAngle, 2); }},
    {"PatternType", [](YM_Trace_Text& t) { t.set_int(code::kPatternType, 3); }},
    {"Colour", [](YM_Trace_Text& t) { t.set_int(ym_entity_code::kColor, 0xFF); }},
    {"Text", [](YM_Trace_Text& t) { t.set_string(code::kText, "gg"); }},
    {"PatternDefinition",
     [](YM_Trace_Text& t) { t.set_string(code::kPatternDefinition, "0,0,0,0,1"); }},
    {"Move", [](YM_Trace_Text& t) { t.translate(translate_transf(3, 4), 1); }},
    {"TurnAndScale", [](YM_Trace_Text& t) { t.translate(rotate_transf(1) * scale_transf(2), 0); }},
};

class Trace_Undo : public Trace_Test, public ::testing::WithParamInterface<Undo_Case> {};

TEST_P(Trace_Undo, RestoresThePathText) {
  YM_Trace_Text* t = make("AB", {Gx_Pt(0, 0), Gx_Pt(10, 0)});
  // A pattern is set before the state is taken, so the pattern cases change and restore a hatch
  // type already in use.
  t->set_string(code::kPatternDefinition, "SOLID");
  t->build_draw();
  const std::string before = state_of(*t);
  begin_command();
  GetParam().change(*t);
  // Without this check a writer that does nothing would pass, since undo would then restore an
  // unchanged state.
  EXPECT_NE(state_of(*t), before);
  const long steps = steps_in_current_command();
  EXPECT_GT(steps, 0);
  t->build_draw();
  // The build runs inside the open command, so a step recorded by a new character would raise the
  // count.
  EXPECT_EQ(steps_in_current_command(), steps) << "characters leave no step";
  Gx_Void_List touched;
  undo(touched);
  EXPECT_EQ(state_of(*t), before);
  // The characters are derived from the restored fields, so they are built anew; "AB" must give
  // two again.
  t->build_draw();
  EXPECT_EQ(t->text_list().get_count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Writers, Trace_Undo, ::testing::ValuesIn(kUndo),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

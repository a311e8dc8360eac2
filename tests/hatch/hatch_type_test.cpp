// Pattern definitions: the definition-text and name rules, copies, the loops' common
// box, number reading in the C locale, and painting.

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <vector>

#include "core/ym_setting_keys.h"
#include "entities/ym_point.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_sets.h"
#include "tests/entities/entity_fixture.h"
#include "tests/support/gdi_support.h"
#include "tests/support/test_support.h"

namespace {

// The list stores untyped pointers to YM_String. Texts are copied by their length, and one without
// a buffer becomes an empty string, since std::string must not be built from null.
std::vector<std::string> lines_of(const YM_Hatch_Type& t) {
  std::vector<std::string> out;
  for (void* p : t.string_list()) {
    const auto* s = static_cast<const YM_String*>(p);
    out.emplace_back(s->ascii() ? std::string(s->ascii(), s->length()) : std::string());
  }
  return out;
}

std::string name_of(const YM_Hatch_Type& t) {
  return t.name().ascii() ? std::string(t.name().ascii(), t.name().length()) : std::string();
}

// The caller owns the result: a test either adds it to a pattern's loop list or deletes it.
Gx_Loop* square(double x, double y, double side) {
  const Gx_Pt pts[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
  return new Gx_Loop(pts, 4);
}

TEST(HatchType, DefaultsAreThoseOfANewPattern) {
  YM_Hatch_Type t;
  EXPECT_EQ(t.patterntype(), 1000);
  // A new pattern's name is a single space, neither null nor empty, and stays so until something
  // renames it.
  EXPECT_EQ(name_of(t), " ");
  EXPECT_EQ(t.scale(), 1.0);
  EXPECT_EQ(t.angle(), 0.0);
  EXPECT_EQ(t.savedwg_scale(), 1.0);
  EXPECT_TRUE(t.string_list().is_empty());
}

struct Text_Case {
  const char* text;
  const char* name;                // name after setting the text
  std::vector<std::string> lines;  // lines after it (the pattern starts with "old")
};
// Test names show the case, not its bytes.
void PrintTo(const Text_Case& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class DefinitionText : public ::testing::TestWithParam<Text_Case> {};

TEST_P(DefinitionText, SetsNameAndLines) {
  const Text_Case& c = GetParam();
  YM_Hatch_Type t;
  // The line put in beforehand shows what the text did: it survives if the text was merely a name,
  // and disappears if the text replaced the definition.
  t.add_define_string("old");
  t.set_definition_text(c.text);
  EXPECT_EQ(name_of(t), c.name);
  EXPECT_EQ(lines_of(t), c.lines);
}

// Special names are kept as spelled and leave the lines alone. Other texts are split at semicolons
// with empty pieces dropped, so a lone semicolon still clears the old line and sets user_define,
// but adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, DefinitionText,
    ::testing::Values(Text_Case{"solid", "solid", {"old"}}, Text_Case{"_Solid", "_Solid", {"old"}},
                      Text_Case{"VELTRA_LOOP", "VELTRA_LOOP", {"old"}},
                      Text_Case{
                          "45,0,0,0,3;135,0,0,0,3", "user_define", {"45,0,0,0,3", "135,0,0,0,3"}},
                      Text_Case{";;45,0,0,0,3;;", "user_define", {"45,0,0,0,3"}},
                      Text_Case{";", "user_define", {}}));

TEST(HatchType, LongTextsAndLinesAreKeptWhole) {
  // No fixed buffers: a text over 1023 bytes with a line over 255 keeps every byte.
  std::string long_line = "0,0,0,0,1";
  while (long_line.size() < 600) long_line += ",1,-1";
  std::string text = long_line + ";" + long_line + ";" + long_line;
  ASSERT_GT(text.size(), 1023u);
  YM_Hatch_Type t;
  t.set_definition_text(text.c_str());
  EXPECT_EQ(lines_of(t), (std::vector<std::string>{long_line, long_line, long_line}));
  // The first 9 characters hold 5 numbers, and each added piece of 5 characters holds 2 more. The
  // loop stops at 604 characters after 119 pieces, which makes 5 + 238 = 243 numbers.
  EXPECT_EQ(ym_hatch_line_numbers(long_line.c_str(), static_cast<int>(long_line.size())).size(),
            5u + 2u * ((long_line.size() - 9) / 5));
}

TEST(HatchType, OnlySpecialNamesRename) {
  YM_Hatch_Type t;
  // An ordinary name or null is refused with false and leaves the name as it was.
  EXPECT_FALSE(t.set_special_name("ANSI31"));
  EXPECT_FALSE(t.set_special_name(nullptr));
  EXPECT_EQ(name_of(t), " ");
  EXPECT_TRUE(t.set_special_name("_solid"));
  EXPECT_EQ(name_of(t), "_solid");
}

TEST(HatchType, CopyReplacesTheTargetsLinesAndCopiesEveryField) {
  YM_Hatch_Type src;
  src.set_definition_text("45,0,0,0,3;135,0,0,0,3");
  src.patterntype(7);
  src.desc("d");
  src.scale(2.5);
  src.angle(0.3);
  src.savedwg_angle(4);
  src.savedwg_scale(5);
  YM_Hatch_Type dst;
  // The target starts with two lines of its own, so a copy that appended would end with four
  // lines, then six, instead of two.
  dst.add_define_string("a");
  dst.add_define_string("b");
  // Copying again and again (each undo and redo of an owner copies) never grows it.
  ASSERT_TRUE(src.copy_to(&dst));
  ASSERT_TRUE(src.copy_to(&dst));
  EXPECT_EQ(lines_of(dst), lines_of(src));
  EXPECT_EQ(name_of(dst), "user_define");
  EXPECT_EQ(dst.patterntype(), 7);
  EXPECT_EQ(dst.scale(), 2.5);
  EXPECT_EQ(dst.angle(), 0.3);
  EXPECT_EQ(dst.savedwg_angle(), 4);
  EXPECT_EQ(dst.savedwg_scale(), 5);
  // A null target has nothing to receive but still counts as success. The self-copy after it must
  // keep both lines.
  EXPECT_TRUE(src.copy_to(nullptr));
  ASSERT_TRUE(src.copy_to(&src));
  EXPECT_EQ(lines_of(src).size(), 2u);
}

TEST(HatchType, CopiesOwnTheirLoopsLinesAndPointSets) {
  YM_Hatch_Type a;
  a.add_define_string("0,0,0,0,1");
  a.loop_list().add(square(0, 0, 10));
  // Built before the copies are made, so that they have a fill to take over: side 10 at spacing 1
  // gives 11 lines.
  a.build_draw();
  YM_Hatch_Type b(a);
  YM_Hatch_Type c;
  c = a;
  // Empties the source while both copies are alive. A copy that shared its lists would lose them
  // here, or free them a second time at the end of the test.
  a.clear();
  EXPECT_EQ(b.loop_list().get_count(), 1);
  EXPECT_EQ(c.fill_list().get_count(), 11);
  EXPECT_NE(b.string_list().get(0), c.string_list().get(0));
}

TEST(HatchType, LoopsCommonBox) {
  Gx_Void_List loops;
  Gx_Rect r(Gx_Pt(7, 7), Gx_Pt(8, 8));
  // With no loops the box passed in is left as it was. With loops below, the result starts afresh,
  // so the old corner at 7 and 8 does not widen it.
  YM_Hatch_Type::get_loops_max_rect(r, loops);
  EXPECT_EQ(r.lt.x, 7);
  EXPECT_EQ(r.rb.y, 7);
  Gx_Loop* a = square(0, 0, 2);
  Gx_Loop* b = square(-3, 1, 4);
  loops.add(a);
  loops.add(b);
  YM_Hatch_Type::get_loops_max_rect(r, loops);
  // The box has its top at the larger y. The squares span x 0 to 2 and -3 to 1, and y 0 to 2 and 1
  // to 5, so the corners are (-3, 5) and (2, 0).
  EXPECT_EQ(r.lt.x, -3);
  EXPECT_EQ(r.lt.y, 5);
  EXPECT_EQ(r.rb.x, 2);
  EXPECT_EQ(r.rb.y, 0);
  delete a;
  delete b;
}

TEST(HatchType, NumbersAreReadInTheCLocale) {
  darvo_test::Decimal_Comma_Numbers comma;
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale";
  // Seven fields give six numbers: spaces around 45 are ignored, the empty field is skipped, and x
  // is read as 0 and keeps its place.
  const std::string line = " 45 ,0.5,,-1.25,x,3e2,.5";
  const std::vector<double> v = ym_hatch_line_numbers(line.c_str(), static_cast<int>(line.size()));
  EXPECT_EQ(v, (std::vector<double>{45, 0.5, -1.25, 0, 300, 0.5}));
}

TEST(HatchType, BadNumbersReadAsZero) {
  // A field is taken whole or not at all: 0x10 gives 0 and not 16, and a value too large for a
  // double also gives 0. Each still yields one number, so later fields do not shift.
  for (const char* s : {"nan", "inf", "1e999", "-", "0x10", "++1"}) {
    const std::vector<double> v = ym_hatch_line_numbers(s, static_cast<int>(std::strlen(s)));
    ASSERT_EQ(v.size(), 1u) << s;
    EXPECT_EQ(v[0], 0.0) << s;
  }
  EXPECT_TRUE(ym_hatch_line_numbers(",,,", 3).empty());
  EXPECT_TRUE(ym_hatch_line_numbers(nullptr, 4).empty());
}

class HatchTypePaint : public entity_test::Entity_Fixture {};

TEST_F(HatchTypePaint, PaintsItsFillInTheOwnersColourAndSelectedDotted) {
  // A 4 x 4 square from (1, 1): the fill's lines at y = 1 ... 5 from x = 1 to 5.
  YM_Hatch_Type t;
  t.loop_list().add(square(1, 1, 4));
  ASSERT_TRUE(t.build_draw());
  // The point is never painted. It lends the pattern its colour, and later its selected state,
  // through the owner argument of draw.
  YM_Point owner(Gx_Pt(0, 0));
  owner.general().color(0x0000FF);
  Gx_Qdc none;
  const Gx_Tran view = entity_test::y_up_view(8);
  {
    darvo_test::Canvas canvas(8, 8);
    t.draw(canvas.dc(), none, view, &owner);
    // Rows 2 .. 6 (drawing y 5 .. 1), pixels x 1 .. 4 (the last pixel is not drawn).
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(canvas.at(x, y), (y >= 2 && y <= 6 && x >= 1 && x <= 4) ? 0x0000FF : 0xFFFFFF)
            << x << "," << y;
  }
  owner.flag(2);
  darvo_test::Canvas canvas(8, 8);
  t.draw(canvas.dc(), none, view, &owner);
  const long sel = settings().get_long_val(ym_long_key::kSelectionColor);
  EXPECT_GT(canvas.count(static_cast<COLORREF>(sel)), 0);
  // Undotted, the five lines of 4 pixels would paint exactly 20, so a smaller count proves gaps.
  EXPECT_LT(canvas.count(static_cast<COLORREF>(sel)), 20);  // dotted, not solid
}

}  // namespace

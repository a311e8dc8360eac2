// Tolerance frames: where the reader puts each cell text and line for the cases of plain
// runs, symbol groups, separators, line feeds and turns; GBK bytes that look like
// delimiters, cut symbol groups, long runs, empty rows and input that builds nothing;
// the attributes of the items, the history, translate, copies, undo of every writer and
// transform, and the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/ym_property_codes.h"
#include "entities/ym_line.h"
#include "fonts/ym_font_library.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_tran.h"
#include "tests/support/test_support.h"
#include "tests/text/text_entity_fixture.h"
#include "text/ym_text.h"
#include "text/ym_tolerance.h"

namespace {

using entity_test::count_painted;
using entity_test::dump;
using entity_test::Surface_Paint;
using entity_test::y_up_view;

constexpr double kPi = std::numbers::pi;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The list holds void pointers, so the cast is right only while the frame puts nothing but YM_Text
// there. The vector copies the pointers in list order and owns none of the items.
std::vector<YM_Text*> texts(const YM_Tolerance& f) {
  std::vector<YM_Text*> out;
  for (void* p : f.text_list()) out.push_back(static_cast<YM_Text*>(p));
  return out;
}
std::vector<YM_Line*> lines(const YM_Tolerance& f) {
  std::vector<YM_Line*> out;
  for (void* p : f.line_list()) out.push_back(static_cast<YM_Line*>(p));
  return out;
}
// A style without a font library gives "(none)", so a comparison fails with a readable name
// instead of reading through a null pointer.
std::string font_of(const YM_Text& t) {
  const YM_Font_Library* lib = t.text_style().font_lib();
  return lib ? lib->file_name() : "(none)";
}

// A macro rather than a function, so that a failure names the line of the test that used it. The
// do/while makes it one statement, usable after an if without braces. The point expression is
// evaluated twice, so it must have no side effects; z is not compared.
#define EXPECT_PT(p, X, Y)         \
  do {                             \
    EXPECT_NEAR((p).x, (X), 1e-9); \
    EXPECT_NEAR((p).y, (Y), 1e-9); \
  } while (0)

class Tolerance_Test : public text_test::Text_Entity_Fixture {
 protected:
  // The height is set before build_draw because the texts and lines are laid out there from the
  // current fields. The frame is not added to the drawing here; the unique_ptr owns it.
  static std::unique_ptr<YM_Tolerance> frame(const char* code, double h, Gx_Pt at = Gx_Pt()) {
    auto f = std::make_unique<YM_Tolerance>(at, code);
    f->set_height(h);
    f->build_draw();
    return f;
  }
};

// Traced at the origin: the text starts at x = 1.0 and ends at 2.25, so the right edge stands at
// 2.25 + 0.8 = 3.05. The row is 2 h = 5 high and centred on the insertion point, from y = 2.5 to
// -2.5, with the text's base h / 2 below the centre. The second point shows that everything shifts
// with the insertion point.
TEST_F(Tolerance_Test, OnePlainCharacter) {
  // Height 2.5: 'A' is 1.25 wide. The box runs from the insertion point's x to the text's
  // right edge + 0.32 h, and the frame's box covers the lines.
  for (const Gx_Pt at : {Gx_Pt(0, 0, 0), Gx_Pt(100, 50, 0)}) {
    auto f = frame("A", 2.5, at);
    const std::vector<YM_Text*> t = texts(*f);
    const std::vector<YM_Line*> l = lines(*f);
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_PT(t[0]->base_pos(), at.x + 1.0, at.y - 1.25);
    EXPECT_STREQ(t[0]->string().ascii(), "A");
    EXPECT_EQ(t[0]->text_style().height(), 2.5);
    EXPECT_EQ(font_of(*t[0]), "txt.shx");
    const double right = at.x + 1.0 + 1.25 + 0.8;
    // The order of this table is the order of the line list. Other tests lean on it: the fourth
    // line from the end is the right edge of the last box, and the last line of a box is its left
    // edge. A change in drawing order breaks them too.
    const Gx_Pt want[4][2] = {
        {{right, at.y + 2.5, 0}, {right, at.y - 2.5, 0}},  // right edge
        {{at.x, at.y + 2.5, 0}, {right, at.y + 2.5, 0}},   // top
        {{at.x, at.y - 2.5, 0}, {right, at.y - 2.5, 0}},   // bottom
        {{at.x, at.y + 2.5, 0}, {at.x, at.y - 2.5, 0}},    // left edge
    };
    for (int i = 0; i < 4; ++i) {
      EXPECT_PT(l[i]->start(), want[i][0].x, want[i][0].y);
      EXPECT_PT(l[i]->end(), want[i][1].x, want[i][1].y);
    }
    EXPECT_PT(f->rect().lt, at.x, at.y + 2.5);
    EXPECT_PT(f->rect().rb, right, at.y - 2.5);
  }
}

// Walk along the row: the symbol runs from 1.0 to 3.0, a line at 3.8, 'A' from 4.6 to 5.6, a line
// at 6.4, 'B' from 7.2 to 7.7, and the edge at 8.34. The first text starts at 1.0 here as it does
// at height 2.5, so the left margin does not grow with the height.
TEST_F(Tolerance_Test, SymbolSeparatorsAndRuns) {
  // h = 2: the symbol is 2 wide, 'A' 1, 'B' 0.5; cells 0.4 h = 0.8 either side of a line.
  auto f = frame("{\\Fgdt;j}%%vA%%vB", 2.0);
  const std::vector<YM_Text*> t = texts(*f);
  const std::vector<YM_Line*> l = lines(*f);
  ASSERT_EQ(t.size(), 3u);
  // Two separators and the four box lines. The separators come first in the list, in reading
  // order, and l[2] is the first line of the box.
  ASSERT_EQ(l.size(), 6u);
  EXPECT_STREQ(t[0]->string().ascii(), "j");
  // The font named in the braces holds for that group alone; the text after it is back on txt.shx.
  EXPECT_EQ(font_of(*t[0]), "gdt.shx");
  EXPECT_EQ(font_of(*t[1]), "txt.shx");
  EXPECT_PT(t[0]->base_pos(), 1.0, -1.0);
  EXPECT_PT(l[0]->start(), 3.8, 2.0);  // 0.4 h right of the symbol
  EXPECT_PT(l[0]->end(), 3.8, -2.0);
  EXPECT_PT(t[1]->base_pos(), 4.6, -1.0);  // 0.4 h right of the line
  EXPECT_PT(l[1]->start(), 6.4, 2.0);
  EXPECT_PT(t[2]->base_pos(), 7.2, -1.0);
  EXPECT_PT(l[2]->start(), 7.7 + 0.64, 2.0);  // the right edge
}

// Each code, the number of texts and lines it makes, and where its right edge (the first
// box line) stands: on the last separator line, or 0.32 h right of the last text.
struct Row_Case {
  const char* name;
  const char* code;
  int texts, lines;
  // True when the row's last mark is a separator: the box then closes on that line and no margin
  // is added after it.
  bool edge_on_separator;
};
// GoogleTest finds this by name lookup and prints the case name in messages, not the bytes of the
// struct.
void PrintTo(const Row_Case& c, std::ostream* os) {
  *os << c.name;
}

// The line counts are the drawn separators plus four for the box, so "A%%v" gives 1 + 4 = 5. In
// the GBK case each \x81 is a lead byte that takes the next byte with it; the last one takes the
// first percent sign, which leaves "%v" as plain text and no separator.
const Row_Case kRows[] = {
    {"EndingWithASeparatorPutsTheEdgeOnIt", "A%%v", 1, 5, true},
    {"SeparatorAtTheStartDrawsNothing", "%%vA", 1, 4, false},
    {"SecondSeparatorDrawsNothing", "A%%v%%vB", 2, 5, false},
    {"PercentIsText", "A%B", 1, 4, false},
    {"TrailingLineFeedMakesNoRow", "A\n", 1, 4, false},
    {"GbkTrailBytesStayInTheRun", "\x81{\x81|\x81}\x81\\\x81%%v", 1, 4, false},
    {"CutSymbolGroupIsText", "A{\\Fgd", 1, 4, false},
    {"SeparatorsOnlyDrawNothing", "%%v%%v", 0, 0, false},
};

class Tolerance_Rows : public Tolerance_Test, public ::testing::WithParamInterface<Row_Case> {};

TEST_P(Tolerance_Rows, CountsAndRightEdge) {
  const Row_Case& c = GetParam();
  const double h = 2.5;
  auto f = frame(c.code, h);
  const std::vector<YM_Text*> t = texts(*f);
  const std::vector<YM_Line*> l = lines(*f);
  EXPECT_EQ(static_cast<int>(t.size()), c.texts);
  ASSERT_EQ(static_cast<int>(l.size()), c.lines);
  // A row without texts has no lines either, as the count above has checked. Going on would take
  // back() of an empty vector and wrap the unsigned size() - 4.
  if (t.empty()) return;
  // Each case has at most one drawn row, so the four box lines are the last four of the list, led
  // by the right edge.
  const double edge = l[l.size() - 4]->start().x;
  if (c.edge_on_separator) {
    EXPECT_NEAR(edge, l[0]->start().x, 1e-9);
  } else {
    EXPECT_NEAR(edge, t.back()->rect().rb.x + 0.32 * h, 1e-9);
  }
  // Every separator line stands 0.4 h right of the text before it, and the text after it
  // 0.4 h further.
  for (std::size_t i = 0; i + 4 < l.size(); ++i) {
    const double xs = l[i]->start().x;
    EXPECT_NEAR(xs, t[i]->rect().rb.x + 0.4 * h, 1e-9);
    // A separator that ends the row has no text after it, as in "A%%v", so the second distance is
    // checked only when there is one.
    if (i + 1 < t.size()) EXPECT_NEAR(t[i + 1]->base_pos().x, xs + 0.4 * h, 1e-9);
  }
}

// The case name becomes part of the test name, which must be unique and free of spaces and
// punctuation; hence the joined words in the table.
INSTANTIATE_TEST_SUITE_P(Codes, Tolerance_Rows, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the bytes of the text are compared, not just the number of texts. A run must come through
// unchanged when a trail byte equals a delimiter, when a symbol group is cut off, when it is 300
// characters long, and when a percent sign is the last byte with only the terminator behind it.
TEST_F(Tolerance_Test, RunsAreReadWholeWhateverTheirBytes) {
  struct Case {
    std::string code, text;
  } cases[] = {
      {"\x81{\x81|\x81}\x81\\\x81%%v", "\x81{\x81|\x81}\x81\\\x81%%v"},
      {"A{\\Fgd", "A{\\Fgd"},
      {std::string(300, 'A'), std::string(300, 'A')},
      {"5%", "5%"},
  };
  for (const Case& c : cases) {
    auto f = frame(c.code.c_str(), 2.5);
    const std::vector<YM_Text*> t = texts(*f);
    ASSERT_EQ(t.size(), 1u) << c.code;
    EXPECT_EQ(std::string(t[0]->string().ascii()), c.text);
  }
}

// A row is 2 h = 5 high. The empty second row draws nothing but keeps its height, so 'B' lies two
// rows, or 4 h = 10, below 'A', and the third row's bottom is at 2.5 - 15 = -12.5.
TEST_F(Tolerance_Test, RowsStackDownwards) {
  auto f = frame("A\n\nB", 2.5);
  const std::vector<YM_Text*> t = texts(*f);
  const std::vector<YM_Line*> l = lines(*f);
  ASSERT_EQ(t.size(), 2u);
  ASSERT_EQ(l.size(), 8u) << "the empty row draws no box";
  EXPECT_PT(t[0]->base_pos(), 1.0, -1.25);
  EXPECT_PT(t[1]->base_pos(), 1.0, -1.25 - 4 * 2.5);
  EXPECT_EQ(l[3]->start().x, l[7]->start().x) << "the rows share their left edge";
  EXPECT_PT(l[6]->start(), 0.0, 2.5 - 6 * 2.5);  // the third row's bottom edge
  // The frame's right side comes from its widest row: 'A' ends the box at 3.05, while the narrower
  // 'B' ends its own at 2.425.
  EXPECT_PT(f->rect().rb, 1.0 + 1.25 + 0.8, -12.5);

  // Without the empty line the second text is just one row, 5.0, lower.
  auto two = frame("A\nB", 2.5);
  ASSERT_EQ(texts(*two).size(), 2u);
  EXPECT_PT(texts(*two)[1]->base_pos(), 1.0, -1.25 - 5.0);
}

TEST_F(Tolerance_Test, InputThatBuildsNothing) {
  struct Case {
    const char* what;
    const char* code;
    double h, angle;
    // The corner expected of the collapsed box: the insertion point, or the origin when that point
    // is not a number itself.
    Gx_Pt at, box_at;
  } cases[] = {
      {"no code", nullptr, 2.5, 0, {3, 4, 0}, {3, 4, 0}},
      {"empty code", "", 2.5, 0, {3, 4, 0}, {3, 4, 0}},
      {"height NaN", "A", kNan, 0, {3, 4, 0}, {3, 4, 0}},
      {"angle infinite", "A", 2.5, std::numeric_limits<double>::infinity(), {3, 4, 0}, {3, 4, 0}},
      {"insertion point NaN", "A", 2.5, 0, {kNan, 4, 0}, {0, 0, 0}},
      {"height near the end of the range", "A\nB\nA", 1e308, 0, {3, 4, 0}, {3, 4, 0}},
  };
  // Every case starts from a frame that already holds two texts, so the empty lists afterwards
  // show that a refused build also drops the items of the build before. At height 1e308 the row
  // height of 2 h is already beyond the largest double.
  for (const Case& c : cases) {
    YM_Tolerance f(Gx_Pt(3, 4, 0), "A%%vB");
    f.set_height(2.5);
    f.build_draw();
    ASSERT_EQ(f.text_list().get_count(), 2) << c.what;
    f.string(c.code);
    f.set_height(c.h);
    f.angle(c.angle);
    f.text_pos(c.at);
    f.build_draw();
    EXPECT_EQ(f.text_list().get_count(), 0) << c.what;
    EXPECT_EQ(f.line_list().get_count(), 0) << c.what;
    EXPECT_EQ(f.rect().lt.x, c.box_at.x) << c.what;
    EXPECT_EQ(f.rect().rb.y, c.box_at.y) << c.what;
  }
}

TEST_F(Tolerance_Test, LayoutIsTheSameUnderADecimalCommaLocale) {
  const char* code = "0.05%%v1,5\n{\\Fgdt;j}%%vA";
  // This reference has to be built before the locale object below exists, or both frames would be
  // laid out under the same locale.
  auto before = frame(code, 2.5);
  darvo_test::Decimal_Comma_Numbers comma;
  // A machine without such a locale cannot show the difference, so the test is skipped there and
  // does not pass unchecked.
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale";
  auto after = frame(code, 2.5);
  ASSERT_EQ(texts(*after).size(), texts(*before).size());
  ASSERT_EQ(lines(*after).size(), lines(*before).size());
  // The comparisons are exact on purpose: the same code and height must give the same numbers, so
  // no tolerance is called for.
  for (std::size_t i = 0; i < texts(*after).size(); ++i) {
    EXPECT_EQ(texts(*after)[i]->base_pos().x, texts(*before)[i]->base_pos().x);
    EXPECT_EQ(texts(*after)[i]->rect().rb.x, texts(*before)[i]->rect().rb.x);
  }
  for (std::size_t i = 0; i < lines(*after).size(); ++i)
    EXPECT_EQ(lines(*after)[i]->end().x, lines(*before)[i]->end().x);
}

// The first part covers turns too small to count, the second a real turn compared with the flat
// frame moved by a matrix.
TEST_F(Tolerance_Test, ATurnTurnsTextsAndLinesAboutTheInsertionPoint) {
  const Gx_Pt at(5, 6, 0);
  auto flat = frame("A%%vB", 2.5, at);
  // At 0.00001 either way the frame is laid out flat. The second text's base is 4.25 to the right
  // of the insertion point, so a turn carried out would shift it by about 4e-5, far more than the
  // 1e-9 allowed.
  for (double angle : {0.00001, -0.00001}) {
    YM_Tolerance f(at, "A%%vB");
    f.set_height(2.5);
    f.angle(angle);
    f.build_draw();
    EXPECT_EQ(texts(f)[0]->text_style().angle(), 0.0) << angle;
    EXPECT_PT(texts(f)[1]->base_pos(), texts(*flat)[1]->base_pos().x,
              texts(*flat)[1]->base_pos().y);
  }
  YM_Tolerance f(at, "A%%vB");
  f.set_height(2.5);
  f.angle(0.5);
  f.build_draw();
  // Points are multiplied from the left, so the factors act in reading order: the insertion point
  // goes to the origin, the turn is made there, and the point goes back to (5, 6).
  const Gx_Tran turn = translate_transf(-5, -6) * rotate_transf(0.5) * translate_transf(5, 6);
  for (std::size_t i = 0; i < 2; ++i) {
    const Gx_Pt want = texts(*flat)[i]->base_pos() * turn;
    EXPECT_PT(texts(f)[i]->base_pos(), want.x, want.y);
    EXPECT_EQ(texts(f)[i]->text_style().angle(), 0.5);
  }
  for (std::size_t i = 0; i < lines(f).size(); ++i) {
    const Gx_Pt s = lines(*flat)[i]->start() * turn, e = lines(*flat)[i]->end() * turn;
    EXPECT_PT(lines(f)[i]->start(), s.x, s.y);
    EXPECT_PT(lines(f)[i]->end(), e.x, e.y);
  }
}

TEST_F(Tolerance_Test, ItemsTakeTheColourAndDisplayWidth) {
  YM_Tolerance f(Gx_Pt(), "A%%vB");
  f.set_height(2.5);
  // Colour and display width are set before the build, since the items get theirs from the frame
  // when they are made.
  f.general().color(0x123456);
  f.general().display_width(2);
  f.build_draw();
  ASSERT_EQ(f.line_list().get_count(), 5);
  for (void* p : f.text_list()) {
    EXPECT_EQ(static_cast<YM_Drawable*>(p)->general().color(), 0x123456);
    EXPECT_EQ(static_cast<YM_Drawable*>(p)->general().display_width(), 2);
  }
  for (void* p : f.line_list()) {
    EXPECT_EQ(static_cast<YM_Drawable*>(p)->general().color(), 0x123456);
    EXPECT_EQ(static_cast<YM_Drawable*>(p)->general().display_width(), 2);
  }
  // Written through the property code, the colour reaches the existing lines with no build_draw in
  // between.
  f.set_int(ym_entity_code::kColor, 0x00FF00);
  for (void* p : f.line_list())
    EXPECT_EQ(static_cast<YM_Drawable*>(p)->general().color(), 0x00FF00);
}

TEST_F(Tolerance_Test, OnlyTheFrameIsInTheHistoryAndItIsNeverHit) {
  recording(true);
  begin_command("frame");
  auto* f = new YM_Tolerance(Gx_Pt(), "{\\Fgdt;j}%%vA\nB");
  f->set_height(2.5);
  // Creating the frame and setting its height make one step together. The two builds that follow
  // replace the items and must add none, or an undo would meet single texts and lines.
  EXPECT_EQ(steps_in_current_command(), 1);
  f->build_draw();
  f->build_draw();
  EXPECT_EQ(steps_in_current_command(), 1);
  end_command();
  drawing().add_object(f);
  Gx_Pt_List picked;
  Gx_Pt snapped;
  int type = 0, sub = 0;
  // The point is the base of 'A', so ink is right there, and still the result is 0. The second
  // call takes the insertion point, which lies on the left box line.
  EXPECT_EQ(f->pick(texts(*f)[1]->base_pos(), picked, 100.0, snapped, type, sub), 0);
  EXPECT_EQ(f->pick(Gx_Pt(), snapped), 0);
}

TEST_F(Tolerance_Test, TranslateMovesTurnsAndScalesTheFrame) {
  struct Case {
    const char* what;
    Gx_Tran t;
    // The frame's expected angle afterwards, in radians; it starts from 0.
    double turn;
  } cases[] = {
      {"move", translate_transf(5, -3), 0},
      {"turn", rotate_transf(kPi / 3), kPi / 3},
      {"turn and move", rotate_transf(2.0) * translate_transf(1, 2), 2.0},
  };
  for (const Case& c : cases) {
    // Mode 1 moves the existing items along with the frame. In mode 0 the test rebuilds them from
    // the moved frame; both ways must end at the same places.
    for (short mode : {0, 1}) {
      auto f = frame("A%%vB\nAB", 2.5, Gx_Pt(1, 1, 0));
      // The expected places are taken before the call, by putting each item's point through the
      // same transform.
      std::vector<Gx_Pt> base, ends;
      for (YM_Text* t : texts(*f)) base.push_back(t->base_pos() * c.t);
      for (YM_Line* l : lines(*f)) ends.push_back(l->end() * c.t);
      f->translate(c.t, mode);
      if (mode != 1) f->build_draw();
      EXPECT_NEAR(f->angle(), c.turn, 1e-12) << c.what;
      ASSERT_EQ(texts(*f).size(), base.size());
      for (std::size_t i = 0; i < base.size(); ++i) {
        EXPECT_NEAR(texts(*f)[i]->base_pos().x, base[i].x, 1e-9) << c.what << mode;
        EXPECT_NEAR(texts(*f)[i]->base_pos().y, base[i].y, 1e-9) << c.what << mode;
      }
      for (std::size_t i = 0; i < ends.size(); ++i) {
        EXPECT_NEAR(lines(*f)[i]->end().x, ends[i].x, 1e-9) << c.what << mode;
        EXPECT_NEAR(lines(*f)[i]->end().y, ends[i].y, 1e-9) << c.what << mode;
      }
    }
  }
  // Scaling is about the origin, so the insertion point goes from (1, 1) to (2, 2) while the
  // height doubles. In mode 1 the text already carries the new height without a build.
  auto f = frame("A", 2.5, Gx_Pt(1, 1, 0));
  f->translate(scale_transf(2), 1);
  EXPECT_EQ(f->get_height(), 5.0);
  EXPECT_PT(f->text_pos(), 2, 2);
  EXPECT_EQ(texts(*f)[0]->text_style().height(), 5.0);
}

TEST_F(Tolerance_Test, CopiesOwnTheirCodeAndNoItems) {
  auto f = frame("A%%vB", 2.5, Gx_Pt(1, 2, 0));
  f->angle(0.25);
  // A null target makes copy_to create the frame, which the caller then owns; the unique_ptr takes
  // it over.
  YM_Object* target = nullptr;
  ASSERT_TRUE(f->copy_to(target));
  std::unique_ptr<YM_Tolerance> c(static_cast<YM_Tolerance*>(target));
  EXPECT_STREQ(c->string(), "A%%vB");
  // This compares addresses, not characters: equal text in a buffer of its own is what keeps one
  // frame's change or end from touching the other.
  EXPECT_NE(c->string(), f->string());
  EXPECT_EQ(c->text_pos().y, 2.0);
  EXPECT_EQ(c->get_height(), 2.5);
  EXPECT_EQ(c->angle(), 0.25);
  EXPECT_EQ(c->text_list().get_count(), 0);
  EXPECT_EQ(c->line_list().get_count(), 0);

  YM_Tolerance copied(*f);
  EXPECT_EQ(copied.text_list().get_count(), 0);
  EXPECT_NE(copied.string(), f->string());
  copied.build_draw();
  EXPECT_EQ(copied.text_list().get_count(), 2);
  // The target is built first, so that the assignment has old items to drop. The source holds two
  // items of its own, and those must not come across either.
  YM_Tolerance assigned;
  assigned.string("Q");
  assigned.build_draw();
  assigned = copied;
  EXPECT_EQ(assigned.text_list().get_count(), 0);
  EXPECT_STREQ(assigned.string(), "A%%vB");
  YM_Line line(Gx_Pt(), Gx_Pt(1, 0, 0));
  // A target that exists but has another type is refused with false.
  YM_Object* wrong = &line;
  EXPECT_FALSE(f->copy_to(wrong));
}

TEST_F(Tolerance_Test, UndoOfEveryWriterAndTransformRestoresTheFrame) {
  struct Case {
    const char* what;
    void (*change)(YM_Tolerance&);
  } cases[] = {
      {"line scale", [](YM_Tolerance& f) { f.set_real(ym_entity_code::kLineScale, 3); }},
      {"own string", [](YM_Tolerance& f) { f.set_string(ym_entity_code::kOwnString, "x"); }},
      {"colour", [](YM_Tolerance& f) { f.set_int(ym_entity_code::kColor, 0x0000FF); }},
      {"move", [](YM_Tolerance& f) { f.translate(translate_transf(4, 4), 1); }},
      {"turn and scale",
       [](YM_Tolerance& f) { f.translate(rotate_transf(1) * scale_transf(3), 0); }},
  };
  for (const Case& c : cases) {
    // The frame starts with a height, a point and an angle that are not zero, so a field that undo
    // resets to zero instead of restoring shows up.
    auto* f = new YM_Tolerance(Gx_Pt(1, 1, 0), "A%%vB");
    f->set_height(2.5);
    f->angle(0.1);
    drawing().add_object(f);
    f->build_draw();
    // The helper runs the change through undo and redo and calls the lambda with the frame, the
    // state wanted at that step and a label for messages. The fields are compared exactly, and the
    // frame must hold its two texts at each step.
    undo_redo_round(*f, c.what, c.change,
                    [](YM_Tolerance& f, const YM_Tolerance& want, const std::string& step) {
                      EXPECT_EQ(f.text_pos().x, want.text_pos().x) << step;
                      EXPECT_EQ(f.get_height(), want.get_height()) << step;
                      EXPECT_EQ(f.angle(), want.angle()) << step;
                      EXPECT_EQ(f.get_real(ym_entity_code::kLineScale),
                                want.get_real(ym_entity_code::kLineScale))
                          << step;
                      EXPECT_EQ(f.general().color(), want.general().color()) << step;
                      EXPECT_EQ(f.text_list().get_count(), 2) << step;
                    });
  }
}

TEST_F(Tolerance_Test, PaintsItsBoxAndCellsInsideItsRect) {
  auto f = frame("{\\Fgdt;j}%%vA", 4.0);
  f->general().color(0xFFFFFF);
  // The second build is needed because the items got their colour from the frame when they were
  // first made.
  f->build_draw();
  // Drawing (x, y) -> pixel (2x + 2, 13 - 2y): the frame (about 12 x 8) fits 40 x 24.
  const Gx_Tran view = y_up_view(24, 2.0, 2, -10);
  const Surface_Paint p = paint_on_surface(*f, view, 40, 24);
  EXPECT_TRUE(p.balanced());
  EXPECT_GT(count_painted(p.pixels, background_pixel()), 40) << dump("frame", p.pixels);
  // The view turns y over, so the top left corner of the drawing is also the top left one in
  // pixels: rows 5 to 21 for y = 4 to -4, and columns 2 to about 25.
  const Gx_Pt lt = f->rect().lt * view, rb = f->rect().rb * view;
  int on_left_edge = 0;
  for (int y = 0; y < p.pixels.height; ++y) {
    for (int x = 0; x < p.pixels.width; ++x) {
      if (p.pixels.pixels[y * p.pixels.width + x] == background_pixel()) continue;
      if (x == static_cast<int>(lt.x)) ++on_left_edge;
      // One pixel of play on each side covers the rounding of line ends to whole pixels.
      EXPECT_TRUE(x >= lt.x - 1 && x <= rb.x + 1 && y >= lt.y - 1 && y <= rb.y + 1)
          << "ink at " << x << "," << y << " " << dump("frame", p.pixels);
    }
  }
  // The left line is 8 units or 16 pixels long; 14 leaves room for the ends.
  EXPECT_GE(on_left_edge, 14) << "the left box line " << dump("frame", p.pixels);
}

}  // namespace

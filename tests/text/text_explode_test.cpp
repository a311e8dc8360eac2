// Text explosion and hatch from text: lines of the strokes of single-line, multi-line and
// path texts in the colours they were drawn in, placed the way the drawing places new
// objects (an open group first), and hatches from TrueType outlines.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_group.h"
#include "entities/ym_lines.h"
#include "hatch/ym_hatch.h"
#include "hatch/ym_hatch_type.h"
#include "platform/win/host_fonts.h"
#include "tests/text/text_fixture.h"
#include "text/ym_mtext.h"
#include "text/ym_text.h"
#include "text/ym_text_explode.h"
#include "text/ym_text_style.h"
#include "text/ym_trace_text.h"

namespace {

// Turns built texts into loose YM_Lines objects or into a hatch, and reads the outcome back from
// the tail of the drawing's entity list. The helpers hand each text, styled and built, to the
// drawing. A test then takes the entity count, runs one api call and compares the growth with the
// stroke counts of the scratch fonts. The order matters, because the explosion of a single-line
// text and the hatch both refuse a text that has no draw node yet.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Explode_Test : public text_test::Text_Fixture {
 protected:
  // "AB": three strokes ('A' one, 'B' two).
  YM_Text* text(const char* s = "AB", long colour = 0x00FF00) {
    // The style must be set before build_draw, since the strokes come from its fonts. `st` ends
    // with this function, so the text has to work on a style of its own afterwards.
    auto* t = new YM_Text(Gx_Pt(1, 1), YM_String(s));
    YM_Text_Style st = style();
    t->init_text_style(&st);
    t->general().color(colour);
    t->build_draw();
    drawing().add_object(t);
    return t;
  }
  int entities() { return static_cast<int>(drawing().open_obj_list().count()); }
  // The last n objects of the entity list, in order.
  std::vector<YM_Object*> last(int n) {
    std::vector<YM_Object*> out;
    // Walks back from the tail and inserts in front, so the result is in list order. A list
    // shorter than n gives all it has.
    for (YM_Object* o = drawing().open_obj_list().get_tail(); o && n > 0; o = o->prev(), --n)
      out.insert(out.begin(), o);
    return out;
  }
  YM_Text* ttf_text() {
    // The table ties the face name to the font file, so it is set before the style asks for
    // DejaVuSans.ttf.
    ym_win::set_font_tables({{"DejaVu Sans (TrueType)", kDejaVuSans}}, {});
    auto* t = new YM_Text(Gx_Pt(2, 2), YM_String("AO"));
    YM_Text_Style st("t", "DejaVuSans.ttf", nullptr, 20, 1, 0, 0, 0, 0, 1, 0);
    t->init_text_style(&st);
    t->build_draw();
    drawing().add_object(t);
    return t;
  }
};

TEST_F(Explode_Test, SingleLineTextBecomesOneLinePerStroke) {
  YM_Text* t = text();
  // Counted after the text was added, so the growth checked below is that of the pieces alone.
  const int before = entities();
  Gx_Void_List out;
  ASSERT_TRUE(api_explode_text(t, 0, &drawing(), out));
  ASSERT_EQ(entities(), before + 3);
  for (YM_Object* o : last(3)) {
    auto* l = dynamic_cast<YM_Lines*>(o);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->general().color(), 0x00FF00);
  }
  const auto* a = static_cast<const YM_Lines*>(last(3)[0]);
  // The glyph goes 8 up, 4 right, 8 down and 4 left: four moves and the starting point make 5
  // points. The style height equals the design height of 8, so the width stays 4.
  EXPECT_EQ(a->pt_set().count, 5) << "the closed A";
  EXPECT_NEAR(a->rect().rb.x - a->rect().lt.x, 4, 1e-9) << "built: its box is the A's";
  EXPECT_TRUE(out.is_empty());
  EXPECT_NE(t->draw_node(), nullptr) << "the text keeps its strokes";
  EXPECT_EQ(t->next(), last(3)[0]) << "the text stays in the drawing";

  EXPECT_FALSE(api_explode_text(nullptr, 0, &drawing(), out));
  EXPECT_FALSE(api_explode_text(t, 0, nullptr, out));
  auto* unbuilt = new YM_Text(Gx_Pt(), YM_String("A"));
  drawing().add_object(unbuilt);
  EXPECT_FALSE(api_explode_text(unbuilt, 0, &drawing(), out));
}

TEST_F(Explode_Test, PiecesKeepTheirColours) {
  // The code \C1; switches the rest of the text to colour 1, red, which is 0x0000FF here because
  // red is the low byte. 'A' gives the first line in the object's own green, 'B' the two red ones.
  auto* m = new YM_Mtext(Gx_Pt(0, 10), "A\\C1;B");
  m->init_text_style(drawing(), nullptr);
  m->general().color(0x00FF00);
  m->build_draw();
  drawing().add_object(m);
  const int before = entities();
  Gx_Void_List out;
  ASSERT_TRUE(api_explode_mtext(m, 0, &drawing(), out));
  ASSERT_EQ(entities(), before + 3);
  const auto made = last(3);
  EXPECT_EQ(static_cast<YM_Lines*>(made[0])->general().color(), 0x00FF00);
  EXPECT_EQ(static_cast<YM_Lines*>(made[1])->general().color(), 0x0000FF);
  EXPECT_EQ(static_cast<YM_Lines*>(made[2])->general().color(), 0x0000FF);
  EXPECT_FALSE(api_explode_mtext(nullptr, 0, &drawing(), out));
  // Pieces without nodes make nothing and still answer true.
  auto* empty = new YM_Mtext(Gx_Pt(), "A");
  drawing().add_object(empty);
  EXPECT_TRUE(api_explode_mtext(empty, 0, &drawing(), out));
}

TEST_F(Explode_Test, PathTextReportsExactlyTheLinesItAdded) {
  ym_renew_default_text_style();
  auto* t = new YM_Trace_Text();
  t->str("ABg");
  // The temporary vector lives until the end of this statement, so its points are valid during the
  // whole call.
  t->pt_set(Gx_Pt_Set(2, std::vector<Gx_Pt>{{0, 0}, {10, 0}}.data()));
  t->general().color(0xFF0000);
  t->build_draw();
  drawing().add_object(t);
  const int before = entities();
  Gx_Void_List out;
  ASSERT_TRUE(api_explode_tracetext(t, 0, &drawing(), out));
  // Four lines: 'A' has one stroke, 'B' two and 'g' one.
  ASSERT_EQ(entities(), before + 4);
  const auto made = last(4);
  ASSERT_EQ(out.get_count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out.get(i), made[static_cast<std::size_t>(i)]);
    EXPECT_EQ(static_cast<YM_Lines*>(made[static_cast<std::size_t>(i)])->general().color(),
              0xFF0000);
  }
}

TEST_F(Explode_Test, AnOpenGroupTakesWhatItStillExpects) {
  YM_Text* t = text();
  auto* group = new YM_Group();
  // The group expects two more objects while the text has three strokes. The first two fill the
  // group and close it, and the third goes to the entity list and adds one to g_temp_list.
  group->pending_count(2);
  drawing().add_object(group);
  drawing().open_group = group;
  const int before = entities();
  const int temp_before = g_temp_list.get_count();
  Gx_Void_List out;
  ASSERT_TRUE(api_explode_text(t, 0, &drawing(), out));
  EXPECT_EQ(group->object_list().get_count(), 2);
  EXPECT_EQ(drawing().open_group, nullptr) << "the group closed at 0";
  EXPECT_EQ(entities(), before + 1);
  EXPECT_EQ(g_temp_list.get_count(), temp_before + 1);
}

TEST_F(Explode_Test, HatchFromTrueTypeOutlines) {
  if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans is absent";
  YM_Text* t = ttf_text();
  auto* node = dynamic_cast<YM_Draw_Lines_Sets*>(t->draw_node());
  ASSERT_NE(node, nullptr);
  int contours = 0;
  // Counts contours of three points or more, the same limit the hatch applies to its loops, so the
  // two counts can be compared below.
  for (int i = 0; i < node->get_count(); ++i) contours += node->get_pt_count(i) >= 3;
  ASSERT_GE(contours, 3) << "A has two contours, O two";

  // The hatch takes its colour from this setting and not from the text.
  settings().set_long_val(ym_long_key::kEntityColor, 0x00FF00);
  const int before = entities();
  // Angle 1.0 and scale 5.0 are passed on purpose: a solid hatch drops them and keeps 0 and 1,
  // with no pattern lines.
  EXPECT_EQ(api_create_hatch_by_text(t, "solid", 1.0, 5.0), 1);
  ASSERT_EQ(entities(), before + 1);
  auto* h = dynamic_cast<YM_Hatch*>(last(1)[0]);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->loop_list().get_count(), contours);
  EXPECT_EQ(h->general().color(), 0x00FF00);
  EXPECT_STREQ(h->get_hatchtype()->name().ascii(), "solid");
  EXPECT_DOUBLE_EQ(h->get_hatchtype()->angle(), 0.0);
  EXPECT_DOUBLE_EQ(h->get_hatchtype()->scale(), 1.0);
  EXPECT_EQ(h->get_hatchtype()->string_list().get_count(), 0);

  // The empty piece between the two semicolons is skipped, which leaves two pattern lines. Here
  // the angle and scale are kept.
  EXPECT_EQ(api_create_hatch_by_text(t, "45,0,0,0,1;;135,0,0,0,1", 0.5, 2.0), 1);
  YM_Hatch_Type* type = static_cast<YM_Hatch*>(last(1)[0])->get_hatchtype();
  EXPECT_STREQ(type->name().ascii(), "LINES");
  EXPECT_EQ(type->string_list().get_count(), 2);
  EXPECT_DOUBLE_EQ(type->angle(), 0.5);
  EXPECT_DOUBLE_EQ(type->scale(), 2.0);

  // A pattern text is read to its first 255 bytes.
  const std::string long_text = "0,0,0,0,1;" + std::string(300, '1');
  EXPECT_EQ(api_create_hatch_by_text(t, long_text.c_str(), 0, 1), 1);
  type = static_cast<YM_Hatch*>(last(1)[0])->get_hatchtype();
  // The first piece and its semicolon take 10 bytes, so 245 of the 300 digits are left in the
  // second.
  ASSERT_EQ(type->string_list().get_count(), 2);
  EXPECT_EQ(static_cast<YM_String*>(type->string_list().get(1))->length(), 255 - 10);

  // Contours of fewer than three points do not become loops.
  const Gx_Pt pts[] = {{0, 0}, {5, 0}, {0, 0}, {5, 0}, {5, 5}, {0, 5}};
  const int counts[] = {2, 4};
  // Refills the node by hand: the first two points form one contour, the other four the next. Only
  // the second has enough points for a loop.
  node->init(2, counts, pts);
  EXPECT_EQ(api_create_hatch_by_text(t, "SOLID", 0, 1), 1);
  EXPECT_EQ(static_cast<YM_Hatch*>(last(1)[0])->loop_list().get_count(), 1);
}

TEST_F(Explode_Test, HatchNeedsABuiltTrueTypeText) {
  const int before = entities();
  // `before` was taken ahead of this call, so the text made here is one of the two objects counted
  // at the end.
  EXPECT_EQ(api_create_hatch_by_text(text(), "SOLID", 0, 1), 0) << "a compiled font";
  EXPECT_EQ(api_create_hatch_by_text(nullptr, "SOLID", 0, 1), 0);
  auto* unbuilt = new YM_Text(Gx_Pt(), YM_String("A"));
  drawing().add_object(unbuilt);
  EXPECT_EQ(api_create_hatch_by_text(unbuilt, "SOLID", 0, 1), 0);
  EXPECT_EQ(entities(), before + 2) << "only the two texts";
}

}  // namespace

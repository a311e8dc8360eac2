// Dimension styles (values from the settings, the embedded text style, copies) and the
// host's arrowhead painter.
#include <gtest/gtest.h>

#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_resource.h"
#include "dimension/ym_dim_style.h"
#include "fonts/ym_font_library.h"
#include "platform/gx/gx_tran.h"
#include "tests/dimension/dim_fixture.h"
#include "tests/support/gdi_support.h"

namespace {

using dim_test::Dim_Fixture;
using Dim_Style_Test = Dim_Fixture;

TEST_F(Dim_Style_Test, TakesTheSettingsAndEmbedsACentredTextStyle) {
  YM_Dim_Style s;
  // The id and type codes are fixed numbers; a dimension entity answers 22 and 7 to the same two
  // calls, so the codes tell styles and entities apart.
  EXPECT_EQ(static_cast<int>(s.object_id()), 21);
  EXPECT_EQ(static_cast<int>(s.object_type()), 1);
  EXPECT_EQ(s.name().length(), 0);
  EXPECT_EQ(s.color()[0], 0x00FFFF);
  EXPECT_EQ(s.color()[1], 0xFFFF00);
  EXPECT_EQ(s.color()[2], 0xFF00FF);
  // Positions matter, because other code reads these arrays by index. Slot 4 of the integers holds
  // the decimals, while reals 1, 5, 6 and 7 hold the arrow length, the overshoot and gap of
  // extension lines, and the text offset.
  const unsigned short ints[13] = {2, 2, 2, 0, 4, 3, 0, 0, 4, 1, 1, 2, 0};
  const double reals[16] = {25.4, 3.0, 0.09, 0.0, 0.0, 2.0, 0.0625, 2.0,
                            1.0,  0.0, 1.0,  0.0, 0.0, 0.0, 0.0,    3.0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(s.int_val()[i], ints[i]) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.real_val()[i], reals[i]) << i;
  EXPECT_EQ(s.text_style().height(), 3.0);
  EXPECT_EQ(s.text_style().ali_flag(), 2);
  EXPECT_NE(s.text_style().font_lib(), nullptr) << "the default font txt.shx";

  // Settings changed before construction: integers keep their low 16 bits; the text
  // height comes from real 25 at construction only.
  settings().set_long_val(ym_long_key::kDimDecimalPlaces, 0x10002);
  settings().set_long_val(ym_long_key::kDimLineColor, 0x123456);
  settings().set_real_val(ym_real_key::kDimTextHeight, 7.5);
  YM_Dim_Style t;
  // 0x10002 cut to its low 16 bits leaves 0x0002, so two decimals remain.
  EXPECT_EQ(t.int_val()[4], 2);
  EXPECT_EQ(t.color()[2], 0x123456);
  EXPECT_EQ(t.text_style().height(), 7.5);
  // Real slot 15 starts with the same 3.0 as the text height, but the embedded text style has its
  // own copy. Writing the slot later therefore does not resize texts.
  t.real_val()[15] = 1.0;
  EXPECT_EQ(t.text_style().height(), 7.5);
}

TEST_F(Dim_Style_Test, CopyToLeavesTheTextStyleAndTheCopiesTakeIt) {
  YM_Dim_Style a, b;
  a.name("ISO");
  a.color()[1] = 0x010203;
  a.int_val()[4] = 1;
  a.real_val()[7] = 9.0;
  a.text_style().height(11.0);
  // This overload takes a style and copies name, colours, integers and reals. The three ways
  // checked further down, copy constructor, assignment and copy_values_to, also take the text
  // style.
  a.copy_to(b);
  EXPECT_STREQ(b.char_name(), "ISO");
  EXPECT_EQ(b.color()[1], 0x010203);
  EXPECT_EQ(b.int_val()[4], 1);
  EXPECT_EQ(b.real_val()[7], 9.0);
  EXPECT_EQ(b.text_style().height(), 3.0) << "copy_to keeps the target's text style";

  YM_Dim_Style c(a);
  EXPECT_EQ(c.text_style().height(), 11.0);
  EXPECT_EQ(c.text_style().font_lib(), a.text_style().font_lib()) << "libraries are shared";
  // A copy starts unlinked, so it can be put in a list of its own.
  EXPECT_EQ(c.next(), nullptr);
  b = a;
  EXPECT_EQ(b.text_style().height(), 11.0);
  YM_Dim_Style d;
  a.copy_values_to(d);
  EXPECT_EQ(d.text_style().height(), 11.0);
  EXPECT_STREQ(d.char_name(), "ISO");
  // The engine's protocol: a null target gets a full copy, an existing one the values.
  YM_Object* clone = nullptr;
  ASSERT_TRUE(a.copy_to(clone));
  auto* cs = dynamic_cast<YM_Dim_Style*>(clone);
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->text_style().height(), 11.0);
  EXPECT_EQ(cs->real_val()[7], 9.0);
  // The clone made for a null target belongs to the caller.
  delete clone;
  YM_Dim_Style e;
  YM_Object* existing = &e;
  ASSERT_TRUE(a.copy_to(existing));
  EXPECT_EQ(e.color()[1], 0x010203);
  EXPECT_EQ(e.text_style().height(), 3.0);
}

// Styles resolve the default fonts once while the folder, the names and the cache stay;
// a cache emptied and filled again gives the new libraries, never the freed ones.
TEST_F(Dim_Style_Test, DefaultFontsFollowTheCache) {
  YM_Dim_Style a;
  ASSERT_NE(a.text_style().font_lib(), nullptr);
  YM_Dim_Style b;
  EXPECT_EQ(b.text_style().font_lib(), a.text_style().font_lib());
  // From here on a and b hold pointers to libraries of the emptied cache, so their fonts are not
  // looked at again.
  g_system_resource.free();
  g_system_resource.init_dir();
  YM_Dim_Style c;
  YM_Font_Library* lib = c.text_style().font_lib();
  ASSERT_NE(lib, nullptr);
  bool cached = false;
  // Searching the list proves more than comparing with the old pointer would, since a new library
  // may get the address of a freed one.
  for (void* p : g_system_resource.fontlib_list()) cached = cached || p == lib;
  EXPECT_TRUE(cached) << "a library of the current cache";
  EXPECT_STREQ(lib->file_name(), "txt.shx");
  remove_fonts();
  YM_Dim_Style d;
  EXPECT_EQ(d.text_style().font_lib(), nullptr);
}

TEST_F(Dim_Style_Test, WithoutAnOperationTheSettingsDefaultsApply) {
  YM_Operation* active = g_active_operation;
  g_active_operation = nullptr;
  YM_Dim_Style s;
  // The operation is put back before the checks, so a failing one cannot leave the fixture without
  // it.
  g_active_operation = active;
  EXPECT_EQ(s.color()[2], 0xFF00FF);
  EXPECT_EQ(s.int_val()[4], 4);
  EXPECT_EQ(s.real_val()[1], 3.0);
}

TEST_F(Dim_Style_Test, ArrowPaintsAFilledTriangleWhateverItsKind) {
  for (unsigned char kind : {0, 7}) {
    darvo_test::Canvas canvas(32, 32, RGB(255, 255, 255));
    canvas.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    YM_Arrow arrow;
    Gx_Tran identity;
    Gx_Pt tip(4, 16, 0);
    // The tip is at x = 4 and the length 20, so the base is at x = 24, reaching 6 to each side of
    // y = 16. At x = 23 the half width is 5.7 and (23, 12) is inside; at x = 6 it is 0.6 and (6,
    // 10) is outside.
    arrow.draw(canvas.dc(), identity, kind, tip, Gx_Uvec(1, 0, 0), 20.0, 12.0);
    // GDI does not delete a brush properly while it is selected in a device context, so the old
    // one goes back first.
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
    EXPECT_EQ(canvas.at(20, 16), RGB(0, 0, 0)) << canvas.dump("arrow");
    EXPECT_EQ(canvas.at(23, 12), RGB(0, 0, 0)) << "inside near the base";
    EXPECT_EQ(canvas.at(6, 10), RGB(255, 255, 255)) << "outside near the tip";
    EXPECT_EQ(canvas.at(26, 16), RGB(255, 255, 255)) << "behind the base";
  }
  // Width 0: a degenerate triangle along the direction, and no device context: nothing.
  darvo_test::Canvas canvas(32, 32, RGB(255, 255, 255));
  canvas.select_pen(PS_SOLID, 1, RGB(0, 0, 0));
  YM_Arrow arrow;
  Gx_Tran identity;
  Gx_Pt tip(4, 16, 0);
  arrow.draw(canvas.dc(), identity, 0, tip, Gx_Uvec(1, 0, 0), 20.0, 0.0);
  // With no width only row 16 is painted, from the tip towards x = 24; the row next to it stays
  // white.
  EXPECT_EQ(canvas.at(15, 16), RGB(0, 0, 0));
  EXPECT_EQ(canvas.at(15, 15), RGB(255, 255, 255));
  arrow.draw(nullptr, identity, 0, tip, Gx_Uvec(1, 0, 0), 20.0, 4.0);
  YM_Arrow copy(arrow);
  EXPECT_EQ(copy.kind(), 0);
}

}  // namespace

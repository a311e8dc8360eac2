// Creation of dimensions through the API: the linear and aligned form with its placement,
// the block form (run-time names, the block of copies and its insert), the other forms
// and their refusals.
#include <gtest/gtest.h>

#include <string>

#include "api/ym_api_dimension.h"
#include "api/ym_create_tables.h"
#include "core/ym_block.h"
#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "entities/ym_draw_solid.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "platform/win/host_window.h"
#include "tests/dimension/dim_fixture.h"

namespace {

using dim_test::Dim_Fixture;

// Checks that the dimension calls place, build and add what they return, either as a plain
// dimension or as an insert of a generated block. A call hands back its object as a long handle,
// which dim() turns into a pointer that the tests assert before use. block_form() sets the switch
// that chooses between the two forms, so it has to run before the call it is meant for, and
// fix_time() pins the clock behind the generated block names. Results land in the fixture's
// drawing and depend on the active operation, which the last test takes away and restores.
class Dim_Api_Test : public Dim_Fixture {
 protected:
  // The dynamic_cast gives null for a handle of 0 and also for an object of another type, such as
  // the insert returned in block form.
  static YM_Dimension* dim(long handle) {
    return dynamic_cast<YM_Dimension*>(reinterpret_cast<YM_Object*>(handle));
  }
  void block_form(bool on) {
    settings().set_bool_val(ym_switch_key::kDimensionAsBlock, on ? 1 : 0);
  }
  // These fields written without zero padding, 2020 1 2 4 5 6, form the nine-character name prefix
  // 202012456 that the block test expects.
  void fix_time() {
    SYSTEMTIME t{};
    t.wYear = 2020;
    t.wMonth = 1;
    t.wDay = 2;
    t.wHour = 4;
    t.wMinute = 5;
    t.wSecond = 6;
    ym_win::set_system_time(&t);
  }
};

TEST_F(Dim_Api_Test, LinearAndAlignedDimensionsArePlacedBuiltAndAdded) {
  // A placement point above the measured points gives a horizontal dimension: the definition point
  // takes x from the second point and y from the placement, (10, 7), and the length is the x
  // distance, 10.
  YM_Dimension* h =
      dim(api_ym_create_dimension(Gx_Pt(0, 0, 0), Gx_Pt(10, 4, 0), Gx_Pt(5, 7, 0), 0));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->definition_pt(), Gx_Pt(10, 7, 0));
  EXPECT_EQ(h->text_mid(), Gx_Pt(5, 7, 0));
  EXPECT_DOUBLE_EQ(h->measurement(), 10.0);
  EXPECT_NE(h->draw_node(), nullptr);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), h);
  EXPECT_EQ(g_temp_list.get_tail()->data, h);
  // Placed to the right, the same points measure vertically: 4 - 0 = 4. The text goes to the
  // middle of that span, y = 2, not to the placement's y = 1.
  YM_Dimension* v =
      dim(api_ym_create_dimension(Gx_Pt(0, 0, 0), Gx_Pt(10, 4, 0), Gx_Pt(12, 1, 0), 0));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->definition_pt(), Gx_Pt(12, 4, 0));
  EXPECT_EQ(v->text_mid(), Gx_Pt(12, 2, 0));
  EXPECT_DOUBLE_EQ(v->measurement(), 4.0);
  // The aligned form shifts the second point at right angles to the measured line. For the
  // direction (1, 1), the placement (0, 2) lies off the line by (-1, 1), so (4, 4) becomes (3, 5).
  YM_Dimension* a = dim(api_ym_create_dimension(Gx_Pt(0, 0, 0), Gx_Pt(4, 4, 0), Gx_Pt(0, 2, 0), 1));
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->definition_pt().x, 3.0, 1e-12);
  EXPECT_NEAR(a->definition_pt().y, 5.0, 1e-12);
  EXPECT_NEAR(a->measurement(), std::sqrt(32.0), 1e-12);
  // Other kinds: added, not built.
  YM_Dimension* other = dim(api_ym_create_dimension(Gx_Pt(), Gx_Pt(1, 1, 0), Gx_Pt(), 4));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->draw_node(), nullptr);
  EXPECT_EQ(drawing().open_obj_list().count(), 4);
}

TEST_F(Dim_Api_Test, BlockFormGivesAnInsertOfANewlyNamedBlock) {
  fix_time();
  block_form(true);
  // Names the counter may reach in this process are taken already: the new block must
  // get a name of its own, never show one of these.
  for (int i = 0; i < 20; ++i) {
    auto* taken = new YM_Block(Gx_Pt(), ("202012456" + std::to_string(i)).c_str(), "old");
    drawing().block_list().add_tail(taken);
  }
  // Counted after the twenty taken names are in, so the later + 1 stands for the generated block
  // alone.
  const long before_blocks = drawing().block_list().count();
  recording(true);
  begin_command();
  const long h = api_ym_create_dimension(Gx_Pt(0, 0, 0), Gx_Pt(10, 4, 0), Gx_Pt(5, 7, 0), 0);
  end_command();
  recording(false);
  auto* insert = dynamic_cast<YM_Insert*>(reinterpret_cast<YM_Object*>(h));
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(drawing().open_obj_list().count(), 1) << "only the insert, no dimension";
  EXPECT_EQ(drawing().open_obj_list().get_head(), insert);
  ASSERT_EQ(drawing().block_list().count(), before_blocks + 1);
  YM_Block* block = insert->block();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block, drawing().block_list().get_tail());
  EXPECT_STREQ(block->desc().ascii(), "DDD");
  const std::string name = block->name().ascii();
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(name.rfind("202012456", 0), 0u) << name;
  // substr(9) drops the prefix and leaves the counter. As 0 to 19 are taken, the first free value
  // is at least 20.
  EXPECT_GE(std::stoi(name.substr(9)), 20) << name;
  // Lines, arrowheads and text strokes as built copies.
  EXPECT_GT(block->object_list().count(), 8);
  // The insert covers what the dimension itself would.
  block_form(false);
  // With the switch off, the same points give a real dimension whose rectangle serves as the
  // reference for the insert's.
  YM_Dimension* plain =
      dim(api_ym_create_dimension(Gx_Pt(0, 0, 0), Gx_Pt(10, 4, 0), Gx_Pt(5, 7, 0), 0));
  ASSERT_NE(plain, nullptr);
  EXPECT_NEAR(insert->rect().lt.x, plain->rect().lt.x, 1e-9);
  EXPECT_NEAR(insert->rect().rb.y, plain->rect().rb.y, 1e-9);
  block_form(true);
  // A second dimension in the same second gets the next free name.
  const long h2 = api_ym_create_dimension(Gx_Pt(0, 0, 0), Gx_Pt(10, 4, 0), Gx_Pt(5, 7, 0), 0);
  auto* insert2 = dynamic_cast<YM_Insert*>(reinterpret_cast<YM_Object*>(h2));
  ASSERT_NE(insert2, nullptr);
  EXPECT_NE(insert2->block(), block);
  // The clock has not moved, so both names share the prefix and only the counter differs: after 20
  // comes 21.
  EXPECT_EQ(std::stoi(std::string(insert2->block()->name().ascii()).substr(9)),
            std::stoi(name.substr(9)) + 1);
}

TEST_F(Dim_Api_Test, BlockFormWithoutNodesAddsNothing) {
  block_form(true);
  const long blocks = drawing().block_list().count();
  // This kind yields no nodes to copy, so block form returns 0 and must leave neither an empty
  // block nor an insert behind.
  EXPECT_EQ(api_ym_create_dimension(Gx_Pt(), Gx_Pt(1, 1, 0), Gx_Pt(), 2), 0);
  EXPECT_EQ(drawing().open_obj_list().count(), 0);
  EXPECT_EQ(drawing().block_list().count(), blocks);
}

TEST_F(Dim_Api_Test, TheOtherFormsFillTheirPoints) {
  // The first two points lie on the x axis and the next two on the y axis, hence the 90 degrees;
  // the fifth is kept as the arc point.
  YM_Dimension* five = dim(api_ym_create_dimension(Gx_Pt(10, 0, 0), Gx_Pt(2, 0, 0), Gx_Pt(0, 10, 0),
                                                   Gx_Pt(0, 2, 0), Gx_Pt(3, 4, 0), 2));
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->arcdef_pt(), Gx_Pt(3, 4, 0));
  EXPECT_NEAR(five->measurement(), 90.0, 1e-9);

  YM_Dimension* r =
      dim(api_ym_create_radius_demension(Gx_Pt(10, 0, 0), Gx_Pt(0, 0, 0), Gx_Pt(20, 0, 0), 4));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->dim_pt4(), Gx_Pt(10, 0, 0));
  EXPECT_DOUBLE_EQ(r->measurement(), 10.0);
  EXPECT_NE(r->text_node(), nullptr);

  YM_Dimension* len = dim(api_ym_create_len_dimension(nullptr, Gx_Pt(0, 0, 0), Gx_Pt(8, 0, 0),
                                                      Gx_Pt(4, 3, 0), nullptr, nullptr));
  ASSERT_NE(len, nullptr);
  EXPECT_EQ(len->dim_pt3(), Gx_Pt(8, 0, 0));
  EXPECT_EQ(len->text_mid(), Gx_Pt(4, 3, 0));
  EXPECT_DOUBLE_EQ(len->measurement(), 8.0);
  YM_Line line(Gx_Pt(), Gx_Pt(1, 0, 0));
  // With a line as first argument a dimension still comes back, but its points stay at the origin
  // instead of taking the ones passed.
  YM_Dimension* empty = dim(
      api_ym_create_len_dimension(&line, Gx_Pt(1, 1, 0), Gx_Pt(8, 0, 0), Gx_Pt(4, 3, 0), "a", "b"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->dim_pt3(), Gx_Pt());

  // The block must be in the drawing's list before the call, which refers to it by the name
  // "stored" and is expected to end up with an insert.
  auto* block = new YM_Block(Gx_Pt(), "stored", "");
  drawing().block_list().add_tail(block);
  // The x values 1 to 7 are all different, so a point stored in the wrong member shows up as a
  // wrong number.
  const double pts[7][3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0},
                            {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
  YM_Dimension* stored =
      dim(api_ym_create_dimension("host text", "stored", "style", pts[0], pts[1], pts[2], pts[3],
                                  pts[4], pts[5], pts[6], 1, 2, 3, 4, 5, 6, 0x105));
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored->dim_text().ascii(), "host text");
  EXPECT_NE(stored->insert(), nullptr);
  // The 0x105 passed in comes back as 5: the 0x100 bit does not show in flag().
  EXPECT_EQ(stored->flag(), 5);
  EXPECT_EQ(stored->definition_pt().x, 1);
  EXPECT_EQ(stored->text_mid().x, 2);
  EXPECT_EQ(stored->insert_pt().x, 3);
  EXPECT_EQ(stored->dim_pt2().x, 4);
  EXPECT_EQ(stored->arcdef_pt().x, 7);
  EXPECT_EQ(stored->leader_len(), 1);
  EXPECT_EQ(stored->text_angle(), 5);
  EXPECT_EQ(stored->block_angle(), 6);
  EXPECT_EQ(stored->draw_node(), nullptr) << "not built";
  // Null strings and null point arrays are accepted, and the definition point then stays at the
  // origin.
  YM_Dimension* nulls =
      dim(api_ym_create_dimension(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0));
  ASSERT_NE(nulls, nullptr);
  EXPECT_EQ(nulls->definition_pt(), Gx_Pt());
}

TEST_F(Dim_Api_Test, NothingWithoutAnActiveOperation) {
  // The global is put back by the last statement, so the checks in between use EXPECT: a failing
  // ASSERT would return early and leave it null for later tests.
  YM_Operation* active = g_active_operation;
  g_active_operation = nullptr;
  EXPECT_EQ(api_ym_create_dimension(Gx_Pt(), Gx_Pt(1, 0, 0), Gx_Pt(0, 1, 0), 0), 0);
  EXPECT_EQ(api_ym_create_radius_demension(Gx_Pt(1, 0, 0), Gx_Pt(), Gx_Pt(2, 0, 0), 4), 0);
  EXPECT_EQ(
      api_ym_create_len_dimension(nullptr, Gx_Pt(), Gx_Pt(1, 0, 0), Gx_Pt(), nullptr, nullptr), 0);
  {
    // Entities and styles still work without an operation: the settings defaults apply.
    YM_Dimension d;
    // The first measured point is left at its default origin, so the horizontal length comes out
    // as 10 - 0 = 10.
    d.dim_pt3(Gx_Pt(10, 0, 0));
    d.definition_pt(Gx_Pt(10, 5, 0));
    d.text_mid(Gx_Pt(5, 5, 0));
    d.build_draw();
    EXPECT_DOUBLE_EQ(d.measurement(), 10.0);
    EXPECT_EQ(d.dim_style().color()[2], 0xFF00FF);
    EXPECT_EQ(d.arrow_node1()->color(), 0xFF00FF);
  }
  g_active_operation = active;
}

}  // namespace

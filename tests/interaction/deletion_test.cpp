// Deletion through the operation: entities leave the list that holds them and every list
// of the hub that points at them, with and without recording, and through undo and redo;
// layers, blocks with their inserts, lists with repeats, and what is refused.
#include <gtest/gtest.h>

#include <vector>

#include "core/ym_block.h"
#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "entities/ym_group.h"
#include "entities/ym_insert.h"
#include "tests/view/view_fixture.h"

using view_test::Probe;

namespace {

Gx_Rect box(double l, double t, double r, double b) {
  Gx_Rect x;
  x.set_two_points(Gx_Pt(l, t, 0), Gx_Pt(r, b, 0));
  return x;
}

// A probe whose live instances are counted, to prove what was deleted (and only once).
class Counted : public Probe {
 public:
  static inline int live = 0;
  Counted() : Probe(box(1, 2, 2, 1)) { ++live; }
  ~Counted() override { --live; }
};

class Deletion : public view_test::View_Fixture {
 protected:
  void SetUp() override {
    View_Fixture::SetUp();
    Counted::live = 0;
    ASSERT_NE(op().undo_redo(), nullptr) << "the undo switch is on by default";
  }
  void TearDown() override {
    View_Fixture::TearDown();
    EXPECT_EQ(Counted::live, 0) << "an entity leaked";
  }
  Counted* counted() { return add(new Counted()); }
  // A full re-render, which rebuilds the display list.
  void repaint() {
    view().invalidate();
    paint();
  }
  bool in_display_list(void* e) { return view().display_list().contains(e); }
  YM_Block* block(const char* name) {
    auto* b = new YM_Block(Gx_Pt(), YM_String(name), YM_String(""));
    drawing().block_list().add_tail(b);
    return b;
  }
  YM_Insert* insert_of(YM_Block* b) {
    auto* i = new YM_Insert();
    i->general().layer(nullptr);
    i->block(b);
    i->rect() = box(0, 1, 1, 0);
    return i;
  }
};

// ---- entities ---------------------------------------------------------------------------------

TEST_F(Deletion, AnEntityLeavesSelectionAndDisplayListBeforeItIsFreed) {
  Counted* a = counted();
  Counted* kept = counted();
  repaint();
  ASSERT_TRUE(in_display_list(a));
  // Listed twice: the quick adder does not look, and partial repaints append again.
  op().add_entity_to_selection_quickly(a, false);
  op().add_entity_to_selection_quickly(a, false);
  view().display_list().add(a);
  op().is_modified(false);

  EXPECT_TRUE(op().delete_object(a));
  EXPECT_TRUE(op().is_modified());
  EXPECT_EQ(Counted::live, 1) << "freed without recording";
  EXPECT_TRUE(op().selection().is_empty());
  EXPECT_FALSE(in_display_list(a));
  EXPECT_TRUE(in_display_list(kept));
  EXPECT_EQ(drawing().open_obj_list().count(), 1);
  repaint();  // reads every listed entity: nothing freed may be among them
  EXPECT_FALSE(op().delete_object(nullptr));
}

TEST_F(Deletion, RecordedDeletionUndoAndRedoKeepTheHubListsClean) {
  Counted* a = counted();
  repaint();
  op().rec_cmd_begin("delete");
  EXPECT_TRUE(op().delete_object(a));
  op().rec_cmd_end();
  EXPECT_EQ(Counted::live, 1) << "the recorder keeps it";
  EXPECT_EQ(a->status(), 0);
  EXPECT_FALSE(op().delete_object(a)) << "deleting twice: no list holds it any more";

  Gx_Void_List touched;
  op().undo(touched);
  EXPECT_TRUE(drawing().open_obj_list().holds(a));
  EXPECT_EQ(a->status(), 1);
  repaint();
  op().add_entity_to_selection(a, false);
  ASSERT_TRUE(in_display_list(a));

  op().redo(touched);
  EXPECT_FALSE(drawing().open_obj_list().holds(a));
  EXPECT_TRUE(op().selection().is_empty()) << "redo took it out of the drawing";
  EXPECT_FALSE(in_display_list(a));

  // Undoing a creation takes the entity out as well.
  op().rec_cmd_begin("create");
  Counted* made = counted();
  op().rec_cmd_end();
  repaint();
  op().add_entity_to_selection(made, false);
  ASSERT_TRUE(in_display_list(made));
  op().undo(touched);
  EXPECT_FALSE(drawing().open_obj_list().holds(made));
  EXPECT_TRUE(op().selection().is_empty());
  EXPECT_FALSE(in_display_list(made));
  // Recording anew frees what the history held; nothing of the hub points there.
  op().rec_cmd_begin("next");
  op().rec_cmd_end();
  repaint();
}

TEST_F(Deletion, TheWindowLosesADeletedLineAndUndoAndRedoShowAndHideIt) {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
  op().zoom_window(Gx_Pt(0, 0, 0), Gx_Pt(10, 10, 0), false);
  YM_Drawable* gone = add_line(Gx_Pt(1, 2, 0), Gx_Pt(9, 2, 0), red);
  add_line(Gx_Pt(1, 8, 0), Gx_Pt(9, 8, 0), green);
  auto shown = [this](COLORREF c) {
    repaint();
    return view_test::count_pixels(window_pixels(), view_test::rgb(c));
  };
  ASSERT_GT(shown(red), 10);
  const int green_pixels = shown(green);
  ASSERT_GT(green_pixels, 10);

  op().rec_cmd_begin("delete");
  op().add_entity_to_selection(gone, false);
  EXPECT_TRUE(op().delete_selection());
  op().rec_cmd_end();
  EXPECT_EQ(shown(red), 0);
  Gx_Void_List touched;
  op().undo(touched);
  EXPECT_GT(shown(red), 10) << "undo shows it again (status 1, visible)";
  op().redo(touched);
  EXPECT_EQ(shown(red), 0);
  EXPECT_EQ(shown(green), green_pixels);
}

TEST_F(Deletion, AnEntityLeavesTheListThatHoldsItAndEachObjectGoesOnce) {
  YM_Block* b = block("B");
  auto* member = new Counted();
  b->object_list().add_tail(member);
  auto* group = add(new YM_Group());
  auto* grouped = new Counted();
  group->object_list().add(grouped);
  Counted* twice = counted();

  EXPECT_TRUE(op().delete_object(member));
  EXPECT_EQ(b->object_list().count(), 0) << "left the block's member list";
  EXPECT_FALSE(op().delete_object(grouped)) << "a group member is held by no list";
  EXPECT_EQ(group->object_list().count, 1);
  // The open group closes when it is deleted: later entities are placed in the drawing.
  auto* open = add(new YM_Group());
  open->pending_count(3);
  drawing().open_group = open;
  EXPECT_TRUE(op().delete_object(open));
  EXPECT_EQ(drawing().open_group, nullptr);

  // A list that names an entity twice, a block and one of its members, and a layer.
  auto* m2 = new Counted();
  b->object_list().add_tail(m2);
  Gx_Void_List doomed;
  doomed.add(twice);
  doomed.add(b);
  doomed.add(twice);
  doomed.add(m2);
  op().rec_cmd_begin("delete");
  EXPECT_TRUE(op().delete_object_list(doomed));
  op().rec_cmd_end();
  EXPECT_FALSE(drawing().open_obj_list().holds(twice));
  EXPECT_FALSE(drawing().block_list().holds(b));
  Gx_Void_List touched;
  op().undo(touched);
  EXPECT_TRUE(drawing().open_obj_list().holds(twice));
  EXPECT_TRUE(drawing().block_list().holds(b));
  EXPECT_TRUE(b->object_list().holds(m2));

  Gx_Void_List empty;
  op().is_modified(false);
  EXPECT_FALSE(op().delete_object_list(empty));
  EXPECT_FALSE(op().is_modified());

  // A selection holding an entity twice deletes it once.
  Counted* sel = counted();
  op().add_entity_to_selection_quickly(sel, false);
  op().add_entity_to_selection_quickly(sel, false);
  const int before = Counted::live;
  EXPECT_TRUE(op().delete_selection());
  EXPECT_EQ(Counted::live, before - 1);
}

TEST_F(Deletion, ALayerLosesItsEntitiesAndStays) {
  auto* layer = new YM_Layer(YM_String("L"));
  drawing().layer_list().add_tail(layer);
  Counted* on = counted();
  on->general().layer(layer);
  Counted* off = counted();
  EXPECT_TRUE(op().delete_object(layer));
  EXPECT_TRUE(drawing().layer_list().holds(layer));
  EXPECT_EQ(drawing().open_obj_list().count(), 1);
  EXPECT_TRUE(drawing().open_obj_list().holds(off));
  // Anything else stays.
  auto* type = new YM_Line_Type();
  drawing().line_type_list().add_tail(type);
  EXPECT_TRUE(op().delete_object(type));
  EXPECT_TRUE(drawing().line_type_list().holds(type));
}

TEST_F(Deletion, WithoutADrawingNothingIsDeletedOrSelected) {
  Counted loose;
  Gx_Void_List some;
  some.add(&loose);
  op().close_drawing();
  EXPECT_FALSE(op().delete_object(&loose));
  EXPECT_TRUE(op().delete_object_list(some));
  EXPECT_TRUE(op().delete_selection());
  EXPECT_FALSE(op().rect_select(Gx_Pt(0, 0, 0), Gx_Pt(5, 5, 0)));
  EXPECT_EQ(loose.status(), 1);
}

// ---- blocks -------------------------------------------------------------------------------------

TEST_F(Deletion, ABlockGoesWithItsInsertsAndUndoBringsBothBack) {
  YM_Block* b = block("B");
  b->object_list().add_tail(new Counted());
  YM_Insert* i1 = add(insert_of(b));
  YM_Insert* i2 = add(insert_of(b));
  YM_Block* other = block("C");
  YM_Insert* unrelated = add(insert_of(other));
  repaint();
  op().add_entity_to_selection(i1, false);

  op().rec_cmd_begin("delete block");
  EXPECT_TRUE(op().delete_object(b));
  op().rec_cmd_end();
  EXPECT_FALSE(drawing().block_list().holds(b));
  EXPECT_EQ(drawing().open_obj_list().count(), 1);
  EXPECT_TRUE(drawing().open_obj_list().holds(unrelated));
  EXPECT_TRUE(op().selection().is_empty());
  EXPECT_FALSE(in_display_list(i1));

  Gx_Void_List touched;
  op().undo(touched);
  EXPECT_TRUE(drawing().block_list().holds(b));
  EXPECT_TRUE(drawing().open_obj_list().holds(i1));
  EXPECT_TRUE(drawing().open_obj_list().holds(i2));
  EXPECT_EQ(i1->block(), b);
  op().redo(touched);
  EXPECT_FALSE(drawing().block_list().holds(b));

  // Without recording the block and its members are freed.
  YM_Block* d = block("D");
  d->object_list().add_tail(new Counted());
  add(insert_of(d));
  const int before = Counted::live;
  EXPECT_TRUE(op().delete_object(d));
  EXPECT_EQ(Counted::live, before - 1);
}

TEST_F(Deletion, ABlockThatCannotGoWithAllItsInsertsStays) {
  struct Case {
    const char* name;
    int where;  // 0 being defined, 1 insert in another block, 2 insert in a group,
                // 3 insert in the block being defined, 4 not in the block list
  };
  const Case cases[] = {{"the block being defined", 0},
                        {"an insert inside another block", 1},
                        {"an insert inside a group", 2},
                        {"an insert inside the block being defined", 3},
                        {"a block outside the block list", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YM_Block* b = c.where == 4 ? new YM_Block(Gx_Pt(), YM_String("X"), YM_String("")) : block("B");
    YM_Insert* top = add(insert_of(b));
    YM_Block* host = nullptr;
    if (c.where == 0) drawing().temp_block(b);
    if (c.where == 1 || c.where == 3) {
      host = block("H");
      host->object_list().add_tail(insert_of(b));
      if (c.where == 3) drawing().temp_block(host);
    }
    if (c.where == 2) add(new YM_Group())->object_list().add(insert_of(b));

    op().is_modified(false);
    EXPECT_FALSE(op().delete_object(b));
    EXPECT_TRUE(op().is_modified());
    EXPECT_TRUE(drawing().open_obj_list().holds(top)) << "nothing lost unasked";
    if (c.where != 4) EXPECT_TRUE(drawing().block_list().holds(b));

    drawing().temp_block(nullptr);
    if (c.where == 4) {
      drawing().open_obj_list().remove(top);
      delete top;
      delete b;
    }
    rebind(width_, height_);  // a new, empty drawing for the next case
  }
}

}  // namespace

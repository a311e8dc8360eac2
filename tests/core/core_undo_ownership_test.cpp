// Ownership through the history: every object is owned by exactly one list or step at any
// time. Scripted command sequences count the live entities (clones included) at each
// point; AddressSanitizer and LeakSanitizer catch a use after free, a double delete or a
// leak that the counts would miss.

#include <functional>

#include "core/ym_block.h"
#include "core/ym_undo_cmds.h"
#include "core_undo_test_objects.h"
#include "entities/ym_group.h"

using namespace undo_test;

namespace {

using Ownership = Undo_Fixture;

TEST_F(Ownership, CreationMovesBetweenDrawingAndStep) {
  rec().rec_cmd_begin("create");
  Undo_Entity* e = add(1);
  rec().rec_cmd_end();
  const auto* step = dynamic_cast<const YM_Create_Cmd*>(rec().cmd_list().cur()->head());
  ASSERT_NE(step, nullptr);

  undo();
  EXPECT_TRUE(entities().is_empty());
  EXPECT_TRUE(step->owned());
  redo();
  EXPECT_EQ(entities().get_tail(), e);
  EXPECT_FALSE(step->owned());
  undo();
  EXPECT_EQ(Undo_Entity::live, 1);
  rec().rec_cmd_begin("other");  // discards the undone creation with its object
  EXPECT_EQ(Undo_Entity::live, 0);
  rec().rec_cmd_end();
}

TEST_F(Ownership, HistoryDestroyedAfterCreation) {
  struct Case {
    const char* what;
    bool undone;
    int live_after;
  };
  for (const Case& c : {Case{"creation in force: the drawing keeps it", false, 1},
                        Case{"creation undone: freed with the step", true, 0}}) {
    SCOPED_TRACE(c.what);
    restart();
    rec().rec_cmd_begin("create");
    add(1);
    rec().rec_cmd_end();
    if (c.undone) undo();
    destroy_history();
    EXPECT_EQ(Undo_Entity::live, c.live_after);
  }
}

TEST_F(Ownership, DeletionThroughLoseAndItsReplay) {
  Undo_Entity* keep = add(1);
  Undo_Entity* e = add(2);
  e->flag(static_cast<unsigned short>(0));
  e->general().visibility(false);
  rec().rec_cmd_begin("delete");
  e->lose(entities());
  rec().rec_cmd_end();
  EXPECT_EQ(values(), std::vector<long>{1});
  EXPECT_EQ(Undo_Entity::live, 2) << "the deletion step holds the object";

  undo();
  EXPECT_EQ(entities().get_tail(), e);
  EXPECT_EQ(e->status(), 1);
  EXPECT_TRUE(e->general().visibility());
  redo();
  EXPECT_EQ(entities().get_tail(), keep);
  undo();  // undo again
  EXPECT_EQ(entities().get_tail(), e);
  (void)keep;
}

TEST_F(Ownership, HistoryDestroyedAfterDeletion) {
  struct Case {
    const char* what;
    bool undone;
    int live_after;
  };
  for (const Case& c : {Case{"deletion in force: freed with the step", false, 0},
                        Case{"deletion undone: the line survives", true, 1}}) {
    SCOPED_TRACE(c.what);
    restart();
    Undo_Entity* e = add(1);
    rec().rec_cmd_begin("delete");
    e->lose(entities());
    rec().rec_cmd_end();
    if (c.undone) undo();
    destroy_history();
    EXPECT_EQ(Undo_Entity::live, c.live_after);
    EXPECT_EQ(entities().count(), c.live_after);
  }
}

// Created in one command, deleted in the next: whichever step holds the line when the
// history goes frees it, or the drawing keeps it; never both, never neither.
TEST_F(Ownership, CreatedThenDeletedAtEveryUndoDepth) {
  struct Case {
    int undos;
    int live_after;
    long in_drawing;
  };
  const Case cases[] = {
      {0, 0, 0},  // deletion in force: its step frees the line
      {1, 1, 1},  // deletion undone: the drawing keeps it
      {2, 0, 0},  // creation undone too: the creation step frees it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undos);
    restart();
    rec().rec_cmd_begin("create");
    Undo_Entity* e = add(1);
    rec().rec_cmd_end();
    rec().rec_cmd_begin("delete");
    e->lose(entities());
    rec().rec_cmd_end();
    for (int i = 0; i < c.undos; ++i) undo();
    destroy_history();
    EXPECT_EQ(Undo_Entity::live, c.live_after);
    EXPECT_EQ(entities().count(), c.in_drawing);
  }
}

TEST_F(Ownership, LoseWithoutATakerDeletesTheObject) {
  struct Case {
    const char* what;
    bool recording;
    bool in_list;
  };
  const Case cases[] = {
      {"recording on, no current command, in the list", true, true},
      {"recording on, no current command, in no list", true, false},
      {"recording off, in the list", false, true},
      {"recording off, in no list", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Undo_Entity* other = add(9);
    auto* e = new Undo_Entity(1);
    if (c.in_list) entities().add_tail(e);
    if (c.recording) rec().rec_cmd_continue();
    e->lose(entities());
    rec().rec_cmd_end();
    EXPECT_EQ(Undo_Entity::live, 1) << "lost and deleted, not leaked";
    EXPECT_EQ(entities().count(), 1);
    EXPECT_EQ(entities().get_tail(), other);
    entities().kill_all();
  }
  EXPECT_TRUE(rec().cmd_list().is_empty());
}

TEST_F(Ownership, LoseOfAnObjectInNoListWhileRecordingReturnsItToTheDrawing) {
  auto* e = new Undo_Entity(5);
  rec().rec_cmd_begin("delete");
  e->lose(entities());
  rec().rec_cmd_end();
  EXPECT_EQ(Undo_Entity::live, 1);
  undo();
  EXPECT_EQ(entities().get_tail(), e) << "the drawing owns it again";
}

TEST_F(Ownership, SnapshotClonesBelongToTheStep) {
  Undo_Entity* e = add(1);
  rec().rec_cmd_begin("edit");
  e->set_value_by_snapshot(2);
  rec().rec_cmd_end();
  const YM_Sub_Command* step = rec().cmd_list().cur()->head();
  EXPECT_EQ(Undo_Entity::live, 2) << "live object + before-clone";
  EXPECT_EQ(step->right_object(), e) << "the live object until the first undo";

  struct Move {
    bool undo;
    long value;
  };
  for (const Move& m :
       {Move{true, 1}, Move{false, 2}, Move{true, 1}, Move{false, 2}, Move{true, 1}}) {
    if (m.undo) {
      undo();
    } else {
      redo();
    }
    EXPECT_EQ(e->value, m.value);
    EXPECT_EQ(Undo_Entity::live, 3) << "each undo frees the previous after-clone";
    EXPECT_NE(step->right_object(), e);
  }
  destroy_history();
  EXPECT_EQ(Undo_Entity::live, 1) << "clones freed, the live object never";
  EXPECT_EQ(entities().get_head(), e);
}

// An object leaving the model by destruction is dropped from every step that refers to
// it, whichever way it was destroyed; replay then skips it.
TEST_F(Ownership, ObjectDestroyedOutsideTheHistoryIsForgotten) {
  struct Case {
    const char* what;
    std::function<void(YM_Object_List&, Undo_Entity*)> destroy;
  };
  const Case cases[] = {
      {"kill_object", [](YM_Object_List& l, Undo_Entity* e) { l.kill_object(e); }},
      {"lose while not recording", [](YM_Object_List& l, Undo_Entity* e) { e->lose(l); }},
      {"kill_all", [](YM_Object_List& l, Undo_Entity*) { l.kill_all(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    rec().rec_cmd_begin("make");
    Undo_Entity* e = add(1);
    rec().rec_cmd_end();
    rec().rec_cmd_begin("edit");
    e->set_int(kCodeValue, 2);
    e->set_real(kCodeReal, 0.5);
    e->set_point(kCodePos, Gx_Pt(1, 2, 0));
    e->set_value_by_snapshot(3);
    rec().rec_cmd_end();
    c.destroy(entities(), e);
    ASSERT_EQ(Undo_Entity::live, 1) << "only the snapshot's before-clone";
    Gx_Void_List touched;
    rec().undo(touched);
    rec().undo(touched);
    rec().redo(touched);
    rec().redo(touched);
    EXPECT_EQ(touched.count, 0) << "nothing replayed on a freed object";
    EXPECT_EQ(Undo_Entity::builds, 0);
  }
}

TEST_F(Ownership, CreationAndDeletionInTheBlockBeingDefined) {
  auto* block = new YM_Block();
  drawing().block_list().add_tail(block);
  drawing().temp_block(block);
  Undo_Entity* outside = add(100);

  rec().rec_cmd_begin("define");
  auto* member = new Undo_Entity(1);
  drawing().add_object(member);
  rec().rec_cmd_end();
  ASSERT_EQ(block->object_list().get_tail(), member);

  undo();
  EXPECT_TRUE(block->object_list().is_empty()) << "undo takes it out of the block";
  EXPECT_EQ(entities().count(), 1);
  redo();
  EXPECT_EQ(block->object_list().get_tail(), member) << "and redo puts it back there";
  EXPECT_EQ(entities().count(), 1);

  rec().rec_cmd_begin("delete member");
  member->lose(block->object_list());
  rec().rec_cmd_end();
  EXPECT_TRUE(block->object_list().is_empty());
  undo();
  EXPECT_EQ(block->object_list().get_tail(), member) << "restored into the block";
  EXPECT_EQ(entities().count(), 1) << "the entity list is left alone";
  EXPECT_EQ(entities().get_tail(), outside);
  drawing().temp_block(nullptr);
}

TEST_F(Ownership, BlockDestroyedWhileAStepHoldsAMemberItLost) {
  auto* block = new YM_Block();
  drawing().block_list().add_tail(block);
  auto* member = new Undo_Entity(1);
  block->object_list().add_tail(member);

  rec().rec_cmd_begin("delete member");
  member->lose(block->object_list());
  rec().rec_cmd_end();
  drawing().block_list().kill_object(block);  // the block leaves without a record
  undo();  // the member's list is gone: the step keeps the member
  EXPECT_EQ(Undo_Entity::live, 1);
  EXPECT_TRUE(entities().is_empty());
  destroy_history();
  EXPECT_EQ(Undo_Entity::live, 0);
}

// The lists a history refers to may die before it: a drawing (with its objects and lists)
// destroyed while the recorder lives on.
TEST_F(Ownership, DrawingDestroyedBeforeTheHistory) {
  auto* other = new YM_Drawing();
  rec().drawing(other);
  YM_Object_List& list = other->open_obj_list();
  auto* a = new Undo_Entity(1);
  list.add_tail(a);
  rec().rec_cmd_begin("mixed");
  list.add_tail(new Undo_Entity(2));
  a->set_value_by_snapshot(5);
  auto* b = new Undo_Entity(3);
  list.add_tail(b);
  b->lose(list);
  rec().rec_cmd_end();
  delete other;  // a and the created line die with it; b is the step's
  rec().drawing(&drawing());
  EXPECT_EQ(Undo_Entity::live, 2) << "b and a's before-clone";
  Gx_Void_List touched;
  rec().undo(touched);  // b's list is gone: the step keeps b
  rec().redo(touched);
  EXPECT_EQ(touched.count, 0);
  EXPECT_TRUE(entities().is_empty());
  destroy_history();
  EXPECT_EQ(Undo_Entity::live, 0);
}

TEST_F(Ownership, GroupCreationOwnsItsOwnMembersWhenDiscarded) {
  rec().rec_cmd_begin("group");
  auto* g = new YM_Group();
  drawing().add_object(g);
  g->pending_count(2);
  drawing().open_group = g;
  auto* m1 = new Undo_Entity(1);
  drawing().add_object(m1);
  auto* m2 = new Undo_Entity(2);
  drawing().add_object(m2);
  rec().rec_cmd_end();
  ASSERT_EQ(drawing().open_group, nullptr);
  ASSERT_EQ(g->object_list().count, 2);

  undo();
  EXPECT_TRUE(entities().is_empty());
  EXPECT_EQ(m1->group_member, 1);
  redo();
  EXPECT_EQ(entities().get_tail(), g);
  undo();
  destroy_history();  // the group and the members only it held go together
  EXPECT_EQ(Undo_Entity::live, 0);
  g_temp_list.remove_all();
}

TEST_F(Ownership, RecorderCopySharesTheHistoryWithoutOwningIt) {
  rec().rec_cmd_begin("create");
  add(1);
  rec().rec_cmd_end();
  undo();
  {
    YM_Undo_Redo copy(rec());
    EXPECT_EQ(copy.cmd_list().head(), rec().cmd_list().head());
  }
  EXPECT_EQ(Undo_Entity::live, 1) << "the copy freed nothing";
}

}  // namespace

// The command history: recording state, the current command, undo and redo order, the
// redo side discarded by a new command, the touched list, and the free switches.

#include <cstring>
#include <string>

#include "core/ym_cmd_list.h"
#include "core/ym_command.h"
#include "core/ym_sub_command.h"
#include "core/ym_undo_cmds.h"
#include "core_undo_test_objects.h"

using namespace undo_test;

namespace {

using History = Undo_Fixture;

TEST(UndoSwitches, WithoutActiveRecorderNothingRecords) {
  ASSERT_EQ(g_Undo_Redo_operation, nullptr);
  EXPECT_EQ(api_get_active_undo_redo(), nullptr);
  EXPECT_FALSE(api_if_record_command());
  EXPECT_EQ(api_rec_cmd_pause(), 0);
  api_rec_cmd_continue(1);  // nothing to switch
  EXPECT_FALSE(api_if_record_command());
}

TEST_F(History, PauseAndContinueNestAndRestoreTheSavedState) {
  rec().rec_cmd_begin("outer");
  ASSERT_TRUE(api_if_record_command());
  const short outer = api_rec_cmd_pause();
  EXPECT_EQ(outer, 1);
  const short inner = api_rec_cmd_pause();  // nested bracket inside the first
  EXPECT_EQ(inner, 0);
  auto* temp = new Undo_Entity();  // a temporary: no creation step
  delete temp;
  api_rec_cmd_continue(inner);
  EXPECT_FALSE(api_if_record_command()) << "the inner bracket restores the paused state";
  api_rec_cmd_continue(outer);
  EXPECT_TRUE(api_if_record_command());
  EXPECT_EQ(steps(), 0) << "nothing made inside the brackets is recorded";
  Undo_Entity* kept = add(1);
  EXPECT_EQ(steps(), 1);
  rec().rec_cmd_end();
  EXPECT_EQ(rec().state(), 0);
  (void)kept;
}

TEST_F(History, TwoCommandsUndoneAndRedoneInOrder) {
  rec().rec_cmd_begin("A");
  Undo_Entity* line = add(1);
  rec().rec_cmd_end();
  rec().rec_cmd_begin("B");
  line->set_int(kCodeValue, 2);
  rec().rec_cmd_end();

  undo();
  EXPECT_EQ(line->value, 1);
  undo();
  EXPECT_TRUE(entities().is_empty());
  EXPECT_FALSE(rec().is_can_undo());
  EXPECT_TRUE(rec().is_can_redo());

  redo();  // A only
  EXPECT_EQ(values(), std::vector<long>{1});
  EXPECT_STREQ(rec().cmd_list().cur()->name(), "A");
  EXPECT_TRUE(rec().is_can_redo());
  redo();
  EXPECT_EQ(values(), std::vector<long>{2});
  EXPECT_FALSE(rec().is_can_redo());
  EXPECT_EQ(rec().state(), 0) << "replay records nothing";
}

TEST_F(History, NewCommandAfterUndoDiscardsTheRedoSide) {
  rec().rec_cmd_begin("A");
  Undo_Entity* line = add(1);
  rec().rec_cmd_end();
  rec().rec_cmd_begin("B");
  line->set_int(kCodeValue, 2);
  Undo_Entity* extra = add(7);  // created in B
  rec().rec_cmd_end();
  (void)extra;

  undo();  // B undone: extra leaves the drawing and B's creation step owns it
  ASSERT_EQ(Undo_Entity::live, 2);
  rec().rec_cmd_begin("C");
  EXPECT_EQ(Undo_Entity::live, 1) << "the discarded command frees the object it owned";
  rec().rec_cmd_end();

  const YM_Cmd_List& h = rec().cmd_list();
  ASSERT_NE(h.head(), nullptr);
  EXPECT_STREQ(h.head()->name(), "A");
  ASSERT_NE(h.head()->next(), nullptr);
  EXPECT_STREQ(h.head()->next()->name(), "C");
  EXPECT_EQ(h.tail(), h.cur());
  EXPECT_EQ(values(), std::vector<long>{1});
}

TEST_F(History, ARecordedStepAfterAnUndoDiscardsTheRedoSide) {
  // Recording switched on again after an undo, without a new command: the deletion goes
  // into A while B (which deleted the same line) lies undone. Redoing B then must not
  // take the line a second time, or the history and the drawing would both free it.
  rec().rec_cmd_begin("A");
  Undo_Entity* line = add(1);
  rec().rec_cmd_begin("B");
  line->lose(entities());
  undo();  // B: the line is back
  ASSERT_EQ(values(), std::vector<long>{1});
  rec().rec_cmd_continue();
  line->lose(entities());  // recorded into A
  EXPECT_FALSE(rec().is_can_redo()) << "B no longer matches the drawing";
  EXPECT_EQ(rec().cmd_list().tail(), rec().cmd_list().cur());
  redo();  // nothing to redo
  EXPECT_TRUE(entities().is_empty());
  undo();  // A: the deletion, then the creation undone
  EXPECT_TRUE(entities().is_empty());
  EXPECT_EQ(Undo_Entity::live, 1) << "A's creation step owns the line";
  redo();
  EXPECT_TRUE(entities().is_empty()) << "A ends with the line deleted";
}

TEST_F(History, EverythingUndoneThenANewCommandEmptiesTheHistoryFirst) {
  rec().rec_cmd_begin("A");
  add(1);
  rec().rec_cmd_end();
  undo();
  ASSERT_EQ(rec().cmd_list().cur(), nullptr);
  rec().rec_cmd_begin("B");
  EXPECT_EQ(Undo_Entity::live, 0) << "the undone creation is freed with its command";
  EXPECT_EQ(rec().cmd_list().head(), rec().cmd_list().tail());
  rec().rec_cmd_end();
}

TEST_F(History, ReplayAtTheEndsChangesNothingButStopsRecording) {
  struct Case {
    const char* what;
    bool record_one;
    bool undo_first;
  };
  const Case cases[] = {
      {"undo on an empty history", false, true},
      {"redo on an empty history", false, false},
      {"redo with cur at the tail", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec().cmd_list().kill_all_command();
    if (c.record_one) {
      rec().rec_cmd_begin("one");
      rec().rec_cmd_end();
    }
    YM_Command* cur = rec().cmd_list().cur();
    rec().rec_cmd_continue();
    Gx_Void_List touched;
    if (c.undo_first) {
      rec().undo(touched);
    } else {
      rec().redo(touched);
    }
    EXPECT_EQ(rec().state(), 0);
    EXPECT_EQ(rec().cmd_list().cur(), cur);
    EXPECT_EQ(touched.count, 0);
  }
}

TEST_F(History, RecordingWithoutCurrentCommandRecordsNothing) {
  rec().rec_cmd_continue();  // on, but no command was begun
  Undo_Entity* e = add(3);
  e->set_int(kCodeValue, 4);
  e->set_value_by_snapshot(5);
  EXPECT_TRUE(rec().cmd_list().is_empty());
  EXPECT_EQ(Undo_Entity::live, 1) << "bakup made no clone";
  rec().rec_cmd_end();
}

TEST_F(History, SnapshotAndCreationUndoCreationFirst) {
  rec().rec_cmd_begin("A");
  Undo_Entity* e = add(1);
  e->set_value_by_snapshot(2);
  rec().rec_cmd_end();
  // Steps: creation, snapshot. Undo runs the snapshot first (value back to 1), then the
  // creation (out of the list); redo the creation first, then the snapshot (value 2).
  undo();
  EXPECT_TRUE(entities().is_empty());
  EXPECT_EQ(e->value, 1);
  redo();
  EXPECT_EQ(values(), std::vector<long>{2});
}

TEST_F(History, SnapshotReplayReturnsTheSameObjectOnceInItsPlace) {
  Undo_Entity* a = add(10);
  Undo_Entity* b = add(20);
  Undo_Entity* c = add(30);
  rec().rec_cmd_begin("edit");
  b->set_value_by_snapshot(21);
  b->set_value_by_snapshot(22);  // a second snapshot of the same object
  a->set_value_by_snapshot(11);
  rec().rec_cmd_end();

  Gx_Void_List touched;
  touched.add(a);  // already there: not added again
  rec().undo(touched);
  EXPECT_EQ(values(), (std::vector<long>{10, 20, 30}));
  ASSERT_EQ(touched.count, 2) << "each restored object once, none the list held already";
  EXPECT_EQ(touched.get(0), a);
  EXPECT_EQ(touched.get(1), b);
  EXPECT_EQ(entities().get(1), b) << "restored in place";

  Gx_Void_List again;
  rec().redo(again);
  EXPECT_EQ(values(), (std::vector<long>{11, 22, 30}));
  EXPECT_EQ(again.count, 2);
  EXPECT_EQ(Undo_Entity::builds, 0) << "snapshot replay leaves rebuilding to the caller";
  (void)c;
}

TEST_F(History, SnapshotOfARecordWithoutCloneReplaysNothing) {
  struct Record : YM_Attribute {
    YM_ID object_id() const override { return kIdLayerName; }
  };
  Record* r = new Record();
  rec().rec_cmd_begin("A");
  r->bakup();
  rec().rec_cmd_end();
  const YM_Sub_Command* step = rec().cmd_list().cur()->head();
  ASSERT_NE(step, nullptr) << "the step is recorded";
  EXPECT_EQ(step->left_object(), nullptr);
  Gx_Void_List touched;
  rec().undo(touched);
  rec().redo(touched);
  EXPECT_EQ(touched.count, 0);
  delete r;
}

TEST(UndoCommand, NameIsCutTo255Bytes) {
  const std::string longer(300, 'x');
  YM_Command c(longer.c_str());
  EXPECT_EQ(std::strlen(c.name()), 255u);
  YM_Command none(nullptr);
  EXPECT_STREQ(none.name(), "");
}

TEST(UndoCommand, CopySharesStepsWithoutOwningThem) {
  auto* cmd = new YM_Command("A");
  cmd->add(new YM_Sub_Command());
  cmd->add(new YM_Sub_Command());
  {
    YM_Command copy(*cmd);
    EXPECT_EQ(copy.head(), cmd->head());
    EXPECT_EQ(copy.count(), 2);
  }  // the copy deletes nothing
  EXPECT_EQ(cmd->count(), 2);
  delete cmd;  // ASan: steps deleted once
}

TEST(UndoCmdList, AddUndoRedoOnAListOfItsOwn) {
  YM_Cmd_List h("ignored");
  EXPECT_TRUE(h.is_empty());
  h.add(nullptr);
  EXPECT_TRUE(h.is_empty());
  auto* a = new YM_Command("A");
  auto* b = new YM_Command("B");
  h.add(a);
  h.add(b);
  EXPECT_EQ(h.cur(), b);
  Gx_Void_List touched;
  h.undo(nullptr, touched);
  EXPECT_EQ(h.cur(), a);
  h.undo(nullptr, touched);
  EXPECT_EQ(h.cur(), nullptr);
  h.undo(nullptr, touched);
  EXPECT_EQ(h.cur(), nullptr);
  h.redo(nullptr, touched);
  EXPECT_EQ(h.cur(), a);
  h.kill_redo_list();
  EXPECT_EQ(h.tail(), a);
  EXPECT_EQ(a->next(), nullptr);
}

}  // namespace

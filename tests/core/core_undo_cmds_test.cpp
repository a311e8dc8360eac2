// The typed steps: property and transform steps over sets of objects, creation steps of
// table records, make-group and explode steps, and copies of steps.

#include <functional>
#include <string>

#include "core/ym_command.h"
#include "core/ym_layer.h"
#include "core/ym_undo_cmds.h"
#include "core_undo_test_objects.h"
#include "entities/ym_group.h"

using namespace undo_test;

namespace {

using Steps = Undo_Fixture;

// One property kind recorded over two entities: undo writes the old value into both and
// rebuilds both, redo the new value; nothing goes into the touched list.
TEST_F(Steps, PropertyStepsOverTwoObjects) {
  // Each case pairs a recorder call with a reader for the same property, so one loop can check all
  // kinds as text.
  struct Case {
    const char* what;
    std::function<void(YM_Undo_Redo&, Gx_Void_List&)> record;
    std::function<std::string(const Undo_Entity&)> read;
    std::string old_value;
    std::string new_value;
  };
  // The entities are not changed when a step is recorded, so the values read later come from the
  // replay alone. A null old string is replayed as an empty one.
  const Case cases[] = {
      {"long", [](YM_Undo_Redo& r, Gx_Void_List& l) { r.rec_long(l, 1, 2, kCodeValue); },
       [](const Undo_Entity& e) { return std::to_string(e.value); }, "1", "2"},
      {"real", [](YM_Undo_Redo& r, Gx_Void_List& l) { r.rec_real(l, 0.25, 0.75, kCodeReal); },
       [](const Undo_Entity& e) { return std::to_string(e.real); }, std::to_string(0.25),
       std::to_string(0.75)},
      {"string", [](YM_Undo_Redo& r, Gx_Void_List& l) { r.rec_string(l, "old", "new", kCodeText); },
       [](const Undo_Entity& e) { return e.text; }, "old", "new"},
      {"string from null",
       [](YM_Undo_Redo& r, Gx_Void_List& l) { r.rec_string(l, nullptr, "x", kCodeText); },
       [](const Undo_Entity& e) { return e.text; }, "", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // Added before rec_cmd_begin, so no creation step is recorded and the property step stays the
    // only one.
    Undo_Entity* a = add();
    Undo_Entity* b = add();
    Gx_Void_List both;
    both.add(a);
    both.add(b);
    rec().rec_cmd_begin("set");
    c.record(rec(), both);
    rec().rec_cmd_end();
    both.remove_all();  // the step keeps its own copy

    Gx_Void_List touched;
    rec().undo(touched);
    EXPECT_EQ(c.read(*a), c.old_value);
    EXPECT_EQ(c.read(*b), c.old_value);
    // One rebuild per object and replay: 2 after the undo, 4 after the redo. The counter has to be
    // 0 when each case starts.
    EXPECT_EQ(Undo_Entity::builds, 2);
    rec().redo(touched);
    EXPECT_EQ(c.read(*a), c.new_value);
    EXPECT_EQ(c.read(*b), c.new_value);
    EXPECT_EQ(Undo_Entity::builds, 4);
    EXPECT_EQ(touched.count, 0);
    // Replaying must not record steps of its own.
    EXPECT_EQ(steps(), 1);
  }
}

TEST_F(Steps, PointHookReadsTheOldValueFirst) {
  Undo_Entity* e = add();
  // Set directly, past the hook, so this value enters the history only if set_point reads it
  // before overwriting it.
  e->pos = Gx_Pt(1, 1, 0);
  rec().rec_cmd_begin("move point");
  e->set_point(kCodePos, Gx_Pt(5, 6, 0));
  rec().rec_cmd_end();
  undo();
  EXPECT_EQ(e->pos.x, 1);
  EXPECT_EQ(e->pos.y, 1);
  redo();
  EXPECT_EQ(e->pos.x, 5);
  EXPECT_EQ(e->pos.y, 6);
}

TEST_F(Steps, TransformStepTranslatesAndRebuilds) {
  Undo_Entity* e = add();
  Gx_Void_List one;
  one.add(e);
  rec().rec_cmd_begin("move");
  // The undo transform comes first and the redo transform second. They must be inverses of each
  // other, or repeated undo and redo would make the object drift.
  rec().rec_tran(one, translate_transf(-3, 0), translate_transf(3, 0), 0);
  rec().rec_cmd_end();
  // Recording moves nothing, so the test makes the move itself. Undo then takes x from 3 to 0, and
  // redo brings it back to 3.
  e->pos = Gx_Pt(3, 0, 0);  // the move the host made
  undo();
  EXPECT_EQ(e->pos.x, 0);
  redo();
  EXPECT_EQ(e->pos.x, 3);
  EXPECT_EQ(Undo_Entity::builds, 2);
}

TEST_F(Steps, LayerCreationStaysInTheLayerList) {
  rec().rec_cmd_begin("layer");
  // No recorder call follows; making the layer while a command is open is enough to record the
  // creation step counted below.
  auto* layer = new YM_Layer();
  drawing().layer_list().add_tail(layer);
  rec().rec_cmd_end();
  ASSERT_EQ(steps(), 1);
  undo();
  // Undoing the creation of an entity takes it out of the drawing, but a layer stays in its list,
  // so the list keeps ownership.
  EXPECT_EQ(drawing().layer_list().get_tail(), layer);
  redo();
  EXPECT_EQ(drawing().layer_list().get_tail(), layer);
  undo();
  rec().rec_cmd_begin("next");  // discarding the creation must not delete the layer
  rec().rec_cmd_end();
  EXPECT_EQ(drawing().layer_list().get_tail(), layer);
}

TEST_F(Steps, MakeGroupMovesObjectsBetweenListAndMembers) {
  Undo_Entity* a = add(1);
  Undo_Entity* b = add(2);
  Undo_Entity* c = add(3);
  auto* g = new YM_Group();
  // Names the objects the step has to move, so it need not touch other members of the group.
  Gx_Void_List moved;
  moved.add(a);
  moved.add(c);
  // The host's make-group: a and c leave the list for the group's members.
  entities().remove(a);
  entities().remove(c);
  g->object_list().add(a);
  g->object_list().add(c);
  rec().rec_cmd_begin("make group");
  // Called after the objects have been moved: the step describes a finished change and does not
  // carry it out.
  rec().rec_make_group(&entities(), &g->object_list(), moved);
  rec().rec_cmd_end();

  undo();
  // Undo appends a and c at the tail in the order of moved, so the list reads 2, 1, 3 and not the
  // original 1, 2, 3.
  EXPECT_EQ(values(), (std::vector<long>{2, 1, 3}));
  EXPECT_EQ(g->object_list().count, 0);
  redo();
  EXPECT_EQ(values(), (std::vector<long>{2}));
  EXPECT_EQ(g->object_list().count, 2);
  // Detaches the members first, so that the deletes of a and c below are the only ones. b is still
  // in the drawing's list and is not deleted here.
  g->object_list().remove_all();
  delete g;
  delete a;
  delete c;
  (void)b;
}

TEST_F(Steps, ExplodeMovesMembersOnlyForAGroup) {
  auto* g = new YM_Group();
  auto* m = new Undo_Entity(1);
  g->object_list().add(m);
  entities().add_tail(m);  // exploded: the member joined the list
  Undo_Entity* not_group = add(2);
  rec().rec_cmd_begin("explode");
  rec().rec_explode(&entities(), g);
  // The step for an object that is not a group must do nothing in either direction; entity 2 stays
  // in the list throughout.
  rec().rec_explode(&entities(), not_group);
  rec().rec_cmd_end();

  undo();
  EXPECT_EQ(values(), std::vector<long>{2});
  redo();
  // The member returns at the tail, so the order is now 2, 1, where it was 1, 2 before the undo.
  EXPECT_EQ(values(), (std::vector<long>{2, 1}));
  // The member is in the drawing's list again, so the group must let go of it before being
  // deleted.
  g->object_list().remove_all();
  delete g;
}

TEST_F(Steps, CopiedStepsShareObjectsAndBothForgetAFreedOne) {
  Undo_Entity* a = add(1);
  Gx_Void_List one;
  one.add(a);
  // The steps are built directly, without the recorder, so each belongs to this test and no
  // history holds it.
  YM_Long_Cmd step(one, 1, 2, kCodeValue);
  YM_Long_Cmd copy(step);
  YM_Delete_Cmd deleted(&entities(), nullptr);
  YM_Delete_Cmd deleted_copy(deleted);
  EXPECT_FALSE(deleted_copy.owned()) << "a copy never owns";
  EXPECT_EQ(copy.objects().count, 1);
  // Freeing the object must remove it from every step that lists it, the copy included; a pointer
  // left in either would be used by a later replay.
  entities().kill_object(a);
  EXPECT_EQ(step.objects().count, 0);
  EXPECT_EQ(copy.objects().count, 0);
  Gx_Void_List touched;
  copy.undo(&drawing(), touched);  // no freed object is touched
}

}  // namespace

// Drawing simplification (blocks nothing shows are deleted, cascading; every way a block
// is shown keeps it) and layer import between drawings (entities, their layer and the
// blocks they show, nested ones too, end in the target on the target's records; what the
// source still uses is copied). Each import fixture is torn down with either drawing
// deleted first, under the sanitizers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ym_api.h"
#include "core/ym_line_type.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_group.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_minsert.h"
#include "tests/api/list_fixture.h"

namespace {

using api_list_test::List_Fixture;

// Helpers shared by the simplification and import tests. They build records by hand and put them
// straight into the lists of whichever drawing is passed, so one set of helpers serves the
// fixture's drawing as well as an import's source and target. Blocks and inserts start on no
// layer; a test that wants a layer in use sets it itself, which keeps the expected users of a
// layer or block countable from the test body alone.
class List_Drawings : public List_Fixture {
 protected:
  // A block of one line (on no layer), appended to the drawing's block list.
  static YM_Block* block(YM_Drawing& d, const char* name) {
    auto* b = new YM_Block(Gx_Pt(0, 0), YM_String(name), YM_String("d"));
    auto* l = new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 1));
    // Without this the member could keep a layer in use. An import copies a layer that a block
    // staying in the source still needs, so a stray layer here would change which records move.
    l->general().layer(nullptr);
    l->build_draw();
    b->object_list().add_tail(l);
    d.block_list().add_tail(b);
    return b;
  }
  // The insert is in no list yet: the caller decides where it goes (entity list, another block, a
  // group, the hidden list), and that place is what most of the tests are about.
  static YM_Insert* insert_of(YM_Block* b) {
    auto* i = new YM_Insert(Gx_Pt(1, 1), 0, 1, 1, 1);
    i->general().layer(nullptr);
    i->block(b);
    return i;
  }
  static YM_Layer* layer_in(YM_Drawing& d, const char* name) {
    auto* l = new YM_Layer(YM_String(name));
    l->visibility(true);
    d.layer_list().add_tail(l);
    return l;
  }
  // Names in list order, so a comparison also checks the order. The cast holds because these tests
  // put nothing but blocks into a block list.
  static std::vector<std::string> block_names(YM_Drawing& d) {
    std::vector<std::string> out;
    for (YM_Object* o : objects(d.block_list()))
      out.push_back(static_cast<YM_Block*>(o)->name().ascii());
    return out;
  }
};

// ---- simplification ---------------------------------------------------------------------

TEST_F(List_Drawings, UnshownBlocksGoAndASecondCallFindsNone) {
  // The result tells whether anything was deleted: true while B2 goes, false on the second call
  // when B1 alone is left and still shown, and false for a drawing with no blocks at all.
  YM_Block* shown = block(drawing(), "B1");
  block(drawing(), "B2");
  add(insert_of(shown));
  EXPECT_TRUE(api_ym_simplify_drawing(drawing()));
  EXPECT_EQ(block_names(drawing()), std::vector<std::string>{"B1"});
  EXPECT_FALSE(api_ym_simplify_drawing(drawing()));
  YM_Drawing empty;
  EXPECT_FALSE(api_ym_simplify_drawing(empty));
}

TEST_F(List_Drawings, BlocksShownOnlyFromUnshownBlocksGoWithThem) {
  // At the start only "outer" has no insert showing it. "inner" becomes unshown once outer is
  // gone, and "innermost" once inner is gone, so one call has to go on until nothing more falls
  // away.
  YM_Block* outer = block(drawing(), "outer");
  YM_Block* inner = block(drawing(), "inner");
  YM_Block* innermost = block(drawing(), "innermost");
  outer->object_list().add_tail(insert_of(inner));
  inner->object_list().add_tail(insert_of(innermost));
  EXPECT_TRUE(api_ym_simplify_drawing(drawing()));
  EXPECT_TRUE(block_names(drawing()).empty());
}

// One way of showing a block. The lambdas below capture nothing and so convert to the plain
// function pointer; the name becomes the test's suffix.
struct Shown_Case {
  const char* name;
  // Makes something show block b (inside the fixture's drawing or its history).
  void (*show)(List_Drawings& f, YM_Drawing& d, YM_Block* b);
};
// Found by GoogleTest through the argument's namespace; a failure then prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const Shown_Case& c, std::ostream* os) {
  *os << c.name;
}

// The using declarations make protected helpers public, since the case lambdas stand outside the
// class. The lambdas receive the base class and cast down to this one, which is valid because each
// test of the suite derives from it.
class List_Simplify_Keeps : public List_Drawings, public ::testing::WithParamInterface<Shown_Case> {
 public:
  using List_Drawings::add;
  using List_Drawings::block;
  using List_Drawings::insert_of;
  using List_Fixture::begin_command;
  using List_Fixture::end_command;
  using List_Fixture::op;
  using List_Fixture::recording;
};

TEST_P(List_Simplify_Keeps, EveryWayOfShowingKeepsTheBlock) {
  YM_Block* b = block(drawing(), "kept");
  // Gives the call something to delete in each case. The expected result is therefore true
  // throughout, and a simplification that merely did nothing would fail.
  block(drawing(), "unused");
  GetParam().show(*this, drawing(), b);
  EXPECT_TRUE(api_ym_simplify_drawing(drawing()));
  // Looked up by name rather than compared as a whole list, because the case with a nested insert
  // adds a third block, "outer", that stays too.
  const std::vector<std::string> names = block_names(drawing());
  EXPECT_NE(std::find(names.begin(), names.end(), "kept"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "unused"), names.end());
  // Matters for the case that sets the block being defined: the drawing goes into teardown without
  // one. For the other cases it changes nothing.
  drawing().temp_block(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, List_Simplify_Keeps,
    ::testing::Values(Shown_Case{"insert_in_the_entity_list",
                                 [](List_Drawings& f, YM_Drawing&, YM_Block* b) {
                                   static_cast<List_Simplify_Keeps&>(f).add(
                                       List_Simplify_Keeps::insert_of(b));
                                 }},
                      Shown_Case{"array",
                                 [](List_Drawings& f, YM_Drawing&, YM_Block* b) {
                                   // An array is created as its own entity type, not through
                                   // insert_of, and its block is set afterwards; its reference has
                                   // to count like that of a plain insert.
                                   auto* a = new YM_Minsert(Gx_Pt(0, 0), 0, 1, 1, 1, 2, 3, 2, 3);
                                   a->block(b);
                                   static_cast<List_Simplify_Keeps&>(f).add(a);
                                 }},
                      Shown_Case{"insert_in_a_shown_block",
                                 [](List_Drawings& f, YM_Drawing& d, YM_Block* b) {
                                   // Here outer is itself shown by an insert in the entity list,
                                   // so the insert inside it counts. Without that second insert
                                   // both blocks would go, as in the cascading test above.
                                   YM_Block* outer = List_Simplify_Keeps::block(d, "outer");
                                   outer->object_list().add_tail(List_Simplify_Keeps::insert_of(b));
                                   static_cast<List_Simplify_Keeps&>(f).add(
                                       List_Simplify_Keeps::insert_of(outer));
                                 }},
                      Shown_Case{"insert_in_a_group",
                                 [](List_Drawings& f, YM_Drawing&, YM_Block* b) {
                                   // The entity list holds just the group. The reference is found
                                   // only by looking into the group's own members.
                                   auto* g = new YM_Group();
                                   g->object_list().add(List_Simplify_Keeps::insert_of(b));
                                   static_cast<List_Simplify_Keeps&>(f).add(g);
                                 }},
                      Shown_Case{"insert_in_the_hidden_list",
                                 [](List_Drawings&, YM_Drawing& d, YM_Block* b) {
                                   // The insert is in no entity list, yet its block must stay.
                                   d.hide_list().add_tail(List_Simplify_Keeps::insert_of(b));
                                 }},
                      Shown_Case{"deleted_insert_awaiting_undo",
                                 [](List_Drawings& f, YM_Drawing&, YM_Block* b) {
                                   auto& k = static_cast<List_Simplify_Keeps&>(f);
                                   YM_Insert* i = k.add(List_Simplify_Keeps::insert_of(b));
                                   // After the deletion the insert lives on in the undo history
                                   // alone. If its block went, an undo would bring back an insert
                                   // pointing at a deleted block.
                                   k.recording(true);
                                   k.begin_command("delete");
                                   // A failed ASSERT leaves just this lambda, not the test, which
                                   // then goes on to its own checks.
                                   ASSERT_TRUE(k.op().delete_object(i));
                                   k.end_command();
                                 }},
                      Shown_Case{"block_form_dimension",
                                 [](List_Drawings& f, YM_Drawing& d, YM_Block*) {
                                   // The block parameter is unused: the dimension finds the block
                                   // by its name in the drawing, so the text must equal the name
                                   // given in the test body. The check on insert() makes sure that
                                   // the lookup gave the dimension a reference to keep.
                                   auto* dim = new YM_Dimension();
                                   dim->block_name("kept", d);
                                   ASSERT_NE(dim->insert(), nullptr);
                                   static_cast<List_Simplify_Keeps&>(f).add(dim);
                                 }},
                      Shown_Case{"the_block_being_defined", [](List_Drawings&, YM_Drawing& d,
                                                               YM_Block* b) { d.temp_block(b); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(List_Drawings, UndoAfterSimplifyBringsTheInsertBackOnItsBlock) {
  YM_Block* b = block(drawing(), "B");
  YM_Insert* i = add(insert_of(b));
  recording(true);
  begin_command("delete");
  ASSERT_TRUE(op().delete_object(i));
  end_command();
  // The result is not checked here; what counts is that B outlives the call although no listed
  // entity shows it at this moment.
  api_ym_simplify_drawing(drawing());
  Gx_Void_List touched;
  op().undo(touched);
  ASSERT_EQ(objects(drawing().open_obj_list()), std::vector<YM_Object*>{i});
  // Compared by address: undo brings back the same insert, still on the original block and not on
  // a copy of it.
  EXPECT_EQ(i->block(), b);
  EXPECT_EQ(block_names(drawing()), std::vector<std::string>{"B"});
}

// ---- layer import ---------------------------------------------------------------------

struct Order {
  const char* name;
  // Moved objects change drawings while copied ones leave their originals behind. A pointer left
  // from one drawing into the other would be reached after its target is freed in one of the two
  // orders, so each test runs in both.
  bool target_first;
};
void PrintTo(const Order& o, std::ostream* os) {
  *os << o.name;
}

// The two drawings are separate from the fixture's own and are held by raw pointer, because the
// parameter decides which is deleted first. Both go before the base teardown, while the fixture's
// operation and window still exist.
class List_Layer_Import : public List_Drawings, public ::testing::WithParamInterface<Order> {
 protected:
  void SetUp() override {
    List_Drawings::SetUp();
    source_ = new YM_Drawing();
    target_ = new YM_Drawing();
  }
  void TearDown() override {
    if (GetParam().target_first) {
      delete target_;
      delete source_;
    } else {
      delete source_;
      delete target_;
    }
    List_Drawings::TearDown();
  }
  // An entity on a layer, in the drawing's entity list (not built: nothing to show).
  template <class T>
  T* on(YM_Drawing& d, YM_Layer* l, T* e) {
    // The layer may be null, for an entity that must not be taken by the import.
    e->general().layer(l);
    d.add_object(e);
    return e;
  }
  YM_Drawing& source() { return *source_; }
  YM_Drawing& target() { return *target_; }

  YM_Drawing* source_ = nullptr;
  YM_Drawing* target_ = nullptr;
};

TEST_P(List_Layer_Import, LayerBlockAndEntitiesMoveToAnEmptyTarget) {
  YM_Layer* a = layer_in(source(), "A");
  YM_Layer* other = layer_in(source(), "other");
  YM_Block* b = block(source(), "B");
  auto* line = on(source(), a, new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 0)));
  // The line type is a record of the source's list. The target has none of that name, and the
  // moved line ends without a line type instead of pointing back into the source.
  auto* lt = new YM_Line_Type();
  lt->name("dashed");
  source().line_type_list().add_tail(lt);
  line->general().line_type(lt);
  auto* ins = on(source(), a, insert_of(b));
  auto* stays = on(source(), other, new YM_Line(Gx_Pt(0, 0), Gx_Pt(2, 0)));
  // The layer is called "A" and asked for as "a": layer names match without regard to case.
  ASSERT_TRUE(api_ym_insert_layer(target(), source(), "a"));
  EXPECT_EQ(objects(target().open_obj_list()), (std::vector<YM_Object*>{line, ins}));
  // The same addresses as before the call: with no user left in the source, the layer and the
  // block are handed over, not copied.
  EXPECT_EQ(objects(target().layer_list()), std::vector<YM_Object*>{a});
  EXPECT_EQ(objects(target().block_list()), std::vector<YM_Object*>{b});
  EXPECT_EQ(objects(source().open_obj_list()), std::vector<YM_Object*>{stays});
  EXPECT_EQ(objects(source().layer_list()), std::vector<YM_Object*>{other});
  EXPECT_TRUE(source().block_list().get_head() == nullptr);
  EXPECT_EQ(line->general().line_type(), nullptr);
  EXPECT_EQ(ins->block(), b);
}

TEST_P(List_Layer_Import, RecordsOfTheSameNameInTheTargetAreUsed) {
  YM_Layer* a = layer_in(source(), "A");
  YM_Block* b = block(source(), "B");
  auto* line = on(source(), a, new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 0)));
  auto* ins = on(source(), a, insert_of(b));
  // Same names in the other case. The moved entities are put on these records, so the target gets
  // no second "A" or "B".
  YM_Layer* ta = layer_in(target(), "a");
  YM_Block* tb = block(target(), "b");
  ASSERT_TRUE(api_ym_insert_layer(target(), source(), "A"));
  EXPECT_EQ(line->general().layer(), ta);
  EXPECT_EQ(ins->general().layer(), ta);
  EXPECT_EQ(ins->block(), tb);
  // Since the target's records were used, the source's own were not needed and remain, even though
  // nothing in the source shows b any more.
  EXPECT_EQ(objects(source().layer_list()), std::vector<YM_Object*>{a});
  EXPECT_EQ(objects(source().block_list()), std::vector<YM_Object*>{b});
  EXPECT_EQ(objects(target().block_list()), std::vector<YM_Object*>{tb});
}

TEST_P(List_Layer_Import, ATargetBlockIsUsedOnlyWhenItsWholeNameMatches) {
  // A letter as the second byte of a two-byte GBK character keeps its case: these two
  // names differ; a name that is a plain prefix differs too.
  YM_Layer* a = layer_in(source(), "A");
  // Folding byte by byte would turn 0x41 into 0x61 and x into X's equal, and wrongly match the
  // target's name. "Bx" against "b" would match if the comparison stopped at the shorter name.
  YM_Block* gbk = block(source(), "\xB0\x41x");
  YM_Block* longer = block(source(), "Bx");
  auto* i1 = on(source(), a, insert_of(gbk));
  auto* i2 = on(source(), a, insert_of(longer));
  YM_Block* tgbk = block(target(), "\xB0\x61X");
  YM_Block* tb = block(target(), "b");
  ASSERT_TRUE(api_ym_insert_layer(target(), source(), "A"));
  EXPECT_EQ(i1->block(), gbk);
  EXPECT_EQ(i2->block(), longer);
  // The target's own blocks keep their places at the front; the moved ones follow in the order in
  // which they stood in the source.
  EXPECT_EQ(objects(target().block_list()), (std::vector<YM_Object*>{tgbk, tb, gbk, longer}));
}

TEST_P(List_Layer_Import, NestedBlocksFollowAndSharedOnesAreCopied) {
  YM_Layer* a = layer_in(source(), "A");
  YM_Layer* other = layer_in(source(), "other");
  YM_Block* outer = block(source(), "outer");
  YM_Block* inner = block(source(), "inner");
  YM_Block* shared = block(source(), "shared");
  // outer is shown from layer A alone and inner from outer alone, so both may leave the source.
  // "shared" has one user on each side of the import.
  outer->object_list().add_tail(insert_of(inner));
  auto* moved_outer = on(source(), a, insert_of(outer));
  auto* moved_shared = on(source(), a, insert_of(shared));
  auto* staying = on(source(), other, insert_of(shared));
  ASSERT_TRUE(api_ym_insert_layer(target(), source(), "A"));
  // outer and inner moved; shared copied, as the source still shows it.
  EXPECT_EQ(moved_outer->block(), outer);
  // The tail, because block() has already put its line at the head and the insert was added after
  // it.
  auto* nested = static_cast<YM_Insert*>(outer->object_list().get_tail());
  EXPECT_EQ(nested->block(), inner);
  // The moved outer and inner and the copy of shared.
  ASSERT_EQ(target().block_list().count(), 3);
  EXPECT_TRUE(target().find_block("inner") == inner);
  YM_Block* copy = target().find_block("shared");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, shared);
  EXPECT_EQ(copy->object_list().count(), shared->object_list().count());
  // Each insert shows the block of the drawing it is now in: the moved one the copy, the one that
  // stayed the original.
  EXPECT_EQ(moved_shared->block(), copy);
  EXPECT_EQ(staying->block(), shared);
  EXPECT_EQ(objects(source().block_list()), std::vector<YM_Object*>{shared});
  // Members that ended in the target are on its records.
  for (YM_Object* m : objects(outer->object_list())) {
    YM_Layer* l = static_cast<YM_Drawable*>(m)->general().layer();
    if (l)
      EXPECT_NE(std::find(objects(target().layer_list()).begin(),
                          objects(target().layer_list()).end(), l),
                objects(target().layer_list()).end());
  }
}

TEST_P(List_Layer_Import, BlocksShownFromMovedGroupsFollow) {
  YM_Layer* a = layer_in(source(), "A");
  YM_Block* b = block(source(), "in group");
  auto* g = new YM_Group();
  // The insert has no layer of its own. It moves because the group is on layer A, and its block
  // must be found through the group's members.
  g->object_list().add(insert_of(b));
  on(source(), a, g);
  ASSERT_TRUE(api_ym_insert_layer(target(), source(), "A"));
  EXPECT_EQ(objects(target().block_list()), std::vector<YM_Object*>{b});
  EXPECT_TRUE(source().block_list().get_head() == nullptr);
  EXPECT_EQ(objects(target().open_obj_list()), std::vector<YM_Object*>{g});
}

TEST_P(List_Layer_Import, ALayerTheSourceStillUsesIsCopied) {
  YM_Layer* a = layer_in(source(), "A");
  YM_Block* b = block(source(), "B");
  // The head is the line that block() made. It puts layer A to use inside B, and the insert added
  // next keeps B in the source, so the layer cannot be handed over.
  static_cast<YM_Drawable*>(b->object_list().get_head())->general().layer(a);
  on(source(), nullptr, insert_of(b));  // stays in the source and shows b
  auto* line = on(source(), a, new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 0)));
  ASSERT_TRUE(api_ym_insert_layer(target(), source(), "A"));
  ASSERT_EQ(target().layer_list().count(), 1);
  auto* copy = static_cast<YM_Layer*>(target().layer_list().get_head());
  EXPECT_NE(copy, a);
  EXPECT_STREQ(copy->name().ascii(), "A");
  // The moved line is on the copy while the source keeps its original record, so neither drawing
  // depends on the other's layer.
  EXPECT_EQ(line->general().layer(), copy);
  EXPECT_EQ(objects(source().layer_list()), std::vector<YM_Object*>{a});
}

TEST_P(List_Layer_Import, EntitiesGoIntoTheTargetsBlockBeingDefined) {
  YM_Layer* a = layer_in(source(), "A");
  auto* line = on(source(), a, new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 0)));
  auto* defining = new YM_Block();
  // The block is put in the list as well as named as the one being defined; moved entities then go
  // into it and the target's entity list stays empty.
  target().block_list().add_tail(defining);
  target().temp_block(defining);
  // A difference is checked, not an absolute count, so entries that were there beforehand do not
  // matter.
  const int temp_before = g_temp_list.get_count();
  ASSERT_TRUE(api_ym_insert_layer(target(), source(), "A"));
  EXPECT_EQ(objects(defining->object_list()), std::vector<YM_Object*>{line});
  EXPECT_EQ(target().open_obj_list().count(), 0);
  EXPECT_EQ(g_temp_list.get_count(), temp_before);
  target().temp_block(nullptr);
}

TEST_P(List_Layer_Import, TheSourceOperationForgetsWhatMoved) {
  // The fixture's operation works on the source here.
  YM_Layer* a = layer_in(drawing(), "A");
  auto* line = add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 0)));
  line->general().layer(a);
  op().add_entity_to_selection(line, false);
  ASSERT_TRUE(api_ym_insert_layer(target(), drawing(), "A"));
  // The line now belongs to the target. Left in the selection, it would let the source's operation
  // act on another drawing's entity.
  EXPECT_TRUE(op().selection().is_empty());
  EXPECT_EQ(objects(target().open_obj_list()), std::vector<YM_Object*>{line});
}

TEST_P(List_Layer_Import, RefusedWithoutChange) {
  YM_Layer* a = layer_in(source(), "A");
  layer_in(source(), "empty");
  auto* line = on(source(), a, new YM_Line(Gx_Pt(0, 0), Gx_Pt(1, 0)));
  // An unshown block that a simplification would delete; its survival shows that a refused import
  // leaves the source's blocks alone.
  block(source(), "unused");
  // Refused are, in turn, the same drawing as source and target, a null name, a name no layer has,
  // and a layer that exists but holds no entity.
  EXPECT_FALSE(api_ym_insert_layer(source(), source(), "A"));
  EXPECT_FALSE(api_ym_insert_layer(target(), source(), nullptr));
  EXPECT_FALSE(api_ym_insert_layer(target(), source(), "none"));
  EXPECT_FALSE(api_ym_insert_layer(target(), source(), "empty"));
  EXPECT_EQ(objects(source().open_obj_list()), std::vector<YM_Object*>{line});
  EXPECT_EQ(source().layer_list().count(), 2);
  EXPECT_EQ(source().block_list().count(), 1) << "nothing simplified either";
  EXPECT_EQ(target().layer_list().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, List_Layer_Import,
                         ::testing::Values(Order{"target_deleted_first", true},
                                           Order{"source_deleted_first", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

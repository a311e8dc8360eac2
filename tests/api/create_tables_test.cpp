// Creation of table records, block definitions and block references through the host
// header: layers by unique name, line-type rings, the one shared text style refilled in
// place, named views, definitions that fill an empty block of their name and build their
// references, blocks of copies, a drawing moved into another onto the target's records,
// references by name, and index colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ym_api.h"
#include "tests/api/api_fixture.h"

namespace {

using api_test::Api_Fixture;
using api_test::as;
using api_test::objects_of;

// Checks the axes one by one, so a failure names the axis that is off, and what says which point
// was meant. The default tolerance only absorbs rounding; a test that measures a circle's extent
// passes a wider one.
void expect_pt(const Gx_Pt& actual, const Gx_Pt& expected, const std::string& what,
               double tol = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

using Create_Tables_Test = Api_Fixture;

// ---- layers ----------------------------------------------------------------------------

TEST_F(Create_Tables_Test, LayerNamesAreUniqueWhateverTheLetterCase) {
  YM_Layer* first = nullptr;
  // The three flags at the end come out as visibility and lock on and freeze off.
  ASSERT_TRUE(api_ym_create_layer(first, "Walls", 0x0000FF, 0, true, true, false));
  EXPECT_EQ(drawing().layer_list().get_tail(), first);
  EXPECT_EQ(first->color(), 0x0000FFu);
  EXPECT_TRUE(first->visibility());
  EXPECT_TRUE(first->lock());
  EXPECT_FALSE(first->freeze());

  YM_Layer* second = nullptr;
  // The name differs from the first one only in letter case. The call returns false yet still
  // fills the out pointer, so a caller must read the result to tell a new layer from an existing
  // one. The colour and flags passed here belong to a refused creation.
  EXPECT_FALSE(api_ym_create_layer(second, "WALLS", 0, 0, false, false, true));
  EXPECT_EQ(second, first) << "the existing layer comes back";
  // Two layers are the one the fixture starts with and "Walls"; the refused call added none.
  EXPECT_EQ(drawing().layer_list().count(), 2);

  YM_Layer* none = nullptr;
  EXPECT_FALSE(api_ym_create_layer(none, nullptr, 0, 0, true, false, false));
  EXPECT_FALSE(api_ym_create_layer(none, "", 0, 0, true, false, false));
  EXPECT_EQ(none, nullptr);
}

// ---- line types ------------------------------------------------------------------------

TEST_F(Create_Tables_Test, LineTypeRingKeepsTheArrayOrder) {
  // The arrays run in parallel, one entry per node. The values differ in size and sign so that a
  // swapped or reversed order would show in the loop below.
  const double values[3] = {0.5, -0.25, 0.0}, ones[3] = {1, 1, 1}, zeros[3] = {0, 0, 0};
  const short flags[3] = {0, 0, 1}, codes[3] = {0, 0, 2};
  YM_Line_Type* lt = nullptr;
  // The creator hands back the record twice, as the out pointer and as its address in a long, and
  // as turns the long back into a pointer.
  const long h = api_ym_create_line_type(lt, "DASHDOT", "dash dot", 7.0, 3, values, ones, zeros,
                                         zeros, zeros, flags, codes);
  ASSERT_NE(h, 0);
  EXPECT_EQ(as<YM_Line_Type>(h), lt);
  EXPECT_EQ(drawing().line_type_list().get_tail(), lt);
  EXPECT_STREQ(lt->name(), "DASHDOT");
  EXPECT_STREQ(lt->desc(), "dash dot");
  // The lengths of the values add up to 0.5 + 0.25 + 0 = 0.75, so reading 7.0 shows that the
  // argument is kept and not worked out from the nodes.
  EXPECT_EQ(lt->pattern_length(), 7.0) << "stored as given";
  ASSERT_EQ(lt->linetype_loop().count(), 3);
  const YM_Linetype_Node* n = lt->linetype_loop().head();
  // The loop takes three next steps from the head, so after the third node n must stand on the
  // head again, which the check after it relies on.
  for (int i = 0; i < 3; ++i, n = n->next()) EXPECT_EQ(n->val(), values[i]) << i;
  EXPECT_EQ(n, lt->linetype_loop().head()) << "a closed ring";

  YM_Line_Type* single = nullptr;
  ASSERT_NE(api_ym_create_line_type(single, "ONE", nullptr, 1, 1, values, ones, zeros, zeros, zeros,
                                    flags, codes),
            0);
  // With one node next is null instead of leading back to the head. Code that walks the ring until
  // it meets the head again must therefore also stop on null. The null description is accepted.
  EXPECT_EQ(single->linetype_loop().head()->next(), nullptr) << "one node is not its own ring";
}

TEST_F(Create_Tables_Test, LineTypeRefusesAListedRecordAndBadArrays) {
  // One element is enough for every array here because the count passed with them is 1 or less.
  const double v[1] = {1};
  const short s[1] = {0};
  YM_Line_Type* lt = nullptr;
  ASSERT_NE(api_ym_create_line_type(lt, "A", "", 1, 1, v, v, v, v, v, s, s), 0);
  // The record goes in through a reference, so a pointer that already names a listed record is
  // itself bad input. The copy keeps lt usable for checking that the refused call did not rename
  // the record.
  YM_Line_Type* again = lt;
  EXPECT_EQ(api_ym_create_line_type(again, "B", "", 1, 1, v, v, v, v, v, s, s), 0)
      << "already listed: it would be linked twice";
  EXPECT_STREQ(lt->name(), "A");
  YM_Line_Type* fresh = nullptr;
  EXPECT_EQ(api_ym_create_line_type(fresh, nullptr, "", 1, 0, v, v, v, v, v, s, s), 0);
  // From here each call spoils one argument: a negative count, a missing array in the middle of
  // the list, then a NaN among the values. Each must return 0 before a record is listed or the out
  // pointer is set.
  EXPECT_EQ(api_ym_create_line_type(fresh, "C", "", 1, -1, v, v, v, v, v, s, s), 0);
  EXPECT_EQ(api_ym_create_line_type(fresh, "C", "", 1, 1, v, v, nullptr, v, v, s, s), 0);
  const double nan[1] = {std::nan("")};
  EXPECT_EQ(api_ym_create_line_type(fresh, "C", "", 1, 1, nan, v, v, v, v, s, s), 0);
  EXPECT_EQ(fresh, nullptr);
  EXPECT_EQ(drawing().line_type_list().count(), 1);
}

// ---- the shared text style ------------------------------------------------------------------

TEST_F(Create_Tables_Test, TextStyleRefillsTheOneSharedStyleInPlace) {
  YM_Text_Style* out = nullptr;
  ASSERT_TRUE(api_ym_create_text_style(out, "first", nullptr, nullptr, 5, 0.8, 0.1, 0.2, 0, 0));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out, g_text_style);
  // The style is compared by address later on. If a second creation replaced the object instead of
  // rewriting it, whoever held this pointer would be left with the old one.
  YM_Text_Style* holder = g_text_style;  // a text keeping the shared pointer

  YM_Text_Style* again = nullptr;
  ASSERT_TRUE(api_ym_create_text_style(again, "second", nullptr, nullptr, 7, 1.5, 0, 0.3, 0, 0));
  EXPECT_EQ(again, holder) << "no second shared style";
  EXPECT_EQ(g_text_style, holder);
  EXPECT_STREQ(holder->name().ascii(), "second");
  EXPECT_EQ(holder->height(), 7.0);
  EXPECT_EQ(holder->width_scale(), 1.5);
  EXPECT_EQ(holder->angle(), 0.3);
  // No argument of this call is 1.0, so the row distance is set by the creator itself.
  EXPECT_EQ(holder->row_dist(), 1.0);
  EXPECT_EQ(drawing().open_obj_list().count(), 0) << "added to no drawing";

  YM_Text_Style* bad = nullptr;
  // The refusals, a null name and an infinite height, must come before any field is written. The
  // style is shared, so a half-done refill would show in holder, whose height has to stay 7.
  EXPECT_FALSE(api_ym_create_text_style(bad, nullptr, nullptr, nullptr, 5, 1, 0, 0, 0, 0));
  EXPECT_FALSE(api_ym_create_text_style(bad, "x", nullptr, nullptr, INFINITY, 1, 0, 0, 0, 0));
  EXPECT_EQ(holder->height(), 7.0);
}

// ---- dimension styles ------------------------------------------------------------------------

TEST_F(Create_Tables_Test, DimensionStylesJoinTheirListOnce) {
  YM_Dim_Style* ds = nullptr;
  const long h = api_ym_create_dim_style(ds, "ISO");
  ASSERT_NE(h, 0);
  EXPECT_EQ(as<YM_Dim_Style>(h), ds);
  EXPECT_EQ(drawing().dim_style_list().get_tail(), ds);
  EXPECT_STREQ(ds->char_name(), "ISO");
  // Passing the listed style in again must fail, as with line types; otherwise the same record
  // would be linked into the list twice.
  YM_Dim_Style* same = ds;
  EXPECT_EQ(api_ym_create_dim_style(same, "again"), 0) << "already listed";
  YM_Dim_Style* none = nullptr;
  EXPECT_EQ(api_ym_create_dim_style(none, nullptr), 0);
  // This is the overload that takes names instead of a reference. With these null arguments it
  // returns 0 and lists nothing, as the count after it confirms.
  EXPECT_EQ(api_ym_create_dim_style("a", "b", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(drawing().dim_style_list().count(), 1);
}

// ---- named views -----------------------------------------------------------------------------

TEST_F(Create_Tables_Test, ViewportsJoinTheNamedViewListOnce) {
  YM_Named_View* view = nullptr;
  const long h = api_ym_create_viewport(view, "plan");
  ASSERT_NE(h, 0);
  // Despite the creator's name the record is a named view: it joins named_view_list, while
  // view_port_list stays empty.
  EXPECT_EQ(drawing().named_view_list().get_tail(), view);
  EXPECT_EQ(drawing().view_port_list().count(), 0);
  EXPECT_STREQ(view->name().ascii(), "plan");
  YM_Named_View* same = view;
  EXPECT_EQ(api_ym_create_viewport(same, "again"), 0) << "already listed";
  YM_Named_View* none = nullptr;
  EXPECT_EQ(api_ym_create_viewport(none, nullptr), 0);
  EXPECT_EQ(drawing().named_view_list().count(), 1);
}

// ---- block definitions -----------------------------------------------------------------------

TEST_F(Create_Tables_Test, DefinitionCollectsNewEntitiesAndEndingBuildsItsReferences) {
  // A reference by name before its block exists makes the empty block it shows.
  const long early = api_ym_create_insert("door", Gx_Pt(100, 0, 0), 1, 1, 1, 0, true);
  ASSERT_NE(early, 0);
  // The lookup finds the block that the reference above had to make, since a reference always
  // needs a block to show.
  YM_Block* placeholder = drawing().find_block("door");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_STREQ(placeholder->desc().ascii(), "Block desc");

  YM_Block* block = nullptr;
  const double base[3] = {0, 0, 0};
  // "DOOR" finds "door" because names are matched without regard to case. Filling that same object
  // matters: the early reference already points to it and would go on showing an empty block if a
  // new one were made.
  ASSERT_TRUE(api_ym_create_block(block, "DOOR", base));
  EXPECT_EQ(block, placeholder) << "the empty block of that name is filled";
  EXPECT_EQ(drawing().temp_block(), block);
  // While a definition is open, a new entity goes to the block's own list and not to g_temp_list,
  // so this count must not move when the rectangle is made.
  const long temp_before = g_temp_list.get_count();
  const long member = api_ym_create_rect(0, 0, 10, 20);
  EXPECT_EQ(block->object_list().get_tail(), as<YM_Object>(member));
  EXPECT_EQ(g_temp_list.get_count(), temp_before);

  YM_Block* other = nullptr;
  EXPECT_FALSE(api_ym_create_block(other, "another", base)) << "one definition at a time";

  // Ending clears the open definition, builds the block and rebuilds the references that show it.
  // The block was already listed as a placeholder, so it must not be added again.
  ASSERT_TRUE(api_ym_end_block(block));
  EXPECT_EQ(drawing().temp_block(), nullptr);
  EXPECT_EQ(drawing().block_list().count(), 1) << "not listed twice";
  // The y axis points up, so the left top corner of a rectangle from (0, 0) to (10, 20) is (0,
  // 20).
  expect_pt(block->rect().lt, Gx_Pt(0, 20, 0), "built");
  // The reference stands at x = 100 and the block is 10 wide, so its right edge is at 110 and its
  // bottom stays at 0. It was made before the rectangle existed, so this holds only if ending
  // rebuilt it.
  expect_pt(as<YM_Insert>(early)->rect().rb, Gx_Pt(110, 0, 0), "the early reference shows it");

  YM_Block* taken = nullptr;
  // The name is now held by a block with members, so nothing may be refilled. As with layers, the
  // refused call still hands the existing record back.
  EXPECT_FALSE(api_ym_create_block(taken, "door", base)) << "a block with members";
  EXPECT_EQ(taken, block);
}

TEST_F(Create_Tables_Test, AReferenceByTheNameOfTheOpenDefinitionShowsIt) {
  YM_Block* block = nullptr;
  const double base[3] = {0, 0, 0};
  ASSERT_TRUE(api_ym_create_block(block, "tree", base));
  api_ym_create_circle(0, 0, 5);
  // Made for later (not added) while the definition is open.
  auto* later = as<YM_Insert>(api_ym_create_insert("TREE", Gx_Pt(50, 0, 0), 1, 1, 1, 0, false));
  ASSERT_NE(later, nullptr);
  // The open definition is in no list yet, so binding by name has to look at it as well as at
  // block_list. If it did not, a second "tree" would be listed and would then stop the definition
  // from ending.
  EXPECT_EQ(later->block(), block);
  EXPECT_EQ(drawing().block_list().count(), 0) << "no second block of that name";
  ASSERT_TRUE(api_ym_end_block(block)) << "nothing keeps the definition from ending";
  // The reference was made without being added, so the test puts it in the drawing and builds it
  // by hand. With the circle of radius 5 around the base, the right bottom corner is (50 + 5, 0 -
  // 5) = (55, -5).
  drawing().open_obj_list().add_tail(later);
  later->build_draw();
  expect_pt(later->rect().rb, Gx_Pt(55, -5, 0), "shows the defined block", 0.1);
}

TEST_F(Create_Tables_Test, EndBlockEndsOnlyTheOpenDefinition) {
  YM_Block* none = nullptr;
  EXPECT_FALSE(api_ym_end_block(none));
  // This block lives on the stack and is in no list, so it stands for a block that was never
  // opened as a definition. It is tried with no definition open and again while another one is
  // open.
  YM_Block listed(Gx_Pt(), YM_String("listed"), YM_String(""));
  YM_Block* stranger = &listed;
  EXPECT_FALSE(api_ym_end_block(stranger));

  YM_Block* open = nullptr;
  const double base[3] = {5, 5, 0};
  ASSERT_TRUE(api_ym_create_block(open, "new", base));
  expect_pt(open->base_pos(), Gx_Pt(5, 5, 0), "base");
  EXPECT_STREQ(open->desc().ascii(), " ");
  EXPECT_EQ(drawing().block_list().count(), 0) << "listed when it ends";
  // Asking to end the wrong block must leave the open one as it was, still held by temp_block.
  EXPECT_FALSE(api_ym_end_block(stranger));
  EXPECT_EQ(drawing().temp_block(), open);

  // A block of the same name listed meanwhile keeps the definition open.
  auto* rival = new YM_Block(Gx_Pt(), YM_String("NEW"), YM_String(""));
  drawing().block_list().add_tail(rival);
  EXPECT_FALSE(api_ym_end_block(open));
  EXPECT_EQ(drawing().temp_block(), open);
  // The rival leaves the list before it is deleted, so the list never points to freed memory. With
  // the name free again the same open definition can end, which shows that the failed attempt did
  // not damage it.
  drawing().block_list().remove(rival);
  delete rival;
  ASSERT_TRUE(api_ym_end_block(open));
  EXPECT_EQ(drawing().block_list().get_tail(), open);
}

TEST_F(Create_Tables_Test, BlockOfCopiesMovesClonesByMinusTheBase) {
  const long circle = api_ym_create_circle(10, 10, 2);
  // The line creator returns a bool and gives the line through its reference, unlike the circle
  // creator. The lambda turns the pointer into a long so that both originals are handled alike.
  const long line = [] {
    YM_Line* l = nullptr;
    api_ym_create_line(l, Gx_Pt(5, 5, 0), Gx_Pt(9, 5, 0));
    return reinterpret_cast<long>(l);
  }();
  Gx_Void_List list;
  list.add(as<void>(circle));
  list.add(as<void>(line));
  auto* block = as<YM_Block>(api_ym_create_block("copies", "desc", Gx_Pt(5, 5, 0), list));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(drawing().block_list().get_tail(), block);
  ASSERT_EQ(block->object_list().count(), 2);
  auto* c = static_cast<YM_Circle*>(block->object_list().get_head());
  auto* l = static_cast<YM_Line*>(block->object_list().get_tail());
  EXPECT_NE(c, as<YM_Circle>(circle));
  // Each clone moves by minus the base (5, 5): the circle's centre goes from (10, 10) to (5, 5)
  // and the line's start from (5, 5) to the origin.
  expect_pt(c->center(), Gx_Pt(5, 5, 0), "moved clone");
  expect_pt(l->start(), Gx_Pt(0, 0, 0), "moved clone");
  EXPECT_EQ(l->edge().count, 2) << "built";
  expect_pt(as<YM_Circle>(circle)->center(), Gx_Pt(10, 10, 0), "the original stays");
  // The two originals remain in the drawing, and the clones must not appear beside them.
  EXPECT_EQ(drawing().open_obj_list().count(), 2);

  Gx_Void_List empty;
  EXPECT_EQ(api_ym_create_block("empty", "", Gx_Pt(), empty), 0);
  EXPECT_EQ(api_ym_create_block("COPIES", "", Gx_Pt(), list), 0) << "taken by a full block";
  // The list holds bare pointers, so its element type cannot keep a table record out. The creator
  // has to check what each member is and refuse the whole block, not skip the odd one.
  YM_Layer* record = add_layer("not an entity", true);
  Gx_Void_List bad;
  bad.add(record);
  EXPECT_EQ(api_ym_create_block("bad", "", Gx_Pt(), bad), 0);
  EXPECT_EQ(drawing().block_list().count(), 1);
}

// ---- a drawing moved into another --------------------------------------------------------------

TEST_F(Create_Tables_Test, MovedDrawingUsesTheTargetsRecords) {
  // The source: layers "red" (which the target lacks) and "layer0" (which it has), a
  // line type, a block, entities on them.
  auto* source = new YM_Drawing(YM_String("part"));
  auto* red = new YM_Layer(YM_String("red"));
  red->color(0x0000FF);
  // The capitals are deliberate: this layer must be matched to the target's own layer0 without
  // regard to case, so that no copy is made of it.
  auto* own0 = new YM_Layer(YM_String("LAYER0"));
  source->layer_list().add_tail(red);
  source->layer_list().add_tail(own0);
  auto* dashed = new YM_Line_Type();
  dashed->name("DASHED");
  dashed->init_data("A,.5,-.25");
  source->line_type_list().add_tail(dashed);
  auto* on_red = new YM_Circle(Gx_Pt(1, 1, 0), 1);
  on_red->general().layer(red);
  on_red->general().line_type(dashed);
  source->open_obj_list().add_tail(on_red);
  auto* inner = new YM_Block(Gx_Pt(), YM_String("inner"), YM_String(""));
  auto* member = new YM_Line(Gx_Pt(0, 0, 0), Gx_Pt(1, 0, 0));
  // An entity inside a nested block also carries a layer of the source, so the move has to go into
  // the block definitions and not only through the open list.
  member->general().layer(own0);
  inner->object_list().add_tail(member);
  source->block_list().add_tail(inner);
  auto* waiting = new YM_Group();  // a group of source still expecting members
  waiting->pending_count(2);
  source->open_obj_list().add_tail(waiting);
  // The source also refers to the group from outside its entity list. Once the group has moved,
  // that pointer would lead into the target, so it must be cleared.
  source->open_group = waiting;

  // The source's name becomes the name of the block that holds its entities, and the result is a
  // reference to that block added to the target.
  YM_Insert* insert = api_ym_create_block_by_drawing(*source, drawing());
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(drawing().open_obj_list().get_tail(), insert);
  ASSERT_NE(insert->block(), nullptr);
  EXPECT_STREQ(insert->block()->name().ascii(), "part");
  // The entity is the same object as before, so entities are moved while layers and line types are
  // copied.
  EXPECT_EQ(insert->block()->object_list().get_head(), on_red);
  // The source's own block comes first and the block made from the whole drawing after it.
  EXPECT_EQ(objects_of(drawing().block_list()),
            (std::vector<const YM_Object*>{inner, insert->block()}));
  EXPECT_EQ(source->open_obj_list().count(), 0);
  EXPECT_EQ(source->block_list().count(), 0);
  EXPECT_EQ(source->open_group, nullptr) << "its open group moved with the entities";

  YM_Layer* target_red = drawing().find_layer("red");
  ASSERT_NE(target_red, nullptr);
  EXPECT_NE(target_red, red) << "a copy: the source keeps its own";
  EXPECT_EQ(target_red->color(), 0x0000FFu);
  EXPECT_EQ(on_red->general().layer(), target_red);
  EXPECT_EQ(member->general().layer(), &layer()) << "the target's layer0";
  YM_Line_Type* target_dashed = drawing().find_line_type("dashed", nullptr);
  ASSERT_NE(target_dashed, nullptr);
  EXPECT_NE(target_dashed, dashed);
  EXPECT_EQ(on_red->general().line_type(), target_dashed);
  EXPECT_EQ(target_dashed->linetype_loop().count(), 2);

  delete source;  // nothing in the target points into it any more
  Gx_Tran view = entity_test::y_up_view(16);
  // Painting comes after the source is deleted on purpose: a layer or line type still taken from
  // it would now be read from freed memory, which the pointer checks above could miss for records
  // they do not look at.
  paint_on_dc(*insert, view);
  EXPECT_EQ(api_ym_create_block_by_drawing(drawing(), drawing()), nullptr);
}

TEST_F(Create_Tables_Test, UndoOfAMovedDrawingTakesTheReferenceAndItsBlockAway) {
  auto* source = new YM_Drawing(YM_String("undone"));
  auto* red = new YM_Layer(YM_String("red"));
  source->layer_list().add_tail(red);
  auto* circle = new YM_Circle(Gx_Pt(1, 1, 0), 1);
  circle->general().layer(red);
  source->open_obj_list().add_tail(circle);
  const auto before = state();
  begin_command("move in");
  YM_Insert* insert = api_ym_create_block_by_drawing(*source, drawing());
  end_command();
  ASSERT_NE(insert, nullptr);
  // The source goes before anything is undone, so the recorded steps must work without it.
  delete source;
  const auto after = state();
  undo_all();
  EXPECT_EQ(entities(), before.entities);
  EXPECT_EQ(objects_of(drawing().block_list()), before.blocks);
  // Layers are compared with the state after the command, not before: the copy of "red" is a table
  // record and undo leaves it in place.
  EXPECT_EQ(objects_of(drawing().layer_list()), after.layers) << "the copied layer stays";
  redo_all();
  EXPECT_EQ(state(), after);
  // Undone once more, because only a command that stands undone is thrown away when the next one
  // begins.
  undo_all();
  begin_command("discard");  // frees the reference, its block and the moved circle
  end_command();
  EXPECT_EQ(entities(), before.entities);
}

// ---- block references ---------------------------------------------------------------------

TEST_F(Create_Tables_Test, ReferencesBindByNameAndAddOnRequest) {
  // A negative and a zero scale are accepted; only values that are not finite are refused further
  // down.
  const long loose = api_ym_create_insert("Unknown", Gx_Pt(1, 2, 0), 2, -1, 0, 0.5, false);
  ASSERT_NE(loose, 0);
  auto* insert = as<YM_Insert>(loose);
  EXPECT_EQ(drawing().open_obj_list().count(), 0) << "in no list";
  ASSERT_NE(insert->block(), nullptr);
  // The missing block is made and listed even though the reference itself is in no list.
  EXPECT_EQ(drawing().block_list().get_tail(), insert->block());
  EXPECT_STREQ(insert->block()->desc().ascii(), "Block desc");
  EXPECT_EQ(insert->angle(), 0.5);
  EXPECT_EQ(insert->scale()[1], -1.0);
  // The origin is not moved by scale or rotation, so its image is the insertion point (1, 2).
  expect_pt(Gx_Pt(0, 0, 0) * insert->trans(), Gx_Pt(1, 2, 0), "transform composed");
  delete insert;  // the caller's

  YM_Insert* out = nullptr;
  const double at[3] = {3, 4, 0};
  ASSERT_TRUE(api_ym_create_insert(out, at, 1, 1, 1, 0, "unknown"));
  EXPECT_EQ(drawing().open_obj_list().get_tail(), out);
  EXPECT_EQ(drawing().block_list().count(), 1) << "bound to the block made before";

  YM_Insert* bad = nullptr;
  EXPECT_FALSE(api_ym_create_insert(bad, at, 1, 1, 1, 0, nullptr));
  EXPECT_FALSE(api_ym_create_insert(bad, at, 1, 1, 1, 0, ""));
  EXPECT_FALSE(api_ym_create_insert(bad, nullptr, 1, 1, 1, 0, "x"));
  // A NaN scale and, in the next call, an infinite angle must be caught before the name is looked
  // up, because the lookup makes and lists a block for an unknown name such as "x".
  EXPECT_FALSE(api_ym_create_insert(bad, at, NAN, 1, 1, 0, "x"));
  EXPECT_EQ(api_ym_create_insert("x", Gx_Pt(), 1, 1, 1, INFINITY, true), 0);
  EXPECT_EQ(bad, nullptr);
  EXPECT_EQ(drawing().block_list().count(), 1) << "refusals make no block";
}

// ---- colours ---------------------------------------------------------------------------------

TEST_F(Create_Tables_Test, IndexColoursAndLayerColours) {
  // The second argument of the colour call is a position in the layer list: the fixture's layer is
  // 0 and this one is 1.
  add_layer("second", true)->color(0x00ABCDEF);
  EXPECT_EQ(api_ym_get_color_byindex(8, 0), 0x989898);
  EXPECT_EQ(api_ym_get_color_byindex(255, 0), 0xBBBBBB);
  EXPECT_EQ(api_ym_get_color_byindex(7, 0), 0);
  EXPECT_EQ(api_ym_get_color_byindex(1, 0), 0x0000FF);
  // Indexes -1 and 256 do not name a colour of their own but take the colour of the layer at the
  // given position.
  EXPECT_EQ(api_ym_get_color_byindex(-1, 1), 0x00ABCDEF);
  EXPECT_EQ(api_ym_get_color_byindex(256, 1), 0x00ABCDEF);
  // With two layers the valid positions are 0 and 1, so 2 and -1 both give -1.
  for (short n : {2, -1}) EXPECT_EQ(api_ym_get_color_byindex(-1, n), -1) << n;
  for (short i : {-2, 257, 1000}) EXPECT_EQ(api_ym_get_color_byindex(i, 0), -1) << i;
}

TEST_F(Create_Tables_Test, WithoutAnActiveOperationNothingIsMade) {
  YM_Operation* saved = g_active_operation;
  g_active_operation = nullptr;
  YM_Layer* layer = nullptr;
  YM_Block* block = nullptr;
  YM_Insert* insert = nullptr;
  YM_Named_View* view = nullptr;
  YM_Text_Style* style = nullptr;
  const double at[3] = {0, 0, 0};
  // The results are gathered in one bool so that no check can leave the test while the global is
  // null. The chain stops at the first creator that does not refuse, so a failure does not tell
  // which one it was.
  const bool refused = !api_ym_create_layer(layer, "x", 0, 0, true, false, false) &&
                       !api_ym_create_block(block, "x", at) && !api_ym_end_block(block) &&
                       !api_ym_create_insert(insert, at, 1, 1, 1, 0, "x") &&
                       api_ym_create_viewport(view, "x") == 0 &&
                       !api_ym_create_text_style(style, "x", nullptr, nullptr, 1, 1, 0, 0, 0, 0) &&
                       api_ym_create_image("x.png", Gx_Pt()) == 0 &&
                       api_ym_get_color_byindex(-1, 0) == -1;
  g_active_operation = saved;
  EXPECT_TRUE(refused);
  EXPECT_EQ(view, nullptr);
  EXPECT_EQ(drawing().layer_list().count(), 1);
  EXPECT_EQ(drawing().block_list().count(), 0);
}

}  // namespace

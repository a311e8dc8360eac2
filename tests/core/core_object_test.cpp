// Object root: property protocol defaults, copy protocol, lose, type tags, attributes.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/ym_globals.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "tests/core/core_test_objects.h"

namespace {

// Every live Counted_Object is accounted for at the end of each test.
class ObjectTest : public ::testing::Test {
 protected:
  // The counter is static, so it is reset here; otherwise a leak in one test would be charged to
  // the next.
  void SetUp() override { Counted_Object::live = 0; }
  void TearDown() override {
    EXPECT_EQ(Counted_Object::live, 0) << "objects leaked or deleted twice";
  }
};

// ---- property protocol defaults -------------------------------------------------------

TEST_F(ObjectTest, RootAnswersDefaultsForEveryCode) {
  Plain_Record rec;
  // Vertex indexes and codes of every family.
  for (int code :
       {0, 5, -1, -3, -9, -10, -16, -100, -103, -131, -200, -204, -220, -300, -310, -311, -313}) {
    // Adds the code to any failure message, since the checks in the loop do not print it
    // themselves.
    SCOPED_TRACE(code);
    const Gx_Pt p = rec.get_point(code);
    EXPECT_EQ(p, Gx_Pt(0, 0, 0));
    EXPECT_EQ(rec.get_real(code), 0.0);
    EXPECT_EQ(rec.get_int(code), 0);
    // The default is a null pointer, not an empty string, so callers must test it before use.
    EXPECT_EQ(rec.get_string(code), nullptr);
  }
}

TEST_F(ObjectTest, RootIgnoresWrites) {
  Plain_Record rec;
  // The setters return nothing and drop the value silently. Reading the same four codes back is
  // the only way to see that the write had no effect.
  rec.set_real(ym_line_code::kLength, 5.0);
  rec.set_int(ym_entity_code::kColor, 7);
  rec.set_point(ym_line_code::kStart, Gx_Pt(1, 2, 3));
  rec.set_string(ym_entity_code::kLayerName, "x");
  EXPECT_EQ(rec.get_real(ym_line_code::kLength), 0.0);
  EXPECT_EQ(rec.get_int(ym_entity_code::kColor), 0);
  EXPECT_EQ(rec.get_point(ym_line_code::kStart), Gx_Pt());
  EXPECT_EQ(rec.get_string(ym_entity_code::kLayerName), nullptr);
}

TEST_F(ObjectTest, HeaderDefaults) {
  Counted_Object o;
  EXPECT_EQ(o.next(), nullptr);
  EXPECT_EQ(o.prev(), nullptr);
  EXPECT_EQ(o.group_member, 0);
  EXPECT_EQ(o.spare_flag, 0);
  EXPECT_EQ(o.spare_word1, 0);
  EXPECT_EQ(o.spare_word2, 0);
  EXPECT_EQ(o.draw_direction, 0);
  // An unwritten host tag reads as -1, unlike the other header fields, which start at 0. A tag of
  // 0 is therefore a written value.
  for (long t : o.host_tags) EXPECT_EQ(t, -1);
  for (unsigned char b : o.spare_bytes) EXPECT_EQ(b, 0);
  EXPECT_EQ(o.show_key_points, 0);
}

// ---- type tags -------------------------------------------------------------------------

TEST_F(ObjectTest, IsDrawableByType) {
  struct Case {
    int type;
    bool drawable;
  };
  // Types 6 to 9 are drawable. 5 checks the value just below that range, and 0, 1 and 4 must be
  // refused as well.
  const Case cases[] = {{1, false}, {4, false}, {6, true},  {7, true},
                        {8, true},  {9, true},  {0, false}, {5, false}};
  for (const Case& c : cases) {
    Typed_Object o(c.type);
    EXPECT_EQ(o.is_drawable(), c.drawable) << "type " << c.type;
  }
  Plain_Record rec;
  EXPECT_EQ(rec.object_type(), YM_Object::kTypeAttribute);
  EXPECT_FALSE(rec.is_drawable());
}

TEST_F(ObjectTest, IdValuesMatchTheirKinds) {
  struct Case {
    YM_Object::YM_ID id;
    int value;
  };
  // The numbers are pinned one by one, so inserting or reordering enumerators in a way that shifts
  // them fails here.
  const Case cases[] = {
      {YM_Object::kIdArc, 3},        {YM_Object::kIdBlock, 7},        {YM_Object::kIdColor, 13},
      {YM_Object::kIdColorMap, 14},  {YM_Object::kIdFontLibrary, 39}, {YM_Object::kIdLayer, 48},
      {YM_Object::kIdLine, 50},      {YM_Object::kIdLines, 51},       {YM_Object::kIdLineType, 56},
      {YM_Object::kIdNamedView, 63}, {YM_Object::kIdText, 88},        {YM_Object::kIdGroup, 103},
      {YM_Object::kIdHost111, 111}};
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(c.id), c.value);
}

// ---- copy protocol ---------------------------------------------------------------------

void mark(YM_Object& o) {
  // The values differ from field to field, so that a copy which misses or swaps a field is caught
  // by expect_marked.
  o.group_member = 1;
  o.spare_flag = 2;
  o.spare_word1 = 3;
  o.spare_word2 = 4;
  o.draw_direction = 5;
  // Fills the 14 tags with 100 to 113, so a copy shifted by one index shows up too.
  for (int i = 0; i < 14; ++i) o.host_tags[i] = 100 + i;
  o.spare_bytes[0] = 6;
  o.spare_bytes[1] = 7;
  o.spare_bytes[2] = 8;
  o.show_key_points = 9;
}

// Mirrors mark() value for value; a field added to one must be added to the other. List links and
// the subclass tag are left out because the tests expect different results for those.
void expect_marked(const YM_Object& o) {
  EXPECT_EQ(o.group_member, 1);
  EXPECT_EQ(o.spare_flag, 2);
  EXPECT_EQ(o.spare_word1, 3);
  EXPECT_EQ(o.spare_word2, 4);
  EXPECT_EQ(o.draw_direction, 5);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(o.host_tags[i], 100 + i);
  EXPECT_EQ(o.spare_bytes[0], 6);
  EXPECT_EQ(o.spare_bytes[1], 7);
  EXPECT_EQ(o.spare_bytes[2], 8);
  EXPECT_EQ(o.show_key_points, 9);
}

TEST_F(ObjectTest, CopyToNullTargetClonesWithoutLinks) {
  YM_Object_List list;
  auto* a = new Counted_Object(1);
  auto* b = new Counted_Object(2);
  list.add_tail(a);
  list.add_tail(b);
  mark(*a);

  // copy_to takes the pointer by reference: null asks it to make a clone and store its address
  // there.
  YM_Object* target = nullptr;
  EXPECT_TRUE(a->copy_to(target));
  ASSERT_NE(target, nullptr);
  // The subclass's own data is copied along with the header fields.
  EXPECT_EQ(static_cast<Counted_Object*>(target)->tag, 1);
  expect_marked(*target);
  EXPECT_EQ(target->next(), nullptr) << "a clone is in no list";
  EXPECT_EQ(target->prev(), nullptr);
  // The clone is in no list, so kill_all does not reach it and the caller has to delete it.
  delete target;
  list.kill_all();
}

TEST_F(ObjectTest, CopyToExistingTargetKeepsItsListPosition) {
  YM_Object_List list;
  auto* t0 = new Counted_Object(10);
  auto* t1 = new Counted_Object(11);
  auto* t2 = new Counted_Object(12);
  list.add_tail(t0);
  list.add_tail(t1);
  list.add_tail(t2);
  // Belongs to no list. Its null links must not overwrite those of t1.
  Counted_Object source(99);
  mark(source);

  YM_Object* target = t1;
  EXPECT_TRUE(source.copy_to(target));
  EXPECT_EQ(target, t1) << "an existing target is overwritten in place";
  EXPECT_EQ(t1->tag, 99);
  expect_marked(*t1);
  // If the links were copied with the rest, t1 would drop out between t0 and t2.
  EXPECT_EQ(t1->prev(), t0);
  EXPECT_EQ(t1->next(), t2);
  EXPECT_EQ(list.find(t1), 1);
  list.kill_all();
}

TEST_F(ObjectTest, RecordWithoutOverrideMakesNoClone) {
  Plain_Record rec;
  YM_Object* target = nullptr;
  // The result is true although no clone was made, so a caller has to check target and not the
  // return value.
  EXPECT_TRUE(rec.copy_to(target));
  EXPECT_EQ(target, nullptr);
}

TEST_F(ObjectTest, CopyConstructorCopiesLinksToo) {
  YM_Object_List list;
  auto* a = new Counted_Object(1);
  auto* b = new Counted_Object(2);
  list.add_tail(a);
  list.add_tail(b);
  // The copy points at b without being in the list: b's back link and the count do not know about
  // it. After kill_all below, its link dangles and must not be followed.
  Counted_Object copy(*a);
  EXPECT_EQ(copy.next(), b) << "a copy claims its source's position until relinked";
  EXPECT_EQ(list.count(), 2);
  list.kill_all();
}

TEST_F(ObjectTest, HostTagsAreCopiedDeepAndReadAsMinusOneUntilWritten) {
  Counted_Object a(1);
  // Copied before any tag is written. It serves later as the source that must put the defaults
  // back.
  Counted_Object untouched(a);
  a.host_tags[3] = 9;
  EXPECT_EQ(untouched.host_tags[3], -1) << "a copy made before the write keeps the default";
  Counted_Object b(a);
  Counted_Object c(2);
  c = a;
  // Writes to different copies at different indexes, so shared storage would show up in a or in
  // the other copy.
  b.host_tags[3] = 10;
  c.host_tags[0] = 11;
  EXPECT_EQ(a.host_tags[3], 9) << "copies own their tags";
  EXPECT_EQ(a.host_tags[0], -1);
  EXPECT_EQ(b.host_tags[3], 10);
  EXPECT_EQ(c.host_tags[3], 9);
  // Assigning an untouched object's tags over written ones puts back every default.
  c = untouched;
  for (long t : c.host_tags) EXPECT_EQ(t, -1);
  // Reads through a const reference: a written tag gives its value, and index 13, which was not
  // written, still gives -1.
  const YM_Object& read_only = b;
  EXPECT_EQ(read_only.host_tags[3], 10);
  EXPECT_EQ(read_only.host_tags[13], -1);
}

// ---- lose ------------------------------------------------------------------------------

struct LoseCase {
  const char* name;
  int list_size;  // objects in the list
  int victim;     // index of the object to lose; -1: an object in no list
  // Compared only when objects remain; the cases that end with an empty list carry a 0 that is not
  // used.
  int remaining_head_tag;
};
void PrintTo(const LoseCase& c, std::ostream* os) {
  *os << c.name;
}

class LoseNoRecorder : public ObjectTest, public ::testing::WithParamInterface<LoseCase> {};

TEST_P(LoseNoRecorder, UnlinksAndDeletes) {
  const LoseCase& c = GetParam();
  // Precondition of the whole case: with an active recorder lose could take another path than
  // plain deletion.
  ASSERT_EQ(api_get_active_undo_redo(), nullptr);
  YM_Object_List list;
  for (int i = 0; i < c.list_size; ++i) list.add_tail(new Counted_Object(i));
  YM_Object* victim = c.victim >= 0 ? list.get(c.victim) : new Counted_Object(-1);
  // Taken after the victim exists, so before - 1 is right both for a list member and for a newly
  // made object.
  const int before = Counted_Object::live;

  // The object deletes itself here, so victim dangles and must not be used below.
  victim->lose(list);

  EXPECT_EQ(Counted_Object::live, before - 1) << "lose deletes when nothing records";
  // Losing an object that is in no list leaves the count alone, although the object itself is
  // still deleted.
  EXPECT_EQ(list.count(), c.victim >= 0 ? c.list_size - 1 : c.list_size);
  if (list.count() == 0) {
    EXPECT_TRUE(list.is_empty());
  } else {
    EXPECT_EQ(static_cast<Counted_Object*>(list.get_head())->tag, c.remaining_head_tag);
    // The outward links of both ends must be null; after losing the head, the second object must
    // drop its back link.
    EXPECT_EQ(list.get_head()->prev(), nullptr);
    EXPECT_EQ(list.get_tail()->next(), nullptr);
  }
  list.kill_all();
}

INSTANTIATE_TEST_SUITE_P(Cases, LoseNoRecorder,
                         ::testing::Values(LoseCase{"only", 1, 0, 0}, LoseCase{"head", 3, 0, 1},
                                           LoseCase{"middle", 3, 1, 0}, LoseCase{"tail", 3, 2, 0},
                                           LoseCase{"in_no_list", 2, -1, 0},
                                           LoseCase{"empty_list", 0, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The recorder is active and recording but has no current command, so it takes nothing:
// lose must still delete the object (it used to be unlinked and leaked).
TEST_F(ObjectTest, LoseWhileRecordingWithoutCommandDeletes) {
  YM_Operation op;
  op.init_undoredo(nullptr);
  ASSERT_NE(op.undo_redo(), nullptr);
  // The global now points at a local object. It must be cleared before op goes out of scope, which
  // the last line of the test does.
  g_Undo_Redo_operation = &op;
  // Switches recording on without starting a command, and the assertion below confirms the state.
  // This is the gap the test needs: recording is active but there is nowhere to record.
  api_rec_cmd_continue(1);
  ASSERT_TRUE(api_if_record_command());

  YM_Object_List list;
  auto* a = new Counted_Object(1);
  list.add_tail(a);
  // False means that the object was not taken over, so ownership stays with the caller. lose,
  // called next, must then delete it.
  EXPECT_FALSE(a->delete_cmd(&list)) << "nothing to record into";
  a->lose(list);
  EXPECT_EQ(Counted_Object::live, 0);
  EXPECT_TRUE(list.is_empty());

  // The other hooks record nothing and leave the object alone.
  Counted_Object b(2);
  b.bakup();
  b.modify_point(ym_line_code::kStart, Gx_Pt(1, 1, 0));
  b.modify_long(ym_entity_code::kColor, 3);
  b.modify_real(ym_line_code::kLength, 2.0);
  b.modify_string(-301, "t");
  Gx_Tran u, r;
  b.modify_tran(u, r, 0);
  EXPECT_EQ(b.tag, 2);
  // Later tests assert that no recorder is active, so the global must not keep its value.
  g_Undo_Redo_operation = nullptr;
}

TEST_F(ObjectTest, HooksWithoutRecorderDoNothing) {
  ASSERT_FALSE(api_if_record_command());
  Counted_Object o(1);
  o.create_cmd();
  o.bakup();
  // Without a recorder the deletion is refused and o stays valid; it is a stack object and must
  // not be deleted.
  EXPECT_FALSE(o.delete_cmd());
  o.modify_point(ym_line_code::kStart, Gx_Pt(1, 2, 0));
  o.modify_long(ym_entity_code::kColor, 1);
  o.modify_real(ym_line_code::kLength, 1.0);
  // Still one object: bakup made no clone and delete_cmd deleted nothing.
  EXPECT_EQ(Counted_Object::live, 1);
}

// ---- attributes ------------------------------------------------------------------------

TEST_F(ObjectTest, AttributeInequalityIsTheNegationOfEquality) {
  Plain_Record a, b;
  // A base-class reference to the same object, so the comparison runs against a YM_Attribute.
  const YM_Attribute& ra = a;
  EXPECT_TRUE(a == ra);
  EXPECT_FALSE(a != ra);
  // Both records are freshly default-constructed and still unequal, so equality here does not come
  // from matching property values.
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b) << "two different records are not equal";
}

}  // namespace

// Object lists: linking, insertion rules, removal, deletion through kill_ operations.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ym_object_list.h"
#include "tests/core/core_test_objects.h"

namespace {

// Tags of the list from head to tail, checking every link and the count on the way.
std::vector<int> tags(const YM_Object_List& list) {
  std::vector<int> out;
  const YM_Object* prev = nullptr;
  for (YM_Object* o = list.get_head(); o; o = o->next()) {
    EXPECT_EQ(o->prev(), prev) << "broken back link";
    // The downcast is valid only because these tests put nothing but Counted_Objects into their
    // lists.
    out.push_back(static_cast<Counted_Object*>(o)->tag);
    prev = o;
    // Stops the walk at 1001 objects, so that a chain linked into a ring fails the checks below
    // and does not hang the test.
    if (out.size() > 1000) break;
  }
  // For an empty list prev is still null here, so the tail must be null too.
  EXPECT_EQ(list.get_tail(), prev) << "tail is not the last object";
  EXPECT_EQ(static_cast<long>(out.size()), list.count());
  return out;
}

// Shared fixture: the list owns whatever is still linked when a test ends, and TearDown deletes it
// and expects no live Counted_Object. A test that unlinks an object must therefore delete it
// itself, and an object left in the list must come from new.
class ObjectListTest : public ::testing::Test {
 protected:
  void SetUp() override { Counted_Object::live = 0; }
  void TearDown() override {
    // The list has to be emptied explicitly, because destroying a YM_Object_List does not delete
    // its objects.
    list.kill_all();
    EXPECT_EQ(Counted_Object::live, 0);
  }
  // Fills the list with objects tagged 0 .. n-1 and answers them.
  std::vector<Counted_Object*> fill(int n) {
    std::vector<Counted_Object*> v;
    for (int i = 0; i < n; ++i) {
      // v only borrows the pointers. They let a test name an object by its original index, but
      // dangle once the list kills that object.
      v.push_back(new Counted_Object(i));
      list.add_tail(v.back());
    }
    return v;
  }
  YM_Object_List list;
};

TEST_F(ObjectListTest, NewListIsEmpty) {
  EXPECT_TRUE(list.is_empty());
  // Pins the exact value as well: all bits set, not 1.
  EXPECT_EQ(list.is_empty(), static_cast<char>(0xFF));
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.get(0), nullptr);
  EXPECT_EQ(list.find(nullptr), -1);
  list.add_tail(new Counted_Object(0));
  EXPECT_EQ(list.is_empty(), 0);
}

TEST_F(ObjectListTest, AddTailAndHeadIgnoreNullAndTheCurrentEnd) {
  auto v = fill(2);
  list.add_tail(nullptr);
  // Linking the tail behind itself would make a cycle, so the call must change nothing. The same
  // holds for the head below.
  list.add_tail(v[1]);  // current tail
  list.add_head(nullptr);
  list.add_head(v[0]);  // current head
  EXPECT_EQ(tags(list), (std::vector<int>{0, 1}));
  list.add_head(new Counted_Object(7));
  list.add_tail(new Counted_Object(8));
  EXPECT_EQ(tags(list), (std::vector<int>{7, 0, 1, 8}));
}

TEST_F(ObjectListTest, AddHeadOnEmptyList) {
  list.add_head(new Counted_Object(5));
  EXPECT_EQ(tags(list), (std::vector<int>{5}));
  // With one object both ends must point to it; an insertion that set only the head would fail
  // here.
  EXPECT_EQ(list.get_head(), list.get_tail());
}

TEST_F(ObjectListTest, GetAndFind) {
  auto v = fill(3);
  struct Case {
    int index;
    int tag;  // -1: null
  };
  // With three objects the valid indexes are 0 to 2. Below, at and far past the count, get answers
  // null.
  for (Case c : {Case{-1, -1}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, -1}, Case{100, -1}}) {
    YM_Object* o = list.get(c.index);
    if (c.tag < 0) {
      EXPECT_EQ(o, nullptr) << c.index;
    } else {
      ASSERT_NE(o, nullptr) << c.index;
      EXPECT_EQ(static_cast<Counted_Object*>(o)->tag, c.tag);
    }
  }
  EXPECT_EQ(list.find(v[2]), 2);
  // Lives on the stack and is never linked. It is destroyed when the test body returns, before
  // TearDown counts live objects.
  Counted_Object stranger(9);
  EXPECT_EQ(list.find(&stranger), -1);
}

// One row per index: the object tagged 9 goes into the list 0, 1, 2, and expected is the resulting
// order of tags.
struct InsertAtCase {
  const char* name;
  int index;
  std::vector<int> expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// a raw dump of the struct.
void PrintTo(const InsertAtCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class InsertAt : public ObjectListTest, public ::testing::WithParamInterface<InsertAtCase> {};

TEST_P(InsertAt, FollowsTheIndexRule) {
  fill(3);
  list.insert(new Counted_Object(9), GetParam().index);
  EXPECT_EQ(tags(list), GetParam().expected);
}

// Only indexes 1 to count - 1 insert before the object at that index. Anything else goes to the
// head, so index 3 in a list of three does not append; use add_tail for that. The names become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, InsertAt,
                         ::testing::Values(InsertAtCase{"zero_is_head", 0, {9, 0, 1, 2}},
                                           InsertAtCase{"one_is_second", 1, {0, 9, 1, 2}},
                                           InsertAtCase{"before_tail", 2, {0, 1, 9, 2}},
                                           InsertAtCase{"count_goes_to_head", 3, {9, 0, 1, 2}},
                                           InsertAtCase{"past_end_goes_to_head", 10, {9, 0, 1, 2}},
                                           InsertAtCase{"negative_goes_to_head", -1, {9, 0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectListTest, InsertBeforeObject) {
  auto v = fill(3);
  // v[2] carries tag 2, so the new object lands between 1 and 2.
  list.insert(new Counted_Object(7), v[2]);
  EXPECT_EQ(tags(list), (std::vector<int>{0, 1, 7, 2}));
  list.insert(new Counted_Object(8), v[0]);  // before the head: as add_head
  EXPECT_EQ(tags(list), (std::vector<int>{8, 0, 1, 7, 2}));
  list.insert(new Counted_Object(6), static_cast<YM_Object*>(nullptr));  // null before: as add_head
  EXPECT_EQ(tags(list), (std::vector<int>{6, 8, 0, 1, 7, 2}));
  list.insert(nullptr, v[1]);  // null object: nothing
  EXPECT_EQ(list.count(), 6);
}

// size is the number of objects filled in, victim the index of the one removed, expected the tags
// that stay.
struct RemoveCase {
  const char* name;
  int size;
  int victim;
  std::vector<int> expected;
};
void PrintTo(const RemoveCase& c, std::ostream* os) {
  *os << c.name;
}

class Remove : public ObjectListTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(Remove, UnlinksWithoutDeleting) {
  const RemoveCase& c = GetParam();
  auto v = fill(c.size);
  Counted_Object* victim = v[c.victim];
  // Saved before the removal, since the test then compares the victim's own links with them.
  YM_Object* old_next = victim->next();
  YM_Object* old_prev = victim->prev();
  EXPECT_TRUE(list.remove(victim));
  EXPECT_EQ(tags(list), c.expected);
  EXPECT_EQ(Counted_Object::live, c.size) << "remove deletes nothing";
  EXPECT_EQ(victim->next(), old_next) << "the removed object's links keep their values";
  EXPECT_EQ(victim->prev(), old_prev);
  // The victim's links may still point at list members, so non-null links do not prove membership.
  // remove must refuse it all the same.
  EXPECT_FALSE(list.remove(victim)) << "no longer in the list";
  // After remove the caller owns the object. Without this delete TearDown would count one live
  // object too many.
  delete victim;
}

// Covers the positions that update different pointers: both ends at once, head only, neighbours
// only, tail only.
INSTANTIATE_TEST_SUITE_P(Cases, Remove,
                         ::testing::Values(RemoveCase{"only", 1, 0, {}},
                                           RemoveCase{"head", 3, 0, {1, 2}},
                                           RemoveCase{"middle", 3, 1, {0, 2}},
                                           RemoveCase{"tail", 3, 2, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectListTest, RemoveRefusals) {
  EXPECT_FALSE(list.remove(nullptr));
  Counted_Object stranger(9);
  EXPECT_FALSE(list.remove(&stranger)) << "empty list";
  fill(2);
  // A refusal must also leave the existing chain intact, which the tag check below confirms.
  EXPECT_FALSE(list.remove(&stranger)) << "not in the list";
  EXPECT_EQ(tags(list), (std::vector<int>{0, 1}));
}

TEST_F(ObjectListTest, RemoveAllForgetsButKeepsLinks) {
  auto v = fill(3);
  EXPECT_TRUE(list.remove_all());
  EXPECT_TRUE(list.is_empty());
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(v[0]->next(), v[1]);
  EXPECT_EQ(v[2]->prev(), v[1]);
  // Adding them to another list relinks them.
  YM_Object_List other;
  // v[2] still carries its old back link to v[1]. add_tail has to clear it, because v[2] is now
  // the first object of other.
  other.add_tail(v[2]);
  // v[0] follows v[2], so its old forward link to v[1] must become null.
  other.add_tail(v[0]);
  EXPECT_EQ(v[2]->prev(), nullptr);
  EXPECT_EQ(v[2]->next(), v[0]);
  EXPECT_EQ(v[0]->next(), nullptr);
  other.kill_all();
  // v[1] was not added to other, so kill_all did not reach it; the three objects need two
  // deletions there and this one.
  delete v[1];
}

// Each case fills size objects, kills one of them and lists the tags that remain.
struct KillCase {
  const char* name;
  int size;
  int which;  // 0 kill_head, 1 kill_tail, 2 kill_object(index 1 or the only one)
  std::vector<int> expected;
};
void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.name;
}

class Kill : public ObjectListTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(Kill, DeletesOneObject) {
  const KillCase& c = GetParam();
  auto v = fill(c.size);
  switch (c.which) {
    case 0:
      list.kill_head();
      break;
    case 1:
      list.kill_tail();
      break;
    default:
      // Index 1 is the middle of three but the tail of two; a list of one has only index 0.
      list.kill_object(v[c.size > 1 ? 1 : 0]);
      break;
  }
  EXPECT_EQ(tags(list), c.expected);
  // Exactly one object is gone. Its pointer in v now dangles, so the checks read only the list and
  // the counter.
  EXPECT_EQ(Counted_Object::live, c.size - 1);
  if (c.expected.empty()) {
    EXPECT_TRUE(list.is_empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Kill,
                         ::testing::Values(KillCase{"head_of_one", 1, 0, {}},
                                           KillCase{"tail_of_one", 1, 1, {}},
                                           KillCase{"object_of_one", 1, 2, {}},
                                           KillCase{"head_of_three", 3, 0, {1, 2}},
                                           KillCase{"tail_of_three", 3, 1, {0, 1}},
                                           KillCase{"middle_of_three", 3, 2, {0, 2}},
                                           KillCase{"object_tail_of_two", 2, 2, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// None of these calls may dereference a missing head or tail, or drive the count below zero.
TEST_F(ObjectListTest, KillOnEmptyListAndNullDoNothing) {
  list.kill_head();
  list.kill_tail();
  list.kill_object(nullptr);
  list.kill_all();
  EXPECT_TRUE(list.is_empty());
  EXPECT_EQ(list.count(), 0);
}

TEST_F(ObjectListTest, KillAllDeletesEverything) {
  fill(5);
  list.kill_all();
  EXPECT_EQ(Counted_Object::live, 0);
  EXPECT_TRUE(list.is_empty());
  EXPECT_EQ(list.count(), 0);
}

TEST_F(ObjectListTest, DestroyingAListDeletesNothing) {
  auto* a = new Counted_Object(1);
  {
    YM_Object_List scoped;
    // The list goes out of scope while a is still linked; the object stays alive and must be
    // deleted by hand.
    scoped.add_tail(a);
  }
  EXPECT_EQ(Counted_Object::live, 1);
  delete a;
}

TEST_F(ObjectListTest, AssignmentSharesTheChain) {
  fill(2);
  YM_Object_List copy;
  // Only head, tail and count are copied. Both lists now refer to the same two objects, so
  // changing links through one affects the other.
  copy = list;
  EXPECT_EQ(copy.get_head(), list.get_head());
  EXPECT_EQ(copy.get_tail(), list.get_tail());
  EXPECT_EQ(copy.count(), 2);
  // remove_all leaves the objects' links as they are, so list is still whole when TearDown kills
  // its two objects.
  copy.remove_all();  // only one of the two may kill
}

TEST_F(ObjectListTest, SetHeadAndTailTouchOnlyTheEnds) {
  auto v = fill(3);
  // Moves the head pointer without relinking or recounting: v[0] is no longer reachable from the
  // head, yet the count stays 3.
  list.set_head(v[1]);
  EXPECT_EQ(list.get_head(), v[1]);
  EXPECT_EQ(list.count(), 3);
  // The head must be put back before tags() runs, which would otherwise find two objects against a
  // count of 3.
  list.set_head(v[0]);
  list.set_tail(v[2]);
  EXPECT_EQ(tags(list), (std::vector<int>{0, 1, 2}));
}

}  // namespace

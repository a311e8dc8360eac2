// Membership without search: a list recognises the objects it linked in O(1) (so lose
// and the history's steps never search a list), and everything that may have changed the
// chain behind its back makes it fall back to a search instead of trusting stale links.

#include <gtest/gtest.h>

#include <memory>

#include "core/ym_object_list.h"
#include "core_test_objects.h"

namespace {

struct Chain {
  Counted_Object a{1}, b{2}, c{3};
};

TEST(UndoListMembership, LinkingOperationsTrackAndRemoveForgets) {
  struct Case {
    const char* what;
    void (*link)(YM_Object_List&, YM_Object*, YM_Object*);
  };
  const Case cases[] = {
      {"add_tail", [](YM_Object_List& l, YM_Object*, YM_Object* o) { l.add_tail(o); }},
      {"add_head", [](YM_Object_List& l, YM_Object*, YM_Object* o) { l.add_head(o); }},
      {"insert before",
       [](YM_Object_List& l, YM_Object* first, YM_Object* o) { l.insert(o, first); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Chain ch;
    YM_Object_List list;
    list.add_tail(&ch.a);
    list.add_tail(&ch.b);
    c.link(list, &ch.b, &ch.c);
    EXPECT_TRUE(list.tracks(&ch.c));
    EXPECT_TRUE(ch.c.is_linked());
    EXPECT_TRUE(list.holds(&ch.c));
    EXPECT_TRUE(list.remove(&ch.c));
    EXPECT_FALSE(list.tracks(&ch.c));
    EXPECT_FALSE(ch.c.is_linked());
    EXPECT_FALSE(list.holds(&ch.c));
    EXPECT_FALSE(list.remove(&ch.c)) << "a second remove finds nothing";
    EXPECT_EQ(list.count(), 2);
    list.remove_all();
  }
}

TEST(UndoListMembership, AnotherListNeverClaimsAMember) {
  Chain ch;
  YM_Object_List one, two;
  one.add_tail(&ch.a);
  two.add_tail(&ch.b);
  EXPECT_FALSE(two.tracks(&ch.a));
  EXPECT_FALSE(two.holds(&ch.a));
  EXPECT_FALSE(two.remove(&ch.a));
  EXPECT_EQ(one.count(), 1);
  EXPECT_EQ(two.count(), 1);
  one.remove_all();
  two.remove_all();
}

TEST(UndoListMembership, ForgottenObjectsAreNoLongerRecognisedByNumber) {
  Chain ch;
  YM_Object_List list;
  list.add_tail(&ch.a);
  list.add_tail(&ch.b);
  list.remove_all();
  EXPECT_FALSE(list.tracks(&ch.a));
  list.add_tail(&ch.c);
  // a still carries its old links (to b): a remove that trusted them would corrupt the
  // list. It is not found.
  EXPECT_FALSE(list.remove(&ch.a));
  EXPECT_EQ(list.get_head(), &ch.c);
  EXPECT_EQ(list.count(), 1);
  list.remove_all();
}

TEST(UndoListMembership, HandBuiltChainsAndCopiesAreFoundBySearch) {
  Chain ch;
  YM_Object_List list;
  list.add_tail(&ch.a);
  list.add_tail(&ch.b);
  YM_Object_List copy(list);
  EXPECT_FALSE(copy.tracks(&ch.a)) << "the copy is another list";
  EXPECT_TRUE(copy.holds(&ch.a));
  EXPECT_TRUE(list.tracks(&ch.a)) << "the original still knows its members";

  YM_Object_List hand;
  hand.set_head(&ch.c);
  hand.set_tail(&ch.c);
  ch.c.set_next(nullptr);
  ch.c.set_prev(nullptr);
  EXPECT_TRUE(hand.holds(&ch.c));
  copy.remove_all();
  list.remove_all();
  hand.remove_all();
}

TEST(UndoListMembership, ACopiedObjectIsInNoList) {
  Chain ch;
  YM_Object_List list;
  list.add_tail(&ch.a);
  Counted_Object twin(ch.a);  // claims a's position by its links, but is not linked
  EXPECT_FALSE(twin.is_linked());
  EXPECT_FALSE(list.holds(&twin));
  EXPECT_FALSE(list.remove(&twin));
  EXPECT_EQ(list.count(), 1);
  list.remove_all();
}

TEST(UndoListMembership, ANewListAtTheAddressOfADeadOneClaimsNothing) {
  Chain ch;
  auto first = std::make_unique<YM_Object_List>();
  first->add_tail(&ch.a);
  first.reset();                                     // destroyed with a still linked
  auto second = std::make_unique<YM_Object_List>();  // may reuse the address
  EXPECT_FALSE(second->tracks(&ch.a));
  EXPECT_FALSE(second->remove(&ch.a));
  EXPECT_EQ(second->count(), 0);
}

}  // namespace

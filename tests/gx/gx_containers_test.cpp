/*
 * Checks the geometry library's pointer list, point list, point arrays, loops and segment by
 * comparing their contents with small hand-worked cases. The list helpers walk the raw links, so a
 * broken link or count is seen even where the methods agree with each other. Elements and lent
 * arrays live on the stack or are deleted by the test itself, which lets a sanitizer expose a
 * container that frees what it does not own. Each test builds its own objects and needs no other
 * test to run first.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/gx/gxlib.h"

namespace {

std::vector<int> values(const Gx_Void_List& l) {
  std::vector<int> v;
  for (Gx_Void_Node* n = l.head; n; n = n->next) v.push_back(*static_cast<int*>(n->data));
  return v;
}

// The links agree in both directions and with count.
void expect_consistent(const Gx_Void_List& l) {
  // last starts as null, so the head must have no prev; an empty list passes with a null tail and
  // count 0.
  int forward = 0;
  Gx_Void_Node* last = nullptr;
  for (Gx_Void_Node* n = l.head; n; n = n->next) {
    EXPECT_EQ(n->prev, last);
    last = n;
    ++forward;
  }
  EXPECT_EQ(last, l.tail);
  EXPECT_EQ(forward, l.count);
}

TEST(GxVoidList, AddGetRemoveAndWalk) {
  int v[5] = {0, 1, 2, 3, 4};
  Gx_Void_List l;
  l.add(&v[1]);
  l.add(&v[2]);
  l.addHead(&v[0]);
  l.add(&v[3]);
  EXPECT_EQ(values(l), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(l.get(2), &v[2]);
  EXPECT_EQ(l.get(4), nullptr);
  EXPECT_EQ(l.get(-1), nullptr);
  EXPECT_EQ(l.index_of(&v[3]), 3);
  EXPECT_TRUE(l.remove(&v[0]));   // head
  EXPECT_TRUE(l.remove(&v[3]));   // tail
  EXPECT_FALSE(l.remove(&v[4]));  // absent
  EXPECT_EQ(values(l), (std::vector<int>{1, 2}));
  expect_consistent(l);
  // Leaves 1, 4, 2; taking both ends off then leaves 4 alone, the sum checked below.
  l.insert_after(l.head, &v[4]);
  EXPECT_EQ(values(l), (std::vector<int>{1, 4, 2}));
  EXPECT_EQ(l.remove_tail(), &v[2]);
  EXPECT_EQ(l.remove_head(), &v[1]);
  expect_consistent(l);
  int sum = 0;
  for (void* p : l) sum += *static_cast<int*>(p);
  EXPECT_EQ(sum, 4);
  EXPECT_TRUE(l.remove_all());
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.remove_tail(), nullptr);
}

TEST(GxVoidList, CopyFillsTargetAndOwnsNoElements) {
  // Heap elements: if the list deleted them, LeakSanitizer/ASan would report a double free.
  int* a = new int(7);
  int* b = new int(8);
  Gx_Void_List src;
  src.add(a);
  src.add(b);
  Gx_Void_List dst;
  // The receiver of copy is the source; the stale element shows that the target's contents are
  // replaced, not added to.
  int stale = 1;
  dst.add(&stale);
  src.copy(dst);
  EXPECT_EQ(values(dst), (std::vector<int>{7, 8}));
  {
    // Both lists die at the end of this block while a and b are still in use, so a list that
    // deleted its elements would show here.
    Gx_Void_List copy(src);
    Gx_Void_List assigned;
    assigned = src;
    EXPECT_EQ(values(assigned), values(copy));
  }
  src.append(src);  // self-append terminates
  EXPECT_EQ(values(src), (std::vector<int>{7, 8, 7, 8}));
  src.reverse();
  expect_consistent(src);
  EXPECT_EQ(values(src), (std::vector<int>{8, 7, 8, 7}));
  src.remove_all();
  dst.remove_all();
  delete a;
  delete b;
}

TEST(GxPtList, TagsAndAddIfAbsent) {
  Gx_Pt_List l;
  l.add(Gx_Pt(0, 0));
  l.add(Gx_Pt(1, 0), 15);
  EXPECT_EQ(l.get_tag(0), kGxPtListNoTag);
  EXPECT_EQ(l.get_tag(1), 15);
  // Points count as equal within a tolerance: 1e-8 away from (1, 0) is present already, so nothing
  // is added.
  EXPECT_FALSE(l.add_if_absent(Gx_Pt(1 + 1e-8, 0)));
  EXPECT_TRUE(l.add_if_absent(Gx_Pt(2, 0)));
  EXPECT_EQ(l.count, 3);
  EXPECT_TRUE(l.set_tag(2, 22));
  Gx_Pt_List copy = l;
  EXPECT_EQ(copy.get_tag(2), 22);
  EXPECT_EQ(copy.get(2), Gx_Pt(2, 0));
  EXPECT_TRUE(l.remove_tail());
  EXPECT_EQ(l.tail->pt, Gx_Pt(1, 0));
  EXPECT_EQ(l.get(9), Gx_Pt());
  EXPECT_EQ(copy.count, 3);
}

TEST(GxPtSet, InitCopiesAndOwns) {
  Gx_Pt src[] = {{0, 0}, {1, 0}, {1, 1}};
  Gx_Pt_Set s;
  s.init(3, src);
  src[0] = Gx_Pt(9, 9);
  EXPECT_EQ(s[0], Gx_Pt(0, 0));
  // init from its own array (aliasing) keeps the points.
  s.init(2, s.points);
  ASSERT_EQ(s.count, 2);
  EXPECT_EQ(s[1], Gx_Pt(1, 0));
  Gx_Pt_Set copy = s;
  EXPECT_NE(copy.points, s.points);
  s.init(0);
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.points, nullptr);
  Gx_Pt_List list;
  list.add(Gx_Pt(5, 5));
  s.init(list);
  EXPECT_EQ(s.count, 1);
  // attach hands the array to the set and detach hands it back, so it must come from new[] and the
  // caller deletes it after detach.
  s.attach(new Gx_Pt[4], 4);
  EXPECT_EQ(s.count, 4);
  delete[] s.detach();
  EXPECT_EQ(s.count, 0);
}

// Points lent to a set stay the lender's: nothing frees them (the sanitizer reports a
// delete[] of this stack array), and no copy, move or detached array refers to them.
TEST(GxPtSet, LentPointsAreNeverFreedNorShared) {
  Gx_Pt lent[2] = {{1, 2}, {3, 4}};
  Gx_Pt_Set s;
  s.borrow(lent, 2);
  ASSERT_TRUE(s.borrowed());
  ASSERT_EQ(s.points, lent);
  ASSERT_EQ(s.count, 2);
  s[1] = Gx_Pt(5, 6);
  EXPECT_EQ(lent[1], Gx_Pt(5, 6)) << "writes reach the lender";

  Gx_Pt_Set copy = s;
  EXPECT_FALSE(copy.borrowed());
  EXPECT_NE(copy.points, lent);
  EXPECT_EQ(copy[1], Gx_Pt(5, 6));
  Gx_Pt_Set assigned(3);
  assigned = s;
  EXPECT_FALSE(assigned.borrowed());
  EXPECT_NE(assigned.points, lent);

  // Taking over the pointer, as a move usually does, would tie the new set to the lender's array;
  // the source is emptied all the same.
  Gx_Pt_Set moved = std::move(s);
  EXPECT_FALSE(moved.borrowed()) << "a move copies lent points";
  EXPECT_NE(moved.points, lent);
  EXPECT_EQ(moved[0], Gx_Pt(1, 2));
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.points, nullptr);
  EXPECT_FALSE(s.borrowed());
  Gx_Pt_Set move_assigned(4);
  s.borrow(lent, 2);
  move_assigned = std::move(s);
  EXPECT_NE(move_assigned.points, lent);
  EXPECT_EQ(move_assigned.count, 2);

  s.borrow(lent, 2);
  Gx_Pt* handed = s.detach();
  ASSERT_NE(handed, lent) << "the caller receives an array it may delete";
  EXPECT_EQ(handed[0], Gx_Pt(1, 2));
  delete[] handed;
  EXPECT_EQ(s.count, 0);

  // Growing past the lent points, attaching, clearing and lending null let go of them.
  s.borrow(lent, 2);
  s.init(5, nullptr);
  EXPECT_FALSE(s.borrowed());
  EXPECT_EQ(s.count, 5);
  EXPECT_EQ(lent[0], Gx_Pt(1, 2)) << "the lender's points are left as they were";
  s.borrow(lent, 2);  // frees the set's own five points
  s.attach(new Gx_Pt[3], 3);
  EXPECT_FALSE(s.borrowed());
  s.borrow(lent, 2);
  s.clear();
  EXPECT_FALSE(s.borrowed());
  EXPECT_EQ(s.points, nullptr);
  s.borrow(lent, 2);
  // A null pointer overrides the count: the set ends up empty, not with two points at null.
  s.borrow(nullptr, 2);
  EXPECT_EQ(s.count, 0);
  EXPECT_FALSE(s.borrowed());
  // Its own array lent back to it stays its own (freed by the set; the leak check sees it).
  s.init(2, lent);
  s.borrow(s.points, 2);
  EXPECT_FALSE(s.borrowed());
  s.borrow(lent, 2);  // destroyed while borrowing: nothing freed
}

TEST(GxPtSet, FindPointAndSnapLines) {
  const Gx_Pt pts[] = {{0, 0}, {10, 0}, {10, 10}};
  Gx_Pt_Set s(3, pts);
  EXPECT_EQ(s.find_point(Gx_Pt(10, 0)), 1);
  EXPECT_EQ(s.find_point(Gx_Pt(10, 0.5)), -1);
  EXPECT_EQ(s.find_point(Gx_Pt(10, 0.5), 1.0), 1);
  // Distances decide the expected segment: (9.9, 0.05) is 0.05 from segment 0 and 0.1 from segment
  // 1. (11, -1) is about 1.41 from the vertex both segments share, within 2.0, and the tie goes to
  // the first.
  struct Case {
    Gx_Pt cursor;
    double tol;
    int segment;
    Gx_Pt snapped;
  } cases[] = {
      {{5, 0.5}, 1.0, 0, {5, 0}},      {{9.8, 5}, 1.0, 1, {10, 5}},
      {{9.9, 0.05}, 1.0, 0, {9.9, 0}},  // nearer to segment 0 than to segment 1
      {{5, 3}, 1.0, -1, {-1, -1}},      // too far
      {{5, 1}, 1.0, -1, {-1, -1}},      // exactly at tol: no hit
      {{11, -1}, 2.0, 0, {10, 0}},      // beyond the end: the vertex
  };
  for (const auto& c : cases) {
    // This start value shows that a miss leaves snapped untouched.
    Gx_Pt snapped(-1, -1);
    EXPECT_EQ(s.snap_lines(c.cursor, c.tol, snapped), c.segment) << c.cursor.x << "," << c.cursor.y;
    EXPECT_NEAR(snapped.x, c.snapped.x, 1e-12);
    EXPECT_NEAR(snapped.y, c.snapped.y, 1e-12);
  }
  Gx_Pt_Set empty;
  Gx_Pt snapped;
  EXPECT_EQ(empty.snap_lines(Gx_Pt(), 1.0, snapped), -1);
}

TEST(GxPtSets, InitFromListsAndBack) {
  Gx_Pt_List a, b, c;
  a.add(Gx_Pt(0, 0));
  a.add(Gx_Pt(1, 0));
  b.add(Gx_Pt(5, 5));
  c.add(Gx_Pt(2, 2));
  c.add(Gx_Pt(3, 2));
  c.add(Gx_Pt(3, 3));
  Gx_Void_List lists;
  lists.add(&a);
  lists.add(&b);
  lists.add(&c);
  Gx_Pt_Sets s;
  ASSERT_TRUE(s.init_by_ptlists(lists));
  ASSERT_EQ(s.get_count(), 3);
  EXPECT_EQ(s.total(), 6);
  EXPECT_EQ(s.get_pt_count(2), 3);
  EXPECT_EQ(s.get_pts(2)[0], Gx_Pt(2, 2));
  EXPECT_EQ(s.get_pt_count(3), 0);
  EXPECT_EQ(s.get_pts(3), nullptr);

  // Afterwards the points span 1 to 6 on both axes; lt holds the largest y, since y grows upward.
  s.translate(translate_transf(1, 1));
  Gx_Rect box;
  ASSERT_TRUE(s.build_rect(box));
  EXPECT_EQ(box.lt, Gx_Pt(1, 6));
  EXPECT_EQ(box.rb, Gx_Pt(6, 1));

  Gx_Void_List out;
  // The scale applies on the way out: (1, 0) was moved to (2, 1) and comes out as (4, 2). The
  // lists are new and belong to the caller, who deletes them below.
  EXPECT_EQ(s.set_to_list(out, scale_transf(2)), 3);
  ASSERT_EQ(out.count, 3);
  auto* first = static_cast<Gx_Pt_List*>(out.get(0));
  EXPECT_EQ(first->count, 2);
  EXPECT_EQ(first->get(1), Gx_Pt(4, 2));
  for (void* p : out) delete static_cast<Gx_Pt_List*>(p);

  int counts = 0;
  for (Gx_Pt_Sets::Item it : s) counts += it.count;
  EXPECT_EQ(counts, 6);
  EXPECT_FALSE(s.is_fill());
  s.set_fill(true);
  Gx_Pt_Sets copy = s;
  EXPECT_TRUE(copy.get_fill());
}

TEST(GxPtSets, SnapThroughTransform) {
  const Gx_Pt line[] = {{0, 0}, {10, 0}};
  const Gx_Pt dot[] = {{20, 20}};
  Gx_Pt_Sets s(line, 2);
  s.add(dot, 1);
  Gx_Pt snapped;
  EXPECT_TRUE(s.snap(Gx_Pt(4, 0.5), snapped, 1.0));
  EXPECT_EQ(snapped, Gx_Pt(4, 0));
  EXPECT_TRUE(s.snap(Gx_Pt(20.2, 20), snapped, 1.0));
  EXPECT_EQ(snapped, Gx_Pt(20, 20));
  EXPECT_FALSE(s.snap(Gx_Pt(4, 2), snapped, 1.0));
  // The same cursor missed the line at y = 0 by 2; shifted up by 2 the line passes through it, and
  // the snapped point is given in the shifted coordinates.
  EXPECT_TRUE(s.snap(translate_transf(0, 2), Gx_Pt(4, 2), snapped, 1.0));
  EXPECT_EQ(snapped, Gx_Pt(4, 2));
}

Gx_Loop make_loop(std::initializer_list<Gx_Pt> pts) {
  Gx_Loop l;
  for (const Gx_Pt& p : pts) l.add(p);
  return l;
}

TEST(GxLoop, RingWalkAreaAndLength) {
  Gx_Loop l = make_loop({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
  ASSERT_EQ(l.count, 4);
  EXPECT_EQ(l.head->prev->pt, Gx_Pt(0, 3));
  Gx_Loop_Node* n = l.head;
  for (int i = 0; i < l.count; ++i) n = n->next;
  EXPECT_EQ(n, l.head);  // the ring closes
  // Indexes wrap round the ring: 5 in a loop of 4 is index 1.
  EXPECT_EQ(l.get(5), Gx_Pt(4, 0));
  EXPECT_DOUBLE_EQ(l.area(), 12.0);
  EXPECT_DOUBLE_EQ(l.length(), 14.0);
  EXPECT_EQ(l.flag, 1);
  // Adding points does not build the box; it stays null until build_rect is called.
  EXPECT_EQ(l.get_rect(), nullptr);
  ASSERT_TRUE(l.build_rect());
  ASSERT_NE(l.get_rect(), nullptr);
  EXPECT_EQ(l.get_rect()->lt, Gx_Pt(0, 3));
  l.add(Gx_Pt(-1, 1));
  EXPECT_EQ(l.get_rect(), nullptr);  // adding forgets the box
  Gx_Loop copy = l;
  EXPECT_EQ(copy.count, 5);
  EXPECT_NE(copy.head, l.head);
  l.reverse();
  // The head stays at (0, 0) and the last point added becomes its successor.
  EXPECT_EQ(l.head->next->pt, Gx_Pt(-1, 1));
  Gx_Loop empty;
  EXPECT_FALSE(empty.build_rect());
}

TEST(GxLoop, PointInLoop) {
  // An L whose notch is the upper right: (3, 3) lies in the bounding box but outside the loop. 1
  // means inside, -1 outside, 0 on an edge or corner.
  const Gx_Loop l = make_loop({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  struct Case {
    Gx_Pt p;
    int expect;
  } cases[] = {
      {{1, 1}, 1}, {{1, 3}, 1}, {{3, 3}, -1}, {{-1, 1}, -1}, {{4, 1}, 0}, {{2, 3}, 0}, {{0, 4}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(l.is_pt_in_loop(c.p), c.expect) << c.p.x << "," << c.p.y;
  // Two points enclose no area, so even a point on the line between them is outside.
  EXPECT_EQ(make_loop({{0, 0}, {1, 1}}).is_pt_in_loop(Gx_Pt(0.5, 0.5)), -1);
}

TEST(GxLoop, LoopInLoop) {
  const Gx_Loop outer = make_loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const Gx_Loop inner = make_loop({{2, 2}, {4, 2}, {4, 4}});
  // One corner, (8, 8), is inside outer and two are not, so a partial overlap must not count as
  // inside.
  const Gx_Loop crossing = make_loop({{8, 8}, {12, 8}, {12, 12}});
  const Gx_Loop around = make_loop({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}});
  EXPECT_TRUE(inner.is_in_loop(outer));
  EXPECT_FALSE(outer.is_in_loop(inner));
  EXPECT_FALSE(crossing.is_in_loop(outer));
  EXPECT_TRUE(outer.is_in_loop(outer));  // a loop is inside itself
  EXPECT_TRUE(outer.is_in_loop(around));
}

TEST(GxSegment, HoldsUserPointer) {
  int tag = 3;
  // The pointer is to a stack variable, so the segment may carry it but must not delete it.
  Gx_Segment s(Gx_Pt(0, 0), Gx_Pt(3, 4), &tag);
  EXPECT_DOUBLE_EQ(s.length(), 5.0);
  EXPECT_EQ(s.data, &tag);
  EXPECT_EQ(s.mid(), Gx_Pt(1.5, 2));
}

}  // namespace

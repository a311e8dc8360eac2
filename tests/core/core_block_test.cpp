// Blocks (base point, transform, box, deep copy, insert lists), block names and named
// views, with small member entities made here.
#include <gtest/gtest.h>

#include <string>

#include "core/ym_block.h"
#include "core/ym_drawing.h"
#include "core/ym_layer.h"
#include "core/ym_named_view.h"
#include "entities/ym_drawable.h"
#include "entities/ym_insert.h"
#include "platform/gx/gx_void_list.h"

namespace {

// A member entity whose build_draw sets its box to a given one and counts the calls;
// a live counter proves that members are deleted exactly once.
int g_live = 0;

class Box_Entity : public YM_Drawable {
 public:
  // This constructor is the one place that raises g_live, while the destructor lowers it for every
  // instance. Clones must therefore be made through copy_to, which comes back here; an implicit
  // copy would leave the counter one too low. The box is set at once, so a member has a usable one
  // before any build_draw.
  Box_Entity(Gx_Pt lt, Gx_Pt rb, bool clonable = true) : lt_(lt), rb_(rb), clonable_(clonable) {
    ++g_live;
    rect().set_two_points(lt, rb);
  }
  ~Box_Entity() override { --g_live; }
  YM_ID object_id() const override { return kIdLine; }
  YM_Type object_type() const override { return kTypeGeom; }
  void build_draw() override {
    ++builds;
    rect().set_two_points(lt_, rb_);
  }
  // A non-clonable entity answers false before touching target, so a null target stays null and
  // the block's copy has nothing to add. With an existing target only the base class part is
  // copied; lt_ and rb_ are not carried over.
  bool copy_to(YM_Object*& target) override {
    if (!clonable_) return false;
    if (!target) target = new Box_Entity(lt_, rb_);
    return YM_Drawable::copy_to(target);
  }
  Gx_Pt lt_, rb_;
  bool clonable_;
  int builds = 0;
};

// An array insert: answers id 46 like the real one.
class Array_Insert : public YM_Insert {
 public:
  YM_ID object_id() const override { return kIdMinsert; }
};

// ascii() may give null, and building a std::string from null is undefined, so null is read as
// empty text.
std::string text(const YM_String& s) {
  return s.ascii() ? s.ascii() : "";
}

// Leaving z out still checks it, against 0.
void expect_pt(const Gx_Pt& p, double x, double y, double z = 0.0) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
}

TEST(Block, Defaults) {
  YM_Block b;
  EXPECT_EQ(static_cast<int>(b.object_id()), 7);
  EXPECT_EQ(static_cast<int>(b.object_type()), 1);
  expect_pt(b.base_pos(), 0, 0, 0);
  EXPECT_EQ(text(b.name()), "Block");
  EXPECT_EQ(text(b.desc()), "DESC");
  EXPECT_TRUE(b.tran().is_identity());
  EXPECT_EQ(b.object_list().count(), 0);
}

// The transform moves the base point to the origin: with base (10, 5), the point (11, 7) lands on
// (1, 2). An empty name is replaced by "noname", while the description is kept as given.
TEST(Block, BasePointAndTransform) {
  struct Case {
    const char* name;
    const char* expect;
  } cases[] = {{"", "noname"}, {"wall", "wall"}};
  for (const Case& c : cases) {
    YM_Block b(Gx_Pt(10, 5, 0), YM_String(c.name), YM_String("any"));
    EXPECT_EQ(text(b.name()), c.expect);
    EXPECT_EQ(text(b.desc()), "any");
    expect_pt(Gx_Pt(10, 5, 0) * b.tran(), 0, 0, 0);
    expect_pt(Gx_Pt(11, 7, 0) * b.tran(), 1, 2, 0);
  }
  YM_Block b;
  // Setting the base point later must also renew the transform, not just the stored point.
  b.base_pos(Gx_Pt(-3, 4, 2));
  expect_pt(b.base_pos(), -3, 4, 2);
  expect_pt(Gx_Pt(-3, 4, 2) * b.tran(), 0, 0, 0);
}

// Y grows upwards, so the union takes the smallest x and largest y for lt, and the largest x and
// smallest y for rb. The members give (0, 12) and (8, 0); subtracting the base point (1, 1) leaves
// (-1, 11) and (7, -1).
TEST(Block, BuildDrawBoxIsTheUnionRelativeToTheBasePoint) {
  YM_Block b(Gx_Pt(1, 1, 0), YM_String("B"), YM_String("d"));
  auto* m1 = new Box_Entity(Gx_Pt(0, 10), Gx_Pt(5, 0));
  auto* m2 = new Box_Entity(Gx_Pt(3, 12), Gx_Pt(8, 2));
  b.object_list().add_tail(m1);
  b.object_list().add_tail(m2);
  b.build_draw();
  expect_pt(b.rect().lt, -1, 11);
  expect_pt(b.rect().rb, 7, -1);
  EXPECT_EQ(m1->builds, 1);
  EXPECT_EQ(m2->builds, 1);
}

TEST(Block, BuildDrawWithoutMembersKeepsTheBox) {
  YM_Block b;
  b.rect().set_two_points(Gx_Pt(1, 2), Gx_Pt(3, 0));
  b.build_draw();
  expect_pt(b.rect().lt, 1, 2);
  expect_pt(b.rect().rb, 3, 0);
}

TEST(Block, WhichMembersAreRebuilt) {
  // The layers are declared outside the loop because members hold plain pointers to them and must
  // not outlive them.
  YM_Layer visible;  // the default layer is visible
  YM_Layer frozen;
  frozen.freeze(true);
  YM_Layer hidden;
  hidden.visibility(false);
  struct Case {
    YM_Layer* layer;
    unsigned short status;
    bool rebuilt;
    const char* what;
  } cases[] = {
      {&visible, 1, true, "visible layer"},
      {&visible, 0, true, "visible layer, hidden status: the layer decides"},
      {&frozen, 1, false, "frozen layer"},
      {&hidden, 1, false, "invisible layer"},
      {nullptr, 1, true, "no layer, normal"},
      {nullptr, 2, true, "no layer, selected"},
      {nullptr, 0, false, "no layer, hidden"},
  };
  for (const Case& c : cases) {
    YM_Block b;
    // The member's stale box differs from what build_draw would give: it still counts.
    auto* m = new Box_Entity(Gx_Pt(0, 4), Gx_Pt(4, 0));
    // Set after construction, which had already stored (0, 4); otherwise a skipped rebuild could
    // not be told from a real one.
    m->rect().set_two_points(Gx_Pt(10, 14), Gx_Pt(14, 10));
    m->general().layer(c.layer);
    m->flag(c.status);
    b.object_list().add_tail(m);
    b.build_draw();
    EXPECT_EQ(m->builds, c.rebuilt ? 1 : 0) << c.what;
    // The base point is the origin, so the block's lt equals the member's: (0, 4) after a rebuild,
    // (10, 14) when the rebuild was skipped.
    expect_pt(b.rect().lt, c.rebuilt ? 0 : 10, c.rebuilt ? 4 : 14);
  }
}

TEST(Block, DestructorDeletesItsMembers) {
  // The counter is shared by all tests in this file, so each test that reads it starts from zero.
  g_live = 0;
  {
    YM_Block b;
    b.object_list().add_tail(new Box_Entity(Gx_Pt(0, 1), Gx_Pt(1, 0)));
    b.object_list().add_tail(new Box_Entity(Gx_Pt(0, 1), Gx_Pt(1, 0)));
    EXPECT_EQ(g_live, 2);
  }
  EXPECT_EQ(g_live, 0);
}

TEST(Block, CopyToNullMakesADeepCopy) {
  g_live = 0;
  YM_Block src(Gx_Pt(2, 3, 0), YM_String("src"), YM_String("desc"));
  src.host_tags[0] = 7;
  auto* a = new Box_Entity(Gx_Pt(0, 1), Gx_Pt(1, 0));
  auto* skip = new Box_Entity(Gx_Pt(5, 6), Gx_Pt(6, 5), /*clonable=*/false);
  auto* c = new Box_Entity(Gx_Pt(2, 9), Gx_Pt(4, 3));
  src.object_list().add_tail(a);
  src.object_list().add_tail(skip);
  src.object_list().add_tail(c);
  // Gives the source a box of (-2, 6) to (4, -3), so that the default box checked on the copy
  // below cannot have come from the source.
  src.build_draw();

  YM_Object* target = nullptr;
  // A null target asks copy_to to allocate the block; the caller then owns it and deletes it
  // below.
  ASSERT_TRUE(src.copy_to(target));
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(static_cast<int>(target->object_id()), 7);
  YM_Block* copy = static_cast<YM_Block*>(target);
  EXPECT_EQ(text(copy->name()), "src");
  EXPECT_EQ(text(copy->desc()), "desc");
  expect_pt(copy->base_pos(), 2, 3, 0);
  expect_pt(Gx_Pt(2, 3, 0) * copy->tran(), 0, 0, 0);
  EXPECT_EQ(copy->host_tags[0], -1) << "header fields stay at their defaults";
  expect_pt(copy->rect().lt, 0, 0);  // rect left at its default
  ASSERT_EQ(copy->object_list().count(), 2) << "the member without a clone is skipped";
  auto* c0 = static_cast<Box_Entity*>(copy->object_list().get(0));
  auto* c1 = static_cast<Box_Entity*>(copy->object_list().get(1));
  EXPECT_NE(c0, a);
  EXPECT_NE(c1, c);
  expect_pt(c0->lt_, 0, 1);
  expect_pt(c1->lt_, 2, 9);
  EXPECT_EQ(src.object_list().count(), 3);
  EXPECT_EQ(src.object_list().get(0), a);
  // Three source members plus two clones. Deleting the copy takes only its two clones, which
  // brings the count back to 3.
  EXPECT_EQ(g_live, 5);
  delete copy;
  EXPECT_EQ(g_live, 3);
}

TEST(Block, CopyToExistingBlockTakesItsOwnFieldsAndKeepsMembersAndLinks) {
  YM_Block src(Gx_Pt(4, 4, 0), YM_String("src"), YM_String("sdesc"));
  YM_Block dst;
  auto* own = new Box_Entity(Gx_Pt(0, 1), Gx_Pt(1, 0));
  dst.object_list().add_tail(own);
  YM_Object_List holder;
  YM_Block neighbour;
  holder.add_tail(&dst);
  holder.add_tail(&neighbour);
  YM_Object* target = &dst;
  EXPECT_TRUE(src.copy_to(target));
  EXPECT_EQ(target, &dst);
  EXPECT_EQ(text(dst.name()), "src");
  expect_pt(Gx_Pt(4, 4, 0) * dst.tran(), 0, 0, 0);
  EXPECT_EQ(dst.object_list().count(), 1);
  EXPECT_EQ(dst.object_list().get(0), own);
  // The list link belongs to the target's place in its own list, so copying from an unlinked
  // source must not overwrite it.
  EXPECT_EQ(dst.next(), &neighbour);
  // Both entries are stack objects, and neighbour is destroyed before holder, so the list is
  // emptied while they still exist.
  holder.remove_all();
}

TEST(Block, CopyConstructionSharesMembersWithoutOwningThem) {
  g_live = 0;
  // Allocated on the heap so that the owner can be deleted after the copies have gone, showing
  // that the shared member survived them.
  auto* src = new YM_Block;
  src->object_list().add_tail(new Box_Entity(Gx_Pt(0, 1), Gx_Pt(1, 0)));
  {
    YM_Block view(*src);
    EXPECT_EQ(view.object_list().get_head(), src->object_list().get_head());
    YM_Block assigned;
    assigned.object_list().add_tail(new Box_Entity(Gx_Pt(0, 1), Gx_Pt(1, 0)));
    EXPECT_EQ(g_live, 2);
    assigned = *src;  // its own member is released first
    EXPECT_EQ(g_live, 1);
    EXPECT_EQ(assigned.object_list().count(), 1);
  }
  EXPECT_EQ(g_live, 1) << "copies do not delete the shared members";
  delete src;
  EXPECT_EQ(g_live, 0);
}

TEST(Block, GetInsertList) {
  YM_Drawing dwg;
  auto* blk = new YM_Block(Gx_Pt(), YM_String("Door"), YM_String(""));
  auto* other = new YM_Block(Gx_Pt(), YM_String("Window"), YM_String(""));
  dwg.block_list().add_tail(blk);
  dwg.block_list().add_tail(other);

  Gx_Void_List out;
  // A leftover entry shows that the list is cleared even when the search finds nothing.
  out.add(nullptr);  // emptied first
  EXPECT_FALSE(blk->get_insert_list(&dwg, out));
  EXPECT_EQ(out.count, 0);

  auto* i1 = new YM_Insert(Gx_Pt(1, 1), 0, 1, 1, 1);
  i1->block(blk);
  auto* i2 = new YM_Insert(Gx_Pt(2, 2), 0, 1, 1, 1);
  i2->block(other);
  // Refers to the same block as i1 and i3 but has another object id, so it must be left out of the
  // result.
  auto* arr = new Array_Insert;
  arr->block(blk);
  auto* line = new Box_Entity(Gx_Pt(0, 1), Gx_Pt(1, 0));
  auto* i3 = new YM_Insert(Gx_Pt(3, 3), 0, 1, 1, 1);
  i3->block(blk);
  for (YM_Object* o : std::initializer_list<YM_Object*>{i1, i2, arr, line, i3})
    dwg.open_obj_list().add_tail(o);

  EXPECT_TRUE(blk->get_insert_list(&dwg, out));
  // Of the five open objects, i2 names another block, arr is an array insert and line is no
  // insert, which leaves i1 and i3 in drawing order.
  ASSERT_EQ(out.count, 2);
  EXPECT_EQ(out.get(0), i1);
  EXPECT_EQ(out.get(1), i3);
  // A null drawing is answered with false, and the two entries from the previous call are still
  // cleared.
  EXPECT_FALSE(blk->get_insert_list(nullptr, out));
  EXPECT_EQ(out.count, 0);
}

TEST(BlockName, ResolvesWithoutRegardToAsciiCase) {
  YM_Drawing dwg;
  auto* blk = new YM_Block;  // "Block"
  dwg.block_list().add_tail(blk);
  struct Case {
    const char* name;
    bool found;
  } cases[] = {{"BLOCK", true}, {"block", true}, {"Block", true}, {"Blocks", false}, {"", false}};
  // "Blocks" shows that the whole name has to match, not just its beginning. The name object keeps
  // the spelling it was given, even when it finds a block spelled differently.
  for (const Case& c : cases) {
    YM_Block_Name bn(dwg, c.name);
    EXPECT_EQ(bn.block(), c.found ? blk : nullptr) << c.name;
    EXPECT_EQ(text(bn.name()), c.name);
    EXPECT_EQ(static_cast<int>(bn.object_id()), 9);
  }
  EXPECT_EQ(dwg.find_block(nullptr), nullptr);
  YM_Block_Name empty;
  EXPECT_EQ(empty.block(), nullptr);
}

TEST(BlockRecords, BeginAndEnd) {
  YM_Block_Begin bb(Gx_Pt(1, 2, 3), "name", YM_String("d"));
  EXPECT_EQ(static_cast<int>(bb.object_id()), 6);
  expect_pt(bb.base_pos(), 1, 2, 3);
  EXPECT_EQ(text(bb.name()), "name");
  YM_Block_Begin copy(bb);
  EXPECT_EQ(text(copy.desc()), "d");
  YM_Block_End be;
  EXPECT_EQ(static_cast<int>(be.object_id()), 8);
}

TEST(NamedView, DefaultsCornersAndCopy) {
  YM_Named_View v;
  EXPECT_EQ(static_cast<int>(v.object_id()), 63);
  EXPECT_EQ(static_cast<int>(v.object_type()), 4);
  EXPECT_FALSE(v.is_drawable());
  expect_pt(v.lt(), 0, 0, 0);
  expect_pt(v.rb(), 0, 0, 0);
  EXPECT_EQ(v.name().length(), 0);

  v.lt(Gx_Pt(1, 9));
  v.rb(Gx_Pt(8, 2));
  v.name() = "plan";
  YM_Named_View copy(v);
  expect_pt(copy.lt(), 1, 9);
  expect_pt(copy.rb(), 8, 2);
  EXPECT_EQ(text(copy.name()), "plan");

  YM_Object* target = nullptr;
  // Success is reported although nothing was allocated, so a caller has to test target as well as
  // the result before using it.
  EXPECT_TRUE(v.copy_to(target));
  EXPECT_EQ(target, nullptr) << "no clone for undo snapshots";
  EXPECT_DOUBLE_EQ(v.get_real(-1), 0.0);
}

}  // namespace

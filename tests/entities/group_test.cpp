// Groups and embedded groups: property codes, forwarding to the first hatch, ownership of
// members, copies, undo of every recording writer and transform, pick and pictures.

#include "entities/ym_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_circle.h"
#include "entities/ym_embed.h"
#include "entities/ym_line.h"
#include "entities/ym_solid.h"
#include "hatch/ym_hatch.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::rgb;

// A line that counts the live instances of its class (clones are plain lines).
struct Counted_Line : YM_Line {
  // Shared by the whole test program, so a count left over from an earlier test would spoil the
  // next one. SetUp sets it back to zero for that reason.
  static int live;
  Counted_Line(const Gx_Pt& a, const Gx_Pt& b) : YM_Line(a, b) { ++live; }
  // The base destructor is virtual, so a delete through a YM_Drawable pointer still gets here and
  // the count drops whoever deletes the line.
  ~Counted_Line() override { --live; }
};
int Counted_Line::live = 0;

// Corners run from (x, y) along x first, then up: square_loop(1, 1, 2) gives (1,1), (3,1), (3,3),
// (1,3). The loop comes from new, and hatch() passes it straight on to loop_add.
Gx_Loop* square_loop(double x, double y, double s) {
  const Gx_Pt pts[] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
  return new Gx_Loop(pts, 4);
}

// Fixture for groups and embedded groups. The helpers make members that are already built,
// container() puts them in a group held by the drawing, and embed_members_ remembers those that
// nobody else would free.
class Group_Test : public entity_test::Entity_Fixture {
 protected:
  void SetUp() override {
    Entity_Fixture::SetUp();
    Counted_Line::live = 0;
  }
  // The remembered members are freed before the base teardown. Only embedded groups put entries in
  // that list; members of a plain group are freed by the group itself, and deleting them here too
  // would free them twice.
  void TearDown() override {
    // An embedded group deletes no member it was given: the test does.
    for (YM_Drawable* m : embed_members_) delete m;
    Entity_Fixture::TearDown();
  }

  // A built line, circle or hatch that only the caller holds (in no list).
  YM_Line* line(double x0, double y0, double x1, double y1) {
    // Built at once, because the box a container computes in its own build_draw comes from the
    // members' drawn geometry. The caller owns the result until it goes into a list or group.
    auto* l = new YM_Line(Gx_Pt(x0, y0), Gx_Pt(x1, y1));
    l->build_draw();
    return l;
  }
  YM_Circle* circle(double x, double y, double r) {
    auto* c = new YM_Circle(Gx_Pt(x, y), r);
    c->build_draw();
    return c;
  }
  // The loop and the pattern name are both set before build_draw, so the build works from the
  // final boundary and pattern. The square covers x to x + s and y to y + s.
  YM_Hatch* hatch(const char* name, double x, double y, double s) {
    auto* h = new YM_Hatch();
    h->loop_add(square_loop(x, y, s));
    h->get_hatchtype()->name() = name;
    h->build_draw();
    return h;
  }
  // A group in the drawing's entity list holding the given members (owned by it).
  template <class C = YM_Group>
  C* container(std::initializer_list<YM_Drawable*> members) {
    // The container joins the drawing first and gets its members afterwards, so the members stay
    // out of the entity list unless the test has added them there itself.
    auto* g = new C();
    drawing().add_object(g);
    for (YM_Drawable* m : members) {
      g->object_list().add(m);
      // A linked member is already held by a list that will free it, as `shared` is in the undo
      // tests. Remembering it here would delete it a second time in TearDown.
      if (g->object_id() == YM_Object::kIdEmbed && !m->is_linked()) embed_members_.push_back(m);
    }
    // Built last, so that the box takes in all the members just added.
    g->build_draw();
    return g;
  }
  // The two containers each have their own object_list(), so the object id decides which cast is
  // valid. Anything that is not a group is taken to be an embedded group; pass no other class.
  YM_Drawable* member(YM_Drawable& c, int i) {
    Gx_Void_List& list = c.object_id() == YM_Object::kIdGroup
                             ? static_cast<YM_Group&>(c).object_list()
                             : static_cast<YM_Embed&>(c).object_list();
    return static_cast<YM_Drawable*>(list.get(i));
  }

 private:
  std::vector<YM_Drawable*> embed_members_;
};

// ---- property codes --------------------------------------------------------------------

TEST_F(Group_Test, CodesOfBothContainers) {
  // Both classes go through the same assertions, and the few places where they differ test
  // `embed`.
  for (int embed = 0; embed < 2; ++embed) {
    SCOPED_TRACE(embed ? "embed" : "group");
    // The cast gives both arms of the conditional a common pointer type, since YM_Embed* and
    // YM_Group* do not convert to each other.
    YM_Drawable* c =
        embed ? static_cast<YM_Drawable*>(container<YM_Embed>({line(0, 0, 4, 2), line(6, 3, 7, 4)}))
              : container({line(0, 0, 4, 2), line(6, 3, 7, 4)});
    EXPECT_EQ(c->object_type(), YM_Object::kTypeGroup);
    EXPECT_EQ(c->object_id(), embed ? YM_Object::kIdEmbed : YM_Object::kIdGroup);
    // The members span (0,0)-(4,2) and (6,3)-(7,4), so the box runs from (0,0) to (7,4): centre
    // (3.5, 2), width 7, height 4.
    EXPECT_EQ(c->get_point(ym_entity_code::kBoxCentre), Gx_Pt(3.5, 2, 0));
    EXPECT_EQ(c->get_point(ym_entity_code::kBoxCentre2), Gx_Pt(3.5, 2, 0));
    // The left-top corner pairs the smallest x with the largest y, because y points up here.
    EXPECT_EQ(c->get_point(ym_entity_code::kBoxLt), Gx_Pt(0, 4, 0));
    EXPECT_EQ(c->get_point(ym_entity_code::kBoxMax), Gx_Pt(7, 4, 0));
    EXPECT_EQ(c->get_point(ym_entity_code::kBoxMin), Gx_Pt(0, 0, 0));
    // A container has no start point, and the unanswered code gives a default point instead of the
    // first member's start.
    EXPECT_EQ(c->get_point(ym_line_code::kStart), Gx_Pt());
    EXPECT_EQ(c->get_real(ym_entity_code::kBoxWidth), 7);
    EXPECT_EQ(c->get_real(ym_entity_code::kBoxHeight), 4);
    c->set_real(ym_entity_code::kLineScale, 2.5);
    EXPECT_EQ(c->get_real(ym_entity_code::kLineScale), 2.5);
    EXPECT_EQ(c->get_real(ym_circle_code::kCircumference), 0.0) << "no length of a container";
    EXPECT_EQ(c->get_real(ym_group_code::kPatternScale), 0.0) << "no hatch member";
    EXPECT_EQ(c->get_int(ym_entity_code::kDisplayWidthRead), 0);
    EXPECT_EQ(c->get_int(ym_entity_code::kColor), c->general().color());
    EXPECT_STREQ(c->get_string(ym_entity_code::kLayerName), "layer0");
    c->string() = "own";
    EXPECT_STREQ(c->get_string(ym_group_code::kPatternName), "own") << "the base answers";
    // Neither write may change the text: the first code is ignored, and a null string leaves "own"
    // in place.
    c->set_string(ym_group_code::kIgnoredString, "x");
    c->set_string(ym_entity_code::kOwnString, nullptr);
    EXPECT_STREQ(c->get_string(ym_entity_code::kOwnString), "own");
    // An int write reaches every member; the back colour only the container.
    c->set_int(ym_entity_code::kColor, 0x0000FF);
    EXPECT_EQ(c->general().color(), 0x0000FF);
    EXPECT_EQ(member(*c, 0)->general().color(), 0x0000FF);
    EXPECT_EQ(member(*c, 1)->general().color(), 0x0000FF);
    c->set_int(ym_group_code::kBackColor, 0x00FF00);
    EXPECT_EQ(
        embed ? static_cast<YM_Embed*>(c)->back_color() : static_cast<YM_Group*>(c)->back_color(),
        0x00FF00);
    EXPECT_EQ(member(*c, 0)->general().color(), 0x0000FF);
    EXPECT_EQ(c->general().color(), 0x0000FF);
  }
}

TEST_F(Group_Test, PatternCodesGoToTheFirstHatchFoundDepthFirst) {
  // The two hatches have different names and both start at scale 1, so a write that reached the
  // wrong one would show in the checks below.
  YM_Hatch* first = hatch("ANSI31", 0, 0, 4);
  YM_Hatch* second = hatch("ANSI32", 5, 0, 4);
  // (line, group{circle}, hatch): the walk comes back from the nested group.
  YM_Group* nested = container({circle(1, 1, 1)});
  YM_Group* g = container({line(0, 0, 1, 1), nested, first, second});
  drawing().open_obj_list().remove(nested);  // a member only
  EXPECT_EQ(g->find_hatch(), first);
  EXPECT_STREQ(g->get_string(ym_group_code::kPatternName), "ANSI31");
  // The scale is written and read back through the group, then read from both hatches: the first
  // has 3 and the second keeps 1.
  g->set_real(ym_group_code::kPatternScale, 3);
  EXPECT_EQ(first->GetHtScale(), 3);
  EXPECT_EQ(g->get_real(ym_group_code::kPatternScale), 3);
  EXPECT_EQ(second->GetHtScale(), 1);
  // Giving a definition also renames the pattern to "user_define". Setting a name afterwards
  // replaces that again, as the SOLID check shows.
  g->set_string(ym_group_code::kPatternDefinition, "45,0,0,0,1");
  EXPECT_STREQ(first->get_string(ym_hatch_code::kPatternName), "user_define");
  g->set_string(ym_group_code::kPatternName, "SOLID");
  EXPECT_STREQ(first->get_string(ym_hatch_code::kPatternName), "SOLID");
  EXPECT_STREQ(second->get_string(ym_hatch_code::kPatternName), "ANSI32");
  // A hatch inside a nested group comes before later hatches of the outer list.
  YM_Hatch* inner = hatch("INNER", 0, 0, 1);
  // `nested` sits at index 1 and `first` at index 2, so a hatch placed inside `nested` is now met
  // earlier in the walk.
  nested->object_list().add(inner);
  EXPECT_EQ(g->find_hatch(), inner);
  // The embedded group forwards nothing.
  auto* e = container<YM_Embed>({hatch("E", 0, 0, 1)});
  e->set_real(ym_group_code::kPatternScale, 5);
  EXPECT_EQ(static_cast<YM_Hatch*>(e->object_list().get(0))->GetHtScale(), 1);
  EXPECT_EQ(e->get_real(ym_group_code::kPatternScale), 0.0);
  e->string() = "mine";
  EXPECT_STREQ(e->get_string(ym_group_code::kPatternName), "mine");
}

// The lists end up as g = {c, c, g, other} and other = {g}. Each operation below has to finish on
// this graph and must not recurse for ever.
TEST_F(Group_Test, CyclesAndRepeatsGiveBoundedDocumentedResults) {
  YM_Circle* c = circle(0, 0, 1);
  YM_Group* g = container({c, c});
  g->object_list().add(g);  // the group among its own members
  YM_Group* other = container({g});
  g->object_list().add(other);  // and through another group
  // There is no hatch anywhere in the graph, so the search has to exhaust it, cycles included,
  // before it can answer null.
  EXPECT_EQ(g->find_hatch(), nullptr);
  g->set_int(ym_entity_code::kColor, 0x00FF00);
  EXPECT_EQ(c->general().color(), 0x00FF00);
  // The centre goes from (0,0) to (1,0). Moving the circle once per listing would put it at (2,0).
  g->translate(translate_transf(1, 0), 1);
  EXPECT_EQ(c->get_point(ym_circle_code::kCentre), Gx_Pt(1, 0, 0))
      << "a member listed twice moves once";
  // Building and painting walk the members as well, so both are run while the cycles are in place.
  g->build_draw();
  const auto paint = paint_on_dc(*g, entity_test::y_up_view(16, 2, 4, -4));
  EXPECT_TRUE(paint.balanced());
  YM_Object* clone = nullptr;
  ASSERT_TRUE(g->copy_to(clone));
  // Four entries are copied into three: the entry of g for itself adds nothing to the clone.
  auto* copy = static_cast<YM_Group*>(clone);
  EXPECT_EQ(copy->object_list().count, 3) << "two circle clones and the clone of `other`";
  delete copy;
  // Break the cycle through `other` the way a host would before deleting: `other` is in
  // the entity list and dies with the drawing; `g` (linked too) as well.
  other->object_list().remove_all();
}

// ---- ownership ---------------------------------------------------------------------------

TEST_F(Group_Test, OwnsExactlyWhatNoListAndNoStepHolds) {
  // The four lines differ in who holds them: `loose` and `undone` only the group, `listed` the
  // entity list as well, and `in_step` the undo step of its own creation.
  auto* loose = new Counted_Line(Gx_Pt(0, 0), Gx_Pt(1, 0));
  auto* listed = new Counted_Line(Gx_Pt(0, 1), Gx_Pt(1, 1));
  drawing().add_object(listed);
  auto* undone = new Counted_Line(Gx_Pt(0, 2), Gx_Pt(1, 2));
  // A creation that is undone: its step holds the line.
  recording(true);
  // The command wraps only the creation of in_step, so a single undo takes that line out of the
  // drawing without destroying it.
  begin_command("create");
  auto* in_step = new Counted_Line(Gx_Pt(0, 3), Gx_Pt(1, 3));
  drawing().add_object(in_step);
  end_command();
  Gx_Void_List touched;
  undo(touched);
  auto* g = new YM_Group();
  for (YM_Drawable* m : {static_cast<YM_Drawable*>(loose), static_cast<YM_Drawable*>(listed),
                         static_cast<YM_Drawable*>(in_step), static_cast<YM_Drawable*>(loose),
                         static_cast<YM_Drawable*>(undone)})
    g->object_list().add(m);
  // All four are alive before the delete; in_step survived its undo because the step keeps it.
  EXPECT_EQ(Counted_Line::live, 4);
  delete g;
  // The loose line (listed twice) and `undone` went once each; the others live.
  EXPECT_EQ(Counted_Line::live, 2);
  // `listed` is the tail again, since the undo removed in_step, which had been added after it.
  EXPECT_EQ(drawing().object_list().get_tail(), listed);
}

TEST_F(Group_Test, WithoutAnOperationTheGroupStillDeletesItsOwnMembers) {
  // The group is destroyed while no operation (and no drawing) is active.
  auto* g = new YM_Group();
  // Neither group is added to the drawing, so deleting g is all that can free the two lines and
  // the nested group.
  g->object_list().add(new Counted_Line(Gx_Pt(0, 0), Gx_Pt(1, 0)));
  YM_Group* nested = new YM_Group();
  nested->object_list().add(new Counted_Line(Gx_Pt(0, 1), Gx_Pt(1, 1)));
  nested->object_list().add(g);  // a cycle: g is in nested, nested in g
  g->object_list().add(nested);
  // The global is cleared only around the delete and put back before the last check, so that the
  // fixture finds its operation again in teardown.
  YM_Operation* saved = g_active_operation;
  g_active_operation = nullptr;
  EXPECT_EQ(Counted_Line::live, 2);
  delete g;
  g_active_operation = saved;
  // Both lines are gone, including the one in `nested`, so the delete went down through the cycle
  // and came to an end.
  EXPECT_EQ(Counted_Line::live, 0);
}

TEST_F(Group_Test, OpenGroupCollectsNewEntitiesAndTheDrawingFreesThem) {
  auto* g = new YM_Group();
  drawing().add_object(g);
  // The group waits for two entities. While open_group points to it, add_object puts new entities
  // in the group and not in the entity list; after the second one the drawing clears open_group by
  // itself.
  g->pending_count(2);
  drawing().open_group = g;
  drawing().add_object(line(0, 0, 1, 1));
  drawing().add_object(circle(3, 3, 1));
  EXPECT_EQ(drawing().open_group, nullptr);
  ASSERT_EQ(g->object_list().count, 2);
  g->build_draw();
  // The right edge is the circle's centre 3 plus its radius 1. The tolerance leaves room for a box
  // taken from the circle's drawn points; the bottom edge is the line's start at y 0, checked
  // exactly.
  EXPECT_NEAR(g->rect().rb.x, 4, 0.01);
  EXPECT_EQ(g->rect().rb.y, 0);
  // Only the group itself is counted, which shows that the line and the circle did not enter the
  // entity list.
  EXPECT_EQ(drawing().object_list().count(), 1);
}

// ---- copies ------------------------------------------------------------------------------

TEST_F(Group_Test, CopyIntoAnExistingGroup) {
  // The fields set below get values unlike the defaults, so a field that copy_to forgot would show
  // up in the target.
  YM_Group* src = container({line(0, 0, 1, 1), circle(5, 5, 1), line(2, 2, 3, 3)});
  src->FillDisplay(true);
  src->base_pt(Gx_Pt(1, 2));
  src->back_color(0x123456);
  src->scale(4);
  src->angle(0.5);
  src->get_hatchtype()->scale(7);
  src->get_hatchtype()->angle(8);
  auto* kept = new Counted_Line(Gx_Pt(0, 0), Gx_Pt(2, 0));
  drawing().add_object(kept);  // held by the entity list too
  auto* owned = new Counted_Line(Gx_Pt(0, 0), Gx_Pt(3, 0));
  YM_Group* dst = container({kept, owned});
  // copy_to takes the pointer by reference: a null pointer receives a new clone, while an existing
  // object is filled in place and the pointer stays as it was.
  YM_Object* target = dst;
  ASSERT_TRUE(src->copy_to(target));
  EXPECT_EQ(target, dst);
  ASSERT_EQ(dst->object_list().count, 3);
  // Of the two displaced members `owned` is deleted and `kept` survives, as the entity list holds
  // it. The new members are plain lines and do not count.
  EXPECT_EQ(Counted_Line::live, 1) << "the displaced member the group owned is deleted";
  EXPECT_EQ(drawing().object_list().find(kept) >= 0, true);
  EXPECT_TRUE(dst->GetFill());
  EXPECT_EQ(dst->base_pt(), Gx_Pt(1, 2));
  EXPECT_EQ(dst->back_color(), 0x123456);
  EXPECT_EQ(dst->scale(), 4);
  EXPECT_EQ(dst->angle(), 0.5);
  EXPECT_EQ(dst->get_hatchtype()->scale(), 7);
  EXPECT_EQ(dst->get_hatchtype()->angle(), 8);
  // The pattern settings are copied into the target's own object. Sharing one would let a change
  // to either group alter the other.
  EXPECT_NE(dst->get_hatchtype(), src->get_hatchtype());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(member(*dst, i), member(*src, i));
    EXPECT_EQ(member(*dst, i)->object_id(), member(*src, i)->object_id());
  }
  EXPECT_GT(static_cast<YM_Circle*>(member(*dst, 1))->edge().get_count(), 0)
      << "restored members are rebuilt";
  // Onto itself: nothing changes; another class is refused.
  YM_Object* self = src;
  ASSERT_TRUE(src->copy_to(self));
  EXPECT_EQ(src->object_list().count, 3);
  YM_Circle c(Gx_Pt(0, 0), 1);
  // The pointer is not null but refers to a circle, so the copy has to fail on the class and not
  // treat the target as a group.
  YM_Object* wrong = &c;
  EXPECT_FALSE(src->copy_to(wrong));
}

TEST_F(Group_Test, EmbedCopiesInPlaceAndOwnsOnlyItsClones) {
  auto* a = new Counted_Line(Gx_Pt(0, 0), Gx_Pt(1, 0));
  auto* b = new Counted_Line(Gx_Pt(0, 1), Gx_Pt(1, 1));
  // This embed is never added to the drawing, so the test deletes it, and its members, by hand.
  auto* e = new YM_Embed();
  e->object_list().add(a);
  e->object_list().add(b);
  e->base_pt(Gx_Pt(3, 3));
  e->general().color(0x0000FF);
  YM_Object* clone = nullptr;
  ASSERT_TRUE(e->copy_to(clone));
  auto* copy = static_cast<YM_Embed*>(clone);
  EXPECT_EQ(copy->object_list().count, 2);
  EXPECT_EQ(copy->base_pt(), Gx_Pt(3, 3));
  EXPECT_EQ(copy->general().color(), 0x0000FF);
  // In place into an existing embed with one member: only index 0 is copied.
  auto* target_line = new YM_Line(Gx_Pt(9, 9), Gx_Pt(10, 10));
  // The target lives on the stack and has one member against two in the source, which shows that
  // an in-place copy does not grow the target's list.
  YM_Embed other;
  other.object_list().add(target_line);
  YM_Object* into = &other;
  ASSERT_TRUE(e->copy_to(into));
  EXPECT_EQ(other.object_list().count, 1);
  // The end point (1, 0) is that of `a`, the source member at index 0, written into the existing
  // line without replacing it.
  EXPECT_EQ(target_line->get_point(ym_line_code::kEnd), Gx_Pt(1, 0, 0));
  delete copy;  // deletes its clones
  delete e;     // deletes no member it was given
  // The two are `a` and `b`. The clones are plain lines and never entered this count, so it proves
  // only that the originals are untouched.
  EXPECT_EQ(Counted_Line::live, 2);
  // Emptied before target_line is deleted, so that `other` holds no dangling pointer when it is
  // destroyed at the end of the test.
  other.object_list().remove_all();
  delete target_line;
  delete a;
  delete b;
}

// ---- undo of every recording writer and transform ---------------------------------------

// Every field of a container and of its members, as text (readable differences).
std::string describe(YM_Drawable& c) {
  // The texts are compared as a whole, so a field left out here is a field the undo tests cannot
  // notice. Add new container or member fields to this function.
  std::ostringstream os;
  auto pt = [&](const Gx_Pt& p) { os << "(" << p.x << "," << p.y << "," << p.z << ")"; };
  auto common = [&](YM_Drawable& e) {
    const YM_General& g = e.general();
    os << " id " << e.object_id() << " colour " << g.color() << " dw " << g.display_width()
       << " ls " << g.line_scale() << " w " << g.width() << " th " << g.thickness() << " layer "
       << g.layer() << " lt " << g.line_type() << " status " << e.status() << " rect ";
    // as_const picks the read-only overload of rect(), so describing an entity takes no writable
    // reference to its box.
    pt(std::as_const(e).rect().lt);
    pt(std::as_const(e).rect().rb);
    // Streaming a null char pointer is undefined behaviour, so an entity without a string is
    // written as a dash.
    os << " own " << (e.string().ascii() ? e.string().ascii() : "-");
  };
  common(c);
  Gx_Void_List* members = nullptr;
  if (c.object_id() == YM_Object::kIdGroup) {
    auto& g = static_cast<YM_Group&>(c);
    os << " fill " << g.GetFill() << " scale " << g.scale() << " angle " << g.angle() << " back "
       << g.back_color() << " pattern " << g.get_hatchtype()->scale() << "/"
       << g.get_hatchtype()->angle() << " base ";
    pt(g.base_pt());
    members = &g.object_list();
  } else {
    auto& e = static_cast<YM_Embed&>(c);
    os << " back " << e.back_color() << " base ";
    pt(e.base_pt());
    members = &e.object_list();
  }
  os << "\n members " << members->count;
  // The same point and radius codes are asked of each member whatever its class. Together with the
  // id and box from common(), that shows a move, a resize or a swap for another class.
  for (void* p : *members) {
    auto* m = static_cast<YM_Drawable*>(p);
    os << "\n ";
    common(*m);
    os << " p1 ";
    pt(m->get_point(ym_line_code::kStart));
    os << " p2 ";
    pt(m->get_point(ym_line_code::kEnd));
    os << " r " << m->get_real(ym_circle_code::kRadius);
  }
  return os.str();
}

// One way of changing a container, run by Group_Undo. `embed` decides which container the test
// builds, so `change` may cast to that class without checking.
struct Undo_Case {
  const char* name;
  bool embed;
  bool same_members;  // the restore copies in place (member identities kept)
  // Makes the recorded change (recording is on, inside a command).
  std::function<void(YM_Drawable& c, YM_Undo_Redo& rec)> change;
};
void PrintTo(const Undo_Case& c, std::ostream* os) {
  *os << c.name;
}

// The recorder gets both directions up front: for a move by (3, -2), undo applies (-3, 2) and redo
// (3, -2). Call it inside a command with recording on, and rebuild afterwards because the
// description includes the box.
void record_tran(YM_Drawable& c, YM_Undo_Redo& rec, const Gx_Tran& t, short mode) {
  Gx_Void_List objects;
  objects.add(&c);
  rec.rec_tran(objects, t.inverse(), t, 0);
  c.translate(t, mode);
  c.build_draw();
}

class Group_Undo : public Group_Test, public ::testing::WithParamInterface<Undo_Case> {};

// The container is described before and after the change. Undo has to bring back the first text
// and redo the second, so both directions are tested for each case.
TEST_P(Group_Undo, RestoresEveryFieldAndRedoesTheChange) {
  const Undo_Case& uc = GetParam();
  // `shared` ends up at index 2 in both containers, after the line and the circle; the identity
  // check below relies on that position.
  auto* shared = line(0, 5, 2, 6);
  drawing().add_object(shared);  // a member the entity list holds too
  YM_Drawable* c = uc.embed ? static_cast<YM_Drawable*>(
                                  container<YM_Embed>({line(0, 0, 4, 2), circle(6, 3, 1), shared}))
                            : container({line(0, 0, 4, 2), circle(6, 3, 1), shared});
  // Only the group gets a hatch, as index 3. It is added after container() has built the group,
  // hence the second build_draw.
  if (!uc.embed) static_cast<YM_Group*>(c)->object_list().add(hatch("ANSI31", 1, 1, 2));
  c->build_draw();
  const std::string before = describe(*c);
  // Recording starts only now, so the one undo below reverts the change and not the building of
  // the container.
  recording(true);
  begin_command(uc.name);
  uc.change(*c, *recorder());
  end_command();
  const std::string after = describe(*c);
  // Without this guard a case that changed nothing would pass the undo and redo checks without
  // testing them.
  ASSERT_NE(before, after) << "the case changes something";
  Gx_Void_List touched;
  undo(touched);
  // Undo restores the data but the drawn geometry may be stale. The touched entities are rebuilt
  // first because the text contains their boxes.
  for (void* p : touched) static_cast<YM_Drawable*>(p)->build_draw();
  EXPECT_EQ(describe(*c), before);
  if (uc.same_members) {
    EXPECT_EQ(member(*c, 2), shared) << "a member the list holds keeps its identity";
  }
  // The list is reused, so it is emptied to hold only what redo reports.
  touched.remove_all();
  recorder()->redo(touched);
  for (void* p : touched) static_cast<YM_Drawable*>(p)->build_draw();
  EXPECT_EQ(describe(*c), after);
}

void group_setters(YM_Drawable& c, YM_Undo_Redo&) {
  // One snapshot (the display-width read code only records it), then direct setters.
  c.set_int(ym_entity_code::kDisplayWidthRead, 0);
  auto& g = static_cast<YM_Group&>(c);
  g.FillDisplay(true);
  g.scale(3);
  g.angle(1);
  g.back_color(7);
  g.get_hatchtype()->scale(5);
  g.get_hatchtype()->angle(6);
  g.general().line_scale(2);
  g.general().width(0.7);
  // A member is changed directly too, so the snapshot taken from the container has to cover its
  // members' fields as well as its own.
  static_cast<YM_Drawable*>(g.object_list().get(0))->general().color(0x00FFFF);
}

void members_replaced(YM_Drawable& c, YM_Undo_Redo&) {
  // The snapshot must come before the member is deleted below, while its state can still be
  // recorded.
  c.set_int(ym_entity_code::kDisplayWidthRead, 0);
  auto& g = static_cast<YM_Group&>(c);
  // One owned member swapped for a new one of another class, and one more added.
  auto* first = static_cast<YM_Drawable*>(g.object_list().remove_head());
  delete first;
  auto* added = new YM_Circle(Gx_Pt(9, 9), 2);
  added->build_draw();
  // Index 0 changes from a line to a circle and the count grows from 4 to 5. Undo cannot copy back
  // in place, so the case sets same_members to false.
  g.object_list().addHead(added);
  auto* more = new YM_Line(Gx_Pt(-3, -3), Gx_Pt(-1, -1));
  more->build_draw();
  g.object_list().add(more);
  g.build_draw();
}

// The embedded group's counterpart of group_setters, with fewer writes because the class has no
// fill, scale, angle or pattern.
void embed_setters(YM_Drawable& c, YM_Undo_Redo&) {
  c.set_int(ym_entity_code::kDisplayWidthRead, 0);
  auto& e = static_cast<YM_Embed&>(c);
  e.back_color(9);
  e.general().color(0x00FFFF);
  static_cast<YM_Drawable*>(e.object_list().get(0))->general().color(0xFF00FF);
}

// Cases that go through set_int or base_pt rely on those writers to record themselves. The
// transform cases use record_tran, since the translation has to be recorded by the caller.
const Undo_Case kUndoCases[] = {
    {"GroupColour", false, true,
     [](YM_Drawable& c, YM_Undo_Redo&) { c.set_int(ym_entity_code::kColor, 0x00FF00); }},
    {"GroupBackColour", false, true,
     [](YM_Drawable& c, YM_Undo_Redo&) { c.set_int(ym_group_code::kBackColor, 0x123456); }},
    {"GroupDisplayWidth", false, true,
     [](YM_Drawable& c, YM_Undo_Redo&) { c.set_int(ym_entity_code::kDisplayWidth, 3); }},
    {"GroupBasePoint", false, true,
     [](YM_Drawable& c, YM_Undo_Redo&) { static_cast<YM_Group&>(c).base_pt(Gx_Pt(4, 5)); }},
    {"GroupSetters", false, true, group_setters},
    {"GroupMembersReplaced", false, false, members_replaced},
    {"GroupMove", false, true,
     [](YM_Drawable& c, YM_Undo_Redo& r) { record_tran(c, r, translate_transf(3, -2), 1); }},
    {"GroupMirror", false, true,
     [](YM_Drawable& c, YM_Undo_Redo& r) {
       // A reflection is its own inverse, so undo and redo apply the same matrix here.
       record_tran(c, r, reflect_transf(Gx_Vec(1, 0, 0)), 0);
     }},
    {"GroupRotate", false, true,
     [](YM_Drawable& c, YM_Undo_Redo& r) { record_tran(c, r, rotate_transf(M_PI / 2), 0); }},
    {"EmbedColour", true, true,
     [](YM_Drawable& c, YM_Undo_Redo&) { c.set_int(ym_entity_code::kColor, 0x00FF00); }},
    {"EmbedBackColour", true, true,
     [](YM_Drawable& c, YM_Undo_Redo&) { c.set_int(ym_group_code::kBackColor, 0x123456); }},
    {"EmbedBasePoint", true, true,
     [](YM_Drawable& c, YM_Undo_Redo&) { static_cast<YM_Embed&>(c).base_pt(Gx_Pt(4, 5)); }},
    {"EmbedSetters", true, true, embed_setters},
    {"EmbedMove", true, true,
     [](YM_Drawable& c, YM_Undo_Redo& r) { record_tran(c, r, translate_transf(3, -2), 1); }},
};

INSTANTIATE_TEST_SUITE_P(Writers, Group_Undo, ::testing::ValuesIn(kUndoCases),
                         [](const ::testing::TestParamInfo<Undo_Case>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and use only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// ---- pick, key points and pictures -------------------------------------------------------

TEST_F(Group_Test, PickAnswersInsideTheBoxWithTheCursor) {
  // The box is (0,0)-(7,4) with a gap between the two lines, so (5, 1) is inside the box but on
  // neither member.
  YM_Group* g = container({line(0, 0, 4, 2), line(6, 3, 7, 4)});
  Gx_Pt_List picked;
  Gx_Pt snapped;
  // 77 is an arbitrary marker that shows whether pick writes to the snap type.
  int type = 77, sub = 0;
  // The cast makes the comparison hold even if the returned type is a signed char, where 0xFF
  // would read as -1.
  EXPECT_EQ(static_cast<unsigned char>(g->pick(Gx_Pt(5, 1), picked, 0.0, snapped, type, sub)),
            0xFF);
  EXPECT_EQ(snapped, Gx_Pt(5, 1));
  EXPECT_EQ(type, 77) << "the snap type is left";
  // The point is 0.5 to the right of the box and 10.0 is passed, yet the answer is still a miss.
  EXPECT_EQ(g->pick(Gx_Pt(7.5, 1), picked, 10.0, snapped, type, sub), 0) << "no tolerance";
  EXPECT_NE(g->pick(Gx_Pt(7, 4), picked, 0.0, snapped, type, sub), 0) << "edges count";
  // With the box stored upside down, the y range is ordered only while g_y_dir is false.
  g->rect().set_two_points(Gx_Pt(0, 0), Gx_Pt(7, 4));
  // The stored corners now have the top at 0 and the bottom at 4. Taken as they stand they form an
  // empty y range, so y = 1 misses.
  EXPECT_EQ(g->pick(Gx_Pt(5, 1), picked, 0.0, snapped, type, sub), 0);
  g_y_dir = false;
  EXPECT_NE(g->pick(Gx_Pt(5, 1), picked, 0.0, snapped, type, sub), 0);
}

TEST_F(Group_Test, PaintsMembersInTheirColoursAndKeyPointsAtTheCorners) {
  YM_Line* a = line(1, 1, 10, 1);
  a->general().color(0x0000FF);
  YM_Line* b = line(1, 5, 10, 5);
  b->general().color(0x00FF00);
  YM_Group* g = container({a, b});
  g->general().color(0xFF0000);
  const auto surface = paint_on_surface(*g, entity_test::y_up_view(16));
  EXPECT_TRUE(surface.balanced());
  // Row 0 is at the top of the 16-pixel picture, so y = 1 lands on row 14 and y = 5 on row 10.
  EXPECT_EQ(surface.pixels.at(5, 14), rgb(0x0000FF));
  EXPECT_EQ(surface.pixels.at(5, 10), rgb(0x00FF00));
  EXPECT_EQ(entity_test::count_pixels(surface.pixels, rgb(0xFF0000)), 0);
  // Selected: the members take the container's status; with a layer they keep their
  // colours.
  g->flag(2);
  // The picture is not needed; painting is what passes the selected status on to the members.
  paint_on_surface(*g, entity_test::y_up_view(16));
  EXPECT_TRUE(a->is_selected());
  EXPECT_TRUE(b->is_selected());
  // A selected group without a layer leaves the colour the view chose (here its own).
  g->general().layer(nullptr);
  const auto plain = paint_on_surface(*g, entity_test::y_up_view(16));
  EXPECT_EQ(plain.pixels.at(5, 14), rgb(0xFF0000));
  EXPECT_EQ(plain.pixels.at(5, 10), rgb(0xFF0000));
  // Key points: a filled 7 x 7 square at each corner of the box.
  HDC dc = ym_win::create_recording_dc(40, 40);
  HPEN pen = CreatePen(PS_SOLID, 1, 0x000000);
  HGDIOBJ old = SelectObject(dc, pen);
  Gx_Qdc none;
  g->draw_key_point(dc, none, entity_test::y_up_view(40, 2, 4, -4));
  const auto px = ym_win::dc_pixels(dc);
  // Four squares of 49 pixels make 196. The sum is exact only because they do not overlap and all
  // lie within the 40 x 40 picture.
  EXPECT_EQ(entity_test::count_painted(px, 0xFFFFFF), 4 * 49);
  // The old pen goes back first, because a GDI object must not be deleted while it is selected in
  // a DC.
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteDC(dc);
  g->draw_key_point(nullptr, none, entity_test::identity_view());  // nothing, no crash
}

TEST_F(Group_Test, FilledGroupIsOnePathInTheGroupColourAndWhiteFillsBlack) {
  // Two circles, one inside the other: one path, filled even-odd (the inner one a hole).
  YM_Group* g = container({circle(8, 8, 6), circle(8, 8, 2)});
  g->FillDisplay(true);
  g->general().color(0x0000FF);
  const auto paint = paint_on_dc(*g, entity_test::y_up_view(16), 16, 16, 0x00FF00);
  EXPECT_TRUE(paint.balanced());
  // Column 4 is about 4 units left of the centre, between the radii 2 and 6. Pixel (8, 7) is at
  // the centre, inside the inner circle, and (0, 0) lies outside both.
  EXPECT_EQ(paint.pixels.at(4, 7), rgb(0x0000FF)) << "the ring is filled";
  EXPECT_EQ(paint.pixels.at(8, 7), 0xFFFFFFu) << "the inner circle is a hole";
  EXPECT_EQ(paint.pixels.at(0, 0), 0xFFFFFFu);
  // One call for both circles matters: filling them one after the other would paint over the hole.
  EXPECT_EQ(entity_test::calls_named(paint.calls, "StrokeAndFillPath").size(), 1u);
  // White is filled black.
  g->general().color(0xFFFFFF);
  const auto white = paint_on_dc(*g, entity_test::y_up_view(16), 16, 16, 0x00FF00);
  EXPECT_EQ(white.pixels.at(4, 7), 0x000000u);
  // Into the surface: on its memory DC, each member outlined in its own colour.
  g->general().color(0x0000FF);
  // The outer circle gets a colour of its own, while the ring is still expected in the group's
  // colour: members affect the outline, not the fill.
  static_cast<YM_Drawable*>(g->object_list().get(0))->general().color(0x00FF00);
  const auto surface = paint_on_surface(*g, entity_test::y_up_view(16));
  EXPECT_TRUE(surface.balanced());
  EXPECT_EQ(surface.pixels.at(4, 7), rgb(0x0000FF));
  EXPECT_EQ(surface.pixels.at(8, 7), background_pixel());
}

TEST_F(Group_Test, WhileRubberingAHatchMemberShowsOnlyItsBox) {
  YM_Hatch* h = hatch("ANSI31", 2, 2, 10);
  h->general().color(0x0000FF);
  YM_Group* g = container({h});
  const auto full = paint_on_dc(*g, entity_test::y_up_view(16));
  EXPECT_GT(entity_test::count_painted(full.pixels, 0xFFFFFF), 20);
  // The flag is global, so it is set for this one paint and cleared before the checks.
  g_is_rubbering = true;
  const auto rubber = paint_on_dc(*g, entity_test::y_up_view(16), 16, 16, 0x000000);
  g_is_rubbering = false;
  // The outline of the 10 x 10 box, corners once: 40 pixels, nothing inside.
  EXPECT_EQ(entity_test::count_painted(rubber.pixels, 0xFFFFFF), 40);
  // The box covers 11 pixels a side, which gives 4 x 11 - 4 = 40 on the outline. This pixel is
  // well inside it, where the pattern would be drawn.
  EXPECT_EQ(rubber.pixels.at(7, 7), 0xFFFFFFu);
}

}  // namespace

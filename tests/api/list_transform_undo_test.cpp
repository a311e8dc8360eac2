// Mirror, rotate and scale of lists: the undo table (every kind inside a command: undo
// gives every field back, redo the result, a later command discards the redo side), the
// history steps each call leaves, images turned from their kept picture, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "core/ym_cmd_list.h"
#include "core/ym_command.h"
#include "core/ym_property_codes.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_arc.h"
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_group.h"
#include "entities/ym_image.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "entities/ym_point.h"
#include "entities/ym_polygon.h"
#include "entities/ym_polyline.h"
#include "entities/ym_solid.h"
#include "hatch/ym_hatch.h"
#include "platform/gx/gx_loop.h"
#include "platform/image/ximage.h"
#include "tests/api/list_fixture.h"
#include "text/ym_arc_text.h"
#include "text/ym_mtext.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"
#include "text/ym_tolerance.h"
#include "text/ym_trace_text.h"

namespace {

using api_list_test::List_Fixture;
// Checks what list transforms leave in entity data and in the command history. List_Transform
// supplies a drawing with one entity of each kind and turns the whole entity list into a vector of
// numbers, so a test can compare states before a call, after it, after undo and after redo. Field
// tests follow single kinds through known angles, factors and pixels. The bad-input cases expect a
// call to return false while drawing and history stay as they were. Tests that undo first switch
// recording on, open a command, make the call and close the command.
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A bitmap of w x h pixels, each a colour of its own (x, y from the bottom).
CxImage* pattern_bitmap(long w, long h) {
  auto* img = new CxImage();
  img->Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24);
  // The y term goes into the low byte, which is red in a COLORREF, and may carry into green: (7,
  // 3) gets 0x808080 + 0xC0 = 0x808140. For the small bitmaps used here the colours still differ
  // from each other, so a single misplaced pixel shows.
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x)
      img->SetPixelColor(x, y, static_cast<COLORREF>(0x101010 * (x + 1) + 0x40 * y));
  return img;
}

// Packs red into the low byte as COLORREF does, the order that pattern_bitmap() writes. Alpha is
// not packed, so two pixels compare by colour alone.
COLORREF pixel(const CxImage& img, long x, long y) {
  const RGBQUAD q = img.GetPixelColor(x, y, false);
  return static_cast<COLORREF>(q.rgbRed | (q.rgbGreen << 8) | (q.rgbBlue << 16));
}

class List_Transform : public List_Fixture {
 protected:
  // Gives the entity the size in drawing units that the bitmap has in pixels, so one number serves
  // for both checks: a quarter turn of an 8 x 4 image must give 4 x 8 either way.
  YM_Image* image(long w, long h, const Gx_Pt& at) {
    auto* img = new YM_Image();
    img->image(pattern_bitmap(w, h));
    img->width(static_cast<double>(w));
    img->height(static_cast<double>(h));
    img->center(at);
    return add(img);
  }
  // One entity of every kind the functions transform, built and in the drawing.
  std::vector<YM_Drawable*> one_of_each() {
    // Twenty entities in all. Only those passed to add() count; the block's line and the group's
    // line are members and get no entry of their own, in the list or in the history.
    std::vector<YM_Drawable*> out;
    out.push_back(add(new YM_Line(Gx_Pt(1, 2), Gx_Pt(5, 3))));
    auto* lines = new YM_Lines(0);
    const Gx_Pt v[] = {{0, 0}, {3, 1}, {4, 5}};
    lines->init(3, v);
    out.push_back(add(lines));
    out.push_back(add(new YM_Point(Gx_Pt(2, 7))));
    out.push_back(add(new YM_Circle(Gx_Pt(3, 3), 2)));
    out.push_back(add(new YM_Arc(Gx_Pt(4, 1), 3, 0.2, 2.5)));
    out.push_back(add(new YM_Ellipse(Gx_Pt(6, 2), 4, 1.5, 0.3)));
    out.push_back(add(new YM_Ellipse_Arc(Gx_Pt(1, 6), 3, 2, 0.7, 0.4, 4.0, Gx_Pt(), Gx_Pt())));
    auto* pv = new YM_Pline_Pos[3];
    pv[0].point = {0, 0};
    pv[0].bulge = 0.5;
    pv[0].start_width = 0.2;
    pv[1].point = {4, 0};
    pv[2].point = {4, 4};
    out.push_back(add(new YM_Polyline(false, 3, pv)));
    out.push_back(add(new YM_Solid(Gx_Pt(0, 0), Gx_Pt(2, 0), Gx_Pt(2, 1), Gx_Pt(0, 1))));
    auto* polygon = new YM_Polygon();
    polygon->center(Gx_Pt(5, 5));
    polygon->set_int(ym_polygon_code::kCount, 7);
    out.push_back(add(polygon));
    auto* block = new YM_Block(Gx_Pt(0, 0), YM_String("b"), YM_String("d"));
    drawing().block_list().add_tail(block);
    auto* member = new YM_Line(Gx_Pt(0, 0), Gx_Pt(2, 1));
    member->build_draw();
    block->object_list().add_tail(member);
    block->build_draw();
    auto* insert = new YM_Insert(Gx_Pt(3, 4), 0.25, 2, 1.5, 1);
    insert->block(block);
    out.push_back(add(insert));
    auto* hatch = new YM_Hatch();
    const Gx_Pt sq[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    hatch->loop_add(new Gx_Loop(sq, 4));
    hatch->get_hatchtype()->name() = "ANSI31";
    hatch->get_hatchtype()->angle(45);
    out.push_back(add(hatch));
    out.push_back(image(6, 3, Gx_Pt(8, 8)));
    auto* text = new YM_Text(Gx_Pt(2, 1), YM_String("ab"));
    // Height, angle and spacing get values of their own, so an undo that merely cleared them would
    // not pass for one that restores them.
    text->text_style().height(2);
    text->text_style().angle(0.5);
    text->text_style().column_dist(0.25);
    out.push_back(add(text));
    auto* group = new YM_Group();
    auto* group_member = new YM_Line(Gx_Pt(0, 1), Gx_Pt(3, 2));
    group_member->build_draw();
    group->object_list().add(group_member);
    group->base_pt(Gx_Pt(0, 1));
    out.push_back(add(group));
    auto* dim = new YM_Dimension();
    dim->flag(static_cast<unsigned char>(1));
    dim->dim_pt2(Gx_Pt(0, 0));
    dim->dim_pt3(Gx_Pt(4, 1));
    dim->definition_pt(Gx_Pt(4, 3));
    dim->text_mid(Gx_Pt(2, 3));
    out.push_back(add(dim));
    auto* mt = new YM_Mtext(Gx_Pt(1, 5), "ab");
    mt->direction(Gx_Vec(2, 1, 0));
    out.push_back(add(mt));
    out.push_back(add(new YM_Arc_Text(Gx_Pt(3, 3), 0.2, 1.8, 4, "", "ab")));
    auto* path_text = new YM_Trace_Text();
    path_text->str("ab");
    const Gx_Pt path[] = {{0, 0}, {3, 1}, {5, 4}};
    path_text->pt_set(Gx_Pt_Set(3, path));
    out.push_back(add(path_text));
    auto* frame = new YM_Tolerance(Gx_Pt(2, 2), "A%%vB");
    frame->set_height(1);
    frame->angle(0.3);
    out.push_back(add(frame));
    return out;
  }

  static void add_pt(std::vector<double>& out, const Gx_Pt& p) {
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  // Every field the functions may change, of every entity of the entity list.
  std::vector<double> fingerprint() {
    // Entities are read in list order and each starts with its object id, so a lost, added or
    // reordered entity shifts the numbers and shows up as well as a changed field.
    std::vector<double> out;
    for (YM_Object* o : objects(drawing().open_obj_list())) {
      auto* e = static_cast<YM_Drawable*>(o);
      out.push_back(e->object_id());
      if (e->object_id() == YM_Object::kIdPoint) {
        // A scaled point keeps the box its scaled display has (no rebuild), a rebuilt one
        // the box of its marker: the position is what must come back.
        add_pt(out, static_cast<YM_Point*>(e)->position());
        continue;
      }
      add_pt(out, e->rect().lt);
      add_pt(out, e->rect().rb);
      // The type test guards the cast: other kinds are described by their box and by the switch
      // below.
      if (e->object_type() == YM_Object::kTypeGeom) {
        const Gx_Pt_Set& s = static_cast<YM_Geom*>(e)->segment_set();
        out.push_back(s.count);
        for (int i = 0; i < s.count; ++i) add_pt(out, s.points[i]);
      }
      switch (e->object_id()) {
        case YM_Object::kIdInsert: {
          auto* i = static_cast<YM_Insert*>(e);
          add_pt(out, i->point());
          out.insert(out.end(), {i->angle(), i->scale()[0], i->scale()[1], i->scale()[2]});
          break;
        }
        case YM_Object::kIdImage: {
          auto* i = static_cast<YM_Image*>(e);
          add_pt(out, i->center());
          // One corner pixel stands for the picture. Since pattern_bitmap() gives each pixel its
          // own colour, a bitmap that stays reflected after undo shows another colour there.
          out.insert(out.end(),
                     {i->width(), i->height(), i->angle(), i->mirrored() ? 1.0 : 0.0,
                      static_cast<double>(i->GetBmpWidth()), static_cast<double>(i->GetBmpHeight()),
                      static_cast<double>(pixel(*i->image(), 0, 0))});
          break;
        }
        case YM_Object::kIdHatch:
          out.push_back(static_cast<YM_Hatch*>(e)->GetHtAngle());
          break;
        case YM_Object::kIdGroup: {
          auto* g = static_cast<YM_Group*>(e);
          add_pt(out, g->base_pt());
          // Members are cast to YM_Geom without a check, so groups put through fingerprint() must
          // hold geometry only, as the one built by one_of_each() does.
          for (void* m : g->object_list()) {
            const Gx_Pt_Set& s = static_cast<YM_Geom*>(m)->segment_set();
            for (int i = 0; i < s.count; ++i) add_pt(out, s.points[i]);
          }
          break;
        }
        case YM_Object::kIdDimension: {
          auto* d = static_cast<YM_Dimension*>(e);
          for (const Gx_Pt& p : {d->dim_pt2(), d->dim_pt3(), d->definition_pt(), d->text_mid()})
            add_pt(out, p);
          break;
        }
        case YM_Object::kIdMtext: {
          auto* m = static_cast<YM_Mtext*>(e);
          add_pt(out, m->text_pos());
          out.insert(out.end(), {m->direction().x, m->direction().y, m->base_ht(), m->width(),
                                 m->backword() ? 1.0 : 0.0});
          break;
        }
        case YM_Object::kIdArcText: {
          auto* a = static_cast<YM_Arc_Text*>(e);
          add_pt(out, a->center_pos());
          out.insert(out.end(), {a->start_angle(), a->end_angle(), a->radius(), a->height()});
          break;
        }
        case YM_Object::kIdTraceText: {
          auto* t = static_cast<YM_Trace_Text*>(e);
          for (int i = 0; i < t->pt_set().count; ++i) add_pt(out, t->pt_set().points[i]);
          out.push_back(t->height());
          break;
        }
        case YM_Object::kIdTolerance: {
          auto* f = static_cast<YM_Tolerance*>(e);
          add_pt(out, f->text_pos());
          out.insert(out.end(), {f->angle(), f->get_height()});
          break;
        }
        case YM_Object::kIdText: {
          auto* t = static_cast<YM_Text*>(e);
          const YM_Text_Style& st = t->text_style();
          add_pt(out, t->base_pos());
          out.insert(out.end(), {st.height(), st.width_scale(), st.angle(), st.oblique_angle(),
                                 st.column_dist(), static_cast<double>(st.font_style())});
          break;
        }
        case YM_Object::kIdPolyline: {
          auto* p = static_cast<YM_Polyline*>(e);
          // Bulge and start width are recorded besides the position, as an undo could bring the
          // corners back and still lose the curve or the width.
          for (unsigned long k = 0; k < p->count(); ++k) {
            add_pt(out, p->pline_pos()[k].point);
            out.push_back(p->pline_pos()[k].bulge);
            out.push_back(p->pline_pos()[k].start_width);
          }
          break;
        }
        // Kinds without a case add nothing here: the box, and the segment points where the kind
        // has them, already show where they lie and how large they are.
        default:
          break;
      }
    }
    return out;
  }
  long entity_count() { return drawing().open_obj_list().count(); }
};

// Where two fingerprints first differ, for failure messages.
std::string first_difference(const std::vector<double>& a, const std::vector<double>& b) {
  // Stops at the shorter length, so a missing entity is reported as the first value that differs
  // or, when the common part agrees, as a difference in length. to_string() prints six decimals; a
  // smaller difference can show two equal numbers.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i])
      return "at " + std::to_string(i) + ": " + std::to_string(a[i]) + " vs " +
             std::to_string(b[i]);
  return a.size() == b.size() ? "none" : "in length";
}

// Equal within rounding: what scaling moved without a rebuild (its display points) is
// rebuilt on redo from the moved data, which may differ in the last bits.
bool same_within_rounding(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  // The tolerance grows with the value: about 1e-9 near zero and 1e-6 for a value of 1000, so
  // large coordinates are not held to more digits than rounding leaves them.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-9 * (1 + std::fabs(a[i]))) return false;
  return true;
}

struct Undo_Case {
  const char* name;
  // Returns what the API call returned. The second list is filled by a mirror; rotate and scale do
  // not use it, as they change the listed entities in place.
  std::function<bool(Gx_Void_List&, Gx_Void_List&)> run;
};
void PrintTo(const Undo_Case& c, std::ostream* os) {
  *os << c.name;
}

class List_Transform_Undo : public List_Transform,
                            public ::testing::WithParamInterface<Undo_Case> {};

TEST_P(List_Transform_Undo, UndoGivesEveryFieldBackRedoTheResult) {
  const std::vector<YM_Drawable*> entities = one_of_each();
  Gx_Void_List list;
  for (YM_Drawable* e : entities) list.add(e);
  const std::vector<double> before = fingerprint();
  const long count_before = entity_count();
  // Recording starts after the entities are in place, so the history holds the transform and not
  // their creation.
  recording(true);
  begin_command("transform");
  Gx_Void_List copies;
  ASSERT_TRUE(GetParam().run(list, copies));
  // One step per entity: a snapshot of each one changed in place, the creation of each
  // mirror copy.
  EXPECT_EQ(steps_in_current_command(), static_cast<long>(entities.size()));
  end_command();
  const std::vector<double> after = fingerprint();
  EXPECT_NE(after, before);
  {
    Gx_Void_List touched;
    op().undo(touched);
  }
  // After a mirror the list held 40 entities, 20 listed and 20 copies; undo must bring it back to
  // 20. For the other calls the count is the same throughout.
  EXPECT_EQ(entity_count(), count_before);
  // Exact equality is asked for here because undo puts saved values back and computes nothing;
  // redo gets a tolerance below.
  EXPECT_EQ(fingerprint(), before) << first_difference(fingerprint(), before);
  {
    Gx_Void_List touched;
    op().redo(touched);
  }
  EXPECT_TRUE(same_within_rounding(fingerprint(), after)) << first_difference(fingerprint(), after);
  {
    Gx_Void_List touched;
    op().undo(touched);
  }
  // A second undo shows that redo left a history step that still works both ways, with the saved
  // state intact.
  EXPECT_EQ(fingerprint(), before);
  // A new command discards the redo side (mirror copies owned by their creation steps
  // are freed with it).
  begin_command("next");
  add(new YM_Line(Gx_Pt(0, 0), Gx_Pt(9, 9)));
  end_command();
  EXPECT_FALSE(op().is_can_redo());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, List_Transform_Undo,
    ::testing::Values(Undo_Case{"mirror",
                                [](Gx_Void_List& l, Gx_Void_List& c) {
                                  // The line runs along (1, 2) through (1, 1), off both axes, so x
                                  // and y both change and an undo of one coordinate alone cannot
                                  // pass.
                                  return api_ym_mirror_entity_list(l, Gx_Pt(1, 1),
                                                                   Gx_Uvec(Gx_Vec(1, 2, 0)), c);
                                }},
                      Undo_Case{"rotate",
                                [](Gx_Void_List& l, Gx_Void_List&) {
                                  return api_ym_rotate_entity_list(l, Gx_Pt(2, 3), 0.7);
                                }},
                      Undo_Case{"scale",
                                [](Gx_Void_List& l, Gx_Void_List&) {
                                  return api_ym_scale_entity_list(l, Gx_Pt(1, 2), 1.5, 0.5);
                                }},
                      Undo_Case{"scale_negative",
                                [](Gx_Void_List& l, Gx_Void_List&) {
                                  // One negative and one positive factor reflect as well as
                                  // resize, so this case also covers fields that a scaling by
                                  // positive factors leaves alone, such as the hatch angle.
                                  return api_ym_scale_entity_list(l, Gx_Pt(1, 2), -2, 1.25);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(List_Transform, MirrorCopiesJoinTheDrawingAndThePicture) {
  auto* line = add(new YM_Line(Gx_Pt(1, 0), Gx_Pt(2, 0)));
  Gx_Void_List list = list_of({line});
  Gx_Void_List copies;
  const long temp_before = g_temp_list.get_count();
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(0, 1, 0)), copies));
  ASSERT_EQ(copies.get_count(), 1);
  auto* copy = static_cast<YM_Line*>(copies.get(0));
  EXPECT_EQ(objects(drawing().open_obj_list()), (std::vector<YM_Object*>{line, copy}));
  EXPECT_EQ(g_temp_list.get_count(), temp_before + 1);
  EXPECT_DOUBLE_EQ(copy->get_point(-1).x, -1.0);
  EXPECT_DOUBLE_EQ(copy->get_point(-2).x, -2.0);
  EXPECT_DOUBLE_EQ(line->get_point(-1).x, 1.0) << "the listed line stays";
  // Into the block being defined when there is one.
  auto* block = new YM_Block();
  drawing().block_list().add_tail(block);
  drawing().temp_block(block);
  // Emptied so that get(0) below is the new copy and not the one from the first call.
  copies.remove_all();
  // The line lies on the x axis and is its own image, which does not matter: this call is only
  // about which list receives the copy.
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(1, 0, 0)), copies));
  EXPECT_EQ(block->object_list().count(), 1);
  EXPECT_EQ(block->object_list().get_head(), copies.get(0));
  drawing().temp_block(nullptr);
}

TEST_F(List_Transform, MirroredTextReadsUpsideDownMirrored) {
  auto* text = add(new YM_Text(Gx_Pt(1, 1), YM_String("ab")));
  Gx_Void_List list = list_of({text});
  Gx_Void_List copies;
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(1, 0, 0)), copies));
  auto* m = static_cast<YM_Text*>(copies.get(0));
  // Reflection in the x axis equals a left-right flip followed by a half turn: (x, y) to (-x, y)
  // to (x, -y). The copy holds this as the angle pi together with bit 0x80 of the font style.
  EXPECT_NEAR(m->text_style().angle(), kPi, 1e-12);
  EXPECT_EQ(m->text_style().font_style() & 0x80, 0x80);
  EXPECT_DOUBLE_EQ(m->base_pos().y, -1);
  EXPECT_EQ(text->text_style().font_style() & 0x80, 0) << "the listed text stays";
}

TEST_F(List_Transform, InsertAndTextAnglesFollowTheMirrorLine) {
  auto* block = new YM_Block(Gx_Pt(0, 0), YM_String("b"), YM_String("d"));
  drawing().block_list().add_tail(block);
  auto* insert = new YM_Insert(Gx_Pt(3, 1), 0.0, 2, 3, 1);
  insert->block(block);
  add(insert);
  Gx_Void_List list = list_of({insert});
  Gx_Void_List copies;
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(0, 1, 0)), copies));
  auto* m = static_cast<YM_Insert*>(copies.get(0));
  // A reflection in the y axis lets the angle stay 0 and is carried by the sign of the x factor
  // instead: 2 becomes -2, 3 stays, and the point goes from x = 3 to -3.
  EXPECT_NEAR(m->angle(), 0.0, 1e-12);
  EXPECT_EQ(m->scale()[0], -2);
  EXPECT_EQ(m->scale()[1], 3);
  EXPECT_DOUBLE_EQ(m->point().x, -3);
  // A negative factor reflects as the mirror does: left-right stays left-right.
  ASSERT_TRUE(api_ym_scale_entity_list(list, Gx_Pt(0, 0), -1, 1));
  EXPECT_NEAR(insert->angle(), 0.0, 1e-12);
  EXPECT_EQ(insert->scale()[0], -2);
  EXPECT_EQ(insert->scale()[1], 3);
  // The factors multiply onto the signed ones: -2 * 2 = -4 and 3 * 0.5 = 1.5, so the earlier
  // reflection is kept.
  ASSERT_TRUE(api_ym_scale_entity_list(list, Gx_Pt(0, 0), 2, 0.5));
  EXPECT_EQ(insert->scale()[0], -4);
  EXPECT_EQ(insert->scale()[1], 1.5);
}

TEST_F(List_Transform, CirclesScaleByTheFirstFactorAndArcsReflect) {
  auto* circle = add(new YM_Circle(Gx_Pt(0, 0), 2));
  auto* arc = add(new YM_Arc(Gx_Pt(0, 0), 1, 0.0, kPi / 2));
  Gx_Void_List list = list_of({circle, arc});
  // The y factors of the two calls, 0.5 and 3, must not touch the radii. The circle goes 2, 6, 3
  // and the arc 1, 3, 1.5.
  ASSERT_TRUE(api_ym_scale_entity_list(list, Gx_Pt(0, 0), 3, 0.5));
  EXPECT_DOUBLE_EQ(circle->radius(), 6);
  ASSERT_TRUE(api_ym_scale_entity_list(list, Gx_Pt(0, 0), -0.5, 3));
  EXPECT_DOUBLE_EQ(circle->radius(), 3) << "sizes by |f|";
  EXPECT_DOUBLE_EQ(arc->radius(), 1.5);
  // The quarter arc in the first quadrant is now in the second one.
  EXPECT_NEAR(arc->start_angle(), kPi / 2, 1e-12);
  // Reflection in the y axis maps t to pi - t: the ends 0 and pi / 2 become pi and pi / 2, and
  // they change places to keep the sweep a quarter turn and not three quarters.
  EXPECT_NEAR(arc->end_angle(), kPi, 1e-12);
  // Rotating a circle about its own centre changes nothing.
  ASSERT_TRUE(api_ym_rotate_entity_list(list, Gx_Pt(0, 0), 1.0));
  EXPECT_DOUBLE_EQ(circle->radius(), 3);
  EXPECT_NEAR(circle->center().x, 0, 1e-12);
}

TEST_F(List_Transform, HatchPatternAnglesFollowTurnsAndReflections) {
  auto* hatch = new YM_Hatch();
  const Gx_Pt sq[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  hatch->loop_add(new Gx_Loop(sq, 4));
  hatch->get_hatchtype()->name() = "ANSI31";
  hatch->get_hatchtype()->angle(30);  // lines drawn at -30 degrees
  add(hatch);
  Gx_Void_List list = list_of({hatch});
  ASSERT_TRUE(api_ym_rotate_entity_list(list, Gx_Pt(0, 0), kPi / 2));
  // The stored degrees have the opposite sign to the drawn lines: 60 gives -60, which is kept as
  // 360 - 60 = 300.
  EXPECT_EQ(hatch->GetHtAngle(), 300);  // lines at -30 + 90 = 60 degrees
  Gx_Void_List copies;
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(1, 0, 0)), copies));
  // Lines at 60 degrees reflected in the x axis run at -60: angle 60.
  EXPECT_EQ(static_cast<YM_Hatch*>(copies.get(0))->GetHtAngle(), 60);
  // Works on the listed hatch, which the mirror left at 300. Direction 60 becomes 180 - 60 = 120
  // and the stored angle -120 + 360 = 240.
  ASSERT_TRUE(api_ym_scale_entity_list(list, Gx_Pt(0, 0), -1, 1));
  // Lines at 60 degrees reflected in the y axis run at 120: angle 240.
  EXPECT_EQ(hatch->GetHtAngle(), 240);
}

TEST_F(List_Transform, MirroredImageCopiesCarryTheReflectedPicture) {
  YM_Image* img = image(4, 2, Gx_Pt(10, 0));
  // A copy with pixels of its own, taken before the first call, is the reference for both the
  // mirror copies and the listed image.
  const CxImage original(*img->image(), true, true, true);
  Gx_Void_List list = list_of({img});
  Gx_Void_List copies;
  // In the y axis: left and right change places.
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(0, 1, 0)), copies));
  auto* m = static_cast<YM_Image*>(copies.get(0));
  ASSERT_NE(m->image(), nullptr);
  ASSERT_EQ(m->GetBmpWidth(), 4);
  ASSERT_EQ(m->GetBmpHeight(), 2);
  for (long y = 0; y < 2; ++y)
    for (long x = 0; x < 4; ++x) EXPECT_EQ(pixel(*m->image(), x, y), pixel(original, 3 - x, y));
  EXPECT_DOUBLE_EQ(m->center().x, -10);
  EXPECT_EQ(m->width(), 4);
  // The listed image keeps its picture; a mirror in the x axis turns the picture upside
  // down.
  for (long x = 0; x < 4; ++x) EXPECT_EQ(pixel(*img->image(), x, 0), pixel(original, x, 0));
  copies.remove_all();
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), Gx_Uvec(Gx_Vec(1, 0, 0)), copies));
  m = static_cast<YM_Image*>(copies.get(0));
  for (long y = 0; y < 2; ++y)
    for (long x = 0; x < 4; ++x) EXPECT_EQ(pixel(*m->image(), x, y), pixel(original, x, 1 - y));
}

TEST_F(List_Transform, ImagesTurnFromTheKeptPicture) {
  YM_Image* img = image(8, 4, Gx_Pt(0, 0));
  const CxImage original(*img->image(), true, true, true);
  Gx_Void_List list = list_of({img});
  ASSERT_TRUE(api_ym_rotate_entity_list(list, Gx_Pt(0, 0), kPi / 2));
  EXPECT_EQ(img->GetBmpWidth(), 4);
  EXPECT_EQ(img->GetBmpHeight(), 8);
  EXPECT_DOUBLE_EQ(img->width(), 4);
  EXPECT_DOUBLE_EQ(img->height(), 8);
  // Twelve more turns of 30 degrees: a whole turn, each made from the kept picture.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(api_ym_rotate_entity_list(list, Gx_Pt(0, 0), kPi / 6));
  // The angle wraps, so pi / 2 plus a whole turn reads pi / 2 again. The size checks below would
  // fail if each turn started from the last turned picture: 8 x 4 turned by 30 degrees already
  // needs 8.9 in width, and turning that result again would widen it further.
  EXPECT_NEAR(img->angle(), kPi / 2, 1e-9);
  EXPECT_EQ(img->GetBmpWidth(), 4) << "the turns did not grow the picture";
  EXPECT_EQ(img->GetBmpHeight(), 8);
  EXPECT_NEAR(img->width(), 4, 1e-9);
  // Back at angle 0 the pixels must equal the original exactly, after fourteen turns in all, so no
  // turn may have resampled the result of another.
  ASSERT_TRUE(api_ym_rotate_entity_list(list, Gx_Pt(0, 0), -kPi / 2));
  ASSERT_EQ(img->GetBmpWidth(), 8);
  for (long y = 0; y < 4; ++y)
    for (long x = 0; x < 8; ++x) EXPECT_EQ(pixel(*img->image(), x, y), pixel(original, x, y));
}

TEST_F(List_Transform, UndoUnturnsAnImage) {
  YM_Image* img = image(8, 4, Gx_Pt(0, 0));
  const CxImage original(*img->image(), true, true, true);
  Gx_Void_List list = list_of({img});
  recording(true);
  begin_command("turn");
  ASSERT_TRUE(api_ym_rotate_entity_list(list, Gx_Pt(0, 0), kPi / 5));
  end_command();
  // At 36 degrees the frame has to hold 8 * 0.81 + 4 * 0.59 = 8.8 units in width, so the bitmap
  // must be wider than 8 pixels.
  EXPECT_GT(img->GetBmpWidth(), 8);
  Gx_Void_List touched;
  op().undo(touched);
  // Exactly zero: undo restores the saved angle and does not turn back by -36 degrees, which could
  // leave rounding errors.
  EXPECT_EQ(img->angle(), 0.0);
  ASSERT_EQ(img->GetBmpWidth(), 8);
  ASSERT_EQ(img->GetBmpHeight(), 4);
  EXPECT_EQ(img->width(), 8);
  for (long y = 0; y < 4; ++y)
    for (long x = 0; x < 8; ++x) EXPECT_EQ(pixel(*img->image(), x, y), pixel(original, x, y));
}

// ---- bad input ------------------------------------------------------------------------

struct Bad_Case {
  const char* name;
  // True means that the call accepted the input, which fails the case; list arrives holding one
  // line.
  std::function<bool(Gx_Void_List& list, Gx_Void_List& copies)> run;
};
void PrintTo(const Bad_Case& c, std::ostream* os) {
  *os << c.name;
}

class List_Transform_Bad_Input : public List_Transform,
                                 public ::testing::WithParamInterface<Bad_Case> {};

TEST_P(List_Transform_Bad_Input, FalseNothingAddedNoStep) {
  auto* line = add(new YM_Line(Gx_Pt(1, 2), Gx_Pt(3, 5)));
  Gx_Void_List list = list_of({line});
  const std::vector<double> before = fingerprint();
  recording(true);
  begin_command("bad");
  Gx_Void_List copies;
  EXPECT_FALSE(GetParam().run(list, copies));
  // The command is open, so a refused call that had already saved a snapshot would show as a step
  // here.
  EXPECT_EQ(steps_in_current_command(), 0);
  end_command();
  EXPECT_EQ(fingerprint(), before);
  EXPECT_EQ(entity_count(), 1);
  EXPECT_TRUE(copies.is_empty() || &copies == &list);
}

// A usable direction, so the refused mirror cases that pass it fail because of something else.
const Gx_Uvec kUp(Gx_Vec(0, 1, 0));

INSTANTIATE_TEST_SUITE_P(
    Calls, List_Transform_Bad_Input,
    ::testing::Values(Bad_Case{"mirror_empty",
                               [](Gx_Void_List&, Gx_Void_List& c) {
                                 Gx_Void_List empty;
                                 return api_ym_mirror_entity_list(empty, Gx_Pt(), kUp, c);
                               }},
                      Bad_Case{"mirror_only_records_and_handles",
                               [](Gx_Void_List&, Gx_Void_List& c) {
                                 // None of the three is an entity: a layer record, a negative
                                 // number in place of a pointer, and null. With nothing left to
                                 // mirror the call counts as failed.
                                 Gx_Void_List l;
                                 l.add(g_active_operation->drawing()->layer_list().get_head());
                                 l.add(reinterpret_cast<void*>(-5L));
                                 l.add(nullptr);
                                 return api_ym_mirror_entity_list(l, Gx_Pt(), kUp, c);
                               }},
                      Bad_Case{"mirror_zero_direction",
                               [](Gx_Void_List& l, Gx_Void_List& c) {
                                 return api_ym_mirror_entity_list(l, Gx_Pt(),
                                                                  Gx_Uvec(Gx_Vec(0, 0, 0)), c);
                               }},
                      Bad_Case{"mirror_nan_point",
                               [](Gx_Void_List& l, Gx_Void_List& c) {
                                 return api_ym_mirror_entity_list(l, Gx_Pt(kNaN, 0), kUp, c);
                               }},
                      Bad_Case{"mirror_into_the_list_itself",
                               [](Gx_Void_List& l, Gx_Void_List&) {
                                 // The same list as source and target would grow with the copies
                                 // while it is being read, so the call has to refuse it.
                                 return api_ym_mirror_entity_list(l, Gx_Pt(), kUp, l);
                               }},
                      Bad_Case{"rotate_infinite_angle",
                               [](Gx_Void_List& l, Gx_Void_List&) {
                                 return api_ym_rotate_entity_list(l, Gx_Pt(), kInf);
                               }},
                      Bad_Case{"rotate_nan_centre",
                               [](Gx_Void_List& l, Gx_Void_List&) {
                                 return api_ym_rotate_entity_list(l, Gx_Pt(0, kNaN), 1);
                               }},
                      Bad_Case{"scale_zero_x",
                               [](Gx_Void_List& l, Gx_Void_List&) {
                                 // A factor of 0 would flatten the entities onto a line, and no
                                 // later scaling could bring them back.
                                 return api_ym_scale_entity_list(l, Gx_Pt(), 0, 1);
                               }},
                      Bad_Case{"scale_zero_y",
                               [](Gx_Void_List& l, Gx_Void_List&) {
                                 return api_ym_scale_entity_list(l, Gx_Pt(), 2, 0);
                               }},
                      Bad_Case{"scale_nan",
                               [](Gx_Void_List& l, Gx_Void_List&) {
                                 return api_ym_scale_entity_list(l, Gx_Pt(), kNaN, 1);
                               }},
                      Bad_Case{"scale_infinite",
                               [](Gx_Void_List& l, Gx_Void_List&) {
                                 return api_ym_scale_entity_list(l, Gx_Pt(), 1, -kInf);
                               }},
                      Bad_Case{"no_operation",
                               [](Gx_Void_List& l, Gx_Void_List& c) {
                                 // The global pointer is saved and put back before returning,
                                 // because the test goes on using the operation after run(). The
                                 // calls are joined by ||, so a later one runs only while those
                                 // before it returned false; when all are refused, all three have
                                 // been tried.
                                 YM_Operation* active = g_active_operation;
                                 g_active_operation = nullptr;
                                 const bool any = api_ym_mirror_entity_list(l, Gx_Pt(), kUp, c) ||
                                                  api_ym_rotate_entity_list(l, Gx_Pt(), 1) ||
                                                  api_ym_scale_entity_list(l, Gx_Pt(), 2, 2);
                                 g_active_operation = active;
                                 return any;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(List_Transform, DuplicatesAndRecordsInAListAreHandledOnce) {
  auto* line = add(new YM_Line(Gx_Pt(1, 0), Gx_Pt(2, 0)));
  // The line stands in the list twice, beside a layer record and a negative handle. Turned twice,
  // its first end would be (-1, 0), not (0, 1).
  Gx_Void_List list = list_of({line, &layer(), line, reinterpret_cast<void*>(-11L)});
  ASSERT_TRUE(api_ym_rotate_entity_list(list, Gx_Pt(0, 0), kPi / 2));
  EXPECT_NEAR(line->get_point(-1).y, 1.0, 1e-12) << "turned once, not twice";
  Gx_Void_List copies;
  ASSERT_TRUE(api_ym_mirror_entity_list(list, Gx_Pt(0, 0), kUp, copies));
  EXPECT_EQ(copies.get_count(), 1);
  EXPECT_EQ(entity_count(), 2);
}

}  // namespace

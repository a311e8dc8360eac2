// Mirror, rotate and scale of entity lists. See ym_list_transform.h.
#include "api/ym_list_transform.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "api/ym_list_entities_p.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_undo_redo.h"
#include "dimension/ym_dimension.h"
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_embed.h"
#include "entities/ym_group.h"
#include "entities/ym_image.h"
#include "entities/ym_insert.h"
#include "hatch/ym_hatch.h"
#include "hatch/ym_hatch_type.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "text/ym_arc_text.h"
#include "text/ym_mtext.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"
#include "text/ym_tolerance.h"
#include "text/ym_trace_text.h"

using ym_api_detail::entities_of;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Text style bit: glyphs mirrored left to right.
constexpr long kMirrorLeftRight = 0x80;

bool finite(const Gx_Pt& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// An angle in [0, 2 pi).
double reduced(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a = 0.0;  // a tiny negative remainder rounds up to 2 pi
  return a;
}

// Degrees rounded to whole degrees in [0, 360).
double whole_degrees(double d) {
  d = std::fmod(std::round(d), 360.0);
  if (d < 0) d += 360.0;
  return d;
}

// The transform `inner` about point p: T0 * inner * inverse(T0), T0 moving p to the
// origin.
Gx_Tran about(const Gx_Pt& p, const Gx_Tran& inner) {
  const Gx_Tran to_origin = translate_transf(Gx_Vec(-p.x, -p.y, -p.z));
  return to_origin * inner * to_origin.inverse();
}

// A reflection in the line through a point along a unit direction d: the transform and
// the line's angle a in [pi, 2 pi) (the angle 2a - phi is an angle phi reflected).
struct Mirror {
  Gx_Tran t;
  double a;
};

Mirror mirror_of(const Gx_Pt& p, const Gx_Vec& d) {
  Mirror m;
  // The normal of the mirror plane: the direction turned a quarter turn clockwise.
  m.t = about(p, reflect_transf(Gx_Vec(d.y, -d.x, 0.0)));
  const double c = std::acos(std::fmax(-1.0, std::fmin(1.0, d.x)));
  if (d.y >= 0) {
    m.a = c + kPi;
    if (m.a == kTwoPi) m.a = kPi;
  } else {
    m.a = kTwoPi - c;
  }
  return m;
}

// The hatch pattern angle (degrees; the fill draws its lines at minus it) after a
// reflection in a line of angle a, or a turn by t.
void mirror_pattern(YM_Hatch& h, double a) {
  if (YM_Hatch_Type* p = h.get_hatchtype())
    p->angle(whole_degrees(-2.0 * a * 180.0 / kPi - p->angle()));
}
void turn_pattern(YM_Hatch& h, double t) {
  if (YM_Hatch_Type* p = h.get_hatchtype()) p->angle(whole_degrees(p->angle() - t * 180.0 / kPi));
}

// ---- per kind, in place (recording paused by the caller) --------------------------------

// The kinds the functions transform; a mirror copies only these (any other kind gets no
// copy and is left alone by rotation and scaling).
bool handled(const YM_Drawable& e) {
  switch (e.object_id()) {
    case YM_Object::kIdPoint:
    case YM_Object::kIdLine:
    case YM_Object::kIdLines:
    case YM_Object::kIdBspline:
    case YM_Object::kIdCircle:
    case YM_Object::kIdSolid:
    case YM_Object::kIdPolygon:
    case YM_Object::kIdArc:
    case YM_Object::kIdEllipse:
    case YM_Object::kIdEllipseArc:
    case YM_Object::kIdHatch:
    case YM_Object::kIdInsert:
    case YM_Object::kIdImage:
    case YM_Object::kIdPolyline:
    case YM_Object::kIdText:
    case YM_Object::kIdMtext:
    case YM_Object::kIdTraceText:
    case YM_Object::kIdArcText:
    case YM_Object::kIdTolerance:
    case YM_Object::kIdDimension:
    case YM_Object::kIdGroup:
    case YM_Object::kIdEmbed:
      return true;
    default:
      return false;
  }
}

// Members of a group or an embedded group (null for other kinds).
Gx_Void_List* members_of(YM_Drawable& e) {
  if (e.object_id() == YM_Object::kIdGroup) return &static_cast<YM_Group&>(e).object_list();
  if (e.object_id() == YM_Object::kIdEmbed) return &static_cast<YM_Embed&>(e).object_list();
  return nullptr;
}
Gx_Pt base_of(YM_Drawable& e) {
  if (e.object_id() == YM_Object::kIdGroup) return static_cast<YM_Group&>(e).base_pt();
  return static_cast<YM_Embed&>(e).base_pt();
}
void base_of(YM_Drawable& e, const Gx_Pt& p) {
  if (e.object_id() == YM_Object::kIdGroup)
    static_cast<YM_Group&>(e).base_pt(p);
  else
    static_cast<YM_Embed&>(e).base_pt(p);
}

// The entities one call has changed, so that an entity listed twice, or also held by a
// listed group, changes once; and the depth of nested groups (a group among its own
// members is met again and skipped).
struct Walk {
  explicit Walk(std::size_t expected = 0) : done(expected) {}
  ym_api_detail::Pointer_Set done;
  int depth = 0;
  // True the first time e is met.
  bool first(const YM_Drawable* e) { return done.insert(e); }
};

// An insert reflected in the line of angle a: the x scale turns negative and the angle
// becomes 2a - angle - pi (from the angle it had before `moved` changed it).
void mirror_insert(YM_Insert& ins, double angle_before, double a) {
  const double s[3] = {-ins.scale()[0], ins.scale()[1], ins.scale()[2]};
  ins.scale(s);
  ins.angle(reduced(2.0 * a - angle_before - kPi));
}

// Kinds whose own translate follows a uniform scale (heights, radii, gaps): scaled by k
// about their own point `pivot`, then moved so that pivot lands at `to`.
void scale_in_place(YM_Drawable& e, const Gx_Pt& pivot, double k, const Gx_Pt& to) {
  e.translate(about(pivot, scale_transf(k)), 0);
  e.translate(translate_transf(Gx_Vec(to.x - pivot.x, to.y - pivot.y, to.z - pivot.z)), 0);
}

void mirror_entity(YM_Drawable& e, const Mirror& m, Walk& w);
void rotate_entity(YM_Drawable& e, const Gx_Tran& t, double angle, Walk& w);

// The members of a container, each changed once by `change` and rebuilt.
template <class F>
void change_members(YM_Drawable& e, Walk& w, F change) {
  Gx_Void_List* members = members_of(e);
  if (!members || w.depth >= YM_Insert::kMaxNesting) return;
  ++w.depth;
  for (void* p : *members) {
    auto* m = static_cast<YM_Drawable*>(p);
    if (!m || m == &e || !w.first(m)) continue;
    change(*m);
    m->build_draw();
  }
  --w.depth;
}

void mirror_entity(YM_Drawable& e, const Mirror& m, Walk& w) {
  switch (e.object_id()) {
    case YM_Object::kIdHatch:
      e.translate(m.t, 0);
      mirror_pattern(static_cast<YM_Hatch&>(e), m.a);
      break;
    case YM_Object::kIdInsert: {
      auto& ins = static_cast<YM_Insert&>(e);
      const double before = ins.angle();
      ins.translate(m.t, 0);
      mirror_insert(ins, before, m.a);
      break;
    }
    case YM_Object::kIdImage: {
      auto& img = static_cast<YM_Image&>(e);
      img.center(img.center() * m.t);
      img.orient(reduced(2.0 * m.a - img.angle()), !img.mirrored());
      break;
    }
    case YM_Object::kIdText: {
      // Reading direction reflected, glyphs mirrored left to right in the text's own
      // frame: 2a - angle - pi.
      auto& text = static_cast<YM_Text&>(e);
      text.base_pos(text.base_pos() * m.t);
      YM_Text_Style& style = text.text_style();
      style.font_style(style.font_style() ^ kMirrorLeftRight);
      style.angle(reduced(2.0 * m.a - style.angle() - kPi));
      break;
    }
    case YM_Object::kIdMtext: {
      auto& mt = static_cast<YM_Mtext&>(e);
      mt.set_text_pos(mt.text_pos() * m.t);
      mt.backword(!mt.backword());
      // direction_angle reads any direction (not only unit ones) without NaN.
      const double psi = reduced(2.0 * m.a - mt.direction_angle()) - kPi;
      mt.direction(Gx_Vec(std::cos(psi), std::sin(psi), mt.direction().z));
      break;
    }
    case YM_Object::kIdTraceText:
      // The path entity is not mirrored with it: the copy keeps its own sampled path.
      static_cast<YM_Trace_Text&>(e).path(nullptr);
      e.translate(m.t, 0);
      break;
    case YM_Object::kIdDimension: {
      auto& dim = static_cast<YM_Dimension&>(e);
      YM_Insert* ins = dim.insert();
      const double before = ins ? ins->angle() : 0.0;
      dim.translate(m.t, 0);  // its points, and its insert's point
      if (ins) mirror_insert(*ins, before, m.a);
      break;
    }
    case YM_Object::kIdGroup:
    case YM_Object::kIdEmbed:
      base_of(e, base_of(e) * m.t);
      change_members(e, w, [&](YM_Drawable& member) { mirror_entity(member, m, w); });
      break;
    default:
      // Arcs, ellipses and polylines reflect their angles and bulges in their translate;
      // arc texts swap their ends; tolerance frames and every kind a container may hold
      // follow their translate.
      e.translate(m.t, 0);
  }
}

void rotate_entity(YM_Drawable& e, const Gx_Tran& t, double angle, Walk& w) {
  switch (e.object_id()) {
    case YM_Object::kIdHatch:
      e.translate(t, 0);
      turn_pattern(static_cast<YM_Hatch&>(e), angle);
      break;
    case YM_Object::kIdImage: {
      auto& img = static_cast<YM_Image&>(e);
      img.center(img.center() * t);
      img.orient(reduced(img.angle() + angle), img.mirrored());
      break;
    }
    case YM_Object::kIdText: {
      auto& text = static_cast<YM_Text&>(e);
      text.base_pos(text.base_pos() * t);
      text.text_style().angle(reduced(text.text_style().angle() + angle));
      break;
    }
    case YM_Object::kIdMtext: {
      auto& mt = static_cast<YM_Mtext&>(e);
      mt.set_text_pos(mt.text_pos() * t);
      const double phi = mt.direction_angle() + angle;
      mt.direction(Gx_Vec(std::cos(phi), std::sin(phi), 0.0));
      break;
    }
    case YM_Object::kIdTraceText:
      static_cast<YM_Trace_Text&>(e).path(nullptr);
      e.translate(t, 0);
      break;
    case YM_Object::kIdGroup:
    case YM_Object::kIdEmbed:
      base_of(e, base_of(e) * t);
      change_members(e, w, [&](YM_Drawable& member) { rotate_entity(member, t, angle, w); });
      break;
    default:
      // Inserts and tolerance frames turn their angle in their translate, dimensions
      // their points and insert, arc texts their angles.
      e.translate(t, 0);
  }
}

// What one scaling call applies, worked out once.
struct Scaling {
  Scaling(const Gx_Pt& b, double x, double y)
      : base(b),
        sx(x),
        sy(y),
        f(std::fabs(x != 1.0 ? x : y)),
        neg_x(x < 0),
        neg_y(y < 0),
        full(about(b, scale_transf(x, y, 1.0))),
        sizes(about(b, scale_transf(std::fabs(x), std::fabs(y), 1.0))),
        half_turn(about(b, rotate_transf(kPi))),
        vertical(mirror_of(b, Gx_Vec(0, 1, 0))),
        horizontal(mirror_of(b, Gx_Vec(1, 0, 0))) {}
  // The same sizes without the signs (the members of a container, reflected with it).
  Scaling unsigned_part() const { return Scaling(base, std::fabs(sx), std::fabs(sy)); }

  Gx_Pt base;
  double sx, sy;
  double f;  // the one factor of kinds that have one size: the first that is not 1
  bool neg_x, neg_y;
  Gx_Tran full;   // the call's transform
  Gx_Tran sizes;  // the same by |sx|, |sy|
  Gx_Tran half_turn;
  Mirror vertical;    // in the vertical line through base
  Mirror horizontal;  // in the horizontal line
};

// The reflection (or half turn) that the signs of the factors ask for, about base.
void reflect_for_signs(YM_Drawable& e, const Scaling& sc, Walk& w) {
  if (sc.neg_x && sc.neg_y) {
    rotate_entity(e, sc.half_turn, kPi, w);
  } else if (sc.neg_x) {
    mirror_entity(e, sc.vertical, w);
  } else if (sc.neg_y) {
    mirror_entity(e, sc.horizontal, w);
  }
}

// Answers whether the entity must be rebuilt afterwards.
bool scale_entity(YM_Drawable& e, const Scaling& sc, Walk& w) {
  const Gx_Pt& base = sc.base;
  const Gx_Tran& full = sc.full;
  const Gx_Tran& sizes = sc.sizes;
  const double f = sc.f;
  const double sx = sc.sx;
  const double sy = sc.sy;
  const bool neg_x = sc.neg_x;
  const bool neg_y = sc.neg_y;
  switch (e.object_id()) {
    case YM_Object::kIdPoint:
    case YM_Object::kIdLine:
    case YM_Object::kIdLines:
    case YM_Object::kIdBspline:
    case YM_Object::kIdSolid:
    case YM_Object::kIdPolygon:
      // Data and display data together: no rebuild.
      e.translate(full, 1);
      return false;
    case YM_Object::kIdPolyline:
      e.translate(full, 0);
      return true;
    case YM_Object::kIdHatch: {
      auto& h = static_cast<YM_Hatch&>(e);
      h.translate(full, 0);
      if (neg_x && neg_y)
        turn_pattern(h, kPi);
      else if (neg_x)
        mirror_pattern(h, 1.5 * kPi);
      else if (neg_y)
        mirror_pattern(h, kPi);
      return true;
    }
    case YM_Object::kIdCircle:
    case YM_Object::kIdArc: {
      auto& c = static_cast<YM_Circle&>(e);
      const Gx_Pt centre = c.center();
      const Gx_Pt moved = centre * sizes;
      const Gx_Pt rim = (centre + Gx_Vec(c.radius(), 0, 0)) * sizes;
      c.center(moved);
      c.radius((rim - moved).length());
      break;
    }
    case YM_Object::kIdEllipse:
    case YM_Object::kIdEllipseArc: {
      auto& el = static_cast<YM_Ellipse&>(e);
      const Gx_Pt centre = el.center();
      const Gx_Pt moved = centre * sizes;
      const Gx_Pt p = (centre + el.get_major_vector()) * sizes;
      const Gx_Pt q = (centre + el.get_minor_vector()) * sizes;
      el.center(moved);
      el.major((p - moved).length());
      el.minor((q - moved).length());
      break;
    }
    case YM_Object::kIdInsert: {
      auto& ins = static_cast<YM_Insert&>(e);
      ins.translate(sizes, 0);
      const double s[3] = {std::fabs(sx) * ins.scale()[0], std::fabs(sy) * ins.scale()[1],
                           ins.scale()[2]};
      ins.scale(s);
      break;
    }
    case YM_Object::kIdDimension: {
      auto& dim = static_cast<YM_Dimension&>(e);
      dim.translate(sizes, 0);
      if (YM_Insert* ins = dim.insert()) {
        const double s[3] = {std::fabs(sx) * ins->scale()[0], std::fabs(sy) * ins->scale()[1],
                             ins->scale()[2]};
        ins->scale(s);
      }
      break;
    }
    case YM_Object::kIdImage: {
      auto& img = static_cast<YM_Image&>(e);
      const Gx_Pt c = img.center();
      const double w2 = img.width() / 2;
      const double h2 = img.height() / 2;
      const Gx_Pt a = Gx_Pt(c.x - w2, c.y + h2, 0) * sizes;
      const Gx_Pt b = Gx_Pt(c.x + w2, c.y - h2, 0) * sizes;
      img.center(Gx_Pt((a.x + b.x) / 2, (a.y + b.y) / 2, 0));
      img.width(std::fabs(b.x - a.x));
      img.height(std::fabs(a.y - b.y));
      break;
    }
    case YM_Object::kIdText: {
      // Refitted to the corners of its text cell moved by the sizes: base point, base
      // line of one advance per byte, height and lean from the style (turned texts too);
      // the gap between characters follows the base line. The corners the builder keeps
      // span the laid-out line with its descenders, which the refit would read as a
      // taller cell, so they are not used.
      auto& text = static_cast<YM_Text&>(e);
      YM_Text_Style& st = text.text_style();
      const Gx_Pt lb = text.base_pos();
      const std::size_t bytes = text.string().ascii() ? std::strlen(text.string().ascii()) : 0;
      const double h = st.height();
      const double length = static_cast<double>(bytes) * h * st.width_scale();
      const double c = std::cos(st.angle());
      const double sn = std::sin(st.angle());
      const double lean = std::tan(st.oblique_angle()) * h;
      const Gx_Vec along(c * length, sn * length, 0);
      const Gx_Vec up(c * lean - sn * h, sn * lean + c * h, 0);
      text.base_pos(lb * sizes);
      if (bytes > 0 && std::isfinite(length) && std::isfinite(lean) && h > 0) {
        const Gx_Vec along_scaled = sizes.apply(along);
        st.column_dist(st.column_dist() * along_scaled.length() / along.length());
        text.bound_pts(lb * sizes, (lb + along) * sizes, (lb + along + up) * sizes,
                       (lb + up) * sizes);
        text.build_text_by_bound_pts();
      }
      break;
    }
    case YM_Object::kIdMtext: {
      // Heights, wrapping and box sizes (and the heights of its format codes) by f.
      auto& mt = static_cast<YM_Mtext&>(e);
      scale_in_place(mt, mt.text_pos(), f, mt.text_pos() * sizes);
      break;
    }
    case YM_Object::kIdTolerance: {
      auto& tol = static_cast<YM_Tolerance&>(e);
      scale_in_place(tol, tol.text_pos(), f, tol.text_pos() * sizes);
      break;
    }
    case YM_Object::kIdArcText: {
      auto& at = static_cast<YM_Arc_Text&>(e);
      scale_in_place(at, at.center_pos(), f, at.center_pos() * sizes);
      break;
    }
    case YM_Object::kIdTraceText: {
      // The sampled path by the sizes, height, space and offsets by f; the path entity
      // no longer decides.
      auto& tt = static_cast<YM_Trace_Text&>(e);
      tt.path(nullptr);
      Gx_Pt_Set moved(tt.pt_set());
      for (int i = 0; i < moved.count; ++i) moved.points[i] *= sizes;
      tt.translate(about(base, scale_transf(f)), 0);
      tt.pt_set(moved);
      break;
    }
    case YM_Object::kIdGroup:
    case YM_Object::kIdEmbed: {
      base_of(e, base_of(e) * sizes);
      const Scaling unsigned_sc = sc.unsigned_part();
      change_members(e, w, [&](YM_Drawable& member) {
        if (!handled(member)) {
          member.translate(sizes, 0);  // whatever the member kind: moved with the rest
          return;
        }
        // The members' own reflection comes with the container's, below.
        scale_entity(member, unsigned_sc, w);
      });
      break;
    }
    default:
      return false;
  }
  // A pass of its own: the members of a container, done by the sizes above, are
  // reflected with it.
  Walk reflection;
  reflection.first(&e);
  reflect_for_signs(e, sc, reflection);
  return true;
}

// Recording of a change in place: one snapshot taken before it, nothing recorded while
// it runs (setters, translates and rebuilds of the entity stay silent).
class Silent {
 public:
  Silent() : state_(api_rec_cmd_pause()) {}
  ~Silent() { api_rec_cmd_continue(state_); }
  Silent(const Silent&) = delete;
  Silent& operator=(const Silent&) = delete;

 private:
  short state_;
};

// The active operation with a drawing, or null.
YM_Operation* working_operation() {
  YM_Operation* op = g_active_operation;
  return op && op->drawing() ? op : nullptr;
}

}  // namespace

bool api_ym_mirror_entity_list(Gx_Void_List& list, const Gx_Pt& point, const Gx_Uvec& direction,
                               Gx_Void_List& copies) {
  YM_Operation* op = working_operation();
  if (!op || &list == &copies || !finite(point)) return false;
  const Gx_Vec d(direction.x, direction.y, 0.0);
  const double len = d.length();
  if (!std::isfinite(len) || len < 1e-12) return false;
  const std::vector<YM_Drawable*> entities = entities_of(list);
  if (entities.empty()) return false;
  const Mirror m = mirror_of(point, Gx_Vec(d.x / len, d.y / len, 0.0));
  YM_Drawing* drawing = op->drawing();
  for (YM_Drawable* e : entities) {
    if (!handled(*e)) continue;
    YM_Object* clone = nullptr;
    {
      Silent quiet;
      if (!e->copy_to(clone) || !clone) {
        delete clone;
        continue;
      }
      // A group's copy carries mirrored clones of the members (not added one by one).
      auto* k = static_cast<YM_Drawable*>(clone);
      Walk w;
      w.first(k);
      mirror_entity(*k, m, w);
      k->build_draw();
    }
    // The copy's one history step: its creation.
    clone->create_cmd();
    drawing->add_object(clone);
    copies.add(clone);
    op->draw_object(static_cast<YM_Drawable*>(clone));
  }
  return true;
}

bool api_ym_rotate_entity_list(Gx_Void_List& list, const Gx_Pt& centre, double angle) {
  if (!working_operation() || !finite(centre) || !std::isfinite(angle)) return false;
  const std::vector<YM_Drawable*> entities = entities_of(list);
  if (entities.empty()) return false;
  const Gx_Tran t = about(centre, rotate_transf(angle));
  Walk w(entities.size());
  for (YM_Drawable* e : entities) {
    if (!handled(*e) || !w.first(e)) continue;  // a member of a listed group: done
    e->bakup();
    Silent quiet;
    rotate_entity(*e, t, angle, w);
    e->build_draw();
  }
  return true;
}

bool api_ym_scale_entity_list(Gx_Void_List& list, const Gx_Pt& base, double sx, double sy) {
  if (!working_operation() || !finite(base) || !std::isfinite(sx) || !std::isfinite(sy) ||
      sx == 0.0 || sy == 0.0)
    return false;
  const std::vector<YM_Drawable*> entities = entities_of(list);
  if (entities.empty()) return false;
  const Scaling sc(base, sx, sy);
  Walk w(entities.size());
  for (YM_Drawable* e : entities) {
    if (!handled(*e) || !w.first(e)) continue;
    e->bakup();
    Silent quiet;
    if (scale_entity(*e, sc, w)) e->build_draw();
  }
  return true;
}

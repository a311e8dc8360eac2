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
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_image.h"
#include "entities/ym_insert.h"
#include "hatch/ym_hatch.h"
#include "hatch/ym_hatch_type.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"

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

// The kinds that a mirror copies and changes (the others get no copy).
bool mirrors(const YM_Drawable& e) {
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
      return true;
    default:
      return false;
  }
}
// Rotation and scaling handle the same kinds.
bool turns(const YM_Drawable& e) {
  return mirrors(e);
}

void mirror_entity(YM_Drawable& e, const Mirror& m) {
  switch (e.object_id()) {
    case YM_Object::kIdHatch:
      e.translate(m.t, 0);
      mirror_pattern(static_cast<YM_Hatch&>(e), m.a);
      break;
    case YM_Object::kIdInsert: {
      auto& ins = static_cast<YM_Insert&>(e);
      const double angle = reduced(2.0 * m.a - ins.angle() - kPi);
      ins.translate(m.t, 0);
      const double s[3] = {-ins.scale()[0], ins.scale()[1], ins.scale()[2]};
      ins.scale(s);
      ins.angle(angle);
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
    default:
      e.translate(m.t, 0);
  }
}

void rotate_entity(YM_Drawable& e, const Gx_Tran& t, double angle) {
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
    default:
      e.translate(t, 0);
  }
}

// The reflection (or half turn) that the signs of the factors ask for, about base.
void reflect_for_signs(YM_Drawable& e, const Gx_Pt& base, bool neg_x, bool neg_y) {
  if (neg_x && neg_y) {
    rotate_entity(e, about(base, rotate_transf(kPi)), kPi);
  } else if (neg_x) {
    mirror_entity(e, mirror_of(base, Gx_Vec(0, 1, 0)));  // the vertical line
  } else if (neg_y) {
    mirror_entity(e, mirror_of(base, Gx_Vec(1, 0, 0)));  // the horizontal line
  }
}

// Answers whether the entity must be rebuilt afterwards.
bool scale_entity(YM_Drawable& e, const Gx_Pt& base, double sx, double sy) {
  const Gx_Tran full = about(base, scale_transf(sx, sy, 1.0));
  const Gx_Tran sizes = about(base, scale_transf(std::fabs(sx), std::fabs(sy), 1.0));
  const bool neg_x = sx < 0;
  const bool neg_y = sy < 0;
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
    case YM_Object::kIdImage: {
      auto& img = static_cast<YM_Image&>(e);
      const Gx_Pt c = img.center();
      const double w = img.width();
      const double h = img.height();
      const Gx_Pt a = Gx_Pt(c.x - w / 2, c.y + h / 2, 0) * sizes;
      const Gx_Pt b = Gx_Pt(c.x + w / 2, c.y - h / 2, 0) * sizes;
      img.center(Gx_Pt((a.x + b.x) / 2, (a.y + b.y) / 2, 0));
      img.width(std::fabs(b.x - a.x));
      img.height(std::fabs(a.y - b.y));
      break;
    }
    case YM_Object::kIdText: {
      // Refitted to the corners of its text cell moved by the sizes: base point, base
      // line of one advance per byte, height and lean from the style (turned texts too);
      // the gap between characters follows the base line.
      // The corners the builder keeps span the laid-out line with its descenders, which
      // the refit would read as a taller cell, so they are not used.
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
        // The gap between characters is a length along the base line: it scales with it.
        st.column_dist(st.column_dist() * along_scaled.length() / along.length());
        text.bound_pts(lb * sizes, (lb + along) * sizes, (lb + along + up) * sizes,
                       (lb + up) * sizes);
        text.build_text_by_bound_pts();
      }
      break;
    }
    default:
      return false;
  }
  reflect_for_signs(e, base, neg_x, neg_y);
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
    if (!mirrors(*e)) continue;
    YM_Object* clone = nullptr;
    {
      Silent quiet;
      if (!e->copy_to(clone) || !clone) {
        delete clone;
        continue;
      }
      auto* k = static_cast<YM_Drawable*>(clone);
      mirror_entity(*k, m);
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
  for (YM_Drawable* e : entities) {
    if (!turns(*e)) continue;
    e->bakup();
    Silent quiet;
    rotate_entity(*e, t, angle);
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
  for (YM_Drawable* e : entities) {
    if (!turns(*e)) continue;
    e->bakup();
    Silent quiet;
    if (scale_entity(*e, base, sx, sy)) e->build_draw();
  }
  return true;
}

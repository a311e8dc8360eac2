/*
 * Creates or refills simple entities through a caller's pointer, and moves lists of entities.
 * Apart from the plain line, the makers check their input before they touch the pointer, so a
 * refusal leaves it as it was. The circle forms end in api_ym_make_circle and the arc forms in
 * api_ym_make_arc, which hold the final radius and centre checks. Three-point input is first
 * turned into a centre and radius by api_ym_get_3ptcircle.
 */
#include "entities/ym_make.h"

#include <algorithm>
#include <cmath>

#include "core/ym_object.h"
#include "entities/ym_drawable.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"

namespace {

bool finite_pt(const Gx_Pt& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A NaN radius would already fail the comparison; the finite test is what turns away positive
// infinity.
bool usable_radius(double r) {
  return std::isfinite(r) && r >= resabs;
}

// Angle of v (counter-clockwise from +X) in [0, 2pi).
double direction(const Gx_Vec& v) {
  return angle_between(Gx_Vec(1, 0, 0), v, Gx_Vec(0, 0, 1));
}

// The counter-clockwise arc through s, m and e in drawing space.
void make_arc_3pt(YM_Arc*& arc, const Gx_Pt& s, const Gx_Pt& m, const Gx_Pt& e) {
  if (!finite_pt(s) || !finite_pt(m) || !finite_pt(e)) return;
  Gx_Pt centre;
  double radius = 0.0;
  if (!api_ym_get_3ptcircle(s, m, e, centre, radius)) return;
  // The path s, m, e turns clockwise when the z of (m - s) x (e - m) is negative; the
  // counter-clockwise arc through m then runs from e to s.
  const Gx_Vec a = m - s, b = e - m;
  // For s (1, 0), m (0, 1), e (-1, 0) the value is 2, so the arc runs from s at 0 to e at pi. With
  // s and e exchanged it is -2, the ends are swapped back, and the same upper half results.
  const bool clockwise = a.x * b.y - a.y * b.x < 0.0;
  const Gx_Pt& from = clockwise ? e : s;
  const Gx_Pt& to = clockwise ? s : e;
  api_ym_make_arc(arc, centre, radius, direction(from - centre), direction(to - centre));
}

}  // namespace

void api_ym_make_line(YM_Line*& line, const Gx_Pt& start, const Gx_Pt& end) {
  if (!line) {
    line = new YM_Line(start, end);
    return;
  }
  line->start(start);
  line->end(end);
}

bool api_ym_make_lines(YM_Lines*& lines, Gx_Pt_List& list) {
  if (!list.head || !list.tail || list.count < 1) return false;
  // A new chain is only sized here; init below fills new and existing chains alike, so both end
  // with the same vertices.
  if (!lines) lines = new YM_Lines(list.count);
  lines->init(list);
  return true;
}

bool api_ym_make_lines(YM_Lines*& lines, Gx_Pt* points, int n) {
  if (!points || n < 1) return false;
  if (!lines) lines = new YM_Lines(n);
  lines->init(n, points);
  return true;
}

bool api_ym_make_solid(YM_Solid*& solid, Gx_Pt_List& list) {
  if (!list.head || !list.tail || list.count < 1) return false;
  if (!solid) solid = new YM_Solid();
  solid->corners().init(list);
  return true;
}

bool api_ym_make_spline(YM_Bspline*& spline, Gx_Pt_List& list) {
  if (!list.head || !list.tail || list.count < 1) return false;
  if (!spline) {
    spline = new YM_Bspline();
  } else {
    // Control points decide the curve when both kinds exist: drop them, as a new spline
    // has none.
    spline->ctlpts().init(0);
    spline->create_kont_array(0);
  }
  spline->fitpts().init(list);
  return true;
}

bool api_ym_make_circle(YM_Circle*& circle, const Gx_Pt& centre, double radius) {
  if (!usable_radius(radius) || !finite_pt(centre)) return false;
  if (!circle) {
    circle = new YM_Circle(centre, radius);
    return true;
  }
  circle->center(centre);
  circle->radius(radius);
  return true;
}

bool api_ym_make_circle_3pt(YM_Circle*& circle, const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& c) {
  if (!finite_pt(a) || !finite_pt(b) || !finite_pt(c)) return false;
  Gx_Pt centre;
  double radius = 0.0;
  // The centre and radius go to locals, so three points without a circle leave the caller's entity
  // alone.
  if (!api_ym_get_3ptcircle(a, b, c, centre, radius)) return false;
  return api_ym_make_circle(circle, centre, radius);
}

void api_ym_make_arc(YM_Arc*& arc, const Gx_Pt& centre, double radius, double start_angle,
                     double end_angle) {
  // The arc forms return nothing, so a caller that passed a null pointer learns of a refusal only
  // by finding it still null.
  if (!usable_radius(radius) || !finite_pt(centre) || !std::isfinite(start_angle) ||
      !std::isfinite(end_angle))
    return;
  if (!arc) {
    arc = new YM_Arc(centre, radius, start_angle, end_angle);
    return;
  }
  arc->center(centre);
  arc->radius(radius);
  arc->start_angle(start_angle);
  arc->end_angle(end_angle);
}

void api_ym_make_arc_cse(YM_Arc*& arc, const Gx_Pt& centre, const Gx_Pt& start, const Gx_Pt& end) {
  if (!finite_pt(centre) || !finite_pt(start) || !finite_pt(end)) return;
  // Only start sets the radius; end gives just a direction. With centre (0, 0), start (2, 0) and
  // end (0, 5) the radius is 2 and the angles are 0 and pi/2, a quarter turn. With g_y_dir false
  // they become pi/2 and 0, which is the other three quarters.
  const double radius = distance(centre, start);
  const double a = direction(start - centre);
  const double b = direction(end - centre);
  if (g_y_dir)
    api_ym_make_arc(arc, centre, radius, a, b);
  else
    api_ym_make_arc(arc, centre, radius, b, a);
}

void api_ym_make_arc_sme(YM_Arc*& arc, const Gx_Pt& start, const Gx_Pt& middle, const Gx_Pt& end) {
  make_arc_3pt(arc, start, middle, end);
}

void api_ym_make_arc_sem(YM_Arc*& arc, const Gx_Pt& start, const Gx_Pt& end, const Gx_Pt& middle) {
  make_arc_3pt(arc, start, middle, end);
}

bool api_ym_make_image(YM_Image*& image, const char* name, const Gx_Pt& centre) {
  if (!name) return false;
  const bool fresh = image == nullptr;
  // Work goes through a local pointer, and the caller's pointer is set only at the end, so a
  // failed load never hands out a half-made image.
  YM_Image* target = fresh ? new YM_Image() : image;
  bool loaded = false;
  if (is_file_ext(name, "emf") || is_file_ext(name, "wmf")) {
    loaded = target->LoadPictureFile(name);
    if (loaded) {
      // The other kinds of source are released only after the load has succeeded; releasing them
      // earlier would cost an existing image its old picture when the file fails.
      target->release_raster();
      target->emf(nullptr);
      // HIMETRIC units are hundredths of a millimetre, so a picture width of 2540 becomes 25.4.
      target->width(static_cast<double>(target->picture_width()) * 0.01);
      target->height(static_cast<double>(target->picture_height()) * 0.01);
    }
  } else {
    loaded = target->load_bitmap(name);
    if (loaded) {
      target->release_picture();
      target->width(static_cast<double>(target->image()->GetWidth()));
      target->height(static_cast<double>(target->image()->GetHeight()));
    }
  }
  if (!loaded) {
    // Only an image made in this call is deleted; a refilled one still belongs to the caller.
    if (fresh) delete target;
    return false;
  }
  target->set_filename(name);
  // A negative type is raised to 0 before narrowing, since -1 cast to a 16-bit unsigned short
  // would become 65535.
  target->image_format(static_cast<unsigned short>(std::max(0, FindImageType(name))));
  target->center(centre);
  image = target;
  return true;
}

bool api_ym_kill_object(YM_Object*) {
  return false;
}

bool api_ym_kill_object_list(Gx_Void_List&) {
  return false;
}

// Nothing filters out duplicates, so an entity listed twice is moved twice.
bool api_ym_translate_list(Gx_Void_List& list, const Gx_Tran& tran) {
  bool moved = false;
  for (Gx_Void_Node* n = list.get_head(); n; n = n->next) {
    auto* object = static_cast<YM_Object*>(n->data);
    // Every drawable object type (6 to 9) is a YM_Drawable, as the view paints them.
    if (!object || !object->is_drawable()) continue;
    static_cast<YM_Drawable*>(object)->translate(tran, 1);
    moved = true;
  }
  return moved;
}

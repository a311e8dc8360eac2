/*
 * Keeps a curve's defining data (control points with knots, or fit points with tangents) and turns
 * it into a polyline stored in edge(). Length, area, on-curve picking and distance queries read
 * that polyline, so after a change to the defining data they answer for the old curve until
 * build_draw runs. Snapping to defining points and the key-point markers use the current points
 * directly. The knots live in a raw array whose allocated length is tracked apart from the
 * settable count, so the generator call and both kinds of copy take their number from
 * usable_knot_count().
 */
#include "entities/ym_bspline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/ym_property_codes.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_spline.h"

namespace {

constexpr int kSnapFirst = 13;
constexpr int kSnapLast = 14;
constexpr int kSnapInner = 22;
constexpr int kSnapOnCurve = 55;

// Samples the control-point generator takes in every knot span.
constexpr double kSamplesPerSpan = 10.0;
// Density of the fit-point generator (pieces per fit interval: 4 times it).
constexpr double kFitDensity = 3.0;
// Merge distance of the fit-point generator.
constexpr double kFitMergeTol = 1e-5;

// The first point of pts within tolerance of the cursor, with its snap type.
bool snap_defining_point(const Gx_Pt_Set& pts, const Gx_Pt& cursor, double tolerance,
                         Gx_Pt& snapped, int& snap_type) {
  // The lowest index within tolerance wins, not the nearest point: with tolerance 5, a first point
  // 4 away is snapped even if the second is 1 away. Testing index 0 before the last index gives a
  // set of one point the first-point type.
  for (int i = 0; i < pts.count; ++i) {
    if (!(distance(cursor, pts.points[i]) < tolerance)) continue;
    snapped = pts.points[i];
    snap_type = i == 0 ? kSnapFirst : (i == pts.count - 1 ? kSnapLast : kSnapInner);
    return true;
  }
  return false;
}

// Copies n points into the set, reusing its array when the count is unchanged.
void fill_set(Gx_Pt_Set& set, const Gx_Pt* pts, int n) {
  // Writing in place needs an existing array of exactly n points, so the copy can neither overrun
  // it nor leave old points at its end.
  if (set.count == n && set.points)
    std::copy(pts, pts + n, set.points);
  else
    set.init(n, pts);
}

}  // namespace

YM_Bspline::YM_Bspline(int n, int m) : fit_tol_(1e-5) {
  // The sign test comes before the cast because a negative int would turn into a huge unsigned
  // value.
  if (n > 0 && static_cast<unsigned long>(n) <= kMaxAlloc) control_.init(n);
  if (m > 0 && static_cast<unsigned long>(m) <= kMaxAlloc) fit_.init(m);
}

YM_Bspline::YM_Bspline(const YM_Bspline& other)
    : YM_Geom(other),
      control_(other.control_),
      fit_(other.fit_),
      start_tangent_(other.start_tangent_),
      end_tangent_(other.end_tangent_),
      fit_tol_(other.fit_tol_),
      degree_(other.degree_),
      spline_flag_(other.spline_flag_),
      weight_(other.weight_),
      generated_(other.generated_) {
  // The knot members are absent from the initialiser list and so start as null and 0, which lets
  // assign_knots_ delete the old array without harm.
  assign_knots_(other.knots_, other.usable_knot_count());
}

YM_Bspline& YM_Bspline::operator=(const YM_Bspline& other) {
  if (this == &other) return *this;
  YM_Geom::operator=(other);
  control_ = other.control_;
  fit_ = other.fit_;
  start_tangent_ = other.start_tangent_;
  end_tangent_ = other.end_tangent_;
  fit_tol_ = other.fit_tol_;
  degree_ = other.degree_;
  spline_flag_ = other.spline_flag_;
  weight_ = other.weight_;
  generated_ = other.generated_;
  assign_knots_(other.knots_, other.usable_knot_count());
  return *this;
}

YM_Bspline::~YM_Bspline() {
  delete[] knots_;
}

// ---- knots ---------------------------------------------------------------------------------

unsigned long YM_Bspline::usable_knot_count() const {
  // With 8 knots allocated, a count set to 12 yields 8 and a count set to 5 yields 5. Reading
  // knots_ by knot_count_ alone could run past the array.
  return knots_ ? std::min(knot_count_, knot_alloc_) : 0;
}

void YM_Bspline::assign_knots_(const double* src, unsigned long n) {
  // The new array is filled before the old one is freed, so src may be this object's own array,
  // and a failed allocation leaves the present knots untouched. Afterwards count and allocated
  // length agree again, even if they differed in the source.
  double* fresh = n && src ? new double[n] : nullptr;
  if (fresh) std::copy(src, src + n, fresh);
  delete[] knots_;
  knots_ = fresh;
  knot_alloc_ = knot_count_ = fresh ? n : 0;
}

void YM_Bspline::create_kont_array(unsigned long n) {
  // Pointer and counts are cleared before the allocation, so a refused size or a throwing new
  // leaves an object without knots instead of a pointer to freed memory.
  delete[] knots_;
  knots_ = nullptr;
  knot_alloc_ = knot_count_ = 0;
  if (n == 0 || n > kMaxAlloc) return;
  knots_ = new double[n]();
  knot_alloc_ = knot_count_ = n;
}

// ---- copies ----------------------------------------------------------------------------------

bool YM_Bspline::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Bspline();
  YM_Bspline* t = dynamic_cast<YM_Bspline*>(target);
  if (!t) return false;
  if (t != this) {
    t->control_ = control_;
    t->fit_ = fit_;
    t->start_tangent_ = start_tangent_;
    t->end_tangent_ = end_tangent_;
    t->fit_tol_ = fit_tol_;
    t->degree_ = degree_;
    t->spline_flag_ = spline_flag_;
    t->weight_ = weight_;
    t->assign_knots_(knots_, usable_knot_count());
  }
  const bool done = YM_Geom::copy_to(target);
  t->generated_ = generated_;
  return done;
}

// ---- property codes -------------------------------------------------------------------------

Gx_Pt YM_Bspline::get_point(int code) const {
  if (vertex_in_range(code, fit_.count)) return fit_.points[code];
  // A tangent comes back as direction components packed in a point, not as a place in the drawing.
  if (code == ym_spline_code::kStartTangent)
    return Gx_Pt(start_tangent_.x, start_tangent_.y, start_tangent_.z);
  if (code == ym_spline_code::kEndTangent)
    return Gx_Pt(end_tangent_.x, end_tangent_.y, end_tangent_.z);
  return YM_Geom::get_point(code);
}

double YM_Bspline::get_real(int code) const {
  // Both measures follow the straight pieces of the last build, so they approximate the curve;
  // when that build fell back to the control polygon they measure the polygon.
  const Gx_Pt_Set& line = edge();
  switch (code) {
    case ym_spline_code::kLength:
      return line.count < 2 ? 0.0 : line.length();
    case ym_spline_code::kArea:
      return cal_pts_area(line.points, line.count);
    default:
      return YM_Geom::get_real(code);
  }
}

long YM_Bspline::get_int(int code) const {
  if (code == ym_spline_code::kFitCount) return fit_.count;
  if (code == ym_spline_code::kControlCount) return control_.count;
  return YM_Geom::get_int(code);
}

void YM_Bspline::set_point(long code, const Gx_Pt& value) {
  // While control points exist, moving a fit point changes its snap position and marker but not
  // the curve of the next build.
  if (vertex_in_range(code, fit_.count)) fit_.points[code] = value;
}

// ---- picking and key points ---------------------------------------------------------------

char YM_Bspline::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                      int& snap_type, int&) {
  // Without defining points the answer is 0 even if edge() still holds a polyline from an earlier
  // build.
  if (fit_.count == 0 && control_.count == 0) return 0;
  // Defining points go before segments, so a cursor near a curve end snaps to the end itself and
  // not to a foot beside it. Where char is signed this answer is -1, so compare it with the same
  // cast; a test for above 0 misses it.
  if (snap_defining_point(fit_, cursor, tolerance, snapped, snap_type))
    return static_cast<char>(0xFF);
  if (snap_defining_point(control_, cursor, tolerance, snapped, snap_type))
    return static_cast<char>(0xFF);
  const Gx_Pt_Set& line = edge();
  for (int i = 0; i + 1 < line.count; ++i) {
    const Gx_Pt& p = line.points[i];
    const Gx_Pt& q = line.points[i + 1];
    const Gx_Pt f = proj_pt_to_line(cursor, p, normalise(p - q));
    // The foot lies on the endless line through p and q, so this sum limits it to the segment with
    // some slack. For p (0,0), q (10,0) and tolerance 1, a foot at x 10.4 gives 0.4 + 10.4 - 10 =
    // 0.8 and passes, while x 11 gives 2 and fails.
    const bool on_segment = std::fabs(distance(f, q) + distance(f, p) - distance(p, q)) < tolerance;
    if (on_segment && distance(cursor, f) < tolerance) {
      snapped = f;
      snap_type = kSnapOnCurve;
      return 1;
    }
  }
  return 0;
}

void YM_Bspline::draw_key_point(HDC, Gx_Qdc& qdc, const Gx_Tran& view) {
  HDC mem = qdc.GetDC();
  if (!mem) return;
  for (int i = 0; i < fit_.count; ++i) api_ym_draw_point(mem, fit_.points[i] * view, 0, 3, 0);
}

// ---- transforms and parameters ------------------------------------------------------------

void YM_Bspline::translate(const Gx_Tran& tran, short mode) {
  // The defining points move whatever the mode, so a later build starts from the transformed data.
  // Knots can stay because a B-spline follows an affine map of its control points.
  for (int i = 0; i < control_.count; ++i) control_.points[i] *= tran;
  for (int i = 0; i < fit_.count; ++i) fit_.points[i] *= tran;
  // Directions follow the linear part; Gx_Uvec normalises again (zero stays zero).
  start_tangent_ = start_tangent_ * tran;
  end_tangent_ = end_tangent_ * tran;
  YM_Geom::translate(tran, mode);
}

bool YM_Bspline::get_ptlist_by_params(double d0, double d1, Gx_Pt_List& out) const {
  const Gx_Pt_Set& line = edge();
  double along = 0.0;
  for (int i = 1; i < line.count; ++i) {
    along += distance(line.points[i - 1], line.points[i]);
    // Both bounds are inclusive and nothing is interpolated at them. For points at distances 0, 4,
    // 7 and 12, the range 4 to 10 appends those at 4 and 7.
    if (along >= d0 && along <= d1) out.add(line.points[i]);
  }
  return true;
}

// ---- building ------------------------------------------------------------------------------

void YM_Bspline::build_draw() {
  if (fit_.count == 0 && control_.count == 0) return;
  // Buffers kept from build to build (the engine runs on one thread), so that a
  // rebuild allocates only what the generators themselves need.
  static thread_local std::vector<Gx_Pt> flat, result;
  static thread_local std::vector<double> weights;
  const std::vector<Gx_Pt>* points = &result;
  if (control_.count > 0) {
    const int n = control_.count;
    flat.assign(control_.points, control_.points + n);
    // Only the working copy is flattened; the stored control points keep their z.
    for (Gx_Pt& p : flat) p.z = 0.0;
    weights.assign(static_cast<size_t>(n), 1.0);
    const unsigned long knots = usable_knot_count();
    // Knot arrays are bounded by kMaxAlloc, well inside int.
    const int knot_count = static_cast<int>(std::min<unsigned long>(knots, INT_MAX));
    int out_count = 0;
    // The knot pointer is passed as null when the usable count is 0, since an array can still
    // exist after the count was set to 0.
    gr_splinegen1(degree_, spline_flag_, knot_count, knot_count ? knots_ : nullptr, fit_tol_, n,
                  flat.data(), weights.data(), 0.0, kSamplesPerSpan, out_count, result);
    // Both tests matter because result is shared between builds and may still hold points of
    // another spline; out_count starts at 0 for this call.
    generated_ = out_count > 0 && !result.empty();
    if (!generated_) points = &flat;
  } else {
    Generate_Spline gen(degree_, fit_.count, kFitMergeTol, start_tangent_.x, start_tangent_.y,
                        start_tangent_.z, end_tangent_.x, end_tangent_.y, end_tangent_.z, 0,
                        kFitDensity);
    // The generator is constructed with the fit count and its buffer must be filled before
    // generate() runs.
    std::copy(fit_.points, fit_.points + fit_.count, gen.point_buffer());
    gen.generate();
    result.assign(gen.result().begin(), gen.result().end());
    generated_ = true;
  }
  // Leaving here keeps the previous polyline, box and node. The size limit protects the cast to
  // int below.
  if (points->empty() || points->size() > static_cast<size_t>(INT_MAX)) return;
  Gx_Pt_Set& line = edge();
  // The polyline must be in place first, because the box and the dashed node are both made from
  // it.
  fill_set(line, points->data(), static_cast<int>(points->size()));
  line.build_rect(rect());
  build_draw_node_with_ltype(line);
}

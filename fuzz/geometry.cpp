// The geometry generators on arbitrary doubles: the three spline generators, the
// quadratic B-spline, arcs as point sets, the three-point circle and the transform
// inverse. Every call must stay inside its output buffer; where all inputs are finite
// and of moderate size the results must be finite and keep their documented shape.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/gx/gxlib.h"

namespace {

using fuzz::all_within;
using fuzz::any_double;

// The product of two such values is at most 1e200, well below the largest double of about 1.8e308,
// so a generator has room for squares and short sums.
constexpr double kModerate = 1e100;

// The coordinates are drawn in named statements because the order of constructor arguments is not
// fixed, and a saved input has to give the same point everywhere.
Gx_Pt any_pt(FuzzedDataProvider& in) {
  const double x = any_double(in);
  const double y = any_double(in);
  const double z = any_double(in);
  return Gx_Pt(x, y, z);
}

bool moderate(const Gx_Pt& p, double limit = kModerate) {
  return all_within(limit, p.x, p.y, p.z);
}
// An empty vector counts as moderate, and a single NaN or infinity makes the answer false.
bool moderate(const std::vector<Gx_Pt>& v, double limit = kModerate) {
  for (const Gx_Pt& p : v) {
    if (!moderate(p, limit)) return false;
  }
  return true;
}
bool finite(const Gx_Pt& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A count or sampling density chosen by the caller: kept small, the generators' output
// grows with it by design.
double small_density(FuzzedDataProvider& in) {
  // Yields -1 to 16 in quarter steps, so negative, zero and fractional densities all occur.
  return static_cast<double>(in.ConsumeIntegralInRange<int>(-4, 64)) / 4.0;
}

void rational_spline(FuzzedDataProvider& in) {
  const int degree = in.ConsumeIntegralInRange<int>(0, 5);
  const int n = in.ConsumeIntegralInRange<int>(0, 12);
  std::vector<Gx_Pt> ctrl;
  for (int i = 0; i < n; ++i) ctrl.push_back(any_pt(in));
  const bool own_knots = in.ConsumeBool();
  // Either the full n + degree + 1 knots or one fewer: 8 or 7 for four points of degree 3. Zero
  // goes with a null pointer, which leaves the generator without knots from the caller.
  const int knot_count = own_knots ? n + degree + 1 - in.ConsumeIntegralInRange<int>(0, 1) : 0;
  std::vector<double> knots;
  double k = 0.0;
  bool knots_moderate = true;
  for (int i = 0; i < knot_count; ++i) {
    // Mostly non-decreasing, as a file would give them, sometimes anything.
    const double step = any_double(in);
    // Adding the magnitude keeps the order; the other branch jumps to any value, possibly
    // backwards. One immoderate knot switches the finiteness check off for the whole input.
    k = in.ConsumeBool() ? k + std::fabs(step) : step;
    knots_moderate = knots_moderate && all_within(kModerate, k);
    knots.push_back(k);
  }
  const bool weighted = in.ConsumeBool();
  std::vector<double> weights;
  bool weights_moderate = true;
  for (int i = 0; weighted && i < n; ++i) {
    const double w = any_double(in);
    // A rational curve divides by a weighted sum, which zero or mixed-sign weights can bring to
    // zero. Finite samples are therefore demanded only for weights from 1e-6 to 1e6.
    weights_moderate = weights_moderate && std::isfinite(w) && w >= 1e-6 && w <= 1e6;
    weights.push_back(w);
  }
  const double samples = small_density(in);
  std::vector<Gx_Pt> out;
  // Starts at a value no valid count can have, so a call that forgets to set it fails the
  // comparison below.
  int out_count = -1;
  const int got = gr_splinegen1(degree, 0, knot_count, knots.empty() ? nullptr : knots.data(), 0.0,
                                n, ctrl.empty() ? nullptr : ctrl.data(),
                                weighted ? weights.data() : nullptr, 0.0, samples, out_count, out);
  FUZZ_CHECK(got == out_count && got == static_cast<int>(out.size()), "answer %d, count %d, %zu",
             got, out_count, out.size());
  // The density is cut to a whole number and is at least 1: 2.75 counts as 2, and 0.5 or -1 as 1.
  // Four points of degree 3 at 2.75 may give at most 8 * 2 + 1 = 17 samples.
  const double per_span = std::max(1.0, std::trunc(samples));
  FUZZ_CHECK(got <= (n + degree + 1) * per_span + 1, "%d samples of %d points", got, n);
  if (got > 0 && moderate(ctrl) && knots_moderate && weights_moderate) {
    for (const Gx_Pt& p : out) FUZZ_CHECK(finite(p), "a sample is not finite");
  }
}

void fit_spline(FuzzedDataProvider& in) {
  const int m = in.ConsumeIntegralInRange<int>(0, 12);
  const double tol = any_double(in);
  const Gx_Pt s = any_pt(in);
  const Gx_Pt e = any_pt(in);
  const int closed = in.ConsumeBool();
  const double density = small_density(in);
  Generate_Spline g(3, m, tol, s.x, s.y, s.z, e.x, e.y, e.z, closed, density);
  // This has to hold before the loop below writes m points straight into the generator's own
  // buffer.
  FUZZ_CHECK(g.fit_count() == m, "room for %d of %d points", g.fit_count(), m);
  std::vector<Gx_Pt> fit;
  for (int i = 0; i < m; ++i) {
    fit.push_back(any_pt(in));
    g.point_buffer()[i] = fit.back();
  }
  const bool ok = g.generate();
  FUZZ_CHECK(ok == (g.point_count() > 0), "answer %d with %d points", ok, g.point_count());
  // The bound allows four pieces per unit of density and at least one. A density of 2.25 gives 9,
  // so five points may give at most 6 * 9 + 1 = 55 samples.
  const int pieces = std::max(1, static_cast<int>(std::trunc(4 * std::max(0.0, density))));
  FUZZ_CHECK(g.point_count() <= (m + 1) * pieces + 1, "%d samples through %d points",
             g.point_count(), m);
  if (ok && moderate(fit) && moderate(s) && moderate(e) && all_within(kModerate, tol)) {
    for (int i = 0; i < g.point_count(); ++i) {
      FUZZ_CHECK(finite(g.points()[i]), "sample %d is not finite", i);
    }
  }
}

void free_spline(FuzzedDataProvider& in) {
  const int n = in.ConsumeIntegralInRange<int>(0, 12);
  std::vector<Gx_Pt> pts;
  for (int i = 0; i < n; ++i) pts.push_back(any_pt(in));
  const double tol = any_double(in);
  Spline_fit f(pts.empty() ? nullptr : pts.data(), n, tol);
  f.Generate();
  const int count = f.GetCurveCount();
  // Up to 64 samples per gap plus the end point: three points allow 129. With no points the
  // formula gives -63, so the bound is raised to 1.
  FUZZ_CHECK(count >= 0 && count <= std::max(1, (n - 1) * 64 + 1), "%d samples through %d points",
             count, n);
  // The spare element keeps the pointer non-null when there are no samples. The count was checked
  // first, as a negative one would make a nonsensical size.
  std::vector<Gx_Pt> out(static_cast<std::size_t>(count) + 1);
  FUZZ_CHECK(f.GetCurve(out.data()) == count, "copied a different count");
  if (moderate(pts) && all_within(kModerate, tol)) {
    for (int i = 0; i < count; ++i) FUZZ_CHECK(finite(out[i]), "sample %d is not finite", i);
  }
}

void quadratic_bspline(FuzzedDataProvider& in) {
  const int n = in.ConsumeIntegralInRange<int>(0, 12);
  const int m = in.ConsumeIntegralInRange<int>(0, 64);
  // bspline2D numbers its points from 1, so both arrays have one element more and element 0 is not
  // filled here.
  std::vector<Gx_Pt> ctrl(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) ctrl[i] = any_pt(in);
  std::vector<Gx_Pt> out(static_cast<std::size_t>(m) + 1);
  const bool ok = CSpline_Ctrl::bspline2D(ctrl.data(), n, out.data(), m);
  FUZZ_CHECK(ok == (n >= 1 && m >= 1), "answer %d for n %d, m %d", ok, n, m);
  // A single sample cannot be both the first and the last control point, so the ends are compared
  // only from two samples on.
  if (ok && m >= 2 && moderate(std::vector<Gx_Pt>(ctrl.begin() + 1, ctrl.end()))) {
    FUZZ_CHECK(out[1] == ctrl[1] && out[m] == ctrl[n], "ends not kept");
  }
}

void arc(FuzzedDataProvider& in) {
  const Gx_Pt c = any_pt(in);
  const double r = any_double(in);
  const int n = in.ConsumeIntegralInRange<int>(-1, 64);
  std::vector<Gx_Pt> out(static_cast<std::size_t>(std::max(n, 0)));
  Gx_Pt* buf = out.empty() ? nullptr : out.data();
  bool ok;
  bool checkable;
  if (in.ConsumeBool()) {
    const Gx_Pt s = any_pt(in);
    const Gx_Pt e = any_pt(in);
    ok = arc_to_ptset(c, r, s, e, n, buf);
    // The limit is tighter than kModerate so that squared distances stay near 1e100. The angle
    // form uses 1e6 instead.
    checkable = moderate(s, 1e50) && moderate(e, 1e50);
  } else {
    const double a0 = any_double(in);
    const double a1 = any_double(in);
    ok = arc_to_ptset(c, r, a0, a1, n, buf);
    checkable = all_within(1e6, a0, a1);
  }
  // Written as a negated condition so that a NaN radius, which fails every comparison, also counts
  // as one that must be refused.
  if (!(n >= 1 && r >= 0 && std::isfinite(r))) {
    FUZZ_CHECK(!ok, "an arc of %d points, radius %g, accepted", n, r);
    return;
  }
  if (ok && checkable && moderate(c, 1e50) && all_within(1e50, r)) {
    // The allowance grows with the centre's distance from the origin, because adding a large
    // centre rounds away digits: radius 1 around (1000, 0) allows about 1e-6. The last term keeps
    // it above zero when a tiny radius would underflow the product.
    const double tol = 1e-9 * (r + std::fabs(c.x) + std::fabs(c.y)) + 1e-300;
    for (const Gx_Pt& p : out) {
      FUZZ_CHECK(finite(p) && p.z == c.z, "an arc point is not finite or off the plane");
      FUZZ_CHECK(std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) <= tol,
                 "a point %.17g off the circle", std::hypot(p.x - c.x, p.y - c.y) - r);
    }
  }
}

void circle3(FuzzedDataProvider& in) {
  const Gx_Pt a = any_pt(in);
  const Gx_Pt b = any_pt(in);
  const Gx_Pt c = any_pt(in);
  // Marker values that show whether a refused call wrote to its outputs. An accepted circle is not
  // examined.
  Gx_Pt centre(7, 7, 7);
  double radius = -7;
  if (!api_ym_get_3ptcircle(a, b, c, centre, radius)) {
    FUZZ_CHECK(centre == Gx_Pt(7, 7, 7) && radius == -7, "a refusal changed its outputs");
  }
}

void inverse(FuzzedDataProvider& in) {
  double lin[3][3];
  bool lin_finite = true;
  bool all_moderate = true;
  for (auto& row : lin) {
    for (double& v : row) {
      v = any_double(in);
      lin_finite = lin_finite && std::isfinite(v);
      all_moderate = all_moderate && all_within(1e50, v);
    }
  }
  const Gx_Vec t(any_double(in), any_double(in), any_double(in));
  all_moderate = all_moderate && all_within(1e50, t.x, t.y, t.z);
  const Gx_Tran tr(lin, t);
  const Gx_Tran inv = tr.inverse();
  const Gx_Affine m = inv.affine();
  // Only NaN is ruled out, for singular matrices too; an infinity from overflow is accepted.
  if (lin_finite) {
    for (const auto& row : m.m) {
      for (double v : row) FUZZ_CHECK(!std::isnan(v), "the inverse of a finite matrix holds NaN");
    }
  }
  // The translation mixes the inverse with t, so it is checked only when all twelve inputs are
  // within 1e50.
  if (all_moderate) {
    const Gx_Vec it = inv.translation();
    FUZZ_CHECK(!std::isnan(it.x) && !std::isnan(it.y) && !std::isnan(it.z),
               "the inverse's translation holds NaN");
  }
  (void)(tr * inv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // One input drives one generator. Values 0 to 5 have cases, so the default is 6 alone.
  switch (in.ConsumeIntegralInRange<int>(0, 6)) {
    case 0:
      rational_spline(in);
      break;
    case 1:
      fit_spline(in);
      break;
    case 2:
      free_spline(in);
      break;
    case 3:
      quadratic_bspline(in);
      break;
    case 4:
      arc(in);
      break;
    case 5:
      circle3(in);
      break;
    default:
      inverse(in);
      break;
  }
  return 0;
}

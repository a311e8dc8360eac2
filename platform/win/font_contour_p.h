#pragma once
// Private to the font module: the walk over one contour of a FreeType-style outline
// (points with curve tags), shared by the GDI outline buffers and text layout.
//
// Tags: 1 on-curve, 0 quadratic control, 2 cubic control. The walk starts at the first
// on-curve point (or, for a contour of quadratic controls only, at the midpoint of its
// last and first controls) and ends back on that start point, reporting:
//   sink.start(p)                    once, the start point
//   sink.line(p)                     a straight segment to p
//   sink.quad_run(controls, m, end)  a TrueType quadratic run: m controls, consecutive
//                                    ones joined at implied midpoints, then `end`
//   sink.cubic(c1, c2, end)          a cubic segment
//   sink.finish()                    once, at the end
// Zero-length straight segments are not reported.

#include <vector>

namespace ym_win::detail {

struct FPt {
  double x;
  double y;
};

inline FPt fmid(FPt a, FPt b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Walks one contour of n points. False for a malformed contour (cubic controls that
// are not a pair followed by an on-curve point, or cubic controls with no on-curve
// point); contours of fewer than two points report nothing and answer true. `run` is
// scratch space.
template <class Sink>
bool walk_contour(const FPt* p, const unsigned char* tag, int n, Sink& sink,
                  std::vector<FPt>& run) {
  if (n < 2) return true;
  int first_on = -1;
  for (int i = 0; i < n; ++i) {
    if (tag[i] == 1) {
      first_on = i;
      break;
    }
  }
  FPt start;
  int k0;  // index of the first point after the start
  if (first_on >= 0) {
    start = p[first_on];
    k0 = first_on + 1;
  } else {
    for (int i = 0; i < n; ++i) {
      if (tag[i] != 0) return false;
    }
    start = fmid(p[n - 1], p[0]);
    k0 = 0;
  }
  // Points walked after the start, ending on the start itself (the closing point).
  const int walked = first_on >= 0 ? n : n + 1;
  auto point_at = [&](int j) -> FPt {
    if (first_on < 0 && j == n) return start;
    return p[(k0 + j) % n];
  };
  auto tag_at = [&](int j) -> unsigned char {
    if (first_on < 0 && j == n) return 1;
    return tag[(k0 + j) % n];
  };
  run.clear();
  sink.start(start);
  FPt current = start;
  for (int j = 0; j < walked; ++j) {
    FPt q = point_at(j);
    unsigned char t = tag_at(j);
    if (t == 0) {
      run.push_back(q);
    } else if (t == 2) {
      if (!run.empty()) return false;
      if (j + 2 >= walked || tag_at(j + 1) != 2 || tag_at(j + 2) != 1) return false;
      FPt c2 = point_at(j + 1), e = point_at(j + 2);
      sink.cubic(q, c2, e);
      current = e;
      j += 2;
    } else if (!run.empty()) {
      sink.quad_run(run.data(), static_cast<int>(run.size()), q);
      run.clear();
      current = q;
    } else if (q.x != current.x || q.y != current.y) {
      sink.line(q);
      current = q;
    }
  }
  sink.finish();
  return true;
}

}  // namespace ym_win::detail

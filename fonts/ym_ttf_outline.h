#pragma once
// TrueType glyph outlines: the 16.16 fixed-point helpers and run samplers of the
// TrueType text builder, and YM_TTF_Outline, which turns the native outline that
// GetGlyphOutlineA gives (GGO_NATIVE) into closed cubic Bezier contours for the host.
//
// Native outline buffer (one record per contour; layout in platform/win/win_types.h):
//
//   +------------------+------------------------+------------------------+--
//   | TTPOLYGONHEADER  | TTPOLYCURVE            | TTPOLYCURVE ...        |
//   | cb (bytes of the | wType (1 line, 2 quad  |                        |
//   |   whole polygon) |   B-spline, 3 cubic)   |                        |
//   | dwType = 24      | cpfx, cpfx x POINTFX   |                        |
//   | pfxStart         |                        |                        |
//   +------------------+------------------------+------------------------+--
//
// Each run continues from the last point of the one before (pfxStart for the first).
// Coordinates are pixels at the font's size, x right and y up.
//
// YM_TTF_Outline contour (whole pixels, y DOWN: Create negates every y):
//
//   [ p0 | c1 c2 p1 | c1 c2 p2 | ... ]   the start point, then three points per cubic
//                                        segment (control, control, end)
//
// A straight run becomes cubics whose controls are its own ends (start, end, start,
// end); the contour closes with such a segment back to p0 when it does not end there.
// The outline is owned by whoever made it (CreateOutline's caller).

#include <cstdint>
#include <vector>

#include "platform/gx/gx_pt.h"
#include "platform/win/win_types.h"

class Gx_Pt_List;
class Gx_Void_List;

// ---- Fixed point (16.16, as FIXED lays it out) ----------------------------------------

// d x 65536 truncated towards zero; beyond the 32-bit range it saturates, NaN gives 0.
FIXED FloatToFixed(double d);
// The fixed value as a signed 32-bit number / 65536.
double mapFXY(FIXED f);
// The nearest integer, halves rounded up: (v >> 16) + bit 15 of v.
int RoundFixed(FIXED f);
// (a + b) / 2, truncating, without overflow.
int MidpointFixed(int a, int b);

// ---- Run samplers of the TrueType builder (drawing units, y up) -------------------------

// Appends (mapFXY(x) + xoff, yoff - mapFXY(y), 0) for each of the count points to out.
// index and current are not used; nothing for a count of 0 or less or null arguments.
void GetTTPrimLine(int index, Gx_Pt current, double xoff, double yoff, const POINTFX* pts,
                   int count, Gx_Pt_List* out);
// Samples the quadratic B-spline whose control polygon is start followed by the count
// points (mapped as above): m = 2 (count + 1) samples when 5 x the polygon's length is
// below that, else 5 x the length truncated but at most 20; appends samples 2..m (the
// first is start itself). index and current are not used.
void GetTTPrimQSPLine(int index, Gx_Pt current, double xoff, double yoff, const POINTFX* pts,
                      int count, Gx_Pt_List* out, Gx_Pt start);

// ---- Cubic segments in whole pixels -------------------------------------------------------

// out := a, b, a, b (a straight cubic); answers 4.
int MakeBezierFromLine(POINT* out, POINT a, POINT b);
// The cubic of one quadratic segment abc[0] (start), abc[1] (control), abc[2] (end),
// each rounded: s, s + 2 (q - s) / 3, q + (e - q) / 3, e; answers 4.
int MakeBezierFromQBSpline(POINT* out, const POINTFX* abc);
// Three points per point of a TT_PRIM_LINE run (its cpfx points at run->apfx) from start;
// answers the number written.
int AppendPolyLineToBezier(POINT* out, POINTFX start, const TTPOLYCURVE* run);
// Three points per quadratic segment of a TT_PRIM_QSPLINE run, consecutive controls
// joined at their midpoints; a run of one point is a straight segment to it. Answers
// the number written (3 x (cpfx - 1), or 3 for one point).
int AppendQuadBSplineToBezier(POINT* out, POINTFX start, const TTPOLYCURVE* run);
// pts[count..count+2] := the straight cubic from pts[count - 1] back to pts[0]; answers 3
// (0, writing nothing, for a count of 0).
int CloseContour(POINT* pts, unsigned count);

// ---- The outline ---------------------------------------------------------------------------

// One closed contour: the start point and three points per cubic segment, y down.
struct YM_TTF_Contour {
  std::vector<POINT> points;
  std::uint32_t point_count() const { return static_cast<std::uint32_t>(points.size()); }
};

class YM_TTF_Outline {
 public:
  explicit YM_TTF_Outline(std::uint32_t word = 0) : word_(word) {}
  YM_TTF_Outline(const YM_TTF_Outline&) = default;  // every contour copied
  YM_TTF_Outline& operator=(const YM_TTF_Outline&) = default;

  // Appends the contours of a native outline buffer of size bytes; answers 1. The walk
  // stays inside the buffer and each polygon: it ends at a polygon header of another
  // type, or one whose byte count is below a header or past the buffer, and at a run
  // whose points pass its polygon (the contour made so far is kept, closed). Runs:
  // TT_PRIM_LINE straight, TT_PRIM_QSPLINE quadratic, TT_PRIM_CSPLINE (the runs of CFF
  // faces) cubic triples as they are, with straight segments to any one or two points
  // left over; other types add nothing.
  int Create(const TTPOLYGONHEADER* buffer, unsigned long size);
  void Destroy() { contours_.clear(); }
  int GetContourCount() const { return static_cast<int>(contours_.size()); }
  // The i-th contour; null when i is out of range.
  const YM_TTF_Contour* GetContour(int i) const;
  // Does nothing.
  void convert_to_position_set() {}
  std::uint32_t word() const { return word_; }

 private:
  std::uint32_t word_;
  std::vector<YM_TTF_Contour> contours_;
};

// The outline of a character code in the font selected into dc (identity transform), or
// null when GetGlyphOutlineA fails (no such character, no TrueType face). A glyph without
// contours (a space) gives an empty outline. The caller deletes it.
YM_TTF_Outline* CreateOutline(HDC dc, long code);
// The same for a character given as text: exactly two bytes give first x 256 + second,
// anything else the first byte. Null text gives null.
YM_TTF_Outline* CreateOutline(HDC dc, const char* ch);

// Appends one new Gx_Pt_List per contour (owned by the caller) holding its points as
// (x, -y, 0): the Bezier control points as a polyline, y up again. extent.x := the
// greatest x (at least 0), extent.y := the greatest y up (at least 0); extent.z is kept.
// A null outline changes nothing; dc is not used.
void ttfrender_to_ptsets(HDC dc, const YM_TTF_Outline* outline, Gx_Void_List& out, Gx_Pt& extent);

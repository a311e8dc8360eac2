#pragma once
// Glyph outlines for the test suites: the GGO_NATIVE outline of one character fetched
// through the platform's GetGlyphOutlineA, read into contours with every count checked
// against the buffer, and flattened into point rings. Glyph units are pixels of the font
// height asked for; y points up, as in the outline.

#include <vector>

#include "platform/gx/gx_pt.h"
#include "platform/win/win_types.h"

namespace darvo_test {

// One record of a contour: TT_PRIM_LINE, TT_PRIM_QSPLINE or TT_PRIM_CSPLINE and its points.
struct Outline_Run {
  WORD type = 0;
  std::vector<Gx_Pt> pts;
};
struct Outline_Contour {
  Gx_Pt start;
  std::vector<Outline_Run> runs;
};

// The native outline of `code` (code page 936 for two-byte codes) in `face` of `charset`
// at `height` pixels, with the identity matrix; empty when the outline has no size or
// cannot be read.
std::vector<unsigned char> native_outline(const char* face, BYTE charset, UINT code, int height);

// The contours of a native outline buffer. False on a malformed buffer (a header or
// record that does not fit, a record of no points); the contours read before stay in out.
bool read_outline(const std::vector<unsigned char>& buf, std::vector<Outline_Contour>& out);

// The contour as one ring from its start: line records as they are, quadratic runs split
// at their implied on-curve midpoints and cubic records as Beziers, each piece in `steps`
// chords. The last point is the outline's own last point (usually the start again).
std::vector<Gx_Pt> flatten_contour(const Outline_Contour& c, int steps);

}  // namespace darvo_test

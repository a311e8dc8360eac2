#pragma once
// Shared painting of point sets for the entities: pixels of a polyline with duplicate
// removal (onto a device context and into a view's surface), the wide-pen path for
// display widths of 1 pixel or more, and the direction arrow. YM_Geom::draw is built
// from these; entity classes with their own draw may call them too.
//
// Device points: a drawing point times the view, x and y truncated toward zero to whole
// pixels (values beyond what GDI can take, and NaN, are clamped first).
//
// Buffers: the pixel functions fill a caller's vector (cleared first, capacity kept);
// the painting functions use one scratch buffer per thread that keeps its capacity, so
// painting many entities allocates nothing per entity. Pens are created, selected,
// restored and deleted within one call. Single GUI thread; not re-entrant while a
// painting call is running (none of them calls back into an entity).

#include <vector>

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

class Gx_Qdc;
class YM_Draw_Node;

// The device pixel of a drawing point.
POINT ym_device_point(const Gx_Pt& p, const Gx_Tran& view);

// Pixels of the device-context variant: the first point's pixel, then every point's
// pixel that differs from the last kept one. Nothing for fewer than two points. Answers
// out.size(). (The first pixel is always kept, also when it is (-1, -1): a segment
// starting just off the surface is still drawn.)
int ym_edge_pixels_dc(const Gx_Pt* pts, int n, const Gx_Tran& view, std::vector<POINT>& out);
// Pixels of the surface variant: the first and the last point always; the first interior
// point, then an interior point only when its pixel differs from the last kept interior
// pixel (the first point is not compared). Nothing for fewer than two points.
int ym_edge_pixels_surface(const Gx_Pt* pts, int n, const Gx_Tran& view, std::vector<POINT>& out);
// The same pixels appended to `out` (kept as it is); answers how many were appended.
int ym_append_edge_pixels_surface(const Gx_Pt* pts, int n, const Gx_Tran& view,
                                  std::vector<POINT>& out);

// One Polyline of ym_edge_pixels_dc on dc with its current pen. Nothing for a null dc or
// fewer than two points.
void ym_draw_edge(const Gx_Pt* pts, int n, HDC dc, const Gx_Tran& view);
// Gx_Qdc::Polyline of ym_edge_pixels_surface, in the surface's current colour.
void ym_draw_edge(const Gx_Pt* pts, int n, Gx_Qdc& qdc, const Gx_Tran& view);

// Direction arrow of a point set: p0 = pts[0], p1 = pts[1], or pts[2] when p0 and p1 are
// the same point (same_point, resabs); at p0 + (p1 - p0) / 2 pointing toward p0, length
// 3, width 1, filled; an open head (shape 1) when `color` is 0, else a closed one. Drawn
// on the surface's memory DC with its current pen. Nothing without a memory DC, for
// fewer than two points, or when p0 and p1 coincide and there is no third point.
// Answers true when an arrow was drawn.
bool ym_draw_direction_arrow(const Gx_Pt* pts, int n, long color, Gx_Qdc& qdc, const Gx_Tran& view);

// The wide path: a PS_SOLID pen of `width` pixels in `color` (its complement,
// ~color & 0xFFFFFF, when it equals `background`) is selected into the surface's memory
// DC; then the node's device-context draw when `node` is non-null, else one Polyline of
// every point's pixel (no duplicate removal); then the direction arrow when `arrow` is
// true; the previous pen is restored and the new one deleted. Nothing without a memory
// DC.
void ym_draw_ptset_wide(const Gx_Pt* pts, int n, YM_Draw_Node* node, long color, long width,
                        long background, bool arrow, Gx_Qdc& qdc, const Gx_Tran& view);

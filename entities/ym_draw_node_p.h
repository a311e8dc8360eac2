#pragma once
// Private helpers of the display-node classes: device points, colours against the
// background and the fill brush. Not part of the interface.

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

class YM_Drawable;

namespace ym_draw_node_detail {

// Device coordinate of a transformed drawing coordinate: truncated toward zero, kept in
// a range the GDI takes (NaN gives 0).
LONG to_device(double v);
inline POINT device_point(const Gx_Pt& p, const Gx_Tran& view) {
  const Gx_Pt q = p * view;
  return POINT{to_device(q.x), to_device(q.y)};
}

// The device points of pts[0..n-1] through view, in a buffer reused by every paint
// call (no allocation once it has grown), with room for `extra` more points after them.
// Valid until the next call. n < 0 counts as 0.
POINT* device_points(const Gx_Pt* pts, int n, const Gx_Tran& view, int extra = 0);

// Settings long entry `index` of the active operation; `fallback` without one.
long active_setting(int index, long fallback);
// True when an active operation exists (its background is known).
bool has_background();
// The background colour (settings long entry 0); has_background() must be true.
long background();

// The display colour: c, or its complement when it equals the background exactly.
COLORREF display_color(long c);

// The fill brush of filled kinds: with an owner that has no layer and is selected, a
// HS_BDIAGONAL hatch in the selection colour (settings long entry 3); otherwise a solid
// brush of c. The caller deletes it.
HBRUSH create_fill_brush(const YM_Drawable* owner, COLORREF c);

}  // namespace ym_draw_node_detail

#pragma once
// Ym_Edge_Batch: the paint loops' run of plain edges. Entities that paint as one
// one-pixel polyline in the surface colour (ym_plain_edge) hand their device pixels to
// the batch instead of drawing one by one; the batch paints a whole run of one colour
// with a single PolyPolyline, which resolves the DC, its bitmap, the pen and the raster
// operation once. The pixels are those of the entities' own draws in the same order:
// each polyline keeps its own last-pixel and shared-vertex rules.
//
// The caller flushes before anything else paints (another kind of entity, the overlays)
// and before it changes the surface colour or line style, so display-list order holds on
// the surface and every run paints in the colour it was collected in.

#include <vector>

#include "platform/gx/gx_pt_set.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

class Ym_Edge_Batch {
 public:
  bool empty() const { return counts_.empty(); }
  // The colour of the pending run (meaningful while not empty).
  COLORREF color() const { return color_; }

  // Appends the pixels of `edge` to the run, which paints in the surface's current colour
  // and line style (unchanged since the run began: see above). A long run is painted as
  // it grows, so the buffers stay small.
  void add(const Gx_Pt_Set& edge, Gx_Qdc& qdc, const Gx_Tran& view);
  // Paints the pending run (nothing when empty) and empties it; the buffers keep their
  // capacity for the next frame.
  void flush(Gx_Qdc& qdc);

 private:
  static constexpr std::size_t kFlushPoints = 1 << 14;

  std::vector<POINT> points_;
  std::vector<DWORD> counts_;
  COLORREF color_ = 0;
};

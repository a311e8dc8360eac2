/*
 * Collects edges as points plus one count per polyline, so that a whole run goes out in a single
 * call.
 */
#include "view/ym_edge_batch_p.h"

#include <cassert>

#include "entities/ym_draw_ptset.h"

void Ym_Edge_Batch::add(const Gx_Pt_Set& edge, Gx_Qdc& qdc, const Gx_Tran& view) {
  assert(empty() || qdc.GetColor() == color_);
  const int n = ym_append_edge_pixels_surface(edge.points, edge.count, view, points_);
  // An edge without pixels leaves the pending run and its colour untouched.
  if (n == 0) return;
  color_ = qdc.GetColor();
  counts_.push_back(static_cast<DWORD>(n));
  if (points_.size() >= kFlushPoints) flush(qdc);
}

void Ym_Edge_Batch::flush(Gx_Qdc& qdc) {
  if (!counts_.empty())
    qdc.PolyPolyline(points_.data(), counts_.data(), static_cast<DWORD>(counts_.size()));
  points_.clear();
  counts_.clear();
}

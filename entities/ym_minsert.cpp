/*
 * Expands one block reference into a grid of cell transforms, which the box is then computed from.
 * Each composition runs the insert's own build_transf first and then build_cells_, which refills
 * the points, transforms and count together. A count of 0 marks an array without cells, and pick,
 * draw and build_draw test it before going on.
 */
#include "entities/ym_minsert.h"

#include <cmath>

#include "core/ym_block.h"
#include "entities/ym_insert_walk_p.h"
#include "platform/gx/gx_geom.h"

YM_Minsert::YM_Minsert(Gx_Pt point, double angle, double x_scale, double y_scale, double z_scale,
                       unsigned long columns, double column_distance, unsigned long rows,
                       double row_distance)
    : YM_Insert(point, angle, x_scale, y_scale, z_scale),
      columns_(columns),
      rows_(rows),
      column_distance_(column_distance),
      row_distance_(row_distance) {
  // Virtual calls in a base constructor do not reach this class, so the cells have to be composed
  // here, once the grid fields are set.
  build_transf();
}

YM_Minsert::~YM_Minsert() = default;

bool YM_Minsert::copy_to(YM_Object*& target) {
  if (!target) {
    const double* s = scale();
    target = new YM_Minsert(point(), angle(), s[0], s[1], s[2], columns_, column_distance_, rows_,
                            row_distance_);
  }
  auto* t = dynamic_cast<YM_Minsert*>(target);
  // The type is tested before the first write, so a target of another kind is left unchanged.
  if (!t) return false;
  t->columns_ = columns_;
  t->rows_ = rows_;
  t->column_distance_ = column_distance_;
  t->row_distance_ = row_distance_;
  t->cell_count_ = cell_count_;
  t->cell_points_ = cell_points_;
  t->cell_trans_ = cell_trans_;
  return YM_Insert::copy_to(target);
}

void YM_Minsert::build_transf() {
  YM_Insert::build_transf();
  build_cells_();
}

void YM_Minsert::build_cells_() {
  cell_count_ = 0;
  cell_points_.clear();
  cell_trans_.clear();
  // Dividing the cap avoids a product that could overflow: 500 columns allow 250000 / 500 = 500
  // rows, and 501 are refused. The zero test on columns must come first to keep the division
  // valid.
  if (columns_ == 0 || rows_ == 0 || rows_ > kMaxCells / columns_) return;
  if (!std::isfinite(column_distance_) || !std::isfinite(row_distance_)) return;
  if (!ym_insert_detail::finite_tran(trans())) return;
  const unsigned long n = columns_ * rows_;
  cell_points_.reserve(n);
  cell_trans_.reserve(n);
  // The composition without its move, then moved to each cell point.
  const Gx_Tran linear = compose(Gx_Pt());
  const Gx_Pt& p = point();
  const double c = std::cos(angle()), s = std::sin(angle());
  for (unsigned long i = 0; i < rows_; ++i) {
    for (unsigned long j = 0; j < columns_; ++j) {
      const double dx = static_cast<double>(j) * column_distance_;
      const double dy = static_cast<double>(i) * row_distance_;
      // With the point at (10, 0), an angle of 90 degrees and distances of 5 and 3, row 1, column
      // 2 has dx 10 and dy 3 and lands at (7, 10).
      const Gx_Pt cell(p.x + dx * c - dy * s, p.y + dx * s + dy * c, p.z);
      if (!std::isfinite(cell.x) || !std::isfinite(cell.y)) {
        // A grid that runs out of the double range: no cells at all.
        cell_points_.clear();
        cell_trans_.clear();
        return;
      }
      cell_points_.push_back(cell);
      cell_trans_.push_back(linear * translate_transf(cell - Gx_Pt()));
    }
  }
  // Set last, so every early return above leaves the count at 0.
  cell_count_ = n;
}

char YM_Minsert::pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                      int& snap_type, int& sub_type) {
  if (cell_count_ == 0) return 0;
  return YM_Insert::pick(cursor, picked, tolerance, snapped, snap_type, sub_type);
}

void YM_Minsert::build_draw() {
  if (!shows_block()) return;
  build_transf();
  if (cell_count_ == 0) return;
  const Gx_Rect& block_box = block()->rect();
  Gx_Rect box = block_box;
  // The union starts from cell 0's box, not an empty one, so the origin is not drawn in.
  box.translate(cell_trans_[0]);
  for (unsigned long k = 1; k < cell_count_; ++k) {
    Gx_Rect r = block_box;
    r.translate(cell_trans_[k]);
    box.lt.x = std::min(box.lt.x, r.lt.x);
    box.lt.y = std::max(box.lt.y, r.lt.y);
    box.rb.x = std::max(box.rb.x, r.rb.x);
    box.rb.y = std::min(box.rb.y, r.rb.y);
  }
  rect() = box;
}

void YM_Minsert::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  if (!shows_block() || cell_count_ == 0) return;
  draw_members(dc, qdc, view, false);
}

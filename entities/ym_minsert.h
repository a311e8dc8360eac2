#pragma once
// YM_Minsert: an array reference (object id 46, object type 9): the block of an insert
// shown once per cell of a rectangular grid of `columns` x `rows` cells, `column
// distance` apart along the array's turned X axis and `row distance` apart along its
// turned Y axis (drawing units).
//
// Cells: for row i and column j (cell k = i * columns + j) the cell point is
// (point.x + j * column distance, point.y + i * row distance) turned about the insertion
// point by the angle; the cell transform is the insert's composition (scale, mirror,
// turn, a z scale of 0 counting as 1) moved to the cell point, so cell 0 is the insert's
// own trans and every cell mirrors as an insert of the same data does. The cells are
// computed by the constructor and again whenever the insert part composes its trans
// (build_transf, build_draw, translate with mode 1), so they follow the data.
//
// Cap: at most kMaxCells cells. An array of more (or of 0 columns or 0 rows, or with a
// distance that is not finite) has no cells: it draws nothing, is not hit, keeps its box
// and explodes into nothing.
//
// Drawing: each cell in order, each block member in order, through B * cell * view; no
// colour is set and no back colour is filled. Picking goes cell by cell, like an insert
// at each cell. Explosion makes the members' clones of every cell. Copies (copy_to, the
// copy constructor) carry columns, rows, distances and cells with them and share nothing.

#include <vector>

#include "entities/ym_insert.h"

class YM_Minsert : public YM_Insert {
 public:
  // Each cell keeps a point and a transform (about 140 bytes): the cap keeps one array
  // (and each of its undo snapshots) near 35 MB.
  static constexpr unsigned long kMaxCells = 250000;

  YM_Minsert() = default;
  YM_Minsert(Gx_Pt point, double angle, double x_scale, double y_scale, double z_scale,
             unsigned long columns, double column_distance, unsigned long rows,
             double row_distance);
  ~YM_Minsert() override;

  YM_ID object_id() const override { return kIdMinsert; }

  // A null target receives a new array of this array's data (owned by the caller); an
  // existing target (an array) receives columns, rows, distances and cells; then the
  // insert part (YM_Insert::copy_to). True.
  bool copy_to(YM_Object*& target) override;
  // The cells one after another, like an insert at each cell; 0 without cells.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // With a block that shows something and at least one cell: trans and the cells are
  // composed anew and the box becomes the union of the block's box through every cell.
  void build_draw() override;
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // trans, then the cells.
  void build_transf() override;

  unsigned long columns() const { return columns_; }
  unsigned long rows() const { return rows_; }
  double column_distance() const { return column_distance_; }
  double row_distance() const { return row_distance_; }
  // Plain writers; the cells follow on the next composition.
  void columns(unsigned long n) { columns_ = n; }
  void rows(unsigned long n) { rows_ = n; }
  void column_distance(double d) { column_distance_ = d; }
  void row_distance(double d) { row_distance_ = d; }
  unsigned long cell_count() const { return cell_count_; }
  // Cell k's point and transform; k < cell_count().
  const Gx_Pt& cell_point(unsigned long k) const { return cell_points_[k]; }
  const Gx_Tran& cell_tran(unsigned long k) const { return cell_trans_[k]; }

 protected:
  int shown_count() const override { return static_cast<int>(cell_count_); }
  const Gx_Tran& shown_tran(int k) const override { return cell_trans_[k]; }

 private:
  void build_cells_();

  unsigned long columns_ = 0;
  unsigned long rows_ = 0;
  double column_distance_ = 0.0;
  double row_distance_ = 0.0;
  unsigned long cell_count_ = 0;
  std::vector<Gx_Pt> cell_points_;
  std::vector<Gx_Tran> cell_trans_;
};

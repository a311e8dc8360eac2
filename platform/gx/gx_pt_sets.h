#pragma once
// Gx_Pt_Sets: several polylines in one buffer, with per-polyline counts and a fill flag.
//
//   counts: [n0][n1][n2] ...          (get_count() polylines)
//   points: [p0 .. p(n0-1)][p0 .. p(n1-1)][ ... ]     (total() points, contiguous)
//   offset of polyline i = n0 + ... + n(i-1)
//
// Owns its buffers (std::vector); copies are deep. The fill flag only tells painters
// that the polylines form filled outlines. Units: drawing units (or font units for glyph
// strokes). Who calls: display nodes, line-type dashing, hatching, font builders.

#include <vector>

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

class Gx_Void_List;
class Gx_Pt_List;

class Gx_Pt_Sets {
 public:
  Gx_Pt_Sets() = default;
  Gx_Pt_Sets(const Gx_Pt* pts, int n) { init(pts, n); }
  virtual ~Gx_Pt_Sets() = default;
  Gx_Pt_Sets(const Gx_Pt_Sets&) = default;
  Gx_Pt_Sets& operator=(const Gx_Pt_Sets&) = default;
  Gx_Pt_Sets(Gx_Pt_Sets&&) noexcept = default;
  Gx_Pt_Sets& operator=(Gx_Pt_Sets&&) noexcept = default;

  // Replaces the content by copies: set_count polylines, counts[i] points each, read in
  // order from pts. Negative counts count as 0. False (content emptied) for null arrays
  // with set_count > 0.
  bool init(int set_count, const int* counts, const Gx_Pt* pts);
  // One polyline of n points.
  bool init(const Gx_Pt* pts, int n);
  // Takes over the buffers of a caller that built them in this layout (counts per
  // polyline, points in order), without copying. False (content emptied, the buffers
  // left with the caller) when a count is negative or the counts do not add up to the
  // points.
  bool adopt(std::vector<int>&& counts, std::vector<Gx_Pt>&& points);
  // Hands the buffers to the caller (the set is left empty, the fill flag stays), so that
  // a rebuild can reuse their capacity and adopt them back.
  void take_buffers(std::vector<int>& counts, std::vector<Gx_Pt>& points);
  // One polyline per Gx_Pt_List* of the list, in order (null elements are skipped, empty
  // lists give empty polylines). The lists are not changed.
  bool init_by_ptlists(const Gx_Void_List& lists);
  // Appends one polyline (a copy of n points).
  void add(const Gx_Pt* pts, int n);
  void add(const Gx_Pt_List& list);
  void clear();

  int get_count() const { return static_cast<int>(counts_.size()); }
  int size() const { return get_count(); }
  int total() const { return static_cast<int>(points_.size()); }
  // Polyline i: its point count and first point (null when out of range or empty).
  int get_pt_count(int i) const;
  Gx_Pt* get_pts(int i);
  const Gx_Pt* get_pts(int i) const;
  Gx_Pt* all_pts() { return points_.empty() ? nullptr : points_.data(); }
  const Gx_Pt* all_pts() const { return points_.empty() ? nullptr : points_.data(); }
  const int* all_counts() const { return counts_.empty() ? nullptr : counts_.data(); }

  bool is_fill() const { return fill_; }
  bool get_fill() const { return fill_; }
  void set_fill(bool f) { fill_ = f; }

  // Every point times t.
  void translate(const Gx_Tran& t);
  // Box of every point; false (box unchanged) when there is none.
  bool build_rect(Gx_Rect& r) const;

  // Snaps the cursor to the nearest point of any polyline (a one-point polyline snaps to
  // its point), through t (points are taken times t); the hit needs a distance strictly
  // below tol. snapped := the nearest point. True on a hit.
  bool snap(const Gx_Pt& cursor, Gx_Pt& snapped, double tol) const;
  bool snap(const Gx_Tran& t, const Gx_Pt& cursor, Gx_Pt& snapped, double tol) const;

  // Appends one new Gx_Pt_List per polyline (points times t) to out; the caller owns and
  // deletes the new lists. Answers the number of lists added.
  int set_to_list(Gx_Void_List& out, const Gx_Tran& t) const;

  // Paints every polyline of 2 or more points on hdc with the DC's selected pen: points
  // times t, x and y truncated toward zero to device pixels, one Polyline call each.
  // False for a null hdc.
  bool draw(HDC hdc, const Gx_Tran& t) const;

  // Range-for over the polylines.
  struct Item {
    Gx_Pt* pts;
    int count;
  };
  class iterator {
   public:
    iterator(Gx_Pt_Sets* s, int i, int off) : s_(s), i_(i), off_(off) {}
    Item operator*() const { return {s_->points_.data() + off_, s_->counts_[i_]}; }
    iterator& operator++() {
      off_ += s_->counts_[i_];
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }

   private:
    Gx_Pt_Sets* s_;
    int i_;
    int off_;
  };
  iterator begin() { return iterator(this, 0, 0); }
  iterator end() { return iterator(this, get_count(), total()); }
  iterator begin() const { return iterator(const_cast<Gx_Pt_Sets*>(this), 0, 0); }
  iterator end() const { return iterator(const_cast<Gx_Pt_Sets*>(this), get_count(), total()); }

 private:
  int offset_(int i) const;

  std::vector<int> counts_;
  std::vector<Gx_Pt> points_;
  bool fill_ = false;
};

// YM_Box_Index: packed float boxes and a loose uniform grid over one list's entities.
#include "view/ym_box_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ym_box_epoch.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "entities/ym_drawable.h"
#include "view/ym_draw_render.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr long kMaxCellsPerSide = 2048;

// The float nearest v that is not above / not below it.
float down(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = std::nextafter(f, -kInf);
  return f;
}
float up(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, kInf);
  return f;
}

bool finite_box(const Gx_Rect& r) {
  return std::isfinite(r.lt.x) && std::isfinite(r.lt.y) && std::isfinite(r.rb.x) &&
         std::isfinite(r.rb.y);
}

bool uncullable_kind(const YM_Object& o) {
  const int id = o.object_id();
  return id == YM_Object::kIdHost100 || id == YM_Object::kIdHost70 || id == YM_Object::kIdHost101;
}

// Cell of coordinate v on an axis of n cells of side `cell` from `origin`, clamped to
// [-1, n] before the conversion so that far values convert safely.
long cell_of(double v, double origin, double cell, long n) {
  const double c = std::floor((v - origin) / cell);
  if (!(c == c)) return -1;
  return static_cast<long>(std::clamp(c, -1.0, static_cast<double>(n)));
}

}  // namespace

void YM_Box_Index::rebuild_(const YM_Object_List& list) {
  ++rebuilds_;
  entities_.clear();
  boxes_.clear();
  flags_.clear();
  always_.clear();
  uncullable_.clear();
  sizes_.clear();
  // The list's count bounds the entities: room for exactly that many, rather than the
  // up to twice as much that growing one by one leaves behind.
  if (list.count() > 0) {
    const auto n = static_cast<std::size_t>(list.count());
    entities_.reserve(n);
    boxes_.reserve(n);
    flags_.reserve(n);
    sizes_.reserve(n);
  }
  for (const YM_Object* o = list.get_head(); o; o = o->next()) {
    if (!o->is_drawable()) continue;
    const auto* e = static_cast<const YM_Drawable*>(o);
    const Gx_Rect& r = e->rect();
    const auto i = static_cast<std::uint32_t>(entities_.size());
    entities_.push_back(const_cast<YM_Drawable*>(e));
    unsigned char flag = uncullable_kind(*e) ? kUncullable : 0;
    Box b{-kInf, -kInf, kInf, kInf};
    if (finite_box(r)) {
      if (r.lt.x <= r.rb.x && r.rb.y <= r.lt.y) flag |= kNormal;
      b = Box{down(std::min(r.lt.x, r.rb.x)), down(std::min(r.lt.y, r.rb.y)),
              up(std::max(r.lt.x, r.rb.x)), up(std::max(r.lt.y, r.rb.y))};
      if (!std::isfinite(b.lo_x) || !std::isfinite(b.lo_y) || !std::isfinite(b.hi_x) ||
          !std::isfinite(b.hi_y))
        flag |= kAlways;
    } else {
      flag |= kAlways;
    }
    boxes_.push_back(b);
    flags_.push_back(flag);
    if (flag & kUncullable) uncullable_.push_back(i);
  }

  // Extent and sizes of the entities with finite boxes.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (flags_[i] & kAlways) continue;
    const Box& b = boxes_[i];
    x0 = std::min<double>(x0, b.lo_x);
    y0 = std::min<double>(y0, b.lo_y);
    x1 = std::max<double>(x1, b.hi_x);
    y1 = std::max<double>(y1, b.hi_y);
    sizes_.push_back(std::max(b.hi_x - b.lo_x, b.hi_y - b.lo_y));
  }
  gx_ = gy_ = 0;
  start_.assign(1, 0);
  items_.clear();
  const std::size_t filed = sizes_.size();
  if (filed == 0) return;

  // The cell: about four entities per cell, but no smaller than nine entities in ten, so
  // that few entities are too large to file.
  const double w = x1 - x0, h = y1 - y0;
  const double per_cell = std::max<double>(1.0, static_cast<double>(filed) / 4.0);
  double cell = std::sqrt(std::max(w, 1e-300) * std::max(h, 1e-300) / per_cell);
  if (w <= 0 || h <= 0) cell = std::max(w, h) / per_cell;
  auto nth = sizes_.begin() + static_cast<long>(filed * 9 / 10);
  std::nth_element(sizes_.begin(), nth, sizes_.end());
  cell = std::max(
      {cell, static_cast<double>(*nth), w / (kMaxCellsPerSide - 1), h / (kMaxCellsPerSide - 1)});
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1.0;
  x0_ = x0;
  y0_ = y0;
  cell_ = cell;
  gx_ = std::min(kMaxCellsPerSide, cell_of(x1, x0, cell, kMaxCellsPerSide) + 1);
  gy_ = std::min(kMaxCellsPerSide, cell_of(y1, y0, cell, kMaxCellsPerSide) + 1);
  gx_ = std::max(gx_, 1L);
  gy_ = std::max(gy_, 1L);

  // Entities larger than a cell are tested on every query; the others are filed in the
  // cell of their lower corner (counted first, then placed: one array for all cells).
  start_.assign(static_cast<std::size_t>(gx_ * gy_) + 1, 0);
  auto cell_index = [&](const Box& b) {
    const long cx = std::clamp(cell_of(b.lo_x, x0_, cell_, gx_), 0L, gx_ - 1);
    const long cy = std::clamp(cell_of(b.lo_y, y0_, cell_, gy_), 0L, gy_ - 1);
    return static_cast<std::size_t>(cy * gx_ + cx);
  };
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (flags_[i] & kAlways) continue;
    const Box& b = boxes_[i];
    if (b.hi_x - b.lo_x > cell || b.hi_y - b.lo_y > cell) {
      flags_[i] |= kAlways;
      continue;
    }
    ++start_[cell_index(b) + 1];
  }
  // always_ must stay ascending: rebuild it from the flags.
  always_.clear();
  for (std::size_t i = 0; i < flags_.size(); ++i)
    if (flags_[i] & kAlways) always_.push_back({boxes_[i], static_cast<std::uint32_t>(i)});
  for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  items_.assign(start_.back(), Filed{});
  std::vector<std::uint32_t>& fill = fill_;
  fill.assign(start_.begin(), start_.end() - 1);
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (flags_[i] & kAlways) continue;
    items_[fill[cell_index(boxes_[i])]++] = Filed{boxes_[i], static_cast<std::uint32_t>(i)};
  }
}

bool YM_Box_Index::meets_(std::uint32_t i, const Gx_Rect& box, Mode mode) const {
  if (mode == Mode::kCandidates) return true;
  if (mode == Mode::kMeetsOrUncullable && (flags_[i] & kUncullable)) return true;
  if (flags_[i] & kNormal) {
    // Held by the query box: both are normal, so they meet whichever way y is read.
    const Box& b = boxes_[i];
    if (b.lo_x >= inner_.lo_x && b.hi_x <= inner_.hi_x && b.lo_y >= inner_.lo_y &&
        b.hi_y <= inner_.hi_y)
      return true;
  }
  return ym_box_meets(static_cast<const YM_Drawable*>(entities_[i])->rect(), box);
}

void YM_Box_Index::linear_(const Gx_Rect& box, const Box& q, Mode mode) {
  const bool floats = q.lo_x == q.lo_x;  // a query box of finite floats preselects
  // The entities whose boxes the exact test will read are scattered over the heap: ask
  // for the box of the one some places ahead while this one is tested.
  constexpr std::uint32_t kAhead = 16;
  const auto n = static_cast<std::uint32_t>(entities_.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    if (mode != Mode::kCandidates && i + kAhead < n) {
      const Box& b = boxes_[i + kAhead];
      const bool held = b.lo_x >= inner_.lo_x && b.hi_x <= inner_.hi_x && b.lo_y >= inner_.lo_y &&
                        b.hi_y <= inner_.hi_y;
      if (!held)
        __builtin_prefetch(&static_cast<const YM_Drawable*>(entities_[i + kAhead])->rect());
    }
    if (floats && !(flags_[i] & (kAlways | kUncullable))) {
      const Box& b = boxes_[i];
      if (b.lo_x > q.hi_x || b.hi_x < q.lo_x || b.lo_y > q.hi_y || b.hi_y < q.lo_y) continue;
    }
    if (meets_(i, box, mode)) answer_.push_back(entities_[i]);
  }
}

void YM_Box_Index::refresh_(const YM_Object_List& list) {
  if (list_ == &list && count_ == list.count() && epoch_ == ym_box_epoch()) return;
  // Forgotten first: a rebuild that fails part way leaves an index that rebuilds again.
  list_ = nullptr;
  rebuild_(list);
  list_ = &list;
  count_ = list.count();
  epoch_ = ym_box_epoch();
}

const std::vector<YM_Drawable*>& YM_Box_Index::query(const YM_Object_List& list, const Gx_Rect& box,
                                                     bool keep_uncullable) {
  refresh_(list);
  run_(box, keep_uncullable ? Mode::kMeetsOrUncullable : Mode::kMeets);
  return answer_;
}

const std::vector<YM_Drawable*>& YM_Box_Index::candidates(const YM_Object_List& list,
                                                          const Gx_Rect& box) {
  refresh_(list);
  run_(box, Mode::kCandidates);
  return answer_;
}

void YM_Box_Index::run_(const Gx_Rect& box, Mode mode) {
  answer_.clear();
  if (entities_.empty()) return;
  const bool keep_uncullable = mode == Mode::kMeetsOrUncullable;

  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  Box q{kNaN, kNaN, kNaN, kNaN};
  inner_ = Box{1, 1, 0, 0};
  if (finite_box(box)) {
    q = Box{down(std::min(box.lt.x, box.rb.x)), down(std::min(box.lt.y, box.rb.y)),
            up(std::max(box.lt.x, box.rb.x)), up(std::max(box.lt.y, box.rb.y))};
    if (box.lt.x <= box.rb.x && box.rb.y <= box.lt.y)
      inner_ = Box{up(box.lt.x), up(box.rb.y), down(box.rb.x), down(box.lt.y)};
  }
  if (!(q.lo_x == q.lo_x) || gx_ == 0) {
    linear_(box, q, mode);
    return;
  }
  // Cells the query reaches. A filed entity is at most a cell wide and high and filed by
  // its lower corner, so one that meets the box has its lower corner at most a cell below
  // the box's lower sides (the small extra absorbs rounding) and not above its upper
  // sides; cell_of is monotone, so the same formula finds those cells.
  const double reach = 1.001 * cell_;
  const long cx0 = std::max(0L, cell_of(q.lo_x - reach, x0_, cell_, gx_));
  const long cy0 = std::max(0L, cell_of(q.lo_y - reach, y0_, cell_, gy_));
  const long cx1 = std::min(gx_ - 1, cell_of(q.hi_x, x0_, cell_, gx_));
  const long cy1 = std::min(gy_ - 1, cell_of(q.hi_y, y0_, cell_, gy_));
  const long cells = (cx1 >= cx0 && cy1 >= cy0) ? (cx1 - cx0 + 1) * (cy1 - cy0 + 1) : 0;
  if (2 * cells > gx_ * gy_) {
    linear_(box, q, mode);
    return;
  }

  // Mark the candidates that pass the float test, then collect them in list order.
  marks_.resize((entities_.size() + 63) / 64, 0);
  auto mark = [&](std::uint32_t i) { marks_[i >> 6] |= std::uint64_t{1} << (i & 63); };
  auto passes = [&](const Box& b) {
    return !(b.lo_x > q.hi_x || b.hi_x < q.lo_x || b.lo_y > q.hi_y || b.hi_y < q.lo_y);
  };
  for (long cy = cy0; cells && cy <= cy1; ++cy) {
    const std::size_t row = static_cast<std::size_t>(cy * gx_);
    for (std::uint32_t k = start_[row + cx0]; k < start_[row + cx1 + 1]; ++k)
      if (passes(items_[k].box)) mark(items_[k].i);
  }
  // Boxes that are not finite are stored as the whole plane, so they pass the float test.
  for (const Filed& f : always_)
    if (passes(f.box)) mark(f.i);
  if (keep_uncullable)
    for (std::uint32_t i : uncullable_) mark(i);
  for (std::size_t wd = 0; wd < marks_.size(); ++wd) {
    std::uint64_t bits = marks_[wd];
    if (!bits) continue;
    marks_[wd] = 0;
    while (bits) {
      const auto i =
          static_cast<std::uint32_t>(wd * 64 + static_cast<unsigned>(__builtin_ctzll(bits)));
      bits &= bits - 1;
      if (meets_(i, box, mode)) answer_.push_back(entities_[i]);
    }
  }
}

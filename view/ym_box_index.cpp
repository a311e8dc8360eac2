// YM_Box_Index: packed float boxes and a hierarchy of loose uniform grids over one list's
// entities.
//
// Settling a meeting from the float boxes (certain_). Let a normal entity box have the
// sides bx0 <= bx1 on an axis, and its float box fx0 = down(bx0), fx1 = up(bx1): fx0 is the
// largest float not above bx0, so bx0 is below the float after fx0, and fx1 is the
// smallest float not below bx1, so bx1 is above the float before fx1 (for finite boxes fx0
// is never +inf nor fx1 -inf, and the float after -inf is the lowest finite float). Let
// the normal query box have the sides vx0 <= vx1 and the inner float box ix0 = up(vx0),
// ix1 = down(vx1), so vx0 <= ix0 and ix1 <= vx1. Between floats, fx0 < ix1 means that the
// float after fx0 is not above ix1, hence bx0 < ix1 <= vx1; and ix0 < fx1 means that ix0
// is not above the float before fx1, hence vx0 <= ix0 < bx1. With bx0 <= bx1 and
// vx0 <= vx1 the intervals then meet: max(bx0, vx0) <= min(bx1, vx1). Both boxes being
// normal, ym_box_meets reads lt.x .. rb.x and rb.y .. lt.y as these intervals whichever
// way y is read, so the four strict float comparisons of certain_ prove that it holds.
// A comparison with a query that is not normal or not finite involves the inner box's
// NaN and fails, leaving the exact test.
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

// Finest level whose span (the largest size it files; coarsest first, halving) is at least
// s; the coarsest span is at least every filed size.
int level_for(double s, const double* span, int levels) {
  if (!(s > 0)) return levels - 1;
  int k = std::clamp(std::ilogb(span[0] / s), 0, levels - 1);
  while (k > 0 && span[k] < s) --k;
  while (k + 1 < levels && span[k + 1] >= s) ++k;
  return k;
}

}  // namespace

void YM_Box_Index::rebuild_(const YM_Object_List& list) {
  ++rebuilds_;
  entities_.clear();
  boxes_.clear();
  flags_.clear();
  always_.clear();
  uncullable_.clear();
  // The list's count bounds the entities: room for exactly that many, rather than the
  // up to twice as much that growing one by one leaves behind.
  if (list.count() > 0) {
    const auto n = static_cast<std::size_t>(list.count());
    entities_.reserve(n);
    boxes_.reserve(n);
    flags_.reserve(n);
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
  file_();
  // The filed copies are all a query reads: the boxes in list order go.
  std::vector<Box>().swap(boxes_);
}

void YM_Box_Index::file_() {
  for (Level& l : levels_) l = Level{};
  start_.assign(1, 0);
  items_.clear();
  const std::size_t n = entities_.size();
  if (n >= kMaxFiled) return;
  auto tag = [&](std::size_t i) {
    return static_cast<std::uint32_t>(2 * i + ((flags_[i] & kNormal) ? 1 : 0));
  };

  // Extent of the entities with finite float boxes.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  std::size_t filed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (flags_[i] & kAlways) {
      always_.push_back({boxes_[i], tag(i)});
      continue;
    }
    const Box& b = boxes_[i];
    x0 = std::min<double>(x0, b.lo_x);
    y0 = std::min<double>(y0, b.lo_y);
    x1 = std::max<double>(x1, b.hi_x);
    y1 = std::max<double>(y1, b.hi_y);
    ++filed;
  }
  if (filed == 0) return;

  // The levels: the coarsest spans the extent (so every filed box fits it, subtraction
  // being monotone), each next one half as much; a level's cells are a kSpan-th of its
  // span, the finest about 1/2048 of the extent. Smaller cells than the entities waste
  // less of a query's reach on the rounding of its box to whole cells.
  double top = std::max(x1 - x0, y1 - y0);
  if (!(top > 0)) top = 1.0;
  double span[kLevels], cell[kLevels];
  for (int k = 0; k < kLevels; ++k) {
    span[k] = std::ldexp(top, -k);
    cell[k] = span[k] / kSpan;
  }
  x0_ = x0;
  y0_ = y0;

  // Each entity's finest level, counted per level.
  std::size_t count[kLevels] = {};
  for (std::size_t i = 0; i < n; ++i) {
    if (flags_[i] & kAlways) continue;
    const Box& b = boxes_[i];
    const double s =
        std::max(static_cast<double>(b.hi_x) - b.lo_x, static_cast<double>(b.hi_y) - b.lo_y);
    const int k = level_for(s, span, kLevels);
    flags_[i] = static_cast<unsigned char>((flags_[i] & 0x0F) | (k << kLevelShift));
    ++count[k];
  }
  // From the finest level up, a level with many more cells than entities gives them to
  // the next coarser one (whose span is larger still, so they fit). The coarsest has at
  // most (kSpan + 1)^2 cells.
  int target[kLevels];
  long dims[kLevels][2];
  bool promoted[kLevels] = {};
  for (int k = kLevels - 1; k >= 0; --k) {
    dims[k][0] = std::min(kMaxCellsPerSide, cell_of(x1, x0, cell[k], kMaxCellsPerSide) + 1);
    dims[k][1] = std::min(kMaxCellsPerSide, cell_of(y1, y0, cell[k], kMaxCellsPerSide) + 1);
    dims[k][0] = std::max(dims[k][0], 1L);
    dims[k][1] = std::max(dims[k][1], 1L);
    const auto cells = static_cast<std::size_t>(dims[k][0] * dims[k][1]);
    if (k > 0 && count[k] && cells > count[k] + 16) {
      count[k - 1] += count[k];
      count[k] = 0;
      promoted[k] = true;
    }
  }
  std::uint32_t total = 0;
  for (int k = 0; k < kLevels; ++k) {
    target[k] = (k > 0 && promoted[k]) ? target[k - 1] : k;
    if (!count[k]) continue;
    levels_[k] = Level{cell[k], dims[k][0], dims[k][1], total};
    total += static_cast<std::uint32_t>(dims[k][0] * dims[k][1]);
  }

  // The cell of each entity: counted first, then placed from the last entity back, so
  // that each cell holds its entities in list order and start_ ends as the cells' starts.
  auto cell_index = [&](std::size_t i) {
    const Level& l = levels_[target[flags_[i] >> kLevelShift]];
    const Box& b = boxes_[i];
    const long cx = std::clamp(cell_of(b.lo_x, x0_, l.cell, l.gx), 0L, l.gx - 1);
    const long cy = std::clamp(cell_of(b.lo_y, y0_, l.cell, l.gy), 0L, l.gy - 1);
    return l.first + static_cast<std::size_t>(cy * l.gx + cx);
  };
  start_.assign(static_cast<std::size_t>(total) + 1, 0);
  for (std::size_t i = 0; i < n; ++i)
    if (!(flags_[i] & kAlways)) ++start_[cell_index(i)];
  for (std::size_t c = 1; c < total; ++c) start_[c] += start_[c - 1];
  start_[total] = static_cast<std::uint32_t>(filed);
  items_.resize(filed);
  for (std::size_t i = n; i-- > 0;)
    if (!(flags_[i] & kAlways)) items_[--start_[cell_index(i)]] = Filed{boxes_[i], tag(i)};
}

bool YM_Box_Index::meets_(std::uint32_t i, const Gx_Rect& box, Mode mode) const {
  if (mode == Mode::kCandidates) return true;
  if (mode == Mode::kMeetsOrUncullable && (flags_[i] & kUncullable)) return true;
  return ym_box_meets(static_cast<const YM_Drawable*>(entities_[i])->rect(), box);
}

void YM_Box_Index::walk_(const Gx_Rect& box, Mode mode) {
  const std::size_t n = entities_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (meets_(static_cast<std::uint32_t>(i), box, mode)) answer_.push_back(entities_[i]);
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
  inner_ = Box{kNaN, kNaN, kNaN, kNaN};
  if (entities_.size() >= kMaxFiled) {
    walk_(box, mode);
    return;
  }
  // The query box widened outward to floats; one with a coordinate that is not finite
  // preselects nothing (the whole plane), and the exact test decides.
  const bool finite = finite_box(box);
  Box q{-kInf, -kInf, kInf, kInf};
  if (finite) {
    q = Box{down(std::min(box.lt.x, box.rb.x)), down(std::min(box.lt.y, box.rb.y)),
            up(std::max(box.lt.x, box.rb.x)), up(std::max(box.lt.y, box.rb.y))};
    if (box.lt.x <= box.rb.x && box.rb.y <= box.lt.y)
      inner_ = Box{up(box.lt.x), up(box.rb.y), down(box.rb.x), down(box.lt.y)};
  }
  // Cells the query reaches, level by level. An entity filed at a level is at most its
  // span (kSpan cells) wide and high and filed by its lower corner, so one that meets the
  // box has its lower corner at most a span below the box's lower sides and not above its
  // upper sides. The extra thousandth absorbs the rounding of the sizes and of the
  // subtraction (float corners that differ do so by far more than a double's rounding);
  // cell_of is monotone, so the same formula finds those cells.
  struct Range {
    long cx0, cx1, cy0, cy1;
  };
  Range range[kLevels];
  std::size_t tested = always_.size();
  for (int k = 0; k < kLevels; ++k) {
    const Level& l = levels_[k];
    Range& r = range[k];
    r = Range{0, -1, 0, -1};
    if (!l.gx || !finite) continue;
    const double reach = 1.001 * kSpan * l.cell;
    r.cx0 = std::max(0L, cell_of(q.lo_x - reach, x0_, l.cell, l.gx));
    r.cy0 = std::max(0L, cell_of(q.lo_y - reach, y0_, l.cell, l.gy));
    r.cx1 = std::min(l.gx - 1, cell_of(q.hi_x, x0_, l.cell, l.gx));
    r.cy1 = std::min(l.gy - 1, cell_of(q.hi_y, y0_, l.cell, l.gy));
    if (r.cx1 < r.cx0) r.cy1 = r.cy0 - 1;
    for (long cy = r.cy0; cy <= r.cy1; ++cy) {
      const std::size_t row = l.first + static_cast<std::size_t>(cy * l.gx);
      tested += start_[row + r.cx1 + 1] - start_[row + r.cx0];
    }
  }
  // A query that reaches most of the boxes tests them all, in the order they are stored.
  const bool whole = !finite || 2 * tested > entities_.size();

  // Mark the candidates that pass the float test, and those of them whose meeting the
  // float boxes do not settle; then collect them in list order.
  const std::size_t words = (entities_.size() + 63) / 64;
  marks_.resize(words, 0);
  exact_.resize(words, 0);
  const std::uint64_t settle = mode == Mode::kCandidates ? 0 : 1;
  std::uint64_t* const marks = marks_.data();
  std::uint64_t* const exacts = exact_.data();
  auto take = [&](const Filed& f) {
    const Box& b = f.box;
    if (b.lo_x > q.hi_x || b.hi_x < q.lo_x || b.lo_y > q.hi_y || b.hi_y < q.lo_y) return;
    const std::uint32_t i = f.tag >> 1;
    const std::uint64_t exact =
        settle & ~static_cast<std::uint64_t>(f.tag & static_cast<std::uint32_t>(certain_(b)));
    marks[i >> 6] |= std::uint64_t{1} << (i & 63);
    exacts[i >> 6] |= exact << (i & 63);
  };
  if (whole)
    for (const Filed& f : items_) take(f);
  for (int k = 0; k < kLevels && !whole; ++k) {
    const Level& l = levels_[k];
    const Range& r = range[k];
    for (long cy = r.cy0; cy <= r.cy1; ++cy) {
      const std::size_t row = l.first + static_cast<std::size_t>(cy * l.gx);
      for (std::uint32_t j = start_[row + r.cx0]; j < start_[row + r.cx1 + 1]; ++j) take(items_[j]);
    }
  }
  // Boxes that are not finite are stored as the whole plane, so they pass the float test.
  for (const Filed& f : always_) take(f);
  if (keep_uncullable)
    for (std::uint32_t i : uncullable_) marks[i >> 6] |= std::uint64_t{1} << (i & 63);
  YM_Drawable* const* const entities = entities_.data();
  // The bits are cleared as they are collected; an answer that cannot grow clears the rest,
  // so that the next query does not take them for its own.
  try {
    for (std::size_t wd = 0; wd < words; ++wd) {
      std::uint64_t bits = marks[wd];
      if (!bits) continue;
      const std::uint64_t exact = exacts[wd];
      while (bits) {
        const unsigned b = static_cast<unsigned>(__builtin_ctzll(bits));
        const auto i = static_cast<std::uint32_t>(wd * 64 + b);
        if (!((exact >> b) & 1) || meets_(i, box, mode)) answer_.push_back(entities[i]);
        bits &= bits - 1;
      }
      marks[wd] = 0;
      exacts[wd] = 0;
    }
  } catch (...) {
    std::fill(marks_.begin(), marks_.end(), 0);
    std::fill(exact_.begin(), exact_.end(), 0);
    answer_.clear();
    throw;
  }
}

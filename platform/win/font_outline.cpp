// GetGlyphOutlineA for the GDI core: GLYPHMETRICS and the GGO_NATIVE / GGO_BEZIER
// buffers (layout in win_types.h) from the unscaled FreeType outline of a glyph.
//
// Conventions, as GDI lays them out:
//   - coordinates are pixels at the font's size, FIXED 16.16, x right and y up, relative
//     to the glyph origin on the baseline;
//   - the glyph is transformed by the font (simulated italic shear, width scale,
//     rotation by lfEscapement) and then by the MAT2 (x' = eM11 x + eM21 y,
//     y' = eM12 x + eM22 y);
//   - each contour starts at an on-curve point (pfxStart); a TT_PRIM_LINE record holds
//     one or more line ends; a TT_PRIM_QSPLINE record holds the control points of a
//     TrueType quadratic run, consecutive control points joined at their implied
//     midpoints, and ends with its on-curve point; a TT_PRIM_CSPLINE record holds
//     (control, control, end) triples; every contour ends on its start point, the
//     closing line included;
//   - GGO_BEZIER gives the same contours with quadratic runs raised to cubic triples.
//   - outlines are unhinted whether or not GGO_UNHINTED is given.
//
// Results: GGO_METRICS answers 1; GGO_NATIVE and GGO_BEZIER answer the buffer size in
// bytes (0 for a glyph with no contours, such as the space), also when only the size is
// asked (zero size or null buffer). GDI_ERROR: null MAT2, another format (bitmaps are not
// produced), no loadable face, a code that is not a character of code page 936 or that
// the face lacks, a glyph index out of range, a glyph FreeType cannot load or whose
// contours are malformed, a coordinate beyond the FIXED range, or a buffer smaller than
// the size. `metrics` may be null. An empty glyph has a 1 x 1 black box at the origin.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/win/font_catalog_p.h"
#include "platform/win/font_codes_p.h"
#include "platform/win/font_contour_p.h"
#include "platform/win/win_bridge_p.h"

namespace ym_win::detail {
namespace {

using Pt = FPt;

// A 2 x 2 linear map: (x, y) -> (a x + b y, c x + d y).
struct Lin {
  double a = 1, b = 0, c = 0, d = 1;
  Pt apply(double x, double y) const { return {a * x + b * y, c * x + d * y}; }
  Lin then(const Lin& m) const {  // m after *this
    return {m.a * a + m.b * c, m.a * b + m.b * d, m.c * a + m.d * c, m.c * b + m.d * d};
  }
};

double fixed_to_double(FIXED f) {
  return f.value + f.fract / 65536.0;
}

// Glyph transform from font units to output pixels (y up).
Lin glyph_transform(const SizedFont& s, const LOGFONTA& font, const MAT2& m) {
  Lin t{s.sx, s.sx * s.shear, 0, s.sy};
  if (font.lfEscapement % 3600 != 0) {
    double ang = font.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    double co = std::cos(ang), si = std::sin(ang);
    t = t.then(Lin{co, -si, si, co});
  }
  Lin mat{fixed_to_double(m.eM11), fixed_to_double(m.eM21), fixed_to_double(m.eM12),
          fixed_to_double(m.eM22)};
  return t.then(mat);
}

// Writes records into a byte buffer. Records are built in place; a record's header is
// patched when it is finished.
class OutlineWriter {
 public:
  explicit OutlineWriter(std::vector<unsigned char>& out) : out_(out) { out_.clear(); }

  void begin_contour(Pt start) {
    contour_at_ = out_.size();
    put32(0);
    put32(TT_POLYGON_TYPE);
    put_point(start);
    record_at_ = kNone;
    current_ = start;
  }
  // Appends points to a record of `type`, starting a new one when the current record
  // is of another type, was closed, or would pass the WORD point count.
  void add(WORD type, const Pt* pts, int n) {
    if (record_at_ == kNone || record_type_ != type || record_count_ + n > 0xFFFF)
      start_record(type);
    for (int i = 0; i < n; ++i) put_point(pts[i]);
    record_count_ += n;
    patch16(record_at_ + 2, static_cast<WORD>(record_count_));
    current_ = pts[n - 1];
  }
  void close_record() { record_at_ = kNone; }
  void end_contour() {
    patch32(contour_at_, static_cast<DWORD>(out_.size() - contour_at_));
    record_at_ = kNone;
  }
  Pt current() const { return current_; }
  bool overflow() const { return overflow_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void start_record(WORD type) {
    record_at_ = out_.size();
    record_type_ = type;
    record_count_ = 0;
    put16(type);
    put16(0);
  }
  void put16(WORD v) {
    unsigned char b[2];
    std::memcpy(b, &v, 2);
    out_.insert(out_.end(), b, b + 2);
  }
  void put32(DWORD v) {
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    out_.insert(out_.end(), b, b + 4);
  }
  void patch16(std::size_t at, WORD v) { std::memcpy(out_.data() + at, &v, 2); }
  void patch32(std::size_t at, DWORD v) { std::memcpy(out_.data() + at, &v, 4); }
  FIXED to_fixed(double v) {
    double scaled = std::round(v * 65536.0);
    if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0)) {
      overflow_ = true;
      scaled = 0;
    }
    auto raw = static_cast<std::int32_t>(scaled);
    FIXED f;
    f.fract = static_cast<WORD>(static_cast<std::uint32_t>(raw) & 0xFFFFu);
    f.value = static_cast<short>(raw >> 16);
    return f;
  }
  void put_point(Pt p) {
    POINTFX fx{to_fixed(p.x), to_fixed(p.y)};
    unsigned char b[sizeof(POINTFX)];
    std::memcpy(b, &fx, sizeof fx);
    out_.insert(out_.end(), b, b + sizeof fx);
  }

  std::vector<unsigned char>& out_;
  std::size_t contour_at_ = 0;
  std::size_t record_at_ = kNone;
  WORD record_type_ = 0;
  int record_count_ = 0;
  Pt current_{0, 0};
  bool overflow_ = false;
};

// Receives the walk of one contour and writes its records.
struct RecordSink {
  OutlineWriter& w;
  bool bezier;
  void start(FPt p) { w.begin_contour(p); }
  void line(FPt p) { w.add(TT_PRIM_LINE, &p, 1); }
  void quad_run(const FPt* ctrl, int m, FPt end) {
    if (!bezier) {
      // Controls, then the on-curve end, as one record of its own.
      w.close_record();
      for (int i = 0; i < m; ++i) w.add(TT_PRIM_QSPLINE, &ctrl[i], 1);
      w.add(TT_PRIM_QSPLINE, &end, 1);
      w.close_record();
      return;
    }
    FPt from = w.current();
    for (int i = 0; i < m; ++i) {
      FPt q = ctrl[i];
      FPt to = i + 1 < m ? fmid(q, ctrl[i + 1]) : end;
      FPt c[3] = {{from.x + 2.0 / 3 * (q.x - from.x), from.y + 2.0 / 3 * (q.y - from.y)},
                  {to.x + 2.0 / 3 * (q.x - to.x), to.y + 2.0 / 3 * (q.y - to.y)},
                  to};
      w.add(TT_PRIM_CSPLINE, c, 3);
      from = to;
    }
  }
  void cubic(FPt c1, FPt c2, FPt e) {
    FPt c[3] = {c1, c2, e};
    w.add(TT_PRIM_CSPLINE, c, 3);
  }
  void finish() { w.end_contour(); }
};

long floor_clamped(double v) {
  double f = std::floor(v);
  return static_cast<long>(std::clamp(f, -1e9, 1e9));
}
long ceil_clamped(double v) {
  double f = std::ceil(v);
  return static_cast<long>(std::clamp(f, -1e9, 1e9));
}
short to_short(double v) {
  double r = std::round(v);
  return static_cast<short>(std::clamp(r, -32768.0, 32767.0));
}

}  // namespace

DWORD glyph_outline(const LOGFONTA& font, UINT code, UINT format, GLYPHMETRICS* metrics,
                    DWORD buffer_size, void* buffer, const MAT2* transform) {
  if (!transform) return GDI_ERROR;
  const UINT kind = format & ~static_cast<UINT>(GGO_GLYPH_INDEX | GGO_UNHINTED);
  if (kind != GGO_METRICS && kind != GGO_NATIVE && kind != GGO_BEZIER) return GDI_ERROR;
  auto lock = font_lock();
  SizedFont* s = sized_font(font);
  if (!s) return GDI_ERROR;
  FontFace& face = *s->face;
  unsigned index;
  if (format & GGO_GLYPH_INDEX) {
    index = code;
    if (index >= face.glyph_count()) return GDI_ERROR;
  } else {
    char32_t ch = gbk_code_to_unicode(code);
    if (ch == 0) return GDI_ERROR;
    index = face.glyph_index(ch);
    if (index == 0) return GDI_ERROR;
  }
  const GlyphData* g = face.glyph(index, s->embolden);
  if (!g) return GDI_ERROR;

  const Lin t = glyph_transform(*s, font, *transform);
  // Transformed points and their control box.
  static thread_local std::vector<Pt> pts;
  pts.resize(g->points.size());
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // On the FIXED grid, so the metrics agree with the buffer exactly.
    Pt q = t.apply(g->points[i].x, g->points[i].y);
    pts[i] = {std::round(q.x * 65536.0) / 65536.0, std::round(q.y * 65536.0) / 65536.0};
    if (i == 0) {
      x0 = x1 = pts[i].x;
      y0 = y1 = pts[i].y;
    } else {
      x0 = std::min(x0, pts[i].x);
      x1 = std::max(x1, pts[i].x);
      y0 = std::min(y0, pts[i].y);
      y1 = std::max(y1, pts[i].y);
    }
  }

  if (metrics) {
    GLYPHMETRICS gm{};
    if (pts.empty()) {
      gm.gmBlackBoxX = gm.gmBlackBoxY = 1;
      gm.gmptGlyphOrigin = {0, 0};
    } else {
      long left = floor_clamped(x0), right = ceil_clamped(x1);
      long bottom = floor_clamped(y0), top = ceil_clamped(y1);
      gm.gmBlackBoxX = static_cast<UINT>(std::max(1L, right - left));
      gm.gmBlackBoxY = static_cast<UINT>(std::max(1L, top - bottom));
      gm.gmptGlyphOrigin = {static_cast<LONG>(left), static_cast<LONG>(top)};
    }
    Pt adv = t.apply(g->advance, 0);
    gm.gmCellIncX = to_short(adv.x);
    gm.gmCellIncY = to_short(-adv.y);
    *metrics = gm;
  }
  if (kind == GGO_METRICS) return 1;

  static thread_local std::vector<unsigned char> bytes;
  static thread_local std::vector<FPt> run;
  OutlineWriter w(bytes);
  RecordSink sink{w, kind == GGO_BEZIER};
  std::size_t first = 0;
  for (int end : g->ends) {
    int n = end - static_cast<int>(first) + 1;
    if (!walk_contour(pts.data() + first, g->tags.data() + first, n, sink, run)) return GDI_ERROR;
    first = static_cast<std::size_t>(end) + 1;
  }
  if (w.overflow()) return GDI_ERROR;
  if (bytes.size() > std::numeric_limits<DWORD>::max() - 1) return GDI_ERROR;
  const DWORD size = static_cast<DWORD>(bytes.size());
  if (buffer_size == 0 || !buffer) return size;
  if (buffer_size < size) return GDI_ERROR;
  std::memcpy(buffer, bytes.data(), size);
  return size;
}

}  // namespace ym_win::detail

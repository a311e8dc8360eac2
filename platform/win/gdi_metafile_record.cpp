// Metafile DCs: a recording DC whose call log CloseEnhMetaFile turns into enhanced-metafile
// records (see metafile.h). The log holds every object, brush, source pixel block and clip
// region by value, captured when the call was made.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/win/gdi_core_p.h"
#include "platform/win/metafile.h"
#include "platform/win/metafile_p.h"

namespace ym_win::detail {

namespace {
// A clip region of more rectangles than this is not captured (the record plays as no clip
// change); no drawing this engine makes comes near.
constexpr std::size_t kMaxClipRects = 1u << 16;
// Object slots a metafile may use (its handle count is a 16-bit field).
constexpr std::uint32_t kMaxSlots = 0xFFF0;
}  // namespace

// The order of the fields is a contract with Converter::object(), which reads them back by index:
// style, width, colour. The list is also part of the key that finds an equal object made earlier,
// so a field left out here would make two different pens share one slot.
void capture_pen(GdiRecordData& r, const PenObj* pen) {
  r.extra = {pen->style, pen->width, static_cast<long>(pen->color)};
}

// Style, colour, hatch, in the order Converter::object() expects. Besides SelectObject, FillRect
// and FrameRect entries rely on these fields, as pat_fill() builds its brush from them.
void capture_brush(GdiRecordData& r, const BrushObj* brush) {
  r.extra = {brush->style, static_cast<long>(brush->color), brush->hatch};
}

// Splits the font in two: thirteen numbers in LOGFONT order go to `extra`, the face name to
// `blob`. object() writes the first five numbers as 32-bit values and the other eight as single
// bytes, so inserting a field in between would shift the record.
void capture_font(GdiRecordData& r, const FontObj* font) {
  const LOGFONTA& lf = font->lf;
  r.extra = {lf.lfHeight,        lf.lfWidth,        lf.lfEscapement,    lf.lfOrientation,
             lf.lfWeight,        lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut,
             lf.lfCharSet,       lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,
             lf.lfPitchAndFamily};
  // The bounded length copes with a face name that fills the whole array without a terminator. The
  // terminator is not stored; object() gets it back from a zeroed buffer.
  const std::size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  r.blob.assign(lf.lfFaceName, lf.lfFaceName + n);
}

// Flattens the region to a leading 1 and then four numbers per rectangle. The 1 tells an empty
// region, {1}, from one that was not captured, {}: clip() writes the first as a clip of no
// rectangles and skips the second.
void capture_region(GdiRecordData& r, const RegionData& region) {
  r.extra.clear();
  if (region.spans.size() > kMaxClipRects) return;
  r.extra.push_back(1);  // captured (an empty region is a valid clip)
  for (const Band& b : region.bands)
    for (const Span& s : region.spans_of(b))
      r.extra.insert(r.extra.end(), {s.x0, b.y0, s.x1, b.y1});
}

// Copies the part of the source rectangle that lies on the source's bitmap and notes in `extra`
// where that part starts and how large it is. On false, `r` is left as it was, and the converter
// then finds too few numbers in `extra` to draw from.
bool capture_pixels(GdiRecordData& r, DcObj* src, int x, int y, int w, int h) {
  BitmapObj* b = surface_of(src);
  if (!b || !b->row0) return false;
  // Widened to 64 bits so that negating the smallest int or adding an offset and a size cannot
  // overflow.
  long long X = x, Y = y, W = w, H = h;
  // A negative extent runs leftwards from x, with x itself included: x = 10, w = -3 covers columns
  // 8 to 10, so X becomes 8 and W becomes 3. Mirroring is not applied here; the StretchBlt branch
  // of one() does it through the sign of the source size.
  if (W < 0) X += W + 1, W = -W;
  if (H < 0) Y += H + 1, H = -H;
  // Clips to the bitmap. With x = -2 and w = 5 the columns kept are 0 to 2, and `extra` records 0
  // and 3, from which the BitBlt branch works out how far to move the destination.
  const long long x0 = std::max<long long>(X, 0), y0 = std::max<long long>(Y, 0);
  const long long x1 = std::min<long long>(X + W, b->width),
                  y1 = std::min<long long>(Y + H, b->height);
  if (x0 >= x1 || y0 >= y1) return false;
  r.extra = {static_cast<long>(x0), static_cast<long>(y0), static_cast<long>(x1 - x0),
             static_cast<long>(y1 - y0)};
  r.blob.resize(static_cast<std::size_t>((x1 - x0) * (y1 - y0)) * 4);
  std::uint8_t* out = r.blob.data();
  // Goes row by row through at() because rows need not lie in memory in top-down order: a
  // bottom-up DIB section has a negative stride. The blob comes out top-down and without gaps,
  // which dib() depends on.
  for (long long yy = y0; yy < y1; ++yy) {
    std::memcpy(out, b->at(static_cast<int>(x0), static_cast<int>(yy)),
                static_cast<std::size_t>(x1 - x0) * 4);
    out += (x1 - x0) * 4;
  }
  return true;
}

namespace {

using namespace emf;

// Device bounds of what the records draw (inclusive, as the header keeps them).
struct Bounds {
  // Starts inside out, so that the first point added sets all four sides and an untouched box is
  // recognised by l > r.
  long long l = LLONG_MAX, t = LLONG_MAX, r = LLONG_MIN, b = LLONG_MIN;
  void add(long long x, long long y) {
    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
  }
  void add(const POINT& p) { add(p.x, p.y); }
  bool empty() const { return l > r; }
  RECT rect() const {
    // Nothing drawn is given as right and bottom of -1, since with inclusive edges {0, 0, 0, 0}
    // would mean one pixel.
    if (empty()) return {0, 0, -1, -1};
    auto c = [](long long v) {
      return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    return {c(l), c(t), c(r), c(b)};
  }
};

// Converts a metafile DC's call log.
class Converter {
 public:
  // Keeps only a reference to the DC, so run() has to finish before the DC is destroyed. An
  // instance is good for one run(), as the writer, slots and bounds carry on from where they
  // stopped.
  explicit Converter(const DcObj& dc) : dc_(dc) {}

  std::vector<std::uint8_t> run() {
    // A metafile DC starts in the default state; the file says so, so that it plays the
    // same on a DC in any state.
    w_.rec(kSelectObject, {static_cast<std::int32_t>(kStockFlag | BLACK_PEN)});
    // brush_ starts out as this same stock brush; the two must agree, or the first pat_fill()
    // would put back a brush that was not current.
    w_.rec(kSelectObject, {static_cast<std::int32_t>(kStockFlag | WHITE_BRUSH)});
    w_.rec(kSelectObject, {static_cast<std::int32_t>(kStockFlag | SYSTEM_FONT)});
    w_.rec(kSetBkMode, {OPAQUE});
    w_.rec(kSetBkColor, {static_cast<std::int32_t>(RGB(255, 255, 255))});
    w_.rec(kSetTextColor, {0});
    w_.rec(kSetRop2, {R2_COPYPEN});
    w_.rec(kSetPolyFillMode, {ALTERNATE});
    w_.rec(kSetTextAlign, {0});
    // Log order matters: object slots, the save depth and the current brush are all built up from
    // the entries before.
    for (const GdiRecordData& r : dc_.records) one(r);
    RECT frame = dc_.metafile_frame;
    const RECT bounds = bounds_.rect();
    if (frame.right <= frame.left || frame.bottom <= frame.top) {
      // The frame from the bounds, at the reference device's 96 pixels per inch.
      auto hm = [](long v) { return static_cast<LONG>(std::lround(v * 2540.0 / 96.0)); };
      // Bounds are inclusive, hence the + 1 on the far edges. A drawing over pixels 0 to 95 gives
      // hm(96) = 2540 hundredths of a millimetre, one inch.
      frame = bounds_.empty() ? RECT{0, 0, 0, 0}
                              : RECT{hm(bounds.left), hm(bounds.top), hm(bounds.right + 1),
                                     hm(bounds.bottom + 1)};
    }
    // next_slot_ doubles as the handle count, slot 0 included: after three objects in slots 1 to 3
    // it is 4.
    return w_.finish(bounds, frame, next_slot_);
  }

 private:
  using Key = std::tuple<long, std::vector<long>, std::vector<std::uint8_t>>;

  // The slot holding an object of these fields, made on first use; 0 when slots ran out.
  std::uint32_t object(long kind, const GdiRecordData& r) {
    // The kind belongs in the key because a pen and a brush are both three numbers with an empty
    // blob, and equal numbers would otherwise find each other's slot.
    Key key{kind, r.extra, r.blob};
    auto it = slots_.find(key);
    if (it != slots_.end()) return it->second;
    // Only new objects are refused here; those already made were found above and stay usable.
    // Slots are not freed or reused, so a slot number means the same object through the whole
    // file.
    if (next_slot_ >= kMaxSlots) return 0;
    const std::uint32_t ih = next_slot_++;
    const std::vector<long>& e = r.extra;
    if (kind == OBJ_PEN && e.size() >= 3) {
      w_.rec(kCreatePen, {static_cast<std::int32_t>(ih), static_cast<std::int32_t>(e[0]),
                          static_cast<std::int32_t>(e[1]), 0, static_cast<std::int32_t>(e[2])});
    } else if (kind == OBJ_BRUSH && e.size() >= 3) {
      w_.rec(kCreateBrushIndirect,
             {static_cast<std::int32_t>(ih), static_cast<std::int32_t>(e[0]),
              static_cast<std::int32_t>(e[1]), static_cast<std::int32_t>(e[2])});
    } else if (kind == OBJ_FONT && e.size() >= 13) {
      w_.begin(kExtCreateFontIndirectW);
      w_.word(ih);
      for (int i = 0; i < 5; ++i) w_.sword(static_cast<std::int32_t>(e[i]));
      for (int i = 5; i < 13; ++i) {
        const auto byte = static_cast<std::uint8_t>(e[i]);
        w_.raw(&byte, 1);
      }
      WCHAR face[LF_FACESIZE] = {};
      // Each byte is widened to one WCHAR with the same value. At most LF_FACESIZE - 1 are copied,
      // so the last element stays zero and ends the name.
      for (std::size_t i = 0; i < r.blob.size() && i + 1 < LF_FACESIZE; ++i) face[i] = r.blob[i];
      w_.raw(face, sizeof face);
      w_.end();
    } else {
      // Gives the number back when the kind is unknown or has too few fields, so that no slot is
      // counted without a create record.
      --next_slot_;
      return 0;
    }
    slots_.emplace(std::move(key), ih);
    return ih;
  }

  // When no slot can be had, nothing is written and the object selected before stays current on
  // playback. Stock objects come this way too and are recreated from their captured fields.
  void select(long kind, const GdiRecordData& r) {
    if (std::uint32_t ih = object(kind, r)) {
      w_.rec(kSelectObject, {static_cast<std::int32_t>(ih)});
      // Only the brush is tracked, because pat_fill() is the one place that changes a selection by
      // itself and must undo it.
      if (kind == OBJ_BRUSH) brush_ = ih;
    }
  }

  static std::int32_t i(long v) { return static_cast<std::int32_t>(v); }

  // Writes the record's own bounds and merges the same points into those of the file. Call it
  // straight after begin(), as the bounds are the first field of these records.
  void bounds_rec(const std::vector<POINT>& pts) {
    Bounds b;
    for (const POINT& p : pts) b.add(p);
    const RECT r = b.rect();
    w_.sword(r.left), w_.sword(r.top), w_.sword(r.right), w_.sword(r.bottom);
    for (const POINT& p : pts) bounds_.add(p);
  }

  void points(std::uint32_t type, const std::vector<POINT>& pts) {
    if (pts.empty()) return;
    w_.begin(type);
    bounds_rec(pts);
    w_.word(static_cast<std::uint32_t>(pts.size()));
    for (const POINT& p : pts) w_.sword(p.x), w_.sword(p.y);
    w_.end();
  }

  void poly_poly(std::uint32_t type, const std::vector<POINT>& pts,
                 const std::vector<long>& counts) {
    // The counts must add up to the points at hand: {3, 4} needs exactly seven. A mismatch drops
    // the record, since a player would read past the points or split them wrongly.
    long long total = 0;
    for (long c : counts) total += c;
    if (counts.empty() || total != static_cast<long long>(pts.size())) return;
    w_.begin(type);
    bounds_rec(pts);
    w_.word(static_cast<std::uint32_t>(counts.size()));
    w_.word(static_cast<std::uint32_t>(pts.size()));
    for (long c : counts) w_.word(static_cast<std::uint32_t>(c));
    for (const POINT& p : pts) w_.sword(p.x), w_.sword(p.y);
    w_.end();
  }

  // `extra_points` is the number of points after the box. An arc has two, its start and end, so it
  // needs 4 + 2 * 2 = 8 numbers; a shorter list is dropped. Only the box itself counts towards the
  // bounds.
  void box(std::uint32_t type, const std::vector<long>& v, std::size_t extra_points) {
    if (v.size() < 4 + 2 * extra_points) return;
    w_.begin(type);
    for (std::size_t k = 0; k < 4 + 2 * extra_points; ++k) w_.sword(i(v[k]));
    w_.end();
    bounds_.add(v[0], v[1]);
    bounds_.add(v[2] - 1, v[3] - 1);
  }

  // A pattern fill of the rectangle with the brush captured in `r` (FillRect, FrameRect),
  // the current brush put back afterwards.
  void pat_fill(const GdiRecordData& r, const std::vector<RECT>& rects) {
    const std::uint32_t ih = object(OBJ_BRUSH, r);
    if (!ih) return;
    // The format has no FillRect record, so the brush is selected for a pattern blit. Drawing
    // calls in the log that follow still expect the old brush, hence the select at the end.
    w_.rec(kSelectObject, {static_cast<std::int32_t>(ih)});
    for (const RECT& q : rects) {
      if (q.right <= q.left || q.bottom <= q.top) continue;
      w_.begin(kBitBlt);
      w_.sword(q.left), w_.sword(q.top), w_.sword(q.right - 1), w_.sword(q.bottom - 1);
      w_.sword(q.left), w_.sword(q.top), w_.sword(q.right - q.left), w_.sword(q.bottom - q.top);
      w_.word(kPatCopy);
      // The fourteen words after the raster operation are the source origin, the six transform
      // floats, the background colour, the usage and four offsets and sizes. Words 2 and 5 are the
      // diagonal of the transform, set to 1.0f; the zero offsets and sizes mean no source bitmap.
      for (int k = 0; k < 14; ++k) w_.word(k == 2 || k == 5 ? 0x3F800000u : 0);  // identity xform
      w_.end();
      bounds_.add(q.left, q.top);
      bounds_.add(q.right - 1, q.bottom - 1);
    }
    w_.rec(kSelectObject, {static_cast<std::int32_t>(brush_)});
  }

  // Pixels captured top-down, 32 bits each, drawn by a stretch of a top-down DIB.
  void dib(const GdiRecordData& r, long x, long y, long w, long h, long sx, long sy, long sw,
           long sh, std::uint32_t rop) {
    if (r.extra.size() < 4) return;
    const std::int32_t cw = i(r.extra[2]), ch = i(r.extra[3]);
    // The blob must hold exactly the pixels `extra` promises, because the header written below
    // takes its size from those numbers.
    if (r.blob.size() != static_cast<std::size_t>(cw) * ch * 4) return;
    w_.begin(kStretchDiBits);
    // A negative size extends left or up from the start, so the bounds sort the two ends, while
    // the destination fields further down keep the sign that makes the player mirror.
    w_.sword(i(std::min(x, x + w))), w_.sword(i(std::min(y, y + h)));
    w_.sword(i(std::max(x, x + w) - 1)), w_.sword(i(std::max(y, y + h) - 1));
    w_.sword(i(x)), w_.sword(i(y));
    w_.sword(i(sx)), w_.sword(i(sy)), w_.sword(i(sw)), w_.sword(i(sh));
    // Offsets count from the start of the record: the fixed part takes 80 bytes, the 40-byte
    // header follows, and the pixels begin at 80 + 40 = 120. Adding a field before the header
    // means changing both offsets here and in stretch_dibits().
    w_.word(80), w_.word(40), w_.word(120), w_.word(static_cast<std::uint32_t>(r.blob.size()));
    w_.word(DIB_RGB_COLORS), w_.word(rop), w_.sword(i(w)), w_.sword(i(h));
    BITMAPINFOHEADER bh{};
    bh.biSize = 40;
    bh.biWidth = cw;
    // A negative height marks the rows as top-down, matching the order in which capture_pixels()
    // stored them.
    bh.biHeight = -ch;
    bh.biPlanes = 1;
    bh.biBitCount = 32;
    bh.biCompression = BI_RGB;
    bh.biSizeImage = static_cast<DWORD>(r.blob.size());
    w_.raw(&bh, sizeof bh);
    w_.raw(r.blob.data(), r.blob.size());
    w_.end();
    bounds_.add(std::min(x, x + w), std::min(y, y + h));
    bounds_.add(std::max(x, x + w) - 1, std::max(y, y + h) - 1);
  }

  // Turns one logged call into records by its name. An entry with too few numbers or points
  // matches no later branch either, so it is dropped without a trace and the rest of the log still
  // converts.
  void one(const GdiRecordData& r) {
    const std::string& n = r.name;
    const std::vector<long>& v = r.ints;
    // A missing number reads as 0, so the branches without a size check, such as SetROP2, cannot
    // index past the end.
    auto arg = [&](std::size_t k) { return k < v.size() ? i(v[k]) : 0; };
    if (n == "SelectObject" && !v.empty()) {
      select(v[0], r);
    } else if (n == "MoveToEx" && !r.points.empty()) {
      w_.rec(kMoveToEx, {r.points[0].x, r.points[0].y});
      bounds_.add(r.points[0]);
    } else if (n == "LineTo" && !r.points.empty()) {
      w_.rec(kLineTo, {r.points[0].x, r.points[0].y});
      bounds_.add(r.points[0]);
    } else if (n == "Polyline") {
      points(kPolyline, r.points);
    } else if (n == "PolylineTo") {
      points(kPolylineTo, r.points);
    } else if (n == "Polygon") {
      points(kPolygon, r.points);
    } else if (n == "PolyPolygon") {
      poly_poly(kPolyPolygon, r.points, r.extra);
    } else if (n == "PolyPolyline") {
      poly_poly(kPolyPolyline, r.points, r.extra);
    } else if (n == "Rectangle") {
      box(kRectangle, v, 0);
    } else if (n == "Ellipse") {
      box(kEllipse, v, 0);
    } else if (n == "Arc") {
      box(kArc, v, 2);
    } else if (n == "SetPixel" && v.size() >= 3) {
      w_.rec(kSetPixelV, {arg(0), arg(1), arg(2)});
      bounds_.add(v[0], v[1]);
    } else if (n == "FillRect" && v.size() >= 4) {
      pat_fill(r, {RECT{arg(0), arg(1), arg(2), arg(3)}});
    } else if (n == "FrameRect" && v.size() >= 4) {
      const RECT q{arg(0), arg(1), arg(2), arg(3)};
      if (q.right <= q.left || q.bottom <= q.top) return;
      // One-pixel strips: top and bottom take the full width, the sides only the rows between. For
      // {0, 0, 10, 5} the sides cover rows 1 to 3, so no corner is drawn twice. At a height of 1
      // the sides come out empty and pat_fill() skips them.
      pat_fill(r, {RECT{q.left, q.top, q.right, q.top + 1},
                   RECT{q.left, q.bottom - 1, q.right, q.bottom},
                   RECT{q.left, q.top + 1, q.left + 1, q.bottom - 1},
                   RECT{q.right - 1, q.top + 1, q.right, q.bottom - 1}});
    } else if (n == "TextOutA" && v.size() >= 3) {
      text(r);
    } else if (n == "BitBlt" && v.size() >= 7) {
      const auto rop = static_cast<std::uint32_t>(v[6]);
      // These two need no source, so they are written even when no pixels were captured.
      if (rop == BLACKNESS || rop == WHITENESS) {
        blit_no_source(v[0], v[1], v[2], v[3], rop);
      } else if (r.extra.size() >= 4) {
        // The captured part of the source, at the same offset from the destination.
        const long dx = v[0] + (r.extra[0] - v[4]), dy = v[1] + (r.extra[1] - v[5]);
        // The captured part may start later and end earlier than asked. Source x = -5 and width 20
        // on a bitmap 10 wide captures columns 0 to 9: the destination moves right by 5, and the
        // width is the smaller of 10 and 20 - 5 = 15, so 10.
        const long cw = std::min<long>(r.extra[2], v[2] - (r.extra[0] - v[4]));
        const long ch = std::min<long>(r.extra[3], v[3] - (r.extra[1] - v[5]));
        if (cw > 0 && ch > 0) dib(r, dx, dy, cw, ch, 0, 0, cw, ch, rop);
      }
    } else if (n == "StretchBlt" && v.size() >= 9) {
      const auto rop = static_cast<std::uint32_t>(v[8]);
      if (rop == BLACKNESS || rop == WHITENESS) {
        blit_no_source(v[0], v[1], v[2], v[3], rop);
      } else if (r.extra.size() >= 4 && r.extra[2] == std::labs(v[6]) &&
                 r.extra[3] == std::labs(v[7])) {
        // Only a source lying wholly inside its bitmap is kept (see metafile.h).
        const long sx = v[6] < 0 ? -v[6] - 1 : 0, sy = v[7] < 0 ? -v[7] - 1 : 0;
        // A negative source size starts at the last captured column or row and reads backwards:
        // with v[6] = -3, sx is 2 and columns 2, 1, 0 are read.
        dib(r, v[0], v[1], v[2], v[3], sx, sy, v[6], v[7], rop);
      }
    } else if (n == "StretchDIBits" && v.size() >= 9) {
      stretch_dibits(r);
    } else if (n == "SaveDC") {
      w_.rec(kSaveDc, {});
      ++depth_;
      // Kept in step with depth_: one entry for each save not yet restored.
      saved_brushes_.push_back(brush_);
    } else if (n == "RestoreDC" && !v.empty()) {
      // Absolute levels become relative ones, as the format keeps them.
      const long rel = v[0] < 0 ? v[0] : v[0] - depth_ - 1;
      // With three saves open, RestoreDC(2) becomes 2 - 3 - 1 = -2, which leaves depth_ at 1.
      // Level 0, or a level that is not open, fails this test and is dropped, so depth_ cannot go
      // below zero.
      if (rel < 0 && -rel <= depth_) {
        w_.rec(kRestoreDc, {i(rel)});
        depth_ += static_cast<int>(rel);
        // After the subtraction depth_ is the index of the save being restored; its brush has to
        // be read before the resize removes it.
        brush_ = saved_brushes_[static_cast<std::size_t>(depth_)];
        saved_brushes_.resize(static_cast<std::size_t>(depth_));
      }
    } else if (n == "SetROP2") {
      w_.rec(kSetRop2, {arg(0)});
    } else if (n == "SetPolyFillMode") {
      w_.rec(kSetPolyFillMode, {arg(0)});
    } else if (n == "SetTextColor") {
      w_.rec(kSetTextColor, {arg(0)});
    } else if (n == "SetBkColor") {
      w_.rec(kSetBkColor, {arg(0)});
    } else if (n == "SetBkMode") {
      w_.rec(kSetBkMode, {arg(0)});
    } else if (n == "SetTextAlign") {
      w_.rec(kSetTextAlign, {arg(0)});
    } else if (n == "SelectClipRgn" && !v.empty()) {
      clip(r);
    } else if (n == "BeginPath") {
      w_.rec(kBeginPath, {});
    } else if (n == "EndPath") {
      w_.rec(kEndPath, {});
    } else if (n == "CloseFigure") {
      w_.rec(kCloseFigure, {});
    } else if (n == "AbortPath") {
      w_.rec(kAbortPath, {});
    } else if (n == "StrokePath" || n == "FillPath" || n == "StrokeAndFillPath") {
      const std::uint32_t type = n == "StrokePath" ? kStrokePath
                                 : n == "FillPath" ? kFillPath
                                                   : kStrokeAndFillPath;
      // Empty bounds: the extent of a path is not worked out here. The file's bounds get it from
      // the points of the calls that built the path.
      w_.rec(type, {0, 0, -1, -1});
    }
    // Other calls (GradientFill) are not kept (see metafile.h).
  }

  // Writes the same record as pat_fill(), but without selecting a brush, as these raster
  // operations use none. A zero or negative size is dropped.
  void blit_no_source(long x, long y, long w, long h, std::uint32_t rop) {
    if (w <= 0 || h <= 0) return;
    w_.begin(kBitBlt);
    w_.sword(i(x)), w_.sword(i(y)), w_.sword(i(x + w - 1)), w_.sword(i(y + h - 1));
    w_.sword(i(x)), w_.sword(i(y)), w_.sword(i(w)), w_.sword(i(h));
    w_.word(rop);
    for (int k = 0; k < 14; ++k) w_.word(k == 2 || k == 5 ? 0x3F800000u : 0);
    w_.end();
    bounds_.add(x, y);
    bounds_.add(x + w - 1, y + h - 1);
  }

  void stretch_dibits(const GdiRecordData& r) {
    const std::vector<long>& v = r.ints;
    if (r.blob.size() < sizeof(BITMAPINFOHEADER)) return;
    // The blob is a 40-byte header with the pixels right behind it, so the rest is the pixel size.
    // The check above keeps the subtraction from wrapping.
    const std::uint32_t bits = static_cast<std::uint32_t>(r.blob.size() - 40);
    w_.begin(kStretchDiBits);
    const long x = v[0], y = v[1], w = v[2], h = v[3];
    w_.sword(i(std::min(x, x + w))), w_.sword(i(std::min(y, y + h)));
    w_.sword(i(std::max(x, x + w) - 1)), w_.sword(i(std::max(y, y + h) - 1));
    w_.sword(i(x)), w_.sword(i(y));
    w_.sword(i(v[4])), w_.sword(i(v[5])), w_.sword(i(v[6])), w_.sword(i(v[7]));
    w_.word(80), w_.word(40), w_.word(120), w_.word(bits);
    w_.word(DIB_RGB_COLORS), w_.word(static_cast<std::uint32_t>(v[8])), w_.sword(i(w)),
        w_.sword(i(h));
    // Header and pixels go out in one piece, which fits the offsets 80 and 120 only because they
    // are adjacent in the blob.
    w_.raw(r.blob.data(), r.blob.size());
    w_.end();
    bounds_.add(std::min(x, x + w), std::min(y, y + h));
    bounds_.add(std::max(x, x + w) - 1, std::max(y, y + h) - 1);
  }

  void text(const GdiRecordData& r) {
    const std::vector<long>& v = r.ints;
    const std::string& s = r.text;
    w_.begin(kExtTextOutA);
    // The string offset counts from the start of the record, so this position is needed for the
    // patch below.
    const std::size_t start = w_.record_start();
    // Bounds are not measured here: the reference point stands for the text.
    w_.sword(i(v[0])), w_.sword(i(v[1])), w_.sword(i(v[0])), w_.sword(i(v[1]));
    w_.word(1);              // compatible graphics mode
    w_.word(0), w_.word(0);  // scales (unused)
    w_.sword(i(v[0])), w_.sword(i(v[1]));
    w_.word(static_cast<std::uint32_t>(s.size()));
    const std::size_t off_string = w_.size();
    w_.word(0);  // offString, patched below
    w_.word(0);  // options
    w_.sword(0), w_.sword(0), w_.sword(-1), w_.sword(-1);
    w_.word(0);  // no advances
    // Done once the fixed fields are out and before the string is added, when the end of the data
    // is exactly where the string will start.
    w_.patch(off_string, static_cast<std::uint32_t>(w_.size() - start));
    w_.raw(s.data(), s.size());
    w_.end();
    bounds_.add(v[0], v[1]);
  }

  // Writes the region as a RGNDATA block: a 32-byte header, then 16 bytes per rectangle. It leaves
  // the file's bounds alone, since a clip draws nothing.
  void clip(const GdiRecordData& r) {
    constexpr std::uint32_t kRgnCopy = 5;
    if (r.ints[0] == 0) {
      // No region: the clip is cleared (RGN_COPY of no data).
      w_.rec(kExtSelectClipRgn, {0, static_cast<std::int32_t>(kRgnCopy)});
      return;
    }
    if (r.extra.empty()) return;  // not captured (see capture_region)
    // Takes off the leading 1: nine numbers are two rectangles and 32 + 16 * 2 = 64 bytes of data.
    // An empty region gives n = 0 and a bare header, which clips everything away.
    const std::size_t n = (r.extra.size() - 1) / 4;
    Bounds b;
    for (std::size_t k = 0; k < n; ++k) {
      b.add(r.extra[1 + 4 * k], r.extra[2 + 4 * k]);
      // Region edges are exclusive on the right and bottom and are added without the - 1 used for
      // drawing, so this box is exclusive too, as a region header wants it.
      b.add(r.extra[3 + 4 * k], r.extra[4 + 4 * k]);
    }
    const RECT box = b.empty() ? RECT{0, 0, 0, 0} : b.rect();
    w_.begin(kExtSelectClipRgn);
    w_.word(static_cast<std::uint32_t>(32 + 16 * n));
    w_.word(kRgnCopy);
    w_.word(32), w_.word(1), w_.word(static_cast<std::uint32_t>(n)),
        w_.word(static_cast<std::uint32_t>(16 * n));
    w_.sword(box.left), w_.sword(box.top), w_.sword(box.right), w_.sword(box.bottom);
    for (std::size_t k = 1; k < r.extra.size(); ++k) w_.sword(i(r.extra[k]));
    w_.end();
  }

  const DcObj& dc_;
  Writer w_;
  Bounds bounds_;
  std::map<Key, std::uint32_t> slots_;
  std::uint32_t next_slot_ = 1;  // slot 0 is the metafile itself
  std::uint32_t brush_ = kStockFlag | WHITE_BRUSH;
  int depth_ = 0;
  std::vector<std::uint32_t> saved_brushes_;  // the current brush at each SaveDC
};

}  // namespace

}  // namespace ym_win::detail

using namespace ym_win::detail;

// Opens a recording DC and marks it as a metafile. The reference DC is only checked for being
// live; its resolution is not read. Without a frame, the DC's own stays, and Converter::run()
// works one out from the drawing if that is empty.
HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, const RECT* frame, LPCSTR) {
  if (reference && !lookup_dc(reference)) return nullptr;
  HDC hdc = create_recording(0, 0);
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return nullptr;
  dc->metafile = true;
  if (frame) dc->metafile_frame = *frame;
  if (file) dc->metafile_file = file;
  return hdc;
}

// Ends the recording and gives back the metafile. Once the conversion has run, the DC is gone even
// if writing the file then fails, so the caller cannot retry with the same handle. A DC that is
// not a metafile is refused and left alone.
HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !dc->metafile) return nullptr;
  const std::vector<std::uint8_t> bytes = Converter(*dc).run();
  // A copy, because the name lives in the DC destroyed on the next line.
  const std::string file = dc->metafile_file;
  destroy_object(dc);
  if (!file.empty()) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return nullptr;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose() comes first in the test so that the file is closed even after a short write. Its
    // result counts as well, since buffered data may reach the disk only then.
    if (std::fclose(f) != 0 || !ok) return nullptr;
  }
  return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

// Windows metafiles (16-bit records) converted into enhanced metafiles (see metafile.h).
//
// The file: an optional placeable header (key 0x9AC6CDD7, bounding box in logical units,
// units per inch), the standard header (type 1 or 2, header size 9 words, version 0x100
// or 0x300, size in words, object count, largest record), then records of a size in words
// (at least 3, inside the file) and a function, up to the end-of-file record (function 0).
// Any failure of these checks answers null; so does a file whose picture size cannot be
// told (no placeable header, no picture information, no window extent record).
//
// The picture is laid out as a player lays one into a rectangle: an anisotropic mapping
// from the window (the placeable box, then the file's window origin and extent records)
// onto the frame. Map-mode records other than MM_ISOTROPIC and the viewport records are
// therefore not converted.
//
// Converted records: pens, solid/hatched/null brushes and fonts (made in the object
// table's lowest free slot, as the format does; palettes, regions and pattern brushes take
// a slot and make nothing), SelectObject, DeleteObject, SaveDC, RestoreDC (relative
// levels), background mode and colour, text colour and alignment, fill mode, ROP2, window
// origin and extent and their scaling, MoveTo, LineTo, Polyline, Polygon, PolyPolygon,
// Rectangle, RoundRect, Ellipse, Arc, Chord, Pie, SetPixel, IntersectClipRect,
// ExcludeClipRect, TextOut, ExtTextOut (no rectangle, no advances), PatBlt, DIB bit blits,
// stretch blits, StretchDIB and SetDIBitsToDevice (the DIB checked again by the player).
// Every other record is skipped. Each record's parameters are checked against its size; a
// record that fails is skipped.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/metafile.h"
#include "platform/win/metafile_p.h"

namespace {

using namespace ym_win::detail::emf;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
// A converted file that would grow past this is refused.
constexpr std::size_t kMaxOut = std::size_t{256} << 20;

// Record functions.
enum : std::uint16_t {
  kEofFn = 0x0000,
  kSaveDcFn = 0x001E,
  kCreatePaletteFn = 0x00F7,
  kSetBkModeFn = 0x0102,
  kSetMapModeFn = 0x0103,
  kSetRop2Fn = 0x0104,
  kSetPolyFillModeFn = 0x0106,
  kRestoreDcFn = 0x0127,
  kSelectObjectFn = 0x012D,
  kSetTextAlignFn = 0x012E,
  kDibCreatePatternBrushFn = 0x0142,
  kDeleteObjectFn = 0x01F0,
  kCreatePatternBrushFn = 0x01F9,
  kSetBkColorFn = 0x0201,
  kSetTextColorFn = 0x0209,
  kSetWindowOrgFn = 0x020B,
  kSetWindowExtFn = 0x020C,
  kLineToFn = 0x0213,
  kMoveToFn = 0x0214,
  kCreatePenFn = 0x02FA,
  kCreateFontFn = 0x02FB,
  kCreateBrushFn = 0x02FC,
  kPolygonFn = 0x0324,
  kPolylineFn = 0x0325,
  kScaleWindowExtFn = 0x0410,
  kExcludeClipRectFn = 0x0415,
  kIntersectClipRectFn = 0x0416,
  kEllipseFn = 0x0418,
  kRectangleFn = 0x041B,
  kSetPixelFn = 0x041F,
  kTextOutFn = 0x0521,
  kPolyPolygonFn = 0x0538,
  kRoundRectFn = 0x061C,
  kPatBltFn = 0x061D,
  kCreateRegionFn = 0x06FF,
  kArcFn = 0x0817,
  kPieFn = 0x081A,
  kChordFn = 0x0830,
  kDibBitBltFn = 0x0940,
  kExtTextOutFn = 0x0A32,
  kDibStretchBltFn = 0x0B41,
  kSetDibToDevFn = 0x0D33,
  kStretchDibFn = 0x0F43,
};

std::uint16_t u16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
std::int16_t i16(const std::uint8_t* p) {
  std::int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
std::uint32_t u32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// One record's parameters (after size and function), read with bounds checks.
struct Params {
  const std::uint8_t* p;
  std::size_t n;  // bytes
  bool has(std::size_t words) const { return n >= 2 * words; }
  std::int16_t s(std::size_t k) const { return i16(p + 2 * k); }
  std::uint16_t w(std::size_t k) const { return u16(p + 2 * k); }
  std::uint32_t d(std::size_t k) const { return u32(p + 2 * k); }
};

class Converter {
 public:
  Converter(std::size_t objects) : used_(objects, false) {}

  bool run(const std::uint8_t* d, std::size_t n, std::size_t at);
  std::vector<std::uint8_t> finish(const RECT& frame, const RECT& bounds) {
    return w_.finish(bounds, frame, static_cast<std::uint32_t>(used_.size() + 1));
  }
  Writer& writer() { return w_; }

 private:
  static std::int32_t c(std::uint32_t v) { return static_cast<std::int32_t>(v); }
  // The lowest free slot of the object table (-1 when full): a freed slot, else the next
  // never used one (so that many objects cost log n each, not a walk of the table).
  int take() {
    std::size_t k;
    if (!freed_.empty()) {
      k = *freed_.begin();
      freed_.erase(freed_.begin());
    } else if (fresh_ < used_.size()) {
      k = fresh_++;
    } else {
      return -1;
    }
    used_[k] = true;
    return static_cast<int>(k);
  }
  void release(std::size_t k) {
    used_[k] = false;
    freed_.insert(k);
  }
  void record(std::uint16_t fn, const Params& q);
  void points(std::uint32_t type, const Params& q);
  void dib(std::uint16_t fn, const Params& q);
  void text(const std::uint8_t* s, std::size_t len, std::int32_t x, std::int32_t y);

  Writer w_;
  std::vector<bool> used_;
  std::set<std::size_t> freed_;  // freed slots below fresh_
  std::size_t fresh_ = 0;        // slots from here on were never used
};

bool Converter::run(const std::uint8_t* d, std::size_t n, std::size_t at) {
  while (true) {
    if (n - at < 6) return false;
    const std::uint64_t size = std::uint64_t{u32(d + at)} * 2;
    const std::uint16_t fn = u16(d + at + 4);
    if (size < 6 || size > n - at) return false;
    if (fn == kEofFn) return true;
    record(fn, Params{d + at + 6, static_cast<std::size_t>(size - 6)});
    if (w_.size() > kMaxOut) return false;
    at += static_cast<std::size_t>(size);
  }
}

void Converter::points(std::uint32_t type, const Params& q) {
  if (!q.has(1)) return;
  const std::size_t count = q.w(0);
  if (count == 0 || !q.has(1 + 2 * count)) return;
  w_.begin(type);
  w_.sword(0), w_.sword(0), w_.sword(-1), w_.sword(-1);
  w_.word(static_cast<std::uint32_t>(count));
  for (std::size_t k = 0; k < count; ++k) w_.sword(q.s(1 + 2 * k)), w_.sword(q.s(2 + 2 * k));
  w_.end();
}

void Converter::text(const std::uint8_t* s, std::size_t len, std::int32_t x, std::int32_t y) {
  if (len == 0) return;
  w_.begin(kExtTextOutA);
  const std::size_t start = w_.record_start();
  w_.sword(x), w_.sword(y), w_.sword(x), w_.sword(y);
  w_.word(1), w_.word(0), w_.word(0);
  w_.sword(x), w_.sword(y);
  w_.word(static_cast<std::uint32_t>(len));
  const std::size_t off = w_.size();
  w_.word(0), w_.word(0);
  w_.sword(0), w_.sword(0), w_.sword(-1), w_.sword(-1);
  w_.word(0);
  w_.patch(off, static_cast<std::uint32_t>(w_.size() - start));
  w_.raw(s, len);
  w_.end();
}

// A packed DIB (header, colour table, bits) split into the block and bits of a record.
bool split_dib(const std::uint8_t* p, std::size_t n, std::uint32_t* cb_bmi) {
  if (n < 40) return false;
  const std::uint32_t bi_size = u32(p);
  const std::uint16_t bpp = u16(p + 14);
  const std::uint32_t used = u32(p + 32);
  if (bi_size < 40 || bi_size > n) return false;
  std::uint64_t colours = 0;
  if (bpp <= 8) colours = used ? std::min<std::uint64_t>(used, 1u << bpp) : (1u << bpp);
  const std::uint64_t block = bi_size + 4 * colours;
  if (block > n) return false;
  *cb_bmi = static_cast<std::uint32_t>(block);
  return true;
}

void Converter::dib(std::uint16_t fn, const Params& q) {
  // Without a bitmap the record has its size fixed by the function's high byte.
  const bool no_bitmap = q.n + 6 == 2 * ((fn >> 8) + 3u);
  if (no_bitmap && (fn == kDibBitBltFn || fn == kDibStretchBltFn)) {
    const bool stretch = fn == kDibStretchBltFn;
    if (!q.has(stretch ? 11 : 9)) return;
    const std::uint32_t rop = q.d(0);
    const std::size_t base = stretch ? 7 : 5;  // destination height, width, y, x
    const std::int32_t h = q.s(base), wd = q.s(base + 1), y = q.s(base + 2), x = q.s(base + 3);
    w_.begin(kBitBlt);
    w_.sword(x), w_.sword(y), w_.sword(x + wd - 1), w_.sword(y + h - 1);
    w_.sword(x), w_.sword(y), w_.sword(wd), w_.sword(h);
    w_.word(rop);
    for (int k = 0; k < 14; ++k) w_.word(k == 2 || k == 5 ? 0x3F800000u : 0);
    w_.end();
    return;
  }
  std::size_t words = 0;  // parameter words before the DIB
  switch (fn) {
    case kDibBitBltFn:
      words = 8;
      break;
    case kDibStretchBltFn:
      words = 10;
      break;
    case kSetDibToDevFn:
      words = 9;
      break;
    case kStretchDibFn:
      words = 11;
      break;
    default:
      return;
  }
  if (!q.has(words)) return;
  const std::uint8_t* dibp = q.p + 2 * words;
  const std::size_t dib_n = q.n - 2 * words;
  std::uint32_t cb_bmi = 0;
  if (!split_dib(dibp, dib_n, &cb_bmi)) return;
  const std::uint32_t cb_bits = static_cast<std::uint32_t>(dib_n - cb_bmi);
  auto tail = [&](std::uint32_t fixed) {
    w_.word(fixed), w_.word(cb_bmi), w_.word(fixed + cb_bmi), w_.word(cb_bits);
  };
  switch (fn) {
    case kStretchDibFn: {
      // rop, usage, src h, src w, src y, src x, dest h, dest w, dest y, dest x
      const std::int32_t dx = q.s(10), dy = q.s(9), dw = q.s(8), dh = q.s(7);
      w_.begin(kStretchDiBits);
      w_.sword(dx), w_.sword(dy), w_.sword(dx + dw - 1), w_.sword(dy + dh - 1);
      w_.sword(dx), w_.sword(dy);
      w_.sword(q.s(6)), w_.sword(q.s(5)), w_.sword(q.s(4)), w_.sword(q.s(3));
      tail(80);
      w_.word(q.w(2)), w_.word(q.d(0)), w_.sword(dw), w_.sword(dh);
      break;
    }
    case kSetDibToDevFn: {
      // usage, scan count, start scan, src y, src x, height, width, dest y, dest x
      const std::int32_t dx = q.s(8), dy = q.s(7), wd = q.s(6), h = q.s(5);
      w_.begin(kSetDiBitsToDevice);
      w_.sword(dx), w_.sword(dy), w_.sword(dx + wd - 1), w_.sword(dy + h - 1);
      w_.sword(dx), w_.sword(dy);
      w_.sword(q.s(4)), w_.sword(q.s(3)), w_.sword(wd), w_.sword(h);
      tail(76);
      w_.word(q.w(0)), w_.word(q.w(2)), w_.word(q.w(1));
      break;
    }
    default: {
      // rop, [src h, src w,] src y, src x, dest h, dest w, dest y, dest x
      const bool stretch = fn == kDibStretchBltFn;
      const std::size_t b = stretch ? 4 : 2;
      const std::int32_t sy = q.s(b), sx = q.s(b + 1), dh = q.s(b + 2), dw = q.s(b + 3),
                         dy = q.s(b + 4), dx = q.s(b + 5);
      w_.begin(stretch ? kStretchBlt : kBitBlt);
      w_.sword(dx), w_.sword(dy), w_.sword(dx + dw - 1), w_.sword(dy + dh - 1);
      w_.sword(dx), w_.sword(dy), w_.sword(dw), w_.sword(dh);
      w_.word(q.d(0));
      w_.sword(sx), w_.sword(sy);
      w_.word(0x3F800000u), w_.word(0), w_.word(0), w_.word(0x3F800000u), w_.word(0), w_.word(0);
      w_.word(0), w_.word(DIB_RGB_COLORS);
      tail(stretch ? 108 : 100);
      if (stretch) w_.sword(q.s(3)), w_.sword(q.s(2));
      break;
    }
  }
  w_.raw(dibp, dib_n);
  w_.end();
}

void Converter::record(std::uint16_t fn, const Params& q) {
  auto rect = [&](std::uint32_t type) {  // bottom, right, top, left
    if (q.has(4)) w_.rec(type, {q.s(3), q.s(2), q.s(1), q.s(0)});
  };
  switch (fn) {
    case kSaveDcFn:
      w_.rec(kSaveDc, {});
      break;
    case kRestoreDcFn:
      if (q.has(1) && q.s(0) < 0) w_.rec(kRestoreDc, {q.s(0)});
      break;
    case kSetBkModeFn:
      if (q.has(1)) w_.rec(kSetBkMode, {q.s(0)});
      break;
    case kSetMapModeFn:
      if (q.has(1) && q.s(0) == 7) w_.rec(kSetMapMode, {7});
      break;
    case kSetRop2Fn:
      if (q.has(1)) w_.rec(kSetRop2, {q.s(0)});
      break;
    case kSetPolyFillModeFn:
      if (q.has(1)) w_.rec(kSetPolyFillMode, {q.s(0)});
      break;
    case kSetTextAlignFn:
      if (q.has(1)) w_.rec(kSetTextAlign, {q.w(0)});
      break;
    case kSetBkColorFn:
      if (q.has(2)) w_.rec(kSetBkColor, {c(q.d(0) & 0xFFFFFF)});
      break;
    case kSetTextColorFn:
      if (q.has(2)) w_.rec(kSetTextColor, {c(q.d(0) & 0xFFFFFF)});
      break;
    case kSetWindowOrgFn:
      if (q.has(2)) w_.rec(kSetWindowOrgEx, {q.s(1), q.s(0)});
      break;
    case kSetWindowExtFn:
      if (q.has(2)) w_.rec(kSetWindowExtEx, {q.s(1), q.s(0)});
      break;
    case kScaleWindowExtFn:  // y denominator, y numerator, x denominator, x numerator
      if (q.has(4)) w_.rec(kScaleWindowExtEx, {q.s(3), q.s(2), q.s(1), q.s(0)});
      break;
    case kMoveToFn:
      if (q.has(2)) w_.rec(kMoveToEx, {q.s(1), q.s(0)});
      break;
    case kLineToFn:
      if (q.has(2)) w_.rec(kLineTo, {q.s(1), q.s(0)});
      break;
    case kPolygonFn:
      points(kPolygon, q);
      break;
    case kPolylineFn:
      points(kPolyline, q);
      break;
    case kPolyPolygonFn: {
      if (!q.has(1)) return;
      const std::size_t polys = q.w(0);
      if (polys == 0 || !q.has(1 + polys)) return;
      std::size_t total = 0;
      for (std::size_t k = 0; k < polys; ++k) total += q.w(1 + k);
      if (!q.has(1 + polys + 2 * total)) return;
      w_.begin(kPolyPolygon);
      w_.sword(0), w_.sword(0), w_.sword(-1), w_.sword(-1);
      w_.word(static_cast<std::uint32_t>(polys)), w_.word(static_cast<std::uint32_t>(total));
      for (std::size_t k = 0; k < polys; ++k) w_.word(q.w(1 + k));
      for (std::size_t k = 0; k < 2 * total; ++k) w_.sword(q.s(1 + polys + k));
      w_.end();
      break;
    }
    case kRectangleFn:
      rect(kRectangle);
      break;
    case kEllipseFn:
      rect(kEllipse);
      break;
    case kIntersectClipRectFn:
      rect(kIntersectClipRect);
      break;
    case kExcludeClipRectFn:
      rect(kExcludeClipRect);
      break;
    case kRoundRectFn:  // height, width, bottom, right, top, left
      if (q.has(6)) w_.rec(kRoundRect, {q.s(5), q.s(4), q.s(3), q.s(2), q.s(1), q.s(0)});
      break;
    case kArcFn:
    case kPieFn:
    case kChordFn:  // y end, x end, y start, x start, bottom, right, top, left
      if (q.has(8))
        w_.rec(fn == kArcFn   ? kArc
               : fn == kPieFn ? kPie
                              : kChord,
               {q.s(7), q.s(6), q.s(5), q.s(4), q.s(3), q.s(2), q.s(1), q.s(0)});
      break;
    case kSetPixelFn:  // colour, y, x
      if (q.has(4)) w_.rec(kSetPixelV, {q.s(3), q.s(2), c(q.d(0) & 0xFFFFFF)});
      break;
    case kTextOutFn: {  // length, string (even), y, x
      if (!q.has(1)) return;
      const std::size_t len = q.w(0), padded = (len + 1) / 2;
      if (!q.has(1 + padded + 2)) return;
      text(q.p + 2, len, q.s(2 + padded), q.s(1 + padded));
      break;
    }
    case kExtTextOutFn: {  // y, x, length, options, [rectangle], string, [advances]
      if (!q.has(4)) return;
      const std::size_t len = q.w(2);
      const bool has_rect = (q.w(3) & 0x0006) != 0;  // ETO_OPAQUE | ETO_CLIPPED
      const std::size_t at = 4 + (has_rect ? 4 : 0);
      if (q.n < 2 * at + len) return;
      text(q.p + 2 * at, len, q.s(1), q.s(0));
      break;
    }
    case kPatBltFn: {  // rop, height, width, y, x
      if (!q.has(6)) return;
      const std::int32_t h = q.s(2), wd = q.s(3), y = q.s(4), x = q.s(5);
      w_.begin(kBitBlt);
      w_.sword(x), w_.sword(y), w_.sword(x + wd - 1), w_.sword(y + h - 1);
      w_.sword(x), w_.sword(y), w_.sword(wd), w_.sword(h);
      w_.word(q.d(0));
      for (int k = 0; k < 14; ++k) w_.word(k == 2 || k == 5 ? 0x3F800000u : 0);
      w_.end();
      break;
    }
    case kDibBitBltFn:
    case kDibStretchBltFn:
    case kSetDibToDevFn:
    case kStretchDibFn:
      dib(fn, q);
      break;
    case kSelectObjectFn:
      if (q.has(1) && q.w(0) < used_.size() && used_[q.w(0)]) w_.rec(kSelectObject, {q.w(0) + 1});
      break;
    case kDeleteObjectFn:
      if (q.has(1) && q.w(0) < used_.size() && used_[q.w(0)]) {
        w_.rec(kDeleteObject, {q.w(0) + 1});
        release(q.w(0));
      }
      break;
    case kCreatePenFn: {  // style, width x, width y, colour
      const int k = take();
      if (k < 0 || !q.has(5)) return;
      w_.rec(kCreatePen, {k + 1, q.w(0), q.s(1), 0, c(q.d(3) & 0xFFFFFF)});
      break;
    }
    case kCreateBrushFn: {  // style, colour, hatch
      const int k = take();
      if (k < 0 || !q.has(4)) return;
      w_.rec(kCreateBrushIndirect, {k + 1, q.w(0), c(q.d(1) & 0xFFFFFF), q.w(3)});
      break;
    }
    case kCreateFontFn: {  // five words, eight bytes, the face
      const int k = take();
      if (k < 0 || !q.has(9)) return;
      w_.begin(kExtCreateFontIndirectW);
      w_.word(static_cast<std::uint32_t>(k + 1));
      for (int i = 0; i < 5; ++i) w_.sword(q.s(i));
      w_.raw(q.p + 10, 8);
      char face[LF_FACESIZE] = {};
      const std::size_t room = std::min<std::size_t>(q.n - 18, LF_FACESIZE - 1);
      std::memcpy(face, q.p + 18, room);
      WCHAR wface[LF_FACESIZE] = {};
      const int len = static_cast<int>(strnlen(face, LF_FACESIZE));
      if (len > 0) MultiByteToWideChar(CP_ACP, 0, face, len, wface, LF_FACESIZE - 1);
      wface[LF_FACESIZE - 1] = 0;
      w_.raw(wface, sizeof wface);
      w_.end();
      break;
    }
    case kCreatePaletteFn:
    case kCreatePatternBrushFn:
    case kDibCreatePatternBrushFn:
    case kCreateRegionFn:
      take();  // holds a slot; nothing is made
      break;
    default:
      break;
  }
}

}  // namespace

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC, const METAFILEPICT* picture) {
  if (!data || size < 18 || size > kMaxBytes) return nullptr;
  std::size_t at = 0;
  bool placeable = false;
  std::int32_t box_l = 0, box_t = 0, box_r = 0, box_b = 0, inch = 0;
  if (u32(data) == kPlaceableKey) {
    if (size < 22 + 18) return nullptr;
    box_l = i16(data + 6), box_t = i16(data + 8), box_r = i16(data + 10), box_b = i16(data + 12);
    inch = u16(data + 14);
    placeable = inch > 0 && box_r != box_l && box_b != box_t;
    if (!placeable) return nullptr;
    at = 22;
  }
  const std::uint8_t* h = data + at;
  const std::uint16_t type = u16(h), header_words = u16(h + 2), version = u16(h + 4);
  const std::uint16_t objects = u16(h + 10);
  if ((type != 1 && type != 2) || header_words != 9 || (version != 0x100 && version != 0x300))
    return nullptr;
  at += 18;

  // The picture size: the placeable box, else the picture information, else the first
  // window extent of the file at 96 pixels per inch.
  std::int32_t win_w = 0, win_h = 0;
  double frame_w = 0, frame_h = 0;  // 0.01 mm
  if (placeable) {
    win_w = box_r - box_l, win_h = box_b - box_t;
    frame_w = std::abs(win_w) * 2540.0 / inch;
    frame_h = std::abs(win_h) * 2540.0 / inch;
  } else {
    for (std::size_t k = at; size - k >= 6;) {
      const std::uint64_t n = std::uint64_t{u32(data + k)} * 2;
      if (n < 6 || n > size - k) break;
      if (u16(data + k + 4) == kSetWindowExtFn && n >= 10) {
        win_h = i16(data + k + 6), win_w = i16(data + k + 8);
        break;
      }
      k += static_cast<std::size_t>(n);
    }
    if (picture && (picture->mm == 7 || picture->mm == 8) && picture->xExt > 0 &&
        picture->yExt > 0) {
      frame_w = picture->xExt, frame_h = picture->yExt;
    } else {
      frame_w = std::abs(win_w) * 2540.0 / 96.0;
      frame_h = std::abs(win_h) * 2540.0 / 96.0;
    }
    if (win_w == 0 || win_h == 0) return nullptr;
  }
  if (!(frame_w >= 1) || !(frame_h >= 1) || frame_w > 1e8 || frame_h > 1e8) return nullptr;
  const std::int32_t px_w = std::max<std::int32_t>(1, std::lround(frame_w * 96.0 / 2540.0));
  const std::int32_t px_h = std::max<std::int32_t>(1, std::lround(frame_h * 96.0 / 2540.0));

  Converter conv(objects);
  Writer& w = conv.writer();
  w.rec(kSetMapMode, {8});  // anisotropic
  w.rec(kSetViewportOrgEx, {0, 0});
  w.rec(kSetViewportExtEx, {px_w, px_h});
  w.rec(kSetWindowOrgEx, {box_l, box_t});
  w.rec(kSetWindowExtEx, {win_w, win_h});
  if (!conv.run(data, size, at)) return nullptr;
  const RECT frame{0, 0, static_cast<LONG>(std::lround(frame_w)),
                   static_cast<LONG>(std::lround(frame_h))};
  const std::vector<std::uint8_t> bytes = conv.finish(frame, RECT{0, 0, px_w - 1, px_h - 1});
  return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

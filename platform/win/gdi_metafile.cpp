// Enhanced metafile reader and player (see metafile.h).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/handle_p.h"
#include "platform/win/metafile.h"

namespace {

using ym_win::detail::HandleParts;
using ym_win::detail::HandleTag;

// Record types played or checked.
enum : std::uint32_t {
  kHeader = 1,
  kPolygon = 3,
  kPolyline = 4,
  kEof = 14,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetRop2 = 20,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveToEx = 27,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kLineTo = 54,
  kPolygon16 = 86,
  kPolyline16 = 87,
};

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kHeaderMin = 88;
// Larger files are refused: nothing a drawing embeds comes near, and the copy is bounded.
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
// A point list longer than this is refused (no device context gains from more).
constexpr std::uint32_t kMaxPoints = 1u << 22;
// Wider pens are drawn at this width (wider than any target the player draws on).
constexpr double kMaxPenWidth = 1024.0;

struct Table {
  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> files;
  std::uint64_t next = 1;
};
Table& table() {
  static Table t;
  return t;
}

std::uint32_t u32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
std::int32_t i32(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
std::int16_t i16(const std::uint8_t* p) {
  std::int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

std::vector<std::uint8_t>* find(HENHMETAFILE h) {
  HandleParts parts{};
  if (!ym_win::detail::split_handle(h, HandleTag::metafile, &parts)) return nullptr;
  const std::uint64_t serial =
      (static_cast<std::uint64_t>(parts.gen) << 28) | static_cast<std::uint64_t>(parts.index);
  auto it = table().files.find(serial);
  return it == table().files.end() ? nullptr : &it->second;
}

// The whole-file check: header first, records inside the file, end-of-file last.
bool valid_file(const std::uint8_t* d, std::size_t n) {
  if (!d || n < kHeaderMin || n > kMaxBytes || n % 4) return false;
  if (u32(d) != kHeader || u32(d + 40) != kEmfSignature) return false;
  const std::uint32_t header_size = u32(d + 4), bytes = u32(d + 48);
  if (header_size < kHeaderMin || header_size > n || header_size % 4 || bytes != n) return false;
  std::size_t at = 0;
  std::uint32_t last = 0;
  while (at < n) {
    if (n - at < 8) return false;
    const std::uint32_t type = u32(d + at), size = u32(d + at + 4);
    if (size < 8 || size % 4 || size > n - at) return false;
    if (at != 0 && type == kHeader) return false;
    last = type;
    at += size;
    if (type == kEof) break;
  }
  return last == kEof && at == n;
}

// Logical (reference-device) coordinates onto the target rectangle.
struct Mapping {
  double sx = 1, sy = 1, ox = 0, oy = 0;
  LONG x(double v) const { return clamp(ox + v * sx); }
  LONG y(double v) const { return clamp(oy + v * sy); }
  static LONG clamp(double v) {
    if (!(v == v)) return 0;
    return static_cast<LONG>(std::lround(std::clamp(v, -1048576.0, 1048576.0)));
  }
};

// The frame (0.01 mm) in reference pixels; the bounds when the header gives no sizes.
bool make_mapping(const std::uint8_t* d, const RECT& r, Mapping* m) {
  double l = i32(d + 24), t = i32(d + 28), rr = i32(d + 32), b = i32(d + 36);
  const double dev_w = i32(d + 72), dev_h = i32(d + 76), mm_w = i32(d + 80), mm_h = i32(d + 84);
  if (dev_w > 0 && dev_h > 0 && mm_w > 0 && mm_h > 0 && rr > l && b > t) {
    const double kx = dev_w / (mm_w * 100.0), ky = dev_h / (mm_h * 100.0);
    l *= kx, rr *= kx, t *= ky, b *= ky;
  } else {
    l = i32(d + 8), t = i32(d + 12), rr = i32(d + 16) + 1.0, b = i32(d + 20) + 1.0;
  }
  if (!(rr > l) || !(b > t)) return false;
  m->sx = (static_cast<double>(r.right) - r.left) / (rr - l);
  m->sy = (static_cast<double>(r.bottom) - r.top) / (b - t);
  m->ox = r.left - l * m->sx;
  m->oy = r.top - t * m->sy;
  return std::isfinite(m->sx) && std::isfinite(m->sy) && std::isfinite(m->ox) &&
         std::isfinite(m->oy);
}

class Player {
 public:
  Player(HDC dc, const std::uint8_t* d, const Mapping& m) : dc_(dc), m_(m) {
    objects_.assign(static_cast<std::size_t>(u32(d + 56) & 0xFFFF) + 1, nullptr);
  }
  ~Player() {
    for (HGDIOBJ o : objects_)
      if (o) DeleteObject(o);
  }

  void record(std::uint32_t type, const std::uint8_t* p, std::uint32_t size);

 private:
  POINT pt(double x, double y) const { return {m_.x(x), m_.y(y)}; }
  bool slot(std::uint32_t ih) const { return ih != 0 && ih < objects_.size(); }
  void make(std::uint32_t ih, HGDIOBJ o) {
    if (!o) return;
    if (!slot(ih) || objects_[ih]) {
      DeleteObject(o);
      return;
    }
    objects_[ih] = o;
  }
  void poly(std::uint32_t type, const std::uint8_t* p, std::uint32_t size, bool wide);

  HDC dc_;
  Mapping m_;
  int depth_ = 0;                 // SaveDC levels the file opened
  std::vector<HGDIOBJ> objects_;  // index 0 is the metafile itself, never an object
};

void Player::poly(std::uint32_t type, const std::uint8_t* p, std::uint32_t size, bool wide) {
  if (size < 28) return;
  const std::uint32_t count = u32(p + 24), each = wide ? 8 : 4;
  if (count > kMaxPoints || count > (size - 28) / each) return;
  std::vector<POINT> pts(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* q = p + 28 + std::size_t{i} * each;
    pts[i] = wide ? pt(i32(q), i32(q + 4)) : pt(i16(q), i16(q + 2));
  }
  if (type == kPolygon || type == kPolygon16)
    Polygon(dc_, pts.data(), static_cast<int>(count));
  else
    Polyline(dc_, pts.data(), static_cast<int>(count));
}

void Player::record(std::uint32_t type, const std::uint8_t* p, std::uint32_t size) {
  auto need = [&](std::uint32_t n) { return size >= n; };
  switch (type) {
    case kPolygon:
    case kPolyline:
      poly(type, p, size, true);
      break;
    case kPolygon16:
    case kPolyline16:
      poly(type, p, size, false);
      break;
    case kMoveToEx:
      if (need(16)) MoveToEx(dc_, m_.x(i32(p + 8)), m_.y(i32(p + 12)), nullptr);
      break;
    case kLineTo:
      if (need(16)) LineTo(dc_, m_.x(i32(p + 8)), m_.y(i32(p + 12)));
      break;
    case kRectangle:
    case kEllipse:
      if (need(24)) {
        const POINT a = pt(i32(p + 8), i32(p + 12)), b = pt(i32(p + 16), i32(p + 20));
        const int l = std::min(a.x, b.x), t = std::min(a.y, b.y), r = std::max(a.x, b.x),
                  bo = std::max(a.y, b.y);
        if (type == kRectangle)
          Rectangle(dc_, l, t, r, bo);
        else
          Ellipse(dc_, l, t, r, bo);
      }
      break;
    case kSetBkMode:
      if (need(12)) SetBkMode(dc_, i32(p + 8));
      break;
    case kSetPolyFillMode:
      if (need(12)) SetPolyFillMode(dc_, i32(p + 8));
      break;
    case kSetRop2:
      if (need(12)) SetROP2(dc_, i32(p + 8));
      break;
    case kSetTextColor:
      if (need(12)) SetTextColor(dc_, u32(p + 8) & 0xFFFFFF);
      break;
    case kSetBkColor:
      if (need(12)) SetBkColor(dc_, u32(p + 8) & 0xFFFFFF);
      break;
    case kSaveDc:
      if (SaveDC(dc_)) ++depth_;
      break;
    case kRestoreDc:
      // Only relative levels, and never past the level the player saved itself.
      if (need(12) && i32(p + 8) == -1 && depth_ > 0 && RestoreDC(dc_, -1)) --depth_;
      break;
    case kCreatePen:
      if (need(28)) {
        const double scale = std::sqrt(std::abs(m_.sx * m_.sy));
        const double w = std::clamp(i32(p + 16) * scale, 0.0, kMaxPenWidth);
        make(u32(p + 8), CreatePen(i32(p + 12) & 0xFF, static_cast<int>(std::lround(w)),
                                   u32(p + 24) & 0xFFFFFF));
      }
      break;
    case kCreateBrushIndirect:
      if (need(24)) {
        const std::uint32_t style = u32(p + 12);
        const COLORREF color = u32(p + 16) & 0xFFFFFF;
        HGDIOBJ b = nullptr;
        if (style == BS_SOLID)
          b = CreateSolidBrush(color);
        else if (style == BS_HATCHED)
          b = CreateHatchBrush(i32(p + 20), color);
        else if (style == BS_NULL)
          b = GetStockObject(NULL_BRUSH);
        // A stock null brush sits in its slot like any other; deleting it is harmless.
        make(u32(p + 8), b);
      }
      break;
    case kSelectObject:
      if (need(12)) {
        const std::uint32_t ih = u32(p + 8);
        if (ih & 0x80000000u) {
          if (HGDIOBJ s = GetStockObject(static_cast<int>(ih & 0x7FFFFFFFu))) SelectObject(dc_, s);
        } else if (slot(ih) && objects_[ih]) {
          SelectObject(dc_, objects_[ih]);
        }
      }
      break;
    case kDeleteObject:
      if (need(12)) {
        const std::uint32_t ih = u32(p + 8);
        if (slot(ih) && objects_[ih]) {
          // A selected object cannot go: put stock ones in its place first.
          const bool pen = GetObjectType(objects_[ih]) == OBJ_PEN;
          if (GetCurrentObject(dc_, pen ? OBJ_PEN : OBJ_BRUSH) == objects_[ih])
            SelectObject(dc_, GetStockObject(pen ? BLACK_PEN : WHITE_BRUSH));
          if (DeleteObject(objects_[ih])) objects_[ih] = nullptr;
        }
      }
      break;
    default:
      break;  // not played (see metafile.h)
  }
}

}  // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  if (!valid_file(data, size)) return nullptr;
  Table& t = table();
  const std::uint64_t serial = t.next++;
  t.files.emplace(serial, std::vector<std::uint8_t>(data, data + size));
  return static_cast<HENHMETAFILE>(ym_win::detail::serial_handle(HandleTag::metafile, serial));
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE out) {
  const std::vector<std::uint8_t>* f = find(metafile);
  if (!f) return 0;
  if (!out) return static_cast<UINT>(f->size());
  if (size < f->size()) return 0;
  std::memcpy(out, f->data(), f->size());
  return static_cast<UINT>(f->size());
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  HandleParts parts{};
  if (!find(metafile)) return FALSE;
  ym_win::detail::split_handle(metafile, HandleTag::metafile, &parts);
  table().files.erase((static_cast<std::uint64_t>(parts.gen) << 28) | parts.index);
  return TRUE;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect) {
  const std::vector<std::uint8_t>* f = find(metafile);
  if (!f || !rect || !hdc) return FALSE;
  const std::uint8_t* d = f->data();
  Mapping m;
  if (!make_mapping(d, *rect, &m)) return FALSE;
  const int saved = SaveDC(hdc);
  if (!saved) return FALSE;
  {
    Player player(hdc, d, m);
    std::size_t at = u32(d + 4);
    while (at < f->size()) {
      const std::uint32_t type = u32(d + at), size = u32(d + at + 4);
      if (type == kEof) break;
      player.record(type, d + at, size);
      at += size;
    }
    RestoreDC(hdc, saved);
  }
  return TRUE;
}

std::size_t ym_win::live_metafiles() {
  return table().files.size();
}

// Enhanced metafile reader and player (see metafile.h).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <climits>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>

#include "platform/win/gdi.h"
#include "platform/win/gdi_core_p.h"
#include "platform/win/handle_p.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile.h"
#include "platform/win/metafile_p.h"

namespace {

using ym_win::detail::HandleParts;
using ym_win::detail::HandleTag;
using namespace ym_win::detail::emf;

// The last header field read here is a 4-byte value at offset 84, so a file that passes this
// minimum can have its header read at fixed offsets without more checks.
constexpr std::size_t kHeaderMin = 88;
// Larger files are refused: nothing a drawing embeds comes near, and the copy is bounded.
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
// A point list longer than this is refused (no device context gains from more).
constexpr std::uint32_t kMaxPoints = 1u << 22;
// Wider pens are drawn at this width (wider than any target the player draws on).
constexpr double kMaxPenWidth = 1024.0;
// A bitmap record of more pixels than this draws nothing.
constexpr long long kMaxDibPixels = 1LL << 26;
// Clip regions of more rectangles than this are not applied.
constexpr std::uint32_t kMaxClipRects = 1u << 16;
// Flattened Bézier curves of one record have at most about this many points.
constexpr std::size_t kMaxFlatPoints = std::size_t{1} << 20;
// Text records of more characters than this draw nothing.
constexpr std::uint32_t kMaxChars = 1u << 16;
// Device coordinates are clamped to this before they become integers.
constexpr double kMaxDevice = 1048576.0;

// Map modes (the numbering of the format).
enum : int {
  // The values must stay consecutive, since record() accepts a map mode by testing the range from
  // kMmText to kMmAnisotropic.
  kMmText = 1,
  kMmLoMetric,
  kMmHiMetric,
  kMmLoEnglish,
  kMmHiEnglish,
  kMmTwips,
  kMmIsotropic,
  kMmAnisotropic
};
// Region combination modes.
enum : std::uint32_t { kRgnAnd = 1, kRgnOr, kRgnXor, kRgnDiff, kRgnCopy };

// Owns a private copy of each stored file, keyed by serial number. Serials start at 1 and count
// up, so deleting a file does not free its number for another one.
struct Table {
  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> files;
  std::uint64_t next = 1;
};
Table& table() {
  static Table t;
  return t;
}

// These readers copy bytes instead of casting the pointer, so a field needs no alignment. They do
// no bounds checks: the caller must know that the bytes exist.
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
std::uint16_t u16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
float f32(const std::uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

// Turns a handle back into its serial: the generation above bit 28, the index below it. Generation
// 1 with index 5 gives 268435461. The returned pointer stays good until that file is erased from
// the table.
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
  if (u32(d) != kHeader || u32(d + 40) != kSignature) return false;
  const std::uint32_t header_size = u32(d + 4), bytes = u32(d + 48);
  // The total size stated in the header must equal the size passed in, so neither a cut-off file
  // nor one with extra bytes gets through.
  if (header_size < kHeaderMin || header_size > n || header_size % 4 || bytes != n) return false;
  std::size_t at = 0;
  std::uint32_t last = 0;
  while (at < n) {
    if (n - at < 8) return false;
    const std::uint32_t type = u32(d + at), size = u32(d + at + 4);
    // A size of at least 8 makes each step move forward, and comparing with n - at avoids a sum
    // that could overflow.
    if (size < 8 || size % 4 || size > n - at) return false;
    if (at != 0 && type == kHeader) return false;
    last = type;
    at += size;
    if (type == kEof) break;
  }
  // The walk stops at the first end-of-file record, which must finish exactly at the last byte.
  return last == kEof && at == n;
}

double clamp_device(double v) {
  // Only NaN differs from itself. It becomes 0 here because std::clamp would pass it through to
  // lround; infinities are left to the clamp.
  if (!(v == v)) return 0;
  return std::clamp(v, -kMaxDevice, kMaxDevice);
}
LONG to_device(double v) {
  return static_cast<LONG>(std::lround(clamp_device(v)));
}

// Reference-device pixels onto the target rectangle.
struct Mapping {
  double sx = 1, sy = 1, ox = 0, oy = 0;
};

// Reference pixels per millimetre, from the header (96 per inch when it gives none).
void reference_density(const std::uint8_t* d, double* kx, double* ky) {
  // A header giving 1920 pixels on 480 mm yields 4 pixels per millimetre. All four sizes must be
  // positive, which also rules out a division by zero.
  const double dev_w = i32(d + 72), dev_h = i32(d + 76), mm_w = i32(d + 80), mm_h = i32(d + 84);
  if (dev_w > 0 && dev_h > 0 && mm_w > 0 && mm_h > 0) {
    *kx = dev_w / mm_w;
    *ky = dev_h / mm_h;
  } else {
    *kx = *ky = 96.0 / 25.4;
  }
}

// The frame (0.01 mm) in reference pixels; the bounds when the header gives no sizes.
bool make_mapping(const std::uint8_t* d, const RECT& r, Mapping* m) {
  double l = i32(d + 24), t = i32(d + 28), rr = i32(d + 32), b = i32(d + 36);
  const double dev_w = i32(d + 72), dev_h = i32(d + 76), mm_w = i32(d + 80), mm_h = i32(d + 84);
  if (dev_w > 0 && dev_h > 0 && mm_w > 0 && mm_h > 0 && rr > l && b > t) {
    // The frame is in hundredths of a millimetre. With 1920 pixels on 480 mm the factor is 0.04,
    // so a frame from 0 to 10000 covers 400 pixels, and a target 800 wide gives sx = 2.
    const double kx = dev_w / (mm_w * 100.0), ky = dev_h / (mm_h * 100.0);
    l *= kx, rr *= kx, t *= ky, b *= ky;
  } else {
    // The bounds name their last pixel inclusively, so 1 is added to get the far edge.
    l = i32(d + 8), t = i32(d + 12), rr = i32(d + 16) + 1.0, b = i32(d + 20) + 1.0;
  }
  if (!(rr > l) || !(b > t)) return false;
  // The target size is taken in doubles so that extreme edges cannot overflow. A rectangle with
  // right less than left gives a negative scale and a mirrored picture.
  m->sx = (static_cast<double>(r.right) - r.left) / (rr - l);
  m->sy = (static_cast<double>(r.bottom) - r.top) / (b - t);
  // Chosen so that the frame's left edge lands on r.left; the next line does the same for the top.
  m->ox = r.left - l * m->sx;
  m->oy = r.top - t * m->sy;
  return std::isfinite(m->sx) && std::isfinite(m->sy) && std::isfinite(m->ox) &&
         std::isfinite(m->oy);
}

// The logical-to-device state a metafile changes: map mode, window and viewport, and a
// world transform of scales and offsets (x' = m11 x + dx, y' = m22 y + dy).
struct Page {
  int mode = kMmText;
  double wox = 0, woy = 0, wex = 1, wey = 1;
  double vox = 0, voy = 0, vex = 1, vey = 1;
  double m11 = 1, m22 = 1, dx = 0, dy = 0;
};

struct DPt {
  double x;
  double y;
};

// A DIB from a record, as 32-bit rows in its own row order; empty when the header lies.
struct Dib {
  BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;
  bool ok() const { return !bits.empty(); }
};

// Reads the DIB at (off_bmi, cb_bmi, off_bits, cb_bits) of a record of `size` bytes:
// every offset and size inside the record, a header of 40 bytes or more, 1, 4, 8, 24 or
// 32 bits per pixel uncompressed, a colour table that fits, rows that fit in cb_bits.
// `rows` limits the rows held (SetDIBitsToDevice's scan count); 0 means all.
Dib read_dib(const std::uint8_t* p, std::uint32_t size, std::uint32_t off_bmi, std::uint32_t cb_bmi,
             std::uint32_t off_bits, std::uint32_t cb_bits, std::uint32_t rows = 0) {
  Dib out;
  // Each offset is compared with size before it is subtracted from it, so the unsigned differences
  // cannot wrap round.
  if (cb_bmi < 40 || off_bmi > size || cb_bmi > size - off_bmi || off_bits > size ||
      cb_bits > size - off_bits)
    return out;
  const std::uint8_t* h = p + off_bmi;
  const std::uint32_t bi_size = u32(h);
  const std::int32_t w = i32(h + 4), hh = i32(h + 8);
  const std::uint16_t bpp = u16(h + 14);
  const std::uint32_t compression = u32(h + 16), used = u32(h + 32);
  // The height's sign gives the row order, so negatives are allowed. INT32_MIN is refused because
  // it has no positive 32-bit counterpart.
  if (bi_size < 40 || bi_size > cb_bmi || w <= 0 || hh == 0 || hh == INT32_MIN ||
      compression != BI_RGB)
    return out;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return out;
  long long height = hh < 0 ? -static_cast<long long>(hh) : hh;
  if (rows > 0) height = std::min<long long>(height, rows);
  // The product is formed in 64 bits. The limit also bounds the copy: 2^26 pixels of 4 bytes are
  // 256 MiB.
  if (static_cast<long long>(w) * height > kMaxDibPixels) return out;
  // Rows are padded to whole 4-byte units. Ten pixels of 24 bits are 240 bits, or 30 bytes, and
  // take 32.
  const long long row_bytes = ((static_cast<long long>(w) * bpp + 31) / 32) * 4;
  if (row_bytes * height > cb_bits) return out;
  // Colour table of a palette DIB.
  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    // A count of 0 means a full table, and a larger count than the depth can address is cut down.
    // At 4 bits per pixel both give 16 entries.
    const std::uint32_t n = used ? std::min<std::uint32_t>(used, 1u << bpp) : 1u << bpp;
    if (static_cast<std::uint64_t>(n) * 4 > cb_bmi - bi_size) return out;
    palette.resize(n);
    for (std::uint32_t k = 0; k < n; ++k) palette[k] = u32(h + bi_size + 4 * k) & 0xFFFFFFu;
  }
  out.header.biSize = 40;
  out.header.biWidth = w;
  // Keeps the original sign, so the row order is unchanged, but gives the number of rows really
  // held, which may be fewer when `rows` limits them.
  out.header.biHeight = static_cast<LONG>(hh < 0 ? -height : height);
  out.header.biPlanes = 1;
  out.header.biBitCount = 32;
  out.header.biCompression = BI_RGB;
  out.bits.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(height) * 4);
  const std::uint8_t* src = p + off_bits;
  std::uint8_t* dst = out.bits.data();
  for (long long y = 0; y < height; ++y) {
    const std::uint8_t* row = src + y * row_bytes;
    for (std::int32_t x = 0; x < w; ++x) {
      std::uint32_t c;
      if (bpp == 32) {
        c = u32(row + 4 * x) & 0xFFFFFFu;
      } else if (bpp == 24) {
        c = row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<std::uint32_t>(row[3 * x + 2]) << 16);
      } else {
        const std::uint32_t bit = static_cast<std::uint32_t>(x) * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits per pixel, x = 1 has bit = 4, so
        // the shift is 0 and the mask picks the low half of the first byte.
        const std::uint32_t idx = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // A short colour table can leave some indices without an entry; those pixels become black.
        c = idx < palette.size() ? palette[idx] : 0;
      }
      std::memcpy(dst, &c, 4);
      dst += 4;
    }
  }
  return out;
}

// Plays records one at a time on a DC. It does the logical-to-device arithmetic itself and hands
// the GDI calls device pixels. It owns the pens, brushes and fonts the file creates, in numbered
// slots, and keeps a stack of page states in step with the DC's own saves.
class Player {
 public:
  Player(HDC dc, const std::uint8_t* d, const Mapping& m) : dc_(dc), m_(m) {
    // The count is 16 bits wide, so the file can ask for at most 65536 slots, and the extra one
    // means that slot 0 exists even for a count of 0.
    objects_.assign(static_cast<std::size_t>(u32(d + 56) & 0xFFFF) + 1, nullptr);
    reference_density(d, &kx_, &ky_);
    // Taken before any record runs. set_clip intersects with this copy, so it must be the caller's
    // clip and not one the file has set.
    if (ym_win::detail::DcObj* o = ym_win::detail::lookup_dc(dc)) base_clip_ = o->st.clip;
    // Has to come last, as it reads the density and the mapping stored above.
    update();
  }
  // Deletes what the file created and did not delete itself. PlayEnhMetaFile restores the DC
  // first, so none of these objects is still selected through the file when this runs.
  ~Player() {
    for (HGDIOBJ o : objects_)
      if (o) DeleteObject(o);
  }

  void record(std::uint32_t type, const std::uint8_t* p, std::uint32_t size);

 private:
  // Logical point to device (doubles, then whole pixels).
  DPt dpt(double x, double y) const { return {ax_ * x + bx_, ay_ * y + by_}; }
  // Rounding happens once, at the end, after the full calculation in doubles.
  POINT pt(double x, double y) const {
    const DPt q = dpt(x, y);
    return {to_device(q.x), to_device(q.y)};
  }
  // Both corners are mapped and then sorted, because a negative scale on an axis swaps its edges.
  RECT rect(const std::uint8_t* q) const {
    const POINT a = pt(i32(q), i32(q + 4)), b = pt(i32(q + 8), i32(q + 12));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  // One factor for pen widths when the axes differ: the geometric mean. Scales of 2 and 8 give 4,
  // and signs do not matter.
  double scale() const { return std::sqrt(std::abs(ax_ * ay_)); }
  void update();
  bool slot(std::uint32_t ih) const { return ih != 0 && ih < objects_.size(); }
  // Takes ownership of the object. If the slot number is 0, out of range or already in use, the
  // new object is deleted at once, so it does not leak and the older one stays in place.
  void make(std::uint32_t ih, HGDIOBJ o) {
    if (!o) return;
    if (!slot(ih) || objects_[ih]) {
      DeleteObject(o);
      return;
    }
    objects_[ih] = o;
  }
  void poly(std::uint32_t type, const std::uint8_t* p, std::uint32_t size, bool wide);
  void poly_poly(std::uint32_t type, const std::uint8_t* p, std::uint32_t size, bool wide);
  void bezier(bool to, const std::vector<DPt>& pts);
  void arc_shape(std::uint32_t type, const std::uint8_t* p);
  void round_rect(const std::uint8_t* p);
  void font(const std::uint8_t* p, std::uint32_t size);
  void text(bool wide, const std::uint8_t* p, std::uint32_t size);
  void bitmap(std::uint32_t type, const std::uint8_t* p, std::uint32_t size);
  void clip_rect(bool exclude, const std::uint8_t* p);
  void clip_region(const std::uint8_t* p, std::uint32_t size);
  void set_clip(const ym_win::detail::RegionData& r);
  ym_win::detail::RegionData current_clip() const;
  void world(const std::uint8_t* xf, std::uint32_t mode);

  HDC dc_;
  Mapping m_;
  double kx_ = 1, ky_ = 1;  // reference pixels per millimetre
  Page page_;
  std::vector<Page> saved_;  // page state at each SaveDC the file made
  // The finished mapping, device x = ax_ * x + bx_ and likewise for y. Only update() writes it.
  double ax_ = 1, bx_ = 0, ay_ = 1, by_ = 0;
  std::optional<ym_win::detail::RegionData> base_clip_;  // the DC's clip before playing
  std::vector<HGDIOBJ> objects_;  // index 0 is the metafile itself, never an object
};

// Folds the world transform, the map mode and the target mapping into one scale and one offset per
// axis. It must run after each change to page_.
void Player::update() {
  Page& g = page_;
  double sx = 1, sy = 1;  // reference pixels per logical unit after the world transform
  double wox = g.wox, woy = g.woy, vox = g.vox, voy = g.voy;
  switch (g.mode) {
    case kMmLoMetric:
      // A unit of 0.1 mm: at 4 pixels per millimetre, 100 units are 40 pixels. The y scale is
      // negative in the fixed-unit modes because their y axis points up.
      sx = kx_ / 10, sy = -ky_ / 10;
      break;
    case kMmHiMetric:
      sx = kx_ / 100, sy = -ky_ / 100;
      break;
    case kMmLoEnglish:
      // A unit of 0.01 inch is 0.254 mm, hence the factor. The next two cases use 0.001 inch and
      // 1/1440 inch in the same way.
      sx = kx_ * 0.254, sy = -ky_ * 0.254;
      break;
    case kMmHiEnglish:
      sx = kx_ * 0.0254, sy = -ky_ * 0.0254;
      break;
    case kMmTwips:
      sx = kx_ * 25.4 / 1440, sy = -ky_ * 25.4 / 1440;
      break;
    case kMmIsotropic:
    case kMmAnisotropic:
      // With a zero window extent the scale stays at 1 instead of dividing by zero.
      if (g.wex != 0 && g.wey != 0) {
        sx = g.vex / g.wex;
        sy = g.vey / g.wey;
        if (g.mode == kMmIsotropic) {
          // The smaller of the two scales on both axes, signs kept.
          const double s = std::min(std::abs(sx), std::abs(sy));
          // Scales of 2 and -3 become 2 and -2: the same size on both axes, with the y axis still
          // flipped.
          sx = std::copysign(s, sx);
          sy = std::copysign(s, sy);
        }
      }
      break;
    default:
      break;
  }
  // device_ref = (world - window origin) * s + viewport origin; then onto the target.
  const double px = g.m11 * sx, py = g.m22 * sy;
  // The transform's offset goes through window and viewport with the point. With m11 = 2, dx = 10,
  // wox = 4, sx = 3 and vox = 1, px is 6 and qx is 19, so x = 5 gives 49, the same as going step
  // by step.
  const double qx = (g.dx - wox) * sx + vox, qy = (g.dy - woy) * sy + voy;
  const double ax = px * m_.sx, bx = qx * m_.sx + m_.ox;
  const double ay = py * m_.sy, by = qy * m_.sy + m_.oy;
  // If a result is infinite or NaN the last usable mapping stays in force, so later records still
  // draw at finite positions.
  if (std::isfinite(ax) && std::isfinite(bx) && std::isfinite(ay) && std::isfinite(by))
    ax_ = ax, bx_ = bx, ay_ = ay, by_ = by;
}

// Handles the records that hold one point list. `wide` tells 32-bit coordinate pairs of 8 bytes
// from 16-bit pairs of 4 bytes.
void Player::poly(std::uint32_t type, const std::uint8_t* p, std::uint32_t size, bool wide) {
  if (size < 28) return;
  const std::uint32_t count = u32(p + 24), each = wide ? 8 : 4;
  // Dividing the space that is left, instead of multiplying the count, keeps a huge count from
  // overflowing past the check.
  if (count > kMaxPoints || count > (size - 28) / each) return;
  // The points stay in doubles until the curve test is done, so that bezier() works from unrounded
  // control points.
  std::vector<DPt> dpts(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* q = p + 28 + std::size_t{i} * each;
    dpts[i] = wide ? dpt(i32(q), i32(q + 4)) : dpt(i16(q), i16(q + 2));
  }
  if (type == kPolyBezier || type == kPolyBezier16 || type == kPolyBezierTo ||
      type == kPolyBezierTo16) {
    bezier(type == kPolyBezierTo || type == kPolyBezierTo16, dpts);
    return;
  }
  std::vector<POINT> pts(count);
  for (std::uint32_t i = 0; i < count; ++i) pts[i] = {to_device(dpts[i].x), to_device(dpts[i].y)};
  const int n = static_cast<int>(count);
  switch (type) {
    case kPolygon:
    case kPolygon16:
      Polygon(dc_, pts.data(), n);
      break;
    case kPolylineTo:
    case kPolylineTo16:
      PolylineTo(dc_, pts.data(), count);
      break;
    default:
      Polyline(dc_, pts.data(), n);
      break;
  }
}

void Player::poly_poly(std::uint32_t type, const std::uint8_t* p, std::uint32_t size, bool wide) {
  if (size < 32) return;
  const std::uint32_t polys = u32(p + 24), count = u32(p + 28), each = wide ? 8 : 4;
  if (polys == 0 || polys > kMaxPoints || count > kMaxPoints) return;
  // The first test must come first: it guarantees that 4 * polys fits in the record, so the
  // subtraction in the second one cannot wrap round.
  if (polys > (size - 32) / 4 || count > (size - 32 - 4 * polys) / each) return;
  std::vector<int> counts(polys);
  std::uint64_t total = 0;
  for (std::uint32_t k = 0; k < polys; ++k) {
    counts[k] = static_cast<int>(u32(p + 32 + 4 * k));
    total += u32(p + 32 + 4 * k);
  }
  // PolyPolygon and PolyPolyline trust the counts and get no length for the point array. The
  // 64-bit sum must match the points read here, which also keeps each count small enough for an
  // int.
  if (total != count) return;
  std::vector<POINT> pts(count);
  const std::uint8_t* q0 = p + 32 + 4 * std::size_t{polys};
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* q = q0 + std::size_t{i} * each;
    pts[i] = wide ? pt(i32(q), i32(q + 4)) : pt(i16(q), i16(q + 2));
  }
  if (type == kPolyPolygon || type == kPolyPolygon16) {
    PolyPolygon(dc_, pts.data(), counts.data(), static_cast<int>(polys));
  } else {
    std::vector<DWORD> c(counts.begin(), counts.end());
    PolyPolyline(dc_, pts.data(), c.data(), polys);
  }
}

// Cubic Bézier pieces flattened into lines: enough segments that none is longer than
// about two pixels, at most 256 per piece and kMaxFlatPoints in all (later pieces get one
// segment each once the budget is spent).
void Player::bezier(bool to, const std::vector<DPt>& pts) {
  std::vector<POINT> out;
  DPt p0;
  std::size_t k = 0;
  if (to) {
    // The DC's position is already in device pixels, like the points in pts, so it must not be
    // mapped again.
    POINT cp{};
    GetCurrentPositionEx(dc_, &cp);
    p0 = {static_cast<double>(cp.x), static_cast<double>(cp.y)};
  } else {
    if (pts.empty()) return;
    p0 = pts[0];
    k = 1;
    out.push_back({to_device(p0.x), to_device(p0.y)});
  }
  // Each piece needs two control points and an end point. A list with a remainder draws nothing at
  // all.
  if ((pts.size() - k) % 3 != 0) return;
  for (; k + 2 < pts.size(); k += 3) {
    const DPt a = p0, b = pts[k], c = pts[k + 1], d = pts[k + 2];
    // The length of the control polygon is never less than that of the curve, so it serves as a
    // cheap upper estimate. A length of 100 gives 50 segments.
    const double len = std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y) +
                       std::hypot(d.x - c.x, d.y - c.y);
    int n = std::isfinite(len) ? static_cast<int>(std::clamp(len / 2, 1.0, 256.0)) : 1;
    if (out.size() + static_cast<std::size_t>(n) > kMaxFlatPoints) n = 1;
    // Starts at 1 because the piece's start is the end of the previous piece or the first point,
    // already in place.
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      const double x =
          u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x;
      const double y =
          u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y;
      out.push_back({to_device(x), to_device(y)});
    }
    // Carries on from the unrounded end point, so rounding errors do not build up from piece to
    // piece.
    p0 = d;
  }
  if (to)
    PolylineTo(dc_, out.data(), static_cast<DWORD>(out.size()));
  else if (out.size() >= 2)
    Polyline(dc_, out.data(), static_cast<int>(out.size()));
}

// Arc, chord and pie: the ellipse of the box, counter-clockwise (on the device) from the
// start radial to the end radial. Arc draws through the DC; chord and pie become a polygon.
void Player::arc_shape(std::uint32_t type, const std::uint8_t* p) {
  // The box and both radial points are mapped to device pixels first. That is why the direction of
  // the arc is judged on the device, whatever flips the mapping holds.
  const RECT r = rect(p + 8);
  const POINT s = pt(i32(p + 24), i32(p + 28)), e = pt(i32(p + 32), i32(p + 36));
  if (type == kArc) {
    Arc(dc_, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
    return;
  }
  if (type == kArcTo) {
    // A line to the arc's start, the arc, and the current position at its end.
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    // Dividing by the radii gives the ellipse's own parameter, so the computed point lies on the
    // ray through s. With radii 10 and 5 and s at (10, -5) from the centre the angle is 45 degrees
    // and the point is about (7.07, -3.54).
    const double a0 = std::atan2(-(s.y - cy) / ry, (s.x - cx) / rx);
    const double a1 = std::atan2(-(e.y - cy) / ry, (e.x - cx) / rx);
    // The order matters: LineTo uses the old position, Arc leaves the position alone, and the
    // MoveToEx at the end sets it for the next record.
    LineTo(dc_, to_device(cx + rx * std::cos(a0)), to_device(cy - ry * std::sin(a0)));
    Arc(dc_, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
    MoveToEx(dc_, to_device(cx + rx * std::cos(a1)), to_device(cy - ry * std::sin(a1)), nullptr);
    return;
  }
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  const double a0 = std::atan2(-(s.y - cy) / ry, (s.x - cx) / rx);
  double a1 = std::atan2(-(e.y - cy) / ry, (e.x - cx) / rx);
  // An end at or before the start goes once round, so equal radials give the full ellipse.
  if (a1 <= a0) a1 += 2 * std::numbers::pi;
  // About one segment for every two pixels along the larger radius, within 8 to 1024. A full
  // circle of radius 100 gets 314.
  const int n = std::clamp(static_cast<int>((a1 - a0) * std::max(rx, ry) / 2), 8, 1024);
  std::vector<POINT> pts;
  pts.reserve(n + 2);
  for (int i = 0; i <= n; ++i) {
    const double t = a0 + (a1 - a0) * i / n;
    pts.push_back({to_device(cx + rx * std::cos(t)), to_device(cy - ry * std::sin(t))});
  }
  // Polygon closes the figure by itself: for a chord with a straight line between the ends, for a
  // pie through the centre added here.
  if (type == kPie) pts.push_back({to_device(cx), to_device(cy)});
  Polygon(dc_, pts.data(), static_cast<int>(pts.size()));
}

void Player::round_rect(const std::uint8_t* p) {
  const RECT r = rect(p + 8);
  // The corner ellipse is scaled per axis and cannot be larger than the box, so opposite corners
  // meet at most in the middle.
  const double ex = std::min(std::abs(i32(p + 24) * ax_), static_cast<double>(r.right - r.left));
  const double ey = std::min(std::abs(i32(p + 28) * ay_), static_cast<double>(r.bottom - r.top));
  // Corners under two pixels would not show, so a plain rectangle is drawn. The negated form also
  // catches NaN.
  if (!(ex >= 2) || !(ey >= 2)) {
    Rectangle(dc_, r.left, r.top, r.right, r.bottom);
    return;
  }
  // Quarter ellipses at the corners, joined by the sides.
  const double rx = ex / 2, ry = ey / 2;
  const double l = r.left, t = r.top, rr = r.right - 1.0, b = r.bottom - 1.0;
  // The order top right, top left, bottom left, bottom right matches the quarter turns below, so
  // the points run round the shape without crossing.
  const DPt centres[4] = {{rr - rx, t + ry}, {l + rx, t + ry}, {l + rx, b - ry}, {rr - rx, b - ry}};
  std::vector<POINT> pts;
  constexpr int kSteps = 16;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= kSteps; ++i) {
      // Corner c covers the angles from c to c + 1 quarter turns: c = 1 with i = 8 is 135 degrees,
      // the middle of the top left corner. Four corners of 17 points give 68.
      const double a = (c + static_cast<double>(i) / kSteps) * std::numbers::pi / 2;
      pts.push_back(
          {to_device(centres[c].x + rx * std::cos(a)), to_device(centres[c].y - ry * std::sin(a))});
    }
  Polygon(dc_, pts.data(), static_cast<int>(pts.size()));
}

void Player::font(const std::uint8_t* p, std::uint32_t size) {
  // The last field read is the face name, 32 characters of 2 bytes from offset 40, which ends at
  // byte 104.
  if (size < 104) return;
  LOGFONTA lf{};
  // Absolute scales keep the sign the file gave the height, which tells character height from cell
  // height; a flipped y axis must not change that.
  const double h = i32(p + 12) * std::abs(ay_), w = i32(p + 16) * std::abs(ax_);
  lf.lfHeight = to_device(h);
  // A tiny font can round to 0, which would ask for the default height. It becomes one pixel with
  // the original sign instead.
  if (lf.lfHeight == 0 && i32(p + 12) != 0) lf.lfHeight = i32(p + 12) < 0 ? -1 : 1;
  lf.lfWidth = to_device(w);
  lf.lfEscapement = i32(p + 20);
  lf.lfOrientation = i32(p + 24);
  lf.lfWeight = i32(p + 28);
  lf.lfItalic = p[32];
  lf.lfUnderline = p[33];
  lf.lfStrikeOut = p[34];
  lf.lfCharSet = p[35];
  lf.lfOutPrecision = p[36];
  lf.lfClipPrecision = p[37];
  lf.lfQuality = p[38];
  lf.lfPitchAndFamily = p[39];
  WCHAR face[LF_FACESIZE] = {};
  std::memcpy(face, p + 40, sizeof face);
  // The file need not terminate the name, so the last character is forced to zero before the
  // length is counted.
  face[LF_FACESIZE - 1] = 0;
  int n = 0;
  while (n < LF_FACESIZE && face[n]) ++n;
  if (n > 0)
    WideCharToMultiByte(CP_ACP, 0, face, n, lf.lfFaceName, LF_FACESIZE - 1, nullptr, nullptr);
  make(u32(p + 8), CreateFontIndirectA(&lf));
}

// Draws the string at its reference point in one TextOutA call. Only the point, the length and the
// text offset are used from the record, so the spacing comes from the selected font.
void Player::text(bool wide, const std::uint8_t* p, std::uint32_t size) {
  if (size < 76) return;
  const std::uint32_t chars = u32(p + 44), off = u32(p + 48);
  const std::uint32_t bytes = chars * (wide ? 2 : 1);
  // The product above may wrap for a huge character count, but such a count is rejected here
  // before `bytes` is used.
  if (chars == 0 || chars > kMaxChars || off > size || bytes > size - off) return;
  std::string s;
  if (wide) {
    std::vector<WCHAR> w(chars);
    std::memcpy(w.data(), p + off, bytes);
    // The first conversion only measures. The second must produce exactly the same length, or
    // nothing is drawn.
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(chars), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0) return;
    s.resize(static_cast<std::size_t>(n));
    if (WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(chars), s.data(), n, nullptr,
                            nullptr) != n)
      return;
  } else {
    s.assign(reinterpret_cast<const char*>(p + off), chars);
  }
  const POINT r = pt(i32(p + 36), i32(p + 40));
  TextOutA(dc_, r.x, r.y, s.data(), static_cast<int>(s.size()));
}

void Player::bitmap(std::uint32_t type, const std::uint8_t* p, std::uint32_t size) {
  switch (type) {
    case kStretchDiBits: {
      if (size < 80) return;
      const Dib dib = read_dib(p, size, u32(p + 48), u32(p + 52), u32(p + 56), u32(p + 60));
      // Only tables of direct colours are played. read_dib has already turned the pixels into
      // 32-bit values, so no palette lookup is left for StretchDIBits.
      if (!dib.ok() || u32(p + 64) != DIB_RGB_COLORS) return;
      const double x = i32(p + 24), y = i32(p + 28), w = i32(p + 72), h = i32(p + 76);
      // Both corners are mapped, and the size passed on is their difference. It turns negative on
      // a flipped axis, which StretchDIBits takes as mirroring. The sums are in doubles, so they
      // cannot overflow.
      const POINT a = pt(x, y), b = pt(x + w, y + h);
      StretchDIBits(dc_, a.x, a.y, b.x - a.x, b.y - a.y, i32(p + 32), i32(p + 36), i32(p + 40),
                    i32(p + 44), dib.bits.data(), reinterpret_cast<const BITMAPINFO*>(&dib.header),
                    DIB_RGB_COLORS, u32(p + 68));
      return;
    }
    case kSetDiBitsToDevice: {
      if (size < 76) return;
      // The record may carry only a band of the picture. For a bottom-up band the source y is
      // counted from its first scan line: a source y of 5 with start 2 becomes 3.
      const std::uint32_t start = u32(p + 68), scans = u32(p + 72);
      const Dib dib = read_dib(p, size, u32(p + 48), u32(p + 52), u32(p + 56), u32(p + 60), scans);
      if (!dib.ok() || u32(p + 64) != DIB_RGB_COLORS) return;
      const double x = i32(p + 24), y = i32(p + 28), w = i32(p + 40), h = i32(p + 44);
      const POINT a = pt(x, y), b = pt(x + w, y + h);
      // The bits hold scan lines start .. start + scans - 1 of the picture.
      const long long sy =
          static_cast<long long>(i32(p + 36)) - (dib.header.biHeight > 0 ? start : 0);
      StretchDIBits(dc_, a.x, a.y, b.x - a.x, b.y - a.y, i32(p + 32),
                    static_cast<int>(std::clamp<long long>(sy, INT_MIN, INT_MAX)), i32(p + 40),
                    i32(p + 44), dib.bits.data(), reinterpret_cast<const BITMAPINFO*>(&dib.header),
                    DIB_RGB_COLORS, SRCCOPY);
      return;
    }
    case kBitBlt:
    case kStretchBlt: {
      const bool stretch = type == kStretchBlt;
      // The stretching form has two more fields, the source width and height at offsets 100 and
      // 104.
      if (size < (stretch ? 108u : 100u)) return;
      const double x = i32(p + 24), y = i32(p + 28), w = i32(p + 32), h = i32(p + 36);
      const std::uint32_t rop = u32(p + 40);
      const POINT a = pt(x, y), b = pt(x + w, y + h);
      // A bitmap header size of 0 means that the record has no source. Of the operations without
      // one, the brush pattern, black and white are played and others draw nothing.
      if (u32(p + 88) == 0) {
        // No source: a pattern or a constant.
        const RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                     std::max(a.y, b.y)};
        if (rop == kPatCopy)
          FillRect(dc_, &r, static_cast<HBRUSH>(GetCurrentObject(dc_, OBJ_BRUSH)));
        else if (rop == BLACKNESS || rop == WHITENESS)
          BitBlt(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, 0, 0, rop);
        return;
      }
      const Dib dib = read_dib(p, size, u32(p + 84), u32(p + 88), u32(p + 92), u32(p + 96));
      if (!dib.ok() || u32(p + 80) != DIB_RGB_COLORS) return;
      // The source part in the source's device terms (top-down) becomes DIB terms.
      const long long sw = stretch ? i32(p + 100) : i32(p + 32);
      const long long sh = stretch ? i32(p + 104) : i32(p + 36);
      long long sy = i32(p + 48);
      const long long dh = std::abs(static_cast<long long>(dib.header.biHeight));
      // A bottom-up DIB counts its source rows from the bottom. With 100 rows, a part 20 high
      // starting at row 10 from the top starts at 70.
      if (dib.header.biHeight > 0) sy = dh - sy - sh;
      auto c = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
      };
      StretchDIBits(dc_, a.x, a.y, b.x - a.x, b.y - a.y, i32(p + 44), c(sy), c(sw), c(sh),
                    dib.bits.data(), reinterpret_cast<const BITMAPINFO*>(&dib.header),
                    DIB_RGB_COLORS, rop);
      return;
    }
    default:
      return;
  }
}

ym_win::detail::RegionData Player::current_clip() const {
  using namespace ym_win::detail;
  DcObj* o = lookup_dc(dc_);
  if (o && o->st.clip) return *o->st.clip;
  // Stands in for "no clip" with the largest rectangle allowed, so that excluding or intersecting
  // has a real region to work on.
  return region_rect(-kRegionLimit, -kRegionLimit, kRegionLimit, kRegionLimit);
}

// The metafile's clip always lies within the clip the DC had before playing.
void Player::set_clip(const ym_win::detail::RegionData& r) {
  using namespace ym_win::detail;
  // The empty rectangle only serves to get a region handle; its data is replaced below.
  // SelectClipRgn works with a copy, so the handle can be deleted right after.
  HRGN h = CreateRectRgn(0, 0, 0, 0);
  auto* obj = lookup_as<RegionObj>(h, Kind::region);
  if (!obj) return;
  obj->data = base_clip_ ? region_combine(r, *base_clip_, RGN_AND) : r;
  SelectClipRgn(dc_, h);
  DeleteObject(h);
}

void Player::clip_rect(bool exclude, const std::uint8_t* p) {
  using namespace ym_win::detail;
  const RECT r = rect(p);
  const RegionData box = region_rect(r.left, r.top, r.right, r.bottom);
  // Works on the clip now in force, so successive records narrow it further. The rectangle is in
  // logical units and goes through the current mapping first.
  set_clip(region_combine(current_clip(), box, exclude ? RGN_DIFF : RGN_AND));
}

void Player::clip_region(const std::uint8_t* p, std::uint32_t size) {
  using namespace ym_win::detail;
  // The region's byte count and mode sit at offsets 8 and 12, and its data follows from offset 16.
  if (size < 16) return;
  const std::uint32_t cb = u32(p + 8), mode = u32(p + 12);
  if (mode < kRgnAnd || mode > kRgnCopy) return;
  if (cb == 0) {
    // No region: only a copy means anything (the clip goes back to the DC's own).
    if (mode == kRgnCopy) {
      if (base_clip_) {
        set_clip(*base_clip_);
      } else {
        // The DC had no clip before playing, so going back to that state means removing the clip
        // altogether.
        SelectClipRgn(dc_, nullptr);
      }
    }
    return;
  }
  if (cb < 32 || cb > size - 16) return;
  const std::uint8_t* rd = p + 16;
  const std::uint32_t count = u32(rd + 8);
  // The region data starts with a 32-byte header, and each rectangle takes 16 bytes. Both the
  // fixed limit and the space in the record bound the count.
  if (u32(rd) != 32 || count > kMaxClipRects || count > (cb - 32) / 16) return;
  // The rectangles are device units of the reference device, mapped like the frame; they
  // are joined pairwise, so that many rectangles cost n log n, not n squared.
  std::vector<RegionData> parts;
  parts.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint8_t* q = rd + 32 + 16 * k;
    const double l = i32(q) * m_.sx + m_.ox, t = i32(q + 4) * m_.sy + m_.oy;
    const double r = i32(q + 8) * m_.sx + m_.ox, b = i32(q + 12) * m_.sy + m_.oy;
    // Edges are sorted after mapping because a mirrored target swaps them.
    parts.push_back(region_rect(to_device(std::min(l, r)), to_device(std::min(t, b)),
                                to_device(std::max(l, r)), to_device(std::max(t, b))));
  }
  // Each round halves the list: 5 parts become 3, then 2, then 1. An odd part moves on to the next
  // round unchanged.
  while (parts.size() > 1) {
    std::vector<RegionData> next;
    next.reserve(parts.size() / 2 + 1);
    for (std::size_t k = 0; k + 1 < parts.size(); k += 2)
      next.push_back(region_combine(parts[k], parts[k + 1], RGN_OR));
    if (parts.size() % 2) next.push_back(std::move(parts.back()));
    parts.swap(next);
  }
  RegionData region = parts.empty() ? RegionData{} : std::move(parts.front());
  const int op = mode == kRgnAnd    ? RGN_AND
                 : mode == kRgnOr   ? RGN_OR
                 : mode == kRgnXor  ? RGN_XOR
                 : mode == kRgnDiff ? RGN_DIFF
                                    : RGN_COPY;
  // A copy ignores the clip in force, while the other modes combine with it. Either way set_clip
  // still limits the result to the caller's clip.
  set_clip(op == RGN_COPY ? region : region_combine(current_clip(), region, op));
}

// World transforms of scales and offsets only; one that turns or shears is not applied.
void Player::world(const std::uint8_t* xf, std::uint32_t mode) {
  const double m11 = f32(xf), m12 = f32(xf + 4), m21 = f32(xf + 8), m22 = f32(xf + 12);
  const double dx = f32(xf + 16), dy = f32(xf + 20);
  Page& g = page_;
  // Tested before the values are looked at, since an identity request does not use them.
  if (mode == 1) {  // identity
    g.m11 = g.m22 = 1, g.dx = g.dy = 0;
    update();
    return;
  }
  if (m12 != 0 || m21 != 0 || !std::isfinite(m11) || !std::isfinite(m22) || !std::isfinite(dx) ||
      !std::isfinite(dy))
    return;
  switch (mode) {
    case 2:  // the new transform first, then the old one
      // The offset must be computed before m11 and m22 change. An old transform of 2x + 10 with a
      // new one of 3x + 5 gives 6x + 20: x = 1 becomes 8, then 26.
      g.dx = g.m11 * dx + g.dx, g.dy = g.m22 * dy + g.dy;
      g.m11 *= m11, g.m22 *= m22;
      break;
    case 3:  // the old one first, then the new one
      // The same pair the other way round gives 6x + 35: x = 1 becomes 12, then 41.
      g.dx = m11 * g.dx + dx, g.dy = m22 * g.dy + dy;
      g.m11 *= m11, g.m22 *= m22;
      break;
    case 4:  // set
      g.m11 = m11, g.m22 = m22, g.dx = dx, g.dy = dy;
      break;
    default:
      return;
  }
  update();
}

// p points at the record's start, so its type and size fill the first 8 bytes and the fields begin
// at offset 8. Each case checks the length before reading, and a record that is too short is
// skipped without stopping playback.
void Player::record(std::uint32_t type, const std::uint8_t* p, std::uint32_t size) {
  auto need = [&](std::uint32_t n) { return size >= n; };
  switch (type) {
    case kPolygon:
    case kPolyline:
    case kPolylineTo:
    case kPolyBezier:
    case kPolyBezierTo:
      poly(type, p, size, true);
      break;
    case kPolygon16:
    case kPolyline16:
    case kPolylineTo16:
    case kPolyBezier16:
    case kPolyBezierTo16:
      poly(type, p, size, false);
      break;
    case kPolyPolygon:
    case kPolyPolyline:
      poly_poly(type, p, size, true);
      break;
    case kPolyPolygon16:
    case kPolyPolyline16:
      poly_poly(type, p, size, false);
      break;
    case kMoveToEx:
      if (need(16)) {
        const POINT q = pt(i32(p + 8), i32(p + 12));
        MoveToEx(dc_, q.x, q.y, nullptr);
      }
      break;
    case kLineTo:
      if (need(16)) {
        const POINT q = pt(i32(p + 8), i32(p + 12));
        LineTo(dc_, q.x, q.y);
      }
      break;
    case kRectangle:
    case kEllipse:
      if (need(24)) {
        const RECT r = rect(p + 8);
        if (type == kRectangle)
          Rectangle(dc_, r.left, r.top, r.right, r.bottom);
        else
          Ellipse(dc_, r.left, r.top, r.right, r.bottom);
      }
      break;
    case kRoundRect:
      if (need(32)) round_rect(p);
      break;
    case kArc:
    case kArcTo:
    case kChord:
    case kPie:
      if (need(40)) arc_shape(type, p);
      break;
    case kSetPixelV:
      if (need(20)) {
        const POINT q = pt(i32(p + 8), i32(p + 12));
        // The top byte of a COLORREF can select palette forms, so it is cleared to leave a plain
        // RGB value. The other colour records do the same.
        SetPixel(dc_, q.x, q.y, u32(p + 16) & 0xFFFFFF);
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
    case kSetTextAlign:
      // Keeps only the position bit and the horizontal and vertical alignment bits; other flags
      // are dropped.
      if (need(12)) SetTextAlign(dc_, u32(p + 8) & (TA_UPDATECP | TA_CENTER | TA_BASELINE));
      break;
    case kSetMapMode:
      if (need(12) && i32(p + 8) >= kMmText && i32(p + 8) <= kMmAnisotropic) {
        page_.mode = i32(p + 8);
        update();
      }
      break;
    case kSetWindowExtEx:
    case kSetViewportExtEx:
      // Extents of 0 are refused, as GDI refuses them.
      if (need(16) && i32(p + 8) != 0 && i32(p + 12) != 0) {
        if (type == kSetWindowExtEx)
          page_.wex = i32(p + 8), page_.wey = i32(p + 12);
        else
          page_.vex = i32(p + 8), page_.vey = i32(p + 12);
        update();
      }
      break;
    case kSetWindowOrgEx:
      if (need(16)) page_.wox = i32(p + 8), page_.woy = i32(p + 12), update();
      break;
    case kSetViewportOrgEx:
      if (need(16)) page_.vox = i32(p + 8), page_.voy = i32(p + 12), update();
      break;
    case kScaleWindowExtEx:
    case kScaleViewportExtEx:
      // Zero divisors would fail, and zero factors would bring an extent down to 0, so both are
      // refused.
      if (need(24) && i32(p + 12) != 0 && i32(p + 20) != 0 && i32(p + 8) != 0 && i32(p + 16) != 0) {
        // Divides in doubles, so 3 over 2 scales by 1.5 and not by 1.
        const double fx = static_cast<double>(i32(p + 8)) / i32(p + 12);
        const double fy = static_cast<double>(i32(p + 16)) / i32(p + 20);
        if (type == kScaleWindowExtEx)
          page_.wex *= fx, page_.wey *= fy;
        else
          page_.vex *= fx, page_.vey *= fy;
        update();
      }
      break;
    case kSetWorldTransform:
      if (need(32)) world(p + 8, 4);
      break;
    case kModifyWorldTransform:
      if (need(36)) world(p + 8, u32(p + 32));
      break;
    case kSaveDc:
      // The page state is pushed only when the DC was really saved, which keeps the two stacks at
      // equal depth.
      if (SaveDC(dc_)) saved_.push_back(page_);
      break;
    case kRestoreDc:
      // Relative levels only, and never past the levels the file saved itself.
      if (need(12) && i32(p + 8) < 0 &&
          -static_cast<long long>(i32(p + 8)) <= static_cast<long long>(saved_.size()) &&
          RestoreDC(dc_, i32(p + 8))) {
        // With 3 saved levels and a request of -2, keep is 1: state 1 is restored and states 1 and
        // 2 are dropped. The state must be copied out before the resize removes it. Negating in 64
        // bits covers the smallest 32-bit value too.
        const std::size_t keep =
            saved_.size() - static_cast<std::size_t>(-static_cast<long long>(i32(p + 8)));
        page_ = saved_[keep];
        saved_.resize(keep);
        update();
      }
      break;
    case kBeginPath:
      BeginPath(dc_);
      break;
    case kEndPath:
      EndPath(dc_);
      break;
    case kCloseFigure:
      CloseFigure(dc_);
      break;
    case kAbortPath:
      AbortPath(dc_);
      break;
    case kFillPath:
      FillPath(dc_);
      break;
    case kStrokePath:
      StrokePath(dc_);
      break;
    case kStrokeAndFillPath:
      StrokeAndFillPath(dc_);
      break;
    case kIntersectClipRect:
    case kExcludeClipRect:
      if (need(24)) clip_rect(type == kExcludeClipRect, p + 8);
      break;
    case kExtSelectClipRgn:
      clip_region(p, size);
      break;
    case kStretchDiBits:
    case kSetDiBitsToDevice:
    case kBitBlt:
    case kStretchBlt:
      bitmap(type, p, size);
      break;
    case kExtCreateFontIndirectW:
      font(p, size);
      break;
    case kExtTextOutA:
    case kExtTextOutW:
      text(type == kExtTextOutW, p, size);
      break;
    case kCreatePen:
      if (need(28)) {
        // Widths under half a pixel round to 0, which draws as a one-pixel pen. Negative widths
        // are clamped to 0 as well.
        const double w = std::clamp(i32(p + 16) * scale(), 0.0, kMaxPenWidth);
        make(u32(p + 8), CreatePen(i32(p + 12) & 0xFF, static_cast<int>(std::lround(w)),
                                   u32(p + 24) & 0xFFFFFF));
      }
      break;
    case kExtCreatePen:
      if (need(52)) {
        // Style, width and colour; pattern brushes and custom dashes draw solid.
        const std::uint32_t style = u32(p + 28), brush = u32(p + 36);
        const double w =
            std::clamp(static_cast<double>(u32(p + 32) & 0x7FFFFFFF) * scale(), 0.0, kMaxPenWidth);
        // A geometric pen with a null brush paints nothing, so it becomes a null pen and not a
        // solid one.
        const int s = brush == BS_NULL ? PS_NULL : static_cast<int>(style & PS_STYLE_MASK);
        make(u32(p + 8), CreatePen(s > PS_INSIDEFRAME ? PS_SOLID : s,
                                   static_cast<int>(std::lround(w)), u32(p + 40) & 0xFFFFFF));
      }
      break;
    case kCreateBrushIndirect:
      // Styles other than solid, hatched and null leave b null, and make() then leaves the slot
      // empty.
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
        // The flag bit marks a stock object, whose number is in the other 31 bits. Without it the
        // value is a slot number, and empty or invalid slots are ignored.
        if (ih & kStockFlag) {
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
          const DWORD kind = GetObjectType(objects_[ih]);
          // Pens and fonts get a stock object of their own kind; whatever is left is a brush.
          const int stock = kind == OBJ_PEN    ? BLACK_PEN
                            : kind == OBJ_FONT ? SYSTEM_FONT
                                               : WHITE_BRUSH;
          if (GetCurrentObject(dc_, kind) == objects_[ih]) SelectObject(dc_, GetStockObject(stock));
          // The slot is emptied only when the deletion worked. Otherwise the object stays there,
          // and the destructor tries again.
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
  // The only way into the table, so each stored file has passed the full check, and the players
  // and readers below can rely on its structure.
  if (!valid_file(data, size)) return nullptr;
  Table& t = table();
  const std::uint64_t serial = t.next++;
  // The caller's buffer is copied and may be freed after the call.
  t.files.emplace(serial, std::vector<std::uint8_t>(data, data + size));
  return static_cast<HENHMETAFILE>(ym_win::detail::serial_handle(HandleTag::metafile, serial));
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE out) {
  const std::vector<std::uint8_t>* f = find(metafile);
  if (!f) return 0;
  // Without a buffer the call reports the size needed. A buffer that is too small gets nothing and
  // the result is 0, not a partial copy.
  if (!out) return static_cast<UINT>(f->size());
  if (size < f->size()) return 0;
  std::memcpy(out, f->data(), f->size());
  return static_cast<UINT>(f->size());
}

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR file) {
  const std::vector<std::uint8_t>* f = find(metafile);
  if (!f) return nullptr;
  const std::vector<std::uint8_t> bytes = *f;  // the table may grow below
  if (file) {
    std::FILE* out = std::fopen(file, "wb");
    if (!out) return nullptr;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose is called first in this test, so the file is closed even after a failed write. Its
    // result counts because buffered data may only reach the disk then.
    if (std::fclose(out) != 0 || !ok) return nullptr;
  }
  // The new handle refers to a separate copy in memory, also when a file was written, so either
  // metafile can be deleted on its own.
  return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  HandleParts parts{};
  // find() has already split this handle successfully, so the result of the second split needs no
  // test. The key must be built exactly as find() builds it.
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
  // Done before SaveDC, so a frame that cannot be mapped leaves the DC untouched.
  if (!make_mapping(d, *rect, &m)) return FALSE;
  const int saved = SaveDC(hdc);
  if (!saved) return FALSE;
  {
    Player player(hdc, d, m);
    // Starts after the header record, whose own size field gives the offset of the next one.
    std::size_t at = u32(d + 4);
    while (at < f->size()) {
      const std::uint32_t type = u32(d + at), size = u32(d + at + 4);
      if (type == kEof) break;
      player.record(type, d + at, size);
      at += size;
    }
    // Must run before the closing brace destroys the player. It puts the caller's pen, brush, font
    // and clip back and drops levels the file saved but did not restore, so the file's objects are
    // no longer selected when they are deleted.
    RestoreDC(hdc, saved);
  }
  return TRUE;
}

std::size_t ym_win::live_metafiles() {
  return table().files.size();
}

// Gives the frame as stored in the header, in hundredths of a millimetre. make_mapping reads the
// same four fields, so a caller can derive the picture's proportions from it.
bool ym_win::metafile_frame(HENHMETAFILE metafile, RECT* frame) {
  const std::vector<std::uint8_t>* f = find(metafile);
  if (!f || !frame) return false;
  const std::uint8_t* d = f->data();
  *frame = RECT{i32(d + 24), i32(d + 28), i32(d + 32), i32(d + 36)};
  return true;
}

#pragma once
// Private to the metafile modules: record type numbers and a writer of enhanced-metafile
// bytes (header, records of 32-bit words, end-of-file record). The metafile recorder and
// the Windows-metafile reader both build their output with it, so what they write goes
// back through the same reader and player as any file.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

namespace ym_win::detail::emf {

// Record types (the enhanced-metafile numbering).
enum : std::uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExtEx = 9,
  kSetWindowOrgEx = 10,
  kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12,
  kEof = 14,
  kSetPixelV = 15,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetRop2 = 20,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kOffsetClipRgn = 26,
  kMoveToEx = 27,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kScaleViewportExtEx = 31,
  kScaleWindowExtEx = 32,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kLineTo = 54,
  kArcTo = 55,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kAbortPath = 68,
  kComment = 70,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kSetDiBitsToDevice = 80,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kExtCreatePen = 95,
};

constexpr std::uint32_t kSignature = 0x464D4520;   // " EMF"
constexpr std::uint32_t kStockFlag = 0x80000000u;  // object index of a stock object
constexpr std::uint32_t kPatCopy = 0x00F00021u;    // raster operation: the brush
// Reference device of the metafiles written here: 96 pixels per inch (960 pixels over
// 254 mm), so a frame of 2540 units (0.01 mm) is 96 reference pixels.
constexpr std::int32_t kRefPixels = 960;
constexpr std::int32_t kRefMillimetres = 254;

// Builds the bytes of one metafile. Words are little-endian (the machines this runs on).
class Writer {
 public:
  Writer() { bytes_.resize(kHeaderBytes, 0); }

  // Starts a record; words and bytes follow; end() fills in its size (padded to 4).
  void begin(std::uint32_t type) {
    at_ = bytes_.size();
    word(type);
    word(0);
  }
  void word(std::uint32_t v) { raw(&v, 4); }
  void sword(std::int32_t v) { raw(&v, 4); }
  void raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void end() {
    while (bytes_.size() % 4) bytes_.push_back(0);
    const auto size = static_cast<std::uint32_t>(bytes_.size() - at_);
    std::memcpy(bytes_.data() + at_ + 4, &size, 4);
    ++records_;
  }
  // Offset of the current record's start, for fields that point into it.
  std::size_t record_start() const { return at_; }
  std::size_t size() const { return bytes_.size(); }
  void patch(std::size_t at, std::uint32_t v) { std::memcpy(bytes_.data() + at, &v, 4); }
  // A record of whole words.
  void rec(std::uint32_t type, std::initializer_list<std::int32_t> args) {
    begin(type);
    for (std::int32_t v : args) sword(v);
    end();
  }

  // Header and end-of-file record. `bounds`: device pixels, inclusive; `frame`: 0.01 mm,
  // inclusive; `handles`: object slots used plus one.
  std::vector<std::uint8_t> finish(const RECT& bounds, const RECT& frame, std::uint32_t handles) {
    rec(kEof, {0, 16, 20});
    std::uint8_t* h = bytes_.data();
    auto put = [&](std::size_t at, std::int32_t v) { std::memcpy(h + at, &v, 4); };
    put(0, kHeader);
    put(4, static_cast<std::int32_t>(kHeaderBytes));
    put(8, bounds.left);
    put(12, bounds.top);
    put(16, bounds.right);
    put(20, bounds.bottom);
    put(24, frame.left);
    put(28, frame.top);
    put(32, frame.right);
    put(36, frame.bottom);
    put(40, static_cast<std::int32_t>(kSignature));
    put(44, 0x10000);
    put(48, static_cast<std::int32_t>(bytes_.size()));
    put(52, static_cast<std::int32_t>(records_ + 1));
    const std::uint16_t n = static_cast<std::uint16_t>(std::min<std::uint32_t>(handles, 0xFFFF));
    std::memcpy(h + 56, &n, 2);
    put(72, kRefPixels);
    put(76, kRefPixels);
    put(80, kRefMillimetres);
    put(84, kRefMillimetres);
    put(100, kRefMillimetres * 1000);  // micrometres
    put(104, kRefMillimetres * 1000);
    return std::move(bytes_);
  }

 private:
  static constexpr std::size_t kHeaderBytes = 108;
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
  std::uint32_t records_ = 0;
};

}  // namespace ym_win::detail::emf

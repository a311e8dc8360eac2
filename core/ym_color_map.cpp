/*
 * Computes the index-colour table at compile time and manages palettes as heap arrays owned by
 * their map. Constructors, assignment and set all build a new array first, then free the old one
 * and take over the new, so a count above zero goes with a non-null array; the loops here rely on
 * that. A refused or failed copy leaves the map empty instead of keeping its former entries.
 * closest_index reads the array linearly and serves YM_Color::map_to_index.
 */
#include "core/ym_color_map.h"

#include <cstring>
#include <new>

#include "core/ym_palettes_p.h"

// ---- kIndexColors ----------------------------------------------------------------------

namespace {

// Truncation equals floor only for x >= 0, which holds for the hues and channel values used here.
constexpr double floor_nonneg(double x) {
  return static_cast<double>(static_cast<long long>(x));
}

// 255 * v rounded to the nearest integer, halves to the even neighbour. The products of
// the table's values are exact multiples of 1/64 in real arithmetic; a double result
// within 1e-9 of a half is that half carried through rounding error, so it is treated as
// the tie it is.
constexpr int channel_byte(double v) {
  const double x = 255.0 * v;
  const double f = floor_nonneg(x);
  const double d = x - f;
  const double off = d - 0.5;
  int n = static_cast<int>(f);
  // 0.5 gives 127.5, whose floor 127 is odd, so the result is 128; 0.3 gives 76.5 and stays at 76.
  // The tolerance keeps a product such as 76.4999999999 on the same path as the exact half.
  if (off > -1e-9 && off < 1e-9) {
    if (n % 2 != 0) ++n;
  } else if (d > 0.5) {
    ++n;
  }
  return n < 0 ? 0 : (n > 255 ? 255 : n);
}

// Standard HSV to RGB: hue in degrees 0..360, s and v in 0..1; answers a COLORREF.
constexpr COLORREF hsv_colorref(double hue, double s, double v) {
  const double c = v * s;
  const double m = v - c;
  const double t = hue / 60.0;
  // t modulo 2 by hand. x then rises and falls linearly between 0 and c across each pair of
  // 60-degree sectors: hue 15 gives t = 0.25, dev = -0.75 and x = 0.25c.
  const double t_mod2 = t - 2.0 * floor_nonneg(t / 2.0);
  const double dev = t_mod2 - 1.0;
  const double x = c * (1.0 - (dev < 0 ? -dev : dev));
  double r = 0, g = 0, b = 0;
  // The sector decides which channel gets c, which gets x and which stays 0; m is added to all
  // three afterwards. The remainder sends hue 360 back to sector 0.
  switch (static_cast<int>(floor_nonneg(t)) % 6) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  return COLORREF(channel_byte(r + m)) | (COLORREF(channel_byte(g + m)) << 8) |
         (COLORREF(channel_byte(b + m)) << 16);
}

constexpr std::array<COLORREF, 256> make_index_colors() {
  std::array<COLORREF, 256> t{};
  constexpr COLORREF first[10] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                  0xFF0000, 0xFF00FF, 0x000000, 0x989898, 0xC0C0C0};
  constexpr COLORREF last[6] = {0x545454, 0x767676, 0x989898, 0xBBBBBB, 0xDDDDDD, 0xBBBBBB};
  constexpr double values[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  for (int i = 0; i < 10; ++i) t[i] = first[i];
  for (int j = 0; j < 240; ++j) {
    // Ten entries per hue: even k is fully saturated, odd k half, and each pair shares a
    // brightness. j = 13 gives hue 15, saturation 0.5 and value 0.65 at entry 23; j = 10 gives
    // 0x0040FF at entry 20.
    const int h = j / 10;
    const int k = j % 10;
    t[10 + j] = hsv_colorref(15.0 * h, (k % 2 == 0) ? 1.0 : 0.5, values[k / 2]);
  }
  for (int i = 0; i < 6; ++i) t[250 + i] = last[i];
  return t;
}

}  // namespace

// constinit rejects an initialiser that needs run time, so the table is ready before any dynamic
// initialisation reads it.
constinit const std::array<COLORREF, 256> kIndexColors = make_index_colors();

// ---- YM_Color_Map ----------------------------------------------------------------------

YM_Color_Map::YM_Color_Map(int kind) : palette_id_(kBuiltinId) {
  // The palette is copied, so a later set() on this map leaves the shared constants alone.
  assign_(256, kind >= 38 ? kSystemPalette.data() : kIndexPalette.data());
}

YM_Color_Map::YM_Color_Map(int n, const YM_RGBA32* colors) {
  assign_(n, colors);
}

YM_Color_Map::YM_Color_Map(int n, const YM_RGB* colors) {
  set(n, colors);
}

YM_Color_Map::YM_Color_Map(const YM_Color_Map& other)
    : YM_Attribute(), palette_id_(other.palette_id_) {
  assign_(other.count_, other.entries_);
}

// The base part is not assigned: this map keeps its own header.
YM_Color_Map& YM_Color_Map::operator=(const YM_Color_Map& other) {
  if (this == &other) return *this;
  palette_id_ = other.palette_id_;
  assign_(other.count_, other.entries_);
  return *this;
}

YM_Color_Map::~YM_Color_Map() {
  delete[] entries_;
}

// Copies before freeing, so colors may point into this map's own entries, as when shortening a map
// from its own array. Returns false, with the map empty, for n <= 0, a null array or a failed
// allocation.
bool YM_Color_Map::assign_(int n, const YM_RGBA32* colors) {
  YM_RGBA32* fresh = nullptr;
  if (n > 0 && colors) {
    fresh = new (std::nothrow) YM_RGBA32[static_cast<std::size_t>(n)];
    if (fresh) std::memcpy(fresh, colors, sizeof(YM_RGBA32) * static_cast<std::size_t>(n));
  }
  delete[] entries_;
  entries_ = fresh;
  count_ = fresh ? n : 0;
  return fresh != nullptr;
}

void YM_Color_Map::clear() {
  delete[] entries_;
  entries_ = nullptr;
  count_ = 0;
  palette_id_ = kClearedId;
}

void YM_Color_Map::set(int n, const YM_RGBA32* colors) {
  assign_(n, colors);
}

void YM_Color_Map::set(int n, const YM_RGB* colors) {
  YM_RGBA32* fresh = nullptr;
  if (n > 0 && colors) {
    // Entries are converted one by one because YM_RGB has three bytes and YM_RGBA32 four; the
    // assignment from YM_RGB supplies alpha 255.
    fresh = new (std::nothrow) YM_RGBA32[static_cast<std::size_t>(n)];
    if (fresh)
      for (int i = 0; i < n; ++i) fresh[i] = colors[i];
  }
  delete[] entries_;
  entries_ = fresh;
  count_ = fresh ? n : 0;
}

YM_RGBA32 YM_Color_Map::map(int i) const {
  if (i >= 0 && i < count_) return entries_[i];
  return YM_RGBA32(0, 0, 0, 255);
}

char YM_Color_Map::operator==(const YM_Attribute& other) const {
  if (other.object_id() != kIdColorMap) return 0;
  const YM_Color_Map& m = static_cast<const YM_Color_Map&>(other);
  // Equal counts are needed before the loop, which indexes both arrays with one bound.
  if (m.count_ != count_) return 0;
  for (int i = 0; i < count_; ++i)
    if (m.entries_[i] != entries_[i]) return 0;
  return char(0xFF);
}

int YM_Color_Map::closest_index(const YM_Color& c) const {
  return closest_index(c.rgba(), c.index());
}

int YM_Color_Map::closest_index(YM_RGBA32 c, int index) const {
  if (count_ <= 0) return -1;
  // Matters when a palette repeats a colour: with equal entries at 3 and 7, a colour carrying
  // index 7 keeps 7, while the scan below would answer 3.
  if (index >= 0 && index < count_ && entries_[index] == c) return index;
  int best = 0x80000;  // above any score (4 * 255^2)
  int best_i = 0;
  for (int i = 0; i < count_; ++i) {
    const YM_RGBA32 e = entries_[i];
    const int dr = int(e.r) - int(c.r);
    const int dg = int(e.g) - int(c.g);
    const int db = int(e.b) - int(c.b);
    const int da = int(e.a) - int(c.a);
    const int score = dr * dr + dg * dg + db * db + da * da;
    // Strictly less, so the lowest index wins a tie: for red 10, entries with red 0 and red 20
    // both score 100 and the earlier one is returned.
    if (score < best) {
      best = score;
      best_i = i;
    }
  }
  return best_i;
}

char YM_Color_Map::operator==(const YM_Color& other) const {
  return *this == static_cast<const YM_Attribute&>(other);
}

char YM_Color_Map::operator!=(const YM_Color& other) const {
  return *this != static_cast<const YM_Attribute&>(other);
}

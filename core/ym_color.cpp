/*
 * Turns ints, floats or a palette entry into a 32-bit colour word, and matches such a word to a
 * palette index. A colour record keeps the word with a mode and the index it came from; setting
 * the word directly drops that index. map_to_index needs no record: it quantises the colour to a
 * 6x6x6 cube index, and the mode decides whether that index stands or the map's closest_index
 * search takes over.
 */
#include "core/ym_color.h"

#include <cmath>

#include "core/ym_color_map.h"

namespace {

// trunc(v * 255.99) kept inside the byte range (NaN gives 0).
unsigned char float_channel(float v) {
  const float s = v * 255.99f;
  // The negated test also catches NaN, which fails any ordered comparison; converting NaN or an
  // out-of-range float to unsigned char would be undefined.
  if (!(s > 0.0f)) return 0;
  if (s >= 255.0f) return 255;
  return static_cast<unsigned char>(s);
}

}  // namespace

YM_RGB::YM_RGB(const float& red, const float& green, const float& blue)
    : r(float_channel(red)), g(float_channel(green)), b(float_channel(blue)) {}

YM_RGBA32::YM_RGBA32(const float& red, const float& green, const float& blue, float alpha)
    : a(float_channel(alpha)),
      b(float_channel(blue)),
      g(float_channel(green)),
      r(float_channel(red)) {}

YM_Color::YM_Color() = default;

YM_Color::YM_Color(YM_RGBA32 rgba, YM_Color_Map_Mode mode) : rgba_(rgba), mode_(mode) {}

YM_Color::YM_Color(int r, int g, int b, YM_Color_Map_Mode mode)
    : rgba_(r, g, b, 255), mode_(mode) {}

YM_Color::YM_Color(int r, int g, int b, int a, YM_Color_Map_Mode mode)
    : rgba_(r, g, b, a), mode_(mode) {}

// An index outside the map leaves the default opaque white, yet is still stored.
YM_Color::YM_Color(long index, const YM_Color_Map& map) {
  set(index, map);
}

YM_Color::YM_Color(long value) : long_value_(value), rgba_(0, 0, 0, 255) {}

YM_Color::YM_Color(const YM_Color& other)
    : YM_Attribute(other),
      long_value_(other.long_value_),
      rgba_(other.rgba_),
      index_(other.index_),
      mode_(other.mode_),
      spare_(other.spare_) {}

YM_Color& YM_Color::operator=(const YM_Color& other) {
  if (this == &other) return *this;
  YM_Attribute::operator=(other);
  long_value_ = other.long_value_;
  rgba_ = other.rgba_;
  index_ = other.index_;
  mode_ = other.mode_;
  spare_ = other.spare_;
  return *this;
}

YM_Color::~YM_Color() = default;

void YM_Color::set(int r, int g, int b, int a, YM_Color_Map_Mode mode) {
  set(YM_RGBA32(r, g, b, a), mode);
}

void YM_Color::set(int r, int g, int b, YM_Color_Map_Mode mode) {
  set(YM_RGBA32(r, g, b, 255), mode);
}

void YM_Color::set(YM_RGBA32 rgba, YM_Color_Map_Mode mode) {
  rgba_ = rgba;
  mode_ = mode;
  // Equality compares the index too, so a stale one would make equal colours differ.
  index_ = -1;
}

void YM_Color::set(long index, const YM_Color_Map& map) {
  index_ = static_cast<int>(index);
  if (index >= 0 && index < map.size()) rgba_ = map.map(static_cast<int>(index));
}

// The id check must precede the downcast. The mode takes no part in the comparison.
char YM_Color::operator==(const YM_Attribute& other) const {
  if (other.object_id() != kIdColor) return 0;
  const YM_Color& c = static_cast<const YM_Color&>(other);
  return (c.rgba_ == rgba_ && c.index_ == index_) ? char(0xFF) : char(0);
}

int YM_Color::map_to_index(YM_RGBA32 c, YM_Color_Map_Mode mode, const YM_Color_Map& map) {
  // Six steps per channel: 42 gives 252/256 = 0, 43 gives 258/256 = 1, 255 gives 5. White is
  // therefore 180 + 30 + 5 = 215, the largest cube index.
  auto q = [](unsigned char x) { return 6 * int(x) / 256; };
  const int cube = 36 * q(c.r) + 6 * q(c.g) + q(c.b);
  const bool hit = cube < map.size() && map.map(cube) == c;
  switch (mode) {
    case kMapCubeExact:
      return hit ? cube : -1;
    case kMapCube:
      // Not checked against the map: a 16-entry map still yields 215 for white.
      return cube;
    case kMapNearestExact: {
      if (hit) return cube;
      // Passing -1 skips the own-index shortcut. An equal entry scores 0, so the search finds one
      // if the map has it.
      const int i = map.closest_index(c, -1);
      return (i >= 0 && map.map(i) == c) ? i : -1;
    }
    case kMapNearest:
      return hit ? cube : map.closest_index(c, -1);
    default:
      return -1;
  }
}

// The cast picks the attribute overload; without it the call would choose this operator again and
// recurse.
char YM_Color::operator==(const YM_Color_Map& other) const {
  return *this == static_cast<const YM_Attribute&>(other);
}

char YM_Color::operator!=(const YM_Color_Map& other) const {
  return *this != static_cast<const YM_Attribute&>(other);
}

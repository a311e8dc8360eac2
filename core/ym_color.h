#pragma once
// Colour value types and the colour record.
//
// YM_RGB      three bytes r, g, b.
// YM_RGBA32   one 32-bit word; bytes from the lowest address:
//
//               offset:   0      1      2      3
//                       +------+------+------+------+
//                       |  a   |  b   |  g   |  r   |   read little-endian: 0xRRGGBBAA
//                       +------+------+------+------+
//
//             Equality compares the whole word, alpha included.
// YM_Color    a table record (object id 13) holding one YM_RGBA32, an optional palette
//             index and a map mode that tells YM_Color::map_to_index how to match the
//             colour to a palette (YM_Color_Map).
//
// The engine's drawing code works with plain COLORREF values; these types serve the host
// and the palette matching. Channel values are bytes 0..255; float inputs are 0.0..1.0.

#include <bit>
#include <cstdint>

#include "core/ym_object.h"

class YM_Color_Map;

struct YM_RGB {
  unsigned char r;
  unsigned char g;
  unsigned char b;

  // The bytes are left unset, as for a plain value.
  YM_RGB() = default;
  // Stores the low byte of each channel.
  constexpr YM_RGB(int red, int green, int blue)
      : r(static_cast<unsigned char>(red)),
        g(static_cast<unsigned char>(green)),
        b(static_cast<unsigned char>(blue)) {}
  // Each channel becomes trunc(value * 255.99), so 0.0..1.0 maps onto 0..255 and 0.5
  // gives 127. Values outside 0.0..1.0 (and NaN) are clamped to the byte range instead
  // of being converted out of range.
  YM_RGB(const float& red, const float& green, const float& blue);

  friend constexpr bool operator==(const YM_RGB& x, const YM_RGB& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b;
  }
  friend constexpr bool operator!=(const YM_RGB& x, const YM_RGB& y) { return !(x == y); }
};

struct YM_RGBA32 {
  unsigned char a;
  unsigned char b;
  unsigned char g;
  unsigned char r;

  // The word is left unset, as for a plain value.
  YM_RGBA32() = default;
  // Stores the low byte of each channel.
  constexpr YM_RGBA32(int red, int green, int blue, int alpha)
      : a(static_cast<unsigned char>(alpha)),
        b(static_cast<unsigned char>(blue)),
        g(static_cast<unsigned char>(green)),
        r(static_cast<unsigned char>(red)) {}
  // Channels scaled as for YM_RGB (trunc(value * 255.99), clamped to 0..255).
  YM_RGBA32(const float& red, const float& green, const float& blue, float alpha);

  // Takes the three channels of c with alpha 255.
  constexpr YM_RGBA32& operator=(const YM_RGB& c) {
    r = c.r;
    g = c.g;
    b = c.b;
    a = 255;
    return *this;
  }

  // The word as a number: 0xRRGGBBAA.
  constexpr std::uint32_t value() const {
    return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) |
           std::uint32_t(a);
  }
  // The colour as a COLORREF (0x00BBGGRR); alpha is dropped.
  constexpr std::uint32_t colorref() const {
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
  }

  friend constexpr bool operator==(const YM_RGBA32& x, const YM_RGBA32& y) {
    return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
  }
  friend constexpr bool operator!=(const YM_RGBA32& x, const YM_RGBA32& y) { return !(x == y); }
};
static_assert(sizeof(YM_RGB) == 3);
static_assert(sizeof(YM_RGBA32) == 4);

// A colour record: the colour word, the palette index it came from (-1 for none) and the
// way it is to be matched to a palette. Owns nothing. Made by the host; the engine reads
// it only in palette matching.
class YM_Color : public YM_Attribute {
 public:
  // How map_to_index matches a colour to a palette. Any value other than 1..4 matches
  // nothing (-1).
  enum YM_Color_Map_Mode {
    kMapNone = 0,          // no matching: -1
    kMapCubeExact = 1,     // the cube index, only when that entry equals the colour
    kMapCube = 2,          // the cube index unconditionally
    kMapNearestExact = 3,  // cube hit, else the nearest entry when it matches exactly
    kMapNearest = 4,       // cube hit, else the nearest entry
  };

  // Opaque white, mode 0, index -1.
  YM_Color();
  YM_Color(YM_RGBA32 rgba, YM_Color_Map_Mode mode = kMapNone);
  // Alpha 255.
  YM_Color(int r, int g, int b, YM_Color_Map_Mode mode = kMapNone);
  YM_Color(int r, int g, int b, int a, YM_Color_Map_Mode mode = kMapNone);
  // Mode 0, then set(index, map).
  YM_Color(long index, const YM_Color_Map& map);
  // Stores value in long_value only. The colour is left opaque black, index -1, mode 0
  // (a defined state where the record leaves them open).
  explicit YM_Color(long value);

  YM_Color(const YM_Color& other);  // whole header (links included) and every field
  YM_Color& operator=(const YM_Color& other);
  ~YM_Color() override;

  YM_ID object_id() const override { return kIdColor; }

  // Colour and mode; index -1.
  void set(int r, int g, int b, int a, YM_Color_Map_Mode mode = kMapNone);
  void set(int r, int g, int b, YM_Color_Map_Mode mode = kMapNone);
  void set(YM_RGBA32 rgba, YM_Color_Map_Mode mode = kMapNone);
  // The index is stored; when it lies in 0..map.size()-1 the colour becomes that entry,
  // otherwise the colour is left as it was.
  void set(long index, const YM_Color_Map& map);

  int index() const { return index_; }
  YM_RGBA32 rgba() const { return rgba_; }
  YM_Color_Map_Mode mode() const { return mode_; }
  long long_value() const { return long_value_; }

  // 0xFF when other is a colour (id 13) with the same colour word and index, else 0.
  char operator==(const YM_Attribute& other) const;
  // The negation of operator==: 0xFF when the two differ.
  char operator!=(const YM_Attribute& other) const {
    return (*this == other) ? char(0) : char(0xFF);
  }
  // The same against a colour map (always 0 / 0xFF); spelled out so that comparing a
  // colour with a map is not ambiguous with the map's own operators.
  char operator==(const YM_Color_Map& other) const;
  char operator!=(const YM_Color_Map& other) const;

  // The palette index for colour c under mode (see YM_Color_Map_Mode), or -1. The cube
  // index is 36*q(r) + 6*q(g) + q(b) with q(x) = floor(6x/256); it addresses the map's
  // entries directly. Creates no object, so matching records nothing.
  static int map_to_index(YM_RGBA32 c, YM_Color_Map_Mode mode, const YM_Color_Map& map);

 private:
  long long_value_ = 0;
  YM_RGBA32 rgba_{255, 255, 255, 255};
  int index_ = -1;
  YM_Color_Map_Mode mode_ = kMapNone;
  int spare_ = 0;
};

#pragma once
// YM_Color_Map: a palette record (object id 14) owning an array of YM_RGBA32 entries,
// filled from one of the two built-in 256-entry palettes or from the caller's colours,
// with nearest-colour matching (closest_index). Made by the host; palette matching of
// YM_Color reads it.
//
// The built-in palettes (every alpha 255), constants of the process:
//   kSystemPalette  0-9 the first ten Windows static colours, 10-225 the 6x6x6 cube
//                   (entry 10 + 36R + 6G + B, levels 0, 51, ... 255), 226-245 a grey
//                   ramp floor(k*255/19), 246-255 the last ten static colours.
//   kIndexPalette   0-9 basic colours, 10-249 24 hues x (5 brightness levels x full and
//                   tint), 250-255 a grey ramp to white.
//
// kIndexColors is the separate 256-entry table of index colours (COLORREF 0x00BBGGRR)
// read by the creation API and by the colour codes of multi-line text; it is not the
// index palette (they differ at entries 8 and 9, for example).
//
// Palette id: -1 for a map filled from a built-in palette, -2 after clear(), and -3 for
// a map built from caller colours (the constructors from arrays). The id is informative
// only: equality compares the entries, because an id says nothing about the entries of
// a caller map or of a built-in map changed by set() (and both built-in palettes share
// id -1).

#include <array>
#include <cstdint>

#include "core/ym_color.h"
#include "platform/win/win_types.h"

class YM_Color_Map : public YM_Attribute {
 public:
  static constexpr int kBuiltinId = -1;
  static constexpr int kClearedId = -2;
  static constexpr int kCallerId = -3;

  // 256 entries from kSystemPalette when kind >= 38, else from kIndexPalette; id -1.
  explicit YM_Color_Map(int kind = 38);
  // n entries copied from colors (none for n <= 0 or a null array); id -3.
  YM_Color_Map(int n, const YM_RGBA32* colors);
  // n entries, each with alpha 255; id -3.
  YM_Color_Map(int n, const YM_RGB* colors);
  // A fresh object header (recorded like any construction), the other's count, palette
  // id and a copy of its entries.
  YM_Color_Map(const YM_Color_Map& other);
  // Copies count, palette id and entries; self-assignment changes nothing. Count 0 when
  // the copy cannot be allocated.
  YM_Color_Map& operator=(const YM_Color_Map& other);
  ~YM_Color_Map() override;

  YM_ID object_id() const override { return kIdColorMap; }

  // Frees the entries; count 0; palette id -2.
  void clear();
  // Replace the entries by n copied colours (alpha 255 for YM_RGB); id unchanged.
  void set(int n, const YM_RGB* colors);
  void set(int n, const YM_RGBA32* colors);

  int size() const { return count_; }
  int palette_id() const { return palette_id_; }
  // The entries array (null when there are none); owned by the map.
  const YM_RGBA32* map() const { return entries_; }
  // Entry i when 0 <= i < size(), else opaque black (alpha 255, channels 0). Takes an int
  // so that maps of more than 256 entries are addressed without wrapping.
  YM_RGBA32 map(int i) const;

  // 0xFF when other is a colour map (id 14) with the same count and the same entries
  // (two empty maps are equal); else 0. The palette id is not compared (see above).
  char operator==(const YM_Attribute& other) const;
  char operator!=(const YM_Attribute& other) const {
    return (*this == other) ? char(0) : char(0xFF);
  }
  // The same against a colour (always 0 / 0xFF); see YM_Color.
  char operator==(const YM_Color& other) const;
  char operator!=(const YM_Color& other) const;

  // The entry that best matches c: -1 for an empty map; c's own index when it is valid
  // and that entry equals c's colour; otherwise the first entry with the least sum of
  // squared differences of red, green, blue and alpha.
  int closest_index(const YM_Color& c) const;
  // The same for a bare colour word and a palette index (-1 for none).
  int closest_index(YM_RGBA32 c, int index = -1) const;

  // The built-in palettes (defined with the process-wide globals).
  static const std::array<YM_RGBA32, 256> kSystemPalette;
  static const std::array<YM_RGBA32, 256> kIndexPalette;

 private:
  bool assign_(int n, const YM_RGBA32* colors);

  int count_ = 0;
  int palette_id_ = kCallerId;
  [[maybe_unused]] int spare_ = 0;  // keeps the record layout
  YM_RGBA32* entries_ = nullptr;
};

// The index-colour table (COLORREF 0x00BBGGRR). Entries 10..249 are the HSV conversion
// of hue 15*h degrees, value 1.0/0.65/0.5/0.3/0.15 and saturation 1 or 0.5, each channel
// 255 times its value rounded to the nearest integer, halves to even. Constant data.
extern const std::array<COLORREF, 256> kIndexColors;

// Colour values, colour records, the built-in palettes, nearest-colour matching and the
// index-colour table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ym_color.h"
#include "core/ym_color_map.h"

namespace {

// Splits 0xRRGGBB by shifts and adds alpha 255, so 0xA6CAF0 becomes (0xA6, 0xCA, 0xF0, 255). Red
// is the high byte here, the reverse of the COLORREF values used for kIndexColors below.
YM_RGBA32 opaque(std::uint32_t rrggbb) {
  return YM_RGBA32(int(rrggbb >> 16) & 0xFF, int(rrggbb >> 8) & 0xFF, int(rrggbb) & 0xFF, 255);
}

// ---- value types ---------------------------------------------------------------------

TEST(ColorValues, FloatChannelsScaleBy25599AndStayInRange) {
  // The product with 255.99 is truncated, not rounded: 0.5 gives 127.995 and so 127, 0.25 gives
  // 63.9975 and so 63. Inputs outside 0 to 1 are clamped, which is why -0.5 yields 0 and 2.0
  // yields 255.
  struct Case {
    float in;
    int out;
  } cases[] = {{0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {0.25f, 63}, {-0.5f, 0}, {2.0f, 255}};
  for (const Case& c : cases) {
    YM_RGB rgb(c.in, c.in, c.in);
    EXPECT_EQ(rgb.r, c.out) << c.in;
    EXPECT_EQ(rgb.g, c.out) << c.in;
    EXPECT_EQ(rgb.b, c.out) << c.in;
    YM_RGBA32 w(c.in, c.in, c.in, c.in);
    EXPECT_EQ(w.a, c.out) << c.in;
    EXPECT_EQ(w.r, c.out) << c.in;
  }
}

TEST(ColorValues, IntConstructorsKeepTheLowByte) {
  // Integer channels are masked, not clamped like the float ones: 0x100 becomes 0, where a clamp
  // would give 255.
  YM_RGB c(0x1FF, 0x100, 0x7F);
  EXPECT_EQ(c.r, 0xFF);
  EXPECT_EQ(c.g, 0x00);
  EXPECT_EQ(c.b, 0x7F);
}

TEST(ColorValues, Rgba32ByteOrderIsAlphaBlueGreenRed) {
  YM_RGBA32 w(0x11, 0x22, 0x33, 0x44);
  unsigned char bytes[4];
  // Copying the raw bytes checks the layout in memory separately from value(). Alpha comes first
  // in memory because it is the low byte of the word on a little-endian machine.
  std::memcpy(bytes, &w, 4);
  EXPECT_EQ(bytes[0], 0x44);  // alpha at the lowest address
  EXPECT_EQ(bytes[1], 0x33);
  EXPECT_EQ(bytes[2], 0x22);
  EXPECT_EQ(bytes[3], 0x11);
  EXPECT_EQ(w.value(), 0x11223344u);
  // The COLORREF form drops alpha and has red in its low byte, so the channel order is reversed
  // compared with value().
  EXPECT_EQ(w.colorref(), 0x332211u);
  EXPECT_EQ(YM_RGBA32(255, 255, 255, 255).value(), 0xFFFFFFFFu);
}

TEST(ColorValues, EqualityComparesAllChannelsIncludingAlpha) {
  EXPECT_TRUE(YM_RGBA32(1, 2, 3, 4) == YM_RGBA32(1, 2, 3, 4));
  EXPECT_TRUE(YM_RGBA32(1, 2, 3, 4) != YM_RGBA32(1, 2, 3, 5));
  EXPECT_TRUE(YM_RGB(1, 2, 3) == YM_RGB(1, 2, 3));
  EXPECT_TRUE(YM_RGB(1, 2, 3) != YM_RGB(1, 2, 4));
  YM_RGBA32 w(9, 9, 9, 0);
  // A YM_RGB has no alpha, so assigning one must make the word opaque; starting from alpha 0 shows
  // that the old alpha is not kept.
  w = YM_RGB(1, 2, 3);
  EXPECT_TRUE(w == YM_RGBA32(1, 2, 3, 255));
}

// ---- YM_Color ------------------------------------------------------------------------

TEST(Color, DefaultsAndConstructors) {
  YM_Color white;
  EXPECT_TRUE(white.rgba() == YM_RGBA32(255, 255, 255, 255));
  EXPECT_EQ(white.index(), -1);
  EXPECT_EQ(white.mode(), YM_Color::kMapNone);
  EXPECT_EQ(static_cast<int>(white.object_id()), 13);
  EXPECT_EQ(static_cast<int>(white.object_type()), 1);

  // The type of the fourth argument decides its meaning: a mode enumerator leaves alpha at 255,
  // while a plain int, as in d below, is the alpha.
  YM_Color c(10, 20, 30, YM_Color::kMapCube);
  EXPECT_TRUE(c.rgba() == YM_RGBA32(10, 20, 30, 255));
  EXPECT_EQ(c.mode(), YM_Color::kMapCube);
  YM_Color d(10, 20, 30, 40);
  EXPECT_TRUE(d.rgba() == YM_RGBA32(10, 20, 30, 40));

  // A long without a map is stored as a long value only; it does not become a palette index, so
  // index() stays -1.
  YM_Color from_long(123456L);
  EXPECT_EQ(from_long.long_value(), 123456L);
  EXPECT_EQ(from_long.index(), -1);
}

TEST(Color, SetFromMapStoresIndexAndTakesEntryOnlyInRange) {
  YM_Color_Map pal(38);
  // Entry 11 is cube position 1 (11 - 10), which is blue level 1, or 51 = 0x33.
  YM_Color c(11L, pal);
  EXPECT_EQ(c.index(), 11);
  EXPECT_TRUE(c.rgba() == YM_RGBA32(0, 0, 0x33, 255));

  YM_Color out(1, 2, 3);
  out.set(300L, pal);  // outside: index stored, colour unchanged
  EXPECT_EQ(out.index(), 300);
  EXPECT_TRUE(out.rgba() == YM_RGBA32(1, 2, 3, 255));
  // Setting a plain colour has to reset the index 300 left by the call before. Equality compares
  // the index too, so a stale one would make equal colours differ.
  out.set(YM_RGBA32(4, 5, 6, 7), YM_Color::kMapNearest);
  EXPECT_EQ(out.index(), -1);
  EXPECT_EQ(out.mode(), YM_Color::kMapNearest);
}

TEST(Color, EqualityNeedsSameWordAndIndex) {
  YM_Color_Map pal(38);
  // The fourth colour differs from a in alpha alone, so it shows that the whole word is compared
  // and not just red, green and blue.
  YM_Color a(1, 2, 3), b(1, 2, 3), c(1, 2, 4), alpha(1, 2, 3, 0);
  EXPECT_NE(a == b, 0);
  EXPECT_EQ(a != b, 0);
  EXPECT_EQ(a == c, 0);
  EXPECT_NE(a != c, 0);
  EXPECT_EQ(a == alpha, 0);
  YM_Color indexed(0L, pal);  // black, index 0
  YM_Color black(0, 0, 0);    // black, index -1
  EXPECT_EQ(indexed == black, 0);
  // Comparing with an object of another type must answer 0 rather than read the map as if it were
  // a colour.
  EXPECT_EQ(a == pal, 0);  // not a colour
}

TEST(Color, CopyTakesEveryField) {
  YM_Color_Map pal(37);
  // The source carries index 5 instead of the default -1, so a copy that lost the index would fail
  // the comparisons below.
  YM_Color src(5L, pal);
  src.set(5L, pal);
  YM_Color copy(src);
  EXPECT_NE(copy == src, 0);
  EXPECT_EQ(copy.index(), 5);
  YM_Color assigned;
  assigned = src;
  EXPECT_NE(assigned == src, 0);
  assigned = assigned;  // self-assignment keeps the colour
  EXPECT_NE(assigned == src, 0);
}

// ---- palettes --------------------------------------------------------------------------

TEST(Palette, SystemOrderEntries) {
  YM_Color_Map m;  // kind 38
  ASSERT_EQ(m.size(), 256);
  EXPECT_EQ(m.palette_id(), -1);
  struct Case {
    int i;
    std::uint32_t rgb;
  } cases[] = {{0, 0x000000},   {1, 0x800000},   {9, 0xA6CAF0},   {10, 0x000000},  {11, 0x000033},
               {15, 0x0000FF},  {16, 0x003300},  {46, 0x330000},  {225, 0xFFFFFF}, {226, 0x000000},
               {227, 0x0D0D0D}, {228, 0x1A1A1A}, {229, 0x282828}, {244, 0xF1F1F1}, {245, 0xFFFFFF},
               {246, 0xFFFBF0}, {249, 0xFF0000}, {255, 0xFFFFFF}};
  // Cube entries can be checked by hand: 46 - 10 = 36 is one red step, hence 0x330000, and 15 - 10
  // = 5 is full blue, hence 0x0000FF.
  for (const Case& c : cases) EXPECT_TRUE(m.map(c.i) == opaque(c.rgb)) << "entry " << c.i;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(m.map(i).a, 255) << i;
  // The cube: entry 10 + 36R + 6G + B has levels 51 * (R, G, B).
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        ASSERT_TRUE(m.map(10 + 36 * r + 6 * g + b) == YM_RGBA32(51 * r, 51 * g, 51 * b, 255));
}

TEST(Palette, ColourIndexEntries) {
  YM_Color_Map m(37);
  ASSERT_EQ(m.size(), 256);
  struct Case {
    int i;
    std::uint32_t rgb;
  } cases[] = {{0, 0x000000},   {1, 0xFF0000},   {8, 0x808080},   {9, 0xDCDCDC},
               {10, 0xFF0000},  {11, 0xFF7F7F},  {19, 0x723939},  {33, 0xDDA56E},
               {130, 0x00FFFF}, {249, 0x723947}, {250, 0x545454}, {255, 0xFFFFFF}};
  for (const Case& c : cases) EXPECT_TRUE(m.map(c.i) == opaque(c.rgb)) << "entry " << c.i;
  // Kind 0 yields the kind 37 entry here: entry 1 is red, whereas kind 38 has 800000 at that
  // place.
  EXPECT_EQ(YM_Color_Map(0).map(1).value(), 0xFF0000FFu);
}

TEST(Palette, OutOfRangeEntryIsOpaqueBlack) {
  std::vector<YM_RGBA32> ten(10, YM_RGBA32(9, 9, 9, 9));
  YM_Color_Map m(10, ten.data());
  // Valid indexes are 0 to 9, so 10 is the first one past the end. The stored entries are all (9,
  // 9, 9, 9), so opaque black can only come from the range check.
  for (int i : {44, 10, -1, 255, 256}) EXPECT_TRUE(m.map(i) == YM_RGBA32(0, 0, 0, 255)) << i;
  EXPECT_TRUE(m.map(9) == YM_RGBA32(9, 9, 9, 9));
}

TEST(Palette, CallerMapsHaveADefinedIdAndCompareByEntries) {
  YM_RGB a[2] = {YM_RGB(1, 2, 3), YM_RGB(4, 5, 6)};
  YM_RGB b[2] = {YM_RGB(1, 2, 3), YM_RGB(7, 8, 9)};
  // The first entries of a and b agree, so ma and mb differ only if the comparison goes on to the
  // second entry.
  YM_Color_Map ma(2, a), mb(2, b), ma2(2, a);
  EXPECT_EQ(ma.palette_id(), YM_Color_Map::kCallerId);
  EXPECT_TRUE(ma.map(1) == YM_RGBA32(4, 5, 6, 255));
  EXPECT_EQ(ma == mb, 0);
  EXPECT_NE(ma == ma2, 0);
  // The two built-in palettes share an id but not their entries.
  EXPECT_EQ(YM_Color_Map(38) == YM_Color_Map(37), 0);
  // Kinds 38 and 40 produce the same entries.
  EXPECT_NE(YM_Color_Map(38) == YM_Color_Map(40), 0);
  YM_Color not_a_map;
  EXPECT_EQ(ma == not_a_map, 0);
}

TEST(Palette, ClearedMapsAreEqual) {
  YM_Color_Map a(38), b(37);
  a.clear();
  b.clear();
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.palette_id(), -2);
  EXPECT_EQ(a.map(), nullptr);
  // The maps began with different palettes; once cleared, neither their former kind nor their null
  // entry pointers may make them unequal.
  EXPECT_NE(a == b, 0);
}

TEST(Palette, CopyAndAssignment) {
  YM_Color_Map src(38);
  YM_Color_Map copy(src);
  EXPECT_EQ(copy.palette_id(), -1);
  EXPECT_NE(copy == src, 0);
  EXPECT_NE(copy.map(), src.map());  // own entries

  YM_RGBA32 one = YM_RGBA32(1, 1, 1, 1);
  // The target starts with one entry and a caller's id, so the assignment has to replace the size,
  // the entries and the id together.
  YM_Color_Map dst(1, &one);
  dst = src;
  EXPECT_EQ(dst.size(), 256);
  EXPECT_EQ(dst.palette_id(), -1);
  EXPECT_NE(dst == src, 0);

  dst = dst;  // self-assignment must not free the entries it copies
  EXPECT_EQ(dst.size(), 256);
  EXPECT_NE(dst == src, 0);

  YM_Color_Map cleared;
  cleared.clear();
  dst = cleared;
  EXPECT_EQ(dst.size(), 0);
  EXPECT_EQ(dst.palette_id(), -2);
}

TEST(Palette, SetKeepsTheId) {
  YM_Color_Map m(38);
  YM_RGB c[3] = {YM_RGB(1, 1, 1), YM_RGB(2, 2, 2), YM_RGB(3, 3, 3)};
  // Replacing the entries leaves the id at -1, so that id does not prove that a map still holds
  // the 256 built-in entries.
  m.set(3, c);
  EXPECT_EQ(m.size(), 3);
  EXPECT_EQ(m.palette_id(), -1);
  EXPECT_TRUE(m.map(2) == YM_RGBA32(3, 3, 3, 255));
  m.set(0, c);
  EXPECT_EQ(m.size(), 0);
}

// ---- matching --------------------------------------------------------------------------

TEST(Matching, ClosestIndexTies) {
  YM_Color_Map sys(38);
  // Among equally near entries the lowest index wins. Pure red is cube entry 10 + 36 * 5 = 190,
  // and white is 10 + 180 + 30 + 5 = 225.
  struct Case {
    YM_Color colour;
    int expect;
    const char* why;
  } cases[] = {
      {YM_Color(255, 0, 0), 190, "cube entry before the identical entry 249"},
      {YM_Color(YM_RGBA32(255, 0, 0, 255)), 190, "same through the word constructor"},
      {YM_Color(0, 0, 0), 0, "black: entry 0, the first of several"},
      {YM_Color(1, 1, 1), 0, "nearest is black, first of several"},
      {YM_Color(255, 255, 255), 225, "white: cube corner before 245 and 255"},
      {YM_Color(0x80, 0x80, 0x80), 248, "exact grey entry"},
  };
  for (const Case& c : cases) EXPECT_EQ(sys.closest_index(c.colour), c.expect) << c.why;

  // Index 1 comes from a different palette. A colour's own index is a shortcut only when the
  // searched map has the same colour there; otherwise the full search decides.
  YM_Color red_at_1(1L, YM_Color_Map(37));  // red with index 1
  ASSERT_EQ(red_at_1.index(), 1);
  EXPECT_EQ(sys.closest_index(red_at_1), 190) << "entry 1 (800000) is no exact hit";
  YM_Color red_at_249(249L, sys);
  EXPECT_EQ(sys.closest_index(red_at_249), 249) << "its own exact index wins";

  YM_Color_Map empty;
  empty.clear();
  EXPECT_EQ(empty.closest_index(YM_Color()), -1);
}

TEST(Matching, ClosestIndexScoresAlpha) {
  YM_RGBA32 e[2] = {YM_RGBA32(10, 10, 10, 0), YM_RGBA32(10, 10, 10, 255)};
  YM_Color_Map m(2, e);
  // The two entries differ in alpha alone: 200 is 55 away from 255 but 200 away from 0, so entry 1
  // wins. Alpha 20 is nearer to 0 and picks entry 0.
  EXPECT_EQ(m.closest_index(YM_Color(10, 10, 10, 200)), 1);
  EXPECT_EQ(m.closest_index(YM_Color(10, 10, 10, 20)), 0);
}

TEST(Matching, MapsLongerThan256AreIndexedWithoutWrapping) {
  std::vector<YM_RGBA32> e(300, YM_RGBA32(0, 0, 0, 255));
  // An index cut to one byte would turn 280 into 24, which is a black entry, so the checks below
  // would notice the wrap.
  e[280] = YM_RGBA32(200, 100, 50, 255);
  YM_Color_Map m(300, e.data());
  const int i = m.closest_index(YM_Color(200, 100, 50));
  EXPECT_EQ(i, 280);
  EXPECT_TRUE(m.map(i) == YM_RGBA32(200, 100, 50, 255));
  EXPECT_TRUE(m.map(24) == YM_RGBA32(0, 0, 0, 255));
  // This takes the other path, where the colour brings its own index; that index must survive
  // above 255 as well.
  YM_Color own(280L, m);
  EXPECT_EQ(m.closest_index(own), 280);
}

TEST(Matching, MapToIndexModes) {
  YM_Color_Map sys(38);
  using M = YM_Color::YM_Color_Map_Mode;
  // The cube modes compute 36R + 6G + B without the offset of 10 that the cube has in palette 38,
  // so white gives 215 and not 225. The exact modes answer -1 unless the entry found equals the
  // colour, and an unknown mode also gives -1.
  struct Case {
    YM_RGBA32 c;
    M mode;
    int expect;
  } cases[] = {
      {YM_RGBA32(255, 255, 255, 255), YM_Color::kMapCube, 215},
      {YM_RGBA32(0, 0, 0, 255), YM_Color::kMapCubeExact, 0},       // entry 0 is black
      {YM_RGBA32(0, 0, 51, 255), YM_Color::kMapCubeExact, -1},     // cube 1, entry 1 is 800000
      {YM_RGBA32(0, 0, 51, 255), YM_Color::kMapNearestExact, 11},  // exact at 11
      {YM_RGBA32(1, 2, 3, 255), YM_Color::kMapNearestExact, -1},   // nearest is not exact
      {YM_RGBA32(1, 2, 3, 255), YM_Color::kMapNearest, 0},
      {YM_RGBA32(255, 0, 0, 255), YM_Color::kMapNearest, 190},
      {YM_RGBA32(0, 0, 0, 255), YM_Color::kMapNone, -1},
      {YM_RGBA32(0, 0, 0, 255), static_cast<M>(5), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(YM_Color::map_to_index(c.c, c.mode, sys), c.expect)
        << c.c.value() << " mode " << c.mode;

  // Plain cube mode never depends on the map's entries, so another palette and even an empty map
  // give 215. Nearest mode needs entries and answers -1 without them.
  YM_Color_Map idx(37);
  EXPECT_EQ(YM_Color::map_to_index(YM_RGBA32(255, 255, 255, 255), YM_Color::kMapCube, idx), 215);
  YM_Color_Map empty;
  empty.clear();
  EXPECT_EQ(YM_Color::map_to_index(YM_RGBA32(255, 255, 255, 255), YM_Color::kMapCube, empty), 215);
  EXPECT_EQ(YM_Color::map_to_index(YM_RGBA32(255, 255, 255, 255), YM_Color::kMapNearest, empty),
            -1);
}

// ---- kIndexColors --------------------------------------------------------------------

// Independent oracle in integer arithmetic: channel n of HSV is V - V*S*clamp(k), with
// k = (n + H/60) mod 6 and clamp(k) = max(0, min(k, 4 - k, 1)) (n = 5 red, 3 green, 1
// blue). Everything is kept in exact quarters and 1/160ths, and 255 * value / 160 is
// rounded half to even on integers.
int oracle_round(long num, long den) {
  // Needs num >= 0, since / and % truncate toward zero. For 255 * 80 / 160 the quotient is 127
  // with remainder 80, an exact half, and the odd 127 goes up to 128; 76.5 stays at the even 76.
  long q = num / den, r = num % den;
  if (2 * r > den || (2 * r == den && (q % 2) != 0)) ++q;
  return int(q);
}

COLORREF oracle_index_colour(int index) {
  const COLORREF fixed_low[10] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                  0xFF0000, 0xFF00FF, 0x000000, 0x989898, 0xC0C0C0};
  const COLORREF fixed_high[6] = {0x545454, 0x767676, 0x989898, 0xBBBBBB, 0xDDDDDD, 0xBBBBBB};
  if (index < 10) return fixed_low[index];
  if (index >= 250) return fixed_high[index - 250];
  // Entries 10 to 249 form 24 hues of 15 degrees (h) with ten shades each (k). Each pair of shades
  // shares one V; the even one has full saturation and the odd one half.
  const int j = index - 10, h = j / 10, k = j % 10;
  const int v20[5] = {20, 13, 10, 6, 3};  // V in twentieths
  const long v = v20[k / 2];
  const long s2 = (k % 2 == 0) ? 2 : 1;  // S in halves
  // In 1/160ths: V = 8 v; V*S*q/4 for q quarters = v * s2 * q.
  int ch[3];
  const int n_of[3] = {5, 3, 1};
  for (int c = 0; c < 3; ++c) {
    // Six is 24 quarters, hence the modulus. For index 33, h = 2, k = 3 and v = 13: red has q = 0
    // and 104/160, giving 166; green has q = 2 and 78/160, giving 124; blue has q = 4 and 52/160,
    // giving 83. Together that is 0x537CA6.
    const int kq = (4 * n_of[c] + h) % 24;  // k in quarters (hue/60 = h/4)
    int q = kq < 16 - kq ? kq : 16 - kq;
    if (q > 4) q = 4;
    if (q < 0) q = 0;
    // With s2 at most 2 and q at most 4 the subtrahend never exceeds 8 * v, so the value passed to
    // oracle_round is not negative.
    const long value160 = 8 * v - v * s2 * q;
    ch[c] = oracle_round(255 * value160, 160);
  }
  return COLORREF(ch[0]) | (COLORREF(ch[1]) << 8) | (COLORREF(ch[2]) << 16);
}

TEST(IndexColors, AllEntriesMatchTheExactOracle) {
  for (int i = 0; i < 256; ++i) EXPECT_EQ(kIndexColors[i], oracle_index_colour(i)) << "entry " << i;
}

TEST(IndexColors, ListedCheckValues) {
  struct Case {
    int i;
    COLORREF c;
  } cases[] = {{0, 0x000000},   {7, 0x000000},   {8, 0x989898},   {9, 0xC0C0C0},
               {10, 0x0000FF},  {11, 0x8080FF},  {12, 0x0000A6},  {16, 0x00004C},
               {21, 0x809FFF},  {33, 0x537CA6},  {50, 0x00FFFF},  {130, 0xFFFF00},
               {170, 0xFF0000}, {249, 0x181326}, {253, 0xBBBBBB}, {255, 0xBBBBBB}};
  // These literals bypass the oracle, so a mistake shared by the oracle and the table would still
  // show up here.
  for (const Case& c : cases) EXPECT_EQ(kIndexColors[c.i], c.c) << "entry " << c.i;
}

TEST(IndexColors, HalvesRoundToEven) {
  // V = 0.5: 127.5 -> 128; V = 0.3: 76.5 -> 76 (entries 14 and 16, pure red).
  EXPECT_EQ(kIndexColors[14] & 0xFF, 128u);
  // This entry separates the rounding rules: rounding halves up would give 77, whereas 127.5 in
  // entry 14 becomes 128 under either rule.
  EXPECT_EQ(kIndexColors[16] & 0xFF, 76u);
  // V = 1, S = 1 at 30 degrees: green is 127.5 -> 128.
  EXPECT_EQ((kIndexColors[30] >> 8) & 0xFF, 128u);
}

}  // namespace

// Text layout and text metrics behind TextOutA / GetTextExtentPoint32A /
// GetTextMetricsA, and the code-page-936 helpers of the font module.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/win/font_codes_p.h"
#include "platform/win/win_bridge_p.h"
#include "tests/win/font_test_support.h"

using namespace font_test;
using ym_win::detail::ContourPoint;
using ym_win::detail::layout_text;
using ym_win::detail::text_metrics;
using ym_win::detail::TextLayout;

namespace {

// Signed shoelace area of one layout contour, closed by the modulo. Layout points have y growing
// downwards, so the sign is the reverse of Shape::ring_area for the same outline. An empty contour
// gives 0.
double area_of(const std::vector<ContourPoint>& c) {
  double a = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const ContourPoint& p = c[i];
    const ContourPoint& q = c[(i + 1) % c.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

class TextLayoutTest : public FontTest {};

TEST_F(TextLayoutTest, GlyphsFollowFreeTypeInDevicePixels) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  // Must equal the size asked for in lf: a negative lfHeight is the em in pixels, so both views
  // have the same scale.
  const double em = 40;
  LOGFONTA lf = logfont("DejaVu Sans", -40, ANSI_CHARSET);
  TextLayout lay;
  ASSERT_TRUE(layout_text(lf, "Ob", 2, lay));
  FreeTypeGlyph o = freetype_glyph(kDejaVuSans, 0, U'O', em);
  FreeTypeGlyph b = freetype_glyph(kDejaVuSans, 0, U'b', em);
  ASSERT_TRUE(o.ok && b.ok);
  // The layout keeps the contours of the whole string in one list, so the counts of both glyphs
  // add up.
  ASSERT_EQ(static_cast<int>(lay.contours.size()), o.contours + b.contours);
  // Pen positions are whole pixels; the advance is the sum of rounded advances.
  EXPECT_EQ(lay.advance, std::round(o.advance) + std::round(b.advance));
  // y grows downwards: the flattened area has the opposite sign of FreeType's (y up),
  // and lies within 0.25 px of the true outline (area within perimeter * 0.25).
  double area = 0;
  double ymin = 1e9, ymax = -1e9, xmin = 1e9;
  for (const auto& c : lay.contours) {
    ASSERT_GE(c.size(), 3u);
    area += area_of(c);
    for (const ContourPoint& p : c) {
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
      xmin = std::min(xmin, p.x);
    }
  }
  // Moving a closed ring does not change its area, so the glyphs can be summed although the layout
  // places 'b' after the advance of 'O'.
  double ft_area = o.shape.area() + b.shape.area();
  EXPECT_NEAR(-area, ft_area, 0.02 * std::fabs(ft_area));
  // Flipping y turns FreeType's highest point into the smallest y here: a ymax of 30 would appear
  // as -30. The lowest point is handled the same way below.
  EXPECT_NEAR(ymin, -std::max(o.ymax, b.ymax), 0.25);
  EXPECT_NEAR(ymax, -std::min(o.ymin, b.ymin), 0.25);
  // Only 'O' counts for the left edge, because it starts at pen position 0 and 'b' lies to its
  // right.
  EXPECT_NEAR(xmin, o.xmin, 0.25);
  TEXTMETRICA tm{};
  ASSERT_TRUE(text_metrics(lf, tm));
  EXPECT_EQ(lay.ascent, tm.tmAscent);
  EXPECT_EQ(lay.descent, tm.tmDescent);
}

TEST_F(TextLayoutTest, GbkTextAndMissingCharacters) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  FONT_TEST_REQUIRE(kWqyMicroHei);
  // "中" in a CJK font: one character of two bytes.
  LOGFONTA cjk = logfont("WenQuanYi Micro Hei", -32, GB2312_CHARSET);
  TextLayout zh;
  // The count is in bytes, not characters: these two bytes are one character and must yield one
  // glyph.
  ASSERT_TRUE(layout_text(cjk, "\xD6\xD0", 2, zh));
  FreeTypeGlyph ft = freetype_glyph(kWqyMicroHei, 0, U'\u4E2D', 32);
  ASSERT_TRUE(ft.ok);
  EXPECT_EQ(static_cast<int>(zh.contours.size()), ft.contours);
  EXPECT_EQ(zh.advance, std::round(ft.advance));
  // The same character in a Latin font comes from the CJK default face.
  LOGFONTA latin = logfont("DejaVu Sans", -32, ANSI_CHARSET);
  TextLayout linked;
  ASSERT_TRUE(layout_text(latin, "\xD6\xD0", 2, linked));
  // Both requests use a 32 pixel em, so a glyph taken from the default CJK face must match in
  // contour count and advance.
  EXPECT_EQ(linked.contours.size(), zh.contours.size());
  EXPECT_EQ(linked.advance, zh.advance);
  // A lead byte cut off at the end, and an unassigned code: no crash; the unassigned
  // code shows the missing-glyph box and advances.
  TextLayout cut;
  // Only success is required for the cut-off lead byte; what is drawn for it is left open.
  EXPECT_TRUE(layout_text(latin, "A\xD6", 2, cut));
  TextLayout bad;
  EXPECT_TRUE(layout_text(latin, "\xFF\xFF", 2, bad));
  EXPECT_GT(bad.advance, 0);
  // Empty text: the font's ascent and descent, no contours.
  TextLayout empty;
  // A null text pointer is accepted together with a count of 0. The ascent must still be filled
  // in, so that an empty string has a height.
  EXPECT_TRUE(layout_text(latin, nullptr, 0, empty));
  EXPECT_TRUE(empty.contours.empty());
  EXPECT_EQ(empty.advance, 0);
  EXPECT_GT(empty.ascent, 0);
}

TEST_F(TextLayoutTest, WidthAndSimulatedStyles) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  // WenQuanYi has one weight and no italic: bold and italic are simulated.
  FONT_TEST_REQUIRE(kWqyMicroHei);
  LOGFONTA plain = logfont("WenQuanYi Micro Hei", -40, GB2312_CHARSET);
  // The regular 'H' is the reference for both the bold and the italic comparison below.
  TextLayout a;
  ASSERT_TRUE(layout_text(plain, "H", 1, a));
  TextLayout bold;
  ASSERT_TRUE(
      layout_text(logfont("WenQuanYi Micro Hei", -40, GB2312_CHARSET, FW_BOLD), "H", 1, bold));
  double area_plain = 0, area_bold = 0;
  // Absolute values make the comparison independent of contour direction. This works for 'H'
  // because it has no hole; a hole would be added instead of subtracted.
  for (const auto& c : a.contours) area_plain += std::fabs(area_of(c));
  for (const auto& c : bold.contours) area_bold += std::fabs(area_of(c));
  // Bold must cover at least a tenth more area, so a request that is silently drawn in the regular
  // weight fails.
  EXPECT_GT(area_bold, area_plain * 1.1);
  EXPECT_GE(bold.advance, a.advance);
  TextLayout italic;
  ASSERT_TRUE(layout_text(logfont("WenQuanYi Micro Hei", -40, GB2312_CHARSET, FW_NORMAL, 1), "H", 1,
                          italic));
  // Looks for the leftmost point more than 20 pixels above the baseline, which is the upper half
  // of the 40 pixel em since y is negative there. A slant moves that point right, while points
  // near the baseline would hardly show it.
  double top_x_plain = 1e9, top_x_italic = 1e9;
  for (const auto& c : a.contours)
    for (const auto& p : c)
      if (p.y < -20) top_x_plain = std::min(top_x_plain, p.x);
  for (const auto& c : italic.contours)
    for (const auto& p : c)
      if (p.y < -20) top_x_italic = std::min(top_x_italic, p.x);
  EXPECT_GT(top_x_italic, top_x_plain + 3) << "the upper part leans right";
  TEXTMETRICA tm{};
  // The metrics report the style that was asked for, even though the face itself has neither bold
  // nor italic.
  ASSERT_TRUE(text_metrics(logfont("WenQuanYi Micro Hei", -40, GB2312_CHARSET, FW_BOLD, 1), tm));
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmItalic, 1);
}

// A positive height is the cell, a negative one the em, and 0 the default; a width of 0 means
// natural proportions. The name becomes part of the test name, so it must be unique and made of
// letters, digits or underscores.
struct MetricsCase {
  const char* name;
  LONG height;
  LONG width;
};
const MetricsCase kMetrics[] = {
    {"Cell12", 12, 0}, {"Cell100", 100, 0}, {"Em16", -16, 0},  {"Em100", -100, 0},
    {"Default", 0, 0}, {"Narrow", -40, 8},  {"Wide", -40, 60},
};

class TextMetrics : public FontTest, public ::testing::WithParamInterface<MetricsCase> {};

TEST_P(TextMetrics, FollowTheHeightConventions) {
  const MetricsCase& c = GetParam();
  FONT_TEST_REQUIRE(kDejaVuSans);
  LOGFONTA lf = logfont("DejaVu Sans", c.height, ANSI_CHARSET, FW_NORMAL, 0, 0, c.width);
  TEXTMETRICA tm{};
  ASSERT_TRUE(text_metrics(lf, tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The internal leading is what the cell has beyond the em, so the em recovered below as height
  // minus leading cannot exceed the cell.
  EXPECT_GE(tm.tmInternalLeading, 0);
  // A cell height must be met exactly, while an em height may be off by one through rounding: for
  // -16, height minus leading may be 15 to 17.
  if (c.height > 0) EXPECT_EQ(tm.tmHeight, c.height);
  if (c.height < 0) EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, -c.height, 1);
  if (c.height == 0) EXPECT_EQ(tm.tmHeight, 16) << "the documented default cell height";
  if (c.width != 0) EXPECT_NEAR(tm.tmAveCharWidth, c.width, 1);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_FIXED_PITCH | TMPF_TRUETYPE),
            TMPF_FIXED_PITCH | TMPF_TRUETYPE)
      << "variable pitch (the inverted bit set) TrueType font";
  EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
  // The layout of a wide or narrow font moves by the scaled advances.
  TextLayout lay, natural;
  ASSERT_TRUE(layout_text(lf, "MMMM", 4, lay));
  // Same height with the natural width, as the base for the ratio. Four equal letters make the
  // advance long enough to compare.
  ASSERT_TRUE(layout_text(logfont("DejaVu Sans", c.height), "MMMM", 4, natural));
  // The two requests also differ in charset, ANSI against the default, and that must not change
  // the advance.
  if (c.width == 0) EXPECT_EQ(lay.advance, natural.advance);
  if (c.width > 0) {
    TEXTMETRICA base{};
    ASSERT_TRUE(text_metrics(logfont("DejaVu Sans", c.height), base));
    // The advance must grow by the same factor as the average width. If the natural average were
    // 20, a width of 60 would ask for a ratio of 3; the tolerance leaves room for whole-pixel
    // advances.
    EXPECT_NEAR(lay.advance / natural.advance, static_cast<double>(c.width) / base.tmAveCharWidth,
                0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(DejaVuSans, TextMetrics, ::testing::ValuesIn(kMetrics),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLayoutTest, MonospaceAndCjkMetrics) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  FONT_TEST_REQUIRE(kWqyMicroHei);
  TEXTMETRICA mono{};
  ASSERT_TRUE(text_metrics(logfont("DejaVu Sans Mono", -20), mono));
  EXPECT_EQ(mono.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch clears the inverted bit";
  EXPECT_EQ(mono.tmPitchAndFamily & 0xF0, FF_MODERN);
  // In a fixed-pitch face the average and the widest character must be the same width.
  EXPECT_EQ(mono.tmAveCharWidth, mono.tmMaxCharWidth);
  TEXTMETRICA cjk{};
  ASSERT_TRUE(text_metrics(logfont("WenQuanYi Micro Hei", -20, DEFAULT_CHARSET), cjk));
  // The request names no particular charset, so the answer has to come from the font that was
  // chosen.
  EXPECT_EQ(cjk.tmCharSet, GB2312_CHARSET);
}

// ---- Code page 936 helpers -------------------------------------------------------

TEST(FontCodes, CodePage936Codes) {
  using ym_win::detail::gbk_code_to_unicode;
  // A two-byte code holds the lead byte in the high half, so D6 D0 is 0xD6D0. An answer of 0 means
  // no character, and code 0 gives 0 as well. 0x4141 fails because 0x41 is no lead byte, and
  // 0x10041 must not be cut down to 0x41.
  struct Case {
    std::uint32_t code;
    char32_t ch;
  } cases[] = {
      {0x41, U'A'},        {0x00, 0},           {0x7F, 0x7F},        {0x80, U'\u20AC'},
      {0x81, 0},           {0xFF, 0},           {0xD6D0, U'\u4E2D'}, {0xB9FA, U'\u56FD'},
      {0xA1A1, U'\u3000'}, {0x8140, U'\u4E02'}, {0xD67F, 0},         {0xFFFF, 0},
      {0x4141, 0},         {0x10041, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(gbk_code_to_unicode(c.code), c.ch) << std::hex << c.code;
}

TEST(FontCodes, CharacterCodesOfGbkText) {
  // count is how many bytes are available and used how many the call must consume. Where a plain
  // letter follows an escape the literal is split, because "\x80A" would be read as one longer hex
  // escape.
  struct Case {
    const char* what;
    const char* bytes;
    int count;
    int used;
    std::uint32_t code;
  } cases[] = {
      {"ASCII", "A", 1, 1, 0x41},
      {"two-byte character", "\xD6\xD0", 2, 2, 0xD6D0},
      {"trail byte that looks like a letter", "\x81\x41", 2, 2, 0x8141},
      {"euro sign stands alone",
       "\x80"
       "A",
       2, 1, 0x80},
      {"0xFF stands alone",
       "\xFF"
       "A",
       2, 1, 0xFF},
      {"lead byte at the end", "\xD6", 1, 1, 0xD6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each row, so a call that fails to set the code cannot pass on the value of the row
    // before.
    std::uint32_t code = 0;
    // The bytes go in as unsigned char, since plain char may be signed and 0xD6 would then be
    // negative.
    EXPECT_EQ(ym_win::detail::next_gbk_code(reinterpret_cast<const unsigned char*>(c.bytes),
                                            c.count, code),
              c.used);
    EXPECT_EQ(code, c.code);
  }
}

TEST(FontCodes, Utf16NamesToGbk) {
  std::string out;
  // Big-endian units 0x4E2D and 0x0041, a Chinese character followed by 'A', so one name mixes
  // two-byte and one-byte output.
  const unsigned char zhong[] = {0x4E, 0x2D, 0x00, 0x41};
  ASSERT_TRUE(ym_win::detail::utf16be_to_gbk(zhong, sizeof zhong, out));
  EXPECT_EQ(out,
            "\xD6\xD0"
            "A");
  // Three bytes end in the middle of a unit; the whole name is refused rather than converted up to
  // that point.
  const unsigned char odd[] = {0x4E, 0x2D, 0x00};
  EXPECT_FALSE(ym_win::detail::utf16be_to_gbk(odd, sizeof odd, out));
  // A high surrogate with no low one after it is not a character. The pair further down is well
  // formed, 0xD83D 0xDE00 being U+1F600, and must be refused for a different reason.
  const unsigned char lone_surrogate[] = {0xD8, 0x00};
  EXPECT_FALSE(ym_win::detail::utf16be_to_gbk(lone_surrogate, sizeof lone_surrogate, out));
  const unsigned char emoji[] = {0xD8, 0x3D, 0xDE, 0x00};  // no GBK form
  EXPECT_FALSE(ym_win::detail::utf16be_to_gbk(emoji, sizeof emoji, out));
  // The first conversion left text in out, so this fails unless a refused conversion empties it.
  EXPECT_TRUE(out.empty());
}

}  // namespace

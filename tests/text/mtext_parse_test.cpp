// The format-code reader of multi-line text: pieces and their states from formatted
// strings, the codes' bad input (bounds, out-of-range colours, unusable numbers, refused
// font names, GBK trail bytes that look like code characters), the first-group strip
// and the line-break conversion.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ym_color_map.h"
#include "tests/support/test_support.h"
#include "text/ym_mtext_parse.h"

using ym_mtext::parse;
using ym_mtext::Piece;

namespace {

// The colour passed in for the entity. It shows up in a piece when no colour code applies or when
// a code is refused.
constexpr long kEntity = 0x123456;

// Keeps only the texts, so the cutting rules can be compared without the states.
std::vector<std::string> texts(const std::vector<Piece>& pieces) {
  std::vector<std::string> out;
  for (const Piece& p : pieces) out.push_back(p.text);
  return out;
}

struct Cut_Case {
  const char* name;
  const char* input;
  std::vector<std::string> pieces;
};

void PrintTo(const Cut_Case& c, std::ostream* os) {
  *os << c.name;
}

// An escaped byte joins the piece around it, while a space run, a line break, a brace or a
// two-byte character ends it. A code that lacks its semicolon swallows the rest: "ab\H5" leaves
// only "ab". Bytes are read in pairs after a lead byte, so the braces in "\x81{\x81}" are no group
// marks.
const Cut_Case kCuts[] = {
    {"WordsAndASpace", "abc def", {"abc", " ", "def"}},
    {"SpaceRunIsOnePiece", "a   b", {"a", "   ", "b"}},
    {"LineBreak", "a\\Pb", {"a", "\n", "b"}},
    {"TwoByteCharactersApart", "x\xB0\xA1\xB0\xA2y", {"x", "\xB0\xA1", "\xB0\xA2", "y"}},
    {"LoneLeadByteAtTheEnd", "ab\xB0", {"ab", "\xB0"}},
    {"BracesEndPieces", "a{b}c", {"a", "b", "c"}},
    {"EscapedBytes", "a\\\\b\\{c", {"a\\b{c"}},
    {"UnicodeEscapeKept", "a\\U+0041b", {"a\\U+0041b"}},
    {"TrailingBackslashDropped", "ab\\", {"ab"}},
    {"OtherLetterIsKept", "\\Sab", {"Sab"}},
    {"CodesAreNotText", "\\A1;\\T2;\\t3;\\Lx", {"x"}},
    {"CutCodeEndsTheText", "ab\\H5", {"ab"}},
    {"CutFontEndsTheText", "ab\\Fname|c", {"ab"}},
    {"TrailBraceIsPartOfTheCharacter", "\x81{\x81}", {"\x81{", "\x81}"}},
    {"Empty", "", {}},
};

class Mtext_Cuts : public ::testing::TestWithParam<Cut_Case> {};

TEST_P(Mtext_Cuts, PiecesAsTheRulesCutThem) {
  EXPECT_EQ(texts(parse(GetParam().input, 2.5, kEntity)), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Strings, Mtext_Cuts, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mtext_Parse, HeightsWidthsAndTheResetOfAGroupEnd) {
  // "{\H5;big}small" as a build parses it: the leading "{\H5;" is dropped.
  const char* text = "{\\H5;big}small";
  const char* parsed = ym_mtext::strip_first_group(text);
  EXPECT_STREQ(parsed, "big}small");
  auto p = parse(parsed, 2.5, kEntity);
  ASSERT_EQ(p.size(), 2u);
  // The code went with the stripped opening, so "big" has the height passed in and not 5. The
  // brace left behind still ends a piece.
  EXPECT_DOUBLE_EQ(p[0].state.height, 2.5);
  EXPECT_DOUBLE_EQ(p[1].state.height, 2.5);

  p = parse("x\\H2x;y", 2.5, kEntity);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(p[0].state.height, 2.5);
  EXPECT_DOUBLE_EQ(p[1].state.height, 5.0);

  p = parse("\\H4;\\W0.5;a}b", 2.5, kEntity);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(p[0].state.height, 4.0);
  EXPECT_DOUBLE_EQ(p[0].state.width_factor, 0.5);
  EXPECT_DOUBLE_EQ(p[1].state.height, 2.5) << "a group end resets the height";
  EXPECT_DOUBLE_EQ(p[1].state.width_factor, 1.0);

  // An absolute height follows the code scale; a relative one multiplies what is current.
  p = parse("\\H2;a\\H2x;b", 2.5, kEntity, 3.0);
  ASSERT_EQ(p.size(), 2u);
  // The absolute 2 is multiplied by the code scale 3.0 and gives 6. The relative 2x then doubles
  // that to 12; applying the scale again would give 36.
  EXPECT_DOUBLE_EQ(p[0].state.height, 6.0);
  EXPECT_DOUBLE_EQ(p[1].state.height, 12.0);
}

TEST(Mtext_Parse, ColoursAndFonts) {
  auto p = parse("\\C1;red\\C5;blue", 2.5, kEntity);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].state.colour, 0x0000FF);
  EXPECT_EQ(p[1].state.colour, static_cast<long>(kIndexColors[5]));
  // A closing brace without an opening one is accepted and leaves the colour of the entity in
  // force.
  EXPECT_EQ(parse("}a", 2.5, kEntity)[0].state.colour, kEntity);

  // \F names get ".shx" unless they already end in it, and \f names are faces, cut at the first
  // "|" and marked as ttf.
  p = parse("\\FROMANS;a\\Fsimplex.shx;b\\fSimHei|b0|i0;c", 2.5, kEntity);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].state.font, "ROMANS.shx");
  EXPECT_FALSE(p[0].state.ttf);
  EXPECT_EQ(p[1].state.font, "simplex.shx");
  EXPECT_EQ(p[2].state.font, "SimHei");
  EXPECT_TRUE(p[2].state.ttf);
  EXPECT_EQ(parse("a", 2.5, kEntity)[0].state.font, ym_mtext::kDefaultFont);

  EXPECT_STREQ(ym_mtext::face_table_file("simhei"), "SIMHEI.TTF");
  EXPECT_STREQ(ym_mtext::face_table_file("Simsun (Founder Extended)"), "SURSONG.TTF");
  EXPECT_EQ(ym_mtext::face_table_file("Nowhere"), nullptr);
}

// The state that the single piece "a" should have after the code before it; for a refused code,
// that is the state from before the code.
struct Bad_Case {
  const char* name;
  const char* input;
  double height;
  double width;
  long colour;
  const char* font;
};

void PrintTo(const Bad_Case& c, std::ostream* os) {
  *os << c.name;
}

// A refused value must leave the current state alone, which need not be the starting one. In
// OverflowingRelative the first height is accepted, then 1e300 * 1e300 exceeds the range of a
// double, so 1e300 stays.
const Bad_Case kBad[] = {
    {"ColourAboveTheTable", "\\C256;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"NegativeColour", "\\C-1;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"ColourWithoutDigits", "\\C;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"HugeColour", "\\C99999999999999999999;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"ZeroHeight", "\\H0;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"NegativeHeight", "\\H-3;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"NotANumberHeight", "\\Hnan;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"InfiniteHeight", "\\H1e999;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"OverflowingRelative", "\\H1e300;\\H1e300x;a", 1e300, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"ZeroWidth", "\\W0;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"TextWidth", "\\Wabc;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"FontWithFolder", "\\Fa/b;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"FontWithBackslash", "\\F..\\x;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"FontGoingUp", "\\F..;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"FaceWithDrive", "\\fc:x;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    {"EmptyFont", "\\F;a", 2.5, 1.0, kEntity, ym_mtext::kDefaultFont},
    // A trail byte "\" inside a two-byte character of the name is no separator, and trail
    // bytes ";" or "|" do not end it.
    {"TrailBackslashInAName", "\\F\x81\\x;a", 2.5, 1.0, kEntity, "\x81\\x.shx"},
    {"TrailSemicolonInAName", "\\F\x81;x;a", 2.5, 1.0, kEntity, "\x81;x.shx"},
};

class Mtext_Bad_Input : public ::testing::TestWithParam<Bad_Case> {};

TEST_P(Mtext_Bad_Input, KeepsTheStateOrReadsTheCharacterWhole) {
  const Bad_Case& c = GetParam();
  const auto p = parse(c.input, 2.5, kEntity);
  // One piece holding just "a" shows that a refused code is still consumed up to its semicolon and
  // does not leak into the text.
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].text, "a");
  EXPECT_DOUBLE_EQ(p[0].state.height, c.height);
  EXPECT_DOUBLE_EQ(p[0].state.width_factor, c.width);
  EXPECT_EQ(p[0].state.colour, c.colour);
  EXPECT_EQ(p[0].state.font, c.font);
}

INSTANTIATE_TEST_SUITE_P(Codes, Mtext_Bad_Input, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Text and names over their bounds are treated differently: a long run is cut into several pieces
// that join up again, while a name of 300 bytes is refused whole, since a shortened one would mean
// another font.
TEST(Mtext_Parse, LongPiecesAndNamesAreBounded) {
  const std::string run(2000, 'a');
  const auto p = parse(run.c_str(), 2.5, kEntity);
  std::string joined;
  for (const Piece& piece : p) {
    EXPECT_LE(piece.text.size(), static_cast<std::size_t>(ym_mtext::kMaxPieceBytes));
    joined += piece.text;
  }
  EXPECT_EQ(joined, run) << "a long piece is cut, nothing is lost";

  const std::string long_name = "\\F" + std::string(300, 'n') + ";a";
  EXPECT_EQ(parse(long_name.c_str(), 2.5, kEntity)[0].state.font, ym_mtext::kDefaultFont);
}

TEST(Mtext_Parse, NumbersReadInTheCLocale) {
  // The guard lasts for the test and its destructor puts the locale back, also when the skip
  // returns early.
  darvo_test::Decimal_Comma_Numbers comma;
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale";
  const auto p = parse("\\H2.5x;a\\W0.75;b", 2.0, kEntity);
  ASSERT_EQ(p.size(), 2u);
  // A reader that follows the locale would stop at the point and take 2 from "2.5x". The right
  // result is 2.0 * 2.5 = 5.0.
  EXPECT_DOUBLE_EQ(p[0].state.height, 5.0);
  EXPECT_DOUBLE_EQ(p[1].state.width_factor, 0.75);
}

TEST(Mtext_Parse, FirstGroupStripAndLineBreakConversion) {
  EXPECT_STREQ(ym_mtext::strip_first_group("abc;d"), "abc;d") << "no group";
  EXPECT_STREQ(ym_mtext::strip_first_group("{abc"), "{abc") << "no semicolon";
  // The first semicolon is the second half of a character begun by \x81, so the strip ends at the
  // next one, after x.
  EXPECT_STREQ(ym_mtext::strip_first_group("{\x81;x;y}"), "y}") << "trail byte stepped over";

  struct {
    const char* in;
    const char* out;
  } const kConversions[] = {
      {"a\\Pb\\P", "a\r\nb\r\n"},
      {"a\\\\Pb", "a\\\\Pb"},  // an escaped backslash and a P
      {"\x81\\P", "\x81\\P"},  // the backslash is a trail byte
      {"\\", "\\"},
  };
  for (const auto& c : kConversions) {
    std::string s = c.in;
    // Works in place on the string and writes "\r\n", whereas parse() gives a line break as a
    // piece holding "\n".
    ym_mtext::convert_line_breaks(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

}  // namespace

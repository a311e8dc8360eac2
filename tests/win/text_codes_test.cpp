// The shared text conventions: GBK-aware ASCII case folding and comparison, and the
// conversions between GBK, UTF-8 and UTF-16.
#include "platform/win/text_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ym_win::gbk_icompare;
using ym_win::gbk_iequal;
using ym_win::gbk_iless;
using ym_win::gbk_istarts_with;
using ym_win::gbk_lower;
using ym_win::gbk_upper;

// Reduces a comparison result to -1, 0 or 1, so that the tests depend on its sign and not on its
// size.
int sign(int v) {
  return (v > 0) - (v < 0);
}

// ---- Folding and comparison --------------------------------------------------------

TEST(TextCodes, CompareFoldsAsciiLettersOutsideTwoByteCharacters) {
  // Bytes are paired from the left: a lead byte takes the next byte with it if that can be a trail
  // byte, and neither is folded. In "\x81\x81Q" the second 0x81 is thus a trail byte and Q stands
  // alone and folds. Some literals are split in two because a hex escape would otherwise take the
  // following "A" as another digit.
  struct Case {
    const char* what;
    std::string a;
    std::string b;
    int order;  // sign of gbk_icompare(a, b)
  } cases[] = {
      {"ASCII letters", "Layer", "LAYER", 0},
      {"ASCII order after folding", "abc", "ABD", -1},
      {"digits and marks are exact", "a-1", "A_1", -1},
      {"empty", "", "", 0},
      {"empty before text", "", "a", -1},
      {"shorter first", "wall", "WALLS", -1},
      {"GBK trail 0x41 vs 0x61", "\x81\x41", "\x81\x61", -1},
      {"GBK trail 0x5A vs 0x7A", "\xB2\x5A", "\xB2\x7A", -1},
      {"GBK lead bytes 0x20 apart", "\xC1\xA2", "\xE1\xA2", -1},
      {"same GBK character", "\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4", 0},
      {"letter before a GBK character", "A\x81\x41", "a\x81\x41", 0},
      {"letter after a GBK character", "\x81\x41Z", "\x81\x41z", 0},
      {"trail byte 0x81 is not a lead", "\x81\x81Q", "\x81\x81q", 0},
      {"only one trail byte is taken", "\x81\x41\x41", "\x81\x41\x61", 0},
      {"trailing lone lead byte", "AB\x81", "ab\x81", 0},
      {"lone lead against a character", "\x81", "\x81\x41", -1},
      {"0x80 stands alone (euro)",
       "\x80"
       "A",
       "\x80"
       "a",
       0},
      {"0xFF stands alone",
       "\xFF"
       "A",
       "\xFF"
       "a",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sign(gbk_icompare(c.a, c.b)), c.order);
    // Swapping the arguments must flip the sign; a comparison that breaks this would give a sort
    // or an ordered map an inconsistent order.
    EXPECT_EQ(sign(gbk_icompare(c.b, c.a)), -c.order);
    EXPECT_EQ(gbk_iequal(c.a, c.b), c.order == 0);
    // The overload for C strings must agree with the one for std::string.
    EXPECT_EQ(gbk_iequal(c.a.c_str(), c.b.c_str()), c.order == 0);
    EXPECT_EQ(gbk_iless(c.a, c.b), c.order < 0);
    // Equal texts, and only those, fold to the same bytes.
    EXPECT_EQ(gbk_lower(c.a) == gbk_lower(c.b), c.order == 0);
    // Folding up must separate the same texts as folding down, so either form can serve as a
    // lookup key.
    EXPECT_EQ(gbk_upper(c.a) == gbk_upper(c.b), c.order == 0);
  }
}

// A null text differs from an empty one: two nulls are not equal, while two empty texts are.
TEST(TextCodes, NullTextsMatchNothing) {
  EXPECT_FALSE(gbk_iequal(static_cast<const char*>(nullptr), "a"));
  EXPECT_FALSE(gbk_iequal("a", static_cast<const char*>(nullptr)));
  EXPECT_FALSE(gbk_iequal(static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)));
  EXPECT_TRUE(gbk_iequal("", ""));
}

TEST(TextCodes, FoldChangesLettersOnly) {
  // The byte 0x41 after 0x81 is half of a character and stays, while the Z after the pair becomes
  // z.
  EXPECT_EQ(gbk_lower("ABC\x81\x41Z-9"), "abc\x81\x41z-9");
  EXPECT_EQ(gbk_upper("abc\x81\x61z-9"), "ABC\x81\x61Z-9");
  // A lead byte with nothing after it is copied through unchanged.
  EXPECT_EQ(gbk_lower("A\x81"), "a\x81");
  EXPECT_EQ(gbk_lower(""), "");
}

TEST(TextCodes, PrefixesEndOnCharacterBoundaries) {
  EXPECT_TRUE(gbk_istarts_with("\xCB\xCE\xCC\xE5 & X (TrueType)", "\xCB\xCE\xCC\xE5"));
  EXPECT_TRUE(gbk_istarts_with("Arial Bold (TrueType)", "arial"));
  EXPECT_TRUE(gbk_istarts_with("abc", ""));
  // A prefix that ends inside a two-byte character does not match.
  EXPECT_FALSE(gbk_istarts_with("\xCB\xCE\xCC\xE5", "\xCB\xCE\xCC"));
  EXPECT_FALSE(gbk_istarts_with("\x81\x61x", "\x81\x41"));
  EXPECT_FALSE(gbk_istarts_with("Ar", "Arial"));
}

// ---- Conversion --------------------------------------------------------------------

TEST(TextCodes, ConversionsRoundTrip) {
  // One text in three encodings. The loop converts between GBK and each of the other two in both
  // directions, so a case must have an exact GBK form.
  struct Case {
    const char* what;
    std::string gbk;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"empty", "", u"", ""},
      {"ASCII", "Layer 0", u"Layer 0", "Layer 0"},
      {"two Chinese characters", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"euro sign of code page 936", "\x80", u"\u20AC", "\xE2\x82\xAC"},
      {"trail byte that looks like A", "\x81\x41", u"\u4E04", "\xE4\xB8\x84"},
      {"mixed", "A\xD6\xD0z", u"A\u4E2Dz", "A\xE4\xB8\xADz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old content must be replaced, not appended to; for the empty text this is the only thing
    // that shows the output was written.
    std::u16string wide = u"junk";
    ASSERT_TRUE(ym_win::gbk_to_utf16(c.gbk, wide));
    EXPECT_EQ(wide, c.utf16);
    std::string bytes = "junk";
    ASSERT_TRUE(ym_win::utf16_to_gbk(c.utf16, bytes));
    EXPECT_EQ(bytes, c.gbk);
    ASSERT_TRUE(ym_win::gbk_to_utf8(c.gbk, bytes));
    EXPECT_EQ(bytes, c.utf8);
    ASSERT_TRUE(ym_win::utf8_to_gbk(c.utf8, bytes));
    EXPECT_EQ(bytes, c.gbk);
  }
  // A long text needs more than a small fixed buffer.
  std::string long_gbk;
  // 5000 characters are 10000 bytes in GBK and, at three bytes each, 15000 in UTF-8, so the output
  // is longer than the input.
  for (int i = 0; i < 5000; ++i) long_gbk += "\xD6\xD0";
  std::string utf8, back;
  ASSERT_TRUE(ym_win::gbk_to_utf8(long_gbk, utf8));
  EXPECT_EQ(utf8.size(), 15000u);
  ASSERT_TRUE(ym_win::utf8_to_gbk(utf8, back));
  EXPECT_EQ(back, long_gbk);
}

// A failed conversion returns false and empties its output. The "A" ahead of some of the bad bytes
// checks that the part already converted is not left behind.
TEST(TextCodes, InvalidSequencesFailCleanly) {
  struct Bytes {
    const char* what;
    std::string text;
  };
  const Bytes bad_gbk[] = {
      {"lone lead byte at the end", "A\xD6"},
      {"0xFF", "\xFF"},
      {"trail byte 0x7F", "\x81\x7F"},
      {"trail byte below 0x40", "\x81\x20"},
  };
  for (const Bytes& b : bad_gbk) {
    SCOPED_TRACE(b.what);
    std::u16string wide = u"junk";
    EXPECT_FALSE(ym_win::gbk_to_utf16(b.text, wide));
    EXPECT_TRUE(wide.empty());
    std::string utf8 = "junk";
    EXPECT_FALSE(ym_win::gbk_to_utf8(b.text, utf8));
    EXPECT_TRUE(utf8.empty());
  }
  const Bytes bad_utf8[] = {
      {"truncated sequence", "A\xE4\xB8"},
      {"invalid byte", "\xFF"},
      {"overlong form", "\xC0\xAF"},
      {"character GBK lacks", "\xF0\x9F\x98\x80"},  // U+1F600
  };
  for (const Bytes& b : bad_utf8) {
    SCOPED_TRACE(b.what);
    std::string gbk = "junk";
    EXPECT_FALSE(ym_win::utf8_to_gbk(b.text, gbk));
    EXPECT_TRUE(gbk.empty());
  }
  // A high surrogate without its partner, a low one without its partner, and a valid pair whose
  // character GBK lacks.
  const std::u16string bad_utf16[] = {u"A\xD800", u"\xDC00z", u"\U0001F600"};
  for (const std::u16string& w : bad_utf16) {
    std::string gbk = "junk";
    EXPECT_FALSE(ym_win::utf16_to_gbk(w, gbk));
    EXPECT_TRUE(gbk.empty());
  }
}

// Drives the converter by hand. A step moves the source and target pointers and lowers both counts
// as it goes, so after a stop they tell exactly where the input failed and where output continues.
TEST(TextCodes, ConverterStepsStopAtTheOffendingBytes) {
  // The target encoding comes first and the source second: this one reads GBK and writes UTF-16.
  ym_win::Text_Converter cv(ym_win::Text_Encoding::utf16, ym_win::Text_Encoding::gbk);
  ASSERT_TRUE(cv.ok());
  // Split so that the B is not read as a further digit of the hex escape \xFF.
  const std::string in =
      "A\xFF"
      "B\xD6";
  const char* src = in.data();
  std::size_t left = in.size();
  char16_t buf[8] = {};
  char* dst = reinterpret_cast<char*>(buf);
  std::size_t room = sizeof buf;
  EXPECT_EQ(cv.step(src, left, dst, room), ym_win::Text_Converter::Step::invalid);
  EXPECT_EQ(src, in.data() + 1);
  EXPECT_EQ(buf[0], u'A');
  // The step stops on the bad byte without consuming it, so the caller has to skip it and reset
  // the converter before going on.
  ++src;
  --left;
  cv.reset();
  // A lead byte at the end of the input is reported as incomplete, not invalid, since more input
  // could finish the character. The target was not rewound, so B lands in buf[1].
  EXPECT_EQ(cv.step(src, left, dst, room), ym_win::Text_Converter::Step::incomplete);
  EXPECT_EQ(src, in.data() + 3);
  EXPECT_EQ(buf[1], u'B');
  // Too little room: the step converts what fits and asks for more.
  const std::string two = "\xD6\xD0\xCE\xC4";
  src = two.data();
  left = two.size();
  dst = reinterpret_cast<char*>(buf);
  // Room is counted in bytes: 2 bytes hold one UTF-16 unit, so one of the two characters fits and
  // its 2 source bytes are used up.
  room = 2;
  EXPECT_EQ(cv.step(src, left, dst, room), ym_win::Text_Converter::Step::output_full);
  EXPECT_EQ(left, 2u);
  // Refilling the room is enough, because the source and target already point at the second
  // character.
  room = 2;
  EXPECT_EQ(cv.step(src, left, dst, room), ym_win::Text_Converter::Step::done);
  EXPECT_EQ(buf[0], u'\u4E2D');
  EXPECT_EQ(buf[1], u'\u6587');
}

}  // namespace

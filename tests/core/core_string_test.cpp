// Strings: kinds, widening and narrowing, embedded NULs, GBK bytes, UTF-16 input,
// comparison and the static helpers.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "core/ym_string.h"

namespace {

// The char results use all bits set for true. The cast keeps the comparison right where char is
// signed.
constexpr char kTrue = static_cast<char>(0xFF);

// GBK bytes of "图层" ("layer"), written as escapes.
const unsigned char kGbkLayer[] = {0xCD, 0xBC, 0xB2, 0xE3, 0x00};

// One constructed value with what it must report. Kind 0 holds no text, kind 1 holds bytes, and
// kind 2 holds 16-bit units such as 0x56FE that do not fit in a byte.
struct KindCase {
  const char* name;
  YM_String value;
  int kind;
  int len;
  // Whether ascii() answers a buffer: so for kind 1 here, while kinds 0 and 2 give null.
  bool has_ascii;
};
// Prints the case name on failure, as the struct has no stream operator of its own.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class Kinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kinds, KindLengthAndBuffers) {
  const KindCase& c = GetParam();
  EXPECT_EQ(c.value.kind, c.kind);
  EXPECT_EQ(c.value.length(), c.len);
  EXPECT_EQ(c.value.reserved, 0);
  EXPECT_EQ(c.value.ascii() != nullptr, c.has_ascii);
  // The member is_ascii() follows the kind, not the byte values: the GBK case answers true
  // although its bytes are above 0x7F.
  EXPECT_EQ(c.value.is_ascii(), c.kind == 1 ? kTrue : 0);
}

// Ends with a zero unit, because the constructor without a count has to find the end itself.
const unsigned short kUnitsAB[] = {'A', 'B', 0};
const unsigned short kUnitsWide[] = {'A', 0x56FE, 0};  // 'A' and a CJK unit

// Empty, null, zero-count and negative-count input all end up as kind 0. Units that fit are
// narrowed to bytes, so 'A', 'B' gives kind 1, while one CJK unit keeps the whole string at kind
// 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Kinds,
    ::testing::Values(KindCase{"default", YM_String(), 0, 0, false},
                      KindCase{"empty_text", YM_String(""), 0, 0, false},
                      KindCase{"null_text", YM_String(static_cast<const char*>(nullptr)), 0, 0,
                               false},
                      KindCase{"bytes", YM_String("abc"), 1, 3, true},
                      KindCase{"gbk_bytes", YM_String(kGbkLayer), 1, 4, true},
                      KindCase{"ascii_units_narrowed", YM_String(kUnitsAB), 1, 2, true},
                      KindCase{"wide_units", YM_String(kUnitsWide), 2, 2, false},
                      KindCase{"char16_literal", YM_String(u"AB"), 1, 2, true},
                      KindCase{"zero_count", YM_String(0, "abc"), 0, 0, false},
                      KindCase{"negative_count", YM_String(-4, "abc"), 0, 0, false},
                      KindCase{"null_units", YM_String(static_cast<const unsigned short*>(nullptr)),
                               0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(String, GbkBytesStoredByteForByte) {
  YM_String s(kGbkLayer);
  ASSERT_NE(s.ascii(), nullptr);
  // Compares five bytes: the four of the text and the terminator the string keeps after them.
  EXPECT_EQ(std::memcmp(s.ascii(), kGbkLayer, 5), 0);
  // The static helper does look at the bytes, so it answers 0 here where the member function would
  // answer true.
  EXPECT_EQ(YM_String::is_ascii(4, s.ascii()), 0);
}

TEST(String, UnitsBelow0x80EqualBytes) {
  YM_String units(kUnitsAB);
  EXPECT_STREQ(units.ascii(), "AB");
  EXPECT_TRUE(units == YM_String("AB"));
  EXPECT_TRUE(units == "AB");
  YM_String wide(kUnitsWide);
  // A kind-2 string has no byte form to hand out, so callers must be ready for null.
  EXPECT_EQ(wide.ascii(), nullptr);
  // The CJK unit is not replaced by a question mark for the comparison, even though both strings
  // have length 2.
  EXPECT_FALSE(wide == YM_String("A?"));
  EXPECT_FALSE(wide == units) << "a kind-2 string never equals a kind-1 string";
  ASSERT_NE(wide.unicode(), nullptr);
  EXPECT_EQ(wide.unicode()[1], 0x56FE);
  EXPECT_EQ(wide.unicode()[2], 0);
}

TEST(String, EmptyEqualsNull) {
  EXPECT_TRUE(YM_String("") == YM_String::kNull);
  EXPECT_EQ(YM_String::kNull.kind, 0);
  EXPECT_EQ(YM_String::kNull.length(), 0);
  EXPECT_EQ(YM_String::kNull.unicode(), nullptr);
  YM_String s("x");
  // Assigning the null string must release the old text and reset kind and length together.
  s = YM_String::kNull;
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s.ascii(), nullptr);
}

TEST(String, WideningAndNarrowing) {
  YM_String s(kGbkLayer);
  // Converts the string in place: the bytes move to a 16-bit buffer and the byte buffer goes away.
  // 0xCD becomes 0x00CD. A pointer taken from ascii() earlier must not be used after this call.
  const unsigned short* u = s.unicode();
  ASSERT_NE(u, nullptr);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(u[i], kGbkLayer[i]) << "zero extension, no code-page conversion";
  EXPECT_EQ(u[4], 0);
  EXPECT_EQ(s.ascii(), nullptr) << "one buffer at a time";
  EXPECT_EQ(s.is_ascii(), kTrue) << "still kind 1";
  EXPECT_EQ(s.kind, 1);

  // Copying a widened string gives a kind-1 copy with the same bytes.
  YM_String copy(s);
  // The copy is made while s is widened, yet it comes out in byte form.
  EXPECT_EQ(copy.kind, 1);
  ASSERT_NE(copy.ascii(), nullptr);
  EXPECT_EQ(std::memcmp(copy.ascii(), kGbkLayer, 5), 0);

  // Comparing narrows it back.
  EXPECT_TRUE(s == YM_String(kGbkLayer));
  ASSERT_NE(s.ascii(), nullptr);
  EXPECT_EQ(std::memcmp(s.ascii(), kGbkLayer, 5), 0);
  // The comparison changed the string's storage, so u, taken above, no longer belongs to s and
  // must not be read.
  EXPECT_EQ(s.unicode_buf, nullptr);
}

TEST(String, EmbeddedNulKept) {
  // Has no terminator; the explicit count of 3 is what sets the length, and the string adds its
  // own zero at index 3.
  const char bytes[] = {'a', '\0', 'b'};
  YM_String s(3, bytes);
  EXPECT_EQ(s.length(), 3);
  EXPECT_EQ(std::memcmp(s.ascii(), bytes, 3), 0);
  EXPECT_EQ(s.ascii()[3], '\0');
  const char other[] = {'a', '\0', 'c'};
  EXPECT_FALSE(s == YM_String(3, other)) << "comparison covers bytes after a NUL";
  YM_String copy = s;
  EXPECT_TRUE(copy == s);
  EXPECT_EQ(copy.length(), 3);

  // 0x100 does not fit in a byte and forces kind 2. The zero unit after it must not end the
  // string.
  const unsigned short units[] = {0x100, 0, 'b'};
  YM_String w(3, units);
  EXPECT_EQ(w.kind, 2);
  EXPECT_EQ(w.length(), 3);
  EXPECT_EQ(w.unicode()[2], 'b');
}

// Setting a string from its own buffer used to read the buffer after freeing it.
TEST(String, SetFromOwnBuffer) {
  YM_String s("hello world");
  // The source pointer lies inside the buffer being replaced, so set must copy the five bytes
  // before it lets the old buffer go.
  s.set(5, s.ascii());
  EXPECT_EQ(s.length(), 5);
  EXPECT_STREQ(s.ascii(), "hello");
  s = s.ascii();
  EXPECT_STREQ(s.ascii(), "hello");

  YM_String w(kUnitsWide);
  w.set(w.length(), w.unicode());
  EXPECT_EQ(w.kind, 2);
  EXPECT_EQ(w.unicode()[1], 0x56FE);
  w.set(1, w.unicode());  // narrows to 'A' from its own buffer
  // The kind is worked out again from the units kept: with the CJK unit cut off, the rest fits in
  // bytes.
  EXPECT_EQ(w.kind, 1);
  EXPECT_STREQ(w.ascii(), "A");
}

TEST(String, SelfAssignmentKeepsTheValue) {
  YM_String s("abc");
  YM_String& alias = s;
  // Source and destination are one object. Freeing the old buffer before copying would lose the
  // text.
  s = alias;
  s.set(alias);
  EXPECT_STREQ(s.ascii(), "abc");
  EXPECT_EQ(s.length(), 3);
  YM_String w(kUnitsWide);
  YM_String& walias = w;
  w = walias;
  EXPECT_EQ(w.kind, 2);
  EXPECT_EQ(w.length(), 2);
}

TEST(String, CopiesAreDeep) {
  YM_String a("abc");
  YM_String b(a);
  // The casts make a failure print the two addresses; GoogleTest would otherwise print char
  // pointers as text.
  EXPECT_NE(static_cast<const void*>(a.ascii()), static_cast<const void*>(b.ascii()));
  a = "xyz";
  EXPECT_STREQ(b.ascii(), "abc");
  YM_String w(kUnitsWide);
  YM_String w2;
  w2 = w;
  EXPECT_EQ(w2.kind, 2);
  // Equal content in separate buffers, as the next line shows for kind 2.
  EXPECT_TRUE(w2 == w);
  EXPECT_NE(w2.unicode(), w.unicode());
}

TEST(String, InequalityIsNegation) {
  EXPECT_EQ(YM_String("a") != YM_String("b"), kTrue);
  EXPECT_EQ(YM_String("a") != "a", 0);
  EXPECT_EQ(YM_String("a") == "a", kTrue);
  EXPECT_EQ(YM_String("ab") == "a", 0) << "lengths differ";
}

TEST(String, StaticHelpers) {
  EXPECT_EQ(YM_String::to_binary('0'), 0);
  EXPECT_EQ(YM_String::to_binary('9'), 9);
  EXPECT_EQ(YM_String::to_binary('A'), 10);
  EXPECT_EQ(YM_String::to_binary('f'), 15);
  // A character that is not a hex digit gives 0, the same as '0', so the result alone cannot tell
  // bad input from a zero.
  EXPECT_EQ(YM_String::to_binary('G'), 0);
  EXPECT_EQ(YM_String::to_binary(0xB0), 0);

  EXPECT_EQ(YM_String::is_ascii(3, "abc"), kTrue);
  const char with_b0[] = {'a', static_cast<char>(0xB0), 0};
  EXPECT_EQ(YM_String::is_ascii(2, with_b0), 0);
  // 0x80 is the first value that no longer counts as ASCII. The array has no terminator, so the
  // count alone limits the scan.
  const unsigned short u[] = {'a', 0x80};
  EXPECT_EQ(YM_String::is_ascii(1, u), kTrue);
  EXPECT_EQ(YM_String::is_ascii(2, u), 0);

  EXPECT_EQ(YM_String::to_ascii(0, u), nullptr);
  EXPECT_EQ(YM_String::to_ascii(2, nullptr), nullptr);
  // to_ascii does not check that a unit fits: 0x1241 loses its high byte and becomes 0x41.
  const unsigned short hi[] = {0x1241, 0x0042};
  unsigned char* a = YM_String::to_ascii(2, hi);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[0], 0x41) << "low byte of each unit";
  EXPECT_EQ(a[1], 0x42);
  EXPECT_EQ(a[2], 0);
  // The helper returns a new array of count + 1 elements that the caller must release with
  // delete[].
  delete[] a;

  EXPECT_EQ(YM_String::to_unicode(0, kGbkLayer), nullptr);
  unsigned short* w = YM_String::to_unicode(2, kGbkLayer);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w[0], 0xCD);
  EXPECT_EQ(w[1], 0xBC);
  // Only two of the four bytes were asked for, and the result is still terminated right after
  // them.
  EXPECT_EQ(w[2], 0);
  delete[] w;
}

}  // namespace

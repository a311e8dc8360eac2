// Text conversions on arbitrary bytes: the code-page calls (GBK = code page 936, UTF-8)
// in both directions with size queries, short buffers and round trips, the GBK helpers of
// the font module, and YM_String's kinds, widening and narrowing.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/ym_string.h"
#include "fuzz_support.h"
#include "platform/win/font_codes_p.h"
#include "platform/win/kernel.h"
#include "platform/win/text_codes.h"

namespace {

// Runs one input through three independent groups of checks that share nothing but the same byte
// string. The first input byte picks a code page from this table and strict or lenient decoding;
// the bytes after it are the text. A failed check reports through FUZZ_CHECK, while a conversion
// that refuses the input just ends or skips its own checks, since arbitrary bytes need not be
// valid text.
constexpr UINT kPages[] = {CP_ACP, 936, CP_UTF8, 1252};

void code_pages(UINT page, DWORD mb_flags, const std::string& bytes) {
  const int n = static_cast<int>(bytes.size());
  const int need = MultiByteToWideChar(page, mb_flags, bytes.data(), n, nullptr, 0);
  FUZZ_CHECK(need >= 0 && need <= n + 1, "%d units asked for %d bytes", need, n);
  // Zero covers both empty input and bytes the strict flag rejects, so neither counts as a
  // failure.
  if (need == 0) return;
  std::vector<WCHAR> wide(static_cast<std::size_t>(need));
  const int got = MultiByteToWideChar(page, mb_flags, bytes.data(), n, wide.data(), need);
  FUZZ_CHECK(got == need, "size query %d, conversion %d", need, got);
  // With need == 1 the short buffer would have length 0, which is a size query and answers 1
  // instead of failing.
  if (need > 1) {
    FUZZ_CHECK(MultiByteToWideChar(page, mb_flags, bytes.data(), n, wide.data(), need - 1) == 0,
               "a short buffer was accepted");
  }
  // Back to bytes.
  BOOL used_default = FALSE;
  // The UTF-8 page takes no used-default pointer; passing one makes the call fail. used_default
  // therefore stays FALSE for that page.
  BOOL* used = page == CP_UTF8 ? nullptr : &used_default;
  const int back_need = WideCharToMultiByte(page, 0, wide.data(), got, nullptr, 0, nullptr, used);
  FUZZ_CHECK(back_need >= 0, "negative size");
  if (back_need == 0) return;
  std::string back(static_cast<std::size_t>(back_need), '\0');
  const int back_got =
      WideCharToMultiByte(page, 0, wide.data(), got, back.data(), back_need, nullptr, used);
  FUZZ_CHECK(back_got == back_need, "size query %d, conversion %d", back_need, back_got);
  // Text that converted strictly and needed no default character comes back as it was.
  if ((mb_flags & MB_ERR_INVALID_CHARS) && !used_default && page == CP_UTF8) {
    // Only strict decoding can promise this: leniently, an invalid byte becomes U+FFFD and comes
    // back as three bytes.
    FUZZ_CHECK(back == bytes, "strict UTF-8 did not round-trip");
  }
}

void gbk_helpers(const std::string& bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const int n = static_cast<int>(bytes.size());
  int at = 0;
  while (at < n) {
    std::uint32_t code = 0;
    const int used = ym_win::detail::next_gbk_code(b + at, n - at, code);
    // At least one byte per step is also what makes this loop end.
    FUZZ_CHECK(used == 1 || used == 2, "consumed %d bytes", used);
    FUZZ_CHECK(at + used <= n, "read past the end");
    FUZZ_CHECK(code <= 0xFFFF, "code %x", code);
    (void)ym_win::detail::gbk_code_to_unicode(code);
    at += used;
  }
  std::string out;
  if (!ym_win::detail::utf16be_to_gbk(b, bytes.size(), out)) {
    FUZZ_CHECK(out.empty(), "a failed conversion left text");
  }
  // The cut may split a two-byte character: B0 A1 gives a half of just B0, so the comparisons also
  // meet a dangling lead byte.
  const std::string_view half(bytes.data(), bytes.size() / 2);
  const std::string_view all(bytes);
  FUZZ_CHECK(ym_win::gbk_iequal(all, all), "text unequal to itself");
  FUZZ_CHECK(!ym_win::gbk_iless(all, all), "text less than itself");
  if (ym_win::gbk_iless(half, all)) {
    FUZZ_CHECK(!ym_win::gbk_iless(all, half), "order not asymmetric");
  }
  (void)ym_win::gbk_istarts_with(all, half);
  // Folding keeps the length and folds what compares equal to the same bytes.
  const std::string lower = ym_win::gbk_lower(all);
  FUZZ_CHECK(lower.size() == all.size(), "folding changed the length");
  FUZZ_CHECK(ym_win::gbk_iequal(lower, all), "folded text unequal to the text");
  FUZZ_CHECK(ym_win::gbk_lower(ym_win::gbk_upper(all)) == lower, "folds disagree");
  std::string utf8, back;
  if (ym_win::gbk_to_utf8(all, utf8) && ym_win::utf8_to_gbk(utf8, back)) {
    std::u16string wide;
    FUZZ_CHECK(ym_win::gbk_to_utf16(back, wide), "a converted text does not convert again");
  }
}

void ym_strings(const std::string& bytes) {
  const int n = static_cast<int>(bytes.size());
  YM_String s(n, bytes.data());
  FUZZ_CHECK(s.length() == (n > 0 ? n : 0), "length %d for %d bytes", s.length(), n);
  YM_String copy(s);
  FUZZ_CHECK(copy == s, "a copy differs");
  // This pointer is not freed here, unlike the arrays from to_ascii and to_unicode below, which
  // the caller must delete[].
  const unsigned short* wide = s.unicode();  // widening
  if (n > 0) {
    FUZZ_CHECK(wide != nullptr && wide[n] == 0, "widened text not terminated");
  }
  FUZZ_CHECK(copy == s, "widening changed the value");
  // An odd last byte is dropped: 5 bytes give 2 units.
  YM_String units(n / 2, reinterpret_cast<const char16_t*>(bytes.data()));  // may be kind 2
  YM_String self = units;
  // Source and destination are one object, so releasing the old buffer before copying would lose
  // the text; units is the reference.
  self.set(self);
  FUZZ_CHECK(self == units, "set from itself changed the value");
  if (units.length() > 0) {
    unsigned char* narrow = YM_String::to_ascii(units.length(), units.unicode());
    FUZZ_CHECK(narrow != nullptr && narrow[units.length()] == 0, "narrowed text not terminated");
    delete[] narrow;
  }
  unsigned short* widened =
      YM_String::to_unicode(n, reinterpret_cast<const unsigned char*>(bytes.data()));
  delete[] widened;
  // The bytes "AB", NUL, "C" give length 2 here, but 4 through the counted constructor above.
  copy = bytes.c_str();  // up to the first NUL
  FUZZ_CHECK(copy.length() == static_cast<int>(std::strlen(bytes.c_str())), "length %d",
             copy.length());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  // Bits 0-1 index the four pages and bit 2 asks for strict decoding: 6 selects CP_UTF8, strict.
  const UINT page = kPages[data[0] & 3];
  const DWORD flags = (data[0] & 4) ? MB_ERR_INVALID_CHARS : 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  code_pages(page, flags, bytes);
  gbk_helpers(bytes);
  ym_strings(bytes);
  return 0;
}

#pragma once
// The text conventions every layer shares.
//
// Text inside the engine is GBK (code page 936): bytes below 0x80 are ASCII, 0x80 is the
// euro sign, and a lead byte 0x81-0xFE together with the byte after it is one two-byte
// character. Names compare without regard to ASCII letter case only: letters are folded
// where they stand on their own, never inside a two-byte character, whose trail byte
// (0x40-0xFE) may look like an ASCII letter ("\x81\x41" and "\x81\x61" are different
// characters). A lead byte at the very end of a text has no trail and stands alone.
//
// Conversions between GBK, UTF-8 and UTF-16 go through iconv, here and nowhere else.
// UTF-16 is held in char16_t in the machine's byte order.

#include <cstddef>
#include <string>
#include <string_view>

namespace ym_win {

// ---- Case folding and comparison ---------------------------------------------------

// True when `b` opens a two-byte GBK character.
constexpr bool is_gbk_lead(unsigned char b) {
  return b >= 0x81 && b <= 0xFE;
}

// `s` with the ASCII letters outside two-byte characters in lower (or upper) case.
// Texts that compare equal below fold to the same bytes, so the folded text serves as
// a key of a map.
std::string gbk_lower(std::string_view s);
std::string gbk_upper(std::string_view s);

// Orders like strcmp (<0, 0, >0) over the folded texts.
int gbk_icompare(std::string_view a, std::string_view b);
bool gbk_iequal(std::string_view a, std::string_view b);
// The same for terminated texts; a null text matches nothing (not even another null).
bool gbk_iequal(const char* a, const char* b);
// Strict weak order under the same folding, for sorted tables.
bool gbk_iless(std::string_view a, std::string_view b);
// True when `text` begins with `prefix` under the same folding and the prefix ends on a
// character boundary of `text`.
bool gbk_istarts_with(std::string_view text, std::string_view prefix);

// ---- Conversion --------------------------------------------------------------------

enum class Text_Encoding {
  gbk,      // code page 936 ("CP936" to iconv, "GBK" where that is not offered)
  utf8,     //
  utf16,    // char16_t units, machine byte order
  utf16be,  // bytes, big-endian (as font name tables store them)
};

// One iconv descriptor from one encoding to another.
class Text_Converter {
 public:
  Text_Converter(Text_Encoding to, Text_Encoding from);
  ~Text_Converter();
  Text_Converter(const Text_Converter&) = delete;
  Text_Converter& operator=(const Text_Converter&) = delete;

  // False when iconv offers no such conversion; every call then fails.
  bool ok() const;

  enum class Step {
    done,         // all input converted
    output_full,  // the output room ran out first: give more room and step again
    invalid,      // *in is an invalid sequence, or a character the target lacks
    incomplete,   // the input ends inside a character
    failed,       // no descriptor, or another error
  };
  // Converts from *in as far as it goes, advancing in/in_left and out/out_left past what
  // was converted. After `invalid` or `incomplete`, *in points at the offending bytes;
  // skip them and call reset() before stepping on.
  Step step(const char*& in, std::size_t& in_left, char*& out, std::size_t& out_left);
  void reset();

  // Converts the whole of `in` strictly: false, with `out` empty, when any sequence is
  // invalid or incomplete or any character has no form in the target.
  bool convert(std::string_view in, std::string& out);

 private:
  void* cd_;
};

// Strict conversions of whole texts (as Text_Converter::convert).
bool gbk_to_utf16(std::string_view gbk, std::u16string& out);
bool utf16_to_gbk(std::u16string_view utf16, std::string& out);
bool gbk_to_utf8(std::string_view gbk, std::string& out);
bool utf8_to_gbk(std::string_view utf8, std::string& out);

}  // namespace ym_win

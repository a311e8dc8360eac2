#pragma once
// Private to the font module: character codes of code page 936 (GBK) and names.
//
// Character codes follow GetGlyphOutlineA: a code below 0x100 is one byte of code page 936
// (0x00-0x7F ASCII, 0x80 the euro sign; 0x81-0xFF alone are lead bytes and map to
// nothing), a code from 0x100 to 0xFFFF is a two-byte character lead * 256 + trail.
// The decoding table is built once through the text converter (text_codes.h) and read
// without locking afterwards. Names compare with the functions of text_codes.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ym_win::detail {

// The Unicode scalar of a code-page-936 code, or 0 when the code maps to nothing.
char32_t gbk_code_to_unicode(std::uint32_t code);

// Reads one character of GBK text at bytes[0..count): a lead byte (0x81-0xFE) followed
// by another byte is a two-byte character; 0x80 (the euro sign) stands alone. Answers the bytes
// consumed (1 or 2, 0 when count <= 0) and stores the code (byte, or lead * 256 + trail) in `code`.
int next_gbk_code(const unsigned char* bytes, int count, std::uint32_t& code);

// UTF-16BE bytes (as font name tables store them) to GBK. Answers false, leaving `out`
// empty, when the text is not valid UTF-16 or a character has no GBK form.
bool utf16be_to_gbk(const unsigned char* bytes, std::size_t size, std::string& out);

}  // namespace ym_win::detail

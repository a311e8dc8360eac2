// Code page 936 for the font module: a decoding table filled once through the text
// converter, and the conversion of font-name records to GBK.
#include "platform/win/font_codes_p.h"

#include <array>
#include <cstring>

#include "platform/win/text_codes.h"

namespace ym_win::detail {
namespace {

// Lead bytes 0x81-0xFE, trail bytes 0x40-0xFE: 126 x 191 cells.
constexpr int kLeadFirst = 0x81;
constexpr int kLeadCount = 0xFE - 0x81 + 1;
constexpr int kTrailFirst = 0x40;
constexpr int kTrailCount = 0xFE - 0x40 + 1;

struct DecodeTable {
  char32_t euro = 0;
  std::array<char32_t, kLeadCount * kTrailCount> cells{};
};

const DecodeTable& decode_table() {
  static const DecodeTable table = [] {
    DecodeTable t;
    Text_Converter cv(Text_Encoding::utf16, Text_Encoding::gbk);
    if (!cv.ok()) return t;
    std::string out;
    // Every GBK character has one UTF-16 unit outside the surrogates.
    auto unit = [&out]() -> char32_t {
      if (out.size() != 2) return 0;
      char16_t u;
      std::memcpy(&u, out.data(), 2);
      return (u >= 0xD800 && u <= 0xDFFF) ? 0 : u;
    };
    for (int lead = 0; lead < kLeadCount; ++lead) {
      for (int trail = 0; trail < kTrailCount; ++trail) {
        if (kTrailFirst + trail == 0x7F) continue;
        const char in[2] = {static_cast<char>(kLeadFirst + lead),
                            static_cast<char>(kTrailFirst + trail)};
        if (cv.convert(std::string_view(in, 2), out)) t.cells[lead * kTrailCount + trail] = unit();
      }
    }
    if (cv.convert("\x80", out)) t.euro = unit();
    return t;
  }();
  return table;
}

}  // namespace

char32_t gbk_code_to_unicode(std::uint32_t code) {
  if (code < 0x80) return static_cast<char32_t>(code);
  const DecodeTable& t = decode_table();
  if (code == 0x80) return t.euro;
  if (code < 0x100) return 0;  // a lead byte on its own
  if (code > 0xFFFF) return 0;
  int lead = static_cast<int>(code >> 8) - kLeadFirst;
  int trail = static_cast<int>(code & 0xFF) - kTrailFirst;
  if (lead < 0 || lead >= kLeadCount || trail < 0 || trail >= kTrailCount) return 0;
  return t.cells[lead * kTrailCount + trail];
}

int next_gbk_code(const unsigned char* bytes, int count, std::uint32_t& code) {
  if (count <= 0) return 0;
  if (is_gbk_lead(bytes[0]) && count >= 2) {
    code = static_cast<std::uint32_t>(bytes[0]) << 8 | bytes[1];
    return 2;
  }
  code = bytes[0];
  return 1;
}

bool utf16be_to_gbk(const unsigned char* bytes, std::size_t size, std::string& out) {
  out.clear();
  if (!bytes || size == 0 || size % 2 != 0) return false;
  Text_Converter cv(Text_Encoding::gbk, Text_Encoding::utf16be);
  return cv.convert(std::string_view(reinterpret_cast<const char*>(bytes), size), out);
}

}  // namespace ym_win::detail

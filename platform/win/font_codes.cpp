// Code page 936 for the font module: a decoding table filled once through iconv, the
// conversion of font-name records to GBK, and GBK-aware case-insensitive comparison.
#include "platform/win/font_codes_p.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <vector>

namespace ym_win::detail {
namespace {

// Lead bytes 0x81-0xFE, trail bytes 0x40-0xFE: 126 x 191 cells.
constexpr int kLeadFirst = 0x81;
constexpr int kLeadCount = 0xFE - 0x81 + 1;
constexpr int kTrailFirst = 0x40;
constexpr int kTrailCount = 0xFE - 0x40 + 1;

// Owns one iconv descriptor.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts the whole input; false on any error (invalid or unconvertible input).
  bool convert(const char* in, std::size_t in_size, char* out, std::size_t out_cap,
               std::size_t& out_size) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t left = in_size;
    char* dst = out;
    std::size_t room = out_cap;
    std::size_t r = iconv(cd_, &src, &left, &dst, &room);
    if (r == static_cast<std::size_t>(-1) || left != 0) return false;
    // Flush any shift state; GBK has none, but the call is cheap.
    if (iconv(cd_, nullptr, nullptr, &dst, &room) == static_cast<std::size_t>(-1)) return false;
    // A non-reversible conversion (r > 0) replaced something: refuse it.
    if (r != 0) return false;
    out_size = static_cast<std::size_t>(dst - out);
    return true;
  }

 private:
  iconv_t cd_;
};

struct DecodeTable {
  char32_t euro = 0;
  std::array<char32_t, kLeadCount * kTrailCount> cells{};
};

char32_t from_utf32le(const unsigned char* b) {
  return static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 |
                               static_cast<std::uint32_t>(b[3]) << 24);
}

const DecodeTable& decode_table() {
  static const DecodeTable table = [] {
    DecodeTable t;
    Iconv cp936("UTF-32LE", "CP936");
    Iconv gbk("UTF-32LE", "GBK");
    Iconv& cv = cp936.ok() ? cp936 : gbk;
    if (!cv.ok()) return t;
    unsigned char out[8];
    std::size_t n = 0;
    for (int lead = 0; lead < kLeadCount; ++lead) {
      for (int trail = 0; trail < kTrailCount; ++trail) {
        if (kTrailFirst + trail == 0x7F) continue;
        char in[2] = {static_cast<char>(kLeadFirst + lead), static_cast<char>(kTrailFirst + trail)};
        if (cv.convert(in, 2, reinterpret_cast<char*>(out), sizeof out, n) && n == 4) {
          t.cells[lead * kTrailCount + trail] = from_utf32le(out);
        }
      }
    }
    char euro[1] = {static_cast<char>(0x80)};
    if (cv.convert(euro, 1, reinterpret_cast<char*>(out), sizeof out, n) && n == 4)
      t.euro = from_utf32le(out);
    return t;
  }();
  return table;
}

unsigned char fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Walks two GBK strings in step, folding ASCII letters outside two-byte characters.
// Answers <0, 0, >0 like strcmp; with `prefix_only`, 0 when all of `a` matched the start
// of `b`. `boundary` turns false when the walk stopped inside a two-byte character of
// one string only.
int gbk_compare(std::string_view a, std::string_view b, bool prefix_only, bool& boundary) {
  std::size_t i = 0;
  boundary = true;
  while (i < a.size() && i < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    bool two_a = ca >= 0x80 && i + 1 < a.size();
    bool two_b = cb >= 0x80 && i + 1 < b.size();
    if (two_a || two_b) {
      if (ca != cb) return ca < cb ? -1 : 1;
      if (two_a != two_b) {
        // One string ends in the middle of the other's character.
        boundary = false;
        return two_a ? 1 : -1;
      }
      unsigned char ta = static_cast<unsigned char>(a[i + 1]);
      unsigned char tb = static_cast<unsigned char>(b[i + 1]);
      if (ta != tb) return ta < tb ? -1 : 1;
      i += 2;
      continue;
    }
    unsigned char fa = fold(ca), fb = fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
    ++i;
  }
  if (prefix_only) return i == a.size() ? 0 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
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
  if (bytes[0] >= 0x80 && count >= 2) {
    code = static_cast<std::uint32_t>(bytes[0]) << 8 | bytes[1];
    return 2;
  }
  code = bytes[0];
  return 1;
}

bool utf16be_to_gbk(const unsigned char* bytes, std::size_t size, std::string& out) {
  out.clear();
  if (!bytes || size == 0 || size % 2 != 0) return false;
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  static Iconv cv_cp936("CP936", "UTF-16BE");
  static Iconv cv_gbk("GBK", "UTF-16BE");
  Iconv& cv = cv_cp936.ok() ? cv_cp936 : cv_gbk;
  if (!cv.ok()) return false;
  // Every UTF-16 unit becomes at most two GBK bytes.
  std::vector<char> buf(size + 4);
  std::size_t n = 0;
  if (!cv.convert(reinterpret_cast<const char*>(bytes), size, buf.data(), buf.size(), n))
    return false;
  out.assign(buf.data(), n);
  return true;
}

bool gbk_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  bool boundary = true;
  return gbk_compare(a, b, false, boundary) == 0;
}

bool gbk_istarts_with(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  bool boundary = true;
  return gbk_compare(prefix, text, true, boundary) == 0 && boundary;
}

bool gbk_iless(std::string_view a, std::string_view b) {
  bool boundary = true;
  return gbk_compare(a, b, false, boundary) < 0;
}

}  // namespace ym_win::detail

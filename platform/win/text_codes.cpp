// GBK-aware ASCII case folding and comparison, and the one iconv wrapper of the tree.
#include "platform/win/text_codes.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace ym_win {
namespace {

// Walks a GBK text byte by byte, telling whether each byte stands where a letter may be
// folded (not the trail byte of a two-byte character).
class Fold_Walker {
 public:
  // The byte `b`, folded with `fold` unless it is a trail byte.
  template <class Fold>
  unsigned char next(unsigned char b, bool has_next, Fold fold) {
    if (trail_) {
      trail_ = false;
      return b;
    }
    if (is_gbk_lead(b) && has_next) {
      trail_ = true;
      return b;
    }
    return fold(b);
  }
  bool in_character() const { return trail_; }

 private:
  bool trail_ = false;
};

unsigned char lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
unsigned char upper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

template <class Fold>
std::string fold_text(std::string_view s, Fold fold) {
  std::string r(s);
  Fold_Walker w;
  for (std::size_t i = 0; i < r.size(); ++i) {
    r[i] = static_cast<char>(w.next(static_cast<unsigned char>(r[i]), i + 1 < r.size(), fold));
  }
  return r;
}

// Compares the folded texts; with `prefix_only`, 0 when all of `a` matched the start of
// `b`. `boundary` turns false when `a` ended inside a two-byte character of `b`.
int compare(std::string_view a, std::string_view b, bool prefix_only, bool& boundary) {
  Fold_Walker wa, wb;
  std::size_t i = 0;
  boundary = true;
  for (; i < a.size() && i < b.size(); ++i) {
    unsigned char fa = wa.next(static_cast<unsigned char>(a[i]), i + 1 < a.size(), lower);
    unsigned char fb = wb.next(static_cast<unsigned char>(b[i]), i + 1 < b.size(), lower);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (prefix_only) {
    if (i != a.size()) return 1;
    // A lead byte that ends `a` stands alone, but in `b` it may open a character.
    if (i < b.size() && wb.in_character()) boundary = false;
    return 0;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

const char* iconv_name(Text_Encoding e, bool fallback) {
  switch (e) {
    case Text_Encoding::gbk:
      return fallback ? "GBK" : "CP936";  // CP936: GBK with 0x80 as the euro sign
    case Text_Encoding::utf8:
      return "UTF-8";
    case Text_Encoding::utf16:
      return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
    case Text_Encoding::utf16be:
      return "UTF-16BE";
  }
  return "";
}

iconv_t as_cd(void* p) {
  return static_cast<iconv_t>(p);
}
void* const kNoDescriptor = reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));

template <class Char>
bool convert_to(Text_Encoding to, Text_Encoding from, std::string_view in,
                std::basic_string<Char>& out) {
  out.clear();
  Text_Converter cv(to, from);
  std::string bytes;
  if (!cv.convert(in, bytes) || bytes.size() % sizeof(Char) != 0) return false;
  out.resize(bytes.size() / sizeof(Char));
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return true;
}

}  // namespace

std::string gbk_lower(std::string_view s) {
  return fold_text(s, lower);
}

std::string gbk_upper(std::string_view s) {
  return fold_text(s, upper);
}

int gbk_icompare(std::string_view a, std::string_view b) {
  bool boundary = true;
  return compare(a, b, false, boundary);
}

bool gbk_iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && gbk_icompare(a, b) == 0;
}

bool gbk_iequal(const char* a, const char* b) {
  if (!a || !b) return false;
  return gbk_iequal(std::string_view(a), std::string_view(b));
}

bool gbk_iless(std::string_view a, std::string_view b) {
  return gbk_icompare(a, b) < 0;
}

bool gbk_istarts_with(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  bool boundary = true;
  return compare(prefix, text, true, boundary) == 0 && boundary;
}

// ---- Text_Converter ----------------------------------------------------------------

Text_Converter::Text_Converter(Text_Encoding to, Text_Encoding from) {
  iconv_t cd = iconv_open(iconv_name(to, false), iconv_name(from, false));
  if (cd == reinterpret_cast<iconv_t>(-1) &&
      (to == Text_Encoding::gbk || from == Text_Encoding::gbk))
    cd = iconv_open(iconv_name(to, true), iconv_name(from, true));
  cd_ = cd == reinterpret_cast<iconv_t>(-1) ? kNoDescriptor : static_cast<void*>(cd);
}

Text_Converter::~Text_Converter() {
  if (ok()) iconv_close(as_cd(cd_));
}

bool Text_Converter::ok() const {
  return cd_ != kNoDescriptor;
}

Text_Converter::Step Text_Converter::step(const char*& in, std::size_t& in_left, char*& out,
                                          std::size_t& out_left) {
  if (!ok()) return Step::failed;
  char* src = const_cast<char*>(in);  // iconv does not write its input
  errno = 0;
  std::size_t r = iconv(as_cd(cd_), &src, &in_left, &out, &out_left);
  const int err = errno;
  in = src;
  if (r != static_cast<std::size_t>(-1)) return in_left == 0 ? Step::done : Step::failed;
  switch (err) {
    case E2BIG:
      return Step::output_full;
    case EILSEQ:
      return Step::invalid;
    case EINVAL:
      return Step::incomplete;
    default:
      return Step::failed;
  }
}

void Text_Converter::reset() {
  if (ok()) iconv(as_cd(cd_), nullptr, nullptr, nullptr, nullptr);
}

bool Text_Converter::convert(std::string_view in, std::string& out) {
  out.clear();
  if (!ok()) return false;
  reset();
  // Four output bytes per input byte covers every pair of these encodings.
  std::string buf(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char* dst = buf.data();
  std::size_t room = buf.size();
  std::size_t r = iconv(as_cd(cd_), &src, &left, &dst, &room);
  // A non-reversible conversion (r > 0) replaced something: refuse it too.
  bool ok_all = r == 0 && left == 0;
  // Flush any shift state; these encodings have none, but iconv asks for the call.
  if (ok_all) ok_all = iconv(as_cd(cd_), nullptr, nullptr, &dst, &room) == 0;
  if (!ok_all) return false;
  buf.resize(static_cast<std::size_t>(dst - buf.data()));
  out = std::move(buf);
  return true;
}

// ---- Whole texts -------------------------------------------------------------------

bool gbk_to_utf16(std::string_view gbk, std::u16string& out) {
  return convert_to(Text_Encoding::utf16, Text_Encoding::gbk, gbk, out);
}

bool utf16_to_gbk(std::u16string_view utf16, std::string& out) {
  std::string_view bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
  return convert_to(Text_Encoding::gbk, Text_Encoding::utf16, bytes, out);
}

bool gbk_to_utf8(std::string_view gbk, std::string& out) {
  return convert_to(Text_Encoding::utf8, Text_Encoding::gbk, gbk, out);
}

bool utf8_to_gbk(std::string_view utf8, std::string& out) {
  return convert_to(Text_Encoding::gbk, Text_Encoding::utf8, utf8, out);
}

}  // namespace ym_win

// Code-page conversion between GBK or UTF-8 and UTF-16, through the text converter.
#include <cstring>
#include <string>

#include "platform/win/kernel.h"
#include "platform/win/text_codes.h"

namespace {

// The text encoding of a code page; false when it is not offered.
bool encoding_of(UINT code_page, ym_win::Text_Encoding& e) {
  switch (code_page) {
    case CP_ACP:
    case 936:
      e = ym_win::Text_Encoding::gbk;  // with the Windows additions (0x80 is the euro sign)
      return true;
    case CP_UTF8:
      e = ym_win::Text_Encoding::utf8;
      return true;
    default:
      return false;
  }
}

using Step = ym_win::Text_Converter::Step;

bool is_high_surrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 -> multibyte. An unmappable character or a lone surrogate becomes
// `replacement` (or fails the whole call with `fail_on_invalid`).
bool wide_to_bytes(ym_win::Text_Encoding charset, const char16_t* in, std::size_t count,
                   const std::string& replacement, bool fail_on_invalid, std::string& out,
                   bool* used_default) {
  ym_win::Text_Converter cv(charset, ym_win::Text_Encoding::utf16);
  if (!cv.ok()) return false;
  out.clear();
  char buf[256];
  const char* src = reinterpret_cast<const char*>(in);
  std::size_t src_len = count * 2;
  while (src_len > 0) {
    char* dst = buf;
    std::size_t dst_len = sizeof(buf);
    Step r = cv.step(src, src_len, dst, dst_len);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r == Step::done) break;
    if (r == Step::output_full) continue;
    if (r == Step::failed || fail_on_invalid) return false;
    // An invalid or incomplete character at unit `at`: a surrogate pair goes as one character.
    std::size_t at = count - src_len / 2;
    std::size_t skip =
        (is_high_surrogate(in[at]) && at + 1 < count && is_low_surrogate(in[at + 1])) ? 2 : 1;
    out += replacement;
    if (used_default) *used_default = true;
    src += skip * 2;
    src_len -= skip * 2;
    cv.reset();
  }
  return true;
}

// Multibyte -> UTF-16. A bad byte sequence becomes U+FFFD.
bool bytes_to_wide(ym_win::Text_Encoding charset, const char* in, std::size_t count,
                   bool fail_on_invalid, std::u16string& out) {
  ym_win::Text_Converter cv(ym_win::Text_Encoding::utf16, charset);
  if (!cv.ok()) return false;
  out.clear();
  char16_t buf[128];
  const char* src = in;
  std::size_t src_len = count;
  while (src_len > 0) {
    char* dst = reinterpret_cast<char*>(buf);
    std::size_t dst_len = sizeof(buf);
    Step r = cv.step(src, src_len, dst, dst_len);
    out.append(buf, static_cast<std::size_t>(dst - reinterpret_cast<char*>(buf)) / 2);
    if (r == Step::done) break;
    if (r == Step::output_full) continue;
    if (r == Step::failed || fail_on_invalid) return false;
    // Skip the bad character: for GBK a lead byte with a valid trail byte goes as a pair
    // (an unassigned code), anything else one byte at a time.
    std::size_t skip = 1;
    auto b0 = static_cast<unsigned char>(src[0]);
    if (charset == ym_win::Text_Encoding::gbk && ym_win::is_gbk_lead(b0) && src_len >= 2) {
      auto b1 = static_cast<unsigned char>(src[1]);
      if (b1 >= 0x40 && b1 <= 0xFE && b1 != 0x7F) skip = 2;
    }
    out.push_back(u'\uFFFD');
    src += skip;
    src_len -= skip;
    cv.reset();
  }
  return true;
}

}  // namespace

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_count, LPSTR out,
                        int out_size, LPCSTR default_char, BOOL* used_default) {
  ym_win::Text_Encoding charset = ym_win::Text_Encoding::gbk;
  if (!encoding_of(code_page, charset)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // UTF-8 has no default character: Windows refuses both arguments for it.
  if (code_page == CP_UTF8 && (default_char || used_default)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!wide || wide_count == 0 || wide_count < -1 || out_size < 0 || (out_size > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t count = wide_count == -1 ? std::char_traits<char16_t>::length(wide) + 1
                                       : static_cast<std::size_t>(wide_count);
  if (used_default) *used_default = FALSE;
  // U+FFFD for UTF-8, else the caller's one-byte default character, else "?".
  std::string replacement = "?";
  if (code_page == CP_UTF8)
    replacement = "\xEF\xBF\xBD";
  else if (default_char && *default_char)
    replacement[0] = *default_char;
  bool strict = code_page == CP_UTF8 && (flags & WC_ERR_INVALID_CHARS);
  std::string bytes;
  bool used = false;
  if (!wide_to_bytes(charset, wide, count, replacement, strict, bytes, &used)) {
    SetLastError(strict ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (used_default) *used_default = used ? TRUE : FALSE;
  if (bytes.size() > 0x7FFFFFFF) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  int need = static_cast<int>(bytes.size());
  if (out_size == 0) return need;
  if (need > out_size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, bytes.data(), bytes.size());
  return need;
}

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_count, LPWSTR out,
                        int out_count) {
  ym_win::Text_Encoding charset = ym_win::Text_Encoding::gbk;
  if (!encoding_of(code_page, charset)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!bytes || byte_count == 0 || byte_count < -1 || out_count < 0 || (out_count > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t count =
      byte_count == -1 ? std::strlen(bytes) + 1 : static_cast<std::size_t>(byte_count);
  std::u16string wide;
  if (!bytes_to_wide(charset, bytes, count, (flags & MB_ERR_INVALID_CHARS) != 0, wide)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (wide.size() > 0x7FFFFFFF) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  int need = static_cast<int>(wide.size());
  if (out_count == 0) return need;
  if (need > out_count) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, wide.data(), wide.size() * sizeof(char16_t));
  return need;
}

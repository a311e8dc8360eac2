/*
 * Stores counted text in one of two buffers: bytes (kind 1) or 16-bit units (kind 2); kind 0 is
 * the empty string. Constructors and assignments all go through set, which picks the kind and
 * replaces the old buffer. Asking a kind 1 string for unicode() widens it in place and frees the
 * bytes while kind stays 1; comparison narrows it back first. Pointers returned by ascii() or
 * unicode() therefore last only until the next such conversion or change.
 */
#include "core/ym_string.h"

#include <cstring>

namespace {

constexpr char kTrue = static_cast<char>(0xFF);

// Counts units before the terminating zero; null counts as 0, which makes set produce an empty
// string.
int units_length(const unsigned short* p) {
  int n = 0;
  if (p) {
    while (p[n] != 0) ++n;
  }
  return n;
}

int bytes_length(const unsigned char* p) {
  return p ? static_cast<int>(std::strlen(reinterpret_cast<const char*>(p))) : 0;
}

}  // namespace

// ---- construction --------------------------------------------------------------------

YM_String::YM_String(const YM_String& other) {
  set(other);
}
YM_String::YM_String(const char* text) {
  set(bytes_length(reinterpret_cast<const unsigned char*>(text)), text);
}
YM_String::YM_String(const unsigned char* text) {
  set(bytes_length(text), text);
}
YM_String::YM_String(const unsigned short* text) {
  set(units_length(text), text);
}
YM_String::YM_String(const char16_t* text) {
  const auto* u = reinterpret_cast<const unsigned short*>(text);
  set(units_length(u), u);
}
YM_String::YM_String(int n, const char* text) {
  set(n, text);
}
YM_String::YM_String(int n, const unsigned char* text) {
  set(n, text);
}
YM_String::YM_String(int n, const unsigned short* text) {
  set(n, text);
}
YM_String::YM_String(int n, const char16_t* text) {
  set(n, text);
}

YM_String::~YM_String() {
  clear_();
}

YM_String& YM_String::operator=(const YM_String& other) {
  set(other);
  return *this;
}
YM_String& YM_String::operator=(const char* text) {
  set(bytes_length(reinterpret_cast<const unsigned char*>(text)), text);
  return *this;
}
YM_String& YM_String::operator=(const unsigned char* text) {
  set(bytes_length(text), text);
  return *this;
}
YM_String& YM_String::operator=(const unsigned short* text) {
  set(units_length(text), text);
  return *this;
}
YM_String& YM_String::operator=(const char16_t* text) {
  const auto* u = reinterpret_cast<const unsigned short*>(text);
  set(units_length(u), u);
  return *this;
}

// Frees both buffers and zeroes kind and len, so callers must fill in the new fields after this
// call.
void YM_String::clear_() {
  delete[] unicode_buf;
  delete[] ascii_buf;
  unicode_buf = nullptr;
  ascii_buf = nullptr;
  kind = 0;
  len = 0;
}

// ---- set -----------------------------------------------------------------------------
// Every form builds the new buffer before it frees the old one, so a source that lies in
// this string's own buffer stays readable while it is copied.

void YM_String::set(int n, const char* text) {
  set(n, reinterpret_cast<const unsigned char*>(text));
}

// Keeps exactly n bytes, embedded zeros included, and accepts values of 0x80 and above as kind 1.
// The extra byte holds a terminator that len does not count.
void YM_String::set(int n, const unsigned char* text) {
  if (!text || n <= 0) {
    clear_();
    return;
  }
  auto* buf = new unsigned char[static_cast<size_t>(n) + 1];
  std::memcpy(buf, text, static_cast<size_t>(n));
  buf[n] = 0;
  clear_();
  ascii_buf = buf;
  len = n;
  kind = 1;
}

void YM_String::set(int n, const char16_t* text) {
  set(n, reinterpret_cast<const unsigned short*>(text));
}

void YM_String::set(int n, const unsigned short* text) {
  if (!text || n <= 0) {
    clear_();
    return;
  }
  // Units that are all below 0x80 are stored as bytes: 0x41 0x42 becomes kind 1 with len 2 in a
  // 3-byte buffer. A single larger unit such as 0x4E2D keeps the whole text in 16-bit form.
  if (is_ascii(n, text)) {
    unsigned char* buf = to_ascii(n, text);
    clear_();
    ascii_buf = buf;
    kind = 1;
  } else {
    auto* buf = new unsigned short[static_cast<size_t>(n) + 1];
    std::memcpy(buf, text, static_cast<size_t>(n) * sizeof(unsigned short));
    buf[n] = 0;
    clear_();
    unicode_buf = buf;
    kind = 2;
  }
  len = n;
}

void YM_String::set(const YM_String& other) {
  if (&other == this) return;
  if (other.len <= 0 || other.kind == 0) {
    clear_();
    return;
  }
  const int n = other.len;
  // A kind 1 source may currently be widened. The copy gets bytes either way, and the source keeps
  // its present form.
  if (other.kind == 1) {
    auto* buf = new unsigned char[static_cast<size_t>(n) + 1];
    if (other.ascii_buf) {
      std::memcpy(buf, other.ascii_buf, static_cast<size_t>(n));
    } else {
      // The other string is widened: take the low byte of each unit.
      for (int i = 0; i < n; ++i) buf[i] = static_cast<unsigned char>(other.unicode_buf[i] & 0xFF);
    }
    buf[n] = 0;
    clear_();
    ascii_buf = buf;
    kind = 1;
  } else {
    const unsigned short* src = other.unicode();
    auto* buf = new unsigned short[static_cast<size_t>(n) + 1];
    std::memcpy(buf, src, static_cast<size_t>(n) * sizeof(unsigned short));
    buf[n] = 0;
    clear_();
    unicode_buf = buf;
    kind = other.kind;
  }
  len = n;
}

// ---- readers -------------------------------------------------------------------------

char YM_String::is_ascii() const {
  // Reports the storage kind, not the byte values: a string set from the byte 0xD6 also answers
  // true here, unlike the static forms, which test for values below 0x80.
  return kind == 1 ? kTrue : 0;
}

// Null for an empty or kind 2 string, and also for a kind 1 string that unicode() has widened.
const char* YM_String::ascii() const {
  return reinterpret_cast<const char*>(ascii_buf);
}

const unsigned short* YM_String::unicode() const {
  expand_();
  return unicode_buf;
}

// Changes the buffers although const, so even concurrent reads of one string need outside locking.
void YM_String::expand_() const {
  if (kind != 1 || unicode_buf || !ascii_buf) return;
  unicode_buf = to_unicode(len, ascii_buf);
  delete[] ascii_buf;
  ascii_buf = nullptr;
}

// Undoes expand_ without loss, because widening only zero-extends: byte 0xD6 becomes unit 0x00D6
// and narrows to 0xD6 again.
void YM_String::restore_() const {
  if (kind != 1 || ascii_buf || !unicode_buf) return;
  ascii_buf = to_ascii(len, unicode_buf);
  delete[] unicode_buf;
  unicode_buf = nullptr;
}

// ---- comparison ----------------------------------------------------------------------

char YM_String::operator==(const YM_String& other) const {
  // Both sides must be back in byte form before memcmp, since either may have been widened by
  // unicode().
  restore_();
  other.restore_();
  // Different kinds never match, even for equal numbers: byte 0xE9 (kind 1) differs from unit
  // 0x00E9 (kind 2).
  if (kind != other.kind || len != other.len) return 0;
  if (len == 0) return kTrue;
  if (kind == 1) {
    return std::memcmp(ascii_buf, other.ascii_buf, static_cast<size_t>(len)) == 0 ? kTrue : 0;
  }
  return std::memcmp(unicode_buf, other.unicode_buf,
                     static_cast<size_t>(len) * sizeof(unsigned short)) == 0
             ? kTrue
             : 0;
}

char YM_String::operator==(const char* text) const {
  // Null text becomes an empty string, so it equals an empty one.
  const YM_String tmp(text);
  return *this == tmp;
}

char YM_String::operator!=(const YM_String& other) const {
  return (*this == other) ? 0 : kTrue;
}
char YM_String::operator!=(const char* text) const {
  return (*this == text) ? 0 : kTrue;
}

// ---- static helpers ------------------------------------------------------------------

char YM_String::is_ascii(int n, const unsigned short* units) {
  if (!units) return kTrue;  // nothing to examine
  for (int i = 0; i < n; ++i) {
    if (units[i] >= 0x80) return 0;
  }
  return kTrue;
}

char YM_String::is_ascii(int n, const char* bytes) {
  if (!bytes) return kTrue;  // nothing to examine
  for (int i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return 0;
  }
  return kTrue;
}

// Keeps only the low byte of each unit, so it is lossless only for units up to 0xFF.
unsigned char* YM_String::to_ascii(int n, const unsigned short* units) {
  if (n <= 0 || !units) return nullptr;
  auto* out = new unsigned char[static_cast<size_t>(n) + 1];
  for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(units[i] & 0xFF);
  out[n] = 0;
  return out;
}

unsigned short* YM_String::to_unicode(int n, const unsigned char* bytes) {
  if (n <= 0 || !bytes) return nullptr;
  auto* out = new unsigned short[static_cast<size_t>(n) + 1];
  for (int i = 0; i < n; ++i) out[i] = bytes[i];
  out[n] = 0;
  return out;
}

// Value of one hexadecimal digit, for example 'b' gives 11. Other characters give 0,
// indistinguishable from '0'.
int YM_String::to_binary(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

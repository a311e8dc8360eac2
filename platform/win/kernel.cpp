// System services: global memory, system time, code-page conversion through iconv, the
// run-time loader that knows msimg32.dll, and the last-error code.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/kernel.h"

namespace {

thread_local DWORD g_last_error = 0;

// ---- Global memory ---------------------------------------------------------------------
// A block's handle is its data address for GMEM_FIXED (so that GlobalLock answers the
// handle itself, as Windows does) and the record's address for GMEM_MOVEABLE.
struct GlobalBlock {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
  bool moveable = false;
  int locks = 0;
};

std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>>& blocks() {
  static std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>> b;
  return b;
}

GlobalBlock* find_block(HGLOBAL h) {
  if (!h) return nullptr;
  auto it = blocks().find(h);
  return it == blocks().end() ? nullptr : it->second.get();
}

// Windows caps a lock count at 255 (GMEM_LOCKCOUNT).
constexpr int kMaxLocks = 255;
constexpr std::size_t kMaxGlobalBytes = std::size_t(1) << 31;

// ---- System time -------------------------------------------------------------------------
std::optional<SYSTEMTIME>& fixed_time() {
  static std::optional<SYSTEMTIME> t;
  return t;
}

// ---- Code pages ------------------------------------------------------------------------------
// The iconv name of a code page, or null when it is not offered.
const char* charset_of(UINT code_page) {
  switch (code_page) {
    case CP_ACP:
    case 936:
      return "CP936";  // GBK with the Windows additions (0x80 is the euro sign)
    case CP_UTF8:
      return "UTF-8";
    default:
      return nullptr;
  }
}

const char* utf16_name() {
  return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// An iconv descriptor closed on scope exit.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts [in, in + in_len) as far as it goes; answers iconv's result and errno.
  std::size_t run(const char** in, std::size_t* in_len, char** out, std::size_t* out_len,
                  int* err) {
    errno = 0;
    std::size_t r = iconv(cd_, const_cast<char**>(in), in_len, out, out_len);
    *err = errno;
    return r;
  }
  void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

bool is_high_surrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 -> multibyte. An unmappable character or a lone surrogate becomes
// `replacement` (or fails the whole call with `fail_on_invalid`).
bool wide_to_bytes(const char* charset, const char16_t* in, std::size_t count,
                   const std::string& replacement, bool fail_on_invalid, std::string& out,
                   bool* used_default) {
  Converter cv(charset, utf16_name());
  if (!cv.ok()) return false;
  out.clear();
  char buf[256];
  const char* src = reinterpret_cast<const char*>(in);
  std::size_t src_len = count * 2;
  while (src_len > 0) {
    char* dst = buf;
    std::size_t dst_len = sizeof(buf);
    int err = 0;
    std::size_t r = cv.run(&src, &src_len, &dst, &dst_len, &err);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) continue;
    if (fail_on_invalid) return false;
    // EILSEQ or EINVAL at unit `at`: a surrogate pair goes as one character.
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
bool bytes_to_wide(const char* charset, UINT code_page, const char* in, std::size_t count,
                   bool fail_on_invalid, std::u16string& out) {
  Converter cv(utf16_name(), charset);
  if (!cv.ok()) return false;
  out.clear();
  char16_t buf[128];
  const char* src = in;
  std::size_t src_len = count;
  while (src_len > 0) {
    char* dst = reinterpret_cast<char*>(buf);
    std::size_t dst_len = sizeof(buf);
    int err = 0;
    std::size_t r = cv.run(&src, &src_len, &dst, &dst_len, &err);
    out.append(buf, static_cast<std::size_t>(dst - reinterpret_cast<char*>(buf)) / 2);
    if (r != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) continue;
    if (fail_on_invalid) return false;
    // Skip the bad character: for GBK a lead byte with a valid trail byte goes as a pair
    // (an unassigned code), anything else one byte at a time.
    std::size_t skip = 1;
    auto b0 = static_cast<unsigned char>(src[0]);
    if (code_page != CP_UTF8 && b0 >= 0x81 && b0 <= 0xFE && src_len >= 2) {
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

// ---- Loader -----------------------------------------------------------------------------------
struct Module {
  int refs = 0;
};
Module& msimg32() {
  static Module m;
  return m;
}
HMODULE msimg32_handle() {
  return reinterpret_cast<HMODULE>(&msimg32());
}

bool equal_ascii_nocase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}

}  // namespace

// ---- Last error ---------------------------------------------------------------------------------
DWORD GetLastError() {
  return g_last_error;
}
void SetLastError(DWORD code) {
  g_last_error = code;
}

// ---- Global memory ----------------------------------------------------------------------------
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > kMaxGlobalBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto b = std::make_unique<GlobalBlock>();
  b->moveable = (flags & GMEM_MOVEABLE) != 0;
  b->size = bytes;
  if (bytes > 0 || !b->moveable) {
    // A fixed block of 0 bytes still needs an address to serve as its handle.
    std::size_t n = bytes ? bytes : 1;
    b->data.reset(flags & GMEM_ZEROINIT ? new (std::nothrow) unsigned char[n]()
                                        : new (std::nothrow) unsigned char[n]);
    if (!b->data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  HGLOBAL h = b->moveable ? static_cast<HGLOBAL>(b.get()) : static_cast<HGLOBAL>(b->data.get());
  blocks().emplace(h, std::move(b));
  return h;
}

LPVOID GlobalLock(HGLOBAL memory) {
  GlobalBlock* b = find_block(memory);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!b->moveable) return b->data.get();
  if (b->size == 0) return nullptr;  // a zero-byte moveable block has no memory
  if (b->locks < kMaxLocks) ++b->locks;
  return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  GlobalBlock* b = find_block(memory);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!b->moveable) return TRUE;
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (!memory) return nullptr;
  auto it = blocks().find(memory);
  if (it == blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  blocks().erase(it);  // frees a locked block too, as Windows does
  return nullptr;
}

std::size_t GlobalSize(HGLOBAL memory) {
  GlobalBlock* b = find_block(memory);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return b->size;
}

// ---- Time --------------------------------------------------------------------------------------
void GetSystemTime(LPSYSTEMTIME out) {
  if (!out) return;
  if (fixed_time()) {
    *out = *fixed_time();
    return;
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t secs = ts.tv_sec;
  gmtime_r(&secs, &tm);
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);  // no leap second
  out->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

namespace ym_win {
void set_system_time(const SYSTEMTIME* fixed) {
  if (fixed)
    fixed_time() = *fixed;
  else
    fixed_time().reset();
}
}  // namespace ym_win

// ---- Code pages ------------------------------------------------------------------------------
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_count, LPSTR out,
                        int out_size, LPCSTR default_char, BOOL* used_default) {
  const char* charset = charset_of(code_page);
  if (!charset) {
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
  const char* charset = charset_of(code_page);
  if (!charset) {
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
  if (!bytes_to_wide(charset, code_page, bytes, count, (flags & MB_ERR_INVALID_CHARS) != 0, wide)) {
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

// ---- Loader ------------------------------------------------------------------------------------
HMODULE LoadLibraryA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only the base name counts: "C:\Windows\System32\msimg32.dll" is the same library.
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') base = p + 1;
  if (!equal_ascii_nocase(base, "msimg32.dll") && !equal_ascii_nocase(base, "msimg32")) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ++msimg32().refs;
  return msimg32_handle();
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (module != msimg32_handle() || msimg32().refs <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Values below 0x10000 are ordinals, not names; none is offered.
  if (reinterpret_cast<std::uintptr_t>(name) < 0x10000 ||
      !equal_ascii_nocase(name, "GradientFill")) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // Through void(*)(): a cast between unrelated function types via the generic one.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GradientFill));
}

BOOL FreeLibrary(HMODULE module) {
  if (module != msimg32_handle() || msimg32().refs <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  --msimg32().refs;
  return TRUE;
}

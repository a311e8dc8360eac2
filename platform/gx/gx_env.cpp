/*
 * Holds the library's process-wide settings and its text helpers. Each folder query reads the
 * environment afresh, falls back to a default built on the system folder, and ends in one bounded
 * copy into the caller's buffer. The last-error text and the message sink are independent: storing
 * an error sends no message, and sending a message leaves the stored error alone.
 */
#include "platform/gx/gx_env.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/text_codes.h"

// Globals of the library, constructed here in this order.
double resabs = 1e-6;
double resnor = 1e-10;
double resmch = 1e-11;
bool g_x_dir = true;
bool g_y_dir = true;
bool g_x_y_jiaohuan = false;
bool g_is_rubbering = false;

namespace {

constexpr std::size_t kMaxText = 255;

// A function-local static is built on first use, so the text can be set even while other globals
// are still being constructed.
std::string& last_error() {
  static std::string text;
  return text;
}

void default_sink(const char* line, bool, void*) {
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
}

Gx_Message_Sink g_sink = default_sink;
void* g_sink_user = nullptr;

std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : std::string();
}

std::string with_slash(std::string s) {
  if (s.empty() || s.back() != '/') s.push_back('/');
  return s;
}

std::string system_dir() {
  std::string s = env_or_empty("DARVO_SYSTEM_DIR");
  return s.empty() ? std::string("./") : with_slash(s);
}

bool write_dir(const std::string& dir, char* out, std::size_t size) {
  if (!out || size == 0) return false;
  if (size > kGxMaxPath) size = kGxMaxPath;
  // The extra 1 is the NUL: a 255-character folder fills a 256-byte buffer exactly, and one of 256
  // characters is refused rather than cut.
  if (dir.size() + 1 > size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, dir.c_str(), dir.size() + 1);
  return true;
}

// The leaf belongs to the default only; a set variable replaces the whole path. With just
// DARVO_SYSTEM_DIR=/opt/x, the leaf "fonts/" gives /opt/x/fonts/.
std::string sub_dir(const char* var, const char* leaf) {
  std::string s = env_or_empty(var);
  return s.empty() ? system_dir() + leaf : with_slash(s);
}

}  // namespace

bool get_system_dir(char* out, std::size_t size) {
  return write_dir(system_dir(), out, size);
}
bool get_support_dir(char* out, std::size_t size) {
  return write_dir(sub_dir("DARVO_SUPPORT_DIR", "support/"), out, size);
}
bool get_fonts_dir(char* out, std::size_t size) {
  return write_dir(sub_dir("DARVO_FONTS_DIR", "fonts/"), out, size);
}

const char* get_fname_by_pathstr(const char* path) {
  if (!path) return nullptr;
  const char* start = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') start = p + 1;
  return start;
}

bool get_fname_by_pathstr(const char* path, char* out) {
  if (!path || !out) return false;
  const char* name = get_fname_by_pathstr(path);
  std::size_t n = std::strlen(name);
  if (n > kMaxText) n = kMaxText;
  std::memcpy(out, name, n);
  out[n] = '\0';
  return true;
}

bool is_file_ext(const char* file, const char* ext) {
  if (!file || !ext) return false;
  if (*ext == '.') ++ext;
  if (!*ext) return false;
  // Searching the file part alone keeps a dot in a folder name from counting: "v1.2/readme" has no
  // extension.
  const char* name = get_fname_by_pathstr(file);
  const char* dot = std::strrchr(name, '.');
  if (!dot) return false;
  return ym_win::gbk_iequal(dot + 1, ext);
}

void set_last_error_msg(const char* text) {
  if (!text) {
    last_error().clear();
    return;
  }
  std::size_t n = std::strlen(text);
  if (n > kMaxText) n = kMaxText;
  last_error().assign(text, n);
}

// The pointer leads into the stored string, so the next set_last_error_msg can change or
// invalidate it.
const char* get_last_error_msg() {
  return last_error().c_str();
}

void message_out(const char* text, const char* detail, const char* sep, bool error) {
  std::string line = text ? text : "";
  if (detail) {
    if (sep) line += sep;
    line += detail;
  }
  // The line is a local string, so a sink that keeps the text must copy it.
  g_sink(line.c_str(), error, g_sink_user);
}

// The old user pointer is not returned; a caller restoring the old sink must pass that pointer
// again.
Gx_Message_Sink set_message_sink(Gx_Message_Sink sink, void* user) {
  Gx_Message_Sink old = g_sink;
  g_sink = sink ? sink : default_sink;
  g_sink_user = sink ? user : nullptr;
  return old;
}

int char2unicode(const char* gbk, int len, char16_t* out, int cap) {
  if (!gbk || !out || cap < 1) return -1;
  // Terminating first leaves out as "" on every later failure.
  out[0] = 0;
  std::size_t in_left = len < 0 ? std::strlen(gbk) : static_cast<std::size_t>(len);
  if (in_left == 0) return 0;
  std::u16string units;
  if (!ym_win::gbk_to_utf16(std::string_view(gbk, in_left), units)) return -1;
  if (units.size() > static_cast<std::size_t>(cap - 1)) return -1;
  std::copy(units.begin(), units.end(), out);
  out[units.size()] = 0;
  return static_cast<int>(units.size());
}

unsigned int char2unicode(unsigned int gbk_code) {
  if (gbk_code < 0x80) return gbk_code;
  if (gbk_code > 0xFFFF) return 0;
  char bytes[2] = {static_cast<char>((gbk_code >> 8) & 0xFF), static_cast<char>(gbk_code & 0xFF)};
  char16_t out[4];
  // Exactly one unit is accepted; a failure (-1) or a longer result gives 0.
  if (char2unicode(bytes, 2, out, 4) != 1) return 0;
  return out[0];
}

#include "fonts/ym_shp_library.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ym_system_resource.h"
#include "fonts/ym_font_file_p.h"
#include "platform/gx/gx_env.h"

namespace {

constexpr int kLineSize = 256;  // lines of at most 255 characters

// The text of comma-separated field i of line (0-based), without the line end; false
// when the line has fewer fields.
bool field(const char* line, int i, std::string& out) {
  const char* p = line;
  for (int k = 0; k < i; ++k) {
    p = std::strchr(p, ',');
    if (!p) return false;
    ++p;
  }
  const char* e = p;
  while (*e && *e != ',' && *e != '\r' && *e != '\n') ++e;
  out.assign(p, e);
  return true;
}

// A decimal field read in the C locale (leading blanks skipped); false for a missing or
// non-numeric field.
bool number_field(const char* line, int i, unsigned short& out) {
  std::string f;
  if (!field(line, i, f)) return false;
  std::size_t b = 0;
  while (b < f.size() && (f[b] == ' ' || f[b] == '\t')) ++b;
  unsigned v = 0;
  const auto r = std::from_chars(f.data() + b, f.data() + f.size(), v);
  if (r.ec != std::errc() || v > 0xFFFF) return false;
  out = static_cast<unsigned short>(v);
  return true;
}

}  // namespace

YM_Shp_Library::YM_Shp_Library(const char* file) {
  file_name(file);
  create_font_name();
  load_data();
}

void YM_Shp_Library::create_font_name() {
  name() = file_name();
}

bool YM_Shp_Library::load_data() {
  loaded_ = false;
  std::string path = std::string(g_system_resource.fonts_dir()) + file_name();
  FILE* f = ym_open_font_file(file_name(), &path);
  char info[kLineSize], metrics[kLineSize];
  bool ok = f && std::fgets(info, kLineSize, f);
  if (ok && std::strncmp(info, "*BIGFONT", 8) == 0) {
    bigfont_ = true;
    ok = std::fgets(info, kLineSize, f) != nullptr;
  }
  ok = ok && std::fgets(metrics, kLineSize, f);
  if (f) std::fclose(f);
  if (!ok) {
    message_out("Error open the shp file:", path.c_str(), " ", true);
    return false;
  }
  // The description is the third field as read, up to the next comma or the line end.
  std::string d;
  if (field(info, 2, d)) desc() = d.c_str();
  number_field(metrics, 0, above_);
  number_field(metrics, 1, below_);
  number_field(metrics, 2, modes_);
  loaded_ = true;
  return true;
}

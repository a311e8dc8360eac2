#pragma once
// Opening a font file of the fonts folder (private to fonts/).
//
// The path is the resource record's fonts folder followed by the name as given; when
// that does not open, the name upper-cased, then lower-cased, is tried. Font files come
// from systems whose file names ignore case (and the readers were written to upper-case
// the path), while this file system tells case apart; the folder itself is never
// changed. Answers an open binary stream (the caller closes it) or null; the path tried
// first is left in tried_path when given.

#include <cstdio>
#include <string>

#include "core/ym_system_resource.h"
#include "platform/win/text_codes.h"

inline FILE* ym_open_font_file(const char* name, std::string* tried_path = nullptr) {
  if (!name || !*name) return nullptr;
  const std::string dir = g_system_resource.fonts_dir();
  if (tried_path) *tried_path = dir + name;
  // As given, then in upper and in lower case (ASCII letters outside two-byte GBK
  // characters only).
  const std::string tries[] = {name, ym_win::gbk_upper(name), ym_win::gbk_lower(name)};
  for (const std::string& file : tries) {
    if (FILE* f = std::fopen((dir + file).c_str(), "rb")) return f;
  }
  return nullptr;
}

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

inline FILE* ym_open_font_file(const char* name, std::string* tried_path = nullptr) {
  if (!name || !*name) return nullptr;
  const std::string dir = g_system_resource.fonts_dir();
  if (tried_path) *tried_path = dir + name;
  std::string file = name;
  for (int variant = 0; variant < 3; ++variant) {
    for (char& c : file) {
      if (variant == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (variant == 2 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (FILE* f = std::fopen((dir + file).c_str(), "rb")) return f;
  }
  return nullptr;
}

/*
 * Gives derived fonts fallbacks that draw nothing, and stores their file name in a fixed,
 * terminated buffer.
 */
#include "fonts/ym_font_library.h"

#include <cstring>

YM_Font_Char* YM_Font_Library::font_char_set(unsigned short) {
  return nullptr;
}

double YM_Font_Library::height() {
  return 1.0;
}

bool YM_Font_Library::char_2_ptlist(unsigned long, Gx_Void_List&, Gx_Pt&, double, double, bool) {
  return false;
}

void YM_Font_Library::file_name(const char* name) {
  if (!name) {
    file_name_[0] = '\0';
    return;
  }
  // Leaves one byte for the terminator: a 300-character name gives n = 255, the last index.
  const std::size_t n = strnlen(name, kFileNameSize - 1);
  std::memmove(file_name_, name, n);  // name may be file_name_ itself
  file_name_[n] = '\0';
}

#include "fonts/ym_shx_library.h"

#include <cstring>
#include <string>

#include "fonts/ym_font_file_p.h"
#include "platform/win/text_codes.h"

namespace {

// Closes the file when the reader leaves.
struct File_Closer {
  FILE* f;
  ~File_Closer() {
    if (f) std::fclose(f);
  }
};

FILE* open_font_file(const char* name) {
  return ym_open_font_file(name);
}

bool read_u16(FILE* f, long offset, unsigned& out) {
  unsigned char b[2];
  if (offset >= 0 && std::fseek(f, offset, SEEK_SET) != 0) return false;
  if (std::fread(b, 1, 2, f) != 2) return false;
  out = unsigned(b[0]) | (unsigned(b[1]) << 8);
  return true;
}

// Shapes file: index of n entries (code, length) at 30; code 0 is the information
// record, every other entry a glyph.
int count_shapes(FILE* f) {
  unsigned n = 0;
  if (!read_u16(f, 28, n)) return 0;
  int glyphs = 0;
  for (unsigned i = 0; i < n; ++i) {
    unsigned code = 0, len = 0;
    if (!read_u16(f, -1, code) || !read_u16(f, -1, len)) break;
    if (code != 0) ++glyphs;
  }
  return glyphs;
}

// Big font: format word 8 at 25, n entries at 27, r escape ranges at 29, index of
// (code, length, offset) after the ranges; every non-empty entry is a glyph. -1 for a
// wrong format word.
int count_bigfont(FILE* f) {
  unsigned word = 0, n = 0, r = 0;
  if (!read_u16(f, 25, word) || word != 8) return -1;
  if (!read_u16(f, 27, n) || !read_u16(f, 29, r)) return 0;
  if (std::fseek(f, 31 + 4 * long(r), SEEK_SET) != 0) return 0;
  int glyphs = 0;
  for (unsigned i = 0; i < n; ++i) {
    unsigned char e[8];
    if (std::fread(e, 1, 8, f) != 8) break;
    if ((unsigned(e[2]) | (unsigned(e[3]) << 8)) != 0) ++glyphs;
  }
  return glyphs;
}

// Unicode font: information record of length L at 31, then records (code, D, D bytes)
// to the end of the file; a record holds the definition without its first byte.
int count_unifont(FILE* f, unsigned short& above, unsigned short& below, unsigned short& modes) {
  unsigned L = 0;
  if (!read_u16(f, 29, L)) return 0;
  if (L >= 6 && L < 128) {
    unsigned char info[128];
    if (std::fread(info, 1, L, f) == L) {
      above = info[L - 6];
      below = info[L - 5];
      modes = info[L - 4];
    }
  }
  if (std::fseek(f, 31 + long(L), SEEK_SET) != 0) return 0;
  int glyphs = 0;
  for (;;) {
    unsigned char head[5];
    if (std::fread(head, 1, 5, f) != 5) break;
    const unsigned len = head[2];  // low byte of D
    if (len == 0) break;
    unsigned char body[256];
    if (len - 1 == 0 || std::fread(body, 1, len - 1, f) == 0) break;
    ++glyphs;
  }
  return glyphs;
}

}  // namespace

int get_shx_header_type(FILE* file) {
  if (!file) return -1;
  char text[35];
  if (std::fread(text, 1, 34, file) != 34) return -1;
  int end = -1;
  for (int i = 0; i < 34; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x80) {
      end = i;
      break;
    }
  }
  if (end < 0) return -1;
  text[end] = '\0';
  struct Sig {
    const char* text;
    int kind;
  } const sigs[] = {{"AutoCAD-86 unifont 1.0", 3}, {"AutoCAD-86 shapes 1.1", 0},
                    {"AutoCAD-86 shapes 1.0", 0},  {"QCAD-Font 1.0", 0},
                    {"AutoCAD-86 bigfont 1.0", 1}, {"QUICKCAD BigFonts  1.0", 1},
                    {"FCAD-Font 1.0", 2}};
  for (const Sig& s : sigs)
    if (ym_win::gbk_iequal(text, s.text)) return s.kind;
  return -1;
}

int get_shx_font_type(const char* name) {
  if (!name || !*name) return 0;
  File_Closer fc{open_font_file(name)};
  if (!fc.f) return 0;
  const int kind = get_shx_header_type(fc.f);
  return kind < 0 ? 0 : kind;
}

YM_Shx_Library::YM_Shx_Library(const char* name) {
  file_name(name);
  this->name() = name;
  load_shx_file(name);
}

bool YM_Shx_Library::load_shx_file(const char* name) {
  glyph_count_ = 0;
  if (!name || !*name) return false;
  File_Closer fc{open_font_file(name)};
  if (!fc.f) return false;
  switch (get_shx_header_type(fc.f)) {
    case 0:
      glyph_count_ = count_shapes(fc.f);
      return true;
    case 1: {
      const int n = count_bigfont(fc.f);
      if (n < 0) return false;
      glyph_count_ = n;
      return true;
    }
    case 2:
      return true;
    case 3:
      glyph_count_ = count_unifont(fc.f, above_, below_, modes_);
      return true;
    default:
      return false;
  }
}

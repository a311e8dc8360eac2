#include "fonts/ym_shx_library.h"

#include <cstring>
#include <string>
#include <vector>

#include "fonts/ym_font_file_p.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/text_codes.h"

namespace {

// Closes the file when the reader leaves.
struct File_Closer {
  FILE* f;
  ~File_Closer() {
    if (f) std::fclose(f);
  }
};

// The whole of an open file (empty when it cannot be sized or read).
std::vector<unsigned char> read_all(FILE* f) {
  std::vector<unsigned char> data;
  if (std::fseek(f, 0, SEEK_END) != 0) return data;
  const long size = std::ftell(f);
  if (size <= 0 || std::fseek(f, 0, SEEK_SET) != 0) return data;
  data.resize(static_cast<std::size_t>(size));
  data.resize(std::fread(data.data(), 1, data.size(), f));
  return data;
}

unsigned u16(const unsigned char* p) {
  return unsigned(p[0]) | (unsigned(p[1]) << 8);
}
unsigned long u32(const unsigned char* p) {
  return (unsigned long)u16(p) | ((unsigned long)u16(p + 2) << 16);
}

// Length of the NUL-terminated name at the start of a record of n bytes, the NUL
// included; 0 when the record has no NUL.
std::size_t name_size(const unsigned char* p, std::size_t n) {
  const void* nul = std::memchr(p, 0, n);
  return nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - p) + 1 : 0;
}

}  // namespace

int get_shx_header_type(const unsigned char* data, std::size_t size) {
  if (!data || size < 34) return -1;
  char text[35];
  int end = -1;
  for (int i = 0; i < 34; ++i) {
    const unsigned char c = data[i];
    if (c < 0x20 || c >= 0x80) {
      end = i;
      break;
    }
    text[i] = static_cast<char>(c);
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

int get_shx_header_type(FILE* file) {
  if (!file) return -1;
  unsigned char text[34];
  if (std::fread(text, 1, 34, file) != 34) return -1;
  return get_shx_header_type(text, 34);
}

int get_shx_font_type(const char* name) {
  if (!name || !*name) return 0;
  File_Closer fc{ym_open_font_file(name)};
  if (!fc.f) return 0;
  const int kind = get_shx_header_type(fc.f);
  return kind < 0 ? 0 : kind;
}

YM_Shx_Library::YM_Shx_Library(const char* name) {
  file_name(name);
  this->name() = name ? name : "";
  load_shx_file(name);
}

bool YM_Shx_Library::load_shx_file(const char* name) {
  char_list_.kill_all();
  if (!name || !*name) return false;
  File_Closer fc{ym_open_font_file(name)};
  if (!fc.f) return false;
  const std::vector<unsigned char> data = read_all(fc.f);
  return load_shx_data(data.data(), data.size());
}

bool YM_Shx_Library::load_shx_data(const unsigned char* data, std::size_t size) {
  char_list_.kill_all();
  switch (get_shx_header_type(data, size)) {
    case 0:
      char_list_.kind(kGxShxShapes);
      read_shapes(data, size);
      return true;
    case 1:
      char_list_.kind(kGxShxBig);
      return read_bigfont(data, size);
    case 2:
      return true;
    case 3:
      char_list_.kind(kGxShxUnicode);
      read_unifont(data, size);
      return true;
    default:
      return false;
  }
}

// Shapes file: n index entries (code, length) at 30, the definitions after the index in
// index order.
void YM_Shx_Library::read_shapes(const unsigned char* d, std::size_t size) {
  if (size < 30) return;
  const unsigned n = u16(d + 28);
  const std::size_t entries = std::min<std::size_t>(n, (size - 30) / 4);
  std::size_t at = 30 + 4 * std::size_t(n);
  for (std::size_t i = 0; i < entries; ++i) {
    const unsigned code = u16(d + 30 + 4 * i), len = u16(d + 32 + 4 * i);
    if (at > size || len > size - at) break;  // the definition runs past the file
    const unsigned char* def = d + at;
    at += len;
    if (code == 0) {
      if (len >= 4) {
        above_ = def[len - 4];
        below_ = def[len - 3];
        modes_ = def[len - 2];
      }
      continue;
    }
    char_list_.append(
        Gx_Shx_Char_List::create_shx_char(code, def, static_cast<unsigned short>(len)));
  }
}

// Big font: format word 8 at 25, n entries at 27, r escape ranges at 29, then the index of
// (code, length, offset) entries.
bool YM_Shx_Library::read_bigfont(const unsigned char* d, std::size_t size) {
  if (size < 31 || u16(d + 25) != 8) return false;
  const unsigned n = u16(d + 27), r = u16(d + 29);
  const std::size_t index = 31 + 4 * std::size_t(r);
  if (index > size) return true;
  const std::size_t entries = std::min<std::size_t>(n, (size - index) / 8);
  bool first = true;
  for (std::size_t i = 0; i < entries; ++i) {
    const unsigned char* e = d + index + 8 * i;
    const unsigned code = u16(e), len = u16(e + 2);
    const unsigned long offset = u32(e + 4);
    if (len == 0) continue;
    const bool info = first;  // the first non-empty entry, wherever it points
    first = false;
    if (offset > size || len > size - offset) continue;  // the record lies outside the file
    const unsigned char* rec = d + offset;
    const std::size_t name = name_size(rec, len);
    if (info) {
      if (name && len >= name + 3) {
        above_ = rec[name];
        below_ = rec[name + 1];
        modes_ = rec[name + 2];
      }
      if (code == 0) continue;  // the information record draws nothing
    }
    if (!name) continue;
    char_list_.append(Gx_Shx_Char_List::create_shx_char(code, rec + name,
                                                        static_cast<unsigned short>(len - name)));
  }
  return true;
}

// Unicode font: the information record of length L at 31, then records (code, D, D bytes)
// to the end of the file.
void YM_Shx_Library::read_unifont(const unsigned char* d, std::size_t size) {
  if (size < 31) return;
  const unsigned info = u16(d + 29);
  if (info > size - 31) return;
  if (info >= 6) {
    above_ = d[31 + info - 6];
    below_ = d[31 + info - 5];
    modes_ = d[31 + info - 4];
  }
  std::size_t at = 31 + info;
  while (size - at >= 4) {
    const unsigned code = u16(d + at), len = u16(d + at + 2);
    at += 4;
    if (len > size - at) break;  // cut inside the record
    const unsigned char* rec = d + at;
    at += len;
    const std::size_t name = name_size(rec, len);
    if (!name) continue;
    char_list_.append(Gx_Shx_Char_List::create_shx_char(code, rec + name,
                                                        static_cast<unsigned short>(len - name)));
  }
}

double YM_Shx_Library::height() {
  const double h = above_ ? above_ : below_;
  return std::strcmp(file_name(), "gbcbig.shx") == 0 ? h * 1.4140625 : h;
}

bool YM_Shx_Library::glyph_scale_(unsigned long code, const Gx_Shx_Char*& glyph, double height,
                                  double& s) {
  glyph = char_list_.find(code);
  if (!glyph) return false;
  const double design = this->height();
  if (!(design > 0.0)) return false;  // above and below 0: no scale
  s = height / design;
  if (ym_win::gbk_iequal(name().ascii(), "GBCBIG.SHX")) s *= 11.3;
  return true;
}

void YM_Shx_Library::move_pen_(Gx_Pt& pen, const Gx_Pt& end, bool inked, double height,
                               double width_factor, bool vertical) {
  if (inked) {
    if (vertical)
      pen.y -= 1.2 * height;
    else
      pen.x = end.x;
  } else if (vertical) {
    pen.y -= height;
  } else {
    pen.x += height * width_factor;
  }
}

bool YM_Shx_Library::char_2_ptlist(unsigned long code, Gx_Void_List& out, Gx_Pt& pen, double height,
                                   double width_factor, bool vertical) {
  const Gx_Shx_Char* glyph = nullptr;
  double s = 0.0;
  if (!glyph_scale_(code, glyph, height, s)) return false;
  // Scaled by (s * width_factor, s, 1) and moved to the pen: the product of a scale and a
  // translation, applied directly rather than through a built transform (building one
  // per character cost more than stroking a small glyph).
  const double sx = s * width_factor, sy = s;
  const Gx_Pt at = pen;
  auto place = [sx, sy, &at](const Gx_Pt& p) {
    return Gx_Pt(p.x * sx + at.x, p.y * sy + at.y, p.z + at.z);
  };
  Gx_Void_List strokes;
  Gx_Pt end;
  Gx_Shx_Char::add_shx_char_to_list(glyph, strokes, end, &char_list_);
  if (strokes.count > 0) {
    for (void* p : strokes) {
      Gx_Pt_List* line = static_cast<Gx_Pt_List*>(p);
      for (Gx_Pt_Node* n = line->head; n; n = n->next) n->pt = place(n->pt);
      out.add(line);
    }
    end = place(end);
  }
  move_pen_(pen, end, strokes.count > 0, height, width_factor, vertical);
  return true;
}

bool YM_Shx_Library::char_2_points(unsigned long code, std::vector<Gx_Pt>& points,
                                   std::vector<int>& counts, Gx_Pt& pen, double height,
                                   double width_factor, bool vertical) {
  const Gx_Shx_Char* glyph = nullptr;
  double s = 0.0;
  if (!glyph_scale_(code, glyph, height, s)) return false;
  const double sx = s * width_factor, sy = s;
  const Gx_Pt at = pen;
  auto place = [sx, sy, &at](const Gx_Pt& p) {
    return Gx_Pt(p.x * sx + at.x, p.y * sy + at.y, p.z + at.z);
  };
  const std::size_t first = points.size();
  Gx_Pt end;
  const int added = Gx_Shx_Char::add_shx_char_to_points(glyph, points, counts, end, &char_list_);
  if (added > 0) {
    for (std::size_t i = first; i < points.size(); ++i) points[i] = place(points[i]);
    end = place(end);
  }
  move_pen_(pen, end, added > 0, height, width_factor, vertical);
  return true;
}

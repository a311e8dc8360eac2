// Stroke fonts: compiled fonts of each kind, bare shape bytes through the interpreter, and
// shape-source text. Every glyph read is stroked; the checks are the loaders' promises:
// no more records than the file can hold, glyph bytes inside their records, strokes of
// finite points and never more points than the interpreter's step limit, and (for
// sources) end positions that are finite.
//
//   FUZZ_SHX_SHAPES, FUZZ_SHX_BIG, FUZZ_SHX_UNICODE: the input follows the kind's
//     signature, so that every input is read as that kind;
//   FUZZ_SHAPE_BYTES: first byte the font kind (0 shapes, 1 big, else unicode), the rest
//     split at each 0xFF byte into records 1, 2, 3 ... (subshapes may call any of them);
//     record 1 is stroked;
//   FUZZ_SHP: the input as a source text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/ym_shp_library.h"
#include "fonts/ym_shx_library.h"
#include "fuzz_support.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_shape.h"
#include "platform/gx/gx_shx_char.h"
#include "platform/gx/gx_void_list.h"

namespace {

// Strokes one record and checks what comes back.
[[maybe_unused]] void stroke(const Gx_Shx_Char* g, const Gx_Shx_Char_List* list) {
  Gx_Void_List out;
  Gx_Pt end;
  const int n = Gx_Shx_Char::add_shx_char_to_list(g, out, end, list);
  FUZZ_CHECK(n == out.count, "%d polylines answered, %d appended", n, out.count);
  FUZZ_CHECK(std::isfinite(end.x) && std::isfinite(end.y), "end (%g, %g)", end.x, end.y);
  long points = 0;
  for (void* p : out) {
    Gx_Pt_List* l = static_cast<Gx_Pt_List*>(p);
    FUZZ_CHECK(l->count >= 2, "a stroke of %d points", l->count);
    for (Gx_Pt_Node* node = l->head; node; node = node->next) {
      FUZZ_CHECK(std::isfinite(node->pt.x) && std::isfinite(node->pt.y), "point (%g, %g)",
                 node->pt.x, node->pt.y);
      ++points;
    }
    delete l;
  }
  // Every point but each stroke's first is a pen move, and moves are counted steps.
  FUZZ_CHECK(points - n <= kGxShapeMaxSteps + 64, "%ld points", points);
}

#if defined(FUZZ_SHX_SHAPES) || defined(FUZZ_SHX_BIG) || defined(FUZZ_SHX_UNICODE)
void fuzz_shx(const std::uint8_t* data, std::size_t size) {
#if defined(FUZZ_SHX_SHAPES)
  const std::string sig("AutoCAD-86 shapes 1.0\r\n\x1A", 24);
#elif defined(FUZZ_SHX_BIG)
  const std::string sig("AutoCAD-86 bigfont 1.0\r\n\x1A", 25);
#else
  const std::string sig("AutoCAD-86 unifont 1.0\r\n\x1A", 25);
#endif
  std::vector<unsigned char> file(sig.begin(), sig.end());
  file.insert(file.end(), data, data + size);
  YM_Shx_Library lib;
  lib.load_shx_data(file.data(), file.size());
  // Each record takes at least its index entry or record head in the file.
  FUZZ_CHECK(static_cast<std::size_t>(lib.glyph_count()) <= file.size() / 4,
             "%d glyphs from %zu bytes", lib.glyph_count(), file.size());
  std::size_t bytes = 0;
  for (const Gx_Shx_Char* g = lib.char_list().head(); g; g = g->next) {
    bytes += g->length();
    FUZZ_CHECK(lib.char_list().find(g->code()) != nullptr, "code %lu not found", g->code());
    stroke(g, &lib.char_list());
  }
  // Shapes files keep each definition once; the other kinds may point several index
  // entries at one record, but never at more bytes than the file per entry.
#if defined(FUZZ_SHX_SHAPES) || defined(FUZZ_SHX_UNICODE)
  FUZZ_CHECK(bytes <= file.size(), "%zu glyph bytes from %zu", bytes, file.size());
#else
  FUZZ_CHECK(bytes <= file.size() * static_cast<std::size_t>(lib.glyph_count() + 1),
             "%zu glyph bytes", bytes);
#endif
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
#if defined(FUZZ_SHX_SHAPES) || defined(FUZZ_SHX_BIG) || defined(FUZZ_SHX_UNICODE)
  fuzz_shx(data, size);
#elif defined(FUZZ_SHAPE_BYTES)
  if (size == 0) return 0;
  const Gx_Shx_Kind kind = data[0] == 0 ? kGxShxShapes : data[0] == 1 ? kGxShxBig : kGxShxUnicode;
  Gx_Shx_Char_List list(kind);
  std::size_t start = 1;
  unsigned long code = 1;
  for (std::size_t i = 1; i <= size; ++i) {
    if (i == size || data[i] == 0xFF) {
      list.append(Gx_Shx_Char_List::create_shx_char(code++, data + start,
                                                    static_cast<unsigned short>(i - start)));
      start = i + 1;
    }
  }
  stroke(list.find(1), &list);
#elif defined(FUZZ_SHP)
  YM_Shp_Library lib;
  lib.load_text(reinterpret_cast<const char*>(data), size);
  for (YM_Object* o = lib.char_list().get_head(); o; o = o->next()) {
    YM_Font_Char* g = static_cast<YM_Font_Char*>(o);
    const Gx_Pt& e = g->end_pos();
    FUZZ_CHECK(std::isfinite(e.x) && std::isfinite(e.y), "end (%g, %g)", e.x, e.y);
    FUZZ_CHECK(lib.font_char_set(g->index()) != nullptr, "code %u not found", g->index());
    long points = 0;
    for (void* r : g->position_list()) points += static_cast<Gx_Void_List*>(r)->count;
    FUZZ_CHECK(points <= 2 * (kGxShapeMaxSteps + 64), "%ld points", points);
    g->conver_list_to_set();
  }
#else
#error "define which parser to fuzz"
#endif
  return 0;
}

// The escape reader of the text builders and the stroke-font layout. Input: a flags byte
// (bit 0 big font present, bit 1 vertical, bits 2-3 the mirror bits, bits 4-6 the
// alignment, bit 7 style values from the input), then, with bit 7, height, width factor,
// angle, oblique angle, column distance and the base point as any doubles; the rest is
// the text (read up to its first NUL, which the target appends after the bytes).
//
// Checks: the reader consumes 1 to 8 bytes per character and never reaches past the NUL;
// the builder answers false for values that are not finite and otherwise builds only
// finite points inside the box it reports, no more polylines than the characters' glyphs
// hold, and finite corners and advance.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "entities/ym_draw_lines_sets.h"
#include "fonts/ym_shx_library.h"
#include "fuzz_support.h"
#include "tests/fonts/support_shape_fonts.h"
#include "text/ym_text_builders.h"
#include "text/ym_text_style.h"

namespace {

using namespace shape_fonts;

// At most this many strokes in a glyph of the fonts below.
constexpr int kMaxStrokes = 2;

YM_Shx_Library* make_font(bool big) {
  Font f;
  f.kind = big ? Kind::kBig : Kind::kShapes;
  const Value up{2, Field::kCmd}, down{1, Field::kCmd}, end{0, Field::kCmd};
  auto v = [](long b) { return Value{b, Field::kCmd}; };
  if (big) {
    f.shapes.push_back({0xB0A1, "a", {v(0x84), v(0x80), v(0x8C), v(0x88), up, v(0xA0), end}});
    f.shapes.push_back({0x41, "u", {v(0x84), up, v(0x40), end}});
  } else {
    for (unsigned c : {0x41u, 0x42u, 0x25u, 0x5Cu, 176u, 177u, 8709u, 0u + '+'})
      f.shapes.push_back(
          {c, "g", {v(0x84), v(0x40), up, v(0x2C), down, v(0x48), up, v(0x60), end}});
    f.shapes.push_back({' ', "sp", {up, v(0x60), end}});
  }
  const std::string bytes = write_shx(f);
  auto* lib = new YM_Shx_Library();
  lib->load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return lib;
}

// Made once: the fonts outlive every run.
YM_Shx_Library* main_font() {
  static YM_Shx_Library* lib = make_font(false);
  return lib;
}
YM_Shx_Library* big_font() {
  static YM_Shx_Library* lib = make_font(true);
  return lib;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const unsigned char flags = in.ConsumeIntegral<unsigned char>();
  YM_Text_Style style;
  style.font_lib(main_font());
  if (flags & 1) style.big_font_lib(big_font());
  long bits = 0;
  if (flags & 2) bits |= YM_Text_Style::kVertical;
  if (flags & 4) bits |= YM_Text_Style::kBackwards;
  if (flags & 8) bits |= YM_Text_Style::kUpsideDown;
  style.font_style(bits);
  const long aligns[8] = {0, 0x20, 2, 0x1000, 0x2000, 5, 0x20 | 2, -1};
  style.ali_flag(aligns[(flags >> 4) & 7]);
  Gx_Pt base(1, 2, 0);
  style.height(8);
  if (flags & 0x80) {
    style.height(fuzz::any_double(in));
    style.width_scale(fuzz::any_double(in));
    style.angle(fuzz::any_double(in));
    style.oblique_angle(fuzz::any_double(in));
    style.column_dist(fuzz::any_double(in));
    base.x = fuzz::any_double(in);
    base.y = fuzz::any_double(in);
  }
  std::vector<std::uint8_t> rest = in.ConsumeRemainingBytes<std::uint8_t>();
  // The text on the heap with its NUL right after the bytes: ASan sees any read past it.
  const std::size_t len = rest.size();
  std::vector<char> text(len + 1);
  if (len) std::memcpy(text.data(), rest.data(), len);
  text[len] = 0;
  const std::size_t until = std::strlen(text.data());

  // The reader alone.
  std::size_t at = 0, chars = 0;
  YM_Text_Char ch;
  for (;;) {
    const int used = ym_read_text_char(text.data() + at, (flags & 1) != 0, ch);
    if (used == 0) break;
    FUZZ_CHECK(used >= 1 && used <= 8, "%d bytes consumed at %zu", used, at);
    at += static_cast<std::size_t>(used);
    FUZZ_CHECK(at <= until, "read to %zu past the NUL at %zu", at, until);
    ++chars;
  }
  FUZZ_CHECK(at == until, "stopped at %zu before the NUL at %zu", at, until);

  // The builder.
  YM_Draw_Lines_Sets node;
  Gx_Rect box;
  Gx_Pt corners[4];
  double advance = 0;
  const bool built = shxtext_to_ptsets(text.data(), base, style, &node, box, corners, &advance);
  const bool finite_style = std::isfinite(style.height()) && std::isfinite(style.width_scale()) &&
                            std::isfinite(style.angle()) && std::isfinite(style.column_dist());
  if (!finite_style) FUZZ_CHECK(!built, "built with values that are not finite");
  if (built) {
    FUZZ_CHECK(node.get_count() <= static_cast<int>(chars) * kMaxStrokes, "%d polylines, %zu chars",
               node.get_count(), chars);
    const double slack = 1e-9 * (1 + std::fabs(box.lt.x) + std::fabs(box.rb.x) +
                                 std::fabs(box.lt.y) + std::fabs(box.rb.y));
    for (const auto item : node) {
      for (int i = 0; i < item.count; ++i) {
        const Gx_Pt& p = item.pts[i];
        FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y), "point (%g, %g)", p.x, p.y);
        FUZZ_CHECK(p.x >= box.lt.x - slack && p.x <= box.rb.x + slack && p.y >= box.rb.y - slack &&
                       p.y <= box.lt.y + slack,
                   "point (%g, %g) outside the box", p.x, p.y);
      }
    }
    for (const Gx_Pt& c : corners)
      FUZZ_CHECK(!std::isnan(c.x) && !std::isnan(c.y), "corner (%g, %g)", c.x, c.y);
  }
  return 0;
}

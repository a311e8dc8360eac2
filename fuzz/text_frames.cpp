// The readers of the text kinds made of single-line texts: any bytes as the code of a
// tolerance frame, or as the text of an arc text with any numbers, in an operation with
// a drawing and a recorder, with small compiled fonts (main and symbol font) written at
// start-up so that cells and characters have real boxes. Each entity is built twice,
// copied, moved with mode 1 and destroyed; LeakSanitizer and ASan check that every item
// of every build is freed exactly once. The checks are the readers' promises:
//  - a frame makes at most one text per byte of its code and at most four box lines per
//    row plus one line per "%%v"; every item is finite for finite input, and the frame's
//    box holds every item's box;
//  - an arc text makes one character per character of its text when it can be placed and
//    none otherwise; every character's base point and turn are finite, and so is the box.
//
// Input: byte 0 even: frame: bytes 1-2 the height (in 1/16 units, signed), byte 3 the
// angle (in 1/16 radian, signed), the rest the code. Odd: arc text: eight numbers
// (fuzz::any_double: radius, angles, offsets, gap, height), one flags byte (outside,
// turned, reversed, alignment), the rest the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_system_resource.h"
#include "entities/ym_line.h"
#include "fuzz_support.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "tests/fonts/support_shape_fonts.h"
#include "text/ym_arc_text.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"
#include "text/ym_tolerance.h"

namespace {

// A shapes font whose printable ASCII glyphs are boxes `w` units wide and 8 high.
std::string box_font(int w) {
  using shape_fonts::Field;
  shape_fonts::Font f;
  for (unsigned c = 0x21; c < 0x7F; ++c) {
    f.shapes.push_back({c,
                        "",
                        {{(8 << 4) | 4, Field::kCmd},
                         {(w << 4) | 0, Field::kCmd},
                         {(8 << 4) | 12, Field::kCmd},
                         {(w << 4) | 8, Field::kCmd},
                         {0, Field::kCmd}}});
  }
  return shape_fonts::write_shx(f);
}

bool finite_rect(const Gx_Rect& r) {
  return std::isfinite(r.lt.x) && std::isfinite(r.lt.y) && std::isfinite(r.rb.x) &&
         std::isfinite(r.rb.y);
}

bool holds(const Gx_Rect& outer, const Gx_Rect& inner) {
  const double tol = 1e-6 * (1.0 + std::fabs(outer.lt.x) + std::fabs(outer.rb.x) +
                             std::fabs(outer.lt.y) + std::fabs(outer.rb.y));
  return inner.lt.x >= outer.lt.x - tol && inner.rb.x <= outer.rb.x + tol &&
         inner.lt.y <= outer.lt.y + tol && inner.rb.y >= outer.rb.y - tol;
}

void check_frame(YM_Tolerance& f, const std::string& code) {
  f.build_draw();
  std::size_t rows = 1, separators = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\n') ++rows;
    if (code.compare(i, 3, "%%v") == 0) ++separators;
  }
  const std::size_t texts = static_cast<std::size_t>(f.text_list().get_count());
  const std::size_t lines = static_cast<std::size_t>(f.line_list().get_count());
  FUZZ_CHECK(texts <= code.size(), "%zu texts from %zu bytes", texts, code.size());
  FUZZ_CHECK(lines <= 4 * rows + separators, "%zu lines for %zu rows, %zu separators", lines, rows,
             separators);
  const bool finite = std::isfinite(f.get_height()) && std::fabs(f.get_height()) < 1e6;
  for (const Gx_Void_List* list : {&f.text_list(), &f.line_list()}) {
    for (void* p : *list) {
      const Gx_Rect& r = static_cast<const YM_Drawable*>(p)->rect();
      if (!finite) continue;
      FUZZ_CHECK(finite_rect(r), "an item box is not finite");
      FUZZ_CHECK(holds(f.rect(), r), "the frame's box does not hold an item");
    }
  }
}

void fuzz_frame(FuzzedDataProvider& in) {
  const double h = static_cast<double>(in.ConsumeIntegral<short>()) / 16.0;
  const double angle = static_cast<double>(in.ConsumeIntegral<signed char>()) / 16.0;
  const std::string code = in.ConsumeRemainingBytesAsString();
  auto* f = new YM_Tolerance(Gx_Pt(1, 2, 0), code.c_str());
  f->set_height(h);
  f->angle(angle);
  const std::string stored(code.c_str());  // the code ends at its first NUL
  check_frame(*f, stored);
  check_frame(*f, stored);  // the first build's items are freed
  YM_Object* copy = nullptr;
  f->copy_to(copy);
  static_cast<YM_Tolerance*>(copy)->build_draw();
  f->translate(rotate_transf(0.5) * translate_transf(3, 4), 1);
  delete copy;
  delete f;
}

void fuzz_arc(FuzzedDataProvider& in) {
  double v[8];
  for (double& d : v) d = fuzz::any_double(in);
  const unsigned char flags = in.ConsumeIntegral<unsigned char>();
  const std::string text = in.ConsumeRemainingBytesAsString();
  auto* a = new YM_Arc_Text(Gx_Pt(), v[1], v[2], v[0], "Standard", text.c_str());
  a->arc_offset(v[3]);
  a->left_offset(v[4]);
  a->right_offset(v[5]);
  a->space(v[6]);
  a->height(v[7]);
  a->outside(flags & 1);
  a->rotate180(flags & 2);
  a->reverse(flags & 4);
  const unsigned long atts[] = {1, 2, 4, 8, 0, 3};
  a->att(atts[(flags >> 3) % 6]);
  for (int pass = 0; pass < 2; ++pass) {
    a->build_draw();
    const bool tame = fuzz::all_within(1e6, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    if (!tame) continue;
    for (YM_Object* o = a->text_list().get_head(); o; o = o->next()) {
      auto* t = static_cast<YM_Text*>(o);
      FUZZ_CHECK(std::isfinite(t->base_pos().x) && std::isfinite(t->base_pos().y),
                 "a character at (%g, %g)", t->base_pos().x, t->base_pos().y);
      FUZZ_CHECK(std::isfinite(t->text_style().angle()), "a character turned by %g",
                 t->text_style().angle());
    }
    FUZZ_CHECK(finite_rect(a->rect()), "the arc text's box is not finite");
  }
  std::size_t chars = 0;
  for (const char* p = a->str(); p && *p; ++chars)
    p += (static_cast<unsigned char>(*p) >= 0x80 && p[1]) ? 2 : 1;
  const std::size_t made = static_cast<std::size_t>(a->text_list().count());
  FUZZ_CHECK(made == 0 || made == chars, "%zu characters made for %zu", made, chars);
  a->translate(scale_transf(2) * rotate_transf(1.0), 1);
  YM_Object* copy = nullptr;
  a->copy_to(copy);
  delete copy;
  delete a;
}

std::filesystem::path g_fonts_dir;

void remove_fonts_dir() {
  std::error_code ec;
  std::filesystem::remove_all(g_fonts_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A fonts folder of the process's own, read by the resource record, removed at exit.
  g_fonts_dir =
      std::filesystem::temp_directory_path() / ("fuzz_text_frames_" + std::to_string(getpid()));
  const std::filesystem::path& dir = g_fonts_dir;
  std::filesystem::create_directories(dir);
  std::atexit(remove_fonts_dir);
  std::ofstream(dir / "txt.shx", std::ios::binary) << box_font(4);
  std::ofstream(dir / "gdt.shx", std::ios::binary) << box_font(8);
  setenv("DARVO_FONTS_DIR", dir.c_str(), 1);
  g_system_resource.init_dir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  auto* drawing = new YM_Drawing();
  auto* op = new YM_Operation();
  op->drawing(drawing);
  g_Undo_Redo_operation = op;
  if (in.ConsumeIntegral<unsigned char>() % 2 == 0) {
    fuzz_frame(in);
  } else {
    fuzz_arc(in);
  }
  op->drawing(nullptr);
  g_Undo_Redo_operation = nullptr;
  delete op;
  delete drawing;
  g_temp_list.remove_all();
  return 0;
}

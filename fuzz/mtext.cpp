// Feeds any bytes to the multi-line text parser with its layout: the first eight bytes
// choose the layout (wrapping width and box width, attachment point, line-spacing style
// and factor, direction, default height), the rest is the formatted string. The text is
// built twice with a small compiled font of boxes in a scratch fonts folder. Checks that
// the plain text never outgrows the string, that no piece is placed at a non-finite point,
// that the stored string is left as it was, and that the line-break conversion keeps its
// length.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_system_resource.h"
#include "fuzz_support.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_void_list.h"
#include "tests/fonts/support_shape_fonts.h"
#include "text/ym_mtext.h"
#include "text/ym_text.h"

namespace {

constexpr double kWidths[] = {0.0, 10.0, 3.0, 1e-9, -5.0, 1e300, 40.0, 0.5};
constexpr double kFactors[] = {1.0, 2.0, 0.0, -1.0, 1e300, 0.5, 1.5, 3.0};
constexpr double kHeights[] = {2.5, 1.0, 0.01, 100.0, 0.0, -2.0, 1e200, 7.0};

struct Engine {
  Engine() {
    char tmpl[] = "/tmp/fuzz_mtext_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    using namespace shape_fonts;
    Font small = arch_ascii_font();
    Font big;
    big.kind = Kind::kBig;
    big.shapes.push_back(
        {0xB0A1, "", {{0x84, Field::kCmd}, {0x80, Field::kCmd}, {0, Field::kCmd}}});
    const std::filesystem::path dir(tmpl);
    std::ofstream(dir / "txt.shx", std::ios::binary) << write_shx(small);
    std::ofstream(dir / "gbbig.shx", std::ios::binary) << write_shx(big);
    std::memcpy(g_default_big_fname, "gbbig.shx", 10);
    setenv("DARVO_FONTS_DIR", tmpl, 1);
    g_system_resource.init_dir();
    drawing = new YM_Drawing();
    op = new YM_Operation();
    op->drawing(drawing);
  }
  YM_Drawing* drawing = nullptr;
  YM_Operation* op = nullptr;
};

Engine& engine() {
  static Engine* e = new Engine();  // lives for the whole run
  return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8 || size > 4096) return 0;
  Engine& e = engine();
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  const std::string nul_free = text.substr(0, text.find('\0'));

  auto* m = new YM_Mtext(Gx_Pt(1, 2), nul_free.c_str());
  m->init_text_style(*e.drawing, nullptr);
  m->set_width(kWidths[data[0] & 7]);
  m->set_boxwid(kWidths[(data[0] >> 3) & 7]);
  m->set_attachpt(static_cast<char>(data[1] % 11));
  m->set_linespacing_style(data[2] & 3);
  m->set_linespacing_factor(kFactors[data[3] & 7]);
  m->set_base_ht(kHeights[data[4] & 7]);
  m->set_boxht(kHeights[data[5] & 7] - 3.0);
  m->set_real(-102, static_cast<double>(data[6]) / 40.0);
  if (data[7] & 1) m->direction(Gx_Vec(0, 0, 0));
  for (int round = 0; round < 2; ++round) {
    m->build_draw();
    FUZZ_CHECK(std::strcmp(m->string(), nul_free.c_str()) == 0, "the build changed the string");
    FUZZ_CHECK(m->gettext() && std::strlen(m->gettext()) <= nul_free.size(),
               "plain text of %zu bytes from %zu", m->gettext() ? std::strlen(m->gettext()) : 0,
               nul_free.size());
    FUZZ_CHECK(m->text_list().get_count() <= static_cast<int>(nul_free.size()), "%d pieces",
               m->text_list().get_count());
    for (void* p : m->text_list()) {
      const Gx_Pt b = static_cast<YM_Text*>(p)->base_pos();
      FUZZ_CHECK(std::isfinite(b.x) && std::isfinite(b.y), "a piece at a non-finite point");
    }
  }
  m->convert_mtext_string();
  FUZZ_CHECK(std::strlen(m->string()) == nul_free.size(), "conversion changed the length");
  delete m;
  g_temp_list.remove_all();
  return 0;
}

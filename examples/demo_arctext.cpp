// Demo section: arc text and tolerance frames.
//
// Left: a text centred over the top of an arc (drawn grey for reference) and a second one
// turned, reading counter-clockwise inside the lower arc. Right: a two-row tolerance frame
// and the same frame turned by 20 degrees. The texts use the shared default style; when
// the fonts folder has no "txt.shx", the outside test data's kst32b.shx is cached under
// that name for the demo, so that the characters show.

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Makes sure the default main font resolves (see the file comment).
void ensure_main_font() {
  if (g_system_resource.get_fontlib(g_default_fname) ||
      g_system_resource.load_font(g_default_fname))
    return;
  std::ifstream in("../shared/testdata/fonts/kst32b.shx", std::ios::binary);
  if (!in) return;
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  auto* lib = new YM_Shx_Library();
  if (!lib->load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
    delete lib;
    return;
  }
  lib->file_name(g_default_fname);
  g_system_resource.fontlib_list().add(lib);  // the cache owns it
}

void add_arc_text(YM_Drawing& drawing, const Gx_Pt& centre, double r, double a0, double a1,
                  const char* text, bool inside, bool turned, long color) {
  auto* guide = new YM_Arc(centre, r, a0, a1);
  guide->general().color(RGB(110, 110, 110));
  guide->build_draw();
  drawing.add_object(guide);
  auto* a = new YM_Arc_Text(centre, a0, a1, r, "Standard", text);
  a->att(YM_Arc_Text::kCentred);
  a->height(12.0);
  a->space(3.0);
  a->outside(!inside);
  a->rotate180(turned);
  a->general().color(color);
  a->build_draw();
  drawing.add_object(a);
}

void add_frame(YM_Drawing& drawing, const Gx_Pt& at, double angle, long color) {
  auto* f = new YM_Tolerance(at, "{\\Fgdt;j}%%v0.05%%vA%%vB\n{\\Fgdt;r}%%v0.1");
  f->set_height(11.0);
  f->angle(angle);
  f->general().color(color);
  f->build_draw();
  drawing.add_object(f);
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  ensure_main_font();
  const double left = cell.lt.x, bottom = cell.rb.y;
  const Gx_Pt centre(left + 85, bottom + 95, 0);
  add_arc_text(drawing, centre, 60, 0.15 * kPi, 0.85 * kPi, "ARC TEXT 12", false, false,
               RGB(255, 200, 60));
  add_arc_text(drawing, centre, 60, 1.15 * kPi, 1.85 * kPi, "TURNED", true, true,
               RGB(120, 220, 255));
  add_frame(drawing, Gx_Pt(left + 160, bottom + 160, 0), 0.0, RGB(140, 255, 140));
  add_frame(drawing, Gx_Pt(left + 170, bottom + 65, 0), 20.0 * kPi / 180.0, RGB(255, 140, 200));
}

const bool registered = demo_register({"arc text and tolerance frames", 72, &build});

}  // namespace

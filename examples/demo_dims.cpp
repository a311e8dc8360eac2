// Demo section: dimensions of every kind. Top row: a horizontal and a vertical linear
// dimension, an aligned one at 30 degrees; bottom row: the angle between two lines, the
// angle by three points, a diameter (text inside) and a radius (text outside) of a grey
// circle, and a dimension shown through a block reference (above the circle).
// The measurement texts are stroked with the outside test font kst32b.shx when the fonts
// folder or the test data holds it; without it the texts stay empty.

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The stroke font of the measurement texts, cached (and owned) by the resource record.
YM_Font_Library* demo_font() {
  static const char* kCachedName = "demo dimension font";
  if (YM_Font_Library* lib = g_system_resource.get_fontlib(kCachedName)) return lib;
  for (const std::string& dir :
       {std::string(g_system_resource.fonts_dir()), std::string("../shared/testdata/fonts/")}) {
    std::ifstream in(dir + "kst32b.shx", std::ios::binary);
    if (!in) continue;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto* lib = new YM_Shx_Library();
    if (!lib->load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
      delete lib;
      continue;
    }
    lib->file_name(kCachedName);
    g_system_resource.fontlib_list().add(lib);
    return lib;
  }
  return nullptr;
}

// A dimension of the kind with sizes that read at the demo's scale; not yet built.
YM_Dimension* make(int kind) {
  auto* d = new YM_Dimension();
  d->flag(static_cast<unsigned char>(kind));
  YM_Dim_Style& s = d->dim_style();
  s.real_val()[YM_Dim_Style::kArrowLength] = 6.0;
  s.real_val()[YM_Dim_Style::kExtBeyondLine] = 4.0;
  s.real_val()[YM_Dim_Style::kTextOffset] = 5.0;
  s.int_val()[YM_Dim_Style::kDecimalPlaces] = 1;
  s.text_style().height(9.0);
  if (YM_Font_Library* font = demo_font()) s.text_style().font_lib(font);
  return d;
}

void place(YM_Drawing& drawing, YM_Dimension* d) {
  d->build_draw();
  drawing.add_object(d);
}

void add_line(YM_Drawing& drawing, Gx_Pt a, Gx_Pt b) {
  auto* line = new YM_Line(a, b);
  line->general().color(RGB(160, 160, 160));
  line->build_draw();
  drawing.add_object(line);
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const double x0 = cell.lt.x, y0 = cell.rb.y;
  auto at = [&](double x, double y) { return Gx_Pt(x0 + x, y0 + y, 0); };

  YM_Dimension* h = make(0);  // horizontal: the definition point shares p3's x
  h->dim_pt2(at(15, 140));
  h->dim_pt3(at(85, 140));
  h->definition_pt(at(85, 165));
  h->text_mid(at(50, 165));
  place(drawing, h);

  YM_Dimension* v = make(0);  // vertical: the definition point shares neither x
  v->dim_pt2(at(100, 125));
  v->dim_pt3(at(112, 180));
  v->definition_pt(at(135, 125));
  v->text_mid(at(135, 152));
  place(drawing, v);

  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  const Gx_Pt a2 = at(160, 120), a3 = a2 + Gx_Vec(70 * c, 70 * s, 0);
  const Gx_Pt ad = a3 + Gx_Vec(-18 * s, 18 * c, 0);
  YM_Dimension* al = make(1);
  al->dim_pt2(a2);
  al->dim_pt3(a3);
  al->definition_pt(ad);
  al->text_mid(ad + (a2 - a3) / 2.0);
  place(drawing, al);

  // Two lines from a common corner at 50 degrees, and the angle between them.
  const Gx_Pt k = at(20, 20), e1 = at(95, 20);
  const Gx_Pt e2 = k + Gx_Vec(75 * std::cos(50 * kPi / 180), 75 * std::sin(50 * kPi / 180), 0);
  add_line(drawing, k, e1);
  add_line(drawing, k, e2);
  YM_Dimension* two = make(2);
  two->dim_pt2(e1);
  two->dim_pt3(k);
  two->definition_pt(k);
  two->dim_pt4(e2);
  two->arcdef_pt(k + Gx_Vec(50, 25, 0));
  place(drawing, two);

  // The angle by three points: vertex, one point on each leg, a point of the arc.
  const Gx_Pt vx = at(115, 20);
  YM_Dimension* three = make(5);
  three->dim_pt4(vx);
  three->dim_pt2(vx + Gx_Vec(70, 0, 0));
  three->dim_pt3(vx + Gx_Vec(35, 60, 0));
  three->definition_pt(vx + Gx_Vec(45 * std::cos(0.5), 45 * std::sin(0.5), 0));
  place(drawing, three);

  // A circle with its diameter (text inside) and its radius (text outside).
  const Gx_Pt cc = at(235, 45);
  const double r = 26;
  auto* circle = new YM_Circle(cc, r);
  circle->general().color(RGB(160, 160, 160));
  circle->build_draw();
  drawing.add_object(circle);
  YM_Dimension* dia = make(3);
  dia->definition_pt(cc + Gx_Vec(-r * std::cos(0.6), -r * std::sin(0.6), 0));
  dia->dim_pt4(cc + Gx_Vec(r * std::cos(0.6), r * std::sin(0.6), 0));
  dia->text_mid(cc + Gx_Vec(-4, -2, 0));
  place(drawing, dia);
  YM_Dimension* rad = make(4);
  rad->definition_pt(cc);
  rad->dim_pt4(cc + Gx_Vec(r * std::cos(-0.7), r * std::sin(-0.7), 0));
  rad->text_mid(cc + Gx_Vec(48 * std::cos(-0.7), 48 * std::sin(-0.7), 0));
  place(drawing, rad);

  // The block form: a block holding a built linear dimension, shown by a dimension
  // through its insert and moved to its place.
  YM_Dimension* inner = make(0);
  inner->dim_pt2(Gx_Pt(0, 0, 0));
  inner->dim_pt3(Gx_Pt(60, 0, 0));
  inner->definition_pt(Gx_Pt(60, -12, 0));
  inner->text_mid(Gx_Pt(30, -12, 0));
  inner->build_draw();
  auto* block = new YM_Block(Gx_Pt(), YM_String("demo dimension block"), YM_String("DDD"));
  block->object_list().add_tail(inner);
  block->build_draw();
  drawing.block_list().add_tail(block);
  YM_Dimension* shown = make(0);
  shown->block_name("demo dimension block", drawing);
  shown->insert_pt(at(200, 100));
  shown->general().color(RGB(255, 150, 0));
  place(drawing, shown);
}

const bool registered = demo_register({"dimensions of every kind", 60, &build});

}  // namespace

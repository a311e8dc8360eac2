// Demo section: single-line texts. The top rows are stroked from the compiled outside
// font kst32b (plain with escape codes, turned and leaning, centred on a marked base
// point, mirrored left to right and upside down); the bottom rows are TrueType outlines
// of DejaVu Sans and, turned, WenQuanYi Micro Hei. Fonts that are not found leave their
// rows out.

#include <fstream>
#include <iterator>
#include <string>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The stroke font: from the fonts folder, else from the outside test data beside the
// project, handed to the font cache (which owns it from then on).
YM_Font_Library* stroke_font() {
  if (YM_Font_Library* cached = g_system_resource.get_fontlib("kst32b.shx")) return cached;
  for (const std::string& dir :
       {std::string(g_system_resource.fonts_dir()), std::string("../shared/testdata/fonts/")}) {
    std::ifstream in(dir + "kst32b.shx", std::ios::binary);
    if (!in) continue;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto* lib = new YM_Shx_Library();
    lib->file_name("kst32b.shx");
    lib->name() = "kst32b.shx";
    if (!lib->load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
      delete lib;
      return nullptr;
    }
    g_system_resource.fontlib_list().add(lib);
    return lib;
  }
  return nullptr;
}

struct Row {
  const char* text;  // GBK
  double x, y;       // from the cell's left-bottom corner
  double height, angle, oblique;
  long ali_flag, font_style;
  long colour;
};

void add_text(YM_Drawing& drawing, const Gx_Rect& cell, const Row& r, YM_Text_Style& style) {
  const Gx_Pt base(cell.lt.x + r.x, cell.rb.y + r.y, 0);
  style.height(r.height);
  style.angle(r.angle);
  style.oblique_angle(r.oblique);
  style.ali_flag(r.ali_flag);
  style.font_style(r.font_style);
  auto* text = new YM_Text(base, YM_String(r.text));
  text->init_text_style(&style);
  text->general().color(r.colour);
  text->build_draw();
  drawing.add_object(text);
  // The base point, so that alignment and mirrors can be seen against it.
  auto* mark = new YM_Point(base);
  mark->point_type(3);
  mark->size(3);
  mark->general().color(RGB(255, 80, 80));
  mark->build_draw();
  drawing.add_object(mark);
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  if (YM_Font_Library* shx = stroke_font()) {
    YM_Text_Style style;
    style.font_lib(shx);
    style.column_dist(1.5);
    const Row rows[] = {
        {"Darvo 25%%d %%p0.1 9%%%", 12, 170, 16, 0, 0, 0, 0, RGB(90, 170, 255)},
        {"turned", 20, 95, 14, 20 * kPi / 180, 15 * kPi / 180, 0, 0, RGB(120, 230, 140)},
        {"centred", 200, 130, 14, 0, 0, 2, 0, RGB(255, 200, 60)},
        {"mirrored", 280, 95, 12, 0, 0, 0, YM_Text_Style::kBackwards, RGB(230, 130, 255)},
        {"upside down", 160, 80, 12, 0, 0, 0, YM_Text_Style::kUpsideDown, RGB(255, 150, 110)},
    };
    for (const Row& r : rows) add_text(drawing, cell, r, style);
  }
  YM_Text_Style ttf("ttf", "DejaVuSans.ttf", "wqy-microhei.ttc", 20, 1, 0, 0, 0, 0, 1, 1);
  if (ttf.font_lib() && ttf.font_lib()->font_type() == YM_Font_Library::kTtfFont) {
    const Row rows[] = {
        {"Ag TrueType", 12, 22, 26, 0, 0, 0, 0, RGB(255, 255, 255)},
        // zhong guo wen zi
        {"\xD6\xD0\xB9\xFA\xCE\xC4\xD7\xD6", 175, 12, 24, 12 * kPi / 180, 0, 0, 0,
         RGB(255, 220, 120)},
    };
    for (const Row& r : rows) add_text(drawing, cell, r, ttf);
  }
}

const bool registered = demo_register({"Single-line text", 70, &build});

}  // namespace

// Demo section: compound texts. A multi-line text wrapped at a width with colour and
// height codes, a path text along an arc, a text exploded into multi-segment lines and a
// TrueType text whose letters are hatched. The stroke font is the outside test data's
// kst32b.shx, put into the font cache under its file name (the demo host has no fonts
// folder of its own); the TrueType face is DejaVu Sans from the installed-font tables.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

constexpr const char* kStrokeFont = "kst32b.shx";
constexpr const char* kStyleName = "DEMO_KST";

// The stroke font in the cache (true when it is there), and a global text style of it.
bool install_stroke_font() {
  if (!g_system_resource.get_fontlib(kStrokeFont)) {
    std::string bytes;
    for (const std::string& dir :
         {std::string(g_system_resource.fonts_dir()), std::string("../shared/testdata/fonts/")}) {
      std::ifstream in(dir + kStrokeFont, std::ios::binary);
      if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        break;
      }
    }
    if (bytes.empty()) return false;
    auto* lib = new YM_Shx_Library();
    if (!lib->load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
      delete lib;
      return false;
    }
    lib->file_name(kStrokeFont);
    g_system_resource.fontlib_list().add(lib);
  }
  if (!g_system_resource.get_fontlib(kStrokeFont)) return false;
  const short rec = api_rec_cmd_pause();
  g_system_resource.text_style_list().add_tail(
      new YM_Text_Style(kStyleName, kStrokeFont, nullptr, 8, 1, 0, 0, 0, 0, 1, 0.5));
  api_rec_cmd_continue(rec);
  return true;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  if (!install_stroke_font()) return;
  const double left = cell.lt.x, top = cell.lt.y;

  // A multi-line text: wrapped at 130 units, a red word, a taller word, a forced break.
  auto* m = new YM_Mtext(Gx_Pt(left + 10, top - 10),
                         "Multi-line text wraps its words at the width {\\C1;in red} "
                         "and {\\H1.6x;taller} words,\\Pthen breaks the line.");
  m->init_text_style(drawing, nullptr);
  m->set_string(-303, kStrokeFont);
  m->set_base_ht(9);
  m->set_width(130);
  m->set_boxwid(130);
  m->general().color(0x00FFFF);
  m->build_draw();
  drawing.add_object(m);

  // A path text along an arc, its characters turned to the arc. The arc's points run
  // counter-clockwise (right to left over the top), so the characters take a half turn
  // and the text is given in reverse.
  auto* arc = new YM_Arc(Gx_Pt(left + 225, top - 95), 55, 0.15, M_PI - 0.15);
  arc->general().color(0x606060);
  arc->build_draw();
  drawing.add_object(arc);
  auto* path = new YM_Trace_Text();
  path->str("HTAP CRA NA GNOLA");
  path->style_name(kStyleName);
  path->rotate180(true);
  path->height(10);
  path->path(arc);
  path->start_param(0.15);
  path->end_param(M_PI - 0.15);
  path->general().color(0x40FF40);
  path->build_draw();
  drawing.add_object(path);

  // A text exploded into lines (the lines stay, the text is not kept).
  const short rec = api_rec_cmd_pause();
  auto* text = new YM_Text(Gx_Pt(left + 10, top - 125), YM_String("EXPLODED INTO LINES"));
  YM_Text_Style* style = drawing.find_text_style(kStyleName);
  text->init_text_style(style);
  text->text_style().height(11);
  text->general().color(0xFF80FF);
  text->build_draw();
  api_rec_cmd_continue(rec);
  Gx_Void_List out;
  api_explode_text(text, 0, &drawing, out);
  {
    const short paused = api_rec_cmd_pause();
    delete text;
    api_rec_cmd_continue(paused);
  }

  // A TrueType text whose letters are filled with hatch lines.
  char file[260] = {};
  if (api_ym_get_font_filename("DejaVu Sans", file)) {
    auto* ttf = new YM_Text(Gx_Pt(left + 10, top - 185), YM_String("Hatched"));
    // Libraries are resolved by the file part of the name the tables give.
    const char* part = get_fname_by_pathstr(file);
    YM_Text_Style face("ttf", part ? part : file, nullptr, 40, 1, 0, 0, 0, 0, 1, 1);
    ttf->init_text_style(&face);
    ttf->general().color(0x40A0FF);
    ttf->build_draw();
    // The hatch's scan-line fill reads the pattern angle in whole degrees and the whole
    // part of the scale as its spacing.
    api_create_hatch_by_text(ttf, "45,0,0,0,4", 45, 4);
    drawing.add_object(ttf);
  }
}

const bool registered = demo_register({"multi-line, path, exploded and hatched text", 70, &build});

}  // namespace

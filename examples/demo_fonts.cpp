// Demo section: stroke fonts. A line of text stroked from the compiled test font (light blue)
// and the same characters from its shape source (salmon), each stroke drawn as lines. The
// fonts are looked for in the fonts folder, then in the outside test data beside the
// project; without them the cell stays empty.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

std::string read_font(const char* file) {
  for (const std::string& dir :
       {std::string(g_system_resource.fonts_dir()), std::string("../shared/testdata/fonts/")}) {
    std::ifstream in(dir + file, std::ios::binary);
    if (in) return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return "";
}

void add_segments(YM_Drawing& drawing, const Gx_Pt* pts, int n, long color) {
  for (int i = 0; i + 1 < n; ++i) {
    auto* line = new YM_Line(pts[i], pts[i + 1]);
    line->general().color(color);
    line->build_draw();
    drawing.add_object(line);
  }
}

// "Darvo", a space and the two characters for "writing" (U+6587, U+5B57).
const unsigned kCodes[] = {0x44, 0x61, 0x72, 0x76, 0x6F, 0x20, 0x6587, 0x5B57};

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  const std::string shx_bytes = read_font("kst32b.shx"), shp_text = read_font("kst32b.shp");
  const double height = 40.0;
  const double left = cell.lt.x + 20;
  const double top = cell.lt.y - 75;
  if (!shx_bytes.empty()) {
    YM_Shx_Library shx;
    shx.load_shx_data(reinterpret_cast<const unsigned char*>(shx_bytes.data()), shx_bytes.size());
    Gx_Pt pen(left, top);
    for (unsigned code : kCodes) {
      Gx_Void_List out;
      if (!shx.char_2_ptlist(code, out, pen, height, 1.0, false)) continue;
      for (void* p : out) {
        Gx_Pt_List* l = static_cast<Gx_Pt_List*>(p);
        std::vector<Gx_Pt> pts(l->count);
        l->to_array(pts.data());
        add_segments(drawing, pts.data(), l->count, RGB(90, 170, 255));
        delete l;
      }
    }
  }
  if (!shp_text.empty()) {
    YM_Shp_Library shp;
    shp.load_text(shp_text.data(), shp_text.size());
    const double s = height / shp.height();
    Gx_Pt pen(left, top - 80);
    for (unsigned code : kCodes) {
      YM_Font_Char* g = shp.font_char_set(static_cast<unsigned short>(code));
      if (!g) continue;
      g->conver_list_to_set();
      Gx_Void_List out;
      g->char_2_pts_sets(out, scale_transf(s), pen);
      for (void* p : out) {
        Gx_Pt_Sets* sets = static_cast<Gx_Pt_Sets*>(p);
        for (const Gx_Pt_Sets::Item it : *sets)
          add_segments(drawing, it.pts, it.count, RGB(255, 110, 90));
        delete sets;
      }
    }
  }
}

const bool registered = demo_register({"stroke fonts: compiled and source", 50, &build});

}  // namespace

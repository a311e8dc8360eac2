// The demo host: drives the engine the way a host application does.
//
// It creates a headless window and an operation hub on it, builds a drawing through the
// engine (every kind of entity the engine has so far), fits the view to the drawing,
// paints it the way a WM_PAINT handler does (grid, axis icon, rulers, selection
// overlay), and writes two pictures into the output folder (first argument, default
// "out"):
//   demo.png         the drawing exported with YM_Draw_Render::export_image
//   demo-window.png  what the window shows after the paint
// It exits non-zero when any step fails.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "examples/demo_sections.h"
#include "examples/demo_tools.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr double kPi = 3.14159265358979323846;

// Builds one line, gives it its attributes and adds it to the drawing.
YM_Line* add_line(YM_Drawing& drawing, Gx_Pt a, Gx_Pt b, long color, long width = 0,
                  YM_Line_Type* type = nullptr) {
  auto* line = new YM_Line(a, b);
  line->general().color(color);
  line->general().display_width(width);
  line->general().line_type(type);
  line->build_draw();
  drawing.add_object(line);
  return line;
}

// A rosette of chords on a circle, in rainbow colours.
void add_rosette(YM_Drawing& drawing, Gx_Pt centre, double radius, int n) {
  std::vector<Gx_Pt> pts;
  for (int i = 0; i < n; ++i) {
    double a = 2 * kPi * i / n;
    pts.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; j += 3) {
      double hue = double(i) / n;
      long r = long(127 + 127 * std::cos(2 * kPi * hue));
      long g = long(127 + 127 * std::cos(2 * kPi * (hue - 1.0 / 3)));
      long b = long(127 + 127 * std::cos(2 * kPi * (hue - 2.0 / 3)));
      add_line(drawing, pts[i], pts[j], RGB(r, g, b));
    }
  }
}

bool write_window_png(HWND hwnd, const std::string& path) {
  HDC dc = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, kWidth, kHeight);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  CxImage image(0);
  bool ok = image.CreateFromHBITMAP(bmp, nullptr) && image.Save(path.c_str(), CXIMAGE_FORMAT_PNG);
  image.Destroy();
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(hwnd, dc);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir = argc > 1 ? argv[1] : "out";
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);

  HWND hwnd = ym_win::create_window(kWidth, kHeight);
  if (!hwnd) {
    std::fprintf(stderr, "demo: no window\n");
    return 1;
  }
  int status = 0;
  {
    YM_Operation op;
    op.init(hwnd, "demo");
    YM_Drawing* drawing = op.drawing();
    YM_Draw_Render* view = op.cur_draw_render();
    if (!drawing || !view) {
      std::fprintf(stderr, "demo: the operation has no drawing or view\n");
      return 1;
    }

    // A dashed line type owned by the drawing.
    auto* dashed = new YM_Line_Type();
    dashed->name("DASHED");
    dashed->init_data("A,12,-6");
    drawing->line_type_list().add_tail(dashed);
    auto* dash_dot = new YM_Line_Type();
    dash_dot->name("DASHDOT");
    dash_dot->init_data("A,16,-4,0,-4");
    drawing->line_type_list().add_tail(dash_dot);

    // A frame, a rosette, a fan of dashed lines and a few wide strokes.
    Gx_Pt corners[] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}};
    for (int i = 0; i < 4; ++i)
      add_line(*drawing, corners[i], corners[(i + 1) % 4], RGB(255, 255, 255), 2);
    add_rosette(*drawing, {200, 200}, 170, 36);
    for (int i = 0; i <= 12; ++i) {
      double a = kPi * i / 24;
      add_line(*drawing, {400, 30}, {400 + 180 * std::cos(a), 30 + 180 * std::sin(a)},
               RGB(255, 200, 0), 0, i % 2 ? dashed : dash_dot);
    }
    for (int i = 0; i < 5; ++i)
      add_line(*drawing, {420 + 30.0 * i, 260}, {420 + 30.0 * i, 380}, RGB(0, 160, 255), 1 + i);
    YM_Line* picked = add_line(*drawing, {390, 390}, {590, 250}, RGB(0, 255, 0));

    // A ray and a construction line: held in the drawing (they build no display data).
    auto* ray = new YM_Ray(Gx_Pt(0, 0), Gx_Pt(1, 1));
    ray->build_draw();
    drawing->add_object(ray);
    auto* xline = new YM_Xline(Gx_Pt(0, 200), Gx_Pt(1, 200));
    xline->build_draw();
    drawing->add_object(xline);

    // The sections of the other areas, in a grid of four columns of cells whose upper
    // left two by two cells the showcase above takes (it spans 600 x 400 units).
    constexpr int kColumns = 4;
    constexpr double kGap = 20;
    int slot = 0;
    for (const Demo_Section& section : demo_sections()) {
      while (slot % kColumns < 2 && slot / kColumns < 2) ++slot;  // the showcase's cells
      const double left = (slot % kColumns) * (kDemoCellWidth + kGap);
      const double top = 400 - (slot / kColumns) * (kDemoCellHeight + kGap);
      const Gx_Rect cell(Gx_Pt(left, top), Gx_Pt(left + kDemoCellWidth, top - kDemoCellHeight));
      Gx_Pt cell_corners[] = {cell.lb(), Gx_Pt(cell.rb.x, cell.rb.y), cell.rt(), cell.lt};
      for (int i = 0; i < 4; ++i)
        add_line(*drawing, cell_corners[i], cell_corners[(i + 1) % 4], RGB(90, 90, 90));
      section.build(*drawing, cell);
      ++slot;
    }

    // One selected entity, drawn with the selection overlay.
    picked->flag(2);
    op.selection().add(picked);

    Gx_Rect box;
    if (!api_ym_get_entity_list_rect(drawing->get_active_object_list(), box)) {
      std::fprintf(stderr, "demo: the drawing has no box\n");
      return 1;
    }
    op.zoom_all();

    // Host choices: show the axis icon and the grid, and give the rulers their window.
    // The grid switch paints the painter's page; its mode 1 adds the grid lines, here a
    // page the size of the frame ruled every 20 drawing units (the default is a 50 x 50
    // page without lines).
    op.settings().set_bool_val(ym_switch_key::kAxisIcon, 1);
    op.settings().set_bool_val(ym_switch_key::kGrid, 1);
    YM_Coor_Lines& aids = view->coor_lines();
    aids.mode = 1;
    aids.page_width = 600;
    aids.page_height = 400;
    aids.row_spacing = 20;
    aids.column_spacing = 20;
    aids.hwnd = hwnd;

    // What a WM_PAINT handler does: paint while the update flag is set, then clear it.
    op.invalidate();
    HDC dc = GetDC(hwnd);
    op.draw(dc);
    ReleaseDC(hwnd, dc);
    view->update_flag(false);

    std::string exported = out_dir + "/demo.png";
    std::string window = out_dir + "/demo-window.png";
    // The exporter maps the box edge to edge onto the picture, so the right and lower
    // edges of the box fall one pixel outside it; a margin keeps the frame whole.
    const double margin = 0.02 * std::max(box.width(), box.height());
    Gx_Rect export_box(Gx_Pt(box.lt.x - margin, box.lt.y + margin),
                       Gx_Pt(box.rb.x + margin, box.rb.y - margin));
    if (!view->export_image(exported.c_str(), export_box, 0, 800, 0, 0x000000, 96)) {
      std::fprintf(stderr, "demo: export_image failed\n");
      status = 1;
    }
    if (!write_window_png(hwnd, window)) {
      std::fprintf(stderr, "demo: could not write the window picture\n");
      status = 1;
    }
    if (status == 0) {
      std::printf("demo: %ld entities\n", drawing->object_list().count());
      std::printf("demo: wrote %s (export_image) and %s (the painted window)\n", exported.c_str(),
                  window.c_str());
    }
  }
  ym_win::destroy_window(hwnd);
  if (status == 0 && !demo_tools_session(out_dir)) status = 1;
  return status;
}

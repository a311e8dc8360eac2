// The interaction session of the demo (see demo_tools.h). A host's tools, as a host writes
// them: a two-click line with snapping and coordinate text, and a "shapes" tool that shows
// every kind of feedback shape at once, dragging a copy of the triangle along.
#include "examples/demo_tools.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "api/ym_api.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

YM_Line* add_line(YM_Drawing& drawing, Gx_Pt a, Gx_Pt b, long color) {
  auto* line = new YM_Line(a, b);
  line->general().color(color);
  line->build_draw();
  drawing.add_object(line);
  return line;
}

// Two clicks make a line; between them a rubber line follows the snapped cursor with the
// snap point written beside it.
class Line_Tool : public YM_Mouse_Tool {
 public:
  explicit Line_Tool(YM_Operation* op) : YM_Mouse_Tool(1, YM_String("line"), op) { snap_start(); }
  void lbuttondown(int) override {
    push_pos();
    if (pos_list().get_count() < 2) return;
    YM_Operation* op = operation();
    op->rec_cmd_begin("line");
    add_line(*op->drawing(), pos_list().get(0), pos_list().get(1), RGB(0, 255, 255));
    op->rec_cmd_end();
    rubber().reset();
    clear_pos_list();
    op->invalidate();
  }
  void rbuttondown(int) override {
    rubber().reset();
    clear_pos_list();
  }
  void mousemove(int) override {
    if (pos_list().get_count() != 1) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f, %.1f", snap_pos().x, snap_pos().y);
    rubber().draw_begin();
    rubber().draw_line(pos_list().get(0), snap_pos());
    rubber().draw_text(screen_x() + 12, screen_y() - 6, text, 14);
    rubber().draw_end();
  }
};

// Every feedback shape at once, placed around the cursor, and a copy of `entities`
// dragged along.
class Shapes_Tool : public YM_Mouse_Tool {
 public:
  Shapes_Tool(YM_Operation* op, Gx_Void_List& entities)
      : YM_Mouse_Tool(2, YM_String("shapes"), op), entities_(entities) {}
  void mousemove(int) override {
    const Gx_Pt c = snap_pos();
    YM_Rubber& r = rubber();
    r.draw_begin();
    r.draw_rect(c + Gx_Vec(-150, -40, 0), c + Gx_Vec(150, 40, 0));
    r.draw_circle(c + Gx_Vec(-110, 0, 0), 30);
    r.draw_arc(c + Gx_Vec(-40, 0, 0), c + Gx_Vec(-10, 0, 0), c + Gx_Vec(-40, 30, 0));
    Gx_Pt major = c + Gx_Vec(35, 10, 0);
    r.draw_ellipse(c + Gx_Vec(10, 0, 0), major, c + Gx_Vec(10, 14, 0));
    Gx_Pt_List fit;
    fit.add(c + Gx_Vec(60, -30, 0));
    fit.add(c + Gx_Vec(85, 25, 0));
    fit.add(c + Gx_Vec(110, -20, 0));
    r.draw_spline(fit, c + Gx_Vec(140, 30, 0), draw_render()->drawing_to_screen());
    Gx_Pt_List poly;
    poly.add(c + Gx_Vec(-140, -70, 0));
    poly.add(c + Gx_Vec(-100, -90, 0));
    r.draw_lines(poly, c + Gx_Vec(-60, -70, 0), true);
    for (short style = 0; style < 5; ++style)
      r.draw_point(c + Gx_Vec(-30 + 20 * style, -80, 0), 0, style);
    r.draw_entity_list(entities_, translate_transf(c.x - 300, c.y - 60, 0));
    r.draw_text(screen_x() - 40, screen_y() + 70, "every kind", 14);
    r.draw_end();
  }

 private:
  Gx_Void_List entities_;
};

bool write_png(HWND hwnd, const std::string& path) {
  CxImage image(0);
  const bool ok = image.CreateFromHBITMAP(ym_win::window_bitmap(hwnd), nullptr) &&
                  image.Save(path.c_str(), CXIMAGE_FORMAT_PNG);
  image.Destroy();
  return ok;
}

void paint(YM_Operation& op, HWND hwnd) {
  HDC dc = GetDC(hwnd);
  op.draw(dc);
  ReleaseDC(hwnd, dc);
}

// A mouse message at a client point, as the host's window procedure forwards it.
void send(YM_Operation& op, HWND hwnd, UINT message, int x, int y) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  m.pt = p;
  op.process_event(&m);
}

}  // namespace

bool demo_tools_session(const std::string& out_dir) {
  HWND hwnd = ym_win::create_window(kWidth, kHeight, 40, 30);
  if (!hwnd) return false;
  bool ok = true;
  {
    YM_Operation op;
    op.init(hwnd, "session");
    YM_Drawing& drawing = *op.drawing();
    YM_Draw_Render& view = *op.cur_draw_render();
    op.settings().set_long_val(ym_long_key::kRubberColor, RGB(255, 255, 0));
    // The drawing: a frame and a triangle, drawing units = pixels, origin near the
    // window's lower left.
    add_line(drawing, Gx_Pt(0, 0), Gx_Pt(420, 0), RGB(200, 200, 200));
    add_line(drawing, Gx_Pt(420, 0), Gx_Pt(420, 260), RGB(200, 200, 200));
    Gx_Void_List triangle;
    triangle.add(add_line(drawing, Gx_Pt(60, 40), Gx_Pt(200, 40), RGB(0, 255, 0)));
    triangle.add(add_line(drawing, Gx_Pt(200, 40), Gx_Pt(130, 160), RGB(0, 255, 0)));
    triangle.add(add_line(drawing, Gx_Pt(130, 160), Gx_Pt(60, 40), RGB(0, 255, 0)));
    view.zoom_transf(translate_transf(0, -kHeight + 60, 0));
    view.compute_transf();
    op.invalidate();
    paint(op, hwnd);
    std::vector<std::uint32_t> before;
    ym_win::read_window_pixels(hwnd, before);

    // Snap to the triangle's apex, then follow the cursor down: the vertical aid lines
    // the rubber up with the first point.
    new Line_Tool(&op);
    const Gx_Tran t = view.drawing_to_screen();
    const Gx_Pt apex = Gx_Pt(131, 158) * t;
    send(op, hwnd, WM_MOUSEMOVE, int(apex.x), int(apex.y));
    send(op, hwnd, WM_LBUTTONDOWN, int(apex.x), int(apex.y));
    const Gx_Pt below = Gx_Pt(133, 250) * t;
    send(op, hwnd, WM_MOUSEMOVE, int(below.x), int(below.y));
    ok = write_png(hwnd, out_dir + "/session-1.png") && ok;
    send(op, hwnd, WM_LBUTTONDOWN, int(below.x), int(below.y));
    paint(op, hwnd);  // the host's WM_PAINT after the tool's invalidate
    ok = write_png(hwnd, out_dir + "/session-2.png") && ok;

    // Every kind of feedback, across a repaint.
    new Shapes_Tool(&op, triangle);
    send(op, hwnd, WM_MOUSEMOVE, 250, 150);
    paint(op, hwnd);
    send(op, hwnd, WM_MOUSEMOVE, 260, 160);
    ok = write_png(hwnd, out_dir + "/session-3.png") && ok;
    op.get_active_tool()->rubber().reset();
    ok = write_png(hwnd, out_dir + "/session-4.png") && ok;

    // The extension and perpendicular aids: from a point above the base, the cursor near
    // the base's extension is pulled onto it (a dashed hint back to the base's end), and
    // near the perpendicular foot it is pulled onto the perpendicular (a marker at the foot).
    op.settings().set_snap_val(ym_snap_key::kExtensionAid, 1);
    op.settings().set_snap_val(ym_snap_key::kPerpendicularAid, 1);
    op.settings().set_snap_val(ym_snap_key::kHorizontalAid, 0);
    op.settings().set_snap_val(ym_snap_key::kVerticalAid, 0);
    new Line_Tool(&op);
    const Gx_Pt on_base = Gx_Pt(150, 41) * t;
    send(op, hwnd, WM_MOUSEMOVE, int(on_base.x), int(on_base.y));  // the base is queued
    const Gx_Pt from = Gx_Pt(300, 200) * t;
    send(op, hwnd, WM_MOUSEMOVE, int(from.x), int(from.y));
    send(op, hwnd, WM_LBUTTONDOWN, int(from.x), int(from.y));
    const Gx_Pt near_extension = Gx_Pt(330, 42) * t;
    send(op, hwnd, WM_MOUSEMOVE, int(near_extension.x), int(near_extension.y));
    ok = write_png(hwnd, out_dir + "/session-5.png") && ok;
    const Gx_Pt near_foot = Gx_Pt(302, 120) * t;
    send(op, hwnd, WM_MOUSEMOVE, int(near_foot.x), int(near_foot.y));
    ok = write_png(hwnd, out_dir + "/session-6.png") && ok;
    send(op, hwnd, WM_RBUTTONDOWN, int(near_foot.x), int(near_foot.y));
    op.get_active_tool()->snap_stop();

    // The feedback is gone without a trace: the window is the drawing with the new line.
    Gx_Void_List touched;
    op.undo(touched);
    paint(op, hwnd);
    std::vector<std::uint32_t> after;
    ym_win::read_window_pixels(hwnd, after);
    if (after != before) {
      std::fprintf(stderr, "demo: the session left feedback on the window\n");
      ok = false;
    }
  }
  ym_win::destroy_window(hwnd);
  if (ok) std::printf("demo: wrote %s/session-1.png ... session-6.png\n", out_dir.c_str());
  return ok;
}

// A minimal host: one window, one line, one paint, one picture.
// Usage: host_example [picture.png]   (default: host_example.png in the current folder)
#include <cstdio>
#include <filesystem>
#include <string>

#include "api/ym_api.h"

int main(int argc, char** argv) {
  const std::string picture = argc > 1 ? argv[1] : "host_example.png";
  HWND hwnd = ym_win::create_window(1200, 800);  // a headless window
  bool ok = false;
  {
    YM_Operation op;           // the operation hub of that window
    op.init(hwnd, "drawing");  // binds the window, makes an empty drawing and its view
    // The creation functions work on the active operation's drawing: the line is built
    // (retained mode: its display data is made once) and the drawing owns it.
    YM_Line* line = nullptr;
    api_ym_create_line(line, Gx_Pt(0, 0), Gx_Pt(100, 50));

    // The view's zoom: 4 pixels per drawing unit, the drawing moved by (50, -150) before
    // scaling, so the line shows from pixel (220, 620) up to (620, 420); drawing y points up.
    YM_Draw_Render* view = op.cur_draw_render();
    view->zoom_transf(scale_transf(4) * translate_transf(50, -150));
    view->compute_transf();

    op.invalidate();  // sets the update flag, queues a paint
    HDC dc = GetDC(hwnd);
    op.draw(dc);  // what WM_PAINT does
    ReleaseDC(hwnd, dc);
    view->update_flag(false);

    // Export the line with a 10-unit margin around it, 400 pixels high, on black.
    Gx_Rect box(Gx_Pt(-10, -10), Gx_Pt(110, 60));
    ok = view->export_image(picture.c_str(), box, 0, 400, 0, 0x000000, 96) &&
         std::filesystem::exists(picture);
  }
  ym_win::destroy_window(hwnd);
  if (!ok) {
    std::fprintf(stderr, "host_example: could not write %s\n", picture.c_str());
    return 1;
  }
  std::printf("host_example: wrote %s\n", std::filesystem::absolute(picture).c_str());
  return 0;
}

// A host built against an installed engine: opens a window, paints one line.
#include <cstdio>
#include "core/ym_drawing.h"
#include "entities/ym_line.h"
#include "interaction/ym_operation.h"
#include "platform/win/gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
int main() {
  HWND hwnd = ym_win::create_window(1200, 800);
  {
    YM_Operation op;
    op.init(hwnd, "drawing");
    auto* line = new YM_Line(Gx_Pt(0, 0), Gx_Pt(100, 50));
    line->build_draw();
    op.drawing()->add_object(line);
    op.invalidate();
    HDC dc = GetDC(hwnd);
    op.draw(dc);
    ReleaseDC(hwnd, dc);
    std::printf("entities: %ld\n", op.drawing()->get_active_object_list().count());
  }
  ym_win::destroy_window(hwnd);
}

#pragma once
// YM_Coor_Lines: the painter of a view's coordinate aids. Every view (YM_Draw_Render)
// embeds one. It paints
//   - an axis icon at the drawing origin (or inside the lower-left corner of the visible
//     box when the origin is off screen), 2 pixels per icon unit at every zoom;
//   - by mode, a page with a drop shadow, a world grid over the page, or a labelled grid;
//   - a screen-space grid (pixels, independent of the zoom);
//   - white rulers along the top and left window edges with a tick ladder and numbers;
//   - two XOR marks on the rulers that follow the mouse.
// Who calls: the view calls draw (icon and grids) early in a full re-render and
// draw_rule (rulers) last; the host calls draw_mouse_line on mouse moves. draw and
// draw_grid_screen read the switches and the screen-grid colour of g_active_operation,
// so an operation must exist for them.
//
// Units: device pixels of the view's surface unless called drawing units; T is the view's
// drawing-to-screen transform. Page size and grid spacings are drawing units for the page
// and world grid, and rows/columns of pixels for the screen grid. Colours are COLORREF
// (0x00BBGGRR) held in a long.
//
// GDI objects: every pen and font is created, selected, restored and deleted within one
// call; nothing is kept between calls. Texts are printed in the C locale.
//
// Public fields are settings the host writes directly.
//
// Choices where the engine's rules leave room (and guards against bad settings):
//   - A row or column spacing whose integer part is below 1 is taken as 1 by the page
//     grid and the labelled grid (the grid counts lines by dividing by it). Integer parts
//     beyond the range of a long are clamped.
//   - Rulers: when the client area is narrower than one tick past the ruler (no tick fits)
//     or the pixels-per-tick setting is below 1, the rulers get their background and
//     borders but no ticks or numbers; likewise when the ruler spans a range that is not
//     finite. Tick counters are 64-bit and clamped, and a ruler never walks more ticks
//     than it has pixels (plus a few), whatever the pan offset. Labels are formatted into
//     a bounded buffer; a value too long for fixed notation is printed in scientific
//     notation ("%.6g" style).
//   - A transform whose scale is not a positive finite number draws the axis icon as if
//     the scale were 1.
//   - Device coordinates are clamped to +-2^24 before they become integers.
//
// Copying: the copy constructor and assignment copy every setting and give the copy its
// own icon arrays (deep copy), so that each painter frees only its own arrays.

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

class YM_Draw_Render;

class YM_Coor_Lines {
 public:
  // Number of icon points and icon polylines of the built-in axis icon.
  static constexpr int kIconPointCount = 28;
  static constexpr int kIconPolylineCount = 7;

  YM_Coor_Lines();
  YM_Coor_Lines(const YM_Coor_Lines& other);
  YM_Coor_Lines& operator=(const YM_Coor_Lines& other);
  // Frees both icon arrays; marks drawn := false.
  virtual ~YM_Coor_Lines();

  // Ruler settings. The first argument is ignored.
  void SetRulePara(long unused, long text_color, long line_color, long font_height, long long_tick,
                   long middle_tick, long short_tick, long pixels_per_tick);
  // Colour of the mouse marks.
  void SetMouseLineColor(long color);

  // Axis icon (switch 1 of the active operation's settings), then the page and world
  // grid (switch 2), else the screen grid (switch 14). Nothing without an active
  // operation.
  void draw(HDC hdc, const Gx_Tran& T, YM_Draw_Render& view);
  // The axis icon, placed by the view's visible world box (drw_rect).
  void draw_coor(HDC hdc, const Gx_Tran& T, YM_Draw_Render& view);
  // Page and world grid by mode (the view is not read).
  void draw_grid(HDC hdc, const Gx_Tran& T, YM_Draw_Render& view);
  // The screen-space grid in the screen-grid colour (settings long entry 20) of the
  // active operation; nothing without one (the view is not read).
  void draw_grid_screen(HDC hdc, YM_Draw_Render& view);
  // The rulers, sized by the client rectangle of the stored window; nothing while no
  // window is stored or in mode 2 (the view is not read).
  void draw_rule(HDC hdc, const Gx_Tran& T, YM_Draw_Render& view);
  // XOR marks on the rulers at the client point p; the previous marks are erased first.
  // A null hdc does nothing.
  void draw_mouse_line(HDC hdc, POINT p);
  // Forgets the marks: the next marks are drawn without erasing.
  void delet_mouse_res();

  // The same painting with the visible world box given directly (the view forms above
  // pass the view's drw_rect); for raster export and tests.
  void draw(HDC hdc, const Gx_Tran& T, const Gx_Rect& visible);
  void draw_coor(HDC hdc, const Gx_Tran& T, const Gx_Rect& visible);
  void draw_grid(HDC hdc, const Gx_Tran& T);
  void draw_grid_screen(HDC hdc);
  void draw_rule(HDC hdc, const Gx_Tran& T);

  // ---- settings (public fields, in declared order) -----------------------------------
  // 0 page; 1 page and world grid; 2 labelled grid (and no rulers); other: no page/grid.
  long mode = 0;
  // Axis icon: icon_count consecutive polylines of icon_sizes[i] points each, taken from
  // icon_points (drawing units of the icon). Owned (new[]; freed with delete[]); a host
  // that replaces them hands over arrays made with new[] that hold icon_count sizes and
  // their sum of points.
  Gx_Pt* icon_points = nullptr;
  int* icon_sizes = nullptr;
  long icon_count = kIconPolylineCount;
  // The view's window; the engine never sets it. Rulers are drawn only once it is set.
  HWND hwnd = nullptr;
  // Page size in drawing units; also the rows and columns of the screen grid.
  long page_height = 50;
  long page_width = 50;
  // Grid spacings: drawing units for the page grid, pixels for the screen grid.
  double row_spacing = 1.0;
  double column_spacing = 1.0;
  // Kept for the host; never read by the engine.
  double paper_width = 210.0;
  double paper_height = 297.0;
  // Colour of the mouse marks.
  long mark_color = 0xFFEE00;
  // Ruler band width in pixels.
  long rule_width = 20;
  long pixels_per_tick = 10;
  long font_height = 12;
  // Tick lengths in pixels.
  long short_tick = 3;
  long middle_tick = 6;
  long long_tick = 10;
  long text_color = 0x0000FF;
  long line_color = 0xFF0000;
  // Client point of the marks drawn last (valid while marks_drawn).
  long last_mark_x = 0;
  long last_mark_y = 0;
  // Scratch segment of the marks.
  POINT mark_points[2] = {};
  bool marks_drawn = false;

 private:
  void copy_icon_from_(const YM_Coor_Lines& other);
  void free_icon_();
  void draw_mark_segments_(HDC hdc, long x, long y);
};

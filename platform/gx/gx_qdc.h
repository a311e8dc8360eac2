#pragma once
// Gx_Qdc: the off-screen drawing surface of one view (or of one partial repaint).
//
// Owns a memory device context with a 32-bit bitmap selected into it, the pens and brushes
// it draws with, and the settings that go with the surface: the device rectangle (client
// pixels of the window), the visible world box (drawing units, kept for the view), the
// background colour, the current drawing colour and line style, and the window it is
// copied to. Who calls: the view's paint loop, partial repaints, raster export, and the
// entities and display nodes that paint into the surface.
//
// Coordinates of the memory DC are client coordinates of the window: the bitmap spans
// (0, 0) to (right, bottom) of the device rectangle, so that what is drawn at client pixel
// (x, y) lands where bitblt copies it to (x, y) of the window. Parts of the rectangle left
// of or above the client origin (a negative origin) have no pixels; they are outside the
// window anyway. Inside the device rectangle drawing is clipped to it.
//
// Default-constructed: no memory DC (GetDC() is null), an empty device rectangle, the
// background colour 0x000000 (the engine's default black background), drawing colour
// 0xFFFFFF, solid lines, no window. Every drawing call is then a harmless no-op.
//
// Pens: SetColor leaves a pen of the drawing colour selected in the memory DC, so that
// code drawing on GetDC() with "the pen the caller selected" draws in the surface colour.
// The surface never deletes a pen that may still be selected or that a caller may select
// back later: a pen replaced while some caller's pen sits on top of it is retired and
// deleted only once the surface's own pen is back in the DC (or with the surface).
//
// Copies share no handles: a copy (or assignment) takes the settings (rectangles, colours,
// style, window) and has no memory DC until its own resize. Not thread-safe.

#include <vector>

#include "platform/gx/gx_rect.h"
#include "platform/win/win_types.h"

class Gx_Qdc {
 public:
  Gx_Qdc();
  ~Gx_Qdc();
  Gx_Qdc(const Gx_Qdc& other);
  Gx_Qdc& operator=(const Gx_Qdc& other);

  // The memory DC, owned by the surface; null before a successful resize.
  HDC GetDC() const { return mem_dc_; }

  // Sets the device rectangle (client pixels). An inverted rectangle is normalised. Takes
  // effect on the next resize.
  void SetDrawRect(int left, int top, int right, int bottom);
  void SetDrawRect(const RECT& rect) { SetDrawRect(rect.left, rect.top, rect.right, rect.bottom); }
  const RECT& GetDrawRect() const { return rect_; }

  // (Re)makes the memory DC and its bitmap for the device rectangle, compatible with the
  // window's DC (or the screen's without a window). The bitmap starts filled with the
  // background colour. Same size as before: the pixels are kept. An empty rectangle (a
  // 0x0 window), or one lying wholly left of or above the client origin, releases the
  // memory DC and answers false, as does a bitmap the GDI refuses; true otherwise.
  bool resize();

  // Sets the drawing colour. With `complement_background` true, a colour equal to the
  // background colour is replaced by its complement (~c & 0xFFFFFF), so that it shows.
  void SetColor(COLORREF color, bool complement_background);
  COLORREF GetColor() const { return color_; }
  // Dashed lines (PS_DASH, gaps left transparent) for Polyline and the outline of
  // Polygon; false returns to solid lines.
  void SetLineStyleDashed(bool dashed);
  bool IsLineStyleDashed() const { return dashed_; }

  // Fills `rect` (client pixels) with the drawing colour, whatever the ROP2 mode (as GDI's
  // FillRect). The no-argument form fills the device rectangle.
  bool FillRect(const RECT& rect);
  bool FillRect() { return FillRect(rect_); }
  // Polyline of device points in the drawing colour and line style, one pixel wide, through
  // the DC's ROP2 mode. The caller's pen is back in the DC afterwards.
  bool Polyline(const POINT* points, int count);
  // `polyline_count` polylines of device points stored one after another, `counts[i]`
  // points each (every count at least 2), painted as that many Polyline calls would paint
  // them, with the pen chosen and the DC resolved once.
  bool PolyPolyline(const POINT* points, const DWORD* counts, DWORD polyline_count);
  // Polygon of device points in `color` (the drawing colour is not used or changed): with a
  // non-zero `fill` filled with a solid brush of `color` and outlined with a one-pixel pen
  // of `color` in the current line style; with 0 only the outline. Fewer than 3 points:
  // nothing.
  bool Polygon(const POINT* points, int count, int fill, COLORREF color);

  // Copies the device rectangle (its part with pixels) to the same client coordinates of
  // `dest` (SRCCOPY). False without a memory DC or for a null destination.
  bool bitblt(HDC dest) const;

  // Window the surface belongs to (not owned); used by resize to make compatible objects.
  HWND hwnd() const { return hwnd_; }
  void set_hwnd(HWND hwnd) { hwnd_ = hwnd; }
  // Background colour: the colour resize fills with and SetColor compares with.
  COLORREF bk_color() const { return bk_color_; }
  void set_bk_color(COLORREF color) { bk_color_ = color; }
  // Visible world box (drawing units), kept here for the view that owns the surface.
  Gx_Rect& drw_rect() { return world_; }
  const Gx_Rect& drw_rect() const { return world_; }
  void set_drw_rect(const Gx_Rect& box) { world_ = box; }

 private:
  struct PenEntry {
    COLORREF color;
    bool dashed;
    HPEN pen;
  };
  void release();
  HPEN pen_for(COLORREF color, bool dashed);
  bool own_pen_selected() const;
  void settle_pens();

  HDC mem_dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  HGDIOBJ old_pen_ = nullptr;  // the memory DC's pen before the surface selected its own
  int bitmap_w_ = 0;
  int bitmap_h_ = 0;
  std::vector<PenEntry> pens_;  // every pen the surface made and still owns
  RECT rect_{0, 0, 0, 0};
  Gx_Rect world_;
  COLORREF bk_color_ = 0x000000;
  COLORREF color_ = 0xFFFFFF;
  bool dashed_ = false;
  HWND hwnd_ = nullptr;
};

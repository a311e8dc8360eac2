// Gx_Qdc: memory DC, bitmap and pens of one drawing surface.
#include "platform/gx/gx_qdc.h"

#include <algorithm>
#include <optional>

#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/user.h"

Gx_Qdc::Gx_Qdc() = default;

Gx_Qdc::~Gx_Qdc() {
  release();
}

Gx_Qdc::Gx_Qdc(const Gx_Qdc& other)
    : rect_(other.rect_),
      world_(other.world_),
      bk_color_(other.bk_color_),
      color_(other.color_),
      dashed_(other.dashed_),
      hwnd_(other.hwnd_) {}

Gx_Qdc& Gx_Qdc::operator=(const Gx_Qdc& other) {
  if (this == &other) return *this;
  release();
  rect_ = other.rect_;
  world_ = other.world_;
  bk_color_ = other.bk_color_;
  color_ = other.color_;
  dashed_ = other.dashed_;
  hwnd_ = other.hwnd_;
  return *this;
}

void Gx_Qdc::SetDrawRect(int left, int top, int right, int bottom) {
  rect_.left = std::min(left, right);
  rect_.right = std::max(left, right);
  rect_.top = std::min(top, bottom);
  rect_.bottom = std::max(top, bottom);
}

void Gx_Qdc::release() {
  if (mem_dc_) {
    // Put the DC's own objects back first, so that every object of ours is free to delete
    // (a caller's pen left selected is deselected too).
    SelectObject(mem_dc_, old_pen_);
    SelectObject(mem_dc_, old_bitmap_);
    DeleteDC(mem_dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  for (const PenEntry& e : pens_) DeleteObject(e.pen);
  pens_.clear();
  mem_dc_ = nullptr;
  bitmap_ = nullptr;
  old_bitmap_ = nullptr;
  old_pen_ = nullptr;
  bitmap_w_ = 0;
  bitmap_h_ = 0;
}

bool Gx_Qdc::resize() {
  const bool empty = rect_.left >= rect_.right || rect_.top >= rect_.bottom;
  const int w = std::max<LONG>(rect_.right, 0), h = std::max<LONG>(rect_.bottom, 0);
  if (empty || w == 0 || h == 0) {
    release();
    return false;
  }
  if (!mem_dc_ || w != bitmap_w_ || h != bitmap_h_) {
    HWND window = IsWindow(hwnd_) ? hwnd_ : nullptr;
    HDC screen = ::GetDC(window);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = dc ? CreateCompatibleBitmap(screen, w, h) : nullptr;
    if (screen) ReleaseDC(window, screen);
    if (!dc || !bmp) {
      if (bmp) DeleteObject(bmp);
      if (dc) DeleteDC(dc);
      release();
      return false;
    }
    release();
    mem_dc_ = dc;
    bitmap_ = bmp;
    bitmap_w_ = w;
    bitmap_h_ = h;
    old_bitmap_ = SelectObject(dc, bmp);
    old_pen_ = SelectObject(dc, pen_for(color_, dashed_));
    RECT all{0, 0, w, h};
    ym_win::GdiOwned<HBRUSH> bk(CreateSolidBrush(bk_color_));
    ::FillRect(dc, &all, bk.get());
  }
  // Drawing outside the device rectangle would never be copied: clip it away.
  if (rect_.left > 0 || rect_.top > 0) {
    ym_win::GdiOwned<HRGN> clip(
        CreateRectRgn(std::max<LONG>(rect_.left, 0), std::max<LONG>(rect_.top, 0), w, h));
    SelectClipRgn(mem_dc_, clip.get());
  } else {
    SelectClipRgn(mem_dc_, nullptr);
  }
  return true;
}

HPEN Gx_Qdc::pen_for(COLORREF color, bool dashed) {
  for (const PenEntry& e : pens_)
    if (e.color == color && e.dashed == dashed) return e.pen;
  HPEN pen = CreatePen(dashed ? PS_DASH : PS_SOLID, 1, color);
  if (pen) pens_.push_back(PenEntry{color, dashed, pen});
  return pen;
}

bool Gx_Qdc::own_pen_selected() const {
  HGDIOBJ current = GetCurrentObject(mem_dc_, OBJ_PEN);
  return std::any_of(pens_.begin(), pens_.end(),
                     [&](const PenEntry& e) { return e.pen == current; });
}

// Makes the pen of the current colour and style the one resting in the memory DC. Only
// while a pen of ours is selected: a caller's pen on top stays, and so do our older pens,
// which a caller may select back. Once ours is back on top, the older ones are deleted.
void Gx_Qdc::settle_pens() {
  // The common case, the same colour again: the one pen we own is already the pen of the
  // current colour and style, so there is nothing to select or retire.
  if (pens_.size() == 1 && pens_[0].color == color_ && pens_[0].dashed == dashed_) return;
  if (!mem_dc_ || !own_pen_selected()) return;
  HPEN pen = pen_for(color_, dashed_);
  if (!pen) return;
  SelectObject(mem_dc_, pen);
  auto stale = std::remove_if(pens_.begin(), pens_.end(), [&](const PenEntry& e) {
    if (e.pen == pen) return false;
    DeleteObject(e.pen);
    return true;
  });
  pens_.erase(stale, pens_.end());
}

void Gx_Qdc::SetColor(COLORREF color, bool complement_background) {
  if (complement_background && color == bk_color_) color = ~color & 0xFFFFFFu;
  color_ = color;
  settle_pens();
}

void Gx_Qdc::SetLineStyleDashed(bool dashed) {
  dashed_ = dashed;
  settle_pens();
}

bool Gx_Qdc::FillRect(const RECT& rect) {
  if (!mem_dc_) return false;
  ym_win::GdiOwned<HBRUSH> brush(CreateSolidBrush(color_));
  return ::FillRect(mem_dc_, &rect, brush.get()) != 0;
}

bool Gx_Qdc::Polyline(const POINT* points, int count) {
  if (!mem_dc_ || !points || count < 2) return false;
  HPEN pen = pen_for(color_, dashed_);
  if (!pen) return false;
  // Usually the pen is the one resting in the DC already: then there is nothing to put
  // back.
  HGDIOBJ old = SelectObject(mem_dc_, pen);
  int old_mode = dashed_ ? SetBkMode(mem_dc_, TRANSPARENT) : 0;
  bool ok = ::Polyline(mem_dc_, points, count) != 0;
  if (dashed_) SetBkMode(mem_dc_, old_mode);
  if (old != pen) SelectObject(mem_dc_, old);
  return ok;
}

bool Gx_Qdc::PolyPolyline(const POINT* points, const DWORD* counts, DWORD polyline_count) {
  if (!mem_dc_ || !points || !counts || polyline_count == 0) return false;
  HPEN pen = pen_for(color_, dashed_);
  if (!pen) return false;
  HGDIOBJ old = SelectObject(mem_dc_, pen);
  int old_mode = dashed_ ? SetBkMode(mem_dc_, TRANSPARENT) : 0;
  bool ok = ::PolyPolyline(mem_dc_, points, counts, polyline_count) != 0;
  if (dashed_) SetBkMode(mem_dc_, old_mode);
  if (old != pen) SelectObject(mem_dc_, old);
  return ok;
}

bool Gx_Qdc::Polygon(const POINT* points, int count, int fill, COLORREF color) {
  if (!mem_dc_ || !points || count < 3) return false;
  HPEN pen = pen_for(color, dashed_);
  if (!pen) return false;
  // Undone in reverse: background mode, brush, pen; then the brush is deleted.
  ym_win::GdiOwned<HBRUSH> brush(fill ? CreateSolidBrush(color) : nullptr);
  ym_win::SelectedObject pen_in(mem_dc_, pen);
  ym_win::SelectedObject brush_in(
      mem_dc_, brush ? static_cast<HGDIOBJ>(brush.get()) : GetStockObject(NULL_BRUSH));
  std::optional<ym_win::SavedBkMode> mode;
  if (dashed_) mode.emplace(mem_dc_, TRANSPARENT);
  return ::Polygon(mem_dc_, points, count) != 0;
}

bool Gx_Qdc::bitblt(HDC dest) const {
  if (!mem_dc_ || !dest) return false;
  const LONG l = std::max<LONG>(rect_.left, 0), t = std::max<LONG>(rect_.top, 0);
  const LONG w = rect_.right - l, h = rect_.bottom - t;
  if (w <= 0 || h <= 0) return false;
  return BitBlt(dest, l, t, w, h, mem_dc_, l, t, SRCCOPY) != 0;
}

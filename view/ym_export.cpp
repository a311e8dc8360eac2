// Raster export: the view's export_image and export_image_old, api_out_put_image and
// the picture drawing helpers.
#include "view/ym_export.h"

#include <cmath>

#include "core/ym_drawing.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "entities/ym_drawable.h"
#include "entities/ym_geom.h"
#include "entities/ym_list_rect.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_pt_set.h"
#include "platform/gx/gx_void_list.h"
#include "platform/image/bitmap_file.h"
#include "platform/image/ximage.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

namespace {

constexpr const char* kErrorCaption = "Veltra Error Message";
constexpr const char* kTooLargeText =
    "The image is too large,Out of memery! \r\n Help web: "
    "https://darvo.invalid/help\r\nEmail:support@darvo.invalid";
// "内存不足" (out of memory) in GBK.
constexpr const char* kNoMemoryText = "\xC4\xDA\xB4\xE6\xB2\xBB\xD7\xE3";

// The pen colour of an entity in an export: its own, inverted when it equals the
// background, so that it shows.
COLORREF export_pen_color(long colour, long background) {
  const auto c = static_cast<COLORREF>(colour);
  return c == static_cast<COLORREF>(background) ? (~c & 0xFFFFFFu) : c;
}

// One pen per colour run: a new pen is made only when the colour changes, so a list of
// entities of one colour costs one pen, not one per entity.
class Export_Pen {
 public:
  explicit Export_Pen(HDC dc) : dc_(dc) {}
  ~Export_Pen() {
    if (pen_) SelectObject(dc_, old_);  // then pen_ deletes the pen
  }
  Export_Pen(const Export_Pen&) = delete;
  Export_Pen& operator=(const Export_Pen&) = delete;
  void use(COLORREF color) {
    if (pen_ && color == color_) {
      // An entity may have left another pen selected; ours goes back on top.
      if (GetCurrentObject(dc_, OBJ_PEN) != pen_.get()) SelectObject(dc_, pen_.get());
      return;
    }
    HPEN pen = CreatePen(PS_SOLID, 0, color);
    HGDIOBJ previous = SelectObject(dc_, pen);
    if (!pen_) old_ = previous;
    pen_.reset(pen);  // the pen of the last run, no longer selected, is deleted
    color_ = color;
  }

 private:
  HDC dc_;
  ym_win::GdiOwned<HPEN> pen_;
  HGDIOBJ old_ = nullptr;
  COLORREF color_ = 0;
};

}  // namespace

Gx_Tran ym_export_fit_transf(const Gx_Rect& b, double w, double h) {
  const double dx = b.rb.x - b.lt.x, dy = b.lt.y - b.rb.y;
  const Gx_Pt c = b.lt + (b.rb - b.lt) / 2;
  const double k = std::min(w / dx, h / dy);
  return translate_transf(-c.x, -c.y, -c.z) * scale_transf(k) * reflect_transf(Gx_Vec(0, 1, 0)) *
         translate_transf(w / 2, h / 2, 0);
}

unsigned long ym_export_format_code(const char* file) {
  if (is_file_ext(file, "BMP")) return CXIMAGE_FORMAT_BMP;
  if (is_file_ext(file, "GIF")) return CXIMAGE_FORMAT_GIF;
  if (is_file_ext(file, "TIF") || is_file_ext(file, "TIFF")) return CXIMAGE_FORMAT_TIF;
  if (is_file_ext(file, "PNG")) return CXIMAGE_FORMAT_PNG;
  if (is_file_ext(file, "WMF")) return CXIMAGE_FORMAT_WMF;
  return CXIMAGE_FORMAT_JPG;
}

bool ym_export_size_ok(double w, double h) {
  constexpr auto kSide = static_cast<double>(YM_Draw_Render::kExportMaxSide);
  constexpr auto kPixels = static_cast<double>(YM_Draw_Render::kExportMaxPixels);
  return w <= kSide && h <= kSide && std::floor(w) * std::floor(h) <= kPixels;
}

void draw_line_to_image(CxImage* image, const Gx_Pt& a, const Gx_Pt& b, long colour, short) {
  if (!image) return;
  image->DrawLine(ym_device_coord(a.x), ym_device_coord(b.x), ym_device_coord(a.y),
                  ym_device_coord(b.y), static_cast<COLORREF>(colour));
}

void draw_ptset_to_image(CxImage* image, Gx_Pt_Set& points, const Gx_Tran& t, long colour,
                         short width) {
  if (!image || points.count < 2 || !points.points) return;
  Gx_Pt previous = points.points[0] * t;
  for (int i = 1; i < points.count; ++i) {
    const Gx_Pt next = points.points[i] * t;
    draw_line_to_image(image, previous, next, colour, width);
    previous = next;
  }
}

bool api_out_put_image(const char* file, long, long height, long, long, Gx_Void_List& entities) {
  Gx_Rect box;
  if (!api_ym_get_entity_list_rect(entities, box)) return false;
  const double dx = box.rb.x - box.lt.x, dy = box.lt.y - box.rb.y;
  if (std::fabs(dx) < 0.001 || std::fabs(dy) < 0.001) return false;
  const double h = static_cast<double>(height), w = h * dx / dy;
  if (!(w > 1) || !(h > 1)) return false;
  if (!ym_export_size_ok(w, h)) return false;

  CxImage picture(0);
  picture.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24, CXIMAGE_FORMAT_JPG);
  if (!picture.GetDIB()) {
    MessageBoxA(nullptr, kNoMemoryText, kErrorCaption, 0);
    picture.Destroy();
    return false;
  }
  const Gx_Tran fit = ym_export_fit_transf(box, w, h);
  for (void* p : entities) {
    auto* e = static_cast<YM_Drawable*>(p);
    if (!e) continue;
    switch (e->object_id()) {
      case YM_Object::kIdArc:
      case YM_Object::kIdBspline:
      case YM_Object::kIdCircle:
      case YM_Object::kIdEllipse:
      case YM_Object::kIdEllipseArc:
      case YM_Object::kIdLine:
      case YM_Object::kIdLines:
      case YM_Object::kIdPolyline:
        if (auto* g = dynamic_cast<YM_Geom*>(e))
          draw_ptset_to_image(&picture, g->edge(), fit, e->general().color(), 1);
        break;
      default:
        break;
    }
  }
  const bool saved = file && picture.Save(file, CXIMAGE_FORMAT_JPG);
  picture.DestroyFrames();
  picture.Destroy();
  return saved;
}

bool api_out_put_image(const char* file, long a, long height, long c, long d, YM_Drawing* drawing) {
  if (!drawing) return false;
  Gx_Void_List all;
  for (YM_Object* o = drawing->open_obj_list().get_head(); o; o = o->next()) all.add(o);
  return api_out_put_image(file, a, height, c, d, all);
}

// ---- the view's export ---------------------------------------------------------------------

bool YM_Draw_Render::export_image(const char* file, Gx_Rect& box, long, long height, short,
                                  long background, long dpi) {
  const double dx = box.rb.x - box.lt.x, dy = box.lt.y - box.rb.y;
  if (std::fabs(dx) < 0.001 || std::fabs(dy) < 0.001) return false;
  const double h = static_cast<double>(height), w = h * dx / dy;
  if (!(w > 1) || !(h > 1)) return false;
  // The width follows from the height and the box; export_to_ works it out unrounded.
  return export_to_(file, box, 0, height, background, dpi, false);
}

bool YM_Draw_Render::export_image_old(const char* file, Gx_Rect& box, long width, long height,
                                      short, long background, long) {
  const double dx = box.rb.x - box.lt.x, dy = box.lt.y - box.rb.y;
  if (std::fabs(dx) < 0.001 || std::fabs(dy) < 0.001 || width <= 1 || height <= 1) return false;
  return export_to_(file, box, width, height, background, 0, true);
}

bool YM_Draw_Render::export_to_(const char* file, Gx_Rect& box, long width, long height,
                                long background, long dpi, bool old_form) {
  if (!operation_ || !drawing_) return false;
  HWND window = operation_->wnd();
  const double dx = box.rb.x - box.lt.x, dy = box.lt.y - box.rb.y;
  // The fitting transform works with the unrounded width of the newer form.
  const double w = old_form ? static_cast<double>(width) : static_cast<double>(height) * dx / dy;
  const double h = static_cast<double>(height);
  if (!ym_export_size_ok(w, h)) {
    MessageBoxA(window, kTooLargeText, kErrorCaption, 0);
    return false;
  }
  const int wi = static_cast<int>(w), hi = static_cast<int>(h);

  Gx_Tran fit;
  if (old_form) {
    const Gx_Pt c = box.lt + (box.rb - box.lt) / 2;
    const double k = std::min(w / dx, h / dy);
    fit = translate_transf(-c.x, -c.y, -c.z) * scale_transf(k) *
          translate_transf(width / 2, -(height / 2), 0) * reflect_transf(Gx_Vec(0, 1, 0));
  } else {
    fit = ym_export_fit_transf(box, w, h);
  }

  HDC window_dc = GetDC(window);
  HDC mem = CreateCompatibleDC(window_dc);
  HBITMAP bitmap = mem ? CreateCompatibleBitmap(window_dc, wi, hi) : nullptr;
  if (!bitmap) {
    MessageBoxA(window, kTooLargeText, kErrorCaption, 0);
    if (mem) DeleteDC(mem);
    ReleaseDC(window, window_dc);
    return false;
  }
  ym_win::SelectedObject bitmap_in(mem, bitmap);
  {
    RECT all{0, 0, wi, hi};
    ym_win::GdiOwned<HBRUSH> brush(CreateSolidBrush(static_cast<COLORREF>(background)));
    FillRect(mem, &all, brush.get());
  }

  {
    Export_Pen pen(mem);
    YM_Object_List& list = drawing_->get_active_object_list();
    if (old_form) {
      for (YM_Object* o = list.get_head(); o; o = o->next()) {
        if (!o->is_drawable()) continue;
        auto* e = static_cast<YM_Drawable*>(o);
        if (!ym_view_entity_visible(*e, false)) continue;
        pen.use(export_pen_color(e->general().color(), background));
        e->draw(mem, qdc_, fit);
      }
    } else {
      // The index answers the entities meeting the box, in list order.
      for (YM_Drawable* e : box_index_.query(list, box, false)) {
        pen.use(export_pen_color(e->general().color(), background));
        e->draw(mem, qdc_, fit);
      }
    }
  }
  // The bitmap leaves the memory DC before it is handed on or deleted.
  bitmap_in.restore();

  bool ok = false;
  if (!file || file[0] == 0) {
    if (OpenClipboard(window)) {
      EmptyClipboard();
      ok = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
      CloseClipboard();
    }
    if (!ok) DeleteObject(bitmap);  // the clipboard did not take it
  } else {
    // The older form leaves the picture's resolution unset (0). A PNG file is encoded
    // from the bitmap a band of rows at a time, with no full-size copy of its pixels.
    const long file_dpi = old_form ? 0 : dpi;
    ok = ym_save_bitmap_file(bitmap, file, ym_export_format_code(file), file_dpi, file_dpi);
    DeleteObject(bitmap);
  }
  DeleteDC(mem);
  ReleaseDC(window, window_dc);
  return ok;
}

/*
 * Decodes an image file into a YM_Image entity or measures it in millimetres. The decoded bitmap
 * stays in a unique_ptr until it is handed to the entity, so an early return frees it. A creator
 * that needs the active drawing or an operation's drawing checks for it before decoding, and adds
 * the entity last, once its size and centre are set. The size functions decode the file anew on
 * each call and touch no drawing.
 */
#include "api/ym_image_files.h"

#include <algorithm>
#include <memory>

#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "interaction/ym_operation.h"
#include "platform/image/ximage.h"

namespace {

constexpr double kMmPerInch = 25.4;
constexpr long kDefaultDpi = 72;

DWORD image_type(const char* name) {
  // A negative result becomes 0 first, since the unsigned cast would turn it into a huge type
  // number.
  return static_cast<DWORD>(std::max(0, FindImageType(name)));
}

// The file's bitmap, or null when it does not load.
std::unique_ptr<CxImage> load(const char* name) {
  if (!name) return nullptr;
  auto img = std::make_unique<CxImage>(name, image_type(name));
  if (!img->IsValid()) return nullptr;
  return img;
}

// A new image holding the file's bitmap at its pixel size; null when it does not load.
YM_Image* make_pixel_image(const char* name, const Gx_Pt& point) {
  std::unique_ptr<CxImage> img = load(name);
  if (!img) return nullptr;
  auto* image = new YM_Image();
  image->set_filename(name);
  image->image_format(static_cast<unsigned short>(FindImageType(name)));
  image->width(img->GetWidth());
  image->height(img->GetHeight());
  image->center(point);
  // The pointer is given up here, so the sizes have to be read from img above.
  image->image(img.release());
  return image;
}

double millimetres(const char* name, bool width) {
  std::unique_ptr<CxImage> img = load(name);
  if (!img) return 0.0;
  const long dpi = width ? img->GetXDPI() : img->GetYDPI();
  const double pixels = width ? img->GetWidth() : img->GetHeight();
  // 300 pixels at 300 dpi give 25.4 mm; with no resolution they count at 72 dpi and give about
  // 105.8 mm.
  return pixels * kMmPerInch / static_cast<double>(dpi > 0 ? dpi : kDefaultDpi);
}

}  // namespace

YM_Image* api_ym_create_image(YM_Operation& operation, const char* name, Gx_Pt point) {
  YM_Drawing* drawing = operation.drawing();
  if (!drawing) return nullptr;
  YM_Image* image = make_pixel_image(name, point);
  if (!image) return nullptr;
  image->build_draw();
  drawing->add_object(image);
  return image;
}

YM_Image* api_ym_create_image(YM_Drawing& drawing, const char* name, Gx_Pt point) {
  YM_Image* image = make_pixel_image(name, point);
  if (image) drawing.add_object(image);
  return image;
}

YM_Image* api_ym_create_image(YM_Operation& operation, const char* name, Gx_Pt point, double width,
                              double height, int mode) {
  YM_Drawing* drawing = operation.drawing();
  // Other modes place nothing, so they work without a drawing.
  if ((mode == 1 || mode == 2) && !drawing) return nullptr;
  std::unique_ptr<CxImage> img = load(name);
  if (!img) return nullptr;
  auto* image = new YM_Image();
  if (mode == 1) {
    // The default is written into the bitmap itself: the divisions below cannot meet a zero, and
    // the entity's bitmap keeps the 72.
    if (img->GetXDPI() == 0) img->SetXDPI(kDefaultDpi);
    if (img->GetYDPI() == 0) img->SetYDPI(kDefaultDpi);
    image->width(img->GetWidth() * kMmPerInch / static_cast<double>(img->GetXDPI()));
    image->height(img->GetHeight() * kMmPerInch / static_cast<double>(img->GetYDPI()));
  } else if (mode == 2) {
    image->width(width);
    image->height(height);
  }
  image->image(img.release());
  if (mode != 1 && mode != 2) return image;
  image->center(point);
  image->build_draw();
  drawing->add_object(image);
  return image;
}

double GetImagePhotoshopWidth(YM_Operation&, const char* name, Gx_Pt) {
  return millimetres(name, true);
}

double GetImagePhotoshopHeight(YM_Operation&, const char* name, Gx_Pt) {
  return millimetres(name, false);
}

YM_Image* api_ym_create_gif(const char* name, Gx_Pt& point) {
  YM_Drawing* drawing = ym_active_drawing();
  // This load is only a trial whose bitmap is dropped at once; init_image_array gets the name, not
  // the bitmap.
  if (!drawing || !load(name)) return nullptr;
  auto* image = new YM_Image();
  if (!image->init_image_array(name, point)) {
    // No drawing holds the entity yet, so it is deleted here.
    delete image;
    return nullptr;
  }
  drawing->add_object(image);
  return image;
}

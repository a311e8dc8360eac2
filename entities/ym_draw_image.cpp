/*
 * Places a borrowed image on a device context by transforming only its centre and scaling its
 * size, so the target rectangle stays axis-aligned even under a rotating view. The surface
 * overload fetches the memory DC and forwards to the HDC one.
 */
#include "entities/ym_draw_image.h"

#include "entities/ym_draw_node_p.h"
#include "platform/gx/gx_qdc.h"
#include "platform/image/ximage.h"

using namespace ym_draw_node_detail;

YM_Draw_Image::YM_Draw_Image(CxImage* image, const Gx_Pt& centre, double height, double width,
                             double third, YM_Drawable* owner)
    : image_(image), centre_(centre), height_(height), width_(width), third_(third) {
  drawable(owner);
}

YM_Draw_Image::~YM_Draw_Image() {
  image_ = nullptr;  // not owned
}

void YM_Draw_Image::draw(Gx_Qdc& surface, const Gx_Tran& view) const {
  if (HDC mem = surface.GetDC()) draw(mem, view);
}

void YM_Draw_Image::draw(HDC hdc, const Gx_Tran& view) const {
  if (!image_ || !hdc) return;
  const Gx_Pt c = centre_ * view;
  const double s = view.scale();
  // For a device centre of (100, 50), scale 2, width 30 and height 10, the rectangle runs from
  // (70, 40) to (130, 60).
  RECT r;
  r.left = to_device(c.x - s * width_ / 2);
  r.top = to_device(c.y - s * height_ / 2);
  r.right = to_device(c.x + s * width_ / 2);
  r.bottom = to_device(c.y + s * height_ / 2);
  image_->Draw(hdc, r, nullptr, false);
}

void YM_Draw_Image::build_rect() {
  set_rect_(Gx_Rect(Gx_Pt(centre_.x - width_ / 2, centre_.y - height_ / 2, 0.0),
                    Gx_Pt(centre_.x + width_ / 2, centre_.y + height_ / 2, 0.0)));
}

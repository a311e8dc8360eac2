#pragma once
// YM_Draw_Image (kind 6): a raster image (not owned) centred at a point, with a height and
// width in drawing units. Made only by the host; its colour stays 0. Painting stretches
// the image over the device rectangle (centre times view) +- (view scale * size / 2),
// each side truncated toward zero; into the surface it paints on the memory DC. Never
// picked.

#include "entities/ym_draw_node.h"

class CxImage;

class YM_Draw_Image : public YM_Draw_Node {
 public:
  // No image, centre at the origin, sizes 0.
  YM_Draw_Image() = default;
  // image is not owned and must outlive this node (null: draws nothing); `third` is
  // kept but nothing reads it.
  YM_Draw_Image(CxImage* image, const Gx_Pt& centre, double height, double width, double third,
                YM_Drawable* owner);
  ~YM_Draw_Image() override;

  Draw_Node_ID draw_node_id() const override { return kDrawImage; }
  void draw(Gx_Qdc& surface, const Gx_Tran& view) const override;
  void draw(HDC hdc, const Gx_Tran& view) const override;
  // The box (centre.x +- width / 2, centre.y +- height / 2), normalised, z 0.
  void build_rect() override;

  CxImage* image() const { return image_; }
  void image(CxImage* img) { image_ = img; }
  const Gx_Pt& centre() const { return centre_; }
  void centre(const Gx_Pt& c) { centre_ = c; }
  double height() const { return height_; }
  void height(double h) { height_ = h; }
  double width() const { return width_; }
  void width(double w) { width_ = w; }
  double third() const { return third_; }
  void third(double t) { third_ = t; }

 private:
  CxImage* image_ = nullptr;  // not owned
  Gx_Pt centre_;
  double height_ = 0.0;
  double width_ = 0.0;
  double third_ = 0.0;
};

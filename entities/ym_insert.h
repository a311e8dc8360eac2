#pragma once
// YM_Insert: a block reference (object id 45, object type 9): shows the members of a
// block (not owned) through its own transform of scale, mirror, rotation and
// translation (radians, drawing units).
//
// FIRST CUT: the fields, the constructors and the block binding that the block needs
// (YM_Block::get_insert_list lists the inserts of a block). The block-reference module
// completes it: composition of the transform, build_draw, draw, pick, explode, the
// property codes and copying.

#include "entities/ym_drawable.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"

class YM_Block;

class YM_Insert : public YM_Drawable {
 public:
  YM_Insert() = default;
  // No block, identity transform, back colour -1, display flag false.
  YM_Insert(Gx_Pt point, double angle, double x_scale, double y_scale, double z_scale);

  YM_ID object_id() const override { return kIdInsert; }
  YM_Type object_type() const override { return kTypeGroup; }

  const Gx_Pt& point() const { return point_; }
  void point(const Gx_Pt& p) { point_ = p; }
  double angle() const { return angle_; }
  void angle(double a) { angle_ = a; }
  // The three scale factors x, y, z.
  const double* scale() const { return scale_; }
  void scale(const double* s) {
    scale_[0] = s[0];
    scale_[1] = s[1];
    scale_[2] = s[2];
  }
  bool display_flag() const { return display_flag_; }
  void display_flag(bool on) { display_flag_ = on; }
  long back_color() const { return back_color_; }
  void back_color(long c) { back_color_ = c; }

  // The block shown (not owned); null when unbound.
  YM_Block* block() const { return block_; }
  YM_Block* GetBlock() const { return block_; }
  void block(YM_Block* b) { block_ = b; }

  Gx_Tran& trans() { return trans_; }
  Gx_Void_List& explode_list() { return explode_list_; }

 private:
  Gx_Pt point_;
  double angle_ = 0.0;
  double scale_[3] = {1.0, 1.0, 1.0};
  YM_Block* block_ = nullptr;
  Gx_Tran trans_;
  bool display_flag_ = false;
  Gx_Void_List explode_list_;
  long back_color_ = -1;
};

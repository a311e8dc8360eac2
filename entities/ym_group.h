#pragma once
// YM_Group (object id 103, object type 9): an entity that holds other entities as one
// unit: an ordered member list of YM_Drawable* (not an object list: members keep their
// own links free), a base point (drawing units), a back colour (COLORREF, -1 none), a fill
// flag, a scale and an angle, and the pending member count through which a drawing's
// add_object routes the next new entities into a group the host has opened.
//
// FIRST CUT: the fields, their accessors, the pending member count and the destructor's
// ownership rule, which is what the drawing database and the undo history need now. The
// group module completes it: the owned hatch pattern type, copy_to, the property codes,
// build_draw (box of the members), translate, pick, draw and find_hatch.
//
// Ownership: the member list only points. The destructor deletes every member that is
// not in the entity list of the active operation's drawing; when no operation or no
// drawing is active it deletes no member. A drawing that is destroyed takes the members
// out of its groups first and deletes each exactly once itself (see ~YM_Drawing).
// Whoever empties object_list() before deleting a group keeps its members.

#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class YM_Group : public YM_Drawable {
 public:
  // No members, base point at the origin, back colour -1, fill off, scale 1, angle 0,
  // pending member count 0 (not expecting members).
  YM_Group() = default;
  YM_Group(const YM_Group&) = delete;
  YM_Group& operator=(const YM_Group&) = delete;
  ~YM_Group() override;

  YM_ID object_id() const override { return kIdGroup; }
  YM_Type object_type() const override { return kTypeGroup; }

  // The members (YM_Drawable*), in drawing order.
  Gx_Void_List& object_list() { return members_; }
  const Gx_Void_List& object_list() const { return members_; }

  const Gx_Pt& base_pt() const { return base_pt_; }
  // Records a snapshot (bakup), then sets the base point.
  void base_pt(const Gx_Pt& p);
  long back_color() const { return back_color_; }
  void back_color(long c) { back_color_ = c; }
  void FillDisplay(bool on) { fill_ = on; }
  bool GetFill() const { return fill_; }
  double scale() const { return scale_; }
  void scale(double s) { scale_ = s; }
  double angle() const { return angle_; }
  void angle(double a) { angle_ = a; }

  // How many more new entities the drawing's add_object places into this group while it
  // is the drawing's open group. A count of 0 or below means the group expects nothing
  // (it is closed).
  long pending_count() const { return pending_count_; }
  void pending_count(long n) { pending_count_ = n; }
  bool is_expecting_members() const { return pending_count_ > 0; }

 private:
  Gx_Void_List members_;
  Gx_Pt base_pt_;
  long back_color_ = -1;
  bool fill_ = false;
  double scale_ = 1.0;
  double angle_ = 0.0;
  long pending_count_ = 0;
};

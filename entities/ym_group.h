#pragma once
// YM_Group (object id 103, object type 9): an entity that holds other entities as one
// unit: an ordered member list of YM_Drawable* (not an object list: members keep their
// own links free), a base point (drawing units), a back colour (COLORREF, -1 none), a fill
// flag (members painted as one filled path), an owned hatch pattern type, a scale and an
// angle (stored and copied only), and the pending member count through which a drawing's
// add_object routes the next new entities into a group the host has opened.
//
// Box, pick, key points, transform and the property codes are shared with YM_Embed (see
// ym_container_p.h for the rules):
//   points  -3, -4 box centre; -9 / -10 lt / rb; -13 / -14 (min x, min y, 0) / (max x,
//           max y, 0); any other: the origin. Writes are ignored.
//   reals   -109 / -110 box width / height; -122 / -124 line scale / width (read, write);
//           -123 the first hatch member's -123 (read 0.0 without one; a write goes to
//           that hatch); -114 write ignored; any other read 0.0
//   ints    -200 colour, -212 display width; any other read 0. Writes: the group's own
//           snapshot first (base writer), then -219 sets the back colour; every other
//           code then goes to each member's set_int with the same code and value
//   strings -304 / -305 / -306 line type name / description / null while a line type is
//           set; -308 the first hatch member's pattern name; -310 layer name; others the
//           base's. Writes: a null text and -302 are ignored; -308 and -312 go to the
//           first hatch member's set_string (nothing without one); others to the base
//
// find_hatch: the first member whose object id is 44 (a hatch), looking depth first into
// member groups and coming back to the rest of the outer list when a nested group holds
// none. It answers the hatch as a YM_Drawable* (hatch/ lies above this folder).
//
// Ownership: the member list only points. The group owns exactly the members that no
// object list links (YM_Object::is_linked) and no history step owns: those it deletes
// with itself, once each, whichever drawing or operation is active. Members that a list
// of some drawing holds, or that an undone creation or a deletion step holds, live on. A
// drawing that is destroyed takes the members out of its groups first and deletes the
// loose ones itself (see ~YM_Drawing). Whoever empties object_list() before deleting a
// group keeps its members. The hatch pattern type is owned and deleted with the group.
//
// Copies go through copy_to (the copy constructor and assignment are deleted: a member-
// wise copy would leave two owners of the members and of the pattern type):
//  - null target: a new group receiving a clone of every member (clones that are not
//    made are skipped; clones are not built, like every clone);
//  - existing group target: when both hold as many members, member i copies itself into
//    the target's member i (in place, so members that lists hold keep their identity);
//    a member of another class, or any difference in count, makes the target's member
//    list anew from clones, and the displaced members the target owned are deleted (those
//    that a history step still refers to, which the running undo may have handed out for
//    rebuilding, are kept aside and deleted with the group). The members so restored are
//    rebuilt (build_draw);
//  - then fill flag, scale, angle, base point and back colour, the pattern type's scale
//    and angle, and the base step (YM_Drawable::copy_to). The pending count is not
//    copied. Copying onto itself changes nothing; a target of another class: false.
// So a snapshot (bakup) of a group restores its own fields and its members on undo.
//
// Bad structure: a group met again while one of its own operations runs (a group among
// its own members, directly or through nested groups) is skipped by that operation:
// drawing, transforming, copying and writing ints stop there, find_hatch does not look
// into it twice, and destruction never deletes a group that is being destroyed. A member
// listed twice is transformed once and deleted once; it is drawn and written at each
// listing (both harmless).

#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class YM_Hatch_Type;

class YM_Group : public YM_Drawable {
 public:
  // No members, base point at the origin, back colour -1, fill off, a new default hatch
  // pattern type, scale 1, angle 0, pending member count 0 (not expecting members).
  YM_Group();
  YM_Group(const YM_Group&) = delete;
  YM_Group& operator=(const YM_Group&) = delete;
  ~YM_Group() override;

  YM_ID object_id() const override { return kIdGroup; }
  YM_Type object_type() const override { return kTypeGroup; }

  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  const char* get_string(int code) override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  void set_point(long, const Gx_Pt&) override {}
  void set_string(long code, const char* value) override;

  // Inside the box (edges included): snapped = cursor, 0xFF; the snap type is left and
  // the tolerance unused. Outside: 0.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // The box becomes the union of the members' stored boxes; members are not rebuilt. No
  // member: the box is left as it was.
  void build_draw() override;
  // Nothing without a device context; else a filled square marker at each box corner.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // Fill off: each member in order (the colour rule, then its draw); while rubber-band
  // feedback is drawn a hatch member shows only its box outline. Fill on: the members
  // drawn into one path, then stroked and filled with a solid brush of the group's colour
  // (white filled black). Into the surface (dc null) on its memory DC with the colour
  // rule; onto a given dc without it.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // Base point := base point x tran; every member translate(tran, mode) then build_draw;
  // with mode 1 the box is transformed too.
  void translate(const Gx_Tran& tran, short mode) override;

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
  // The owned pattern type; null only when the hatch folder lent none.
  YM_Hatch_Type* get_hatchtype() const { return hatch_type_; }
  double scale() const { return scale_; }
  void scale(double s) { scale_ = s; }
  double angle() const { return angle_; }
  void angle(double a) { angle_ = a; }

  // The first hatch among the members (see the file comment); null when there is none.
  YM_Drawable* find_hatch() const { return find_hatch(members_); }
  static YM_Drawable* find_hatch(const Gx_Void_List& list);

  // How many more new entities the drawing's add_object places into this group while it
  // is the drawing's open group. A count of 0 or below means the group expects nothing
  // (it is closed).
  long pending_count() const { return pending_count_; }
  void pending_count(long n) { pending_count_ = n; }
  bool is_expecting_members() const { return pending_count_ > 0; }

 private:
  void restore_members_into(YM_Group& target);

  Gx_Void_List members_;
  // Owned members that a restore displaced while a history step still referred to them;
  // deleted with the group (by the same ownership rule).
  Gx_Void_List retired_;
  Gx_Pt base_pt_;
  long back_color_ = -1;
  bool fill_ = false;
  YM_Hatch_Type* hatch_type_ = nullptr;  // owned
  double scale_ = 1.0;
  double angle_ = 0.0;
  long pending_count_ = 0;
  // True while one of the group's operations that reach its members runs (re-entry
  // through its own members is cut there).
  bool busy_ = false;
};

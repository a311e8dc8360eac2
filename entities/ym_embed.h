#pragma once
// YM_Embed (object id 30, object type 9): an embedded group: an ordered list of member
// entities (YM_Drawable*, pointed at, never an object list), a base point (drawing units)
// and a back colour (COLORREF, -1 none). It takes its box from its members, paints them,
// hands int writes down to them and is picked anywhere inside its box; unlike YM_Group it
// has no fill mode and no pattern. Box, pick, key points, transform, the int codes and
// the shared reader codes follow YM_Group (ym_group.h); besides:
//   reals   -123 reads 0.0 and a write goes to the base (ignored); -114 write ignored
//   strings -308 is the base's answer; writes: a null text and -302 are ignored, every
//           other code goes to the base
//
// Ownership: the embedded group deletes no member that was given to it. The clones that
// copy_to put into a new embedded group are its own: it deletes those of them that no
// object list links and no history step owns (the rule of YM_Group), so that copies and
// snapshots do not leak.
//
// copy_to:
//  - existing target (an embedded group): for every index at which both hold a member,
//    member i copies itself into the target's member i, which is then rebuilt;
//  - null target: a new embedded group receiving a clone of every member (clones that
//    are not made are skipped; clones are not built);
//  - then base point, back colour and the base step (YM_Drawable::copy_to: colour, layer,
//    box and the other common attributes), so that a snapshot restores the container's
//    own fields on undo. Onto itself: nothing; another class: false.
// Copy constructor and assignment are deleted (copies go through copy_to).
//
// Bad structure: as YM_Group (a container met again through its own members is skipped;
// a member listed twice is transformed once).

#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class YM_Embed : public YM_Drawable {
 public:
  // No members, base point at the origin, back colour -1.
  YM_Embed() = default;
  YM_Embed(const YM_Embed&) = delete;
  YM_Embed& operator=(const YM_Embed&) = delete;
  ~YM_Embed() override;

  YM_ID object_id() const override { return kIdEmbed; }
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
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  void build_draw() override;
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // Each member in order: the colour rule (into the surface and onto a dc alike), then its
  // draw.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  void translate(const Gx_Tran& tran, short mode) override;

  Gx_Void_List& object_list() { return members_; }
  const Gx_Void_List& object_list() const { return members_; }
  const Gx_Pt& base_pt() const { return base_pt_; }
  // Records a snapshot (bakup), then sets the base point.
  void base_pt(const Gx_Pt& p);
  long back_color() const { return back_color_; }
  void back_color(long c) { back_color_ = c; }

 private:
  Gx_Void_List members_;
  Gx_Pt base_pt_;
  long back_color_ = -1;
  bool owns_clones_ = false;  // made by copy_to: its members are its own clones
  bool busy_ = false;         // re-entry guard (see ym_container_p.h)
};

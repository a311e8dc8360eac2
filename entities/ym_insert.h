#pragma once
// YM_Insert: a block reference (object id 45, object type 9): shows the members of a
// block (not owned) through its own transform of scale, mirror, rotation and
// translation (radians, drawing units). The members are never copied to be drawn: they
// are drawn, picked and exploded through composed transforms.
//
// Composition (build_transf; build_draw, translate with mode 1 and explode compose the
// same way). Points are row vectors, factors apply from left to right:
//   trans := S * X * Y * R * P
//   S = scale (|sx|, |sy|, |sz|), a z scale of exactly 0 counting as 1; X, Y = the
//   mirrors in the Y and X axes when sx, sy are negative; R = the turn by angle about Z;
//   P = the move to the insertion point.
// The block's own transform B (minus its base point) comes first: a member point p is
// drawn at p * B * trans * view.
//
// Property codes (ym_insert_code; every other code goes to YM_Drawable):
//   point  -6          insertion point; write: a point step, then the point
//   real   -102        angle; -106 / -107 / -108 the x / y / z scale; each write records
//                      its real step first
//   string -309        the block's name (null without a block)
//   int    -217        read: sets the display flag and answers 1; write: a snapshot, then
//                      display flag := (value == 1)
//          -219        write: a snapshot (the base writer), then back colour := value
// Writers never rebuild: the caller calls build_draw (which recomposes trans).
//
// Nesting: a block may hold inserts of other blocks. Drawing, picking and exploding walk
// at most kMaxNesting levels, and an insert met while its own block is already being
// walked (a block that shows itself, directly or through others) is skipped: the walk
// shows such a block once, and never recurses without end.
//
// Bad data: an insert whose composed transform is not finite (NaN or infinite point,
// angle or scale) draws nothing and is not hit; one whose transform flattens the plane
// (a scale of 0) draws its collapsed members but is never hit.
//
// Every constructor records a creation while recording is on and takes its attributes
// from the active operation (one must exist).
//
// Live references: every insert (arrays too) that exists, wherever it is held (an entity
// list, a block, a group, the hidden list, a step of a history that keeps it for undo,
// a snapshot), is known to for_each_live, so that whoever would delete a block can ask
// which inserts still show it (drawing simplification).

#include <cstddef>
#include <unordered_set>

#include "entities/ym_drawable.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"

class YM_Block;
class YM_Drawing;

class YM_Insert : public YM_Drawable {
 public:
  // Levels of inserts inside blocks that drawing, picking and exploding follow.
  static constexpr int kMaxNesting = 32;

  YM_Insert();
  // No block, identity transform, back colour -1, display flag false.
  YM_Insert(Gx_Pt point, double angle, double x_scale, double y_scale, double z_scale);
  ~YM_Insert() override;
  // Every insert alive now, in no particular order; f must not create or destroy inserts.
  template <class F>
  static void for_each_live(F f) {
    for (const YM_Insert* i : live_()) f(*i);
  }
  // How many inserts are alive.
  static std::size_t live_count() { return live_().size(); }

  YM_ID object_id() const override { return kIdInsert; }
  YM_Type object_type() const override { return kTypeGroup; }

  // An existing target (an insert) receives block, angle, the three scales, the point,
  // the back colour and the display flag; a null target receives a new YM_Insert of this
  // insert's data (owned by the caller). Then YM_Drawable::copy_to. trans and the explode
  // list are not copied (the target composes its own trans on its next build). True.
  bool copy_to(YM_Object*& target) override;
  Gx_Pt get_point(int code) const override;
  double get_real(int code) const override;
  long get_int(int code) const override;
  const char* get_string(int code) override;
  void set_real(long code, double value) override;
  void set_int(long code, long value) override;
  // -6 only; other codes are ignored and record nothing.
  void set_point(long code, const Gx_Pt& value) override;

  // Enters block space through F = B * trans: the cursor times the inverse of F, the
  // tolerance times its scale factor; the first member (in list order) that is hit wins,
  // its snapped point is carried back through F and the insert answers 1 (the member
  // wrote the snap type and sub type). 0 without a block, for a transform that is not
  // finite or flattens the plane, and when no member is hit.
  char pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
            int& snap_type, int& sub_type) override;
  // Nothing without a block, with an empty block or one whose box is a point (within
  // resabs). Otherwise trans is composed and the box becomes the block's box (relative
  // to its base point) through trans.
  void build_draw() override;
  // Nothing without a device context; otherwise a marker at the insertion point.
  void draw_key_point(HDC dc, Gx_Qdc& qdc, const Gx_Tran& view) override;
  // Each member in list order through B * trans * view. Into the surface (dc null):
  //  - a selected insert without layer with a back colour, while settings switch
  //    kInsertBackFill is on, first fills its device box with that colour;
  //  - a byclock member is painted in the insert's colour (its display node is recoloured),
  //    every other member in its own colour. An insert that is itself byclock and drawn
  //    as a member of another takes that insert's colour for its byclock members.
  // Onto a device context every member draws with the caller's pen. Into the surface,
  // members whose boxes lie wholly outside its device rectangle (grown by 16 pixels) are
  // not drawn.
  void draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) override;
  // A rotating transform turns the angle by the turn of +X; the point is moved; the box is
  // transformed; with mode 1 trans is composed anew. The scales do not change (callers
  // that mirror or scale set them afterwards).
  void translate(const Gx_Tran& tran, short mode) override;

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
  // Binds by name: the drawing's block of that name (case of ASCII letters ignored);
  // when there is none, a new block (base point the origin, that name, description
  // "Block desc") is appended to the drawing's block list and bound. A null or empty
  // name binds no block (block := null) and adds nothing.
  void block(YM_String name, YM_Drawing& drawing);

  Gx_Tran& trans() { return trans_; }
  const Gx_Tran& trans() const { return trans_; }
  // trans := the composition of point, angle and scales (above).
  virtual void build_transf();
  // The composition of this insert's data with the insertion point moved to `at`.
  Gx_Tran compose(const Gx_Pt& at) const;

  Gx_Void_List& explode_list() { return explode_list_; }

  // Clones of the members through B * trans, built and appended to the tail of the
  // drawing's active list (the member list of its temporary block when it has one) and
  // to out; the insert stays. Only the members the block holds when the call starts are
  // walked. A byclock member's clone takes the insert's colour. A member that is itself
  // an insert becomes an insert whose point, signed scales and angle are those of the
  // composed transform; where no insert form exists (unequal scales over a turned
  // insert) that member is exploded one level further instead. Nothing without a block,
  // with an empty block or a null drawing. An array explodes every one of its cells.
  void explode(YM_Drawing* drawing, Gx_Void_List& out);

 protected:
  // Copies every field (the implicit copy); the copy is a live insert of its own.
  YM_Insert(const YM_Insert& other);
  YM_Insert& operator=(const YM_Insert& other) = default;
  // The block draws something: it has members and a box that is not a point.
  bool shows_block() const;
  // The transforms from block space (before B) to drawing space at which the block is
  // shown: trans for an insert, one per cell for an array.
  virtual int shown_count() const { return 1; }
  virtual const Gx_Tran& shown_tran(int) const { return trans_; }
  // Draws the members through B * t * view for each shown transform t.
  void draw_members(HDC dc, Gx_Qdc& qdc, Gx_Tran& view, bool set_colors);

 private:
  static std::unordered_set<const YM_Insert*>& live_();

  Gx_Pt point_;
  double angle_ = 0.0;
  double scale_[3] = {1.0, 1.0, 1.0};
  YM_Block* block_ = nullptr;
  Gx_Tran trans_;
  mutable bool display_flag_ = false;  // get_int (-217) turns it on
  Gx_Void_List explode_list_;
  long back_color_ = -1;
};

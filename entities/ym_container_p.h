#pragma once
// The bodies that a group (YM_Group) and an embedded group (YM_Embed) share: both hold an
// ordered list of member entities (Gx_Void_List of YM_Drawable*), a base point and a back
// colour, take their box from the members, are picked anywhere inside the box and hand
// int writes down to their members.
//
// Re-entry: every body that reaches the members takes the container's busy flag through
// Busy_Guard; a container reached again through its own members (a cycle) finds the flag
// set and that inner call does nothing.

#include <vector>

#include "entities/ym_drawable.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class Gx_Qdc;
class Gx_Tran;

namespace ym_container {

// Sets a busy flag for the scope when it was clear; converts to false when the flag was
// already set (the operation is running further out: do nothing).
class Busy_Guard {
 public:
  explicit Busy_Guard(bool& flag) : flag_(flag), entered_(!flag) {
    if (entered_) flag_ = true;
  }
  ~Busy_Guard() {
    if (entered_) flag_ = false;
  }
  Busy_Guard(const Busy_Guard&) = delete;
  Busy_Guard& operator=(const Busy_Guard&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  bool& flag_;
  bool entered_;
};

// The members as entities, nulls and the container itself left out, each listed once
// (first listing kept), in list order.
std::vector<YM_Drawable*> distinct_members(const Gx_Void_List& members, const YM_Object* self);

// Property readers of both containers.
Gx_Pt get_point(const YM_Drawable& self, int code);
// -109, -110, -122, -124 as the base answers them; any other code 0.0.
double get_real(const YM_Drawable& self, int code);
// -200 colour, -212 display width; any other code 0.
long get_int(const YM_Drawable& self, int code);
// -304, -305, -306 while a line type is set, and -310; true when answered.
bool get_string(YM_Drawable& self, int code, const char*& out);

// The shared int writer: the container's own snapshot and write first (the base writer,
// which records a snapshot whatever the code), then -219 sets back_color, and every other
// code goes to each member's set_int. busy: the container's re-entry flag.
void set_int(YM_Drawable& self, Gx_Void_List& members, long& back_color, bool& busy, long code,
             long value);

// Inside the box (edges included, y range ordered while g_y_dir is false): snapped :=
// cursor, 0xFF. Outside: 0.
char pick(const YM_Drawable& self, const Gx_Pt& cursor, Gx_Pt& snapped);
// The box := union of the members' stored boxes (left as it was without members).
void build_draw(YM_Drawable& self, Gx_Void_List& members);
// The four box corners lb, lt, rb, rt through view, each a filled square marker.
void draw_key_point(const YM_Drawable& self, HDC dc, const Gx_Tran& view);
// base := base x tran; each distinct member translate(tran, mode) then build_draw; mode
// 1 also transforms the container's box.
void translate(YM_Drawable& self, Gx_Void_List& members, Gx_Pt& base, bool& busy,
               const Gx_Tran& tran, short mode);

// The member colour rule before a member is drawn: with a layer, or without one while
// not selected, the surface colour becomes the member's colour (complemented on the
// background); a selected container without a layer leaves the view's colour. Then the
// member's status becomes the container's.
void color_rule(const YM_Drawable& self, YM_Drawable& member, Gx_Qdc& qdc);

// True when the container owns the member: not the container itself, linked in no object
// list, and owned by no history step.
bool owns_member(const YM_Object* self, const YM_Object* member);
// Deletes, once each, the members of `members` that the container owns, that `keep`
// (may be null) does not hold and that are not containers being destroyed.
void delete_owned(const YM_Object* self, const std::vector<YM_Drawable*>& members,
                  const Gx_Void_List* keep);

// The members a restore displaced (see YM_Group::copy_to): those the container owns and
// that no history step refers to are deleted now (once each, `keep` spared); owned ones
// that some step still refers to (it may have handed them to its caller for rebuilding
// during the same undo) are appended to `retired` instead, to be deleted with the
// container.
void retire_displaced(const YM_Object* self, const std::vector<YM_Drawable*>& displaced,
                      const Gx_Void_List& keep, Gx_Void_List& retired);

// True while a container whose address is `obj` is being destroyed (cycle guard of the
// destructors); maintained by Dying_Scope.
bool is_dying(const YM_Object* obj);
class Dying_Scope {
 public:
  explicit Dying_Scope(const YM_Object* obj);
  ~Dying_Scope();
  Dying_Scope(const Dying_Scope&) = delete;
  Dying_Scope& operator=(const Dying_Scope&) = delete;

 private:
  const YM_Object* obj_;
};

}  // namespace ym_container

/*
 * Bodies that container entities forward to, passing their member list, base point, back colour
 * and busy flag by reference. Reads answer from the container's own box and general data, while
 * int writes and transforms also travel to the members under the busy flag. Teardown instead
 * shares two thread-local records, the containers being destroyed and the member addresses already
 * deleted, because one deletion can set off others. retire_displaced sorts displaced members by
 * ownership and undo references, then passes the deletable ones to delete_owned. is_dying knows
 * only containers that hold a live Dying_Scope.
 */
#include <algorithm>
#include <unordered_set>

#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "core/ym_property_codes.h"
#include "core/ym_undo_ref.h"
#include "entities/ym_container_p.h"
#include "entities/ym_list_rect.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"

namespace ym_container {

namespace {

// Containers whose destructor runs, innermost last (nesting depth of groups in groups).
thread_local std::vector<const YM_Object*> g_dying;
// Members deleted by the deletion running now and the deletions it set off (nested
// containers deleting their own members): a member reached twice, through two lists, is
// deleted once and never looked at again. Emptied when the outermost deletion ends.
thread_local std::unordered_set<const void*> g_deleted;
thread_local int g_deleting = 0;

// Counts the delete_owned calls nested on this thread. Clearing at depth 0 matters because the
// allocator may give a freed address to a new entity, which a stale entry would make delete_owned
// skip.
struct Deletion_Scope {
  Deletion_Scope() { ++g_deleting; }
  ~Deletion_Scope() {
    if (--g_deleting == 0) g_deleted.clear();
  }
  Deletion_Scope(const Deletion_Scope&) = delete;
  Deletion_Scope& operator=(const Deletion_Scope&) = delete;
};

}  // namespace

std::vector<YM_Drawable*> distinct_members(const Gx_Void_List& members, const YM_Object* self) {
  std::vector<YM_Drawable*> out;
  out.reserve(static_cast<size_t>(members.count));
  // A list of at most one entry cannot repeat itself, so the hash set is skipped.
  if (members.count <= 1) {
    for (void* p : members)
      if (p && p != self) out.push_back(static_cast<YM_Drawable*>(p));
    return out;
  }
  std::unordered_set<const void*> seen;
  seen.reserve(static_cast<size_t>(members.count));
  for (void* p : members) {
    if (!p || p == self || !seen.insert(p).second) continue;
    out.push_back(static_cast<YM_Drawable*>(p));
  }
  return out;
}

// The centre is the midpoint of the stored corners: lt (0, 10) and rb (4, 0) give (2, 5). kBoxMin
// and kBoxMax order each axis separately, here (0, 0) and (4, 10).
Gx_Pt get_point(const YM_Drawable& self, int code) {
  const Gx_Rect& r = self.rect();
  switch (code) {
    case ym_entity_code::kBoxCentre:
    case ym_entity_code::kBoxCentre2:
      return r.lt + (r.rb - r.lt) / 2.0;
    case ym_entity_code::kBoxLt:
      return r.lt;
    case ym_entity_code::kBoxRb:
      return r.rb;
    case ym_entity_code::kBoxMin:
      return Gx_Pt(std::min(r.lt.x, r.rb.x), std::min(r.lt.y, r.rb.y), 0.0);
    case ym_entity_code::kBoxMax:
      return Gx_Pt(std::max(r.lt.x, r.rb.x), std::max(r.lt.y, r.rb.y), 0.0);
    default:
      return Gx_Pt();
  }
}

double get_real(const YM_Drawable& self, int code) {
  switch (code) {
    case ym_entity_code::kBoxWidth:
    case ym_entity_code::kBoxHeight:
    case ym_entity_code::kLineScale:
    case ym_entity_code::kWidth:
      // The qualified call bypasses virtual dispatch, so an override that forwards here does not
      // recurse.
      return self.YM_Drawable::get_real(code);
    default:
      return 0.0;
  }
}

long get_int(const YM_Drawable& self, int code) {
  switch (code) {
    case ym_entity_code::kColor:
      return self.general().color();
    case ym_entity_code::kDisplayWidth:
      return self.general().display_width();
    default:
      return 0;
  }
}

// On false, out is left untouched. True does not promise text: kNone with a line type set answers
// true with a null pointer.
bool get_string(YM_Drawable& self, int code, const char*& out) {
  const YM_Line_Type* lt = self.general().line_type();
  switch (code) {
    case ym_entity_code::kLineTypeName:
      if (!lt) return false;
      out = lt->name();
      return true;
    case ym_entity_code::kLineTypeDesc:
      if (!lt) return false;
      out = lt->desc();
      return true;
    case ym_entity_code::kNone:
      if (!lt) return false;
      out = nullptr;
      return true;
    case ym_entity_code::kLayerName:
      out = self.YM_Drawable::get_string(code);
      return true;
    default:
      return false;
  }
}

void set_int(YM_Drawable& self, Gx_Void_List& members, long& back_color, bool& busy, long code,
             long value) {
  // The container's snapshot comes first, so that undo restores the state before any
  // member changed. (It is taken outside the busy scope: the snapshot is a copy.)
  self.YM_Drawable::set_int(code, value);
  if (code == ym_group_code::kBackColor) {
    back_color = value;
    return;
  }
  Busy_Guard guard(busy);
  if (!guard) return;  // reached again through its own members
  for (void* p : members) {
    if (!p || p == &self) continue;
    static_cast<YM_Drawable*>(p)->set_int(code, value);
  }
}

char pick(const YM_Drawable& self, const Gx_Pt& cursor, Gx_Pt& snapped) {
  const Gx_Rect& r = self.rect();
  const bool in_x = cursor.x >= r.lt.x && cursor.x <= r.rb.x;
  bool in_y;
  // With g_y_dir set, lt.y is taken as the larger y: lt.y 10 and rb.y 0 accept a cursor at y 5.
  if (g_y_dir) {
    in_y = cursor.y >= r.rb.y && cursor.y <= r.lt.y;
  } else {
    in_y = cursor.y >= std::min(r.lt.y, r.rb.y) && cursor.y <= std::max(r.lt.y, r.rb.y);
  }
  if (!in_x || !in_y) return 0;
  snapped = cursor;
  return static_cast<char>(0xFF);
}

void build_draw(YM_Drawable& self, Gx_Void_List& members) {
  Gx_Rect box;
  if (api_ym_get_entity_list_rect(members, box)) self.rect() = box;
}

void draw_key_point(const YM_Drawable& self, HDC dc, const Gx_Tran& view) {
  if (!dc) return;
  const Gx_Rect& r = self.rect();
  const Gx_Pt corners[4] = {r.lb(), r.lt, r.rb, r.rt()};
  for (const Gx_Pt& c : corners) api_ym_draw_point(dc, c * view, 0, 3, 1);
}

void translate(YM_Drawable& self, Gx_Void_List& members, Gx_Pt& base, bool& busy,
               const Gx_Tran& tran, short mode) {
  Busy_Guard guard(busy);
  if (!guard) return;
  base = base * tran;
  // Walking the distinct list keeps a member listed twice from being transformed twice, which
  // would shift it by 10 under a move of 5.
  for (YM_Drawable* m : distinct_members(members, &self)) {
    m->translate(tran, mode);
    m->build_draw();
  }
  if (mode == 1) self.rect().translate(tran);
}

void color_rule(const YM_Drawable& self, YM_Drawable& member, Gx_Qdc& qdc) {
  if (self.general().layer() || self.status() != 2)
    qdc.SetColor(static_cast<COLORREF>(member.general().color()), true);
  member.flag(self.status());
}

// The null and self tests must stay ahead of is_linked, which dereferences the member.
bool owns_member(const YM_Object* self, const YM_Object* member) {
  return member && member != self && !member->is_linked() && !YM_Undo_Ref::owned_by_history(member);
}

void delete_owned(const YM_Object* self, const std::vector<YM_Drawable*>& members,
                  const Gx_Void_List* keep) {
  std::unordered_set<const void*> kept;
  if (keep) {
    kept.reserve(static_cast<size_t>(keep->count));
    for (void* p : *keep) kept.insert(p);
  }
  Deletion_Scope scope;
  for (YM_Drawable* m : members) {
    // Pointer tests first: a member deleted meanwhile is not touched.
    if (!m || g_deleted.count(m) || kept.count(m) || is_dying(m)) continue;
    if (!owns_member(self, m)) continue;
    // Recorded before the delete, since the member's destructor may re-enter delete_owned and meet
    // the same address again.
    g_deleted.insert(m);
    delete m;
  }
}

void retire_displaced(const YM_Object* self, const std::vector<YM_Drawable*>& displaced,
                      const Gx_Void_List& keep, Gx_Void_List& retired) {
  std::unordered_set<const void*> kept;
  kept.reserve(static_cast<size_t>(keep.count));
  for (void* p : keep) kept.insert(p);
  // Members retired earlier count as kept, so a later restore neither lists them a second time nor
  // deletes them here.
  for (void* p : retired) kept.insert(p);
  std::vector<YM_Drawable*> now;
  for (YM_Drawable* m : displaced) {
    if (!m || kept.count(m) || !owns_member(self, m)) continue;
    if (YM_Undo_Ref::referenced(m)) {
      kept.insert(m);
      retired.add(m);
    } else {
      // Only collected here: deleting inside the loop could free a nested member that a later pass
      // would still dereference. Repeated entries are harmless, as delete_owned drops them by
      // address.
      now.push_back(m);
    }
  }
  delete_owned(self, now, &keep);
}

bool is_dying(const YM_Object* obj) {
  return std::find(g_dying.begin(), g_dying.end(), obj) != g_dying.end();
}

Dying_Scope::Dying_Scope(const YM_Object* obj) : obj_(obj) {
  g_dying.push_back(obj);
}

Dying_Scope::~Dying_Scope() {
  // Scopes nest, so the entry to remove is normally the last one; the comparison avoids popping
  // another container's entry.
  if (!g_dying.empty() && g_dying.back() == obj_) g_dying.pop_back();
}

}  // namespace ym_container

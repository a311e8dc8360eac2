/*
 * Gives model objects their default behaviour and reports their life to the undo recorder.
 * Construction, change and deletion each pass through a hook that first asks whether recording is
 * on and then whether a recorder is active; if either fails, the hook does nothing. The typed
 * hooks read the old value through the virtual getters, so they must run before the object is
 * changed. Deletion goes through lose(), where the recorder's answer decides whether the object
 * survives.
 */
#include "core/ym_object.h"

#include "core/ym_object_list.h"
#include "core/ym_undo_redo.h"
#include "core/ym_undo_ref.h"
#include "platform/gx/gx_void_list.h"

namespace {
constexpr char kTrue = static_cast<char>(0xFF);
}

// ---- YM_Object -----------------------------------------------------------------------

YM_Object::YM_Object() {
  // The derived part does not exist yet at this point, so rec_create gets an object whose virtual
  // functions cannot reach the final class.
  create_cmd();
}

YM_Object::~YM_Object() {
  if (tracking_.refs) YM_Undo_Ref::release_all(tracking_.refs);
}

void YM_Object::lose(YM_Object_List& list) {
  // Membership is settled once, before remove() clears the mark it relies on.
  const bool in_list = list.holds(this);
  if (api_if_record_command() && delete_cmd(in_list ? &list : nullptr)) {
    // The deletion step owns the object now; it only leaves the list.
    if (in_list) list.remove(this);
    return;
  }
  // Not recorded: the caller's ownership ends here.
  if (in_list) list.remove(this);
  // Unlinking comes first so that the list never holds a freed pointer; the destructor then
  // detaches the history steps.
  delete this;
}

bool YM_Object::copy_to(YM_Object*& target) {
  // A null target means that no derived copy_to created an object, and the root cannot create one
  // because it is abstract.
  if (!target) return true;
  YM_Object* t = target;
  t->group_member = group_member;
  t->spare_flag = spare_flag;
  t->spare_word1 = spare_word1;
  t->spare_word2 = spare_word2;
  t->draw_direction = draw_direction;
  t->host_tags = host_tags;
  for (int i = 0; i < 3; ++i) t->spare_bytes[i] = spare_bytes[i];
  t->show_key_points = show_key_points;
  return true;
}

Gx_Pt YM_Object::get_point(int) const {
  return Gx_Pt();
}
double YM_Object::get_real(int) const {
  return 0.0;
}
long YM_Object::get_int(int) const {
  return 0;
}
const char* YM_Object::get_string(int) {
  return nullptr;
}
void YM_Object::set_real(long, double) {}
void YM_Object::set_int(long, long) {}
void YM_Object::set_point(long, const Gx_Pt&) {}
void YM_Object::set_string(long, const char*) {}

bool YM_Object::is_drawable() const {
  const int t = object_type();
  return t == kTypeGeom || t == kTypeText || t == kTypeImage || t == kTypeGroup;
}

// ---- undo hooks ----------------------------------------------------------------------

void YM_Object::create_cmd() {
  if (!api_if_record_command()) return;
  if (YM_Undo_Redo* r = api_get_active_undo_redo()) r->rec_create(this);
}

void YM_Object::bakup() {
  if (!api_if_record_command()) return;
  if (YM_Undo_Redo* r = api_get_active_undo_redo()) r->bakup_cmd(this);
}

bool YM_Object::delete_cmd(YM_Object_List* holder) {
  if (!api_if_record_command()) return false;
  YM_Undo_Redo* r = api_get_active_undo_redo();
  // No recorder and a recorder that declines both answer false, which makes lose() delete the
  // object itself.
  return r && r->rec_delete(this, holder);
}

void YM_Object::modify_point(int code, Gx_Pt value) {
  if (!api_if_record_command()) return;
  if (YM_Undo_Redo* r = api_get_active_undo_redo())
    r->rec_point(this, get_point(code), value, code);
}

void YM_Object::modify_long(int code, long value) {
  if (!api_if_record_command()) return;
  if (YM_Undo_Redo* r = api_get_active_undo_redo()) {
    // rec_long takes a list of objects, so this one is wrapped in a list of its own. If
    // get_int(code) is 3 and value is 7, the step receives 3 as old and 7 as new.
    Gx_Void_List objects;
    objects.add(this);
    r->rec_long(objects, get_int(code), value, code);
  }
}

void YM_Object::modify_real(int code, double value) {
  if (!api_if_record_command()) return;
  if (YM_Undo_Redo* r = api_get_active_undo_redo()) {
    Gx_Void_List objects;
    objects.add(this);
    r->rec_real(objects, get_real(code), value, code);
  }
}

void YM_Object::modify_real_moving(int code, double value, int point_code, const Gx_Pt& new_point) {
  if (!api_if_record_command()) return;
  // Both old values are read here, but new_point must come from the caller, as the object has not
  // moved yet.
  if (YM_Undo_Redo* r = api_get_active_undo_redo())
    r->rec_real(this, get_real(code), value, code, point_code, get_point(point_code), new_point);
}

void YM_Object::modify_string(int, const char*) {}
void YM_Object::modify_tran(Gx_Tran&, Gx_Tran&, int) {}

// ---- YM_Attribute --------------------------------------------------------------------

char YM_Attribute::operator==(const YM_Attribute& other) const {
  return this == &other ? kTrue : 0;
}
char YM_Attribute::operator!=(const YM_Attribute& other) const {
  // operator== is not virtual: through a YM_Attribute reference this compares identity, even for
  // records whose class declares a value equality.
  return (*this == other) ? 0 : kTrue;
}

#pragma once
// YM_Named_View (object id 63, object type 4): a named rectangle of a drawing, kept in
// the drawing's named-view list. Corners in drawing units; owns only its name. Answers
// the root's defaults to the property protocol and does not override copy_to, so an undo
// snapshot makes no clone of it.

#include "core/ym_object.h"
#include "core/ym_string.h"

class YM_Named_View : public YM_Object {
 public:
  // Both corners (0, 0, 0), name "".
  YM_Named_View() = default;
  // Header (links included), both corners and the name.
  YM_Named_View(const YM_Named_View&) = default;
  YM_Named_View& operator=(const YM_Named_View&) = default;
  ~YM_Named_View() override = default;

  YM_ID object_id() const override { return kIdNamedView; }
  YM_Type object_type() const override { return kTypeNamedView; }

  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }
  const Gx_Pt& lt() const { return lt_; }
  void lt(const Gx_Pt& p) { lt_ = p; }
  const Gx_Pt& rb() const { return rb_; }
  void rb(const Gx_Pt& p) { rb_ = p; }

 private:
  Gx_Pt lt_;
  Gx_Pt rb_;
  YM_String name_;
};

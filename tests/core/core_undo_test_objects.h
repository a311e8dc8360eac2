#pragma once
// Objects and fixture of the undo history suites.
//
// Undo_Entity: a small entity whose live instances are counted (snapshot clones too), so
// that a test proves who deleted what beyond what LeakSanitizer reports. Its writers
// record the way engine writers do: set_int / set_real / set_point through the typed
// hooks, set_value_by_snapshot through bakup (a full snapshot), set_string without a hook.
//
// Undo_Fixture: an operation with a drawing bound to it (so it has a recorder, state 0),
// made the recording operation. The fixture owns the drawing. TearDown destroys the
// history, then the drawing, and expects no Undo_Entity left alive.

#include <gtest/gtest.h>

#include <string>

#include <vector>

#include "core/ym_command.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_object_list.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_drawable.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "tests/support/engine_fixture.h"

namespace undo_test {

inline constexpr int kCodeValue = -201;
inline constexpr int kCodeReal = -105;
inline constexpr int kCodePos = -1;
inline constexpr int kCodeText = -311;

class Undo_Entity : public YM_Drawable {
 public:
  static inline int live = 0;
  static inline int builds = 0;

  long value = 0;
  double real = 0.0;
  Gx_Pt pos;
  std::string text;

  explicit Undo_Entity(long v = 0) : value(v) { ++live; }
  ~Undo_Entity() override { --live; }

  YM_ID object_id() const override { return kIdLine; }
  YM_Type object_type() const override { return kTypeGeom; }

  bool copy_to(YM_Object*& target) override {
    if (!target) target = new Undo_Entity();
    auto* t = dynamic_cast<Undo_Entity*>(target);
    if (!t) return false;
    t->value = value;
    t->real = real;
    t->pos = pos;
    t->text = text;
    return YM_Drawable::copy_to(target);
  }

  long get_int(int code) const override {
    return code == kCodeValue ? value : YM_Drawable::get_int(code);
  }
  double get_real(int code) const override {
    return code == kCodeReal ? real : YM_Drawable::get_real(code);
  }
  Gx_Pt get_point(int code) const override {
    return code == kCodePos ? pos : YM_Drawable::get_point(code);
  }
  const char* get_string(int code) override {
    return code == kCodeText ? text.c_str() : YM_Drawable::get_string(code);
  }
  void set_int(long code, long v) override {
    if (code != kCodeValue) return YM_Drawable::set_int(code, v);
    modify_long(static_cast<int>(code), v);
    value = v;
  }
  void set_real(long code, double v) override {
    if (code != kCodeReal) return YM_Drawable::set_real(code, v);
    modify_real(static_cast<int>(code), v);
    real = v;
  }
  void set_point(long code, const Gx_Pt& p) override {
    if (code != kCodePos) return YM_Drawable::set_point(code, p);
    modify_point(static_cast<int>(code), p);
    pos = p;
  }
  void set_string(long code, const char* s) override {
    if (code != kCodeText) return YM_Drawable::set_string(code, s);
    text = s ? s : "";
  }
  void set_value_by_snapshot(long v) {
    bakup();
    value = v;
  }
  void build_draw() override { ++builds; }
  void translate(const Gx_Tran& t, short mode) override {
    pos = pos * t;
    YM_Drawable::translate(t, mode);
  }
};

class Undo_Fixture : public darvo_test::Engine_Fixture {
 protected:
  void SetUp() override {
    Engine_Fixture::SetUp();
    Undo_Entity::live = 0;
    Undo_Entity::builds = 0;
    drawing_ = new YM_Drawing();
    op_ = new YM_Operation();
    op_->drawing(drawing_);
    g_Undo_Redo_operation = op_;
  }

  void TearDown() override {
    destroy_history();
    delete drawing_;
    drawing_ = nullptr;
    EXPECT_EQ(Undo_Entity::live, 0) << "an entity leaked or was deleted twice";
    Engine_Fixture::TearDown();
  }

  // A fresh operation and drawing for the next case of a table (checks the last one).
  void restart() {
    TearDown();
    SetUp();
  }
  // Destroys the history (the recorder goes with the drawing binding), then the
  // operation. The fixture keeps the drawing: it is unbound before the operation goes.
  void destroy_history() {
    if (!op_) return;
    op_->drawing(nullptr);  // deletes the recorder and its history
    if (g_Undo_Redo_operation == op_) g_Undo_Redo_operation = nullptr;
    delete op_;
    op_ = nullptr;
  }

  YM_Undo_Redo& rec() { return *op_->undo_redo(); }
  YM_Drawing& drawing() { return *drawing_; }
  YM_Object_List& entities() { return drawing_->open_obj_list(); }

  // A new entity appended to the entity list (recorded as created while recording).
  Undo_Entity* add(long v = 0) {
    auto* e = new Undo_Entity(v);
    entities().add_tail(e);
    return e;
  }
  void undo() {
    Gx_Void_List touched;
    rec().undo(touched);
  }
  void redo() {
    Gx_Void_List touched;
    rec().redo(touched);
  }
  long steps() const {
    const YM_Command* c = op_->undo_redo()->cmd_list().cur();
    return c ? c->count() : 0;
  }
  // The values of the entity list, in order.
  std::vector<long> values() {
    std::vector<long> out;
    for (YM_Object* o = entities().get_head(); o; o = o->next()) {
      out.push_back(static_cast<Undo_Entity*>(o)->value);
    }
    return out;
  }

  YM_Drawing* drawing_ = nullptr;
  YM_Operation* op_ = nullptr;
};

}  // namespace undo_test

#pragma once
// Small concrete objects for the object-model suites: a counting object that proves
// deletion, and a table record without overrides.

#include "core/ym_object.h"

// Counts live instances; copy_to clones and copies `tag`.
class Counted_Object : public YM_Object {
 public:
  static inline int live = 0;
  int tag = 0;

  explicit Counted_Object(int t = 0) : tag(t) { ++live; }
  Counted_Object(const Counted_Object& o) : YM_Object(o), tag(o.tag) { ++live; }
  ~Counted_Object() override { --live; }

  YM_ID object_id() const override { return kIdLine; }
  YM_Type object_type() const override { return kTypeGeom; }
  bool copy_to(YM_Object*& target) override {
    if (!target) target = new Counted_Object();
    static_cast<Counted_Object*>(target)->tag = tag;
    return YM_Object::copy_to(target);
  }
};

// A table record that keeps every root behaviour (like most table records).
class Plain_Record : public YM_Attribute {
 public:
  YM_ID object_id() const override { return kIdLayerName; }
};

// An object of any type, for is_drawable.
class Typed_Object : public YM_Object {
 public:
  explicit Typed_Object(int type) : type_(type) {}
  YM_ID object_id() const override { return kIdHost70; }
  YM_Type object_type() const override { return static_cast<YM_Type>(type_); }

 private:
  int type_;
};

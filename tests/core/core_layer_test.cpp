// Layers and layer names: defaults, switches, properties and copies.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "core/ym_drawing.h"
#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "core/ym_property_codes.h"
#include "entities/ym_drawable.h"
#include "platform/gx/gx_void_list.h"

namespace {

// Tests layers and layer names through their accessors, the property interface, copying and the
// collection of a layer's entities. The four switches share one flag byte, with 1 for visible, 2
// for locked, 4 for frozen and 8 for plot, and a Switches value holds what the four readers should
// answer for such a byte. The last test puts small entities into a drawing's lists and checks
// which of them a layer picks out.
struct Switches {
  bool visible, locked, frozen, plot;
};

// Compares the readers' answers rather than raw bits, because visibility() also depends on the
// frozen bit: flags 5 has the visible bit set but reads as hidden. The text names the failing
// case, since every failure is reported from these shared lines.
void expect_switches(const YM_Layer& l, Switches s, const char* what) {
  EXPECT_EQ(l.visibility(), s.visible) << what;
  EXPECT_EQ(l.lock(), s.locked) << what;
  EXPECT_EQ(l.freeze(), s.frozen) << what;
  EXPECT_EQ(l.plot(), s.plot) << what;
}

// The two constructors start differently: a default layer has flags 1 and is visible, while a
// named one has flags 0 and stays hidden until switched on.
TEST(Layer, Defaults) {
  const YM_Layer def;
  EXPECT_STREQ(def.name().ascii(), "layer0");
  expect_switches(def, {true, false, false, false}, "default layer");
  EXPECT_EQ(def.flags(), 1);

  const YM_Layer named(YM_String("Walls"));
  EXPECT_STREQ(named.name().ascii(), "Walls");
  expect_switches(named, {false, false, false, false}, "named layer");
  EXPECT_EQ(named.flags(), 0);

  for (const YM_Layer* l : {&def, &named}) {
    EXPECT_EQ(l->line_type(), nullptr);
    EXPECT_EQ(l->width(), 0);
    EXPECT_EQ(l->color(), 0xFFFFFFu);
    EXPECT_EQ(l->id(), 0);
    EXPECT_EQ(l->object_id(), YM_Object::kIdLayer);
    EXPECT_EQ(l->object_type(), YM_Object::kTypeAttribute);
    EXPECT_FALSE(l->is_drawable());
  }
}

TEST(Layer, SwitchesTouchOnlyTheirOwnBit) {
  struct Case {
    const char* what;
    unsigned char start;  // bits set through the writers first
    // Reader and writer share a name, so this pointer type is what selects the overload taking a
    // bool.
    void (YM_Layer::*write)(bool);
    bool value;
    unsigned char flags;  // the flag byte afterwards
    Switches read;
  };
  // In the first row 15 has all four bits set; clearing plot leaves 15 - 8 = 7, and visibility
  // still reads false because bit 4 remains.
  const Case cases[] = {
      {"plot off keeps the others", 15, &YM_Layer::plot, false, 7, {false, true, true, false}},
      {"lock off keeps the others", 15, &YM_Layer::lock, false, 13, {false, false, true, true}},
      {"freeze off shows a visible layer",
       5,
       &YM_Layer::freeze,
       false,
       1,
       {true, false, false, false}},
      {"freeze on hides a visible layer",
       1,
       &YM_Layer::freeze,
       true,
       5,
       {false, false, true, false}},
      {"visible on under freeze stays hidden",
       4,
       &YM_Layer::visibility,
       true,
       5,
       {false, false, true, false}},
      {"visible off", 9, &YM_Layer::visibility, false, 8, {false, false, false, true}},
      {"lock on", 0, &YM_Layer::lock, true, 2, {false, true, false, false}},
      {"plot on twice", 8, &YM_Layer::plot, true, 8, {false, false, false, true}},
  };
  for (const auto& c : cases) {
    YM_Layer l(YM_String("L"));
    l.visibility(c.start & 1);
    l.lock(c.start & 2);
    l.freeze(c.start & 4);
    l.plot(c.start & 8);
    // Confirms the starting byte first, so a wrong result below can be blamed on the one write
    // under test.
    ASSERT_EQ(l.flags(), c.start) << c.what;
    (l.*c.write)(c.value);
    EXPECT_EQ(l.flags(), c.flags) << c.what;
    expect_switches(l, c.read, c.what);
  }
}

TEST(Layer, Properties) {
  YM_Layer l;
  EXPECT_STREQ(l.get_string(ym_layer_code::kName), "layer0");
  EXPECT_EQ(l.get_string(ym_entity_code::kOwnString), nullptr);
  EXPECT_EQ(l.get_string(ym_entity_code::kLineTypeName), nullptr);
  EXPECT_EQ(l.get_string(0), nullptr);
  // Every other property keeps the root answers and ignores writes.
  l.set_int(ym_entity_code::kColor, 0x123456);
  l.set_real(ym_entity_code::kWidth, 5.0);
  l.set_point(ym_line_code::kStart, Gx_Pt(1, 2, 3));
  l.set_string(ym_layer_code::kName, "other");
  EXPECT_EQ(l.get_int(ym_entity_code::kColor), 0);
  EXPECT_EQ(l.get_real(ym_entity_code::kWidth), 0.0);
  EXPECT_EQ(l.get_point(ym_line_code::kStart), Gx_Pt());
  EXPECT_STREQ(l.get_string(ym_layer_code::kName), "layer0");
  // The ignored colour write must be checked here too: get_int answers 0 whatever the field holds,
  // so it could not reveal a changed colour.
  EXPECT_EQ(l.color(), 0xFFFFFFu);

  const char16_t wide[] = {0x5899, 0x4F53, 0};  // a UTF-16 name has no 8-bit text
  // Braces are needed: with parentheses this line would declare a function taking a YM_String
  // parameter called wide.
  YM_Layer w{YM_String(wide)};
  EXPECT_EQ(w.get_string(ym_layer_code::kName), nullptr);
}

TEST(Layer, AccessorsAndCopies) {
  YM_Line_Type dashed;
  YM_Layer a(YM_String("Doors"));
  a.color(0x00FF8040);
  a.width(3);
  a.id(17);
  a.line_type(&dashed);
  a.lock(true);

  YM_Layer b(a);
  YM_Layer c;
  c = a;
  for (const YM_Layer* l : {&b, &c}) {
    EXPECT_STREQ(l->name().ascii(), "Doors");
    // On char pointers EXPECT_NE compares addresses, so equal text in separate buffers passes.
    EXPECT_NE(l->name().ascii(), a.name().ascii());  // the name is copied deeply
    EXPECT_EQ(l->color(), 0x00FF8040u);
    EXPECT_EQ(l->width(), 3);
    EXPECT_EQ(l->id(), 17);
    EXPECT_EQ(l->line_type(), &dashed);
    // Assignment replaces the flag byte instead of merging it: c started with 1 and ends with 2,
    // not 3.
    EXPECT_EQ(l->flags(), 2);
  }
  a.name() = "Changed";
  EXPECT_STREQ(b.name().ascii(), "Doors");

  // No clone for a null target: layers do not override the copy.
  YM_Object* target = nullptr;
  // Success is reported although the target stays null, so a caller has to test the pointer as
  // well as the result.
  EXPECT_TRUE(a.copy_to(target));
  EXPECT_EQ(target, nullptr);
}

TEST(LayerName, DefaultsAndCopies) {
  YM_Layer_Name n;
  EXPECT_EQ(n.name().length(), 0);
  EXPECT_EQ(n.object_id(), YM_Object::kIdLayerName);
  EXPECT_EQ(n.object_type(), YM_Object::kTypeAttribute);
  n.name() = "Roof";
  YM_Layer_Name m(n);
  YM_Layer_Name k;
  k = n;
  n.name() = "x";
  EXPECT_STREQ(m.name().ascii(), "Roof");
  EXPECT_STREQ(k.name().ascii(), "Roof");
}

// A bare entity on a given layer.
class Layered_Entity : public YM_Drawable {
 public:
  explicit Layered_Entity(YM_Layer* layer) { general().layer(layer); }
  YM_ID object_id() const override { return kIdLine; }
  YM_Type object_type() const override { return kTypeGeom; }
};

TEST(Layer, GetEntListTakesTheLayersEntitiesInOrder) {
  YM_Drawing drawing;
  auto* a = new YM_Layer(YM_String("A"));
  auto* b = new YM_Layer(YM_String("B"));
  drawing.layer_list().add_tail(a);
  drawing.layer_list().add_tail(b);

  auto* e1 = new Layered_Entity(a);
  auto* e2 = new Layered_Entity(nullptr);
  auto* e3 = new Layered_Entity(b);
  auto* e4 = new Layered_Entity(a);
  auto* record = new YM_Layer_Name;  // not an entity: passed over
  for (YM_Object* o : std::initializer_list<YM_Object*>{e1, e2, e3, record, e4})
    drawing.open_obj_list().add_tail(o);
  auto* hidden = new Layered_Entity(a);  // other lists are not looked at
  drawing.hide_list().add_tail(hidden);

  int marker = 0;
  Gx_Void_List out;
  out.add(&marker);  // kept: the list is not emptied first
  a->get_ent_list(out, &drawing);
  // The marker, e1 and e4 make three; e2 has no layer and e3 is on b. The assertion ends the test
  // before get() could read past a shorter list.
  ASSERT_EQ(out.get_count(), 3);
  EXPECT_EQ(out.get(0), &marker);
  EXPECT_EQ(out.get(1), e1);
  EXPECT_EQ(out.get(2), e4);

  Gx_Void_List none;
  a->get_ent_list(none, nullptr);
  YM_Layer(YM_String("C")).get_ent_list(none, &drawing);
  EXPECT_EQ(none.get_count(), 0);
  // Unlinked before deletion so that the drawing's list holds no dangling pointer when the drawing
  // is destroyed.
  drawing.hide_list().remove(hidden);  // the drawing does not own hidden objects
  delete hidden;
}

}  // namespace

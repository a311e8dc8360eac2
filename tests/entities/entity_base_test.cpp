// Entity base: common attributes, status and layers, the base property codes with their
// undo recording, copying, the dashed display node, translation in both modes and the
// shared painting of point sets (device context and surface, wide pen, direction arrow).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ym_line_type.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_resource.h"
#include "entities/ym_draw_lines_set.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_nodes.h"
#include "entities/ym_draw_ptset.h"
#include "entities/ym_draw_trans.h"
#include "entities/ym_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "tests/entities/entity_fixture.h"

namespace {

using entity_test::Entity_Fixture;
using entity_test::rgb;

// A geometric entity whose tessellation is set by the test; build_draw makes the box of
// the points and the dashed node of its line type, like the curve entities do.
class Test_Geom : public YM_Geom {
 public:
  // Constructors add one and the destructor takes one off, so the value is the number of entities
  // alive. It is static and outlives a test, which is why the fixture sets it back to 0 before
  // each one.
  static inline int live = 0;
  // The id decides which precision setting the entity reads, so the precision test passes other
  // ids; the remaining tests use the default.
  explicit Test_Geom(YM_ID id = kIdHost111) : id_(id) { ++live; }
  // Written out by hand because an implicit copy constructor would not count. Every copy would
  // then lower the count when destroyed, and one copied entity would leave it at -1.
  Test_Geom(const Test_Geom& other) : YM_Geom(other), id_(other.id_) { ++live; }
  ~Test_Geom() override { --live; }
  YM_ID object_id() const override { return id_; }
  // A null target gets a new entity that the caller then owns. The null check has to come first,
  // because the base copy does not create a target and answers false for null.
  bool copy_to(YM_Object*& target) override {
    if (!target) target = new Test_Geom(id_);
    return YM_Geom::copy_to(target);
  }
  // Stores the box of the points and then replaces the display node. A rect set by hand is lost at
  // the next call, so tests that need a special rect set it after set_points.
  void build_draw() override {
    rect().init_by_pts(edge().points, edge().count);
    build_draw_node_with_ltype(edge());
  }
  // Callers pass temporary vectors that are gone once the call returns, yet the tests read the
  // edge afterwards, so the edge has to keep its own points. The line type must be set before this
  // call if a dashed node is wanted, since the node is built here.
  void set_points(const std::vector<Gx_Pt>& pts) {
    edge().init(static_cast<int>(pts.size()), pts.data());
    build_draw();
  }

 private:
  YM_ID id_;
};

// Turns a pixel list into text such as "(0,0)(4,0)", so one comparison checks count, order and
// values together and a failure prints both lists whole. An empty list gives an empty string.
std::string pixels_text(const std::vector<POINT>& pts) {
  std::string s;
  for (const POINT& p : pts) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

// Adds two things to the shared fixture: a count that proves each test's entities were destroyed
// exactly once, and a helper for line types that belong to the drawing.
class EntityBase : public Entity_Fixture {
 protected:
  // The reset follows the base set-up, so the count starts at 0 even if an earlier test ended with
  // entities still alive.
  void SetUp() override {
    Entity_Fixture::SetUp();
    Test_Geom::live = 0;
  }
  // The base teardown must come first. Entities handed to the drawing, such as the two in
  // CopyToKeepsTheTargetsListPosition, are not deleted by the test itself, so the count can only
  // reach 0 after the fixture has released them.
  void TearDown() override {
    Entity_Fixture::TearDown();
    EXPECT_EQ(Test_Geom::live, 0) << "entities leaked or deleted twice";
  }
  // A line type of the drawing (owned by its list) with that definition.
  YM_Line_Type* drawing_line_type(const char* name, const char* definition) {
    auto* lt = new YM_Line_Type();
    lt->name(name);
    // The definition is a list of lengths separated by commas: a positive number is a dash, a
    // negative one a gap. "2,-2" means 2 units drawn and 2 units left out, repeated along the
    // line.
    lt->init_data(definition);
    // From here the list owns the line type. Tests may keep the returned pointer while the drawing
    // lives but must not delete it.
    drawing().line_type_list().add_tail(lt);
    return lt;
  }
};

// ---- YM_General ----------------------------------------------------------------------------

TEST_F(EntityBase, NewEntityTakesItsAttributesFromTheActiveOperation) {
  // The settings have to be written before the entity is constructed, because the constructor
  // reads them. The values differ from one another, so a field filled from the wrong setting shows
  // up.
  settings().set_long_val(ym_long_key::kEntityColor, 0x123456);
  settings().set_long_val(ym_long_key::kEntityDisplayWidth, 2);
  settings().set_real_val(ym_real_key::kEntityLineScale, 2.5);
  settings().set_real_val(ym_real_key::kEntityWidth, 0.7);
  settings().set_real_val(ym_real_key::kEntityThickness, 1.25);
  Test_Geom e;
  const YM_General& g = e.general();
  EXPECT_EQ(g.color(), 0x123456);
  EXPECT_EQ(g.display_width(), 2);
  EXPECT_DOUBLE_EQ(g.line_scale(), 2.5);
  EXPECT_DOUBLE_EQ(g.width(), 0.7);
  EXPECT_DOUBLE_EQ(g.thickness(), 1.25);
  EXPECT_EQ(g.layer(), &layer());
  EXPECT_EQ(g.line_type(), nullptr);
  // A new entity has just the visible bit set: not locked, not frozen, not disabled and without
  // the plot bit.
  EXPECT_EQ(g.flag(), YM_General::kVisible);
  EXPECT_FALSE(g.byclock());
  EXPECT_EQ(e.status(), 1);
  EXPECT_EQ(e.draw_node(), nullptr);
  EXPECT_EQ(e.object_type(), YM_Object::kTypeGeom);
}

// The cases give the bits away: visible is 0x01, lock 0x02, freeze 0x04, plot 0x08 and disable
// 0x10. Starting from 0x1F, with all five set, switching plot off must give 0x1F - 0x08 = 0x17.
// Starting from few bits shows that switching on adds one bit and no more.
TEST_F(EntityBase, SwitchWritersChangeOnlyTheirOwnBit) {
  struct Case {
    const char* name;
    unsigned char start;
    void (*write)(YM_General&);
    unsigned char expected;
  };
  // Captureless lambdas convert to plain function pointers, so each row can carry its own writer.
  // The two disable rows also check that this writer returns the new state.
  const Case cases[] = {
      {"plot off", 0x1F, [](YM_General& g) { g.plot(false); }, 0x17},
      {"plot on", 0x00, [](YM_General& g) { g.plot(true); }, 0x08},
      {"lock on", 0x01, [](YM_General& g) { g.lock(true); }, 0x03},
      {"freeze off", 0x1F, [](YM_General& g) { g.freeze(false); }, 0x1B},
      {"visibility off", 0x1F, [](YM_General& g) { g.visibility(false); }, 0x1E},
      {"disable on", 0x01, [](YM_General& g) { EXPECT_TRUE(g.disable(true)); }, 0x11},
      {"disable off", 0x11, [](YM_General& g) { EXPECT_FALSE(g.disable(false)); }, 0x01},
  };
  for (const Case& c : cases) {
    YM_General g;
    g.flag(c.start);
    c.write(g);
    EXPECT_EQ(g.flag(), c.expected) << c.name;
  }
  // The reader combines two bits: visible (0x01) together with frozen (0x04) reads as not visible,
  // although bit 0 itself stays set.
  YM_General frozen;
  frozen.flag(YM_General::kVisible | YM_General::kFrozen);
  EXPECT_FALSE(frozen.visibility()) << "a frozen entity is not visible even with bit 0 set";
  EXPECT_TRUE(frozen.freeze());
}

// Two ways of copying are told apart here. copy_to carries the drawing attributes over and leaves
// the target's switches and byclock alone, while plain assignment takes over the whole record.
TEST_F(EntityBase, GeneralCopyToWritesAttributesButNotTheSwitchesOrByclock) {
  Test_Geom src, dst;
  YM_Line_Type* lt = drawing_line_type("DASH", "2,-1");
  YM_Layer* other = add_layer("other", true);
  YM_General& s = src.general();
  s.color(0x0000FF);
  s.display_width(3);
  s.line_scale(2.0);
  s.width(0.5);
  s.thickness(4.0);
  s.layer(other);
  s.line_type(lt);
  // The source has locked and plot set and the target has just visible, with no bit in common, so
  // a flag copied by mistake cannot go unnoticed.
  s.flag(YM_General::kLocked | YM_General::kPlot);
  s.byclock(true);
  dst.general().flag(YM_General::kVisible);

  // Unlike the entity's own copy_to, the one of the attribute record creates nothing: it answers
  // false for a null target and leaves the pointer null.
  YM_Object* null_target = nullptr;
  EXPECT_FALSE(s.copy_to(null_target));
  EXPECT_EQ(null_target, nullptr);

  YM_Object* target = &dst;
  EXPECT_TRUE(s.copy_to(target));
  const YM_General& d = dst.general();
  EXPECT_EQ(d.color(), 0x0000FF);
  EXPECT_EQ(d.display_width(), 3);
  EXPECT_DOUBLE_EQ(d.line_scale(), 2.0);
  EXPECT_DOUBLE_EQ(d.width(), 0.5);
  EXPECT_DOUBLE_EQ(d.thickness(), 4.0);
  EXPECT_EQ(d.layer(), other);
  EXPECT_EQ(d.line_type(), lt);
  EXPECT_EQ(d.flag(), YM_General::kVisible);
  EXPECT_FALSE(d.byclock());

  YM_General assigned;
  assigned = s;  // the assignment copies everything, the switches and byclock too
  EXPECT_EQ(assigned.flag(), s.flag());
  EXPECT_TRUE(assigned.byclock());
}

// Colour and display width take any long through the property writers and read back
// exactly, beyond 32 bits too; copies, assignments and copy_to carry such values, and
// writing a small value over a large one leaves no trace of it.
TEST_F(EntityBase, ColourAndDisplayWidthReadBackEveryLong) {
  // The values lie on both sides of the 32-bit limits. 0xFFFFFFFF no longer fits a signed 32-bit
  // field and 0x100000000 needs a 33rd bit, so storage narrowed to 32 bits would read back
  // something else. The list itself needs a 64-bit long.
  const long values[] = {0,
                         0xFFFFFF,
                         -1,
                         0x7FFFFFFFL,
                         -0x7FFFFFFFL - 1,
                         0xFFFFFFFFL,
                         0x100000000L,
                         std::numeric_limits<long>::max(),
                         std::numeric_limits<long>::min()};
  for (long colour : values) {
    // Both loops together give 9 x 4 = 36 pairs. The last two widths lie one above the largest and
    // one below the smallest signed 32-bit value, so small and large colours meet small and large
    // widths in the same record.
    for (long width : {0L, 5L, 0x80000000L, -0x80000001L}) {
      // The source lives on the heap so that it can be destroyed in the middle of the test, before
      // its copies are read.
      auto src = std::make_unique<Test_Geom>();
      src->set_int(ym_entity_code::kColor, colour);
      src->set_int(ym_entity_code::kDisplayWidth, width);
      EXPECT_EQ(src->get_int(ym_entity_code::kColor), colour);
      EXPECT_EQ(src->general().display_color(), colour);
      EXPECT_EQ(src->get_int(ym_entity_code::kDisplayWidth), width);
      Test_Geom target;
      YM_Object* t = &target;
      ASSERT_TRUE(src->copy_to(t));
      YM_General copied(src->general());
      YM_General assigned;
      // A small colour is written first so that the assignment has to replace a small value by a
      // possibly large one; the opposite direction follows further down.
      assigned.color(12);
      assigned = src->general();
      // If a copy shared storage with the source instead of holding its own, the reads below would
      // touch freed memory.
      src.reset();  // the copies keep their own values
      for (const YM_General* g : {&target.general(), &copied, &assigned}) {
        EXPECT_EQ(g->color(), colour);
        EXPECT_EQ(g->display_width(), width);
      }
      // Small values over large ones: had a large value been kept somewhere apart, it must not win
      // over the new small one.
      assigned.color(7);
      assigned.display_width(2);
      EXPECT_EQ(assigned.color(), 7);
      EXPECT_EQ(assigned.display_width(), 2);
      assigned = copied;
      EXPECT_EQ(assigned.color(), colour);
      // The same check through assignment: a record with default values must replace the large
      // width completely.
      const YM_General fresh;
      assigned = fresh;
      EXPECT_EQ(assigned.display_width(), fresh.display_width());
    }
  }
}

// ---- status and layers -------------------------------------------------------------------

TEST_F(EntityBase, ConstFlagFollowsTheLayerWhenThereIsOne) {
  struct Case {
    const char* name;
    bool has_layer;
    bool visible;
    bool frozen;
    unsigned short status;
    unsigned short expected;
  };
  // The status values in use are 0 for hidden, 1 for normal and 2 for selected. A hidden entity
  // (0) on a visible layer therefore still answers 1 from flag(), and a selected one (2) answers 1
  // as well; without a layer both answer their own value.
  const Case cases[] = {
      {"selected on a visible layer", true, true, false, 2, 1},
      {"hidden on a visible layer", true, true, false, 0, 1},
      {"normal on a frozen layer", true, true, true, 1, 0},
      {"normal on an invisible layer", true, false, false, 1, 0},
      {"selected without layer", false, true, false, 2, 2},
      {"hidden without layer", false, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    YM_Layer* l = add_layer(c.name, c.visible);
    l->freeze(c.frozen);
    Test_Geom e;
    // The layer is added to the drawing in every case, but the cases without one give the entity a
    // null pointer, so the result must come from the entity alone.
    e.general().layer(c.has_layer ? l : nullptr);
    e.flag(c.status);
    EXPECT_EQ(e.flag(), c.expected) << c.name;
    EXPECT_EQ(e.status(), c.status) << c.name;
    // Selection depends on the entity's own status and not on the layer, so an entity with status
    // 2 counts as selected even where flag() answers 1.
    EXPECT_EQ(e.is_selected(), c.status == 2) << c.name;
  }
}

TEST_F(EntityBase, FlagWriterReachesTheDisplayNode) {
  Test_Geom e;
  // The line type comes before the points because set_points builds the node; in the opposite
  // order there would be no node to test.
  e.general().line_type(drawing_line_type("DASH", "2,-2"));
  e.set_points({{0, 0, 0}, {20, 0, 0}});
  ASSERT_NE(e.draw_node(), nullptr);
  e.flag(static_cast<unsigned short>(2));
  EXPECT_EQ(e.draw_node()->flag(), 2);
  e.flag(static_cast<unsigned short>(0));
  EXPECT_EQ(e.draw_node()->flag(), 0);
}

TEST_F(EntityBase, SetLayerFindsTheFirstMatchAndHidesOnInvisibleLayers) {
  YM_Layer* shown = add_layer("shown", true);
  shown->id(7);
  YM_Layer* hidden = add_layer("hidden", false);
  hidden->id(9);
  // This layer repeats both the name and the id of the first one, so the lookups by name and by id
  // each have to stop at the first match in list order.
  YM_Layer* second_shown = add_layer("shown", true);  // a later layer of the same name
  second_shown->id(7);

  Test_Geom e;
  e.set_layer(YM_String("shown"), drawing());
  EXPECT_EQ(e.general().layer(), shown);
  EXPECT_EQ(e.status(), 1);

  e.set_layer(YM_String("hidden"), drawing());
  EXPECT_EQ(e.general().layer(), hidden);
  EXPECT_EQ(e.status(), 0) << "an invisible layer hides the entity";

  // Status goes back to 1 while the entity stays on the hidden layer. A failed lookup that still
  // applied the layer's visibility would set it to 0 again, and the check below would catch it.
  e.flag(static_cast<unsigned short>(1));
  e.set_layer(YM_String("no such layer"), drawing());
  EXPECT_EQ(e.general().layer(), hidden) << "an unknown name changes nothing";
  EXPECT_EQ(e.status(), 1);

  // The same rules hold for the lookup by id: the first match wins, an invisible layer hides the
  // entity, and an id that no layer has (42) leaves the layer as it is.
  e.set_layer(static_cast<unsigned short>(7), drawing());
  EXPECT_EQ(e.general().layer(), shown);
  e.set_layer(static_cast<unsigned short>(9), drawing());
  EXPECT_EQ(e.status(), 0);
  e.set_layer(static_cast<unsigned short>(42), drawing());
  EXPECT_EQ(e.general().layer(), hidden);
}

TEST_F(EntityBase, DefaultDrawPrecisionDependsOnTheKind) {
  // Each precision entry gets 100 + its index, so the answer names the entry read.
  for (int entry = ym_long_key::kArcPrecision; entry <= ym_long_key::kPolylinePrecision; ++entry)
    settings().set_long_val(entry, 100 + entry);
  struct Case {
    YM_Object::YM_ID id;
    long expected;
  };
  // An expected 114 means that setting 14 was read, since each entry holds 100 plus its index.
  // Line and circle both answer 115, so these two kinds share entry 15, while the others have an
  // entry of their own.
  const Case cases[] = {
      {YM_Object::kIdArc, 114},     {YM_Object::kIdEllipse, 116},  {YM_Object::kIdEllipseArc, 117},
      {YM_Object::kIdBspline, 118}, {YM_Object::kIdPolyline, 119}, {YM_Object::kIdLine, 115},
      {YM_Object::kIdCircle, 115},
  };
  for (const Case& c : cases) {
    Test_Geom e(c.id);
    EXPECT_EQ(e.get_def_draw_precision(), c.expected) << "object id " << c.id;
    // As long as the entity has no precision of its own, the effective precision equals the
    // default of its kind. Once 12 is written, that value wins for every kind.
    EXPECT_EQ(e.get_draw_precision(), c.expected) << "object id " << c.id;
    e.draw_precision(12);
    EXPECT_EQ(e.get_draw_precision(), 12) << "object id " << c.id;
  }
}

// ---- property codes --------------------------------------------------------------------------

// Hosts pass property codes as numbers, so the names must keep the documented values; the
// engine and the other tests use the names only.
TEST(PropertyCodes, NamesKeepTheirNumbers) {
  struct Case {
    const char* name;
    int code;
    int number;
  };
  // A number is unique only within its own kind of object: -310 is the layer name of an entity and
  // also the name code of a layer, and -4 is both the second box centre and the midpoint of a
  // line.
  const Case cases[] = {
      {"box centre", ym_entity_code::kBoxCentre, -3},
      {"box centre 2", ym_entity_code::kBoxCentre2, -4},
      {"box lt", ym_entity_code::kBoxLt, -9},
      {"box rb", ym_entity_code::kBoxRb, -10},
      {"box min", ym_entity_code::kBoxMin, -13},
      {"box max", ym_entity_code::kBoxMax, -14},
      {"box width", ym_entity_code::kBoxWidth, -109},
      {"box height", ym_entity_code::kBoxHeight, -110},
      {"line scale", ym_entity_code::kLineScale, -122},
      {"width", ym_entity_code::kWidth, -124},
      {"colour", ym_entity_code::kColor, -200},
      {"display width read", ym_entity_code::kDisplayWidthRead, -205},
      {"display width", ym_entity_code::kDisplayWidth, -212},
      {"line type name", ym_entity_code::kLineTypeName, -304},
      {"line type desc", ym_entity_code::kLineTypeDesc, -305},
      {"none", ym_entity_code::kNone, -306},
      {"layer name", ym_entity_code::kLayerName, -310},
      {"own string", ym_entity_code::kOwnString, -311},
      {"layer's name", ym_layer_code::kName, -310},
      {"line vertex start", ym_line_code::kVertexStart, 0},
      {"line vertex end", ym_line_code::kVertexEnd, 1},
      {"line start", ym_line_code::kStart, -1},
      {"line end", ym_line_code::kEnd, -2},
      {"line midpoint", ym_line_code::kMidpoint, -4},
      {"line length", ym_line_code::kLength, -100},
      {"line angle", ym_line_code::kAngle, -102},
      {"line zero real", ym_line_code::kZeroReal, -114},
      {"line point count", ym_line_code::kPointCount, -204},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, c.number) << c.name;
}

TEST_F(EntityBase, BoxReadersAnswerFromTheStoredRect) {
  Test_Geom e;
  // The rect is set directly, without points, so the answers can come from nowhere else. With y
  // pointing up, the left top corner is (1, 5) and the right bottom one (4, 2), which gives the
  // centre (2.5, 3.5), width 4 - 1 = 3 and height 5 - 2 = 3.
  e.rect().set_two_points(Gx_Pt(1, 5, 0), Gx_Pt(4, 2, 0));
  struct Case {
    int code;
    Gx_Pt expected;
  };
  const Case cases[] = {
      {ym_entity_code::kBoxCentre, {2.5, 3.5, 0}},
      {ym_entity_code::kBoxCentre2, {2.5, 3.5, 0}},
      {ym_entity_code::kBoxLt, {1, 5, 0}},
      {ym_entity_code::kBoxRb, {4, 2, 0}},
      {ym_entity_code::kBoxMin, {1, 2, 0}},
      {ym_entity_code::kBoxMax, {4, 5, 0}},
      // codes the base does not answer
      {0, {0, 0, 0}},
      {5, {0, 0, 0}},
      {-1, {0, 0, 0}},
      {-99, {0, 0, 0}},
  };
  // Codes the base does not know answer the origin rather than failing, so a caller cannot tell an
  // unknown code from a real point at (0, 0, 0).
  for (const Case& c : cases) EXPECT_EQ(e.get_point(c.code), c.expected) << "code " << c.code;
  EXPECT_DOUBLE_EQ(e.get_real(ym_entity_code::kBoxWidth), 3.0);
  EXPECT_DOUBLE_EQ(e.get_real(ym_entity_code::kBoxHeight), 3.0);

  // A rect stored with its corners swapped: the corner codes answer it as stored, the
  // minimum and maximum codes still give the minimum and maximum corners.
  e.rect().set_two_points(Gx_Pt(4, 2, 7), Gx_Pt(1, 5, 7));
  EXPECT_EQ(e.get_point(ym_entity_code::kBoxLt), Gx_Pt(4, 2, 7));
  // The minimum takes the smaller x and y of the two corners, min(4, 1) = 1 and min(2, 5) = 2. Its
  // z is 0 although both corners are stored with z 7, whereas the corner code above keeps the 7.
  EXPECT_EQ(e.get_point(ym_entity_code::kBoxMin), Gx_Pt(1, 2, 0));
  EXPECT_EQ(e.get_point(ym_entity_code::kBoxMax), Gx_Pt(4, 5, 0));
}

TEST_F(EntityBase, ScalarReadersAndWriters) {
  Test_Geom e;
  e.general().color(0x00FF00);
  e.general().display_width(4);
  e.set_real(ym_entity_code::kLineScale, 3.5);
  e.set_real(ym_entity_code::kWidth, 0.25);
  e.set_real(ym_entity_code::kBoxWidth, 99.0);  // read-only code: ignored
  EXPECT_DOUBLE_EQ(e.get_real(ym_entity_code::kLineScale), 3.5);
  EXPECT_DOUBLE_EQ(e.general().line_scale(), 3.5);
  EXPECT_DOUBLE_EQ(e.get_real(ym_entity_code::kWidth), 0.25);
  // The entity has no points and its box is empty, so the width reads 0; the 99 written above must
  // not have reached it.
  EXPECT_DOUBLE_EQ(e.get_real(ym_entity_code::kBoxWidth), 0.0);
  EXPECT_DOUBLE_EQ(e.get_real(-1000), 0.0);
  EXPECT_EQ(e.get_int(ym_entity_code::kColor), 0x00FF00);
  EXPECT_EQ(e.get_int(ym_entity_code::kDisplayWidthRead), 4);
  EXPECT_EQ(e.get_int(ym_entity_code::kDisplayWidth), 4);
  // Unknown integer codes answer 0, just as unknown real codes answer 0.0.
  EXPECT_EQ(e.get_int(-201), 0);

  e.set_int(ym_entity_code::kDisplayWidth, 6);
  EXPECT_EQ(e.general().display_width(), 6);
  // Reading works through two codes, -205 and -212, but writing works only through -212. The value
  // 1 differs from the stored 6, so an accepted write would show.
  e.set_int(ym_entity_code::kDisplayWidthRead, 1);
  EXPECT_EQ(e.general().display_width(), 6) << "the display-width read code is read-only";
  e.set_int(ym_entity_code::kColor, 0x0000FF);
  EXPECT_EQ(e.general().color(), 0x0000FF);
  // A write with an unknown code is dropped without an error; the colour written just before must
  // still be there.
  e.set_int(-999, 5);
  EXPECT_EQ(e.general().color(), 0x0000FF);
}

TEST_F(EntityBase, ColourWriteRecoloursTheNodeWithItsBackgroundRule) {
  Test_Geom e;
  e.general().line_type(drawing_line_type("DASH", "2,-2"));
  e.set_points({{0, 0, 0}, {20, 0, 0}});
  ASSERT_NE(e.draw_node(), nullptr);
  // The entity keeps the colour it was given and just the node is adjusted for contrast. 0x50 is
  // 80 and so too close to black, which makes the node take the complement: 0xFFFFFF - 0x000050 =
  // 0xFFFFAF.
  e.set_int(ym_entity_code::kColor, 0x000050);  // within 100 of the black background
  EXPECT_EQ(e.general().color(), 0x000050);
  EXPECT_EQ(e.draw_node()->color(), 0xFFFFAF);
  // 0xFF is 255 and more than 100 away from black, so the node takes this colour unchanged. It
  // also shows that the complement from the previous write does not linger.
  e.set_int(ym_entity_code::kColor, 0x0000FF);
  EXPECT_EQ(e.draw_node()->color(), 0x0000FF);
}

// The integer writer records an undo step before it looks at the code, so even an ignored or
// unknown code costs one step. Real, string and point writes through the base leave nothing to
// undo.
TEST_F(EntityBase, IntWritersTakeASnapshotForEveryCodeRealAndStringWritersNone) {
  Test_Geom e;
  e.general().color(0x00FF00);
  e.general().display_width(2);
  struct Case {
    const char* name;
    void (*write)(Test_Geom&);
    long steps;
  };
  const Case cases[] = {
      {"colour", [](Test_Geom& g) { g.set_int(ym_entity_code::kColor, 0x0000FF); }, 1},
      {"read-only display width",
       [](Test_Geom& g) { g.set_int(ym_entity_code::kDisplayWidthRead, 9); }, 1},
      {"display width", [](Test_Geom& g) { g.set_int(ym_entity_code::kDisplayWidth, 5); }, 1},
      {"unknown int code", [](Test_Geom& g) { g.set_int(-999, 1); }, 1},
      {"line scale", [](Test_Geom& g) { g.set_real(ym_entity_code::kLineScale, 2.0); }, 0},
      {"own string", [](Test_Geom& g) { g.set_string(ym_entity_code::kOwnString, "x"); }, 0},
      {"point (base: ignored)", [](Test_Geom& g) { g.set_point(0, Gx_Pt(1, 2, 0)); }, 0},
  };
  for (const Case& c : cases) {
    // Each write gets a command of its own, so the number of steps read afterwards belongs to that
    // single write and does not add up over the cases.
    begin_command(c.name);
    c.write(e);
    end_command();
    EXPECT_EQ(steps_in_current_command(), c.steps) << c.name;
  }
}

TEST_F(EntityBase, UndoOfAColourWriteRestoresTheOldAttributes) {
  Test_Geom e;
  e.general().color(0x00FF00);
  e.general().display_width(2);
  begin_command("colour");
  e.set_int(ym_entity_code::kColor, 0x0000FF);
  e.set_int(ym_entity_code::kDisplayWidth, 7);
  end_command();
  // Two integer writes give two snapshots. The second one already holds the new colour, so the old
  // one comes back only if undo goes through both steps, from the last to the first.
  ASSERT_EQ(steps_in_current_command(), 2);
  Gx_Void_List touched;
  // One undo takes back the whole command, both steps at once, and reports the entities it changed
  // in the list so that the caller can deal with them.
  undo(touched);
  EXPECT_EQ(e.general().color(), 0x00FF00);
  EXPECT_EQ(e.general().display_width(), 2);
  EXPECT_TRUE(touched.contains(&e));
}

TEST_F(EntityBase, StringReaders) {
  Test_Geom e;
  // A new entity takes the active layer, so the layer has to be removed to see the text that
  // stands in for a missing one. Missing line types and an empty own string answer null instead,
  // which callers must be ready for.
  e.general().layer(nullptr);
  EXPECT_EQ(e.get_string(ym_entity_code::kLineTypeName), nullptr) << "no line type";
  EXPECT_EQ(e.get_string(ym_entity_code::kLineTypeDesc), nullptr) << "no line type";
  EXPECT_EQ(e.get_string(ym_entity_code::kNone), nullptr);
  EXPECT_STREQ(e.get_string(ym_entity_code::kLayerName), "~No layer");
  EXPECT_EQ(e.get_string(ym_entity_code::kOwnString), nullptr) << "empty own string";

  YM_Line_Type* lt = drawing_line_type("DASHED", "2,-1");
  lt->desc("__ __ __");
  e.general().line_type(lt);
  e.general().layer(&layer());
  e.set_string(ym_entity_code::kOwnString, "note");
  // A null text does not clear the string: "note" from the line before must still be readable
  // below.
  e.set_string(ym_entity_code::kOwnString, nullptr);  // ignored
  EXPECT_STREQ(e.get_string(ym_entity_code::kLineTypeName), "DASHED");
  EXPECT_STREQ(e.get_string(ym_entity_code::kLineTypeDesc), "__ __ __");
  EXPECT_STREQ(e.get_string(ym_entity_code::kLayerName), "layer0");
  EXPECT_STREQ(e.get_string(ym_entity_code::kOwnString), "note");
  EXPECT_STREQ(e.get_string(-301), "note") << "other codes answer the own string";
  // This code answers null even though an own string exists now, which sets it apart from unknown
  // codes such as -301, which fall back to the own string.
  EXPECT_EQ(e.get_string(ym_entity_code::kNone), nullptr);
}

// The lookup has two stages: the drawing's own list first, then the process-wide list. A hit in
// the second is copied into the drawing, so the entity points to a line type the drawing owns and
// does not depend on the shared one.
TEST_F(EntityBase, LineTypeByNameTakesTheDrawingsFirstThenCopiesAProcessWideOne) {
  YM_Line_Type* mine = drawing_line_type("CENTER", "4,-1,1,-1");
  auto* global = new YM_Line_Type();
  global->name("PHANTOM");
  // Each field gets a value that differs from the others, so a field the copy forgets or mixes up
  // is found by the comparisons below.
  global->desc("__ . . __");
  global->init_data("5,-1,1,-1,1,-1");
  global->index(3);
  global->scale(2.0);
  global->max_persize(77.0);
  g_system_resource.linetype_list().add(global);  // the fixture removes it again

  Test_Geom e;
  e.set_string(ym_entity_code::kLineTypeName, "center");
  EXPECT_EQ(e.general().line_type(), mine) << "the drawing's line type, found without case";

  // Counted after the first lookup and before the second, so the difference of one belongs to the
  // copied line type alone.
  const long before = drawing().line_type_list().count();
  e.set_string(ym_entity_code::kLineTypeName, "Phantom");
  YM_Line_Type* got = e.general().line_type();
  ASSERT_NE(got, nullptr);
  EXPECT_NE(got, global) << "the drawing gets a copy of its own";
  EXPECT_EQ(drawing().line_type_list().count(), before + 1);
  EXPECT_EQ(drawing().line_type_list().get_tail(), got) << "appended at the end";
  EXPECT_STREQ(got->name(), "PHANTOM");
  EXPECT_STREQ(got->desc(), "__ . . __");
  EXPECT_STREQ(got->definition(), global->definition());
  EXPECT_EQ(got->index(), 3);
  EXPECT_DOUBLE_EQ(got->scale(), 2.0);
  EXPECT_DOUBLE_EQ(got->pattern_length(), global->pattern_length());
  EXPECT_DOUBLE_EQ(got->max_persize(), 77.0);
  EXPECT_EQ(got->linetype_loop().count(), global->linetype_loop().count());
  EXPECT_EQ(g_system_resource.linetype_list().get_tail()->data, global) << "the original stays";

  e.set_string(ym_entity_code::kLineTypeName, "no such type");
  EXPECT_EQ(e.general().line_type(), got) << "an unknown name changes nothing";
  e.set_string(ym_entity_code::kLineTypeName, nullptr);
  EXPECT_EQ(e.general().line_type(), got);
}

// ---- copying -------------------------------------------------------------------------------

TEST_F(EntityBase, CopyToCopiesTheSharedFieldsAndLeavesTheTargetsOwnState) {
  Test_Geom owner_entity;
  Test_Geom src;
  src.general().color(0x0000FF);
  src.general().display_width(3);
  src.general().flag(YM_General::kLocked);
  src.owner(&owner_entity);
  // The last point repeats the first, which SetClosed requires; the points therefore have to be in
  // place before the closed flag can be set.
  src.set_points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  ASSERT_TRUE(src.SetClosed());
  // This must follow set_points, because building the drawing data overwrites the rect with the
  // box of the points.
  src.rect().set_two_points(Gx_Pt(5, 1, 3), Gx_Pt(2, 4, 3));  // corners swapped, z set
  src.draw_direction = 1;
  src.show_key_points = 1;
  src.spare_word1 = 17;
  src.host_tags[4] = 8;
  src.string() = "source text";
  src.draw_precision(40);
  src.flag(static_cast<unsigned short>(2));

  // The target starts with values of its own that differ from the source, so the second half of
  // the test can tell fields left alone from fields copied.
  Test_Geom dst;
  dst.general().flag(YM_General::kVisible | YM_General::kPlot);
  dst.string() = "target text";
  dst.draw_precision(9);
  dst.flag(static_cast<unsigned short>(0));
  YM_Object* target = &dst;
  ASSERT_TRUE(src.copy_to(target));
  EXPECT_EQ(target, &dst);
  EXPECT_EQ(dst.general().color(), 0x0000FF);
  EXPECT_EQ(dst.general().display_width(), 3);
  EXPECT_TRUE(dst.IsClosed());
  EXPECT_EQ(dst.owner(), &owner_entity);
  // The source holds (5, 1, 3) and (2, 4, 3). The copy sorts them into left 2, top 4, right 5 and
  // bottom 1 and sets z to 0, so the target's rect is not a plain copy of the stored corners.
  EXPECT_EQ(dst.rect().lt, Gx_Pt(2, 4, 0)) << "normalised";
  EXPECT_EQ(dst.rect().rb, Gx_Pt(5, 1, 0)) << "normalised";
  EXPECT_EQ(dst.draw_direction, 1);
  EXPECT_EQ(dst.show_key_points, 1);
  EXPECT_EQ(dst.spare_word1, 17);
  EXPECT_EQ(dst.host_tags[4], 8);
  // Left as they were:
  EXPECT_EQ(dst.general().flag(), YM_General::kVisible | YM_General::kPlot);
  EXPECT_STREQ(dst.string().ascii(), "target text");
  EXPECT_EQ(dst.draw_precision(), 9);
  EXPECT_EQ(dst.status(), 0);
  EXPECT_EQ(dst.edge().count, 0) << "the tessellation is rebuilt by the target";

  YM_Object* none = nullptr;
  // The qualified call goes past the override in Test_Geom, which would create an entity for a
  // null target. The base has no way of knowing which type to create, so it refuses.
  EXPECT_FALSE(src.YM_Drawable::copy_to(none));
  EXPECT_EQ(none, nullptr);
}

TEST_F(EntityBase, CopyConstructorSharesNeitherNodeNorPoints) {
  Test_Geom src;
  src.general().line_type(drawing_line_type("DASH", "2,-2"));
  src.set_points({{0, 0, 0}, {20, 0, 0}});
  ASSERT_NE(src.draw_node(), nullptr);
  {
    Test_Geom copy(src);
    EXPECT_EQ(copy.draw_node(), nullptr) << "the copy rebuilds its own node";
    // The points are copied but the node is not. Until build_draw is called on the copy it has no
    // dashes to paint, although it has the same line type.
    ASSERT_EQ(copy.edge().count, 2);
    EXPECT_NE(copy.edge().points, src.edge().points);
    EXPECT_EQ(copy.general().line_type(), src.general().line_type());
    copy.build_draw();
    // Both nodes are alive at this moment, so different addresses really mean two nodes and not
    // one address used again.
    EXPECT_NE(copy.draw_node(), src.draw_node());
  }  // the copy deletes only its own node and points (the sanitizer checks)
  EXPECT_EQ(src.edge()[1], Gx_Pt(20, 0, 0));
}

// The own string, owner and draw precision are kept apart from the entity until first
// written, and the closed flag and status share room with the attribute record: each must
// still be copied whole, never shared, and survive writes to its neighbours.
TEST_F(EntityBase, SeldomSetFieldsCopyWholeAndKeepTheirPlace) {
  Test_Geom fresh;
  EXPECT_EQ(fresh.string().length(), 0);
  EXPECT_EQ(fresh.owner(), nullptr);
  EXPECT_EQ(fresh.draw_precision(), 0);
  // Copying an entity that has none of the separate fields must work too and leave the copy just
  // as empty.
  Test_Geom copy_of_fresh(fresh);
  EXPECT_EQ(copy_of_fresh.string().length(), 0);

  Test_Geom owner_entity;
  Test_Geom src;
  // The reference is taken while the string is still empty. The write on the next line must fill
  // this very object, otherwise a caller who holds the reference would go on reading the old one.
  YM_String& text = src.string();
  src.set_string(ym_entity_code::kOwnString, "kept");
  EXPECT_EQ(&src.string(), &text) << "the writable string stays where it was handed out";
  EXPECT_STREQ(text.ascii(), "kept");
  src.owner(&owner_entity);
  src.draw_precision(33);
  // The first and last points are 0.001 apart, which is close enough for SetClosed, and there are
  // three of them, the least number it accepts.
  src.set_points({{0, 0, 0}, {5, 5, 0}, {0, 0.001, 0}});
  ASSERT_TRUE(src.SetClosed());
  src.flag(static_cast<unsigned short>(2));

  // Writing the whole attribute record leaves the fields beside it alone.
  YM_General attributes;
  attributes.color(0x123456);
  // All eight bits are set, together with byclock, so that a write reaching beyond the record's
  // own bits would disturb the closed flag or the status checked below.
  attributes.flag(0xFF);
  attributes.byclock(true);
  src.general() = attributes;
  EXPECT_TRUE(src.IsClosed());
  EXPECT_EQ(src.status(), 2);
  EXPECT_EQ(src.general().color(), 0x123456);

  Test_Geom copy(src);
  Test_Geom assigned;
  // The target already has a string of its own, so the assignment has to replace existing separate
  // fields and not merely create them.
  assigned.string() = "old";
  assigned = src;
  for (const Test_Geom* c : {&copy, &assigned}) {
    EXPECT_STREQ(c->string().ascii(), "kept");
    EXPECT_NE(c->string().ascii(), src.string().ascii()) << "each entity owns its text";
    EXPECT_EQ(c->owner(), &owner_entity);
    EXPECT_EQ(c->draw_precision(), 33);
    EXPECT_TRUE(c->IsClosed());
    EXPECT_EQ(c->status(), 2);
    EXPECT_EQ(c->general().color(), 0x123456);
  }
  // Assigning an entity without own fields clears them.
  assigned = fresh;
  EXPECT_EQ(assigned.string().length(), 0);
  EXPECT_EQ(assigned.owner(), nullptr);
  EXPECT_EQ(assigned.draw_precision(), 0);
  EXPECT_STREQ(src.string().ascii(), "kept");
}

TEST_F(EntityBase, CopyToKeepsTheTargetsListPosition) {
  auto* a = new Test_Geom();
  auto* b = new Test_Geom();
  // The drawing's list takes over both entities; the test does not delete them, and the teardown
  // count relies on the fixture doing so.
  drawing().open_obj_list().add_tail(a);
  drawing().open_obj_list().add_tail(b);
  Test_Geom src;
  YM_Object* target = a;
  // The source is in no list, so copying its links into the target would cut the connection
  // between the two neighbours. The links belong to the place in the list and not to the contents
  // of the entity.
  ASSERT_TRUE(src.copy_to(target));
  EXPECT_EQ(a->next(), b);
  EXPECT_EQ(b->prev(), a);
}

TEST_F(EntityBase, SetClosedNeedsThreePointsWithCoincidentEnds) {
  struct Case {
    const char* name;
    std::vector<Gx_Pt> pts;
    bool expected;
  };
  // Two conditions must hold: at least three points, and ends less than 0.01 apart. The limit
  // itself is excluded, so 0.009 closes and 0.01 does not, and two coincident points fail on their
  // number alone.
  const std::vector<Case> cases = {
      {"ends 0.009 apart", {{0, 0, 0}, {5, 0, 0}, {0.009, 0, 0}}, true},
      {"ends 0.01 apart", {{0, 0, 0}, {5, 0, 0}, {0.01, 0, 0}}, false},
      {"two coincident points", {{1, 1, 0}, {1, 1, 0}}, false},
      {"empty", {}, false},
      {"open square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false},
  };
  for (const Case& c : cases) {
    Test_Geom e;
    // The empty case also runs the box and node building with no points at all, which has to work
    // without reading a first point.
    e.set_points(c.pts);
    EXPECT_EQ(e.SetClosed(), c.expected) << c.name;
    EXPECT_EQ(e.IsClosed(), c.expected) << c.name;
  }
}

TEST_F(EntityBase, ParameterSlotsOfTheBaseAnswerNothing) {
  Test_Geom e;
  Gx_Pt_List list;
  YM_Geom* target = nullptr;
  EXPECT_DOUBLE_EQ(e.get_param(Gx_Pt(3, 4, 0)), 0.0);
  EXPECT_EQ(e.get_point_by_param(2.0), Gx_Pt());
  EXPECT_FALSE(e.get_ptlist_by_params(0.0, 1.0, list));
  // The base answers true here and still leaves the target null, so a caller must check the
  // pointer and not just the result.
  EXPECT_TRUE(e.build_by_param(target, 0.0, 1.0));
  EXPECT_EQ(target, nullptr);
  Gx_Pt snapped;
  int type = 0, sub = 0;
  EXPECT_EQ(e.pick(Gx_Pt(), list, 1.0, snapped, type, sub), 0);
}

// ---- dashed display node -------------------------------------------------------------------

TEST_F(EntityBase, DashedNodeOnlyForALineTypeWithAPattern) {
  YM_Line_Type* dashed = drawing_line_type("DASH", "2,-2");
  YM_Line_Type* solid = drawing_line_type("CONT", "");
  // The pattern length is set to 0 explicitly, since that is the value which decides whether a
  // node is built; having a line type is not enough.
  solid->pattern_length(0.0);
  Test_Geom e;
  e.set_points({{0, 0, 0}, {20, 0, 0}});
  EXPECT_EQ(e.draw_node(), nullptr) << "no line type";

  e.general().line_type(solid);
  e.build_draw();
  EXPECT_EQ(e.draw_node(), nullptr) << "pattern length 0";

  e.general().line_type(dashed);
  e.general().color(0x0000FF);
  e.build_draw();
  ASSERT_NE(e.draw_node(), nullptr);
  // The cast below is valid only for this kind of node, so a different kind has to stop the test
  // here.
  ASSERT_EQ(e.draw_node()->draw_node_id(), YM_Draw_Node::kDrawLinesSets);
  auto* node = static_cast<YM_Draw_Lines_Sets*>(e.draw_node());
  // One dash and one gap take 2 + 2 = 4 units, so 20 units hold 20 / 4 = 5 dashes. It is a lower
  // bound, which leaves room for an extra piece at the end of the line.
  EXPECT_GE(node->get_count(), 5) << "20 units of dash 2, gap 2";
  for (int i = 0; i < node->get_count(); ++i)
    EXPECT_LE(node->get_pt_count(i), 2) << "dashes of a straight segment, polyline " << i;
  EXPECT_EQ(node->drawable(), &e);
  EXPECT_EQ(node->color(), 0x0000FF);

  e.build_draw();  // the old node is deleted (the sanitizer checks)
  ASSERT_NE(e.draw_node(), nullptr);
  e.general().line_type(nullptr);
  e.build_draw();
  EXPECT_EQ(e.draw_node(), nullptr) << "the node goes with the line type";
}

// ---- translate -------------------------------------------------------------------------------

TEST_F(EntityBase, TranslateModeZeroMovesOnlyTheBox) {
  Test_Geom e;
  e.general().line_type(drawing_line_type("DASH", "2,-2"));
  e.set_points({{0, 0, 0}, {20, 0, 0}});
  const Gx_Tran move = translate_transf(5, 1);
  e.translate(move, 0);
  EXPECT_EQ(e.edge()[0], Gx_Pt(0, 0, 0));
  EXPECT_EQ(static_cast<YM_Draw_Lines_Sets*>(e.draw_node())->get_pts(0)[0], Gx_Pt(0, 0, 0));
  EXPECT_EQ(e.get_point(ym_entity_code::kBoxMin), Gx_Pt(5, 1, 0));
  EXPECT_EQ(e.get_point(ym_entity_code::kBoxMax), Gx_Pt(25, 1, 0));
}

// In mode 1 the points, the node and the box move together and so still match afterwards, and the
// dashes need no rebuilding.
TEST_F(EntityBase, TranslateModeOneMovesPointsNodeAndBox) {
  Test_Geom e;
  e.general().line_type(drawing_line_type("DASH", "2,-2"));
  e.set_points({{0, 0, 0}, {20, 0, 0}});
  e.translate(translate_transf(5, 1), 1);
  EXPECT_EQ(e.edge()[0], Gx_Pt(5, 1, 0));
  EXPECT_EQ(e.edge()[1], Gx_Pt(25, 1, 0));
  auto* node = static_cast<YM_Draw_Lines_Sets*>(e.draw_node());
  EXPECT_EQ(node->get_pts(0)[0], Gx_Pt(5, 1, 0));
  // The last polyline of the node ends where the segment ends, so its second point must be (20 +
  // 5, 0 + 1) = (25, 1). Together with the first point this covers both ends of the node.
  EXPECT_EQ(node->get_pts(node->get_count() - 1)[1], Gx_Pt(25, 1, 0));
  EXPECT_EQ(e.get_point(ym_entity_code::kBoxMin), Gx_Pt(5, 1, 0));
}

TEST_F(EntityBase, TranslateModeOneMovesNodesByTheirKind) {
  const Gx_Pt seg[2] = {{0, 0, 0}, {4, 0, 0}};
  // A transform node shows a child it does not own: neither is moved.
  YM_Draw_Lines_Set shown(seg, 2, 0x00FF00, nullptr);
  {
    Test_Geom e;
    const Gx_Tran own = translate_transf(0, 3);
    // The entity takes over the node, which is why nothing here deletes it.
    e.set_draw_node(new YM_Draw_Trans(own, &shown, 0x00FF00, &e));
    e.translate(translate_transf(10, 0), 1);
    EXPECT_EQ(shown[0], Gx_Pt(0, 0, 0)) << "the child of a transform node is not the entity's";
    EXPECT_EQ(static_cast<YM_Draw_Trans*>(e.draw_node())->tran(), own);
  }
  // A container moves its children.
  {
    Test_Geom e;
    // The container and its child are both handed over, the child to the container and the
    // container to the entity, so the test deletes neither.
    auto* nodes = new YM_Draw_Nodes(&e);
    auto* child = new YM_Draw_Lines_Set(seg, 2, 0x00FF00, &e);
    nodes->node_list().add(child);
    e.set_draw_node(nodes);
    e.translate(translate_transf(10, 0), 1);
    EXPECT_EQ((*child)[0], Gx_Pt(10, 0, 0));
    EXPECT_EQ((*child)[1], Gx_Pt(14, 0, 0));
  }
}

// ---- painting: pixel lists -------------------------------------------------------------------

std::vector<Gx_Pt> one_pixel_cloud(int n) {
  std::vector<Gx_Pt> pts;
  for (int i = 0; i < n; ++i) pts.emplace_back(3.1 + 0.005 * i, 5.2 + 0.003 * i, 0.0);
  return pts;
}

// The two lists follow different rules. For the device context any run of equal pixels shrinks to
// one. For the surface the first and last points stay and runs shrink only between them, so 100
// points on one pixel leave three: the first, one for the 98 in the middle, and the last. Fewer
// than two points give an empty list in both.
TEST(EntityPixels, DuplicatePixelRemoval) {
  struct Case {
    const char* name;
    std::vector<Gx_Pt> pts;
    std::vector<POINT> dc;
    std::vector<POINT> surface;
  };
  const std::vector<Case> cases = {
      {"100 points on one pixel", one_pixel_cloud(100), {{3, 5}}, {{3, 5}, {3, 5}, {3, 5}}},
      {"runs of one pixel",
       {{0, 0, 0}, {0.5, 0, 0}, {4, 0, 0}, {4, 0.9, 0}, {4, 3, 0}},
       {{0, 0}, {4, 0}, {4, 3}},
       {{0, 0}, {0, 0}, {4, 0}, {4, 3}}},
      {"truncation toward zero",
       {{-0.7, 2.9, 0}, {6.99, -0.2, 0}},
       {{0, 2}, {6, 0}},
       {{0, 2}, {6, 0}}},
      {"one point", {{1, 1, 0}}, {}, {}},
      // A segment that starts at pixel (-1, -1) is still a segment.
      {"start at pixel (-1, -1)", {{-1, -1, 0}, {5, 5, 0}}, {{-1, -1}, {5, 5}}, {{-1, -1}, {5, 5}}},
      {"interior at pixel (-1, -1)",
       {{5, 5, 0}, {-1, -1, 0}, {5, 9, 0}},
       {{5, 5}, {-1, -1}, {5, 9}},
       {{5, 5}, {-1, -1}, {5, 9}}},
  };
  // The default transform changes nothing, so the expected pixels are simply the coordinates cut
  // toward zero: (6.99, -0.2) becomes (6, 0).
  const Gx_Tran view;
  // One list serves both calls and all cases, so each call has to empty it first. The case with
  // one point, which expects nothing, would otherwise still show the pixels of the case before.
  std::vector<POINT> out;
  for (const Case& c : cases) {
    ym_edge_pixels_dc(c.pts.data(), static_cast<int>(c.pts.size()), view, out);
    EXPECT_EQ(pixels_text(out), pixels_text(c.dc)) << c.name << " (device context)";
    ym_edge_pixels_surface(c.pts.data(), static_cast<int>(c.pts.size()), view, out);
    EXPECT_EQ(pixels_text(out), pixels_text(c.surface)) << c.name << " (surface)";
  }
}

TEST(EntityPixels, HugeAndNonFiniteCoordinatesAreClamped) {
  const Gx_Tran view;
  // Converting a double that does not fit the integer type is undefined in C++, so the value has
  // to be limited before the cast. The checks ask for a large number of the right sign and leave
  // the exact limit open.
  const POINT huge = ym_device_point(Gx_Pt(1e300, -1e300, 0), view);
  EXPECT_GT(huge.x, 1000000000L);
  EXPECT_LT(huge.y, -1000000000L);
  // NaN fails every ordered comparison, so limiting with less-than and greater-than tests alone
  // would let it through to the cast; it needs a rule of its own.
  const POINT nan = ym_device_point(Gx_Pt(std::nan(""), 2.5, 0), view);
  EXPECT_EQ(nan.x, 0) << "NaN paints at 0, not at an undefined value";
}

// ---- painting: device context ----------------------------------------------------------------

TEST_F(EntityBase, DcPaintsOnePolylineWithTheCallersPen) {
  Test_Geom e;
  e.set_points(one_pixel_cloud(100));
  const auto p = paint_on_dc(e, entity_test::identity_view());
  const auto polylines = entity_test::calls_named(p.calls, "Polyline");
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(pixels_text(polylines[0].points), "(3,5)");
  // No pen is created or selected, because on a device context the line is drawn with whatever pen
  // the caller has put there.
  EXPECT_EQ(entity_test::calls_named(p.calls, "CreatePen").size(), 0u);
  EXPECT_EQ(entity_test::calls_named(p.calls, "SelectObject").size(), 0u);
  EXPECT_TRUE(p.balanced()) << ym_win::to_string(p.before) << " / " << ym_win::to_string(p.after);

  // Wider display widths and the direction arrow do not apply to direct drawing.
  e.general().display_width(4);
  e.draw_direction = 1;
  e.set_points({{1, 1, 0}, {12, 1, 0}, {12, 9, 0}});
  const auto q = paint_on_dc(e, entity_test::identity_view(), 16, 16, 0x0000FF);
  const auto lines = entity_test::calls_named(q.calls, "Polyline");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(pixels_text(lines[0].points), "(1,1)(12,1)(12,9)");
  EXPECT_EQ(q.calls.size(), 1u) << "nothing but the polyline";
  EXPECT_EQ(q.pixels.at(5, 1), rgb(0x0000FF)) << entity_test::dump("dc_pen_line", q.pixels);
  // The row next to the line stays white. The entity asks for a display width of 4, which would
  // have covered this pixel if it were applied here.
  EXPECT_EQ(q.pixels.at(5, 2), 0xFFFFFFu) << entity_test::dump("dc_pen_line", q.pixels);
  EXPECT_TRUE(q.balanced());
}

TEST_F(EntityBase, DcPaintsTheDisplayNodeInsteadOfThePoints) {
  Test_Geom e;
  e.general().line_type(drawing_line_type("DASH", "2,-2"));
  e.set_points({{0, 2, 0}, {15, 2, 0}});
  const auto p = paint_on_dc(e, entity_test::identity_view(), 16, 16, 0x0000FF);
  // The node may draw a dash with either call, so both are counted. The plain segment would make a
  // single call, whereas 15 units at 4 units per dash and gap give at least three dashes.
  const size_t dashes = entity_test::calls_named(p.calls, "Polyline").size() +
                        entity_test::calls_named(p.calls, "LineTo").size();
  EXPECT_GE(dashes, 3u) << "the dashes of the node, not the plain segment";
  // The first dash runs from x 0 to 2 and the gap after it from 2 to 4, so x 1 lies inside the
  // dash and x 3 inside the gap.
  EXPECT_EQ(p.pixels.at(1, 2), rgb(0x0000FF)) << entity_test::dump("dc_dashed", p.pixels);
  EXPECT_EQ(p.pixels.at(3, 2), 0xFFFFFFu) << "a gap: " << entity_test::dump("dc_dashed", p.pixels);
  EXPECT_TRUE(p.balanced());
}

// ---- painting: surface -----------------------------------------------------------------------

TEST_F(EntityBase, SurfacePaintsThePointSetInTheViewsColour) {
  Test_Geom e;
  e.general().color(0x00FF00);
  e.set_points({{2, 8, 0}, {12, 8, 0}});
  const auto p = paint_on_surface(e, entity_test::y_up_view(16));
  const std::string png = entity_test::dump("surface_plain", p.pixels);
  // The pixel reads below make sense only on a bitmap of this size, so a wrong width ends the test
  // here.
  ASSERT_EQ(p.pixels.width, 16) << png;
  // The view turns y upward, which puts world y 8 on pixel row 7 of 16. The loop stops before x 12
  // because the end pixel of a line may or may not be painted.
  for (int x = 2; x < 12; ++x)
    EXPECT_EQ(p.pixels.at(x, 7), rgb(0x00FF00)) << "x " << x << " " << png;
  // From x 2 to 12 there are 10 pixels without the end point and 11 with it. More than that would
  // mean a wider line or something painted besides it.
  const int painted = entity_test::count_painted(p.pixels, background_pixel());
  EXPECT_GE(painted, 10) << png;
  EXPECT_LE(painted, 11) << "one-pixel line only: " << png;
  EXPECT_TRUE(p.balanced()) << ym_win::to_string(p.before) << " / " << ym_win::to_string(p.after);
}

TEST_F(EntityBase, WideDisplayWidthPaintsWithAPenOfThatWidth) {
  struct Case {
    const char* name;
    long color;
    std::uint32_t expected;
  };
  // The background is black, so a black entity would be invisible; the wide pen takes the
  // complement, 0xFFFFFF - 0x000000 = 0xFFFFFF. Red is far enough from black to stay as it is.
  const Case cases[] = {
      {"own colour", 0x0000FF, rgb(0x0000FF)},
      {"background colour is complemented", 0x000000, 0xFFFFFFu},
  };
  for (const Case& c : cases) {
    Test_Geom e;
    e.general().color(c.color);
    e.general().display_width(3);
    e.set_points({{2, 8, 0}, {12, 8, 0}});
    const auto p = paint_on_surface(e, entity_test::y_up_view(16));
    const std::string png =
        entity_test::dump(std::string("surface_wide_") + (c.color ? "red" : "black"), p.pixels);
    ASSERT_EQ(p.pixels.width, 16) << png;
    // A pen 3 wide covers the centre row 7 and one row on either side. Column 7 lies in the middle
    // of the line, away from its ends, so the shape of the line ends does not matter.
    for (int y = 6; y <= 8; ++y)
      EXPECT_EQ(p.pixels.at(7, y), c.expected) << c.name << " row " << y << " " << png;
    // Rows 4 and 10 are three away from the centre and must stay clear, which limits the width;
    // rows 5 and 9 next to the line are left unchecked.
    EXPECT_EQ(p.pixels.at(7, 4), background_pixel()) << c.name << " " << png;
    EXPECT_EQ(p.pixels.at(7, 10), background_pixel()) << c.name << " " << png;
    EXPECT_TRUE(p.balanced()) << c.name;
  }
}

TEST_F(EntityBase, WideDisplayWidthPaintsTheNodeWithTheWidePen) {
  Test_Geom e;
  e.general().color(0x0000FF);
  e.general().display_width(3);
  e.general().line_type(drawing_line_type("DASH", "4,-4"));
  e.set_points({{1, 8, 0}, {15, 8, 0}});  // dashes 1-5 and 9-13, gaps 5-9 and 13-15
  const auto p = paint_on_surface(e, entity_test::y_up_view(16));
  const std::string png = entity_test::dump("surface_wide_dashed", p.pixels);
  ASSERT_EQ(p.pixels.width, 16) << png;
  EXPECT_EQ(p.pixels.at(2, 6), rgb(0x0000FF)) << "dash, wide: " << png;
  EXPECT_EQ(p.pixels.at(2, 8), rgb(0x0000FF)) << "dash, wide: " << png;
  // The gap runs from 5 to 9. Even if a pen 3 wide reaches one pixel beyond the dash ends, to 6
  // and 8, column 7 stays free, which is why the pattern uses gaps as long as 4.
  EXPECT_EQ(p.pixels.at(7, 7), background_pixel()) << "gap: " << png;
  EXPECT_EQ(p.pixels.at(11, 7), rgb(0x0000FF)) << "second dash: " << png;
  EXPECT_TRUE(p.balanced());
}

TEST_F(EntityBase, SurfacePaintsTheDisplayNodeInsteadOfThePoints) {
  Test_Geom e;
  e.general().color(0x0000FF);
  e.general().line_type(drawing_line_type("DASH", "4,-4"));
  e.set_points({{1, 8, 0}, {15, 8, 0}});
  const auto p = paint_on_surface(e, entity_test::y_up_view(16));
  const std::string png = entity_test::dump("surface_dashed", p.pixels);
  ASSERT_EQ(p.pixels.width, 16) << png;
  EXPECT_EQ(p.pixels.at(2, 7), rgb(0x0000FF)) << "dash: " << png;
  EXPECT_EQ(p.pixels.at(7, 7), background_pixel()) << "gap: " << png;
  // Here the display width was not raised, so the row above the dash stays background. The same
  // pixel is painted in the test with the wide pen.
  EXPECT_EQ(p.pixels.at(2, 6), background_pixel()) << "one pixel wide: " << png;
  EXPECT_TRUE(p.balanced());
}

// ---- direction arrow ---------------------------------------------------------------------------

TEST_F(EntityBase, DirectionArrowNeedsADirection) {
  struct Case {
    const char* name;
    std::vector<Gx_Pt> pts;
    bool drawn;
  };
  // The direction comes from the first two points, or from the first and third when those two
  // coincide. With no such pair nothing is drawn, and the result tells the caller so.
  const std::vector<Case> cases = {
      {"one point", {{4, 4, 0}}, false},
      {"two points", {{4, 4, 0}, {12, 4, 0}}, true},
      // The first two coincide and there is no third point to stand in.
      {"two coincident points", {{4, 4, 0}, {4, 4, 0}}, false},
      {"coincident then a third", {{4, 4, 0}, {4, 4, 0}, {12, 4, 0}}, true},
  };
  Gx_Qdc qdc;
  qdc.set_hwnd(window());
  // The rectangle gives the size and resize then creates the surface for it, so the order of these
  // calls matters. All cases draw on this one surface, since just the returned value is checked.
  qdc.SetDrawRect(0, 0, 16, 16);
  ASSERT_TRUE(qdc.resize());
  for (const Case& c : cases)
    EXPECT_EQ(ym_draw_direction_arrow(c.pts.data(), static_cast<int>(c.pts.size()), 0xFFFFFF, qdc,
                                      entity_test::y_up_view(16)),
              c.drawn)
        << c.name;
  // Without a window and a resize there is no surface to draw on. The two points would give a
  // valid direction, so the false can only come from the missing surface.
  Gx_Qdc no_surface;
  const Gx_Pt two[2] = {{4, 4, 0}, {12, 4, 0}};
  EXPECT_FALSE(ym_draw_direction_arrow(two, 2, 0xFFFFFF, no_surface, Gx_Tran()));
}

// Pixels painted with the arrow that are not painted without it.
std::vector<POINT> arrow_pixels(const ym_win::BitmapPixels& with,
                                const ym_win::BitmapPixels& without) {
  std::vector<POINT> out;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x)
      if (with.at(x, y) != without.at(x, y)) out.push_back(POINT{x, y});
  return out;
}

TEST_F(EntityBase, ArrowOfCoincidentLeadingPointsUsesTheThirdPoint) {
  Test_Geom e;
  e.general().color(0x0000FF);
  // p0 = p1 = (2, 8); the third point (30, 8) gives the direction: the arrow sits at
  // (16, 8) and its head opens toward p0.
  e.set_points({{2, 8, 0}, {2, 8, 0}, {30, 8, 0}});
  const Gx_Tran view = entity_test::y_up_view(16);
  // Painted before the arrow is switched on, with the same view and size, so the difference of the
  // two bitmaps is the arrow alone.
  const auto plain = paint_on_surface(e, view, 32, 16);
  e.draw_direction = 1;
  const auto arrow = paint_on_surface(e, view, 32, 16);
  const std::string png = entity_test::dump("surface_arrow_third_point", arrow.pixels);
  const std::vector<POINT> extra = arrow_pixels(arrow.pixels, plain.pixels);
  ASSERT_FALSE(extra.empty()) << "no arrow: " << png;
  for (const POINT& p : extra) {
    // The tip lies halfway between the end points, (2 + 30) / 2 = 16, and one more pixel is
    // allowed for rounding. The head extends back toward x 2 and stays within 5 rows of the line,
    // which is on row 7.
    EXPECT_LE(p.x, 17) << "arrow beyond its tip at x 16: " << png;
    EXPECT_GE(p.x, 2) << png;
    EXPECT_LE(std::abs(p.y - 7), 5) << png;
  }
  EXPECT_TRUE(arrow.balanced());

  // The same with the wide pen.
  e.general().display_width(2);
  const auto wide = paint_on_surface(e, view, 32, 16);
  // The comparison image is painted with the same width of 2, because the plain image from above
  // has a thinner line and would differ even without an arrow.
  e.draw_direction = 0;
  const auto wide_plain = paint_on_surface(e, view, 32, 16);
  EXPECT_FALSE(arrow_pixels(wide.pixels, wide_plain.pixels).empty())
      << entity_test::dump("surface_arrow_wide", wide.pixels);
  EXPECT_TRUE(wide.balanced());
}

TEST_F(EntityBase, ArrowOfATwoPointSetWithoutDirectionDrawsNothingExtra) {
  Test_Geom e;
  e.general().color(0x0000FF);
  // Two equal points give no direction, and there is no third point to take its place, so the
  // arrow has to be left out.
  e.set_points({{6, 8, 0}, {6, 8, 0}});
  const Gx_Tran view = entity_test::y_up_view(16);
  const auto plain = paint_on_surface(e, view);
  e.draw_direction = 1;
  const auto arrow = paint_on_surface(e, view);
  EXPECT_TRUE(arrow_pixels(arrow.pixels, plain.pixels).empty())
      << entity_test::dump("surface_arrow_two_coincident", arrow.pixels);
  // A display width above 1 paints by way of the wide pen, which draws its arrow separately, so
  // the case of two equal points is repeated there with the direction still switched on.
  e.general().display_width(3);
  const auto wide = paint_on_surface(e, view);  // must not read past the two points
  EXPECT_TRUE(wide.balanced());
}

}  // namespace

// The drawing database: placement of new objects (open group, block being defined,
// entity list and g_temp_list), the active list, name look-ups, display rebuilding,
// ownership and destruction order, and the delta coding of points.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/ym_block.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "core/ym_named_view.h"
#include "core/ym_system_resource.h"
#include "entities/ym_drawable.h"
#include "entities/ym_group.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_void_list.h"
#include "tests/support/engine_fixture.h"
#include "text/ym_text_style.h"

namespace {

// ---- objects that prove their deletion ----------------------------------------------------
// Every tracked object registers its address; its destructor checks that it is still
// registered (a second deletion fails here, besides ASan) and logs its tag, so tests can
// check that every object was deleted exactly once and in which order.
std::map<const void*, std::string> g_live;
std::vector<std::string> g_deleted;
int g_double_deletes = 0;

void track(const void* p, const std::string& tag) {
  g_live[p] = tag;
}
void untrack(const void* p) {
  auto it = g_live.find(p);
  if (it == g_live.end()) {
    ++g_double_deletes;
    return;
  }
  g_deleted.push_back(it->second);
  g_live.erase(it);
}

class Tracked_Entity : public YM_Drawable {
 public:
  explicit Tracked_Entity(std::string tag, YM_Layer* layer = nullptr) {
    track(this, tag);
    general().layer(layer);
  }
  ~Tracked_Entity() override { untrack(this); }
  YM_ID object_id() const override { return kIdLine; }
  YM_Type object_type() const override { return kTypeGeom; }
  void build_draw() override { ++builds; }
  int builds = 0;
};

// A group whose deletion is tracked too.
class Tracked_Group : public YM_Group {
 public:
  explicit Tracked_Group(std::string tag) { track(this, tag); }
  ~Tracked_Group() override { untrack(this); }
};

class Tracked_Record : public YM_Attribute {
 public:
  explicit Tracked_Record(std::string tag) { track(this, tag); }
  ~Tracked_Record() override { untrack(this); }
  YM_ID object_id() const override { return kIdLayerName; }
};

class Tracked_Layer : public YM_Layer {
 public:
  Tracked_Layer(std::string tag, const char* name) : YM_Layer(YM_String(name)) { track(this, tag); }
  ~Tracked_Layer() override { untrack(this); }
};

class Tracked_Block : public YM_Block {
 public:
  Tracked_Block(std::string tag, const char* name)
      : YM_Block(Gx_Pt(), YM_String(name), YM_String("d")) {
    track(this, tag);
  }
  ~Tracked_Block() override { untrack(this); }
};

// Clears the tracking state and g_temp_list around each test (g_temp_list is process-wide
// and only points).
class Drawing_Test : public darvo_test::Engine_Fixture {
 protected:
  void SetUp() override {
    Engine_Fixture::SetUp();
    reset();
  }
  void TearDown() override {
    EXPECT_EQ(g_double_deletes, 0) << "an object was deleted twice";
    reset();
    Engine_Fixture::TearDown();
  }
  static void reset() {
    g_live.clear();
    g_deleted.clear();
    g_double_deletes = 0;
    g_temp_list.remove_all();
  }
};

std::string text(const YM_String& s) {
  return s.ascii() ? s.ascii() : "";
}

// Where obj sits: 'E' entity list, 'B' member of block, 'G' member of group, '-' nowhere.
char where(YM_Drawing& d, YM_Block* block, YM_Group* group, YM_Object* obj) {
  if (d.open_obj_list().find(obj) >= 0) return 'E';
  if (block && block->object_list().find(obj) >= 0) return 'B';
  if (group && group->object_list().contains(static_cast<YM_Drawable*>(obj))) return 'G';
  return '-';
}

// ---- add_object -------------------------------------------------------------------------

struct Placement_Case {
  const char* name;
  bool group;          // an open group is set
  long pending;        // its pending member count
  bool block;          // a block is being defined
  const char* expect;  // where each of three new entities lands
  int temp_list;       // elements appended to g_temp_list
  bool open_after;     // the group is still the open group afterwards
};

const Placement_Case kPlacement[] = {
    {"nothing open", false, 0, false, "EEE", 3, false},
    {"group expecting 2", true, 2, false, "GGE", 1, false},
    {"group expecting 5", true, 5, false, "GGG", 0, true},
    {"group expecting 1, block defined", true, 1, true, "GBB", 0, false},
    {"block defined", false, 0, true, "BBB", 0, false},
    // A count of 0 or below is a closed group: it must not absorb every later object.
    {"group with count 0 is closed", true, 0, false, "EEE", 3, false},
    {"group with count -2 is closed", true, -2, false, "EEE", 3, false},
    {"group with count 0, block defined", true, 0, true, "BBB", 0, false},
};

TEST_F(Drawing_Test, AddObjectPlacesByOpenGroupThenBlockThenEntityList) {
  for (const Placement_Case& c : kPlacement) {
    SCOPED_TRACE(c.name);
    g_temp_list.remove_all();
    {
      YM_Drawing d;
      Tracked_Group* group = nullptr;
      Tracked_Block* block = nullptr;
      if (c.group) {
        group = new Tracked_Group("group");
        group->pending_count(c.pending);
        d.open_obj_list().add_tail(group);
        d.open_group = group;
      }
      if (c.block) {
        block = new Tracked_Block("block", "b");
        d.block_list().add_tail(block);
        d.temp_block(block);
      }
      std::string got;
      for (int i = 0; i < 3; ++i) {
        Tracked_Entity* e = new Tracked_Entity("e" + std::to_string(i));
        d.add_object(e);
        got += where(d, block, group, e);
      }
      EXPECT_EQ(got, c.expect);
      EXPECT_EQ(g_temp_list.count, c.temp_list);
      EXPECT_EQ(d.open_group != nullptr, c.open_after);
      if (group)
        EXPECT_EQ(group->object_list().count,
                  static_cast<int>(std::count(got.begin(), got.end(), 'G')));
    }
    EXPECT_TRUE(g_live.empty()) << g_live.size() << " objects leaked";
  }
}

TEST_F(Drawing_Test, AddObjectSameObjectTwiceLinksOnceButAppendsTwiceToTempList) {
  YM_Drawing d;
  Tracked_Entity* e = new Tracked_Entity("e");
  d.add_object(e);
  d.add_object(e);
  EXPECT_EQ(d.open_obj_list().count(), 1);
  EXPECT_EQ(g_temp_list.count, 2);
  EXPECT_EQ(g_temp_list.get(0), e);
  EXPECT_EQ(g_temp_list.get(1), e);
}

TEST_F(Drawing_Test, AddObjectNullChangesNothing) {
  YM_Drawing d;
  Tracked_Group* g = new Tracked_Group("g");
  g->pending_count(1);
  d.open_obj_list().add_tail(g);
  d.open_group = g;
  d.add_object(nullptr);
  EXPECT_EQ(g->pending_count(), 1);
  EXPECT_EQ(g->object_list().count, 0);
  EXPECT_EQ(d.open_group, g);
  d.open_group = nullptr;
  d.add_object(nullptr);
  EXPECT_EQ(d.open_obj_list().count(), 1);
  EXPECT_EQ(g_temp_list.count, 0);
}

TEST_F(Drawing_Test, AddObjectNeverPutsAGroupIntoItselfOrARecordIntoAGroup) {
  YM_Drawing d;
  Tracked_Group* g = new Tracked_Group("g");
  g->pending_count(2);
  d.open_group = g;
  d.add_object(g);  // the host adds the group it opened
  Tracked_Record* r = new Tracked_Record("record");
  d.add_object(r);  // not an entity
  EXPECT_EQ(g->object_list().count, 0);
  EXPECT_EQ(g->pending_count(), 2);
  EXPECT_EQ(d.open_group, g);
  EXPECT_EQ(d.open_obj_list().count(), 2);
  EXPECT_EQ(d.open_obj_list().get_head(), g);
}

TEST_F(Drawing_Test, AddObjectMergeSkipsGroupAndTempList) {
  struct Case {
    const char* name;
    bool block;
    char expect;
  } cases[] = {{"no block", false, 'E'}, {"block defined", true, 'B'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_temp_list.remove_all();
    YM_Drawing d;
    Tracked_Group* g = new Tracked_Group("g");
    g->pending_count(3);
    d.open_obj_list().add_tail(g);
    d.open_group = g;
    Tracked_Block* b = nullptr;
    if (c.block) {
      b = new Tracked_Block("b", "b");
      d.block_list().add_tail(b);
      d.temp_block(b);
    }
    Tracked_Entity* e = new Tracked_Entity("e");
    d.add_object_merge(e);
    EXPECT_EQ(where(d, b, g, e), c.expect);
    EXPECT_EQ(g->pending_count(), 3);
    EXPECT_EQ(g_temp_list.count, 0);
  }
}

TEST_F(Drawing_Test, ActiveObjectListFollowsTheBlockBeingDefined) {
  YM_Drawing d;
  EXPECT_EQ(&d.get_active_object_list(), &d.open_obj_list());
  Tracked_Block* b = new Tracked_Block("b", "b");
  d.block_list().add_tail(b);
  d.temp_block(b);
  EXPECT_EQ(&d.get_active_object_list(), &b->object_list());
  Tracked_Entity* e = new Tracked_Entity("e");
  d.add_object(e);
  EXPECT_EQ(d.get_active_object_list().get_head(), e);
  d.temp_block(nullptr);
  EXPECT_EQ(&d.get_active_object_list(), &d.open_obj_list());
}

// ---- name look-ups ----------------------------------------------------------------------

TEST_F(Drawing_Test, FindLayerFoldsAsciiOnlyAndTakesTheFirstMatch) {
  YM_Drawing d;
  // GBK names: 0xC1 and 0xE1 differ by 0x20 like A and a; folding them would be wrong.
  const char* names[] = {"layer0", "Wall", "WALL", "\xC1\xA2\xB2\xE3", "\xE1\xA2\xB2\xE3", ""};
  std::vector<YM_Layer*> layers;
  for (const char* n : names) {
    YM_Layer* l = new YM_Layer(YM_String(n));
    layers.push_back(l);
    d.layer_list().add_tail(l);
  }
  const char16_t wide[] = {0x5730, 0x56FE, 0};  // a UTF-16 name is not 8-bit text
  YM_Layer* utf16 = new YM_Layer(YM_String(wide));
  d.layer_list().add_tail(utf16);

  struct Case {
    const char* query;
    int expect;  // index into layers, -1 none
  } cases[] = {
      {"LAYER0", 0},
      {"layer0", 0},
      {"wall", 1},
      {"WaLl", 1},
      {"\xC1\xA2\xB2\xE3", 3},
      {"\xE1\xA2\xB2\xE3", 4},
      {"\xC1\xA2\xB2", -1},
      {"layer", -1},
      {"layer00", -1},
      {"", -1},
      {nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query ? c.query : "(null)");
    EXPECT_EQ(d.find_layer(c.query), c.expect < 0 ? nullptr : layers[c.expect]);
  }
}

TEST_F(Drawing_Test, FindLayerByIndex) {
  YM_Drawing d;
  std::vector<YM_Layer*> layers;
  for (const char* n : {"a", "b", "c"}) {
    layers.push_back(new YM_Layer(YM_String(n)));
    d.layer_list().add_tail(layers.back());
  }
  EXPECT_EQ(d.find_layer(0ul), layers[0]);
  EXPECT_EQ(d.find_layer(2ul), layers[2]);
  EXPECT_EQ(d.find_layer(3ul), nullptr);
  EXPECT_EQ(d.find_layer(5ul), nullptr);
  EXPECT_EQ(d.find_layer(static_cast<unsigned long>(ULONG_MAX)), nullptr);
  EXPECT_EQ(d.find_layer(static_cast<unsigned long>(1ul << 32)), nullptr);
}

TEST_F(Drawing_Test, FindBlockMatchesEightBitNamesOnly) {
  YM_Drawing d;
  YM_Block* door = new YM_Block(Gx_Pt(), YM_String("Door"), YM_String("d"));
  YM_Block* gbk = new YM_Block(Gx_Pt(), YM_String("\xC3\xC5"), YM_String("d"));
  d.block_list().add_tail(door);
  d.block_list().add_tail(gbk);
  EXPECT_EQ(d.find_block("DOOR"), door);
  EXPECT_EQ(d.find_block("\xC3\xC5"), gbk);
  EXPECT_EQ(d.find_block("\xE3\xC5"), nullptr);
  EXPECT_EQ(d.find_block("Doors"), nullptr);
  EXPECT_EQ(d.find_block(nullptr), nullptr);
}

YM_Line_Type* make_line_type(const char* name) {
  YM_Line_Type* t = new YM_Line_Type();
  t->name(name);
  return t;
}

TEST_F(Drawing_Test, FindLineTypeByLayerAndByName) {
  YM_Drawing d;
  YM_Line_Type* dashed = make_line_type("DASHED");
  YM_Line_Type* named_bylayer = make_line_type("bylayer");
  YM_Line_Type* gbk = make_line_type("\xD0\xE9\xCF\xDF");
  for (YM_Line_Type* t : {dashed, named_bylayer, gbk}) d.line_type_list().add_tail(t);
  YM_Line_Type* layer_type = make_line_type("CENTER");  // the layer's own, not in the list
  YM_Layer with_type(YM_String("l1"));
  with_type.line_type(layer_type);
  YM_Layer without_type(YM_String("l2"));

  struct Case {
    const char* name;
    const char* query;
    YM_Layer* layer;
    YM_Line_Type* expect;
  } cases[] = {
      {"bylayer with a layer", "bylayer", &with_type, layer_type},
      {"BYLAYER with a layer", "BYLAYER", &with_type, layer_type},
      {"ByLayer with a layer", "ByLayer", &with_type, layer_type},
      {"bylayer, layer without type", "bylayer", &without_type, nullptr},
      {"bylayer without a layer", "BYLAYER", nullptr, named_bylayer},
      {"by name, any case", "dashed", nullptr, dashed},
      {"by name with a layer", "Dashed", &with_type, dashed},
      {"GBK name", "\xD0\xE9\xCF\xDF", nullptr, gbk},
      {"GBK name, changed high byte", "\xF0\xE9\xCF\xDF", nullptr, nullptr},
      {"missing", "hidden", &with_type, nullptr},
      {"null name", nullptr, &with_type, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.find_line_type(c.query, c.layer), c.expect);
  }
  delete layer_type;
}

TEST_F(Drawing_Test, FindTextStyleSharedDefaultThenResourceList) {
  YM_Text_Style* saved = g_text_style;
  YM_Object_List& styles = g_system_resource.text_style_list();
  const long before = styles.count();
  YM_Text_Style* standard = new YM_Text_Style("Standard");
  YM_Text_Style* gbk = new YM_Text_Style("\xCB\xCE\xCC\xE5");
  YM_Text_Style* impostor = new YM_Text_Style("DEFAULT_STYLE");  // never found by this name
  for (YM_Text_Style* s : {standard, gbk, impostor}) styles.add_tail(s);
  YM_Text_Style shared("DEFAULT_STYLE");

  const YM_Drawing d;
  struct Case {
    const char* name;
    const char* query;
    YM_Text_Style* shared;
    YM_Text_Style* expect;
  } cases[] = {
      {"shared default, small letters", "default_style", &shared, &shared},
      {"shared default, capitals", "DEFAULT_STYLE", &shared, &shared},
      {"shared default not made yet", "Default_Style", nullptr, nullptr},
      {"resource style, any case", "STANDARD", &shared, standard},
      {"resource style, GBK", "\xCB\xCE\xCC\xE5", &shared, gbk},
      {"GBK changed high byte", "\xEB\xCE\xCC\xE5", &shared, nullptr},
      {"missing", "Romans", &shared, nullptr},
      {"null name", nullptr, &shared, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_text_style = c.shared;
    EXPECT_EQ(d.find_text_style(c.query), c.expect);
  }
  g_text_style = saved;
  for (YM_Text_Style* s : {standard, gbk, impostor}) styles.kill_object(s);
  EXPECT_EQ(styles.count(), before);
}

// ---- holders, file name, zoom transform ---------------------------------------------------

// GBK trail bytes run from 0x40 to 0xFE, so "\xB2\x41" and "\xB2\x61" are two
// characters whose trail bytes look like A and a: every look-up tells them apart, while
// an ASCII letter after them still folds.
TEST_F(Drawing_Test, NameLookUpsTellGbkTrailBytesApart) {
  YM_Drawing d;
  YM_Layer* upper = new YM_Layer(YM_String("\xB2\x41"));
  YM_Layer* lower = new YM_Layer(YM_String("\xB2\x61"));
  YM_Layer* mixed = new YM_Layer(YM_String("\xB2\x41Wall"));
  for (YM_Layer* l : {upper, lower, mixed}) d.layer_list().add_tail(l);
  EXPECT_EQ(d.find_layer("\xB2\x41"), upper);
  EXPECT_EQ(d.find_layer("\xB2\x61"), lower);
  EXPECT_EQ(d.find_layer("\xB2\x41WALL"), mixed);
  EXPECT_EQ(d.find_layer("\xB2\x61WALL"), nullptr);

  YM_Block* block = new YM_Block(Gx_Pt(), YM_String("\x81\x41"), YM_String("d"));
  d.block_list().add_tail(block);
  EXPECT_EQ(d.find_block("\x81\x41"), block);
  EXPECT_EQ(d.find_block("\x81\x61"), nullptr);

  YM_Line_Type* type = make_line_type("\xB2\x41");
  d.line_type_list().add_tail(type);
  EXPECT_EQ(d.find_line_type("\xB2\x41", nullptr), type);
  EXPECT_EQ(d.find_line_type("\xB2\x61", nullptr), nullptr);

  YM_Object_List& styles = g_system_resource.text_style_list();
  YM_Text_Style* style = new YM_Text_Style("\xB2\x41");
  styles.add_tail(style);
  EXPECT_EQ(d.find_text_style("\xB2\x41"), style);
  EXPECT_EQ(d.find_text_style("\xB2\x61"), nullptr);
  styles.kill_object(style);
}

TEST_F(Drawing_Test, FindHolderNamesTheListThatHoldsAnObject) {
  YM_Drawing d;
  std::vector<Tracked_Entity*> ents;
  for (int i = 0; i < 4; ++i) {
    ents.push_back(new Tracked_Entity("e"));
    d.add_object(ents.back());
  }
  Tracked_Block* b = new Tracked_Block("b", "b");
  d.block_list().add_tail(b);
  Tracked_Entity* member = new Tracked_Entity("m");
  Tracked_Entity* member2 = new Tracked_Entity("m2");
  b->object_list().add_tail(member);
  b->object_list().add_tail(member2);
  b->object_list().add_tail(new Tracked_Entity("m3"));
  YM_Block defining(Gx_Pt(), YM_String("new"), YM_String("d"));  // not in the block list
  d.temp_block(&defining);
  Tracked_Entity* in_defining = new Tracked_Entity("t");
  d.add_object(in_defining);
  Tracked_Record* hatch = new Tracked_Record("h");
  d.hatch_type_list().add_tail(hatch);
  YM_Layer* layer = new YM_Layer(YM_String("x"));
  d.layer_list().add_tail(layer);
  EXPECT_EQ(d.find_holder(in_defining), &defining.object_list());
  d.temp_block(nullptr);
  Tracked_Group* g = new Tracked_Group("g");
  g->pending_count(1);
  d.open_group = g;
  Tracked_Entity* grouped = new Tracked_Entity("grouped");
  d.add_object(grouped);
  d.add_object(g);

  EXPECT_EQ(d.find_holder(ents[0]), &d.open_obj_list());
  EXPECT_EQ(d.find_holder(ents[2]), &d.open_obj_list());
  EXPECT_EQ(d.find_holder(g), &d.open_obj_list());
  EXPECT_EQ(d.find_holder(member2), &b->object_list());
  EXPECT_EQ(d.find_holder(b), &d.block_list());
  EXPECT_EQ(d.find_holder(in_defining), nullptr);  // no longer the block being defined
  EXPECT_EQ(d.find_holder(hatch), &d.hatch_type_list());
  EXPECT_EQ(d.find_holder(layer), &d.layer_list());
  EXPECT_EQ(d.find_holder(grouped), nullptr);  // only the group points at it
  EXPECT_EQ(d.find_holder(nullptr), nullptr);
  Tracked_Entity outside("outside");
  EXPECT_EQ(d.find_holder(&outside), nullptr);

  d.hatch_type_list().remove(hatch);
  delete hatch;
}

TEST_F(Drawing_Test, FileNameAndZoomTransform) {
  YM_Drawing fresh;
  EXPECT_EQ(fresh.filename().length(), 0);
  EXPECT_TRUE(fresh.zoom_transf().is_identity());
  EXPECT_EQ(fresh.temp_block(), nullptr);
  EXPECT_EQ(fresh.open_group, nullptr);

  YM_Drawing named(YM_String("plan.dwg"));
  EXPECT_EQ(text(named.filename()), "plan.dwg");
  named.set_filename("\xB5\xD8\xCD\xBC.dwg");
  EXPECT_EQ(text(named.filename()), "\xB5\xD8\xCD\xBC.dwg");
  named.set_filename(nullptr);
  EXPECT_EQ(named.filename().length(), 0);

  const unsigned short ascii_units[] = {'a', '.', 'b', 'x'};
  named.set_filename(3, ascii_units);
  EXPECT_EQ(named.filename().kind, 1);
  EXPECT_EQ(text(named.filename()), "a.b");
  const unsigned short wide_units[] = {0x5730, 0x56FE};
  named.set_filename(2, wide_units);
  EXPECT_EQ(named.filename().kind, 2);
  EXPECT_EQ(named.filename().length(), 2);

  const Gx_Tran t = translate_transf(3, 4) * scale_transf(2.0);
  named.zoom_transf(t);
  EXPECT_TRUE(named.zoom_transf() == t);
}

// ---- display data -------------------------------------------------------------------------

TEST_F(Drawing_Test, BuildDrawHidesEntitiesOfInvisibleLayersAndRebuildsAll) {
  YM_Drawing d;
  YM_Layer* shown = new YM_Layer();                   // layer0: visible
  YM_Layer* hidden = new YM_Layer(YM_String("off"));  // every switch off
  YM_Layer* frozen = new YM_Layer(YM_String("frozen"));
  frozen->visibility(true);
  frozen->freeze(true);
  for (YM_Layer* l : {shown, hidden, frozen}) d.layer_list().add_tail(l);

  struct Case {
    const char* name;
    YM_Layer* layer;
    unsigned short status_before;
    unsigned short status_after;
  } cases[] = {
      {"visible layer keeps normal", shown, 1, 1},
      {"visible layer keeps selected", shown, 2, 2},
      {"visible layer keeps hidden", shown, 0, 0},
      {"invisible layer hides", hidden, 1, 0},
      {"invisible layer hides selected", hidden, 2, 0},
      {"frozen layer hides", frozen, 1, 0},
      {"no layer keeps", nullptr, 2, 2},
  };
  std::vector<Tracked_Entity*> ents;
  for (const Case& c : cases) {
    Tracked_Entity* e = new Tracked_Entity(c.name, c.layer);
    e->flag(c.status_before);
    ents.push_back(e);
    d.add_object(e);
  }
  d.open_obj_list().add_tail(new Tracked_Record("not an entity"));  // skipped
  Tracked_Block* b = new Tracked_Block("b", "b");
  Tracked_Entity* member = new Tracked_Entity("member", shown);
  b->object_list().add_tail(member);
  d.block_list().add_tail(b);

  d.build_draw();
  for (size_t i = 0; i < ents.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(ents[i]->status(), cases[i].status_after);
    EXPECT_EQ(ents[i]->builds, 1);
  }
  EXPECT_EQ(member->builds, 1);
}

TEST_F(Drawing_Test, BuildLayerSetsStatusOnTheActiveListOnly) {
  YM_Drawing d;
  YM_Layer* layer = new YM_Layer(YM_String("l"));
  YM_Layer* other = new YM_Layer(YM_String("o"));
  d.layer_list().add_tail(layer);
  d.layer_list().add_tail(other);
  Tracked_Entity* in_list = new Tracked_Entity("in list", layer);
  d.add_object(in_list);
  Tracked_Block* b = new Tracked_Block("b", "b");
  d.block_list().add_tail(b);
  d.temp_block(b);
  Tracked_Entity* in_block = new Tracked_Entity("in block", layer);
  Tracked_Entity* other_layer = new Tracked_Entity("other layer", other);
  d.add_object(in_block);
  d.add_object(other_layer);

  d.build_layer(layer);  // invisible: the block's member on it is hidden
  EXPECT_EQ(in_block->status(), 0);
  EXPECT_EQ(other_layer->status(), 1);
  EXPECT_EQ(in_list->status(), 1);  // not in the active list
  layer->visibility(true);
  d.build_layer(layer);
  EXPECT_EQ(in_block->status(), 1);
  d.build_layer(nullptr);
  EXPECT_EQ(in_block->status(), 1);
  d.temp_block(nullptr);
}

TEST_F(Drawing_Test, LayerEntityListLooksAtTheEntityListOnly) {
  YM_Drawing d;
  YM_Layer* layer = new YM_Layer(YM_String("l"));
  YM_Layer* other = new YM_Layer(YM_String("o"));
  d.layer_list().add_tail(layer);
  d.layer_list().add_tail(other);
  Tracked_Entity* a = new Tracked_Entity("a", layer);
  Tracked_Entity* c = new Tracked_Entity("c", layer);
  d.add_object(a);
  d.add_object(new Tracked_Entity("no layer"));
  d.add_object(new Tracked_Entity("other", other));
  d.add_object(c);
  Tracked_Block* b = new Tracked_Block("b", "b");
  b->object_list().add_tail(new Tracked_Entity("member", layer));
  d.block_list().add_tail(b);

  Gx_Void_List out;
  out.add(nullptr);  // not emptied first
  layer->get_ent_list(out, &d);
  ASSERT_EQ(out.count, 3);
  EXPECT_EQ(out.get(1), a);
  EXPECT_EQ(out.get(2), c);
  layer->get_ent_list(out, nullptr);
  EXPECT_EQ(out.count, 3);
}

// ---- ownership and destruction --------------------------------------------------------------

TEST_F(Drawing_Test, DestructionDeletesOwnedListsInOrderAndLeavesTheOthers) {
  std::vector<Tracked_Record*> kept;
  {
    YM_Drawing d;
    // Added in an order different from the deletion order.
    d.line_type_list().add_tail(new Tracked_Record("7 line type"));
    d.named_view_list().add_tail(new Tracked_Record("6 named view"));
    d.view_port_list().add_tail(new Tracked_Record("5 viewport"));
    d.dim_style_list().add_tail(new Tracked_Record("4 dim style"));
    Tracked_Layer* layer = new Tracked_Layer("3 layer", "l");
    d.layer_list().add_tail(layer);
    Tracked_Block* block = new Tracked_Block("2 block", "b");
    block->object_list().add_tail(new Tracked_Entity("2 block member", layer));
    d.block_list().add_tail(block);
    d.add_object(new Tracked_Entity("1 entity a", layer));
    d.add_object(new Tracked_Entity("1 entity b", layer));
    for (YM_Object_List* l : {&d.hide_list(), &d.layout_list(), &d.shp_list(), &d.mline_type_list(),
                              &d.hatch_type_list()}) {
      kept.push_back(new Tracked_Record("kept"));
      l->add_tail(kept.back());
    }
  }
  // (a tracked block logs itself before its base deletes the members)
  const std::vector<std::string> order = {"1 entity a",     "1 entity b",   "2 block",
                                          "2 block member", "3 layer",      "4 dim style",
                                          "5 viewport",     "6 named view", "7 line type"};
  EXPECT_EQ(g_deleted, order);
  EXPECT_EQ(g_live.size(), kept.size());
  for (Tracked_Record* r : kept) delete r;
  EXPECT_TRUE(g_live.empty());
}

// Situations in which the drawing holding groups is destroyed.
enum class Active { kNone, kThisDrawing, kOtherDrawing };

TEST_F(Drawing_Test, DestructionDeletesGroupMembersExactlyOnce) {
  struct Case {
    const char* name;
    Active active;
  } cases[] = {{"no operation", Active::kNone},
               {"operation on this drawing", Active::kThisDrawing},
               {"operation on another drawing", Active::kOtherDrawing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    YM_Drawing other;
    YM_Operation* op = nullptr;
    YM_Drawing* d = new YM_Drawing();
    if (c.active != Active::kNone) {
      op = new YM_Operation();
      op->drawing(c.active == Active::kThisDrawing ? d : &other);
    }
    // outer group (in the entity list) collecting: an entity, an entity that is also in
    // the entity list, and a nested group that collects two more.
    Tracked_Group* outer = new Tracked_Group("outer");
    d->add_object(outer);
    Tracked_Entity* shared = new Tracked_Entity("shared");
    d->add_object(shared);
    outer->pending_count(3);
    d->open_group = outer;
    d->add_object(new Tracked_Entity("outer member"));
    outer->object_list().add(shared);  // a member that the entity list holds too
    outer->pending_count(outer->pending_count() - 1);
    Tracked_Group* inner = new Tracked_Group("inner");
    d->add_object(inner);
    EXPECT_EQ(d->open_group, nullptr);
    inner->pending_count(2);
    d->open_group = inner;
    d->add_object(new Tracked_Entity("inner member 1"));
    d->add_object(new Tracked_Entity("inner member 2"));
    // a group inside a block, with a member of its own
    Tracked_Block* block = new Tracked_Block("block", "b");
    d->block_list().add_tail(block);
    Tracked_Group* in_block = new Tracked_Group("block group");
    block->object_list().add_tail(in_block);
    in_block->object_list().add(new Tracked_Entity("block group member"));
    d->add_object(new Tracked_Entity("after"));
    EXPECT_EQ(g_live.size(), 10u);

    delete d;
    EXPECT_TRUE(g_live.empty()) << g_live.size() << " objects leaked";
    EXPECT_EQ(g_deleted.size(), 10u);
    if (op) op->drawing(nullptr);  // the drawings are the test's, not the operation's
    delete op;
  }
}

TEST_F(Drawing_Test, DestructionLeavesWhatOnlyPointsAlive) {
  // An open group and a block being defined that the host has not put into a list yet
  // belong to the host, and so do the members they collected.
  Tracked_Group* open = new Tracked_Group("open group");
  Tracked_Block* defining = new Tracked_Block("defining", "b");
  Tracked_Entity* grouped = new Tracked_Entity("grouped");
  Tracked_Entity* defined = new Tracked_Entity("defined");
  {
    YM_Drawing d;
    open->pending_count(1);
    d.open_group = open;
    d.add_object(grouped);
    d.temp_block(defining);
    d.add_object(defined);
    d.add_object(new Tracked_Entity("entity"));  // the block takes it too
    d.temp_block(nullptr);
    d.add_object(new Tracked_Entity("in list"));
    d.temp_block(defining);
  }
  EXPECT_EQ(g_deleted, std::vector<std::string>{"in list"});
  EXPECT_EQ(g_live.size(), 5u);
  open->object_list().remove_all();
  delete open;
  delete grouped;
  delete defining;  // deletes its members
  EXPECT_TRUE(g_live.empty());
}

TEST_F(Drawing_Test, CopyDescribesTheSameObjectsWithoutOwningThem) {
  YM_Drawing* original = new YM_Drawing(YM_String("a.dwg"));
  Tracked_Entity* e = new Tracked_Entity("e");
  original->add_object(e);
  original->layer_list().add_tail(new Tracked_Layer("layer", "l"));
  Gx_Pt p(5, 6, 0);
  original->fo_position(p);
  {
    YM_Drawing copy(*original);
    EXPECT_EQ(copy.open_obj_list().get_head(), e);
    EXPECT_EQ(copy.layer_list().count(), 1);
    EXPECT_EQ(text(copy.filename()), "a.dwg");
    Gx_Pt q(6, 8, 0);
    copy.fo_position(q);  // the remembered point was copied
    EXPECT_DOUBLE_EQ(q.x, 1);
    EXPECT_DOUBLE_EQ(q.y, 2);
  }
  EXPECT_EQ(g_live.size(), 2u);

  {
    YM_Drawing target;
    target.add_object(new Tracked_Entity("target's own"));
    target = *original;  // the target's own objects are deleted first
    EXPECT_EQ(g_deleted, std::vector<std::string>{"target's own"});
    EXPECT_EQ(target.open_obj_list().get_head(), e);
    target = target;
    *original = target;  // describes original's own objects: nothing is deleted
    EXPECT_EQ(g_live.size(), 2u);
  }
  EXPECT_EQ(g_live.size(), 2u);
  delete original;
  EXPECT_TRUE(g_live.empty());
}

// ---- delta coding ---------------------------------------------------------------------------

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Encodes pts in one new drawing and decodes the output in another; answers the index of
// the first point whose x or y does not come back exactly (a -0 may come back as +0), or
// -1.
long round_trip_mismatch(const std::vector<Gx_Pt>& pts) {
  YM_Drawing out, in;
  for (size_t i = 0; i < pts.size(); ++i) {
    Gx_Pt p = pts[i];
    out.fo_position(p);
    EXPECT_TRUE(same_bits(p.z, pts[i].z));
    in.fi_position(p);
    if (p.x != pts[i].x || p.y != pts[i].y) return static_cast<long>(i);
  }
  return -1;
}

// The plain form (the encoder remembers the input, the decoder its own sums): the indexes
// of the points that do not come back.
std::vector<long> plain_mismatches(const std::vector<Gx_Pt>& pts) {
  std::vector<long> out;
  double ex = 0, ey = 0, dx = 0, dy = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const double ox = pts[i].x - ex, oy = pts[i].y - ey;
    ex = pts[i].x;
    ey = pts[i].y;
    dx = ox + dx;
    dy = oy + dy;
    if (dx != pts[i].x || dy != pts[i].y) out.push_back(static_cast<long>(i));
  }
  return out;
}

TEST_F(Drawing_Test, DeltaCodingExampleFromNewDrawings) {
  YM_Drawing out;
  Gx_Pt a(10, 20, 5), b(12, 25, 7);
  out.fo_position(a);
  out.fo_position(b);
  EXPECT_TRUE(same_bits(a.x, 10) && same_bits(a.y, 20) && same_bits(a.z, 5));
  EXPECT_TRUE(same_bits(b.x, 2) && same_bits(b.y, 5) && same_bits(b.z, 7));
  YM_Drawing in;
  in.fi_position(a);
  in.fi_position(b);
  EXPECT_TRUE(same_bits(a.x, 10) && same_bits(a.y, 20) && same_bits(a.z, 5));
  EXPECT_TRUE(same_bits(b.x, 12) && same_bits(b.y, 25) && same_bits(b.z, 7));
}

std::vector<Gx_Pt> random_walk(unsigned seed, size_t n, double origin, double step) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-step, step);
  std::vector<Gx_Pt> pts;
  double x = origin, y = -origin;
  for (size_t i = 0; i < n; ++i) {
    x += u(rng);
    y += u(rng);
    pts.emplace_back(x, y, static_cast<double>(i % 7));
  }
  return pts;
}

// Points with random signs and magnitudes 10^lo_exp to 10^hi_exp; with grid > 0 the
// coordinates are rounded to multiples of grid.
std::vector<Gx_Pt> random_points(unsigned seed, size_t n, double lo_exp, double hi_exp,
                                 double grid = 0) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_real_distribution<double> ex(lo_exp, hi_exp);
  auto coord = [&] {
    const double v = mant(rng) * std::pow(10.0, ex(rng));
    return grid > 0 ? std::round(v / grid) * grid : v;
  };
  std::vector<Gx_Pt> pts;
  for (size_t i = 0; i < n; ++i) {
    const double x = coord();
    pts.emplace_back(x, coord(), 0.0);
  }
  return pts;
}

TEST_F(Drawing_Test, DeltaCodingRoundTripsExactly) {
  std::vector<Gx_Pt> tenths;
  for (int i = 0; i < 2000; ++i) tenths.emplace_back(0.1 * i, -0.3 * i - 0.7, 0.0);
  struct Case {
    const char* name;
    std::vector<Gx_Pt> pts;
  } cases[] = {
      {"integers", {{0, 0, 0}, {100, -5, 1}, {-3, 7, 2}, {1e6, 2e6, 3}, {-9e15, 9e15, 0}}},
      {"tenths", tenths},
      {"walk far out, fine steps", random_walk(2, 20000, 4e8, 0.001)},
      {"walk at 1e3, steps up to 10", random_walk(3, 20000, 1e3, 10.0)},
      {"walk at 1e6, steps up to 1e4", random_walk(4, 20000, 1e6, 1e4)},
      {"mixed signs on a 1/64 grid", random_points(5, 20000, -1.0, 6.0, 1.0 / 64)},
      {"mixed signs on a 2^-30 grid", random_points(6, 20000, -1.0, 6.0, std::ldexp(1.0, -30))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(round_trip_mismatch(c.pts), -1);
  }
}

// Arbitrary doubles: every coordinate that some difference can reproduce comes back
// exactly; the others are off by one rounding at most, never by an accumulated error.
TEST_F(Drawing_Test, DeltaCodingArbitraryDoublesExactWhereverPossible) {
  const std::vector<Gx_Pt> pts = random_points(7, 5000, -3.0, 3.0);
  YM_Drawing out, in;
  double prev[2] = {0, 0};  // what the decoder holds before each point
  int inexact = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    Gx_Pt p = pts[i];
    out.fo_position(p);
    in.fi_position(p);
    const double want[2] = {pts[i].x, pts[i].y};
    const double got[2] = {p.x, p.y};
    for (int k = 0; k < 2; ++k) {
      if (same_bits(got[k], want[k])) continue;
      ++inexact;
      // No difference near the plain one reproduces the value.
      const double r = prev[k];
      double lo = want[k] - r, hi = lo;
      bool reachable = (r + lo == want[k]);
      for (int step = 0; step < 64 && !reachable; ++step) {
        lo = std::nextafter(lo, -HUGE_VAL);
        hi = std::nextafter(hi, HUGE_VAL);
        reachable = (r + lo == want[k]) || (r + hi == want[k]);
      }
      EXPECT_FALSE(reachable) << "point " << i << " coordinate " << k;
      const double scale = std::max(std::fabs(r), std::fabs(want[k]));
      EXPECT_LE(std::fabs(got[k] - want[k]), 2 * std::numeric_limits<double>::epsilon() * scale)
          << "point " << i << " coordinate " << k;
    }
    prev[0] = p.x;
    prev[1] = p.y;
  }
  EXPECT_GT(inexact, 0);  // the sequence does contain such coordinates

  // The plain form drifts on the same sequence: its errors add up beyond one rounding.
  double enc = 0, dec = 0;
  int beyond = 0;
  for (const Gx_Pt& q : pts) {
    const double d = q.x - enc;
    enc = q.x;
    const double before = dec;
    dec = d + dec;
    if (std::fabs(dec - q.x) >
        2 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(before), std::fabs(q.x)))
      ++beyond;
  }
  EXPECT_GT(beyond, 100);
}

TEST_F(Drawing_Test, DeltaCodingErrorDoesNotCarryOn) {
  // After 1e30 no difference can bring back 1 exactly; the points after it come back
  // (the plain form stays off from there on).
  const std::vector<Gx_Pt> pts = {
      {1e30, 0, 0}, {1, 0.5, 0}, {2, 0.75, 0}, {3.5, 1.5, 0}, {-7.25, 1.25, 0}};
  EXPECT_EQ(plain_mismatches(pts), (std::vector<long>{1, 2, 3, 4}));
  YM_Drawing out, in;
  for (size_t i = 0; i < pts.size(); ++i) {
    SCOPED_TRACE(i);
    Gx_Pt p = pts[i];
    out.fo_position(p);
    in.fi_position(p);
    if (i == 1) continue;  // 1e30 + d is 0 or at least 1e14 away: no double gives 1
    EXPECT_TRUE(same_bits(p.x, pts[i].x)) << p.x << " vs " << pts[i].x;
    EXPECT_TRUE(same_bits(p.y, pts[i].y)) << p.y << " vs " << pts[i].y;
  }
}

}  // namespace

namespace {

// The rounded difference can sum back to a neighbour of the value (the decoder's sum is a
// tie rounded the other way) while a neighbouring difference gives the value itself.
TEST_F(Drawing_Test, DeltaCodingFindsTheDifferenceThatSumsBack) {
  const double prev = -0x1.1f1f1f1f1f1f1p+0;
  EXPECT_NE((2.0 - prev) + prev, 2.0);  // the rounded difference misses
  EXPECT_EQ(round_trip_mismatch({{prev, prev, 0}, {2.0, 2.0, 0}}), -1);
  YM_Drawing out;
  Gx_Pt a(prev, 0, 0), b(2.0, 0, 0);
  out.fo_position(a);
  out.fo_position(b);
  EXPECT_TRUE(same_bits(b.x, 0x1.8f8f8f8f8f8f9p+1)) << std::hexfloat << b.x;

  // Random pairs of wide range, half of the values on an 1/8 grid: whenever a difference
  // within 64 units in the last place sums back to the value, the coding finds one.
  std::mt19937_64 rng(12);
  std::uniform_real_distribution<double> mant(-2.0, 2.0);
  std::uniform_int_distribution<int> ex(-60, 60);
  int found = 0;
  for (int i = 0; i < 1000000; ++i) {
    const double p0 = std::ldexp(mant(rng), ex(rng));
    double v = std::ldexp(mant(rng), ex(rng));
    if (i & 1) v = std::round(v * 8) / 8;
    const double d = v - p0;
    if (d + p0 == v) continue;
    double lo = d, hi = d;
    bool reachable = false;
    for (int step = 0; step < 64 && !reachable; ++step) {
      lo = std::nextafter(lo, -HUGE_VAL);
      hi = std::nextafter(hi, HUGE_VAL);
      reachable = lo + p0 == v || hi + p0 == v;
    }
    if (!reachable) continue;
    ++found;
    ASSERT_EQ(round_trip_mismatch({{p0, p0, 0}, {v, v, 0}}), -1)
        << std::hexfloat << p0 << " then " << v;
  }
  EXPECT_GT(found, 0);
}

// An infinite or NaN coordinate comes back as itself and the points after it come back
// exactly (the coordinate's chain restarts); the other coordinate is not disturbed.
TEST_F(Drawing_Test, DeltaCodingRecoversAfterNonFiniteCoordinates) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<double> xs;
  } cases[] = {
      {"infinity", {1, inf, 1, 2, 3}},
      {"minus infinity, then infinity", {1, -inf, inf, 2.5, 3}},
      {"NaN", {1, nan, 1, 2, 3}},
      {"infinity first", {inf, 1, 2}},
      {"a difference beyond the range", {-1e308, 1e308, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    YM_Drawing out, in;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      Gx_Pt p(c.xs[i], 0.25 * static_cast<double>(i), 1.0);
      out.fo_position(p);
      in.fi_position(p);
      if (std::isnan(c.xs[i])) {
        EXPECT_TRUE(std::isnan(p.x)) << i;
      } else if (c.xs[i] == 1e308 && i == 1) {
        EXPECT_EQ(p.x, inf) << i;  // no double difference reaches it
      } else {
        EXPECT_EQ(p.x, c.xs[i]) << i;
      }
      EXPECT_EQ(p.y, 0.25 * static_cast<double>(i)) << i;
    }
  }
}

}  // namespace

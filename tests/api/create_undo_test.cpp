// The undo table of the creators: each one called inside a recorded command; undo puts
// every list back as before (table records stay in their tables), redo as after, and a
// command discarded while undone frees what it made (the sanitizers watch).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "tests/api/api_fixture.h"

namespace {

using api_test::Api_Fixture;
using api_test::as;
using api_test::Drawing_State;

// One row of the table. The name serves both for printing and, with other characters replaced, as
// the test's name, so it must stay unique after that replacement.
struct Undo_Case {
  const char* name;
  // Made before the command (members of a group ...); may be empty.
  std::function<void()> setup;
  // The creator; true when it made something.
  std::function<bool()> create;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const Undo_Case& c, std::ostream* os) {
  *os << c.name;
}

class Undo_Table : public Api_Fixture, public ::testing::WithParamInterface<Undo_Case> {
 protected:
  // The state undo must give back: everything as before, except the table records, which
  // stay where the creator put them.
  static Drawing_State undone(const Drawing_State& before, const Drawing_State& after) {
    // Starts from the earlier state, so entities and blocks must return exactly, and then takes
    // the four record tables from the later one. A new kind of record that survives undo has to be
    // added here.
    Drawing_State s = before;
    s.layers = after.layers;
    s.line_types = after.line_types;
    s.dim_styles = after.dim_styles;
    s.named_views = after.named_views;
    return s;
  }
};

TEST_P(Undo_Table, UndoRestoresRedoReplaysDiscardFrees) {
  // The setup runs before the first state is taken and outside the command, so what it makes
  // counts as already there and undo must not touch it.
  if (GetParam().setup) GetParam().setup();
  const Drawing_State before = state();
  begin_command("create");
  ASSERT_TRUE(GetParam().create());
  end_command();
  const Drawing_State after = state();
  // Without this check a creator that reports success but changes nothing would pass all the
  // comparisons below.
  ASSERT_NE(after, before);
  // Nothing the creator made was snapshotted: its creation step is its whole history.
  for (const YM_Sub_Command* step = recorder()->cmd_list().cur()->head(); step;
       step = step->next()) {
    // Only steps that snapshot an object have an original; a pure creation step gives null and is
    // skipped.
    const YM_Object* snapshotted = step->original_object();
    if (!snapshotted) continue;
    // An entity is new when it is listed after the command but not before it. Snapshots of older
    // objects are allowed.
    const bool made = std::find(after.entities.begin(), after.entities.end(), snapshotted) !=
                          after.entities.end() &&
                      std::find(before.entities.begin(), before.entities.end(), snapshotted) ==
                          before.entities.end();
    EXPECT_FALSE(made) << "a snapshot of a new entity";
  }

  undo_all();
  EXPECT_EQ(state(), undone(before, after));
  redo_all();
  EXPECT_EQ(state(), after);
  // The command must stand undone again, because beginning the next one throws away only what
  // could still be redone. At that point the objects are out of the drawing's lists and belong to
  // the command.
  undo_all();
  begin_command("next");  // discards the undone command and what it owns
  end_command();
  // Freeing the command must not alter the lists, which still have to match the undone state.
  EXPECT_EQ(state(), undone(before, after));
}

const Gx_Pt kPts[3] = {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};
const double kZeros[3] = {0, 0, 0};
const double kXs[3] = {0, 4, 4}, kYs[3] = {0, 0, 3};
const double kP[3] = {1, 2, 0};

// The setup and the creator of a row are separate functions that capture nothing, so they pass the
// members through this one list. It outlives each test, so every setup that uses it empties it
// first.
Gx_Void_List& group_members() {
  static Gx_Void_List members;
  return members;
}

std::vector<Undo_Case> undo_cases() {
  return {
      {"point", nullptr, [] { return api_ym_create_point(Gx_Pt(1, 1, 0), 1, 2) != 0; }},
      {"point ref", nullptr,
       [] {
         YM_Point* p = nullptr;
         return api_ym_create_point(p, kP);
       }},
      {"line", nullptr,
       [] {
         YM_Line* l = nullptr;
         return api_ym_create_line(l, Gx_Pt(0, 0, 0), Gx_Pt(1, 1, 0));
       }},
      {"line of arrays", nullptr,
       [] {
         YM_Line* l = nullptr;
         return api_ym_create_line(l, kP, kZeros);
       }},
      {"lines", nullptr, [] { return api_ym_create_lines(kXs, kYs, 3) != 0; }},
      {"lines ref", nullptr,
       [] {
         YM_Lines* l = nullptr;
         // This overload gets only a count and no coordinates, so the row covers undo of an entity
         // made before its points are filled in.
         return api_ym_create_lines(l, 4);
       }},
      {"arc", nullptr, [] { return api_ym_create_arc(kP, 1, 0, 1) != 0; }},
      {"circle", nullptr, [] { return api_ym_create_circle(1, 1, 1) != 0; }},
      {"spline", nullptr, [] { return api_ym_create_bspline(kPts, 3, 1, 0, 0, 1, 0, 0) != 0; }},
      {"ellipse", nullptr, [] { return api_ym_create_ellipse(Gx_Pt(), 2, 1, 0) != 0; }},
      {"elliptical arc", nullptr,
       [] { return api_ym_create_ellipse_arc(Gx_Pt(), 2, 1, 0, 0, 1, Gx_Pt(), Gx_Pt()) != 0; }},
      {"rect", nullptr, [] { return api_ym_create_rect(0, 0, 2, 2) != 0; }},
      {"polyline", nullptr,
       [] { return api_ym_create_polyline(3, kPts, kZeros, kZeros, kZeros, 0) != 0; }},
      {"polyline ref", nullptr,
       [] {
         YM_Polyline* p = nullptr;
         return api_ym_create_polyline(p, 3, true);
       }},
      {"solid", nullptr, [] { return api_ym_create_solid(kXs, kYs, 3) != 0; }},
      {"solid of corners", nullptr,
       [] {
         YM_Solid* s = nullptr;
         return api_ym_create_solid(s, kP, kZeros, kP, kZeros, 2);
       }},
      {"hatch", nullptr,
       [] {
         // The loop lives on the stack and only its address goes into the list. It is gone when
         // the lambda returns, long before undo and redo run, so the hatch has to hold its own
         // data by then.
         Gx_Loop loop(kPts, 3);
         Gx_Void_List loops;
         loops.add(&loop);
         return api_ym_create_hatch(loops, nullptr, 1, 0, 0) != 0;
       }},
      {"polygon", nullptr, [] { return api_ym_create_polygon(Gx_Pt(), 3, 6) != 0; }},
      {"group",
       [] {
         // The pointers left by an earlier row lead to entities of a finished test, so they are
         // dropped before new ones are added.
         group_members().remove_all();
         group_members().add(as<void>(api_ym_create_circle(0, 0, 1)));
         group_members().add(as<void>(api_ym_create_rect(0, 0, 1, 1)));
       },
       [] { return api_ym_create_group(nullptr, group_members()) != 0; }},
      {"layer", nullptr,
       [] {
         YM_Layer* l = nullptr;
         return api_ym_create_layer(l, "undo layer", 0xFF, 0, true, false, false);
       }},
      {"line type", nullptr,
       [] {
         // The count is 2, so only the first two entries of the three-element kZeros are needed.
         const double v[2] = {1, -1}, one[2] = {1, 1};
         const short z[2] = {0, 0};
         YM_Line_Type* lt = nullptr;
         return api_ym_create_line_type(lt, "UNDO", "", 2, 2, v, one, kZeros, kZeros, kZeros, z,
                                        z) != 0;
       }},
      {"dimension style", nullptr,
       [] {
         YM_Dim_Style* d = nullptr;
         return api_ym_create_dim_style(d, "undo style") != 0;
       }},
      {"viewport", nullptr,
       [] {
         YM_Named_View* v = nullptr;
         return api_ym_create_viewport(v, "undo view") != 0;
       }},
      {"block definition", nullptr,
       [] {
         YM_Block* b = nullptr;
         // Opening, filling and ending happen in one command, so a single undo has to take away
         // both the block and its member. The chain returns false if any of the three fails.
         return api_ym_create_block(b, "defined", kP) && api_ym_create_circle(0, 0, 1) != 0 &&
                api_ym_end_block(b);
       }},
      {"definition filling an empty block",
       [] { api_ym_create_insert("later", Gx_Pt(), 1, 1, 1, 0, true); },
       [] {
         // The setup's reference has already listed an empty block of this name. It is part of the
         // state before the command, so undo must keep it listed while redo fills it again.
         YM_Block* b = nullptr;
         return api_ym_create_block(b, "later", kP) && api_ym_create_rect(0, 0, 1, 1) != 0 &&
                api_ym_end_block(b);
       }},
      {"block of copies",
       [] {
         group_members().remove_all();
         group_members().add(as<void>(api_ym_create_circle(3, 3, 1)));
       },
       [] { return api_ym_create_block("copies", "", Gx_Pt(1, 1, 0), group_members()) != 0; }},
      {"block of copies filling an empty block",
       [] {
         // The empty block and the reference that shows it exist before the command, so here too
         // undo may take back only the filling.
         api_ym_create_insert("copies later", Gx_Pt(), 1, 1, 1, 0, true);
         group_members().remove_all();
         group_members().add(as<void>(api_ym_create_circle(3, 3, 1)));
       },
       [] {
         return api_ym_create_block("copies later", "", Gx_Pt(1, 1, 0), group_members()) != 0;
       }},
      {"insert", nullptr,
       [] {
         YM_Insert* i = nullptr;
         // No block has this name yet, so the creator makes one along with the reference, and undo
         // must remove both.
         return api_ym_create_insert(i, kP, 1, 1, 1, 0, "made by the insert");
       }},
      {"insert added", nullptr,
       [] { return api_ym_create_insert("added", Gx_Pt(), 2, 2, 1, 1, true) != 0; }},
  };
}

INSTANTIATE_TEST_SUITE_P(Creators, Undo_Table, ::testing::ValuesIn(undo_cases()),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "point ref" becomes point_ref. The cast is needed because
                           // isalnum is undefined for a negative char.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace

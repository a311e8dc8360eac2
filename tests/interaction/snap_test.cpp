// Snapping: the ranking rule in every arrival order, the snap point of the best candidate,
// the reach of the box test, locked entities and images, clicked points, the four aids,
// the entity queue, relations kept across searches, the tolerance, api_get_snap_pos, and
// entities that leave the drawing.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "entities/ym_circle.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_relation.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/interaction/session.h"

namespace tools_test {
namespace {

// A tool whose search can be run at a drawing point directly.
class Snap_Tool : public YM_Mouse_Tool {
 public:
  // Snapping is started at construction, so a test can call at() straight away without first
  // playing a message.
  explicit Snap_Tool(YM_Operation* op) : YM_Mouse_Tool(4, YM_String("snap"), op) { snap_start(); }
  using YM_Mouse_Tool::highlight_relation;
  // Runs one search in drawing coordinates, past the screen conversion and the event handling that
  // play() goes through. The cursor is set first because the aids read it from the tool:
  // add_hor_relation() and add_ver_relation() take no point.
  void at(const Gx_Pt& p) {
    set_cursor(p);
    process_snap(p);
  }
};

class Snap_Test : public Session_Fixture {
 protected:
  // An aperture of 4 pixels at the default scale of 1 gives a tolerance of 4 drawing units, and
  // the distances in the tests are chosen around that number. The tool enters the operation's tool
  // list when it is constructed, so the fixture keeps a plain pointer and does not delete it.
  void SetUp() override {
    Session_Fixture::SetUp();
    op().settings().set_long_val(ym_long_key::kSnapAperture, 4);
    tool = new Snap_Tool(&op());
  }
  // Takes the low and the high corner and hands Gx_Rect the top left and bottom right ones, with y
  // growing upward: box(0, 0, 10, 10) becomes (0, 10) and (10, 0).
  static Gx_Rect box(double x0, double y0, double x1, double y1) {
    return Gx_Rect(Gx_Pt(x0, y1, 0), Gx_Pt(x1, y0, 0));
  }
  Snap_Tool* tool = nullptr;
};

// One pair of competing hits. A type of 0xFFFF is a marker for the test body, which then makes the
// probe report a hit without writing a type.
struct Rank_Case {
  const char* name;
  int type_a;
  Gx_Pt at_a;
  int type_b;
  Gx_Pt at_b;
  bool a_wins;
};
// Test names show the case, not its bytes.
void PrintTo(const Rank_Case& c, std::ostream* os) {
  *os << c.name;
}

// a and b both in reach of the cursor at (0, 0); each order of arrival gives the same best.
const Rank_Case kRanks[] = {
    {"end beats nearer curve point", 14, Gx_Pt(3, 0, 0), 53, Gx_Pt(1, 0, 0), true},
    {"same type: strictly nearer wins", 14, Gx_Pt(1, 0, 0), 14, Gx_Pt(2, 0, 0), true},
    {"smaller type wins when also nearer", 13, Gx_Pt(1, 0, 0), 51, Gx_Pt(2, 0, 0), true},
    {"no type written ranks last", 0xFFFF, Gx_Pt(0.5, 0, 0), 53, Gx_Pt(3, 0, 0), false},
};

class Snap_Rank_Test : public Snap_Test, public ::testing::WithParamInterface<Rank_Case> {};

// For the first row, a is type 14 at distance 3 and b is type 53 at distance 1. Both are inside
// the tolerance of 4, the smaller type wins despite the greater distance, and the snap point is
// (3, 0).
TEST_P(Snap_Rank_Test, BestIsTheSameInEitherOrderAndGivesTheSnapPoint) {
  const Rank_Case& c = GetParam();
  for (bool a_first : {true, false}) {
    // Only the display list is emptied. The probes of the first round stay in the drawing, but the
    // search goes by what is displayed, so the second round sees just its own pair.
    view().display_list().remove_all();
    Pick_Probe* a = nullptr;
    Pick_Probe* b = nullptr;
    // The display list keeps the order of these calls, so calling make for a or b first sets the
    // order in which the search meets them.
    auto make = [&](int type, const Gx_Pt& at) {
      Pick_Probe* p = shown_probe(box(-5, -5, 5, 5), type, at);
      if (type == 0xFFFF) p->write_type = false;
      return p;
    };
    if (a_first) {
      a = make(c.type_a, c.at_a);
      b = make(c.type_b, c.at_b);
    } else {
      b = make(c.type_b, c.at_b);
      a = make(c.type_a, c.at_a);
    }
    // One tool serves both rounds, so its search is restarted to keep the first round's result
    // from deciding the second.
    tool->snap_restart();
    tool->at(Gx_Pt(0, 0, 0));
    // Both probes must have produced a relation, or the winner would be best merely for lack of a
    // rival. The loser stays in the list behind it.
    ASSERT_EQ(tool->relation_list().get_count(), 2) << c.name;
    YM_Relation* best = tool->get_relation();
    Pick_Probe* winner = c.a_wins ? a : b;
    EXPECT_EQ(best->entity(), winner) << c.name << (a_first ? " (a first)" : " (b first)");
    EXPECT_EQ(tool->snap_pos(), winner->at) << c.name << ": the snap point is the best's";
  }
}

INSTANTIATE_TEST_SUITE_P(Ranking, Snap_Rank_Test, ::testing::ValuesIn(kRanks),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in a parameter
                           // name, so "same type: strictly nearer wins" becomes
                           // "same_type__strictly_nearer_wins".
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ' || ch == ':') ch = '_';
                           return n;
                         });

// Both probes have type 14 and lie at distance 1, so neither type nor distance separates them. A
// later hit must be strictly better to move to the front.
TEST_F(Snap_Test, ATieKeepsTheFirstFoundInFront) {
  Pick_Probe* first = shown_probe(box(-5, -5, 5, 5), 14, Gx_Pt(1, 0, 0));
  shown_probe(box(-5, -5, 5, 5), 14, Gx_Pt(-1, 0, 0));
  tool->at(Gx_Pt(0, 0, 0));
  EXPECT_EQ(tool->get_relation()->entity(), first);
}

TEST_F(Snap_Test, TheBoxTestReachesExactlyTheToleranceOutside) {
  // Tolerance 4 drawing units (4 pixels at scale 1).
  Pick_Probe* probe = shown_probe(box(0, 0, 10, 10), 14, Gx_Pt(10, 10, 0));
  // The probe counts a call before it measures the distance, so picks shows whether the box test
  // let the cursor through. Here it did, although pick itself reports no hit: the distance from
  // (14, 10) to (10, 10) is 4, which is not strictly below the tolerance.
  tool->at(Gx_Pt(14, 10, 0));
  EXPECT_EQ(probe->picks, 1) << "exactly tol outside the box still reaches pick";
  // Now 4.01 outside the box, so pick is not called and the count stays at 1.
  tool->at(Gx_Pt(14.01, 10, 0));
  EXPECT_EQ(probe->picks, 1);
  EXPECT_EQ(tool->get_relation(), nullptr);
  probe->general().visibility(false);
  // The cursor sits exactly on the probe's point, which leaves invisibility as the only reason for
  // the unchanged count.
  tool->at(Gx_Pt(10, 10, 0));
  EXPECT_EQ(probe->picks, 1) << "an invisible entity is not picked";
}

TEST_F(Snap_Test, LockedEntitiesNeedTheirSwitchAndImagesAKey) {
  Pick_Probe* locked = shown_probe(box(0, 0, 10, 10), 14, Gx_Pt(10, 10, 0));
  locked->general().lock(true);
  // The cursor is 1 unit from the probe's point, well within 4, so only the lock can keep it from
  // being found.
  tool->at(Gx_Pt(10, 9, 0));
  EXPECT_EQ(tool->get_relation(), nullptr);
  // The same point is searched again after the switch is set, which works because the setting
  // takes effect on the next search without a restart.
  op().settings().set_bool_val(ym_switch_key::kSnapLockedLayers, 1);
  tool->at(Gx_Pt(10, 9, 0));
  ASSERT_NE(tool->get_relation(), nullptr);

  // The locked probe is now snappable, so it has to leave the display list before the image is
  // tested alone.
  view().display_list().remove_all();
  Pick_Probe* image = shown_probe(box(0, 0, 10, 10), 13, Gx_Pt(0, 0, 0), YM_Object::kIdImage);
  op().image_snap_needs_key(true);
  tool->at(Gx_Pt(0, 1, 0));
  EXPECT_EQ(tool->get_relation(), nullptr);
  // at() bypasses play(), which would press and release keys itself, so the key is held by hand
  // around the search and released before anything else runs.
  ym_win::set_key_down(VK_CONTROL, true);
  tool->at(Gx_Pt(0, 1, 0));
  ym_win::set_key_down(VK_CONTROL, false);
  ASSERT_NE(tool->get_relation(), nullptr);
  EXPECT_EQ(tool->get_relation()->entity(), image);
  // Shift held, through a played message.
  tool->snap_restart();
  // Client (20, 19) is drawing (0, 1), 1 unit from the image's point. play() holds Shift for this
  // message only, and the restart before it separates this search from the one made with Control.
  play({{WM_MOUSEMOVE, 20, 19, 0, {VK_SHIFT}}});
  EXPECT_NE(tool->get_relation(), nullptr);
}

// The cursor is about 0.71 from both the probe's point (8, 8) and the clicked point (9, 9), and
// the clicked one gives the snap point. The other clicked point, (30, 30), is out of reach and
// does not disturb this.
TEST_F(Snap_Test, AClickedPointCapturesTheCursor) {
  shown_probe(box(0, 0, 10, 10), 53, Gx_Pt(8, 8, 0));
  tool->pos_list().add(Gx_Pt(30, 30, 0));
  tool->pos_list().add(Gx_Pt(9, 9, 0));
  tool->at(Gx_Pt(8.5, 8.5, 0));
  EXPECT_EQ(tool->snap_pos(), Gx_Pt(9, 9, 0));
  EXPECT_EQ(tool->get_relation()->type(), 53) << "the relations stay";
}

TEST_F(Snap_Test, HorizontalAndVerticalAids) {
  op().settings().set_long_val(ym_long_key::kSnapAperture, 1);
  view().zoom_transf(scale_transf(100));  // tol = 1 pixel = 0.01 drawing units
  view().compute_transf();
  shown_probe(box(100, 100, 101, 101), 14, Gx_Pt(100, 100, 0));  // out of reach
  tool->pos_list().add(Gx_Pt(0, 0, 0));
  op().settings().set_snap_val(ym_snap_key::kHorizontalAid, 1);
  // The cursor is 0.001 above the clicked point's height, within 0.01, so y becomes 0 while x
  // keeps the cursor's 5.
  tool->at(Gx_Pt(5, 0.001, 0));
  EXPECT_EQ(tool->snap_pos(), Gx_Pt(5, 0, 0));
  // From here the aids are called one at a time, without a search. At y = 1 the cursor is far
  // beyond 0.01 from the horizontal through the clicked point.
  tool->set_cursor(Gx_Pt(5, 1, 0));
  EXPECT_FALSE(tool->add_hor_relation());
  // The result of add_ver_relation() says that there was a clicked point to work from, not that
  // the cursor was moved. Callers that need to know must look at the snap point.
  EXPECT_TRUE(tool->add_ver_relation()) << "true even out of tolerance";
  EXPECT_EQ(tool->snap_pos(), Gx_Pt(5, 1, 0));
  // 0.005 is within 0.01, so this time x is replaced by the clicked point's 0 and y stays.
  tool->set_cursor(Gx_Pt(0.005, 1, 0));
  EXPECT_TRUE(tool->add_ver_relation());
  EXPECT_EQ(tool->snap_pos(), Gx_Pt(0, 1, 0));
  // All three aids start from a clicked point, so with an empty list each reports false.
  tool->clear_pos_list();
  EXPECT_FALSE(tool->add_hor_relation());
  EXPECT_FALSE(tool->add_ver_relation());
  EXPECT_FALSE(tool->add_prepe_relation());
}

TEST_F(Snap_Test, ExtensionAndPerpendicularAidsFollowQueuedLinesAndDrawHints) {
  op().settings().set_long_val(ym_long_key::kBackgroundColor, 0);
  // The window is filled with the background colour and its pixels are kept, so that the last
  // check can tell whether erasing the hints brings back exactly this picture.
  fill_window(0);
  const auto before = pixels();
  // The line enters the display list but is not painted, so changes in the window's pixels come
  // from the hints alone.
  YM_Drawable* line = shown_line(Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0));
  tool->at(Gx_Pt(5, 1, 0));  // on the line: queued
  ASSERT_EQ(tool->queue_list().get_count(), 1);
  tool->at(Gx_Pt(30, 50, 0));  // off it: the line snapped to before is left out once more
  op().settings().set_snap_val(ym_snap_key::kExtensionAid, 1);
  // The cursor is 3 units from the line's extension along y = 0, within 4, and projects to (25,
  // 0). That point is 15 from the end (10, 0) and 25 from the start, so the hint goes to the end.
  tool->at(Gx_Pt(25, 3, 0));
  EXPECT_EQ(tool->snap_pos(), Gx_Pt(25, 0, 0)) << "onto the line's extension";
  ASSERT_EQ(tool->hint_rubber().old_list().get_count(), 1);
  auto* hint = static_cast<YM_Rubber_Line*>(tool->hint_rubber().old_list().head->data);
  EXPECT_EQ(hint->second(), Gx_Pt(10, 0, 0)) << "toward the nearer end";
  EXPECT_EQ(hint->pen_style(), 2) << "hints are drawn dashed";
  EXPECT_EQ(op().settings().get_short_val(ym_short_key::kRubberPenStyle), 0) << "restored";
  EXPECT_NE(pixels(), before);
  tool->at(Gx_Pt(-20, 2, 0));
  // The hint is fetched from the list again because the last search replaced the earlier one. Seen
  // from x = -20, the start is 20 away and the end 30.
  hint = static_cast<YM_Rubber_Line*>(tool->hint_rubber().old_list().head->data);
  EXPECT_EQ(hint->second(), Gx_Pt(0, 0, 0)) << "the start is strictly nearer";

  op().settings().set_snap_val(ym_snap_key::kExtensionAid, 0);
  op().settings().set_snap_val(ym_snap_key::kPerpendicularAid, 1);
  // The horizontal and vertical aids (on by default) stay out of the way.
  op().settings().set_snap_val(ym_snap_key::kHorizontalAid, 0);
  op().settings().set_snap_val(ym_snap_key::kVerticalAid, 0);
  tool->pos_list().add(Gx_Pt(4, 20, 0));
  // The perpendicular from (4, 20) meets the line at (4, 0), and the cursor is 1 unit beside it,
  // so x becomes 4 and y stays 30. The line itself is 30 units away and cannot be hit directly.
  tool->at(Gx_Pt(5, 30, 0));
  EXPECT_EQ(tool->snap_pos(), Gx_Pt(4, 30, 0)) << "onto the perpendicular from the last point";
  ASSERT_EQ(tool->hint_rubber().old_list().get_count(), 1);
  auto* foot = static_cast<YM_Rubber_Point*>(tool->hint_rubber().old_list().head->data);
  EXPECT_EQ(foot->point(), Gx_Pt(4, 0, 0));
  EXPECT_EQ(foot->marker_style(), 2);
  // A last clicked point on the line has no perpendicular: the line is skipped.
  tool->pos_list().add(Gx_Pt(7, 0, 0));
  // The foot would coincide with the clicked point (7, 0), leaving a direction of zero length,
  // which must not reach the snap point as a NaN. The earlier click at x = 4 is only 3.5 away and
  // would attract the cursor if it still counted, so this also shows that the last click alone is
  // used.
  tool->at(Gx_Pt(7.5, 30, 0));
  EXPECT_EQ(tool->snap_pos(), Gx_Pt(7.5, 30, 0));
  EXPECT_TRUE(std::isfinite(tool->snap_pos().x));
  tool->snap_stop();
  // gtest evaluates the streamed text only when the comparison fails, so the window is dumped only
  // then.
  EXPECT_EQ(pixels(), before) << "the hints erase " << dump_window("hints");
  (void)line;
}

TEST_F(Snap_Test, TheQueueKeepsTheLastThreeEntitiesHit) {
  std::vector<Pick_Probe*> probes;
  // The boxes start 20 units apart and are 1 wide, so with a tolerance of 4 each cursor position
  // below reaches exactly one probe.
  for (int i = 0; i < 4; ++i)
    probes.push_back(shown_probe(box(i * 20, 0, i * 20 + 1, 1), 14, Gx_Pt(i * 20, 0, 0)));
  for (int i = 0; i < 4; ++i) tool->at(Gx_Pt(i * 20, 0.5, 0));
  // The queue holds probes 1, 2 and 3 at this point. Queueing probe 3 a second time would push out
  // probe 1, and the check of the head would find probe 2.
  tool->at(Gx_Pt(60, 0.5, 0));  // again: not queued twice
  ASSERT_EQ(tool->queue_list().get_count(), 3);
  EXPECT_EQ(tool->queue_list().head->data, probes[1]) << "the oldest went";
}

TEST_F(Snap_Test, TheSameBestSnapKeepsTheRelationsInForce) {
  shown_probe(box(0, 0, 10, 10), 14, Gx_Pt(10, 10, 0));
  tool->at(Gx_Pt(10, 9, 0));
  YM_Relation* kept = tool->get_relation();
  // The distance changes from 1 to about 1.12, but the entity and the type do not. The pointer
  // comparison shows that the relation object itself survives, not an equal new one.
  tool->at(Gx_Pt(9, 9.5, 0));
  EXPECT_EQ(tool->get_relation(), kept) << "same entity and type: the old relation stays";
  tool->at(Gx_Pt(50, 50, 0));
  EXPECT_EQ(tool->get_relation(), nullptr) << "nothing near: the relations go";
}

TEST_F(Snap_Test, ToleranceFollowsApertureAndZoomAndRejectsBadValues) {
  EXPECT_EQ(api_ym_get_snap_tol(), 0.0) << "no recording operation";
  g_Undo_Redo_operation = &op();
  EXPECT_DOUBLE_EQ(api_ym_get_snap_tol(), 4.0);
  // The aperture is in pixels, so zooming in shrinks the tolerance: 4 pixels at scale 4 are 1
  // drawing unit.
  view().zoom_transf(scale_transf(4));
  view().compute_transf();
  EXPECT_DOUBLE_EQ(api_ym_get_snap_tol(), 1.0);
  for (long aperture : {0L, -5L}) {
    op().settings().set_long_val(ym_long_key::kSnapAperture, aperture);
    EXPECT_EQ(api_ym_get_snap_tol(), 0.0) << aperture;
  }
  // With a 64-bit long this is about 9.2e18 pixels, or 2.3e18 units at scale 4. The tolerance must
  // stay a large positive number and not wrap around.
  op().settings().set_long_val(ym_long_key::kSnapAperture, std::numeric_limits<long>::max());
  EXPECT_GT(api_ym_get_snap_tol(), 1e17);
  shown_probe(box(0, 0, 10, 10), 14, Gx_Pt(10, 10, 0));
  tool->at(Gx_Pt(1e6, -1e6, 0));
  EXPECT_NE(tool->get_relation(), nullptr) << "a huge aperture reaches far";
  op().settings().set_long_val(ym_long_key::kSnapAperture, 0);
  // The cursor is exactly on the probe's point, but a distance of 0 is not below a tolerance of 0.
  tool->at(Gx_Pt(10, 10, 0));
  EXPECT_EQ(tool->get_relation(), nullptr) << "aperture 0: nothing is strictly nearer";
  // The operation is still registered in the global, so this covers the case of an operation
  // without a view.
  op().close_drawing();
  EXPECT_EQ(api_ym_get_snap_tol(), 0.0) << "no view";
}

TEST_F(Snap_Test, SnapPositionForTheHost) {
  Pick_Probe* centre = shown_probe(box(0, 0, 10, 10), 16, Gx_Pt(5, 5, 0));
  Gx_Pt snapped(-1, -1, 0);
  int type = -1;
  Gx_Void_List entities;
  // The result tells whether an entity was handed over, not whether a snap was found: for a centre
  // it is false although the point and the type are written.
  EXPECT_FALSE(api_get_snap_pos(view(), Gx_Pt(5, 6, 0), snapped, type, entities));
  EXPECT_EQ(snapped, Gx_Pt(5, 5, 0)) << "a centre snap writes its point";
  EXPECT_EQ(type, 16);
  EXPECT_TRUE(entities.is_empty());
  EXPECT_EQ(tool->get_snap_entity(), nullptr);
  // Only the type changes. With the same probe and cursor, 14 now yields true and the entity.
  centre->type = 14;
  EXPECT_TRUE(api_get_snap_pos(view(), Gx_Pt(5, 6, 0), snapped, type, entities));
  EXPECT_EQ(type, 14);
  ASSERT_EQ(entities.get_count(), 1);
  EXPECT_EQ(entities.head->data, centre);
  EXPECT_EQ(op().mousetool_list().get_count(), 1) << "the temporary tool is gone";
  // The output is set back to a value no snap here gives, so that an untouched argument can be
  // recognised.
  snapped = Gx_Pt(-1, -1, 0);
  EXPECT_FALSE(api_get_snap_pos(view(), Gx_Pt(50, 50, 0), snapped, type, entities));
  EXPECT_EQ(snapped, Gx_Pt(-1, -1, 0)) << "nothing found: nothing written";
  YM_Draw_Render loose;
  EXPECT_FALSE(api_get_snap_pos(loose, Gx_Pt(5, 6, 0), snapped, type, entities));
}

// Forgotten alone (forget_entity) or among others in one call (forget_entities).
class Snap_Forget : public Snap_Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Snap_Forget, AnEntityLeavingTheDrawingLeavesTheSnappingState) {
  Pick_Probe* probe = shown_probe(box(0, 0, 10, 10), 14, Gx_Pt(10, 10, 0));
  Pick_Probe* stays = shown_probe(box(40, 40, 50, 50), 14, Gx_Pt(50, 50, 0));
  if (!view().display_list().contains(stays)) view().display_list().add(stays);
  op().selection().add(probe);
  op().selection().add(stays);
  // The cursor is 1 unit from the first probe and far from the second, so the relation and the
  // queue hold only the entity about to leave.
  tool->at(Gx_Pt(10, 9, 0));
  // Puts a mark into the hint feedback; without it the later check that the list is empty would
  // prove nothing.
  tool->highlight_relation();
  ASSERT_NE(tool->get_relation(), nullptr);
  if (GetParam())
    op().forget_entities({probe});
  else
    op().forget_entity(probe);
  EXPECT_EQ(tool->get_relation(), nullptr);
  EXPECT_TRUE(tool->queue_list().is_empty());
  EXPECT_FALSE(view().display_list().contains(probe));
  EXPECT_TRUE(tool->hint_rubber().old_list().is_empty()) << "its highlight went too";
  EXPECT_FALSE(op().selection().contains(probe));
  EXPECT_TRUE(op().selection().contains(stays)) << "only what leaves is forgotten";
  EXPECT_TRUE(view().display_list().contains(stays));
  // The probe is deleted only after the tools, view and selection have forgotten it and the
  // drawing has dropped it, so no list keeps its address.
  drawing().open_obj_list().remove(probe);
  delete probe;
  tool->at(Gx_Pt(10, 9, 0));  // reads nothing freed (ASan)
  EXPECT_EQ(tool->get_relation(), nullptr);
  op().selection().remove_all();
}
INSTANTIATE_TEST_SUITE_P(Ways, Snap_Forget, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "as_a_set" : "alone"; });

// Undo removes the line a session made; the tool's relations, queue and hints about it
// and the view's display list must not keep it (the history frees it later).
TEST_F(Snap_Test, UndoAndRedoDropReferencesToWhatTheyRemove) {
  auto* line_tool = new Line_Tool(&op());
  line_tool->snap_start();
  play({{WM_LBUTTONDOWN, 20, 20}, {WM_MOUSEMOVE, 50, 20}, {WM_LBUTTONDOWN, 50, 20}});
  ASSERT_NE(line_tool->made, nullptr);
  // Line_Tool adds its line to the drawing only. The repaint brings it into the display list,
  // where the search can find it.
  repaint();
  // Client (49, 21) is drawing (29, -1), about 1.4 from the line's end at (30, 0).
  play({{WM_MOUSEMOVE, 49, 21}});
  ASSERT_NE(line_tool->get_relation(), nullptr);
  EXPECT_EQ(line_tool->get_snap_entity(), line_tool->made);
  Gx_Void_List touched;
  op().undo(touched);
  EXPECT_EQ(line_tool->get_relation(), nullptr);
  EXPECT_TRUE(line_tool->queue_list().is_empty());
  EXPECT_TRUE(view().display_list().is_empty());
  EXPECT_TRUE(line_tool->is_snap()) << "snapping stays on";
  op().rec_cmd_begin("other");  // drops the redo step: the line is freed
  op().rec_cmd_end();
  // The same cursor position as before the undo. The line has been freed by now, so a reference
  // left in the tool or the view would be read here.
  play({{WM_MOUSEMOVE, 49, 21}});
  EXPECT_EQ(line_tool->get_relation(), nullptr);
}

// The hub's own deletion takes the entity out of the tools too: a line deleted (and, with
// no command open, freed at once) while a tool snaps to it is never read again.
TEST_F(Snap_Test, DeletionThroughTheHubLeavesTheSnappingState) {
  auto* line_tool = new Line_Tool(&op());
  line_tool->snap_start();
  play({{WM_LBUTTONDOWN, 20, 20}, {WM_MOUSEMOVE, 50, 20}, {WM_LBUTTONDOWN, 50, 20}});
  ASSERT_NE(line_tool->made, nullptr);
  repaint();
  play({{WM_MOUSEMOVE, 49, 21}});
  ASSERT_EQ(line_tool->get_snap_entity(), line_tool->made);
  ASSERT_TRUE(op().delete_object(line_tool->made));
  // The tool's own pointer would dangle after the deletion, so the test clears it by hand.
  line_tool->made = nullptr;
  EXPECT_EQ(line_tool->get_relation(), nullptr);
  EXPECT_TRUE(line_tool->queue_list().is_empty());
  EXPECT_TRUE(line_tool->hint_rubber().old_list().is_empty());
  play({{WM_MOUSEMOVE, 49, 21}, {WM_MOUSEMOVE, 30, 25}});  // reads nothing freed (ASan)
  EXPECT_EQ(line_tool->get_relation(), nullptr);
}

// The same rule with the engine's own entities: a line's end beats a nearer point on a
// circle whichever is painted first; a circle's centre is snapped to but has no entity
// for the host.
TEST_F(Snap_Test, LineEndBeatsCircleInEitherOrderAndCentreSnapsHaveNoEntity) {
  for (bool line_first : {true, false}) {
    view().display_list().remove_all();
    auto* line = new YM_Line(Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0));
    auto* circle = new YM_Circle(Gx_Pt(17, 0, 0), 6.0);
    // These entities are made directly and not through add_line(), so they are built here before
    // they are shown.
    for (YM_Drawable* e : {static_cast<YM_Drawable*>(line), static_cast<YM_Drawable*>(circle)}) {
      e->general().layer(nullptr);
      e->build_draw();
    }
    if (line_first) {
      show(add(line));
      show(add(circle));
    } else {
      show(add(circle));
      show(add(line));
    }
    tool->snap_restart();
    tool->at(Gx_Pt(11, 1, 0));  // 0.08 from the circle, 1.4 from the line's end
    // Each entity gives one relation, so the line's end really competes with the circle.
    ASSERT_EQ(tool->relation_list().get_count(), 2) << line_first;
    EXPECT_EQ(tool->get_relation()->type(), 14) << line_first;
    EXPECT_EQ(tool->get_snap_entity(), line);
    EXPECT_EQ(tool->snap_pos(), Gx_Pt(10, 0, 0));

    Gx_Pt snapped;
    int type = 0;
    Gx_Void_List entities;
    // The cursor is 1 unit from the centre but 5 from the curve and about 7.1 from the line's end,
    // so with a tolerance of 4 only the centre is in reach.
    EXPECT_FALSE(api_get_snap_pos(view(), Gx_Pt(17, 1, 0), snapped, type, entities));
    EXPECT_EQ(type, 16);
    EXPECT_EQ(snapped, Gx_Pt(17, 0, 0));
    EXPECT_TRUE(entities.is_empty());
  }
}

TEST_F(Snap_Test, RelationMarksOutlineLinesAndChains) {
  YM_Line line(Gx_Pt(0, 0, 0), Gx_Pt(10, 0, 0));
  YM_Lines chain(3);
  chain.edge()[1] = Gx_Pt(5, 5, 0);
  chain.edge()[2] = Gx_Pt(9, 0, 0);
  // Neither a line nor a chain, so it adds no outline: three entities leave two marks in the list.
  view_test::Probe other(box(0, 0, 1, 1), YM_Object::kIdCircle);
  YM_Rubber rubber;
  rubber.draw_begin();
  for (YM_Drawable* e : {static_cast<YM_Drawable*>(&line), static_cast<YM_Drawable*>(&chain),
                         static_cast<YM_Drawable*>(&other)}) {
    // The relations live for one pass of the loop while the entities are locals of the test, so a
    // relation must refer to its entities without deleting them.
    YM_Relation r(14, &drawing());
    r.ent_list().add(e);
    r.add_draw_note_to_rubber(rubber);
    // The copy names the same entity through separate list nodes, so either relation can be
    // destroyed without harming the other.
    YM_Relation copy(r);
    EXPECT_EQ(copy.entity(), e);
    EXPECT_NE(copy.ent_list().head, r.ent_list().head) << "a copy has its own list nodes";
  }
  YM_Relation().add_draw_note_to_rubber(rubber);  // no entity: nothing
  ASSERT_EQ(rubber.new_list().get_count(), 2);
  auto* first = static_cast<YM_Rubber_Lines*>(rubber.new_list().head->data);
  auto* second = static_cast<YM_Rubber_Lines*>(rubber.new_list().tail->data);
  ASSERT_EQ(first->count(), 2);
  EXPECT_EQ(first->points()[1], Gx_Pt(10, 0, 0));
  ASSERT_EQ(second->count(), 3);
  EXPECT_EQ(second->points()[1], Gx_Pt(5, 5, 0));
  // The mark must stay valid when the entity's vertices change or go, so it cannot point into the
  // chain's own array.
  EXPECT_NE(second->points(), chain.edge().points) << "the vertices are copied";
  EXPECT_EQ(second->colour(), 0x00FF00);
  EXPECT_EQ(second->pen_style(), 0);
  EXPECT_EQ(second->pen_width(), 0);
  rubber.reset();
  rubber.draw_begin();
  rubber.draw_end();
}

}  // namespace
}  // namespace tools_test

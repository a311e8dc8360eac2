// Display nodes: colour rule, ids, painting on a recording DC and into a surface, boxes,
// picking, moving, and the ownership of node trees and node lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_line_type.h"
#include "core/ym_setting_keys.h"
#include "entities/ym_draw_image.h"
#include "entities/ym_draw_lines_set.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_list.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_draw_nodes.h"
#include "entities/ym_draw_point.h"
#include "entities/ym_draw_solid.h"
#include "entities/ym_draw_solids.h"
#include "entities/ym_draw_trans.h"
#include "platform/gx/gx_qdc.h"
#include "platform/image/ximage.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "tests/entities/entity_fixture.h"

// Counts heap allocations while a test asks for it, to show that painting allocates
// nothing per node once its buffers have grown.
namespace {
// The counter moves only while the flag below is true, so a test can leave setup and checks out of
// the measurement. Both are plain variables without locking, so a count is meaningful only while
// no other thread allocates.
long g_allocations = 0;
bool g_count_allocations = false;
}  // namespace

// This replaces the global operator new for the whole test program. The standard array form
// forwards to it by default, so growth of vectors and strings is counted as well as single
// objects.
void* operator new(std::size_t n) {
  if (g_count_allocations) ++g_allocations;
  // malloc(0) may return null, which would look like exhausted memory here, so a request for zero
  // bytes is turned into one byte. Only a real failure reaches the throw.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory now comes from malloc, so the matching delete has to be replaced as well and hand it to
// free.
void operator delete(void* p) noexcept {
  std::free(p);
}
// Compilers with sized deallocation call this form when they know the object's size. It must
// release in the same way as the unsized form.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using entity_test::Entity_Fixture;
using entity_test::rgb;

// A bare entity to own nodes in tests: no geometry of its own.
class Test_Entity : public YM_Drawable {
 public:
  YM_ID object_id() const override { return static_cast<YM_ID>(9999); }
  YM_Type object_type() const override { return kTypeGeom; }
};

// A node that counts its destruction and its picks, for ownership and pick order.
struct Probe_Node : YM_Draw_Node {
  // Both counters belong to the test and are reached through pointers, so they must outlive the
  // node. Null means that the event is not counted.
  int* deaths;
  int* picks;
  bool hit;
  Gx_Pt answer;
  Probe_Node(int* d, int* p = nullptr, bool h = false, Gx_Pt a = {})
      : deaths(d), picks(p), hit(h), answer(a) {}
  ~Probe_Node() override {
    if (deaths) ++*deaths;
  }
  Draw_Node_ID draw_node_id() const override { return kDrawPoint; }
  // The cursor and the tolerance are ignored; the answer is fixed by the constructor. snapped is
  // written only on a hit, and picks goes up on a miss too, so a test can see how many children
  // were asked.
  bool pick(const Gx_Pt&, Gx_Pt& snapped, double) const override {
    if (picks) ++*picks;
    if (hit) snapped = answer;
    return hit;
  }
};

// calls holds only what the node itself did, and before and after enclose its draw alone. Equal
// counts therefore mean that the node deleted every GDI object it created.
struct Dc_Run {
  std::vector<ym_win::GdiRecord> calls;
  ym_win::BitmapPixels pixels;  // starts white
  ym_win::GdiCounts before, after;
};

// Paints a node onto a recording DC (with a backing bitmap) whose selected pen is a
// one-pixel black pen, as a caller's pen of direct drawing.
Dc_Run paint_dc(const YM_Draw_Node& node, const Gx_Tran& view, int w = 16, int h = 16) {
  Dc_Run out;
  HDC dc = ym_win::create_recording_dc(w, h);
  HPEN pen = CreatePen(PS_SOLID, 1, 0x000000);
  HGDIOBJ old = SelectObject(dc, pen);
  // Creating the recording DC and selecting the pen come first and are cleared here, so the
  // helper's own SelectObject never shows up in the call lists that tests compare exactly.
  ym_win::clear_recorded_calls(dc);
  out.before = ym_win::gdi_counts();
  node.draw(dc, view);
  out.after = ym_win::gdi_counts();
  out.calls = ym_win::recorded_calls(dc);
  out.pixels = ym_win::dc_pixels(dc);
  EXPECT_EQ(ym_win::selected_objects(dc).pen, pen) << "the caller's pen is not back";
  // The old pen goes back before DeleteObject because GDI does not delete a pen properly while it
  // is selected into a DC. Calls and pixels were copied out above, so this last selection is not
  // in the result either.
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteDC(dc);
  return out;
}

// A picture for a failure message: written as a PNG only when a failing assertion
// streams it.
struct Pic {
  // Both members are borrowed pointers. The picture must still exist when the assertion streams
  // the Pic, which is why tests build it next to the run it shows.
  const char* name;
  const ym_win::BitmapPixels* pixels;
};
// Streaming has a side effect, since dump is called here. googletest evaluates the streamed
// operands of an assertion only when it fails, so passing tests skip this work.
std::ostream& operator<<(std::ostream& os, const Pic& p) {
  return os << "actual picture: " << entity_test::dump(p.name, *p.pixels);
}

std::vector<std::string> names(const std::vector<ym_win::GdiRecord>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.name);
  return out;
}

std::vector<POINT> pts_of(const ym_win::GdiRecord& r) {
  return r.points;
}

// POINT has no operator==, so the vectors are compared by hand. Length and order both count: the
// same corners listed from another start are a mismatch.
bool same_points(const std::vector<POINT>& a, const std::vector<POINT>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

// The counterpart of Dc_Run for the surface route. There is no call list here, so tests judge by
// pixels, object counts and the colour state left behind.
struct Surface_Run {
  ym_win::BitmapPixels pixels;
  ym_win::GdiCounts before_draw, after_draw;  // around the node's draw alone
  COLORREF color_after = 0;                   // the surface's drawing colour afterwards
  COLORREF pen_after = 0;                     // colour of the pen resting in its DC
};

// Derives from the entity fixture for its window and settings. Tests change the background through
// settings(), and paint_surface reads it again on each run.
class Draw_Node : public Entity_Fixture {
 protected:
  // Paints a node into a w x h surface of the fixture's window, filled with the
  // background colour, drawing colour preset to `preset`.
  Surface_Run paint_surface(const YM_Draw_Node& node, const Gx_Tran& view, int w = 16, int h = 16,
                            COLORREF preset = 0x808080) {
    Surface_Run out;
    Gx_Qdc q;
    q.set_hwnd(window());
    q.set_bk_color(static_cast<COLORREF>(settings().get_long_val(ym_long_key::kBackgroundColor)));
    q.SetDrawRect(0, 0, w, h);
    // Without a surface there is nothing to draw into, so the failure is recorded and a default
    // result goes back, with both colours still 0.
    if (!q.resize()) {
      ADD_FAILURE() << "no surface";
      return out;
    }
    // The preset differs from the node colours used in these tests. If color_after equals the
    // node's colour, the node must have set it during its draw.
    q.SetColor(preset, false);
    out.before_draw = ym_win::gdi_counts();
    node.draw(q, view);
    out.after_draw = ym_win::gdi_counts();
    out.color_after = q.GetColor();
    // GetObjectA returns the number of bytes it stored. pen_after is filled only when a whole
    // LOGPEN came back and stays 0 otherwise.
    LOGPEN lp{};
    if (GetObjectA(ym_win::selected_objects(q.GetDC()).pen, sizeof lp, &lp) == sizeof lp)
      out.pen_after = lp.lopnColor;
    out.pixels = ym_win::dc_pixels(q.GetDC());
    return out;
  }
  std::uint32_t bk() const { return background_pixel(); }
};

const Gx_Tran kId;  // drawing (x, y) is pixel (x, y)

// ---- colour rule ------------------------------------------------------------------

TEST_F(Draw_Node, BuildColorComplementsColoursWithin100OfTheBackground) {
  // The table treats colours as plain integers, not channel by channel. 0x00009D against 0x000100
  // is 157 - 256 = -99, closer than 100, so its complement 0xFFFF62 is stored; 0x00009C gives -100
  // and is kept.
  struct Case {
    long background;
    long colour;
    long stored;
  };
  const Case cases[] = {
      {0x000000, 0x000000, 0xFFFFFF},  // equal
      {0x000000, 0x000063, 0xFFFF9C},  // difference 99
      {0x000000, 0x000064, 0x000064},  // difference 100 keeps
      {0xFFFFFF, 0xFFFF9C, 0x000063},  // 99 below a white background
      {0xFFFFFF, 0xFFFF9B, 0xFFFF9B},  // 100 below
      {0x000100, 0x00009D, 0xFFFF62},  // negative difference -99
      {0x000100, 0x00009C, 0x00009C},  // -100 keeps
      {0x000000, 0x0000FF, 0x0000FF},  // red on black: far apart
  };
  for (const Case& c : cases) {
    // The background has to be set before the nodes are built, because the rule runs when a colour
    // is stored. Changing the background afterwards does not alter a stored colour.
    settings().set_long_val(ym_long_key::kBackgroundColor, c.background);
    const Gx_Pt two[2] = {{0, 0}, {1, 1}};
    YM_Draw_Lines_Set set(two, 2, c.colour, nullptr);
    YM_Draw_Lines_Sets sets(c.colour, nullptr);
    YM_Draw_Lines_Sets dashed(two, 2, c.colour, 1.0, nullptr, nullptr);
    YM_Draw_Solid solid(two, 2, c.colour, nullptr);
    YM_Draw_Trans trans(Gx_Tran(), nullptr, c.colour, nullptr);
    YM_Draw_Point point(Gx_Pt(), c.colour, nullptr);
    // This node starts with the default constructor and gets its colour through the setter, which
    // shows that the setter applies the same rule as the constructors.
    YM_Draw_Lines_Set written;
    written.color(c.colour);
    const YM_Draw_Node* all[] = {&set, &sets, &dashed, &solid, &trans, &point, &written};
    for (const YM_Draw_Node* n : all)
      EXPECT_EQ(n->color(), c.stored) << std::hex << "bk " << c.background << " colour " << c.colour
                                      << " kind " << n->draw_node_id();
  }
}

// Colour 0 equals the black background, so the rule would have turned it into 0xFFFFFF. These
// constructors store 0 without applying it, including the YM_Draw_Solids one that is handed a
// colour.
TEST_F(Draw_Node, DefaultConstructorsAndImagesKeepColourZeroEvenOnBlack) {
  settings().set_long_val(ym_long_key::kBackgroundColor, 0x000000);
  YM_Draw_Lines_Set a;
  YM_Draw_Lines_Sets b;
  YM_Draw_Solid c;
  YM_Draw_Nodes d;
  YM_Draw_Image e(nullptr, Gx_Pt(1, 1), 2, 2, 0, nullptr);
  YM_Draw_Solids f(nullptr, 0, 0x000000, 1.0, nullptr, nullptr);
  const YM_Draw_Node* all[] = {&a, &b, &c, &d, &e, &f};
  for (const YM_Draw_Node* n : all) EXPECT_EQ(n->color(), 0) << n->draw_node_id();
}

// A plain TEST, so no fixture installs an operation. The first assertion checks that precondition,
// since an operation left active by an earlier test would change the result. 0x000000 and 0x000010
// both lie within 100 of black and still come back unchanged.
TEST(Draw_Node_No_Operation, ColourIsKeptWithoutAnActiveOperation) {
  ASSERT_EQ(g_active_operation, nullptr);
  YM_Draw_Lines_Set set(nullptr, 0, 0x000000, nullptr);
  EXPECT_EQ(set.color(), 0x000000);
  set.color(0x000010);
  EXPECT_EQ(set.color(), 0x000010);
}

TEST_F(Draw_Node, IdsFollowTheKinds) {
  YM_Draw_Point p;
  YM_Draw_Lines_Set s;
  YM_Draw_Lines_Sets ss;
  YM_Draw_Solid so;
  YM_Draw_Solids sos;
  YM_Draw_Trans t;
  YM_Draw_Image im;
  YM_Draw_Nodes ns;
  // YM_Draw_Trans and YM_Draw_Image both answer 6, so the id alone does not tell them apart. Code
  // that casts a node by its id must not rely on 6 meaning one type.
  const std::pair<const YM_Draw_Node*, int> cases[] = {{&p, 1},   {&s, 2}, {&ss, 3}, {&so, 4},
                                                       {&sos, 5}, {&t, 6}, {&im, 6}, {&ns, 8}};
  for (const auto& [n, id] : cases) EXPECT_EQ(static_cast<int>(n->draw_node_id()), id);
}

TEST_F(Draw_Node, OwnerStatusMirrorAndLinksAreKept) {
  Test_Entity e;
  YM_Draw_Lines_Sets n(0x00FF00, &e);
  EXPECT_EQ(n.drawable(), &e);
  EXPECT_EQ(n.flag(), 0);
  n.flag(2);
  EXPECT_EQ(n.flag(), 2);
  // The box is made on request: until build_rect runs, rect() is null and diagonal_len() is 0.
  // Callers have to check for null.
  EXPECT_EQ(n.rect(), nullptr);
  EXPECT_EQ(n.diagonal_len(), 0.0);
}

// ---- painting onto a device context ---------------------------------------------------

TEST_F(Draw_Node, LinesSetOnDcUsesMoveLineForTwoPointsAndPolylineOtherwise) {
  const Gx_Pt two[] = {{1.9, 2.9}, {10.2, 2.0}};
  const Gx_Pt three[] = {{1, 1}, {8, 1}, {8, 8}};
  YM_Draw_Lines_Set a(two, 2, 0x00FF00, nullptr);
  YM_Draw_Lines_Set b(three, 3, 0x00FF00, nullptr);
  // The array holds three points but the node is told to use one. A single point makes no line, so
  // this kind issues no call at all.
  YM_Draw_Lines_Set c(three, 1, 0x00FF00, nullptr);

  Dc_Run ra = paint_dc(a, kId);
  ASSERT_EQ(names(ra.calls), (std::vector<std::string>{"MoveToEx", "LineTo"}));
  EXPECT_TRUE(same_points(ra.calls[0].points, {{1, 2}}));  // truncated toward zero
  EXPECT_TRUE(same_points(ra.calls[1].points, {{10, 2}}));
  EXPECT_EQ(ra.before, ra.after);

  Dc_Run rb = paint_dc(b, kId);
  ASSERT_EQ(names(rb.calls), (std::vector<std::string>{"Polyline"}));
  EXPECT_TRUE(same_points(rb.calls[0].points, {{1, 1}, {8, 1}, {8, 8}}));
  // The caller's black pen drew it.
  EXPECT_EQ(rb.pixels.at(4, 1), 0x000000u);

  EXPECT_TRUE(paint_dc(c, kId).calls.empty());
}

TEST_F(Draw_Node, NegativeDevicePointsTruncateTowardZero) {
  // Truncation and rounding down differ for negative values. -1.7, -0.5 and -2.2 become -1, 0 and
  // -2, where rounding down would give -2, -1 and -3.
  const Gx_Pt two[] = {{-1.7, -0.5}, {3.9, -2.2}};
  YM_Draw_Lines_Set a(two, 2, 0x00FF00, nullptr);
  Dc_Run r = paint_dc(a, kId);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_TRUE(same_points(r.calls[0].points, {{-1, 0}}));
  EXPECT_TRUE(same_points(r.calls[1].points, {{3, -2}}));
  // Far beyond any device: clamped before the conversion, no overflow.
  const Gx_Pt far[] = {{1e300, -1e300}, {std::nan(""), 2.0}};
  YM_Draw_Lines_Set b(far, 2, 0x00FF00, nullptr);
  Dc_Run rb = paint_dc(b, kId);
  ASSERT_EQ(rb.calls.size(), 2u);
  // Converting 1e300 straight to an integer is undefined in C++. The checks ask only for the right
  // sign and a large magnitude, so the exact clamp limit is left open, while the NaN coordinate
  // has to come out as 0.
  EXPECT_GT(rb.calls[0].points[0].x, 1000000);
  EXPECT_LT(rb.calls[0].points[0].y, -1000000);
  EXPECT_EQ(rb.calls[1].points[0].x, 0);
}

TEST_F(Draw_Node, UnfilledLinesSetsOnDcUseTheCallersPenAndPixelsForDots) {
  YM_Draw_Lines_Sets n(0x0000FF, nullptr);
  const Gx_Pt dot[] = {{3, 3}};
  const Gx_Pt seg[] = {{1, 5}, {9, 5}};
  const Gx_Pt tri[] = {{1, 8}, {9, 8}, {9, 12}};
  n.add(dot, 1);
  n.add(seg, 2);
  n.add(nullptr, 0);  // an empty polyline paints nothing
  n.add(tri, 3);
  Dc_Run r = paint_dc(n, kId);
  // Unlike YM_Draw_Lines_Set, this kind sends even a two-point line as Polyline. The lone point
  // goes out as SetPixel and carries the node's own colour, whereas the lines take whatever pen
  // the caller selected.
  ASSERT_EQ(names(r.calls), (std::vector<std::string>{"SetPixel", "Polyline", "Polyline"}));
  EXPECT_EQ(r.calls[0].ints, (std::vector<long>{3, 3, 0x0000FF}));
  EXPECT_EQ(r.calls[1].ints[0], 2);
  EXPECT_EQ(r.calls[2].ints[0], 3);
  EXPECT_EQ(r.before, r.after);
  EXPECT_EQ(r.pixels.at(3, 3), rgb(0x0000FF));
  EXPECT_EQ(r.pixels.at(5, 5), 0x000000u);  // the caller's pen
}

TEST_F(Draw_Node, DotInTheExactBackgroundColourIsPaintedInItsComplement) {
  YM_Draw_Lines_Sets n(0x0000FF, nullptr);  // red, far from black
  const Gx_Pt dot[] = {{2, 2}};
  n.add(dot, 1);
  settings().set_long_val(ym_long_key::kBackgroundColor,
                          0x0000FF);  // the background changes to the node colour
  // The stored colour is still 0x0000FF, because the rule ran against the old background. The dot
  // is compared with the background again while painting, and only the painted value becomes
  // 0xFFFF00.
  Dc_Run r = paint_dc(n, kId);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].ints[2], 0xFFFF00);
}

// Filled kinds: a path bracket with their own brush and pen, then the outline again.
TEST_F(Draw_Node, FilledLinesSetsOnDcStrokeFillAndOutlineAgainWithBalancedObjects) {
  YM_Draw_Lines_Sets n(0x00FF00, nullptr);
  // The first corner is repeated because a lines set draws its points as given. YM_Draw_Solid, in
  // contrast, adds the closing point itself.
  const Gx_Pt square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}};
  const Gx_Pt dot[] = {{14, 14}};
  n.add(square, 5);
  n.add(dot, 1);
  n.set_fill(true);
  Dc_Run r = paint_dc(n, kId);
  const std::vector<std::string> want = {
      "SelectObject", "SelectObject",      "BeginPath",    "Polyline",     "SetPixel",
      "EndPath",      "StrokeAndFillPath", "SelectObject", "SelectObject", "SelectObject",
      "Polyline",     "SetPixel",          "SelectObject"};
  // The comparison is exact, so moving, adding or dropping one selection fails it. The lines and
  // the dot are issued twice: once inside the path bracket and once after the fill.
  EXPECT_EQ(names(r.calls), want);
  EXPECT_EQ(r.before, r.after) << ym_win::to_string(r.after);
  // Filled inside in the node colour (solid brush: no owner).
  const std::uint32_t green = rgb(0x00FF00);
  EXPECT_EQ(r.pixels.at(7, 7), green) << entity_test::dump("filled_sets_dc", r.pixels);
  EXPECT_EQ(r.pixels.at(2, 7), green);
  EXPECT_EQ(r.pixels.at(14, 14), green);
  EXPECT_EQ(r.pixels.at(0, 0), 0xFFFFFFu);
}

TEST_F(Draw_Node, FillBrushIsAHatchOnlyForASelectedOwnerWithoutLayer) {
  settings().set_long_val(ym_long_key::kSelectionColor, 0xFF0000);  // selection colour: blue
  struct Case {
    bool has_layer;
    unsigned short status;
    bool hatched;
  };
  // Each of the last two cases changes one condition of the first. With a layer, or with status 1
  // instead of 2, the brush is solid in the node colour.
  const Case cases[] = {{false, 2, true}, {true, 2, false}, {false, 1, false}};
  for (const Case& c : cases) {
    Test_Entity e;
    e.general().layer(c.has_layer ? &layer() : nullptr);
    e.flag(c.status);
    const Gx_Pt square[] = {{1, 1}, {14, 1}, {14, 14}, {1, 14}, {1, 1}};
    YM_Draw_Lines_Sets sets(0x00FF00, &e);
    sets.add(square, 5);
    sets.set_fill(true);
    // Only four of the five points are passed, since the solid closes its polygon by itself. Both
    // kinds then cover the same square.
    YM_Draw_Solid solid(square, 4, 0x00FF00, &e);
    const YM_Draw_Node* nodes[] = {&sets, &solid};
    for (const YM_Draw_Node* node : nodes) {
      Dc_Run r = paint_dc(*node, kId);
      EXPECT_EQ(r.before, r.after);
      const Pic pic{"fill_brush", &r.pixels};
      // Inside the outline: (x % 8 == 7 - y % 8) carries the hatch.
      int hatch = 0, green = 0, white = 0;
      for (int y = 3; y < 12; ++y)
        for (int x = 3; x < 12; ++x) {
          const std::uint32_t p = r.pixels.at(x, y);
          // In row y = 3 the line falls on x = 4, in row 4 on x = 3 and 11. Over the 9 by 9 window
          // that makes 10 line pixels and 71 gaps, so the limits of 5 and 40 below leave some
          // room.
          const bool line = (x % 8) == 7 - (y % 8);
          if (p == rgb(0xFF0000) && line) ++hatch;
          if (p == rgb(0x00FF00)) ++green;
          if (p == 0xFFFFFFu && !line) ++white;
        }
      if (c.hatched) {
        EXPECT_GT(hatch, 5) << pic;
        EXPECT_EQ(green, 0) << pic;
        EXPECT_GT(white, 40) << pic;  // a hatch brush leaves the gaps as they were
      } else {
        // A solid brush must cover the whole window, and 9 times 9 is 81. The window from 3 to 11
        // stays clear of the outline at 1 and 14, so outline pixels cannot add to the count.
        EXPECT_EQ(green, 81) << pic;
      }
      // The outline is drawn in the node colour either way.
      EXPECT_EQ(r.pixels.at(7, 1), rgb(0x00FF00)) << pic;
    }
  }
}

TEST_F(Draw_Node, SolidOnDcPaintsAClosedPathTwiceAndNothingForTwoCorners) {
  const Gx_Pt tri[] = {{2, 2}, {13, 2}, {2, 13}};
  YM_Draw_Solid s(tri, 3, 0x00FFFF, nullptr);
  Dc_Run r = paint_dc(s, kId);
  const std::vector<std::string> want = {"SelectObject", "SelectObject", "BeginPath",
                                         "Polyline",     "EndPath",      "StrokeAndFillPath",
                                         "SelectObject", "SelectObject", "SelectObject",
                                         "Polyline",     "SelectObject"};
  // An assertion that stops the test, because calls 3 and 9 are indexed below and must be the two
  // Polylines. Three corners go in and four points come out, the first one repeated to close the
  // shape.
  ASSERT_EQ(names(r.calls), want);
  const std::vector<POINT> closed = {{2, 2}, {13, 2}, {2, 13}, {2, 2}};
  EXPECT_TRUE(same_points(pts_of(r.calls[3]), closed));
  EXPECT_TRUE(same_points(pts_of(r.calls[9]), closed));
  EXPECT_EQ(r.before, r.after);
  EXPECT_EQ(r.pixels.at(4, 4), rgb(0x00FFFF)) << entity_test::dump("solid_dc", r.pixels);

  YM_Draw_Solid two(tri, 2, 0x00FFFF, nullptr);
  EXPECT_TRUE(paint_dc(two, kId).calls.empty());
  YM_Draw_Solid none;
  EXPECT_TRUE(paint_dc(none, kId).calls.empty());
}

TEST_F(Draw_Node, TransPaintsItsChildThroughItsOwnTransformFirst) {
  const Gx_Pt two[] = {{1, 1}, {3, 1}};
  YM_Draw_Lines_Set child(two, 2, 0x00FF00, nullptr);
  // Own: scale by 2, then the view moves by (1, 0): (1,1) -> (2,2) -> (3,2).
  YM_Draw_Trans t(scale_transf(2.0), &child, 0x00FF00, nullptr);
  Dc_Run r = paint_dc(t, translate_transf(1, 0));
  ASSERT_EQ(r.calls.size(), 2u);
  // The numbers tell the two orders apart. Moving first and scaling second would take (1,1) to
  // (2,1) and then to (4,2), not (3,2).
  EXPECT_TRUE(same_points(r.calls[0].points, {{3, 2}}));
  EXPECT_TRUE(same_points(r.calls[1].points, {{7, 2}}));
  YM_Draw_Trans empty;
  EXPECT_TRUE(paint_dc(empty, kId).calls.empty());
}

TEST_F(Draw_Node, NodesAndListsPaintChildrenInOrder) {
  const Gx_Pt a[] = {{1, 1}, {5, 1}};
  const Gx_Pt b[] = {{1, 3}, {5, 3}, {5, 6}};
  YM_Draw_Nodes nodes;
  nodes.node_list().add(new YM_Draw_Lines_Set(a, 2, 0x00FF00, nullptr));
  nodes.node_list().add(new YM_Draw_Lines_Set(b, 3, 0x00FF00, nullptr));
  // The point goes to the head of the list but paints nothing, so the expected calls start with
  // the first line. The YM_Draw_Nodes owns these heap nodes and deletes them.
  nodes.node_list().add_head(new YM_Draw_Point(Gx_Pt(), 0x00FF00, nullptr));
  Dc_Run r = paint_dc(nodes, kId);
  EXPECT_EQ(names(r.calls), (std::vector<std::string>{"MoveToEx", "LineTo", "Polyline"}));

  YM_Draw_List list;
  // These nodes live on the stack, which works because a YM_Draw_List does not delete its nodes
  // when destroyed. They are added in the reverse of the order used above, so the calls must come
  // out reversed too.
  YM_Draw_Lines_Set first(b, 3, 0x00FF00, nullptr), second(a, 2, 0x00FF00, nullptr);
  list.add(&first);
  list.add(&second);
  HDC dc = ym_win::create_recording_dc();
  list.draw(dc, kId);
  const auto calls = ym_win::recorded_calls(dc);
  EXPECT_EQ(names(calls), (std::vector<std::string>{"Polyline", "MoveToEx", "LineTo"}));
  DeleteDC(dc);
  // The list deletes nothing; leave it empty before the nodes on the stack go.
  EXPECT_EQ(list.head(), &first);
}

TEST_F(Draw_Node, ImageIsStretchedOverItsScaledBoxAroundTheCentre) {
  CxImage img;
  ASSERT_NE(img.Create(2, 2, 24), nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) img.SetPixelColor(x, y, static_cast<COLORREF>(0x0000FF));
  // Centre (4, 4), 3 wide and 2 high, view scale 2: (8, 8) +- (3, 2) -> [5, 11) x [6, 10).
  YM_Draw_Image node(&img, Gx_Pt(4, 4), 2.0, 3.0, 7.0, nullptr);
  EXPECT_EQ(node.color(), 0);
  Dc_Run r = paint_dc(node, scale_transf(2.0));
  const Pic pic{"image_dc", &r.pixels};
  EXPECT_EQ(r.pixels.at(5, 6), rgb(0x0000FF)) << pic;
  // The box is half open. At scale 2 it is 6 pixels wide and 4 high, so (10, 9) is the last
  // painted pixel, and the checks below find column 11 and row 10 still white.
  EXPECT_EQ(r.pixels.at(10, 9), rgb(0x0000FF)) << pic;
  EXPECT_EQ(r.pixels.at(4, 6), 0xFFFFFFu) << pic;
  EXPECT_EQ(r.pixels.at(11, 9), 0xFFFFFFu) << pic;
  EXPECT_EQ(r.pixels.at(5, 10), 0xFFFFFFu) << pic;
  EXPECT_EQ(r.before, r.after);

  Surface_Run s = paint_surface(node, scale_transf(2.0));
  EXPECT_EQ(s.pixels.at(7, 7), rgb(0x0000FF)) << entity_test::dump("image_surface", s.pixels);

  YM_Draw_Image none(nullptr, Gx_Pt(4, 4), 2, 3, 0, nullptr);
  EXPECT_TRUE(paint_dc(none, kId).calls.empty());
}

TEST_F(Draw_Node, NodesWithoutPaintingDrawNothing) {
  YM_Draw_Point p(Gx_Pt(3, 3), 0x00FF00, nullptr);
  YM_Draw_Solids s;
  const YM_Draw_Node* all[] = {&p, &s};
  for (const YM_Draw_Node* n : all) {
    EXPECT_TRUE(paint_dc(*n, kId).calls.empty());
    Surface_Run r = paint_surface(*n, kId);
    EXPECT_EQ(entity_test::count_painted(r.pixels, bk()), 0);
  }
}

// ---- painting into the surface -----------------------------------------------------

TEST_F(Draw_Node, LinesSetIntoSurfaceSetsItsOwnColour) {
  const Gx_Pt pts[] = {{1, 4}, {12, 4}, {12, 10}};
  YM_Draw_Lines_Set n(pts, 3, 0x00FF00, nullptr);
  Surface_Run r = paint_surface(n, kId);
  const Pic pic{"lines_set_surface", &r.pixels};
  EXPECT_EQ(r.pixels.at(6, 4), rgb(0x00FF00)) << pic;
  EXPECT_EQ(r.pixels.at(12, 7), rgb(0x00FF00)) << pic;
  EXPECT_EQ(r.pixels.at(6, 6), bk()) << pic;
  // The surface keeps the node's colour after the draw; the preset is not put back. Whatever draws
  // next has to set its own colour.
  EXPECT_EQ(r.color_after, 0x00FF00u);
}

TEST_F(Draw_Node, UnfilledLinesSetsIntoSurfaceCreateNoObjectsPerNode) {
  const Gx_Pt seg[] = {{1, 2}, {14, 2}};
  const Gx_Pt dot[] = {{5, 9}};
  std::vector<YM_Draw_Lines_Sets*> nodes;
  for (int i = 0; i < 50; ++i) {
    auto* n = new YM_Draw_Lines_Sets(0x00FF00, nullptr);
    n->add(seg, 2);
    n->add(dot, 1);
    nodes.push_back(n);
  }
  Gx_Qdc q;
  q.set_hwnd(window());
  q.SetDrawRect(0, 0, 16, 16);
  ASSERT_TRUE(q.resize());
  // One draw before the baseline lets the surface create its pen. Any object created by the
  // following 50 draws then shows up as a difference from warm.
  nodes[0]->draw(q, kId);  // the surface makes its pen of that colour once
  const ym_win::GdiCounts warm = ym_win::gdi_counts();
  for (YM_Draw_Lines_Sets* n : nodes) n->draw(q, kId);
  EXPECT_EQ(ym_win::gdi_counts(), warm) << ym_win::to_string(ym_win::gdi_counts());
  const auto px = ym_win::dc_pixels(q.GetDC());
  EXPECT_EQ(px.at(7, 2), rgb(0x00FF00)) << entity_test::dump("sets_surface", px);
  EXPECT_EQ(px.at(5, 9), rgb(0x00FF00));
  // All nodes paint the same pixels, so the count is that of one node. A GDI line leaves out its
  // end pixel, so x runs from 1 to 13, which gives 13 pixels, and the dot makes 14.
  EXPECT_EQ(entity_test::count_painted(px, 0x000000), 14);
  for (YM_Draw_Lines_Sets* n : nodes) delete n;
}

TEST_F(Draw_Node, PaintingAllocatesNothingPerNodeOnceWarm) {
  const Gx_Pt line[] = {{1, 1}, {5, 3}, {9, 2}, {14, 8}};
  const Gx_Pt dot[] = {{3, 12}};
  std::vector<YM_Draw_Node*> nodes;
  for (int i = 0; i < 20; ++i) {
    // Each round adds one node of each kind in a fixed order, so index modulo 3 names the kind: 0
    // lines set, 1 lines sets, 2 solid. The counting loops below depend on this order.
    nodes.push_back(new YM_Draw_Lines_Set(line, 4, 0x00FF00, nullptr));
    auto* sets = new YM_Draw_Lines_Sets(0x00FF00, nullptr);
    sets->add(line, 4);
    sets->add(dot, 1);
    nodes.push_back(sets);
    nodes.push_back(new YM_Draw_Solid(line, 4, 0x00FF00, nullptr));
  }
  Gx_Qdc q;
  q.set_hwnd(window());
  q.SetDrawRect(0, 0, 16, 16);
  ASSERT_TRUE(q.resize());
  HDC dc = CreateCompatibleDC(nullptr);
  for (YM_Draw_Node* n : nodes) {  // warm: buffers grow, the surface makes its pen
    n->draw(q, kId);
    n->draw(dc, kId);
  }
  g_allocations = 0;
  g_count_allocations = true;
  long per_kind[3] = {0, 0, 0};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const long before = g_allocations;
    nodes[i]->draw(q, kId);
    per_kind[i % 3] += g_allocations - before;
  }
  // The second measurement reuses the counter from zero. Solids are skipped here because they
  // create objects on each draw, and for the same reason per_kind[2] is gathered but not checked.
  g_allocations = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (i % 3 != 2) nodes[i]->draw(dc, kId);
  // Counting ends before the checks so that allocations made by the test framework stay out of the
  // result.
  g_count_allocations = false;
  // Polylines reuse the one pixel buffer and the caller's or the surface's pens. Filled
  // kinds (solids here) make their brush and pens per call by design.
  EXPECT_EQ(per_kind[0], 0) << "YM_Draw_Lines_Set into the surface";
  EXPECT_EQ(per_kind[1], 0) << "YM_Draw_Lines_Sets into the surface";
  EXPECT_EQ(g_allocations, 0) << "onto a device context";
  DeleteDC(dc);
  for (YM_Draw_Node* n : nodes) delete n;
}

TEST_F(Draw_Node, FilledLinesSetsIntoSurfaceFillsPathsAndKeepsTwoPointLinesAndDots) {
  YM_Draw_Lines_Sets n(0x00FF00, nullptr);
  const Gx_Pt square[] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}, {2, 2}};
  const Gx_Pt seg[] = {{12, 1}, {12, 14}};
  const Gx_Pt dot[] = {{14, 14}};
  n.add(square, 5);
  n.add(seg, 2);
  n.add(dot, 1);
  n.set_fill(true);
  Surface_Run r = paint_surface(n, kId);
  const Pic pic{"filled_sets_surface", &r.pixels};
  const std::uint32_t green = rgb(0x00FF00);
  EXPECT_EQ(r.pixels.at(6, 6), green) << pic;
  EXPECT_EQ(r.pixels.at(2, 6), green) << pic;
  EXPECT_EQ(r.pixels.at(12, 7), green) << pic;
  EXPECT_EQ(r.pixels.at(14, 14), green) << pic;
  // Column 11 lies between the square's right edge at 10 and the line at 12. Background here means
  // that the fill did not spill over and the line was not joined to the square.
  EXPECT_EQ(r.pixels.at(11, 6), bk()) << pic;
  // The filled path needs a brush, yet the count is the same after the draw, so none stays behind.
  // Pens are allowed one more, because the surface keeps a pen for its current colour.
  EXPECT_EQ(r.before_draw.brushes, r.after_draw.brushes);
  EXPECT_LE(r.after_draw.pens, r.before_draw.pens + 1);  // at most the surface's cached pen
  // The two-point line went through the surface, which now draws in the node colour.
  EXPECT_EQ(r.color_after, 0x00FF00u);
  EXPECT_EQ(r.pen_after, 0x00FF00u) << "the surface's pen follows its colour";
}

TEST_F(Draw_Node, SolidIntoSurfaceIsAFilledPolygonInTheNodeColour) {
  const Gx_Pt quad[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  YM_Draw_Solid n(quad, 4, 0x00FFFF, nullptr);
  Surface_Run r = paint_surface(n, kId);
  const Pic pic{"solid_surface", &r.pixels};
  EXPECT_EQ(r.pixels.at(7, 7), rgb(0x00FFFF)) << pic;
  EXPECT_EQ(r.pixels.at(2, 2), rgb(0x00FFFF)) << pic;
  EXPECT_EQ(r.pixels.at(13, 7), bk()) << pic;
  EXPECT_EQ(r.before_draw.brushes, r.after_draw.brushes);

  YM_Draw_Solid two(quad, 2, 0x00FFFF, nullptr);
  // Two corners enclose no area, so nothing is painted, just as on a device context.
  Surface_Run r2 = paint_surface(two, kId);
  EXPECT_EQ(entity_test::count_painted(r2.pixels, bk()), 0);
}

TEST_F(Draw_Node, NodesTreeIntoSurfacePaintsEveryChild) {
  YM_Draw_Nodes tree;
  const Gx_Pt seg[] = {{1, 1}, {8, 1}};
  const Gx_Pt tri[] = {{2, 6}, {12, 6}, {2, 14}};
  tree.node_list().add(new YM_Draw_Lines_Set(seg, 2, 0x00FF00, nullptr));
  tree.node_list().add(new YM_Draw_Solid(tri, 3, 0x0000FF, nullptr));
  YM_Draw_Trans moved(translate_transf(6, 0), &tree, 0, nullptr);
  // The surface is 24 wide because the move by 6 takes the triangle's right corner from x = 12 to
  // 18, past the default 16.
  Surface_Run r = paint_surface(moved, kId, 24, 16);
  const Pic pic{"tree_surface", &r.pixels};
  EXPECT_EQ(r.pixels.at(10, 1), rgb(0x00FF00)) << pic;
  EXPECT_EQ(r.pixels.at(10, 8), rgb(0x0000FF)) << pic;
  // (3, 1) lies on the line before the move, which shifts it to start at x = 7. Background here
  // proves that the children were painted only at the moved place.
  EXPECT_EQ(r.pixels.at(3, 1), bk()) << pic;
}

// ---- boxes --------------------------------------------------------------------------

struct Rect_Want {
  // When this is false a null box is expected and the coordinates are not read, so table rows may
  // leave them out.
  bool has;
  double x0, y0, x1, y1;  // min x, min y, max x, max y
};

void expect_rect(const YM_Draw_Node& n, const Rect_Want& w, const char* what) {
  SCOPED_TRACE(what);
  if (!w.has) {
    EXPECT_EQ(n.rect(), nullptr);
    return;
  }
  ASSERT_NE(n.rect(), nullptr);
  EXPECT_NEAR(n.rect()->lt.x, w.x0, 1e-12);
  // lt carries the smallest x but the largest y, because y grows upward in drawing coordinates.
  // That is why y1 is paired with lt and y0 with rb.
  EXPECT_NEAR(n.rect()->lt.y, w.y1, 1e-12);
  EXPECT_NEAR(n.rect()->rb.x, w.x1, 1e-12);
  EXPECT_NEAR(n.rect()->rb.y, w.y0, 1e-12);
}

TEST_F(Draw_Node, BuildRectOfEachKind) {
  const Gx_Pt pts[] = {{1, 5}, {-2, 3}, {4, -1}};
  YM_Draw_Lines_Set set2(pts, 2, 0, nullptr), set3(pts, 3, 0, nullptr), set0;
  YM_Draw_Lines_Sets sets(0, nullptr), sets0(0, nullptr);
  sets.add(pts, 2);
  // A polyline of one point still widens the box. The first two points give (-2, 3) to (1, 5), and
  // the single point (4, -1) stretches that to (-2, -1) and (4, 5).
  sets.add(pts + 2, 1);
  YM_Draw_Solid solid(pts, 3, 0, nullptr);
  // The height comes before the width in this constructor. 4 high and 6 wide around (10, 20) gives
  // x from 7 to 13 and y from 18 to 22.
  YM_Draw_Image image(nullptr, Gx_Pt(10, 20), 4, 6, 0, nullptr);
  YM_Draw_Point point(Gx_Pt(1, 1), 0, nullptr);
  YM_Draw_Solids solids;
  struct Case {
    YM_Draw_Node* node;
    Rect_Want want;
    const char* what;
  };
  Case cases[] = {
      {&set2, {true, -2, 3, 1, 5}, "two-point set"},
      {&set3, {true, -2, -1, 4, 5}, "set"},
      {&set0, {false}, "empty set"},
      {&sets, {true, -2, -1, 4, 5}, "sets"},
      {&sets0, {false}, "sets without polylines"},
      {&solid, {true, -2, -1, 4, 5}, "solid"},
      {&image, {true, 7, 18, 13, 22}, "image"},
      {&point, {false}, "point"},
      {&solids, {false}, "solids"},
  };
  for (Case& c : cases) {
    c.node->build_rect();
    expect_rect(*c.node, c.want, c.what);
  }
  // The diagonal is measured on the box, not along the points. The box runs from -2 to 4 and from
  // -1 to 5, so both sides are 6.
  EXPECT_DOUBLE_EQ(set3.diagonal_len(), std::sqrt(36.0 + 36.0));
}

TEST_F(Draw_Node, BuildRectAgainFollowsTheCurrentGeometry) {
  const Gx_Pt pts[] = {{0, 0}, {2, 2}};
  YM_Draw_Lines_Set n(pts, 2, 0, nullptr);
  n.build_rect();
  const Gx_Rect* first = n.rect();
  // Writing a point through the index operator changes the geometry, and the test then calls
  // build_rect explicitly to bring the box up to date.
  n[1] = Gx_Pt(5, 7);
  n.build_rect();
  EXPECT_EQ(n.rect(), first);  // rebuilt in place
  expect_rect(n, {true, 0, 0, 5, 7}, "rebuilt");
}

TEST_F(Draw_Node, TransBoxUsesOnlyAnExistingChildBox) {
  const Gx_Pt pts[] = {{0, 0}, {2, 1}};
  YM_Draw_Lines_Set child(pts, 2, 0, nullptr);
  YM_Draw_Trans t(translate_transf(10, 20), &child, 0, nullptr);
  t.build_rect();
  EXPECT_EQ(t.rect(), nullptr);
  EXPECT_EQ(child.rect(), nullptr);  // not built on demand
  child.build_rect();
  t.build_rect();
  expect_rect(t, {true, 10, 20, 12, 21}, "moved child box");
  // The new transform replaces the move instead of adding to it. A quarter turn takes (x, y) to
  // (-y, x), so the child box (0, 0) to (2, 1) becomes x from -1 to 0 and y from 0 to 2.
  t.tran(rotate_transf(3.14159265358979323846 / 2));
  t.build_rect();
  expect_rect(t, {true, -1, 0, 0, 2}, "turned child box");
  YM_Draw_Trans none;
  none.build_rect();
  EXPECT_EQ(none.rect(), nullptr);
}

TEST_F(Draw_Node, NodesBoxIsTheUnionOfTheChildBoxes) {
  YM_Draw_Nodes tree;
  tree.build_rect();
  EXPECT_EQ(tree.rect(), nullptr);                                       // no children
  tree.node_list().add(new YM_Draw_Point(Gx_Pt(100, 100), 0, nullptr));  // adds nothing
  tree.build_rect();
  EXPECT_EQ(tree.rect(), nullptr);
  const Gx_Pt a[] = {{0, 0}, {2, 3}};
  const Gx_Pt b[] = {{-4, 1}, {1, 9}, {0, -5}};
  tree.node_list().add(new YM_Draw_Lines_Set(a, 2, 0, nullptr));
  auto* second = new YM_Draw_Solid(b, 3, 0, nullptr);
  tree.node_list().add(second);
  // Here one call on the parent is enough, since it builds the children's boxes first.
  // YM_Draw_Trans does not do that for its child. The boxes (0, 0)-(2, 3) and (-4, -5)-(1, 9) join
  // to (-4, -5)-(2, 9).
  tree.build_rect();
  expect_rect(tree, {true, -4, -5, 2, 9}, "union");
  ASSERT_NE(second->rect(), nullptr);  // the children built theirs
}

// ---- picking ------------------------------------------------------------------------

TEST_F(Draw_Node, LinesSetPickTable) {
  const Gx_Pt pts[] = {{0, 0}, {10, 0}, {10, 10}};
  YM_Draw_Lines_Set n(pts, 3, 0, nullptr);
  struct Case {
    Gx_Pt cursor;
    double tol;
    bool hit;
    Gx_Pt snapped;
    const char* what;
  };
  // In the first row the foot (0.5, 0) is only 0.3 away and the end (0, 0) about 0.58, yet the end
  // is the answer: ends within the tolerance come before the nearest point on the line.
  const Case cases[] = {
      {{0.5, 0.3}, 1.0, true, {0, 0}, "first end wins over the foot"},
      {{9.6, 0.2}, 1.0, true, {10, 0}, "second end"},
      {{5, 0.5}, 1.0, true, {5, 0}, "foot"},
      {{5, 1.0}, 1.0, false, {}, "a distance equal to the tolerance misses"},
      {{5, 1.5}, 1.0, false, {}, "outside the grown box"},
      {{10.4, 5}, 1.0, true, {10, 5}, "second segment"},
      {{-0.9, 0}, 1.0, true, {0, 0}, "before the first end, within the tolerance"},
      {{-1.5, 0}, 1.0, false, {}, "beyond the grown box"},
  };
  for (const Case& c : cases) {
    // The start value lies far from every expected answer, so a hit that forgets to write the
    // snapped point is noticed. On a miss the value is not checked.
    Gx_Pt got(-99, -99);
    EXPECT_EQ(n.pick(c.cursor, got, c.tol), c.hit) << c.what;
    if (c.hit) {
      EXPECT_NEAR(got.x, c.snapped.x, 1e-12) << c.what;
      EXPECT_NEAR(got.y, c.snapped.y, 1e-12) << c.what;
    }
  }
  // A diagonal segment: near its line past the end, the grown box decides.
  const Gx_Pt diag[] = {{0, 0}, {10, 10}};
  YM_Draw_Lines_Set d(diag, 2, 0, nullptr);
  Gx_Pt foot;
  // The cursor is only about 0.71 from the endless line, within the tolerance, but y = 11.9 is
  // above the grown box, which ends at 11.
  EXPECT_FALSE(d.pick(Gx_Pt(10.9, 11.9), foot, 1.0)) << "outside the grown box in y only";
  // The end (10, 10) is about 1.03 away and just misses, while the line is about 0.28 away. The
  // foot is not clamped to the segment, so the snapped point (10.7, 10.7) lies beyond its end.
  EXPECT_TRUE(d.pick(Gx_Pt(10.9, 10.5), foot, 1.0)) << "past the end, inside the grown box";
  EXPECT_NEAR(foot.x, 10.7, 1e-12);
  EXPECT_NEAR(foot.y, 10.7, 1e-12);

  YM_Draw_Lines_Set one(pts, 1, 0, nullptr);
  Gx_Pt got;
  // One point forms no segment and is never hit here, even with the cursor right on it. The same
  // single point inside a YM_Draw_Lines_Sets can be picked.
  EXPECT_FALSE(one.pick(Gx_Pt(0, 0), got, 5.0));
}

TEST_F(Draw_Node, LinesSetsSolidAndOtherKindsPick) {
  YM_Draw_Lines_Sets sets(0, nullptr);
  const Gx_Pt seg[] = {{0, 0}, {10, 0}};
  const Gx_Pt dot[] = {{20, 20}};
  sets.add(seg, 2);
  sets.add(dot, 1);
  Gx_Pt got;
  EXPECT_TRUE(sets.pick(Gx_Pt(4, 0.5), got, 1.0));
  EXPECT_NEAR(got.x, 4, 1e-12);
  EXPECT_NEAR(got.y, 0, 1e-12);
  EXPECT_TRUE(sets.pick(Gx_Pt(20.3, 20), got, 1.0));
  EXPECT_NEAR(got.x, 20, 1e-12);
  EXPECT_FALSE(sets.pick(Gx_Pt(4, 2), got, 1.0));

  const Gx_Pt quad[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  YM_Draw_Solid solid(quad, 4, 0, nullptr);
  // A solid answers only whether the cursor is inside and writes no snapped point. The caller's
  // value has to survive all three calls.
  Gx_Pt keep(-7, -7);
  EXPECT_TRUE(solid.pick(Gx_Pt(2, 2), keep, 0.0));
  EXPECT_TRUE(solid.pick(Gx_Pt(4, 2), keep, 0.0));      // the boundary counts
  EXPECT_FALSE(solid.pick(Gx_Pt(4.5, 2), keep, 10.0));  // the tolerance is not used
  EXPECT_EQ(keep, Gx_Pt(-7, -7));                       // snapped left unchanged

  YM_Draw_Lines_Set child(seg, 2, 0, nullptr);
  YM_Draw_Trans trans(Gx_Tran(), &child, 0, nullptr);
  YM_Draw_Image image(nullptr, Gx_Pt(0, 0), 10, 10, 0, nullptr);
  YM_Draw_Point point(Gx_Pt(0, 0), 0, nullptr);
  YM_Draw_Solids solids;
  // The cursor is placed on the transform's child line and at the centre of the image, so these
  // misses are not a matter of distance. A transform does not pass the question on to its child.
  const YM_Draw_Node* never[] = {&trans, &image, &point, &solids};
  for (const YM_Draw_Node* n : never)
    EXPECT_FALSE(n->pick(Gx_Pt(0, 0), got, 5.0)) << n->draw_node_id();
}

TEST_F(Draw_Node, NodesPickStopsAtTheFirstChildThatHits) {
  // The counters are declared before the tree, so they are destroyed after it. The tree deletes
  // its probes on leaving the scope, and each of them still writes to deaths.
  int deaths = 0, picks = 0;
  YM_Draw_Nodes tree;
  tree.node_list().add(new Probe_Node(&deaths, &picks, false));
  tree.node_list().add(new Probe_Node(&deaths, &picks, true, Gx_Pt(1, 2)));
  tree.node_list().add(new Probe_Node(&deaths, &picks, true, Gx_Pt(3, 4)));
  Gx_Pt got;
  EXPECT_TRUE(tree.pick(Gx_Pt(), got, 1.0));
  EXPECT_EQ(got, Gx_Pt(1, 2));
  // The first child misses and the second hits, so the third is never asked even though it would
  // hit as well. List order therefore decides which answer wins.
  EXPECT_EQ(picks, 2);
  YM_Draw_Nodes empty;
  EXPECT_FALSE(empty.pick(Gx_Pt(), got, 1.0));
}

// ---- dashing ------------------------------------------------------------------------

TEST_F(Draw_Node, LineTypeConstructorDashesOrKeepsThePlainPolyline) {
  YM_Line_Type dashed;
  // A positive number is a dash and a negative one a gap, so this pattern repeats every 0.75. A
  // line of length 3 holds four repeats, each with one dash.
  ASSERT_TRUE(dashed.init_data("A,.5,-.25"));
  YM_Line_Type plain;
  ASSERT_TRUE(plain.init_data("A,0"));
  const Gx_Pt pts[] = {{0, 0}, {3, 0}};
  YM_Draw_Lines_Sets d(pts, 2, 0x00FF00, 1.0, &dashed, nullptr);
  // 0-.5, .75-1.25, 1.5-2, 2.25-2.75, and the closing dash where the last gap ends at 3.
  ASSERT_EQ(d.get_count(), 5);
  EXPECT_EQ(d.get_pts(1)[0], Gx_Pt(0.75, 0));
  EXPECT_EQ(d.get_pts(1)[1], Gx_Pt(1.25, 0));
  EXPECT_EQ(d.color(), 0x00FF00);
  YM_Draw_Lines_Sets p(pts, 2, 0x00FF00, 1.0, &plain, nullptr);
  // A pattern without dashes leaves the polyline whole, with its two points, and a null line type
  // gives one polyline as well.
  ASSERT_EQ(p.get_count(), 1);
  EXPECT_EQ(p.get_pt_count(0), 2);
  YM_Draw_Lines_Sets none(pts, 2, 0x00FF00, 1.0, nullptr, nullptr);
  EXPECT_EQ(none.get_count(), 1);
}

// ---- moving -------------------------------------------------------------------------

TEST_F(Draw_Node, TranslateGeometryMovesOnlyKindsThatHoldGeometry) {
  const Gx_Tran move = translate_transf(10, 0);
  const Gx_Pt pts[] = {{0, 0}, {1, 1}, {0, 1}};
  YM_Draw_Lines_Set set(pts, 2, 0, nullptr);
  set.build_rect();
  // true reports that the node moved its own points. A box that already exists moves along; the
  // lines sets below, which have none, do not get one.
  EXPECT_TRUE(set.translate_geometry(move));
  EXPECT_EQ(set[1], Gx_Pt(11, 1));
  expect_rect(set, {true, 10, 0, 11, 1}, "set box follows");

  YM_Draw_Lines_Sets sets(0, nullptr);
  sets.add(pts, 3);
  EXPECT_TRUE(sets.translate_geometry(move));
  EXPECT_EQ(sets.get_pts(0)[2], Gx_Pt(10, 1));
  EXPECT_EQ(sets.rect(), nullptr);  // no box was built: none is made

  YM_Draw_Nodes tree;
  auto* solid = new YM_Draw_Solid(pts, 3, 0, nullptr);
  tree.node_list().add(solid);
  tree.build_rect();
  // The call reaches the children: the solid's own points change, and the tree's box moves with
  // them.
  EXPECT_TRUE(tree.translate_geometry(move));
  EXPECT_EQ((*solid)[0], Gx_Pt(10, 0));
  expect_rect(tree, {true, 10, 0, 11, 1}, "tree box follows");

  YM_Draw_Lines_Set child(pts, 2, 0, nullptr);
  YM_Draw_Trans trans(Gx_Tran(), &child, 0, nullptr);
  // false means that nothing was moved. The child belongs to someone else, and moving it from here
  // could shift it twice if its owner moves it too.
  EXPECT_FALSE(trans.translate_geometry(move));
  EXPECT_EQ(child[0], Gx_Pt(0, 0));  // the child is not the node's own
  YM_Draw_Image image(nullptr, Gx_Pt(1, 1), 1, 1, 0, nullptr);
  EXPECT_FALSE(image.translate_geometry(move));
  EXPECT_EQ(image.centre(), Gx_Pt(1, 1));
  YM_Draw_Point point(Gx_Pt(1, 1), 0, nullptr);
  EXPECT_TRUE(point.translate_geometry(move));
  EXPECT_EQ(point.position(), Gx_Pt(11, 1));
}

// ---- ownership ----------------------------------------------------------------------

TEST_F(Draw_Node, NodesTreeDeletesItsChildrenAndTransAndImageOwnNothing) {
  int deaths = 0;
  {
    auto* tree = new YM_Draw_Nodes;
    tree->node_list().add(new Probe_Node(&deaths));
    auto* inner = new YM_Draw_Nodes;
    inner->node_list().add(new Probe_Node(&deaths));
    tree->node_list().add(inner);
    tree->build_rect();
    // Deletion runs down the tree: the outer list deletes its probe and the inner YM_Draw_Nodes,
    // which in turn deletes its own probe. That makes two deaths from one delete.
    delete tree;
  }
  EXPECT_EQ(deaths, 2);

  deaths = 0;
  // This child lives on the stack, so a transform that deleted it would destroy it twice. The
  // check comes before the end of the test, where its regular destruction adds to deaths.
  Probe_Node child(&deaths);
  { YM_Draw_Trans t(Gx_Tran(), &child, 0, nullptr); }
  EXPECT_EQ(deaths, 0);
  CxImage img;
  img.Create(1, 1, 24);
  { YM_Draw_Image im(&img, Gx_Pt(), 1, 1, 0, nullptr); }
  EXPECT_EQ(img.GetWidth(), 1u);  // still alive and usable
}

// kill_index is the position in the list before the kill. The length of left also gives the
// expected number of deaths, count minus left.
struct Kill_Case {
  int kill_index;  // -1: kill_all
  int count;
  std::vector<int> left;  // indices left, head to tail
};

TEST_F(Draw_Node, ListKillUnlinksAndDeletesOnlyTheNamedNode) {
  const Kill_Case cases[] = {
      {0, 1, {}}, {0, 3, {1, 2}}, {1, 3, {0, 2}}, {2, 3, {0, 1}}, {-1, 3, {}}, {-1, 0, {}},
  };
  for (const Kill_Case& c : cases) {
    int deaths = 0;
    YM_Draw_List list;
    std::vector<YM_Draw_Node*> nodes;
    for (int i = 0; i < c.count; ++i) {
      nodes.push_back(new Probe_Node(&deaths));
      list.add(nodes.back());
    }
    if (c.kill_index < 0)
      list.kill_all();
    else
      list.kill(nodes[static_cast<std::size_t>(c.kill_index)]);
    // With three nodes and index 1 killed, left has two entries, so one death is expected. This
    // catches a node that was unlinked but not deleted, as well as one deleted too many.
    EXPECT_EQ(deaths, c.count - static_cast<int>(c.left.size()));
    // Walk both ways.
    std::vector<int> fwd, back;
    // nodes still holds the addresses of killed nodes. They are only compared with what the list
    // returns and not followed.
    for (YM_Draw_Node* n = list.head(); n; n = n->next())
      for (int i = 0; i < c.count; ++i)
        if (nodes[static_cast<std::size_t>(i)] == n) fwd.push_back(i);
    // Walking from the tail meets the nodes in reverse, so each index is inserted at the front and
    // the result can be compared with left directly. Both walks are needed, because a kill has to
    // repair next and prev separately.
    for (YM_Draw_Node* n = list.tail(); n; n = n->prev())
      for (int i = 0; i < c.count; ++i)
        if (nodes[static_cast<std::size_t>(i)] == n) back.insert(back.begin(), i);
    EXPECT_EQ(fwd, c.left) << "kill " << c.kill_index << " of " << c.count;
    EXPECT_EQ(back, c.left);
    if (!c.left.empty()) {
      EXPECT_EQ(list.head()->prev(), nullptr);
      EXPECT_EQ(list.tail()->next(), nullptr);
    } else {
      EXPECT_EQ(list.head(), nullptr);
      EXPECT_EQ(list.tail(), nullptr);
    }
    // The list's destructor deletes nothing, so the remaining heap nodes must be killed here. For
    // the cases that are already empty this also shows that kill_all accepts an empty list, and
    // the final count shows one death per node.
    list.kill_all();
    EXPECT_EQ(deaths, c.count);
  }
}

TEST_F(Draw_Node, ListAddsAtBothEndsIgnoresNullAndDeletesNothingWhenDestroyed) {
  int deaths = 0;
  // The probes are on the stack, so this test must not kill any of them through the list; it
  // passes only null to kill.
  Probe_Node a(&deaths), b(&deaths), c(&deaths);
  {
    YM_Draw_List list;
    list.add(nullptr);
    list.add_head(nullptr);
    EXPECT_TRUE(list.empty());
    // b goes in first, a is put before it and c after it, which gives a, b, c. The checks below
    // follow the links in both directions to confirm that each call set both next and prev.
    list.add(&b);
    list.add_head(&a);
    list.add(&c);
    list.insert(&a, nullptr);  // no effect
    EXPECT_EQ(list.head(), &a);
    EXPECT_EQ(a.next(), &b);
    EXPECT_EQ(b.next(), &c);
    EXPECT_EQ(c.prev(), &b);
    EXPECT_EQ(b.prev(), &a);
    EXPECT_EQ(list.tail(), &c);
    list.kill(nullptr);
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 0);  // the stack nodes die after this line, not with the list
}

}  // namespace

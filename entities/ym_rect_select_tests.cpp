/*
 * Holds a table of test functions indexed by object id, and searches display nodes for a stored
 * point inside a box. The search descends through child nodes and ends at the first hit; it tests
 * points only, not the segments between them.
 */
#include "entities/ym_rect_select_tests.h"

#include <array>

#include "entities/ym_draw_lines_set.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_draw_nodes.h"

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_rect.h"

namespace {

constexpr int kRegisteredTests = 128;

// Built on the first call, so registration during static initialisation works too; unregistered
// ids hold null.
std::array<YM_Rect_Select_Test, kRegisteredTests>& registered_tests() {
  static std::array<YM_Rect_Select_Test, kRegisteredTests> tests{};
  return tests;
}

bool any_point_inside(const Gx_Rect& box, const Gx_Pt* pts, int n) {
  // A null array skips the loop and gives false.
  for (int i = 0; pts && i < n; ++i)
    if (ym_rect_select_holds(box, pts[i])) return true;
  return false;
}

bool node_reaches_into(const YM_Draw_Node* node, const Gx_Rect& box, int depth) {
  // The depth limit bounds the recursion.
  if (!node || depth > 64) return false;
  if (auto* one = dynamic_cast<const YM_Draw_Lines_Set*>(node))
    return any_point_inside(box, one->get_points(), one->get_count());
  if (auto* many = dynamic_cast<const YM_Draw_Lines_Sets*>(node))
    return any_point_inside(box, many->all_pts(), many->total());
  if (auto* tree = dynamic_cast<const YM_Draw_Nodes*>(node)) {
    for (const YM_Draw_Node* c = tree->node_list().head(); c; c = c->next())
      if (node_reaches_into(c, box, depth + 1)) return true;
  }
  return false;
}

}  // namespace

void ym_set_rect_select_test(int object_id, YM_Rect_Select_Test test) {
  // Ids 0 to 127 fit; the array's operator[] checks nothing itself.
  if (object_id >= 0 && object_id < kRegisteredTests) registered_tests()[object_id] = test;
}

YM_Rect_Select_Test ym_registered_rect_select_test(int object_id) {
  if (object_id < 0 || object_id >= kRegisteredTests) return nullptr;
  return registered_tests()[object_id];
}

bool ym_rect_select_holds(const Gx_Rect& box, const Gx_Pt& p) {
  // With lt (0, 10) and rb (20, 0), the corner (20, 0) holds and (20, -1) does not.
  return p.x >= box.lt.x && p.x <= box.rb.x && p.y >= box.rb.y && p.y <= box.lt.y;
}

bool ym_node_reaches_into(const YM_Draw_Node* node, const Gx_Rect& box) {
  return node_reaches_into(node, box, 0);
}

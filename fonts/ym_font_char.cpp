/*
 * Collects a glyph's strokes as heap-allocated runs, packs them into flat polylines, then places
 * or paints those while moving the pen. Placing and painting read only the packed set, so points
 * added later stay unseen until conver_list_to_set is called again. The pen is both input and
 * output, so successive calls lay glyphs end to end.
 */
#include "fonts/ym_font_char.h"

#include <vector>

#include "platform/gx/gx_tran.h"

namespace {

void free_run(Gx_Void_List* run) {
  for (void* p : *run) delete static_cast<Gx_Pt*>(p);
  delete run;
}

}  // namespace

YM_Font_Char::~YM_Font_Char() {
  for (void* r : position_list_) free_run(static_cast<Gx_Void_List*>(r));
  position_list_.remove_all();
}

void YM_Font_Char::new_pos_list() {
  position_list_.add(new Gx_Void_List);
}

void YM_Font_Char::add_pos(double x, double y) {
  if (!position_list_.tail) new_pos_list();
  static_cast<Gx_Void_List*>(position_list_.tail->data)->add(new Gx_Pt(x, y, 0.0));
}

void YM_Font_Char::conver_list_to_set() {
  for (Gx_Void_Node* n = position_list_.head; n;) {
    // Read before remove_node, since n may not be usable afterwards.
    Gx_Void_Node* next = n->next;
    Gx_Void_List* run = static_cast<Gx_Void_List*>(n->data);
    if (run->count < 2) {
      position_list_.remove_node(n);
      free_run(run);
    }
    n = next;
  }
  if (position_list_.count == 0) return;
  std::vector<int> counts;
  std::vector<Gx_Pt> pts;
  // Runs of 3, 1 and 2 points leave counts {3, 2} and five points in pts.
  for (void* r : position_list_) {
    const Gx_Void_List* run = static_cast<const Gx_Void_List*>(r);
    counts.push_back(run->count);
    for (void* p : *run) pts.push_back(*static_cast<const Gx_Pt*>(p));
  }
  position_set_.init(static_cast<int>(counts.size()), counts.data(), pts.data());
}

void YM_Font_Char::char_2_pts_sets(Gx_Void_List& out, const Gx_Tran& t, Gx_Pt& pen) const {
  const Gx_Vec offset(pen.x, pen.y, pen.z);
  if (position_set_.get_count() > 0) {
    Gx_Pt_Sets* placed = new Gx_Pt_Sets(position_set_);
    placed->translate(t * translate_transf(offset));
    out.add(placed);
  }
  // Outside the if, so a glyph without strokes, such as a space, still advances the pen.
  pen = end_pos_ * t + offset;
}

void YM_Font_Char::draw(HDC dc, const Gx_Tran& view, double scale, double angle, Gx_Pt& pen) const {
  const Gx_Tran m = scale_transf(scale, scale, 1.0) * rotate_transf(angle) *
                    translate_transf(Gx_Vec(pen.x, pen.y, pen.z));
  position_set_.draw(dc, m * view);
  // Leaves view out, so the pen stays in pre-view coordinates: end (10, 0), scale 2, angle 0, pen
  // (5, 5) gives (25, 5).
  pen = end_pos_ * m;
}

/*
 * Runs the draw and erase cycle of shapes that follow the cursor. Adders wrap their arguments in
 * nodes and hand them to new_list_, which accepts them once draw_begin has opened a frame. In XOR
 * mode draw_end erases old_list_ by the record in shown_, paints new_list_ and moves its nodes
 * into old_list_, so that old_list_ and shown_ together describe what is on the window. In non-XOR
 * mode the nodes stay in new_list_, where draw_no_xor reads them at each repaint. Hiding, showing
 * and forgetting entities work on the same lists and record.
 */
#include "interaction/ym_rubber.h"

#include "core/ym_context.h"
#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_rect.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

namespace {

const YM_System_Setting& read_settings() {
  if (const YM_System_Setting* s = ym_active_settings()) return *s;
  static const YM_System_Setting defaults;
  return defaults;
}

// The DC of a window for one paint, released when it goes; null for a window that no
// longer exists.
class Window_Dc {
 public:
  explicit Window_Dc(HWND window) : window_(window) {
    // GetDC(nullptr) would answer the DC of the whole screen, so a null handle must be stopped
    // here; the shapes would otherwise land on the desktop.
    if (window_ && IsWindow(window_)) dc_ = GetDC(window_);
  }
  ~Window_Dc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  Window_Dc(const Window_Dc&) = delete;
  Window_Dc& operator=(const Window_Dc&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  HDC dc_ = nullptr;
};

// Sets g_is_rubbering for a scope and puts the previous value back.
class Rubbering {
 public:
  explicit Rubbering(bool on) : old_(g_is_rubbering) { g_is_rubbering = on; }
  ~Rubbering() { g_is_rubbering = old_; }
  Rubbering(const Rubbering&) = delete;
  Rubbering& operator=(const Rubbering&) = delete;

 private:
  bool old_;
};

}  // namespace

YM_Rubber::YM_Rubber() = default;

// In XOR mode reset takes the frame off the window but leaves new_list_ alone, so nodes of a frame
// that never reached draw_end are deleted here.
YM_Rubber::~YM_Rubber() {
  reset();
  delete_drw_list(new_list_);
  delete_drw_list(old_list_);
}

YM_Rubber::YM_Rubber(const YM_Rubber& other) : operation_(other.operation_), xor_(other.xor_) {}

YM_Rubber& YM_Rubber::operator=(const YM_Rubber& other) {
  if (this == &other) return *this;
  reset();
  delete_drw_list(new_list_);
  delete_drw_list(old_list_);
  state_ = 0;
  shown_ = Shown();
  operation_ = other.operation_;
  xor_ = other.xor_;
  return *this;
}

void YM_Rubber::draw_render(YM_Draw_Render* view) {
  operation_ = view ? view->operation() : nullptr;
}

YM_Draw_Render* YM_Rubber::draw_render() const {
  // An operation destroyed under a rubber that outlived it (a popped tool's) has no view.
  if (!operation_ || !g_operation_list.contains(operation_)) return nullptr;
  return operation_->cur_draw_render();
}

void YM_Rubber::xor_flag(bool on) {
  if (on == xor_) return;
  // xor_ changes only at the end of the method: reset branches on it, and with the new value it
  // would leave the painted frame on the window.
  if (xor_) {
    reset();
  } else {
    const bool had_shapes = !new_list_.is_empty();
    delete_drw_list(new_list_);
    state_ = 0;
    if (had_shapes && draw_render()) operation_->invalidate();
  }
  xor_ = on;
}

// ---- pen values -----------------------------------------------------------------------------

long YM_Rubber::set_color(long colour) {
  const long old = get_color();
  if (YM_System_Setting* s = ym_active_settings())
    s->set_long_val(ym_long_key::kRubberColor, colour);
  return old;
}

int YM_Rubber::set_style(int style) {
  const int old = get_style();
  if (YM_System_Setting* s = ym_active_settings())
    s->set_short_val(ym_short_key::kRubberPenStyle, static_cast<unsigned short>(style));
  return old;
}

int YM_Rubber::set_width(int width) {
  const int old = get_width();
  if (YM_System_Setting* s = ym_active_settings())
    s->set_short_val(ym_short_key::kRubberPenWidth, static_cast<unsigned short>(width));
  return old;
}

long YM_Rubber::get_color() const {
  return read_settings().get_long_val(ym_long_key::kRubberColor);
}
int YM_Rubber::get_style() const {
  return read_settings().get_short_val(ym_short_key::kRubberPenStyle);
}
int YM_Rubber::get_width() const {
  return read_settings().get_short_val(ym_short_key::kRubberPenWidth);
}

// ---- frame protocol ---------------------------------------------------------------------------

void YM_Rubber::draw_begin() {
  state_ = 1;
  // In non-XOR mode the shapes are deleted here and not in draw_end, since they must last through
  // each repaint until the next frame replaces them. In XOR mode draw_end has emptied new_list_; a
  // second draw_begin without it keeps adding to the same frame.
  if (!xor_) delete_drw_list(new_list_);
}

// Takes ownership in both states, so adders can pass a fresh node without looking at state_, but
// must not touch it afterwards.
void YM_Rubber::add_node_to_newlist(YM_Rubber_Node* node) {
  if (!node) return;
  if (state_ == 1)
    new_list_.add(node);
  else
    delete node;
}

void YM_Rubber::draw_end() {
  // state_ stays 1 in non-XOR mode, so nodes added after this call still join the collected
  // shapes.
  if (!xor_) return;
  if (state_ == 1) {
    Rubbering rubbering(true);
    // The erase calls the old nodes, so they are deleted only after it. It also has to come before
    // the new paint, because a new text node saves the pixels under it and would otherwise save
    // parts of the old frame.
    erase_shown_();
    delete_drw_list(old_list_);
    // Without a view to paint on, the frame is forgotten rather than kept as if shown.
    if (!new_list_.is_empty() && !paint_xor_(new_list_)) delete_drw_list(new_list_);
    copylist_new_to_old();
    // Only the links are dropped; the nodes now belong to old_list_.
    new_list_.remove_all();
  }
  state_ = 0;
}

void YM_Rubber::reset() {
  if (!xor_) {
    delete_drw_list(new_list_);
    return;
  }
  if (!old_list_.is_empty()) erase_shown_();
  delete_drw_list(old_list_);
  shown_ = Shown();
  state_ = 0;
}

void YM_Rubber::draw(Gx_Void_List& list) {
  paint_xor_(list);
}

bool YM_Rubber::paint_xor_(Gx_Void_List& list) {
  YM_Draw_Render* view = draw_render();
  if (!view) return false;
  const HWND window = view->quick_dc().hwnd();
  Window_Dc dc(window);
  if (!dc.dc()) return false;
  ym_win::SavedRop2 rop(dc.dc(), R2_NOTXORPEN);
  Shown shown;
  shown.window = window;
  shown.transform = view->drawing_to_screen();
  shown.paint = ym_rubber_current_paint();
  // ym_rubber_current_paint may answer an enclosing scope's paint with the plain rule; this DC
  // uses R2_NOTXORPEN, so the pen colours must be mixed to match.
  shown.paint.xor_rule = true;
  shown.rubbering = g_is_rubbering;
  shown.on_screen = true;
  {
    YM_Rubber_Paint_Scope scope(shown.paint);
    for (Gx_Void_Node* n = list.head; n; n = n->next)
      if (n->data) static_cast<YM_Rubber_Node*>(n->data)->draw(dc.dc(), shown.transform);
  }
  shown_ = shown;
  return true;
}

void YM_Rubber::erase_shown_() {
  if (!shown_.on_screen || old_list_.is_empty()) {
    shown_.on_screen = false;
    return;
  }
  // Cleared before the DC is asked for: if the window is gone, so are its pixels, and the frame
  // must not count as shown.
  shown_.on_screen = false;
  Window_Dc dc(shown_.window);
  if (!dc.dc()) return;
  ym_win::SavedRop2 rop(dc.dc(), R2_NOTXORPEN);
  Rubbering rubbering(shown_.rubbering);
  YM_Rubber_Paint_Scope scope(shown_.paint);
  for (Gx_Void_Node* n = old_list_.tail; n; n = n->prev)
    if (n->data) static_cast<YM_Rubber_Node*>(n->data)->erase(dc.dc(), shown_.transform);
}

void YM_Rubber::draw_no_xor(HDC hdc) {
  YM_Draw_Render* view = draw_render();
  if (!hdc || !view) return;
  YM_Rubber_Paint paint = ym_rubber_current_paint();
  paint.xor_rule = false;
  YM_Rubber_Paint_Scope scope(paint);
  const Gx_Tran t = view->drawing_to_screen();
  for (Gx_Void_Node* n = new_list_.head; n; n = n->next)
    if (n->data) static_cast<YM_Rubber_Node*>(n->data)->draw(hdc, t);
}

void YM_Rubber::delete_drw_list(Gx_Void_List& list) {
  for (Gx_Void_Node* n = list.head; n; n = n->next) delete static_cast<YM_Rubber_Node*>(n->data);
  list.remove_all();
}

void YM_Rubber::copylist_new_to_old() {
  for (Gx_Void_Node* n = new_list_.head; n; n = n->next) old_list_.add(n->data);
}

// ---- staying in step ----------------------------------------------------------------------------

void YM_Rubber::hide() {
  if (xor_ && shown_.on_screen) {
    const bool rubbering = shown_.rubbering;
    erase_shown_();
    shown_.rubbering = rubbering;
  }
}

void YM_Rubber::show() {
  // A frame already on the window is left alone, since a second R2_NOTXORPEN pass would remove it.
  if (!xor_ || shown_.on_screen || old_list_.is_empty()) return;
  Rubbering rubbering(shown_.rubbering);
  // A frame that cannot be painted is given up, so that no later erase looks for it.
  if (!paint_xor_(old_list_)) delete_drw_list(old_list_);
}

void YM_Rubber::shown_overpainted() {
  if (shown_.on_screen) shown_.on_screen = false;
}

void YM_Rubber::forget_entity(const YM_Drawable* e) {
  if (!e) return;
  forget_if_([e](const YM_Rubber_Node& node) { return node.refers_to(e); });
}

void YM_Rubber::forget_all_entities() {
  forget_if_([](const YM_Rubber_Node& node) { return node.refers_to_entities(); });
}

template <class Pred>
void YM_Rubber::forget_if_(Pred pred) {
  auto any = [&pred](Gx_Void_List& list) {
    for (Gx_Void_Node* n = list.head; n; n = n->next)
      if (n->data && pred(*static_cast<YM_Rubber_Node*>(n->data))) return true;
    return false;
  };
  auto drop = [&pred](Gx_Void_List& list) {
    for (Gx_Void_Node* n = list.head; n;) {
      Gx_Void_Node* next = n->next;
      auto* node = static_cast<YM_Rubber_Node*>(n->data);
      if (node && pred(*node)) {
        list.remove_node(n);
        delete node;
      }
      n = next;
    }
  };
  // Nodes in new_list_ are not part of the frame shown, so they can go without an erase.
  drop(new_list_);
  if (!any(old_list_)) return;
  // The frame shown comes down while the entities still exist; the rest goes back up.
  const bool was_shown = shown_.on_screen;
  hide();
  drop(old_list_);
  // Only a frame that was up goes back up; one already taken down by hide waits for its own show
  // call.
  if (was_shown) show();
}

// ---- adders ------------------------------------------------------------------------------------

void YM_Rubber::draw_line(const Gx_Pt& a, const Gx_Pt& b) {
  add_node_to_newlist(new YM_Rubber_Line(a, b));
}

void YM_Rubber::draw_rect(const Gx_Pt& a, const Gx_Pt& b) {
  add_node_to_newlist(new YM_Rubber_Rect(a, b));
}

void YM_Rubber::draw_lines(Gx_Pt_List& pts, const Gx_Pt& cursor, bool closed) {
  add_node_to_newlist(new YM_Rubber_Lines(pts, closed, cursor));
}

void YM_Rubber::draw_spline(Gx_Pt_List& pts, const Gx_Pt& cursor, const Gx_Tran& t) {
  add_node_to_newlist(new YM_Rubber_Spline(pts, cursor, t));
}

void YM_Rubber::draw_arc(const Gx_Pt& centre, const Gx_Pt& start, const Gx_Pt& end) {
  add_node_to_newlist(new YM_Rubber_Arc(centre, start, end));
}

void YM_Rubber::draw_circle(const Gx_Pt& centre, double radius) {
  add_node_to_newlist(new YM_Rubber_Circle(centre, radius));
}

void YM_Rubber::draw_ellipse(const Gx_Pt& centre, Gx_Pt& major_end, const Gx_Pt& on_curve) {
  add_node_to_newlist(new YM_Rubber_Ellipse(centre, major_end, on_curve));
}

void YM_Rubber::draw_entity(YM_Drawable* e, const Gx_Tran& t) {
  Gx_Void_List one;
  one.add(e);
  // The list lives only for this call; YM_Rubber_Entity_List copies the pointers out of it, so
  // only the entity has to outlive the node.
  draw_entity_list(one, t);
}

void YM_Rubber::draw_entity_list(Gx_Void_List& entities, const Gx_Tran& t) {
  add_node_to_newlist(new YM_Rubber_Entity_List(entities, t, false));
}

void YM_Rubber::highlight_entity_list(Gx_Void_List& entities) {
  add_node_to_newlist(new YM_Rubber_Entity_List(entities, Gx_Tran(), true));
}

void YM_Rubber::draw_text(long x, long y, const char* text, long height) {
  add_node_to_newlist(new YM_Rubber_Text(x, y, text, height));
}

void YM_Rubber::draw_point(const Gx_Pt& p, short a, short b) {
  add_node_to_newlist(new YM_Rubber_Point(p, b, a));
}

void YM_Rubber::draw_coor_lines(const Gx_Pt& p) {
  if (read_settings().get_bool_val(ym_switch_key::kCursorLines) == 0) return;
  YM_Draw_Render* view = draw_render();
  if (!view) return;
  // With a visible box of x 0 to 100 and y 0 to 50, p at (30, 20) gives the lines (30, 0) to (30,
  // 50) and (0, 20) to (100, 20). The ends are fixed at this moment and do not follow a later pan.
  const Gx_Rect box = view->drw_rect();
  add_node_to_newlist(new YM_Rubber_Line(Gx_Pt(p.x, box.lt.y, p.z), Gx_Pt(p.x, box.rb.y, p.z)));
  add_node_to_newlist(new YM_Rubber_Line(Gx_Pt(box.lt.x, p.y, p.z), Gx_Pt(box.rb.x, p.y, p.z)));
}

void YM_Rubber::draw_drawnode(YM_Draw_Node* node, const Gx_Tran& t) {
  add_node_to_newlist(new YM_Rubber_Drawnode(node, t));
}

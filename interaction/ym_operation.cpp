#include "interaction/ym_operation.h"

#include <unordered_set>

#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "core/ym_string.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_drawable.h"
#include "interaction/ym_mouse_tool.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"
#include "view/ym_view_undo_redo.h"

namespace {

// How the low layers' context reads an operation.
constexpr YM_Context_Access kContextAccess{
    [](YM_Operation* op) { return op->system_setting(); },
    [](YM_Operation* op) { return op->drawing(); },
    [](YM_Operation* op) { return op->current_layer(); },
    [](YM_Operation* op) { return op->undo_redo(); },
    [](YM_Operation* op) { return &op->selection(); },
};

bool is_mouse_message(int message) {
  return message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK;
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------

YM_Operation::YM_Operation() {
  ym_context_set_access(kContextAccess);
  if (!g_operation_list.contains(this)) g_operation_list.add(this);
  g_active_operation = this;
}

YM_Operation::~YM_Operation() {
  // The tools go first, while this operation is still active and whole: their feedback
  // erases itself on this window and may read this operation's settings.
  YM_Operation* was_active = g_active_operation;
  g_active_operation = this;
  dispatch_depth_ = 0;
  clear_all_tools();
  g_active_operation = was_active;
  // 1. Hand the active role to the last other live operation.
  YM_Operation* heir = nullptr;
  for (Gx_Void_Node* n = g_operation_list.tail; n; n = n->prev) {
    if (n->data != this) {
      heir = static_cast<YM_Operation*>(n->data);
      break;
    }
  }
  g_active_operation = heir;
  // A recorder that is about to be destroyed must not receive recordings, nor be found
  // through this global by a later reader.
  if (g_Undo_Redo_operation == this) g_Undo_Redo_operation = nullptr;

  // 2. (tools: above) 3. recorder, 4. drawing.
  delete recorder_;
  recorder_ = nullptr;
  if (drawing_) close_drawing();
  // 5. Leave the registry; 6. destroy the views.
  g_operation_list.remove(this);
  views_.kill_all();
}

void YM_Operation::init(HWND w, YM_Drawing* d) {
  image_snap_needs_key_ = false;
  // A drawing this operation already owns and is not given again would be lost.
  if (drawing_ && drawing_ != d) close_drawing();
  if (drawing_ != d) drop_entity_references_();
  drawing_ = d;
  window_ = w;
  init_undoredo(d);
  rebuild_draw_render_list(d, w);
}

void YM_Operation::init(HWND w, const char* name) {
  image_snap_needs_key_ = false;
  create_drawing(name);
  window_ = w;
  init_undoredo(drawing_);
  rebuild_draw_render_list(drawing_, w);
}

void YM_Operation::create_drawing(const char* name) {
  clear_selectlist(false);
  // The tools' snapping state and feedback point at entities about to be deleted.
  drop_entity_references_();
  // The views point at the drawing about to be deleted: drop them first.
  views_.kill_all();
  // The recorder before the drawing, as in close_drawing.
  delete recorder_;
  recorder_ = nullptr;
  delete drawing_;
  drawing_ = nullptr;
  drawing_ = new YM_Drawing(YM_String(name ? name : ""));
  init_undoredo(drawing_);
  is_modified_ = false;
  rebuild_draw_render_list(drawing_, window_);
}

bool YM_Operation::close_drawing() {
  is_modified_ = true;
  clear_selectlist(false);
  drop_entity_references_();
  views_.kill_all();
  // The recorder goes first: its steps may own objects that point into the drawing,
  // while steps about objects still in the drawing leave them to it.
  delete recorder_;
  recorder_ = nullptr;
  delete drawing_;
  drawing_ = nullptr;
  return true;
}

void YM_Operation::drawing(YM_Drawing* d) {
  // The selected entities belong to the old drawing, which lives on with the caller:
  // their status goes back to normal while they still exist.
  clear_selectlist(false);
  drop_entity_references_();
  drawing_ = d;
  for (YM_Draw_Render* v = views_.head(); v; v = v->next()) {
    v->drawing(d);
    v->display_list().remove_all();
  }
  init_undoredo(d);
}

void YM_Operation::init_undoredo(YM_Drawing* d) {
  delete recorder_;
  recorder_ = nullptr;
  if (settings_.get_long_val(ym_long_key::kUndoSwitch) != 0) recorder_ = new YM_Undo_Redo(d);
}

void YM_Operation::rebuild_draw_render_list(YM_Drawing*, HWND) {
  is_modified_ = true;
  views_.kill_all();
  auto* view = new YM_Draw_Render();
  view->init(this, nullptr);
  views_.add(view);
  // Views of the host's layouts are not kept: a layout is a host object the engine does
  // not know, and the model-space view is the active one after every rebuild.
  views_.set_cur(nullptr);
}

void YM_Operation::build_draw() {
  if (drawing_) drawing_->build_draw();
}

// ---- transforms -----------------------------------------------------------------------------

Gx_Tran YM_Operation::screen_to_drawing() const {
  YM_Draw_Render* v = views_.cur();
  return v ? v->drawing_to_screen().inverse() : Gx_Tran();
}

Gx_Tran YM_Operation::drawing_to_screen() const {
  YM_Draw_Render* v = views_.cur();
  return v ? v->drawing_to_screen() : Gx_Tran();
}

void YM_Operation::compute_transf() {
  if (YM_Draw_Render* v = views_.cur()) v->compute_transf();
}

// ---- messages ---------------------------------------------------------------------------------

int YM_Operation::process_event(MSG* m) {
  YM_Mouse_Tool* tool = get_active_tool();
  if (!tool || !m) return 0;
  const int message = static_cast<int>(m->message);
  if (message == WM_KEYDOWN || message == WM_KEYUP) {
    Dispatch dispatch(this);
    tool->process_keyboard_event(message, static_cast<unsigned>(m->wParam), 1u,
                                 static_cast<unsigned>(m->lParam));
    return 1;
  }
  if (is_mouse_message(message)) {
    YM_Draw_Render* v = views_.cur();
    if (!v) return 0;
    POINT p = m->pt;
    ScreenToClient(window_, &p);
    const Gx_Pt point = Gx_Pt(p.x, p.y, 0.0) * v->drawing_to_screen().inverse();
    Dispatch dispatch(this);
    tool->process_mouse_event(message, static_cast<int>(p.x), static_cast<int>(p.y),
                              Gx_Pt(point.x, point.y, 0.0), 0);
  }
  return 1;
}

int YM_Operation::process_event(int message, int x, int y, int flags) {
  YM_Mouse_Tool* tool = get_active_tool();
  if (!tool) return 0;
  if (!is_mouse_message(message)) return 1;
  YM_Draw_Render* v = views_.cur();
  if (!v) return 0;
  const Gx_Pt point = Gx_Pt(x, y, 0.0) * v->drawing_to_screen().inverse();
  Dispatch dispatch(this);
  tool->process_mouse_event(message, x, y, Gx_Pt(point.x, point.y, 0.0), flags);
  return 1;
}

int YM_Operation::process_mouse_event(int message, unsigned flags, POINT& client_point) {
  return process_event(message, static_cast<int>(client_point.x), static_cast<int>(client_point.y),
                       static_cast<int>(flags));
}

int YM_Operation::process_keyboard_event(int message, unsigned a, unsigned b, unsigned c) {
  YM_Mouse_Tool* tool = get_active_tool();
  if (!tool) return 0;
  Dispatch dispatch(this);
  tool->process_keyboard_event(message, a, b, c);
  return 1;
}

// ---- tools -----------------------------------------------------------------------------------

void YM_Operation::add_tool(int tag, YM_String title) {
  // The constructor deletes the other tools and enters the new one.
  auto* tool = new YM_Mouse_Tool(tag, title, this);
  add_tool(tool);
}

void YM_Operation::add_tool(YM_Mouse_Tool* tool) {
  if (!tool || tools_.contains(tool)) return;
  doomed_tools_.remove(tool);
  tools_.add(tool);
}

void YM_Operation::pop_tool(YM_Mouse_Tool*) {
  if (!tools_.is_empty()) tools_.remove_head();
}

void YM_Operation::clear_all_tools() {
  if (dispatch_depth_ > 0) {
    // A handler of one of these tools is running: delete them when it returns.
    for (Gx_Void_Node* n = tools_.head; n; n = n->next)
      if (!doomed_tools_.contains(n->data)) doomed_tools_.add(n->data);
    tools_.remove_all();
    return;
  }
  // Each tool's destructor removes it from tools_, so walk a copy.
  Gx_Void_List copy(tools_);
  for (Gx_Void_Node* n = doomed_tools_.head; n; n = n->next)
    if (!copy.contains(n->data)) copy.add(n->data);
  doomed_tools_.remove_all();
  for (Gx_Void_Node* n = copy.head; n; n = n->next) delete static_cast<YM_Mouse_Tool*>(n->data);
  tools_.remove_all();
}

YM_Operation::Dispatch::Dispatch(YM_Operation* op) : op_(op) {
  if (op_) ++op_->dispatch_depth_;
}

YM_Operation::Dispatch::~Dispatch() {
  // A handler may have destroyed the operation itself.
  if (op_ && g_operation_list.contains(op_)) op_->end_dispatch_();
}

void YM_Operation::end_dispatch_() {
  if (dispatch_depth_ > 0) --dispatch_depth_;
  if (dispatch_depth_ > 0) return;
  while (!doomed_tools_.is_empty()) delete static_cast<YM_Mouse_Tool*>(doomed_tools_.remove_head());
}

void YM_Operation::tool_gone(YM_Mouse_Tool* tool) {
  tools_.remove(tool);
  doomed_tools_.remove(tool);
}

void YM_Operation::forget_entity(YM_Drawable* e) {
  if (!e) return;
  selection_.remove(e);
  // Through the view, so that its membership table beside the display list stays true.
  const std::unordered_set<const void*> gone{e};
  for (YM_Draw_Render* v = views_.head(); v; v = v->next()) v->forget_entities(gone);
  for (Gx_Void_List* list : {&tools_, &doomed_tools_})
    for (Gx_Void_Node* n = list->head; n; n = n->next)
      static_cast<YM_Mouse_Tool*>(n->data)->forget_entity(e);
}

void YM_Operation::hide_feedback() {
  for (Gx_Void_List* list : {&tools_, &doomed_tools_})
    for (Gx_Void_Node* n = list->tail; n; n = n->prev) {
      auto* tool = static_cast<YM_Mouse_Tool*>(n->data);
      tool->hint_rubber().hide();
      tool->rubber().hide();
    }
}

void YM_Operation::show_feedback() {
  for (Gx_Void_List* list : {&tools_, &doomed_tools_})
    for (Gx_Void_Node* n = list->head; n; n = n->next) {
      auto* tool = static_cast<YM_Mouse_Tool*>(n->data);
      tool->rubber().show();
      tool->hint_rubber().show();
    }
}

void YM_Operation::feedback_overpainted() {
  for (Gx_Void_List* list : {&tools_, &doomed_tools_})
    for (Gx_Void_Node* n = list->head; n; n = n->next) {
      auto* tool = static_cast<YM_Mouse_Tool*>(n->data);
      tool->rubber().shown_overpainted();
      tool->hint_rubber().shown_overpainted();
    }
  show_feedback();
}

void YM_Operation::drop_entity_references_() {
  for (Gx_Void_List* list : {&tools_, &doomed_tools_})
    for (Gx_Void_Node* n = list->head; n; n = n->next)
      static_cast<YM_Mouse_Tool*>(n->data)->forget_all_entities();
  for (YM_Draw_Render* v = views_.head(); v; v = v->next()) v->display_list().remove_all();
}

YM_Mouse_Tool* YM_Operation::get_active_tool() const {
  return tools_.head ? static_cast<YM_Mouse_Tool*>(tools_.head->data) : nullptr;
}

long YM_Operation::get_active_tool_id() const {
  YM_Mouse_Tool* tool = get_active_tool();
  return tool ? static_cast<long>(tool->tag()) : -1;
}

const char* YM_Operation::get_active_tool_title() const {
  YM_Mouse_Tool* tool = get_active_tool();
  if (!tool) return "No tool!";
  const char* text = tool->title().ascii();
  return text ? text : "";
}

YM_Object* YM_Operation::get_snap_entity() const {
  YM_Mouse_Tool* tool = get_active_tool();
  return tool ? tool->get_snap_entity() : nullptr;
}

bool YM_Operation::get_snap_pos(Gx_Pt, Gx_Pt&, int&, Gx_Void_List&) {
  return false;
}

// ---- selection -------------------------------------------------------------------------------

bool YM_Operation::clear_selectlist(bool) {
  for (Gx_Void_Node* n = selection_.head; n; n = n->next)
    if (n->data) static_cast<YM_Drawable*>(n->data)->flag(1);
  selection_.remove_all();
  is_modified_ = true;
  return true;
}

// ---- painting ----------------------------------------------------------------------------------

void YM_Operation::draw(HDC hdc) {
  if (YM_Draw_Render* v = views_.cur()) v->draw(hdc);
}

void YM_Operation::invalidate() {
  if (YM_Draw_Render* v = views_.cur()) v->invalidate();
}

void YM_Operation::redraw_object(YM_Drawable* e) {
  if (YM_Draw_Render* v = views_.cur()) v->redraw_object(e);
}

void YM_Operation::redraw_list(Gx_Void_List& entities) {
  if (YM_Draw_Render* v = views_.cur()) v->redraw_list(entities);
}

void YM_Operation::draw_object(YM_Drawable* e) {
  if (YM_Draw_Render* v = views_.cur()) v->draw_object(e);
}

// ---- view history
// ----------------------------------------------------------------------------------

void YM_Operation::display_previous_view() {
  is_modified_ = true;
  YM_Draw_Render* v = views_.cur();
  if (!v || !v->view_undo_redo()) return;
  v->view_undo_redo()->previous_view();
  invalidate();
}

void YM_Operation::display_next_view() {
  is_modified_ = true;
  YM_Draw_Render* v = views_.cur();
  if (!v || !v->view_undo_redo()) return;
  v->view_undo_redo()->next_view();
  invalidate();
}

void YM_Operation::record_trans() {
  is_modified_ = true;
  YM_Draw_Render* v = views_.cur();
  if (v && v->view_undo_redo()) v->view_undo_redo()->add_trans();
}

bool YM_Operation::is_can_previous_view() const {
  YM_Draw_Render* v = views_.cur();
  return v && v->view_undo_redo() && v->view_undo_redo()->is_can_previous();
}

bool YM_Operation::is_can_next_view() const {
  YM_Draw_Render* v = views_.cur();
  return v && v->view_undo_redo() && v->view_undo_redo()->is_can_next();
}

// ---- undo entry points
// ---------------------------------------------------------------------------

void YM_Operation::rec_cmd_begin(const char* name) {
  if (!recorder_) return;
  g_Undo_Redo_operation = this;
  recorder_->rec_cmd_begin(name);
}

void YM_Operation::rec_cmd_end() {
  if (!recorder_) return;
  g_Undo_Redo_operation = this;
  recorder_->rec_cmd_pause();
}

void YM_Operation::rec_cmd_continue() {
  if (!recorder_) return;
  g_Undo_Redo_operation = this;
  recorder_->rec_cmd_continue();
}

void YM_Operation::undo(Gx_Void_List& touched) {
  if (!recorder_) return;
  g_Undo_Redo_operation = this;
  drop_entity_references_();
  Gx_Void_Node* last = touched.tail;
  recorder_->undo(touched);
  forget_departed_();
  Gx_Void_List restored;
  for (Gx_Void_Node* n = last ? last->next : touched.head; n; n = n->next) restored.add(n->data);
  rebuild_touched_(restored);
}

void YM_Operation::redo(Gx_Void_List& touched) {
  if (!recorder_) return;
  g_Undo_Redo_operation = this;
  drop_entity_references_();
  Gx_Void_Node* last = touched.tail;
  recorder_->redo(touched);
  forget_departed_();
  Gx_Void_List restored;
  for (Gx_Void_Node* n = last ? last->next : touched.head; n; n = n->next) restored.add(n->data);
  rebuild_touched_(restored);
}

bool YM_Operation::is_can_undo() {
  if (!recorder_) return false;
  g_Undo_Redo_operation = this;
  return recorder_->is_can_undo();
}

bool YM_Operation::is_can_redo() {
  if (!recorder_) return false;
  g_Undo_Redo_operation = this;
  return recorder_->is_can_redo();
}

void YM_Operation::rebuild_touched_(Gx_Void_List& restored) {
  for (Gx_Void_Node* n = restored.head; n; n = n->next) {
    auto* obj = static_cast<YM_Object*>(n->data);
    if (auto* e = obj ? dynamic_cast<YM_Drawable*>(obj) : nullptr) e->build_draw();
  }
  invalidate();
}

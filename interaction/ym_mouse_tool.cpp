/*
 * Implements the tool's mouse path, its lifetime within an operation, and the upkeep of its snap
 * state. A mouse message first sets the cursor point and a snap point equal to it, then snapping
 * may move the snap point, and the callbacks and the handler see the result. Relations found by a
 * search start as candidates and become the relations in force, best first, so the head answers
 * questions about the current snap. The tool frees the relations in both lists but only borrows
 * its operation and the queued entities, so these must be dropped before they die.
 */
#include "interaction/ym_mouse_tool.h"

#include "core/ym_globals.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_relation.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

YM_Mouse_Event_Callback g_mouse_event_callback_prev = nullptr;
YM_Mouse_Event_Callback g_mouse_event_callback = nullptr;
YM_Mouse_Cursor_Callback g_mouse_cursor_callback = nullptr;

namespace {

// Appends in source order, which keeps the best relation at the head of the copy. The target is
// not emptied first, so callers pass an empty list.
void copy_relations(const Gx_Void_List& from, Gx_Void_List& to) {
  for (Gx_Void_Node* n = from.head; n; n = n->next)
    to.add(new YM_Relation(*static_cast<const YM_Relation*>(n->data)));
}

}  // namespace

YM_Mouse_Tool::YM_Mouse_Tool() = default;

YM_Mouse_Tool::YM_Mouse_Tool(long tag, YM_String title, YM_Operation* op)
    : title_(title), tag_(static_cast<unsigned long>(tag)) {
  // Clearing comes before adding, so the new tool is not in the list while the others are deleted.
  if (!op) return;
  operation(op);
  op->clear_all_tools();
  op->add_tool(this);
}

YM_Mouse_Tool::YM_Mouse_Tool(const YM_Mouse_Tool& other)
    : operation_(other.operation_),
      title_(other.title_),
      tag_(other.tag_),
      cursor_point_(other.cursor_point_),
      screen_x_(other.screen_x_),
      screen_y_(other.screen_y_),
      snap_point_(other.snap_point_),
      clicked_(other.clicked_),
      rubber_(other.rubber_),
      queue_(other.queue_),
      queue_limit_(other.queue_limit_),
      hint_rubber_(other.hint_rubber_),
      snapping_(other.snapping_) {
  // Relations are duplicated rather than shared because each tool deletes its own; sharing the
  // pointers would free them twice.
  copy_relations(other.relations_, relations_);
  copy_relations(other.candidates_, candidates_);
}

YM_Mouse_Tool& YM_Mouse_Tool::operator=(const YM_Mouse_Tool& other) {
  // Without this test, self-assignment would delete the very relations that are copied from
  // further down.
  if (this == &other) return *this;
  clear_relation_list(relations_);
  clear_relation_list(candidates_);
  operation_ = other.operation_;
  title_ = other.title_;
  tag_ = other.tag_;
  cursor_point_ = other.cursor_point_;
  screen_x_ = other.screen_x_;
  screen_y_ = other.screen_y_;
  snap_point_ = other.snap_point_;
  clicked_ = other.clicked_;
  rubber_ = other.rubber_;
  queue_ = other.queue_;
  queue_limit_ = other.queue_limit_;
  hint_rubber_ = other.hint_rubber_;
  snapping_ = other.snapping_;
  copy_relations(other.relations_, relations_);
  copy_relations(other.candidates_, candidates_);
  return *this;
}

YM_Mouse_Tool::~YM_Mouse_Tool() {
  // Relations and hints go first, while the operation binding is still in place.
  snap_stop();
  // The feedback goes while the entities it may paint still exist.
  rubber_.reset();
  if (YM_Operation* op = operation()) op->tool_gone(this);
}

YM_Operation* YM_Mouse_Tool::operation() const {
  // A tool kept by the host after its operation died must not reach into it.
  return operation_ && g_operation_list.contains(operation_) ? operation_ : nullptr;
}

void YM_Mouse_Tool::operation(YM_Operation* op) {
  // The raw pointer is stored unchecked; the getter tests it at each use. Null unbinds the tool
  // and both rubbers.
  operation_ = op;
  rubber_.operation(op);
  hint_rubber_.operation(op);
}

YM_Drawing* YM_Mouse_Tool::drawing() const {
  YM_Operation* op = operation();
  return op ? op->drawing() : nullptr;
}

YM_Draw_Render* YM_Mouse_Tool::draw_render() const {
  YM_Operation* op = operation();
  return op ? op->draw_render() : nullptr;
}

// ---- dispatch ---------------------------------------------------------------------------------

int YM_Mouse_Tool::process_mouse_event(int message, int x, int y, const Gx_Pt& point, int flags) {
  // Tools deleted by a handler (a tool switch) live on until this dispatch returns.
  YM_Operation::Dispatch dispatch(operation());
  screen_x_ = x;
  screen_y_ = y;
  // The drawing z is dropped, so (10, 20, 5) is stored as (10, 20, 0). Both points must be set
  // before snapping, because the search reads the cursor point and a search without a hit leaves
  // the snap point on it.
  cursor_point_ = Gx_Pt(point.x, point.y, 0.0);
  snap_point_ = cursor_point_;
  if (snapping_) {
    YM_Draw_Render* view = draw_render();
    if (!view || view->display_list().is_empty()) {
      // Nothing to snap to: the relations go, and with them the hints about them.
      clear_relation_list(candidates_);
      clear_relation_list(relations_);
      hint_rubber_.reset();
    } else {
      process_snap(point);
    }
  }
  if (g_mouse_event_callback_prev)
    g_mouse_event_callback_prev(message, flags, snap_point_.x, snap_point_.y);
  switch (message) {
    case WM_MOUSEMOVE:
      mousemove(flags);
      if (g_mouse_cursor_callback) {
        // Looked up after the handler, which may have cleared the relations, for example through
        // restart.
        YM_Relation* best = get_relation();
        g_mouse_cursor_callback(best ? static_cast<int>(best->type()) : -1, 0);
      }
      break;
    case WM_LBUTTONDOWN:
      // Erased before the handler runs, so hints the handler draws itself remain.
      hint_rubber_.reset();
      lbuttondown(flags);
      break;
    case WM_LBUTTONUP:
      lbuttonup(flags);
      break;
    case WM_LBUTTONDBLCLK:
      lbuttondblclk(flags);
      break;
    case WM_RBUTTONDOWN:
      rbuttondown(flags);
      break;
    case WM_RBUTTONUP:
      rbuttonup(flags);
      break;
    case WM_RBUTTONDBLCLK:
      rbuttondblclk(flags);
      break;
    default:
      break;
  }
  // The snap point is read again here, so a change made by the handler reaches this callback.
  if (g_mouse_event_callback) g_mouse_event_callback(message, flags, snap_point_.x, snap_point_.y);
  return 1;
}

int YM_Mouse_Tool::process_keyboard_event(int message, unsigned wparam, unsigned, unsigned) {
  if (message == WM_KEYUP && wparam == VK_SHIFT) snapping_ = true;
  return 0;
}

void YM_Mouse_Tool::lbuttondown(int) {}
void YM_Mouse_Tool::lbuttonup(int) {}
void YM_Mouse_Tool::lbuttondblclk(int) {}
void YM_Mouse_Tool::rbuttondown(int) {}
void YM_Mouse_Tool::rbuttonup(int) {}
void YM_Mouse_Tool::rbuttondblclk(int) {}
void YM_Mouse_Tool::mousemove(int) {}
void YM_Mouse_Tool::draw(HDC) {}

// ---- clicked points and snapping state ----------------------------------------------------------

void YM_Mouse_Tool::push_pos() {
  Gx_Pt_Node* node = clicked_.add(snap_point_);
  // Without a relation the node keeps the tag it was created with.
  if (YM_Relation* r = get_relation()) node->tag = r->type();
}

bool YM_Mouse_Tool::clear_pos_list() {
  clicked_.remove_all();
  return true;
}

void YM_Mouse_Tool::restart() {
  // Snapping stays on or off as it was, and the feedback rubber keeps its shapes.
  clear_pos_list();
  clear_relation_list(candidates_);
  clear_relation_list(relations_);
  queue_.remove_all();
  hint_rubber_.reset();
}

void YM_Mouse_Tool::snap_start() {
  // Unlike snap_restart, this keeps the relations, so the next search can still recognise the same
  // snap.
  hint_rubber_.reset();
  snapping_ = true;
}

void YM_Mouse_Tool::snap_stop() {
  snapping_ = false;
  clear_relation_list(candidates_);
  clear_relation_list(relations_);
  hint_rubber_.reset();
}

void YM_Mouse_Tool::snap_restart() {
  clear_relation_list(candidates_);
  clear_relation_list(relations_);
  hint_rubber_.reset();
  snapping_ = true;
}

YM_Relation* YM_Mouse_Tool::get_relation() const {
  return relations_.head ? static_cast<YM_Relation*>(relations_.head->data) : nullptr;
}

YM_Drawable* YM_Mouse_Tool::get_snap_entity() const {
  YM_Relation* r = get_relation();
  if (!r || r->type() == 16) return nullptr;
  return r->entity();
}

void YM_Mouse_Tool::clear_relation_list(Gx_Void_List& list) {
  // The list frees only its nodes, so the relations are deleted here before it is emptied.
  for (Gx_Void_Node* n = list.head; n; n = n->next) delete static_cast<YM_Relation*>(n->data);
  list.remove_all();
}

void YM_Mouse_Tool::add_relation() {
  // Ownership moves with the pointers; emptying the candidates afterwards drops nodes only,
  // leaving each relation with one owner.
  for (Gx_Void_Node* n = candidates_.head; n; n = n->next) relations_.add(n->data);
  candidates_.remove_all();
}

bool YM_Mouse_Tool::is_same_relation() {
  // Equal, non-zero counts guarantee that both heads exist below. Two relations against three
  // candidates is a different snap without comparing; with equal counts only the best of each list
  // is compared.
  if (candidates_.is_empty() || relations_.get_count() != candidates_.get_count()) return false;
  auto* first = static_cast<YM_Relation*>(candidates_.head->data);
  return first->is_same(*static_cast<YM_Relation*>(relations_.head->data));
}

void YM_Mouse_Tool::forget_entity(const YM_Drawable* e) {
  if (!e) return;
  auto drop = [this, e](Gx_Void_List& list) {
    for (Gx_Void_Node* n = list.head; n;) {
      // The successor is read first because removing the node would invalidate it.
      Gx_Void_Node* next = n->next;
      auto* r = static_cast<YM_Relation*>(n->data);
      // A relation can concern several entities, and one match is enough to drop it.
      if (r->ent_list().contains(e)) {
        list.remove_node(n);
        delete r;
      }
      n = next;
    }
    (void)this;
  };
  drop(candidates_);
  drop(relations_);
  queue_.remove(e);
  rubber_.forget_entity(e);
  hint_rubber_.forget_entity(e);
}

void YM_Mouse_Tool::forget_all_entities() {
  clear_relation_list(candidates_);
  clear_relation_list(relations_);
  queue_.remove_all();
  rubber_.forget_all_entities();
  // Every hint is about an entity searched before.
  hint_rubber_.reset();
}

// YM_View_Undo_Redo: storage of the last twelve zoom transforms of a view.
#include "view/ym_view_undo_redo.h"

#include "platform/gx/gx_void_list.h"
#include "view/ym_draw_render.h"

// Keeps heap copies of a view's zoom transforms, newest at the head, with current_ marking the one
// last recorded or applied. Stepping moves current_ along the list and puts its transform back
// into the view, while recording always makes a new head. init must supply the view before
// add_trans or stepping has any effect.
YM_View_Undo_Redo::YM_View_Undo_Redo() : entries_(new Gx_Void_List) {}

YM_View_Undo_Redo::~YM_View_Undo_Redo() {
  free_all_();
  delete entries_;
  entries_ = nullptr;
}

void YM_View_Undo_Redo::free_all_() {
  while (!entries_->is_empty()) delete static_cast<Gx_Tran*>(entries_->remove_head());
  // The nodes are gone, so a kept current_ would dangle.
  current_ = nullptr;
}

void YM_View_Undo_Redo::init(YM_Draw_Render* view) {
  view_ = view;
  free_all_();
}

// With C, B, A stored and B current, adding D deletes C and leaves D, B, A.
void YM_View_Undo_Redo::add_head(Gx_Tran t) {
  auto* copy = new Gx_Tran(t);
  // Recording after stepping back drops the entries recorded later than the current one.
  while (entries_->head && entries_->head != current_)
    delete static_cast<Gx_Tran*>(entries_->remove_head());
  entries_->addHead(copy);
  current_ = entries_->head;
  while (entries_->count > kMaxEntries) delete static_cast<Gx_Tran*>(entries_->remove_tail());
}

void YM_View_Undo_Redo::add_trans() {
  if (view_) add_head(view_->zoom_transf());
}

bool YM_View_Undo_Redo::step_to_(Gx_Void_Node* target) {
  // Stepping past either end arrives here as null and changes nothing.
  if (!target || !view_) return false;
  view_->zoom_transf(*static_cast<Gx_Tran*>(target->data));
  current_ = target;
  view_->compute_transf();
  return true;
}

bool YM_View_Undo_Redo::previous_view() {
  return current_ && step_to_(current_->prev);
}

bool YM_View_Undo_Redo::next_view() {
  // Links toward the tail lead to older entries, so this goes back in time.
  return current_ && step_to_(current_->next);
}

bool YM_View_Undo_Redo::is_can_previous() const {
  return current_ && current_ != entries_->head;
}

bool YM_View_Undo_Redo::is_can_next() const {
  return current_ && current_ != entries_->tail;
}

int YM_View_Undo_Redo::get_head(Gx_Tran& out) const {
  if (!entries_->head) return 0;
  out = *static_cast<const Gx_Tran*>(entries_->head->data);
  return 1;
}

int YM_View_Undo_Redo::count() const {
  return entries_->count;
}

// Counts from the newest entry, 0; an empty history gives -1.
int YM_View_Undo_Redo::current_index() const {
  int i = 0;
  for (Gx_Void_Node* n = entries_->head; n; n = n->next, ++i)
    if (n == current_) return i;
  return -1;
}

const Gx_Tran* YM_View_Undo_Redo::entry(int i) const {
  return static_cast<const Gx_Tran*>(entries_->get(i));
}

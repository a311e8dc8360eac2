// YM_Draw_Render_List: the owned views of one operation.
#include "view/ym_draw_render_list.h"

#include "view/ym_draw_render.h"

// Threads views into one chain through their own next and prev pointers, keeping head, tail and
// current either all null or all set.
YM_Draw_Render_List::~YM_Draw_Render_List() {
  kill_all();
}

void YM_Draw_Render_List::add(YM_Draw_Render* v) {
  if (!v) return;
  cur_ = v;
  v->next(nullptr);
  if (!tail_) {
    v->prev(nullptr);
    head_ = tail_ = v;
    return;
  }
  tail_->next(v);
  v->prev(tail_);
  tail_ = v;
}

void YM_Draw_Render_List::kill_all() {
  YM_Draw_Render* v = head_;
  head_ = tail_ = cur_ = nullptr;
  while (v) {
    // Read the link before the delete, because it is stored in the view being freed.
    YM_Draw_Render* next = v->next();
    delete v;
    v = next;
  }
}

void YM_Draw_Render_List::set_cur(YM_Layout* layout) {
  if (!layout) {
    cur_ = head_;
    return;
  }
  for (YM_Draw_Render* v = head_; v; v = v->next())
    if (v->layout() == layout) {
      cur_ = v;
      return;
    }
}

/*
 * Links display nodes through their own prev and next pointers, so adding allocates nothing and a
 * node can sit in one list only. head_ and tail_ are either both null or both set, and add and
 * add_head rely on this by testing head_ alone.
 */
#include "entities/ym_draw_list.h"

#include "entities/ym_draw_node.h"

YM_Draw_List::~YM_Draw_List() {
  // The nodes belong to whoever holds the list.
  head_ = nullptr;
  tail_ = nullptr;
}

void YM_Draw_List::add(YM_Draw_Node* node) {
  if (!node) return;
  node->next(nullptr);
  if (!head_) {
    node->prev(nullptr);
    head_ = tail_ = node;
    return;
  }
  node->prev(tail_);
  tail_->next(node);
  tail_ = node;
}

void YM_Draw_List::add_head(YM_Draw_Node* node) {
  if (!node) return;
  node->prev(nullptr);
  if (!head_) {
    node->next(nullptr);
    head_ = tail_ = node;
    return;
  }
  node->next(head_);
  head_->prev(node);
  head_ = node;
}

void YM_Draw_List::kill(YM_Draw_Node* node) {
  if (!node) return;
  if (node == head_ && node == tail_) {
    head_ = tail_ = nullptr;
  } else if (node == head_) {
    head_ = node->next();
    head_->prev(nullptr);
  } else if (node == tail_) {
    tail_ = node->prev();
    tail_->next(nullptr);
  } else {
    // An inner node has both neighbours, which are joined to each other before it is deleted.
    YM_Draw_Node* p = node->prev();
    YM_Draw_Node* n = node->next();
    if (p) p->next(n);
    if (n) n->prev(p);
  }
  node->prev(nullptr);
  node->next(nullptr);
  delete node;
}

void YM_Draw_List::kill_all() {
  while (YM_Draw_Node* n = head_) {
    // The successor is read and made head before the delete, since the node's links are gone
    // afterwards.
    head_ = n->next();
    if (head_) head_->prev(nullptr);
    n->prev(nullptr);
    n->next(nullptr);
    delete n;
  }
  tail_ = nullptr;
}

void YM_Draw_List::draw(HDC hdc, const Gx_Tran& view) const {
  for (const YM_Draw_Node* n = head_; n; n = n->next()) n->draw(hdc, view);
}

void YM_Draw_List::insert(YM_Draw_Node*, YM_Drawable*) {}

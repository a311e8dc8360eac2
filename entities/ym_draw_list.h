#pragma once
// YM_Draw_List: a doubly linked list of display nodes through their prev/next links.
//
//   head -> [node] <-> [node] <-> ... <-> [node] <- tail     (head.prev = tail.next = null)
//
// Destroying the list deletes no node: whoever holds the list decides (YM_Draw_Nodes
// calls kill_all). kill and kill_all delete nodes through their virtual destructor.
// A node belongs to at most one list at a time; adding a node that is already linked
// somewhere is the caller's fault.

#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

class YM_Draw_Node;
class YM_Drawable;

class YM_Draw_List {
 public:
  YM_Draw_List() = default;
  // Not copyable: two lists would share (and kill) the same nodes.
  YM_Draw_List(const YM_Draw_List&) = delete;
  YM_Draw_List& operator=(const YM_Draw_List&) = delete;
  // Deletes no node.
  virtual ~YM_Draw_List();

  // Appends / prepends a node (the list links it, the caller keeps ownership rules in
  // mind: kill and kill_all will delete it). Null is ignored.
  void add(YM_Draw_Node* node);
  void add_head(YM_Draw_Node* node);
  // Unlinks node from this list and deletes it. node must be in this list; null is
  // ignored.
  void kill(YM_Draw_Node* node);
  // Deletes every node from the head; the list is empty afterwards.
  void kill_all();
  // Paints every node in order with its device-context draw.
  void draw(HDC hdc, const Gx_Tran& view) const;
  // No effect.
  void insert(YM_Draw_Node* node, YM_Drawable* owner);

  YM_Draw_Node* head() const { return head_; }
  YM_Draw_Node* tail() const { return tail_; }
  bool empty() const { return head_ == nullptr; }

 private:
  YM_Draw_Node* head_ = nullptr;
  YM_Draw_Node* tail_ = nullptr;
};

#pragma once
// YM_Draw_Render_List: the views of one operation hub, linked through the views' own
// next/prev pointers, with a current view (the operation's active view).
//
//   head -> view <-> view <-> ... <-> view <- tail        current: one of them or null
//
// Ownership: the list owns its views; kill_all (and the destructor) deletes them. Who
// calls: YM_Operation, which rebuilds its views whenever its drawing is replaced and
// forwards painting and view commands to cur().
//
// Copying: the list owns its views, so it is not copyable (copying the three pointers
// would let two lists delete the same views).

class YM_Draw_Render;
class YM_Layout;

class YM_Draw_Render_List {
 public:
  YM_Draw_Render_List() = default;
  YM_Draw_Render_List(const YM_Draw_Render_List&) = delete;
  YM_Draw_Render_List& operator=(const YM_Draw_Render_List&) = delete;
  // kill_all.
  ~YM_Draw_Render_List();

  // Appends v at the tail and makes it current; the list then owns v. Null is ignored.
  // v must be in no list.
  void add(YM_Draw_Render* v);
  // Deletes every view from the head along the next links; head, tail and current
  // become null.
  void kill_all();
  // layout null: current := head (null for an empty list). Otherwise the first view from
  // the head whose layout is `layout` becomes current; when none shows it, current is
  // unchanged.
  void set_cur(YM_Layout* layout);

  YM_Draw_Render* head() const { return head_; }
  YM_Draw_Render* tail() const { return tail_; }
  YM_Draw_Render* cur() const { return cur_; }

 private:
  YM_Draw_Render* head_ = nullptr;
  YM_Draw_Render* tail_ = nullptr;
  YM_Draw_Render* cur_ = nullptr;
};

#pragma once
// YM_View_Undo_Redo: the short history of zoom transforms of one view (YM_Draw_Render),
// through which the host steps back and forth between the views it recorded.
//
// Storage:
//
//   entries (owned Gx_Void_List of owned Gx_Tran*)
//     head                                                    tail
//     [newest] <-> [ ... ] <-> [current] <-> [ ... ] <-> [oldest]     at most 12
//       index 0                                             index 11
//
//   "previous" steps toward the head (recorded later), "next" toward the tail (recorded
//   earlier): the names follow the original host commands.
//
// Who calls: the view creates one in its constructor, binds it with init and deletes it in
// its destructor; the operation hub's view-history commands (display_previous_view,
// display_next_view, record_trans, is_can_...) call the members below. Recording is
// explicit (add_trans); zooming and panning record nothing by themselves.
//
// Units: the transforms are zoom transforms of the view (drawing units to pixels).
//
// Copying: a history owns its entries, so it is not copyable (a member-by-member copy
// would make two histories free the same transforms).

#include "platform/gx/gx_tran.h"

class Gx_Void_List;
struct Gx_Void_Node;
class YM_Draw_Render;

class YM_View_Undo_Redo {
 public:
  // Most entries kept; recording a 13th frees the oldest.
  static constexpr int kMaxEntries = 12;

  // An empty history bound to no view.
  YM_View_Undo_Redo();
  YM_View_Undo_Redo(const YM_View_Undo_Redo&) = delete;
  YM_View_Undo_Redo& operator=(const YM_View_Undo_Redo&) = delete;
  // Slot 0: frees every stored transform, then the list.
  virtual ~YM_View_Undo_Redo();

  // Binds the view (not owned; may be null). Entries already held are freed; afterwards
  // the history is empty with no current entry.
  void init(YM_Draw_Render* view);

  // Records a copy of t as the newest entry and makes it current. Entries recorded later
  // than the current one (after stepping back) are discarded first; with no current
  // entry the whole list is. A 13th entry frees the oldest.
  void add_head(Gx_Tran t);
  // add_head of the bound view's zoom transform; nothing without a view.
  void add_trans();

  // Steps toward the head (the view recorded after the current one): the view's zoom
  // transform := that entry, current := it, the view's compute_transf; true. False (no
  // change) with no current entry, at the head, or without a bound view. The window is
  // not invalidated here (the operation's commands do it).
  bool previous_view();
  // The same toward the tail (the view recorded before the current one).
  bool next_view();
  // A current entry exists and is not the head / not the tail.
  bool is_can_previous() const;
  bool is_can_next() const;

  // out := the newest entry; answers 1. On an empty history out is left untouched and 0
  // is answered.
  int get_head(Gx_Tran& out) const;

  // ---- inspection (tests and the host) -------------------------------------------------
  int count() const;
  // Index of the current entry from the head, -1 when there is none.
  int current_index() const;
  // The entry at index i from the head; null when out of range. Owned by the history.
  const Gx_Tran* entry(int i) const;
  YM_Draw_Render* view() const { return view_; }

 private:
  void free_all_();
  bool step_to_(Gx_Void_Node* target);

  Gx_Void_List* entries_ = nullptr;  // owned, as is every Gx_Tran* it holds
  Gx_Void_Node* current_ = nullptr;  // node of entries_, not owned
  YM_Draw_Render* view_ = nullptr;   // not owned
};

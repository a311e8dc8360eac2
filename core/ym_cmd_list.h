#pragma once
// YM_Cmd_List: the command history of one recorder, oldest first, with the current
// command (the last executed one; null when nothing is left to undo).
//
//   head -> cmd <-> cmd <-> cur <-> cmd <-> cmd <- tail
//                           \_ undo side  \_ redo side (the commands after cur)
//
// The list owns its commands. Destroying it deletes every command from the head on, and
// with them every object that a step owns (undone creations, deletions in force).

class Gx_Void_List;
class YM_Command;
class YM_Drawing;

class YM_Cmd_List {
 public:
  YM_Cmd_List() = default;
  // The text is ignored.
  explicit YM_Cmd_List(const char*) {}
  // A copy describes the same commands without owning them (only the source deletes
  // them).
  YM_Cmd_List(const YM_Cmd_List& other);
  YM_Cmd_List& operator=(const YM_Cmd_List& other);
  virtual ~YM_Cmd_List();

  YM_Command* head() const { return head_; }
  YM_Command* tail() const { return tail_; }
  YM_Command* cur() const { return cur_; }
  bool is_empty() const { return head_ == nullptr; }

  // Appends the command and makes it current; null is ignored. The list owns it.
  void add(YM_Command* cmd);
  // Undoes cur and makes its prev current; nothing when cur is null.
  void undo(YM_Drawing* drawing, Gx_Void_List& touched);
  // Nothing when cur is the tail (empty history included); else the next command (the
  // head when cur is null) becomes current and is redone.
  void redo(YM_Drawing* drawing, Gx_Void_List& touched);
  // Deletes every command from the head on; cur, head and tail null.
  void kill_all_command();
  // Deletes the redo side: with cur null every command, else the commands after cur from
  // the tail backwards; cur becomes the tail.
  void kill_redo_list();

 private:
  YM_Command* head_ = nullptr;
  YM_Command* tail_ = nullptr;
  YM_Command* cur_ = nullptr;
  bool owns_ = true;
};

#pragma once
// YM_Command: one named user command of the undo history, an ordered list of steps
// (YM_Sub_Command and the typed steps) that it owns.
//
//   head -> step <-> step <-> ... <-> step <- tail      (linked through the steps' prev/next)
//
// undo runs the steps from the tail back to the head (last recorded first), redo from the
// head to the tail. Each hands the objects restored from snapshots to the caller's
// touched list once, in the order of their first restoration, and never adds an object
// that the list already holds. Commands are linked by YM_Cmd_List (prev/next) and deleted
// by it. The name holds at most 255 bytes (longer names are cut) and a NUL.

class Gx_Void_List;
class YM_Drawing;
class YM_Sub_Command;

class YM_Command {
 public:
  static constexpr int kNameSize = 256;

  // No steps, no links, empty name, is_creating false, flag 0.
  YM_Command();
  // The same with the name copied (null: empty).
  explicit YM_Command(const char* name);
  // A copy shares the source's steps but does not own them (only the source deletes
  // them); the links are not copied.
  YM_Command(const YM_Command& other);
  YM_Command& operator=(const YM_Command& other);
  // Deletes every step it owns.
  virtual ~YM_Command();

  // Appends a step (null is ignored); the command owns it.
  void add(YM_Sub_Command* step);
  void undo(YM_Drawing* drawing, Gx_Void_List& touched);
  void redo(YM_Drawing* drawing, Gx_Void_List& touched);
  // Deletes every owned step and leaves the command without steps.
  void kill_all_sub_command();

  YM_Sub_Command* head() const { return head_; }
  YM_Sub_Command* tail() const { return tail_; }
  YM_Command* prev() const { return prev_; }
  YM_Command* next() const { return next_; }
  void prev(YM_Command* c) { prev_ = c; }
  void next(YM_Command* c) { next_ = c; }
  const char* name() const { return name_; }
  void name(const char* text);
  short flag() const { return flag_; }
  void flag(short f) { flag_ = f; }
  bool is_creating() const { return is_creating_; }
  void is_creating(bool on) { is_creating_ = on; }
  // Number of steps.
  long count() const { return count_; }

 private:
  YM_Sub_Command* head_ = nullptr;
  YM_Sub_Command* tail_ = nullptr;
  YM_Command* prev_ = nullptr;
  YM_Command* next_ = nullptr;
  char name_[kNameSize] = {};
  bool is_creating_ = false;  // kept for the host
  short flag_ = 0;            // kept for the host
  long count_ = 0;
  bool owns_ = true;  // false for a copy that only describes another command's steps
};

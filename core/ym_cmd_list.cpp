/*
 * Keeps a linked command history with a cursor, cur_, that undo moves towards the head and redo
 * towards the tail. Call kill_redo_list before add, which links after tail_ rather than after
 * cur_. A copy shares the command objects, so it must not outlive their owner.
 */
#include "core/ym_cmd_list.h"

#include "core/ym_command.h"

YM_Cmd_List::YM_Cmd_List(const YM_Cmd_List& other)
    : head_(other.head_), tail_(other.tail_), cur_(other.cur_), owns_(false) {}

YM_Cmd_List& YM_Cmd_List::operator=(const YM_Cmd_List& other) {
  if (this == &other) return *this;
  kill_all_command();
  head_ = other.head_;
  tail_ = other.tail_;
  cur_ = other.cur_;
  owns_ = false;
  return *this;
}

YM_Cmd_List::~YM_Cmd_List() {
  kill_all_command();
}

void YM_Cmd_List::add(YM_Command* cmd) {
  if (!cmd) return;
  cmd->next(nullptr);
  cmd->prev(tail_);
  if (tail_) {
    tail_->next(cmd);
  } else {
    head_ = cmd;
  }
  tail_ = cmd;
  cur_ = cmd;
}

void YM_Cmd_List::undo(YM_Drawing* drawing, Gx_Void_List& touched) {
  if (!cur_) return;
  YM_Command* c = cur_;
  c->undo(drawing, touched);
  cur_ = c->prev();
}

void YM_Cmd_List::redo(YM_Drawing* drawing, Gx_Void_List& touched) {
  if (cur_ == tail_) return;
  // A null cur_ here means everything is undone: with A and B both undone, redo starts again at A.
  cur_ = cur_ ? cur_->next() : head_;
  if (cur_) cur_->redo(drawing, touched);
}

void YM_Cmd_List::kill_all_command() {
  YM_Command* c = head_;
  head_ = nullptr;
  tail_ = nullptr;
  cur_ = nullptr;
  // A borrowing list only lets go of the commands, then owns whatever is added later.
  if (!owns_) {
    owns_ = true;
    return;
  }
  while (c) {
    YM_Command* n = c->next();
    delete c;
    c = n;
  }
}

void YM_Cmd_List::kill_redo_list() {
  if (!cur_) {
    kill_all_command();
    return;
  }
  if (!owns_) {
    cur_->next(nullptr);
    tail_ = cur_;
    return;
  }
  while (tail_ && tail_ != cur_) {
    YM_Command* p = tail_->prev();
    delete tail_;
    tail_ = p;
  }
  cur_->next(nullptr);
}

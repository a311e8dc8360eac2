/*
 * Keeps a doubly linked chain of steps and replays it in either direction. Both replays pause
 * recording, let the steps collect restored objects in a local list, merge that list into the
 * caller's, and resume recording with the saved state. A copied command points at the same chain
 * without owning it, so the source must outlive any use of the copy's steps.
 */
#include "core/ym_command.h"

#include <cstring>
#include <unordered_set>

#include "core/ym_sub_command.h"
#include "core/ym_undo_redo.h"
#include "platform/gx/gx_void_list.h"

namespace {

// Appends the elements of fresh to touched, each once, skipping those touched holds.
void merge_unique(Gx_Void_List& touched, const Gx_Void_List& fresh) {
  if (fresh.count == 0) return;
  std::unordered_set<const void*> seen;
  seen.reserve(static_cast<size_t>(touched.count + fresh.count));
  for (Gx_Void_Node* n = touched.head; n; n = n->next) seen.insert(n->data);
  for (Gx_Void_Node* n = fresh.head; n; n = n->next) {
    // insert reports false for a pointer already seen, which drops repeats within fresh as well as
    // those already in touched.
    if (seen.insert(n->data).second) touched.add(n->data);
  }
}

}  // namespace

YM_Command::YM_Command() = default;

YM_Command::YM_Command(const char* text) {
  name(text);
}

// prev_ and next_ stay null, so the copy belongs to no command list.
YM_Command::YM_Command(const YM_Command& other)
    : head_(other.head_),
      tail_(other.tail_),
      is_creating_(other.is_creating_),
      flag_(other.flag_),
      count_(other.count_),
      owns_(false) {
  std::memcpy(name_, other.name_, kNameSize);
}

YM_Command& YM_Command::operator=(const YM_Command& other) {
  if (this == &other) return *this;
  kill_all_sub_command();
  head_ = other.head_;
  tail_ = other.tail_;
  std::memcpy(name_, other.name_, kNameSize);
  is_creating_ = other.is_creating_;
  flag_ = other.flag_;
  count_ = other.count_;
  owns_ = false;
  return *this;
}

YM_Command::~YM_Command() {
  kill_all_sub_command();
}

void YM_Command::name(const char* text) {
  // Clearing the whole buffer supplies the terminating NUL, since at most 255 bytes are copied
  // over it.
  std::memset(name_, 0, kNameSize);
  if (!text) return;
  const size_t n = strnlen(text, kNameSize - 1);
  std::memcpy(name_, text, n);
}

void YM_Command::add(YM_Sub_Command* step) {
  if (!step) return;
  // The step's old links are overwritten, so it must not still sit in another chain.
  step->next(nullptr);
  step->prev(tail_);
  if (tail_) {
    tail_->next(step);
  } else {
    head_ = step;
  }
  tail_ = step;
  ++count_;
}

// Replay records nothing: the writers and clones it calls would otherwise add steps to
// the very command being replayed.
void YM_Command::undo(YM_Drawing* drawing, Gx_Void_List& touched) {
  const short state = api_rec_cmd_pause();
  Gx_Void_List fresh;
  for (YM_Sub_Command* s = tail_; s; s = s->prev()) s->undo(drawing, fresh);
  merge_unique(touched, fresh);
  api_rec_cmd_continue(state);
}

void YM_Command::redo(YM_Drawing* drawing, Gx_Void_List& touched) {
  const short state = api_rec_cmd_pause();
  Gx_Void_List fresh;
  // The same step order as recording; undo walks the opposite way.
  for (YM_Sub_Command* s = head_; s; s = s->next()) s->redo(drawing, fresh);
  merge_unique(touched, fresh);
  api_rec_cmd_continue(state);
}

void YM_Command::kill_all_sub_command() {
  YM_Sub_Command* s = head_;
  // The fields are reset before any step is deleted, so the command already reads as empty while
  // step destructors run.
  head_ = nullptr;
  tail_ = nullptr;
  count_ = 0;
  if (!owns_) {
    owns_ = true;  // an emptied copy owns what it is given from now on
    return;
  }
  while (s) {
    // Read the link first; the step is gone after delete.
    YM_Sub_Command* n = s->next();
    delete s;
    s = n;
  }
}

#include "core/ym_sub_command.h"

#include "core/ym_object.h"
#include "core/ym_undo_redo.h"
#include "platform/gx/gx_void_list.h"

YM_Sub_Command::YM_Sub_Command() = default;

YM_Sub_Command::YM_Sub_Command(YM_Object* original, YM_Object* left, YM_Object* right)
    : original_(original), left_(left), right_(right) {
  original_ref_.watch(original_);
}

YM_Sub_Command::YM_Sub_Command(const YM_Sub_Command& other)
    : flag_(other.flag_),
      original_(other.original_),
      spare1_(other.spare1_),
      spare2_(other.spare2_) {
  original_ref_.watch(original_);
}

YM_Sub_Command& YM_Sub_Command::operator=(const YM_Sub_Command& other) {
  if (this == &other) return *this;
  left_object(nullptr);
  right_object(nullptr);
  flag_ = other.flag_;
  original_object(other.original_);
  spare1_ = other.spare1_;
  spare2_ = other.spare2_;
  return *this;
}

YM_Sub_Command::~YM_Sub_Command() {
  original_ref_.unbind();
  if (right_ != original_) delete right_;
  delete left_;
}

void YM_Sub_Command::original_object(YM_Object* obj) {
  if (right_ == original_) right_ = obj;  // "the live object" follows the new one
  original_ = obj;
  original_ref_.watch(obj);
}

void YM_Sub_Command::left_object(YM_Object* obj) {
  if (left_ == obj) return;
  delete left_;
  left_ = obj;
}

void YM_Sub_Command::right_object(YM_Object* obj) {
  if (right_ == obj) return;
  if (right_ != original_) delete right_;
  right_ = obj;
}

bool YM_Sub_Command::owns(const YM_Object*) const {
  return false;
}

void YM_Sub_Command::target_gone(YM_Undo_Ref&) {
  // The live object is gone: forget it; the clones stay owned and are freed with the step.
  if (right_ == original_) right_ = nullptr;
  original_ = nullptr;
}

void YM_Sub_Command::undo(YM_Drawing*, Gx_Void_List& touched) {
  if (!left_ || !right_ || !original_) return;
  // The state after the change, for redo. The previous after-clone (from an earlier undo)
  // is replaced and freed.
  // Recording is paused so that the clone's construction leaves no trace.
  const short state = api_rec_cmd_pause();
  YM_Object* after = nullptr;
  original_->copy_to(after);
  api_rec_cmd_continue(state);
  if (!after) return;  // the class makes no clone: nothing could be redone
  right_object(after);
  YM_Object* target = original_;
  left_->copy_to(target);
  touched.add(original_);
}

void YM_Sub_Command::redo(YM_Drawing*, Gx_Void_List& touched) {
  if (!left_ || !right_ || !original_) return;
  if (right_ == original_) return;  // never undone: the live object already is the after-state
  YM_Object* target = original_;
  right_->copy_to(target);
  touched.add(original_);
}

/*
 * Keeps glyph records and their contours under single ownership by deep copying. Copying a library
 * copies its list, which clones each record through the record's copy constructor, which in turn
 * clones the contours. Teardown follows the same path, from kill_all through each record's
 * destructor to delete_contours.
 */
#include "fonts/ym_ttf_library.h"

#include "platform/gx/gx_pt_list.h"

// ---- YM_TTF_Char --------------------------------------------------------------------

YM_TTF_Char::YM_TTF_Char(unsigned long code) : index_(static_cast<unsigned int>(code)) {}

YM_TTF_Char::YM_TTF_Char(const YM_TTF_Char& other)
    : index_(other.index_), end_pos_(other.end_pos_) {
  // Only the first byte needs copying: note_[1] is already NUL and both links null from the member
  // initializers.
  note_[0] = other.note_[0];
  copy_contours(other.pts_list_);
}

YM_TTF_Char& YM_TTF_Char::operator=(const YM_TTF_Char& other) {
  // Without this test, self-assignment would delete the contours it is about to copy.
  if (this == &other) return *this;
  index_ = other.index_;
  note_[0] = other.note_[0];
  note_[1] = '\0';
  end_pos_ = other.end_pos_;
  delete_contours();
  copy_contours(other.pts_list_);
  return *this;
}

YM_TTF_Char::~YM_TTF_Char() {
  delete_contours();
}

void YM_TTF_Char::note(const char* text) {
  note_[0] = text ? text[0] : '\0';
  note_[1] = '\0';
}

void YM_TTF_Char::copy_contours(const Gx_Void_List& from) {
  for (void* p : from) {
    // A null entry stays null, so the copy keeps the same count and positions.
    pts_list_.add(p ? new Gx_Pt_List(*static_cast<const Gx_Pt_List*>(p)) : nullptr);
  }
}

void YM_TTF_Char::delete_contours() {
  for (void* p : pts_list_) delete static_cast<Gx_Pt_List*>(p);
  pts_list_.remove_all();
}

// ---- YM_TTF_Char_List ---------------------------------------------------------------

YM_TTF_Char_List::YM_TTF_Char_List(const YM_TTF_Char_List& other) {
  // Each clone starts unlinked, so add_ttf_char accepts it.
  for (const YM_TTF_Char* c = other.head_; c; c = c->next()) add_ttf_char(new YM_TTF_Char(*c));
}

YM_TTF_Char_List& YM_TTF_Char_List::operator=(const YM_TTF_Char_List& other) {
  if (this == &other) return *this;
  kill_all();
  for (const YM_TTF_Char* c = other.head_; c; c = c->next()) add_ttf_char(new YM_TTF_Char(*c));
  return *this;
}

YM_TTF_Char_List::~YM_TTF_Char_List() {
  kill_all();
}

bool YM_TTF_Char_List::add_ttf_char(YM_TTF_Char* c) {
  // A linked record belongs to a list already (the head of a one-record list has no
  // links, so it is asked for by address).
  if (!c || c->prev() || c->next() || c == head_) return false;
  // Must precede the move of tail_; for the first record it stores null.
  c->prev(tail_);
  c->next(nullptr);
  if (tail_)
    tail_->next(c);
  else
    head_ = c;
  tail_ = c;
  return true;
}

void YM_TTF_Char_List::kill_all() {
  YM_TTF_Char* c = head_;
  while (c) {
    // Read before the delete, since the link lives inside the record.
    YM_TTF_Char* next = c->next();
    delete c;
    c = next;
  }
  head_ = tail_ = nullptr;
}

// ---- YM_TTF_Library -----------------------------------------------------------------

YM_TTF_Library::YM_TTF_Library(const char* name) {
  file_name(name);
}

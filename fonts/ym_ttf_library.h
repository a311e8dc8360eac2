#pragma once
// TrueType fonts: the library kind (font_type 1), its glyph records and their list.
//
// YM_TTF_Library is a TrueType face known by its file name (.ttf/.ttc) or face name. It
// reads nothing when made: the TrueType text builder draws glyphs through the platform's
// outline service (GetGlyphOutlineA) and keeps them as YM_TTF_Char records in the
// char_list of a temporary library; a library made by the font cache keeps its list
// empty. The font-library answers (font_char_set, height, char_2_ptlist) are the base
// class's: a TrueType library strokes nothing by itself.
//
// YM_TTF_Char: one glyph, its contours as owned Gx_Pt_List objects in drawing units and
// the pen position after it. YM_TTF_Char_List: head and tail of records linked through
// their prev / next; it owns its records.
//
// Copies never share what they own: a copied record holds copies of the contours, a
// copied list copies of the records, a copied library a copy of the list. A record's
// links describe its place in a list, so a copy starts unlinked and an assignment keeps
// the target's own links.

#include "fonts/ym_font_library.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class YM_TTF_Char {
 public:
  // Code 0 (or code), note "", no contours, no links, end position at the origin.
  YM_TTF_Char() = default;
  explicit YM_TTF_Char(unsigned long code);
  // Code, note, end position and copies of the contours; the copy is unlinked.
  YM_TTF_Char(const YM_TTF_Char& other);
  // Code, note, end position and copies of the contours (the old contours are deleted);
  // this record keeps its own links.
  YM_TTF_Char& operator=(const YM_TTF_Char& other);
  // Deletes every contour.
  ~YM_TTF_Char();

  // The character code: one byte, or first byte x 256 + second byte (GBK).
  unsigned long index() const { return index_; }
  void index(unsigned long code) { index_ = static_cast<unsigned int>(code); }
  // Room for one character and its NUL: longer text is cut to its first byte.
  const char* note() const { return note_; }
  void note(const char* text);
  // The contours: owned Gx_Pt_List objects; whoever adds one hands it over.
  Gx_Void_List& pts_list() { return pts_list_; }
  const Gx_Void_List& pts_list() const { return pts_list_; }
  YM_TTF_Char* prev() const { return prev_; }
  YM_TTF_Char* next() const { return next_; }
  void prev(YM_TTF_Char* c) { prev_ = c; }
  void next(YM_TTF_Char* c) { next_ = c; }
  void set_end_pos(double x, double y, double z) { end_pos_ = Gx_Pt(x, y, z); }
  const Gx_Pt& end_pos() const { return end_pos_; }

 private:
  void copy_contours(const Gx_Void_List& from);
  void delete_contours();

  unsigned int index_ = 0;
  char note_[2] = {};
  Gx_Void_List pts_list_;
  YM_TTF_Char* prev_ = nullptr;
  YM_TTF_Char* next_ = nullptr;
  Gx_Pt end_pos_;
};

class YM_TTF_Char_List {
 public:
  YM_TTF_Char_List() = default;
  // Copies of every record, in order.
  YM_TTF_Char_List(const YM_TTF_Char_List& other);
  // Deletes this list's records, then appends copies of other's.
  YM_TTF_Char_List& operator=(const YM_TTF_Char_List& other);
  // kill_all.
  ~YM_TTF_Char_List();

  // Appends c (new, handed over): c->prev := the old tail, c->next := null. A null
  // record, or one already linked into a list, is refused (false).
  bool add_ttf_char(YM_TTF_Char* c);
  // Deletes every record and empties the list.
  void kill_all();

  YM_TTF_Char* head() const { return head_; }
  YM_TTF_Char* tail() const { return tail_; }

 private:
  YM_TTF_Char* head_ = nullptr;
  YM_TTF_Char* tail_ = nullptr;
};

class YM_TTF_Library : public YM_Font_Library {
 public:
  YM_TTF_Library() = default;
  // Copies name into file_name only (the library name stays empty).
  explicit YM_TTF_Library(const char* name);
  // The base fields and a copy of the glyph list.
  YM_TTF_Library(const YM_TTF_Library& other) = default;
  YM_TTF_Library& operator=(const YM_TTF_Library& other) = default;
  // Deletes every glyph record (through the list).
  ~YM_TTF_Library() override = default;

  FONT_TYPE font_type() const override { return kTtfFont; }

  YM_TTF_Char_List& GetCharList() { return char_list_; }

 private:
  YM_TTF_Char_List char_list_;
};

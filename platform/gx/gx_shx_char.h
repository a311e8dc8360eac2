#pragma once
// Gx_Shx_Char and Gx_Shx_Char_List: the glyph records of a compiled stroke font and the
// interpreter that turns one record's shape bytes into polylines.
//
//   list: head <-> [code | length | bytes] <-> ... <-> tail     index: code -> first record
//
// A record owns its bytes; the list owns its records. The list also keeps which kind of
// font the records come from, because the bytes differ by kind:
//  - shapes file: the definition as stored, a NUL-terminated name and then the shape
//    bytes; subshape numbers are one byte;
//  - big font and unicode font: the shape bytes only (the reader drops the name);
//    subshape numbers are two bytes, high byte first.
// Records are looked up by code through an index that answers the first record appended
// with that code. Copies are not offered: a list or record has one owner.
// Who calls: the compiled-font library (fonts/), which fills the list while reading a
// file and strokes characters through add_shx_char_to_list. The interpreter itself is
// gx_run_shape (gx_shape.h).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gx/gx_pt.h"

class Gx_Void_List;
class Gx_Shx_Char_List;

enum Gx_Shx_Kind : int {
  kGxShxShapes = 0,   // shapes file
  kGxShxBig = 1,      // big font
  kGxShxUnicode = 3,  // unicode font
};

class Gx_Shx_Char {
 public:
  // A record holding a copy of len bytes (null bytes: len 0).
  Gx_Shx_Char(unsigned long code, const unsigned char* bytes, unsigned short len);
  Gx_Shx_Char(const Gx_Shx_Char&) = delete;
  Gx_Shx_Char& operator=(const Gx_Shx_Char&) = delete;
  ~Gx_Shx_Char() = default;

  unsigned long code() const { return code_; }
  unsigned short length() const { return length_; }
  const unsigned char* bytes() const { return bytes_.get(); }

  // Interprets glyph's shape bytes from a pen at the origin: appends one new Gx_Pt_List
  // per stroke of two or more points to out (the caller owns and deletes them) and sets
  // end to where the pen stops (z 0). Subshapes are looked up in list, whose kind also
  // says how to read the bytes (null list: a shapes-file record without subshapes). A
  // null or blank glyph appends nothing and ends at the origin. Answers the number of
  // polylines appended.
  static int add_shx_char_to_list(const Gx_Shx_Char* glyph, Gx_Void_List& out, Gx_Pt& end,
                                  const Gx_Shx_Char_List* list);
  // The same strokes into one flat array, without a node per point: each polyline's
  // points are appended to points and its point count to counts. Answers the number of
  // polylines appended, as above.
  static int add_shx_char_to_points(const Gx_Shx_Char* glyph, std::vector<Gx_Pt>& points,
                                    std::vector<int>& counts, Gx_Pt& end,
                                    const Gx_Shx_Char_List* list);

  Gx_Shx_Char* prev = nullptr;
  Gx_Shx_Char* next = nullptr;

 private:
  unsigned long code_;
  unsigned short length_;
  std::unique_ptr<unsigned char[]> bytes_;
};

class Gx_Shx_Char_List {
 public:
  explicit Gx_Shx_Char_List(Gx_Shx_Kind kind = kGxShxShapes) : kind_(kind) {}
  Gx_Shx_Char_List(const Gx_Shx_Char_List&) = delete;
  Gx_Shx_Char_List& operator=(const Gx_Shx_Char_List&) = delete;
  ~Gx_Shx_Char_List() { kill_all(); }

  // A new record, not yet in the list (the caller appends it or deletes it).
  static Gx_Shx_Char* create_shx_char(unsigned long code, const unsigned char* bytes,
                                      unsigned short len) {
    return new Gx_Shx_Char(code, bytes, len);
  }
  // Links rec (in no list) at the tail; the list owns it from now on.
  void append(Gx_Shx_Char* rec);
  // The first record appended with that code, or null.
  const Gx_Shx_Char* find(unsigned long code) const;
  // Deletes every record.
  void kill_all();

  Gx_Shx_Kind kind() const { return kind_; }
  void kind(Gx_Shx_Kind k) { kind_ = k; }
  Gx_Shx_Char* head() const { return head_; }
  Gx_Shx_Char* tail() const { return tail_; }
  int count() const { return count_; }

 private:
  Gx_Shx_Kind kind_;
  Gx_Shx_Char* head_ = nullptr;
  Gx_Shx_Char* tail_ = nullptr;
  int count_ = 0;
  // Codes below 0x10000 (every code the file kinds can hold) by a direct table while it
  // stays in proportion to the records (at most 1024 + 64 entries per record); any
  // other code through the map.
  std::vector<Gx_Shx_Char*> table_;
  std::unordered_map<unsigned long, Gx_Shx_Char*> index_;
};

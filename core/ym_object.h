#pragma once
// YM_Object: root of every model object (entities, table records, colours, font
// libraries and glyphs, named views).
//
// It gives each object:
//  - the two links by which exactly one YM_Object_List threads it (next()/prev());
//  - flag bytes and fourteen host tag words (-1) that the engine copies but never sets;
//  - the type tags object_id() and object_type();
//  - the virtual copy copy_to() and the property protocol (get_/set_ by integer code: a
//    code >= 0 is a vertex index, a negative code names a property; every class answers
//    its own codes and passes the rest to its base; the root answers the origin, 0.0, 0
//    or null and ignores writes);
//  - the undo hooks through which an object reports its creation, change and removal to
//    the active undo recorder. Every hook does nothing unless api_if_record_command() is
//    true, so objects work before any operation or recorder exists.
//
// Virtual slots, in this order (entity classes continue after set_string):
//   0 ~YM_Object  1 lose  2 object_id  3 object_type  4 copy_to  5 get_point  6 get_real
//   7 get_int  8 get_string  9 set_real  10 set_int  11 set_point  12 set_string
//
// Ownership: an object is created with new and deleted through its virtual destructor by
// the list or object that owns it; lose() hands a removed object to the recorder instead
// of deleting it when the recorder takes it.

#include "core/ym_box_epoch.h"
#include "platform/gx/gx_pt.h"

class Gx_Tran;
class YM_Object_List;
struct YM_Undo_Ref;

// The fourteen host tags of an object, each -1 until written. They are used like an
// array of 14 longs (tags[i] reads and writes, a range-for reads them all), but the words
// are allocated on the first write, so an object whose tags the host never sets carries
// one pointer instead of 112 bytes. Copies are deep; reading never allocates.
class YM_Host_Tags {
 public:
  static constexpr int kCount = 14;

  // A writable tag: converts to its value; assigning allocates the words when needed.
  class Ref {
   public:
    operator long() const { return tags_->get(i_); }
    Ref& operator=(long v) {
      tags_->set(i_, v);
      return *this;
    }
    Ref& operator=(const Ref& other) { return *this = static_cast<long>(other); }

   private:
    friend class YM_Host_Tags;
    Ref(YM_Host_Tags* tags, int i) : tags_(tags), i_(i) {}
    YM_Host_Tags* tags_;
    int i_;
  };

  YM_Host_Tags() = default;
  YM_Host_Tags(const YM_Host_Tags& other) { *this = other; }
  YM_Host_Tags& operator=(const YM_Host_Tags& other) {
    if (this == &other) return *this;
    if (!other.words_) {
      delete[] words_;
      words_ = nullptr;
      return *this;
    }
    if (!words_) words_ = new long[kCount];
    for (int i = 0; i < kCount; ++i) words_[i] = other.words_[i];
    return *this;
  }
  ~YM_Host_Tags() { delete[] words_; }

  // Indices outside 0..13 are the caller's fault, as for the array they replace.
  long operator[](int i) const { return get(i); }
  Ref operator[](int i) { return Ref(this, i); }
  long get(int i) const { return words_ ? words_[i] : -1; }
  void set(int i, long v) {
    if (!words_) {
      if (v == -1) return;  // still the default: nothing to store
      words_ = new long[kCount];
      for (int k = 0; k < kCount; ++k) words_[k] = -1;
    }
    words_[i] = v;
  }
  // Reading iteration over the 14 values.
  const long* begin() const { return words_ ? words_ : kDefaults; }
  const long* end() const { return begin() + kCount; }
  static constexpr int size() { return kCount; }

 private:
  static constexpr long kDefaults[kCount] = {-1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1};
  long* words_ = nullptr;  // null: every tag -1
};

class YM_Object {
 public:
  // object_id() values answered by the engine's classes (and the host kinds).
  enum YM_ID : int {
    kIdArc = 3,
    kIdArcText = 4,
    kIdBlockBegin = 6,
    kIdBlock = 7,
    kIdBlockEnd = 8,
    kIdBlockName = 9,
    kIdBspline = 10,
    kIdColor = 13,
    kIdColorMap = 14,
    kIdCircle = 18,
    kIdDimStyle = 21,
    kIdDimension = 22,
    kIdEllipse = 27,
    kIdEllipseArc = 28,
    kIdEmbed = 30,
    kIdFontLibrary = 39,  // every font library and YM_Font_Char
    kIdHatch = 44,
    kIdInsert = 45,
    kIdMinsert = 46,
    kIdImage = 47,
    kIdLayer = 48,
    kIdLayerName = 49,
    kIdLine = 50,
    kIdLines = 51,  // YM_Lines and YM_Mlines
    kIdXline = 53,
    kIdRay = 55,
    kIdLineType = 56,
    kIdNamedView = 63,
    kIdPolygon = 69,
    kIdHost70 = 70,  // host kinds: no engine class answers them; the view paints
    kIdPolyline = 71,
    kIdSolid = 79,
    kIdText = 88,
    kIdTextStyle = 91,
    kIdTextStyleName = 92,
    kIdTraceText = 93,
    kIdTolerance = 94,
    kIdMtext = 97,
    kIdPoint = 98,
    kIdHost100 = 100,  // host kind (painted without culling)
    kIdHost101 = 101,  // host kind (painted without culling)
    kIdGroup = 103,
    kIdHost111 = 111,  // host kind
  };

  // object_type() values.
  enum YM_Type : int {
    kTypeAttribute = 1,  // table record (every YM_Attribute)
    kTypeNamedView = 4,
    kTypeGeom = 6,  // YM_Geom and everything built on it (hatches, points, polygons too)
    kTypeText = 7,  // text-like objects and dimensions
    kTypeImage = 8,
    kTypeGroup = 9,  // group, embedded group, insert, multiple insert
  };

  // Links null, flags and spare words 0, host tags -1; then create_cmd(), so every object
  // made while recording is reported as created (temporaries included: make those
  // between api_rec_cmd_pause and api_rec_cmd_continue).
  YM_Object();
  // Copy every field, the links included, and record nothing. The copy claims the list
  // position of its source until it is linked anew: relink it before use.
  YM_Object(const YM_Object& other) = default;
  YM_Object& operator=(const YM_Object& other) = default;

  // Slot 0. Owns nothing and records nothing at this level. Every history step that still
  // refers to the object forgets it (see YM_Undo_Ref), so an object destroyed outside the
  // history (a kill_ operation, lose while not recording, its owner's destructor) leaves
  // no step pointing at freed memory.
  virtual ~YM_Object();

  // Slot 1. How an object leaves `list` on deletion:
  //  - recording, and the recorder takes the object (a deletion step now owns it): the
  //    object is unlinked from `list` when it is there and stays alive;
  //  - otherwise (not recording, or the recorder had no current command to take it): the
  //    object is unlinked from `list` when it is there and deleted, also when it was not
  //    found. Never use the object after lose() unless you know the recorder took it.
  // `list` must be the list that holds the object, or the object must be in no list.
  // The unlinked object's own next/prev keep their old values. The list recognises its
  // own member without a search (YM_Object_List::holds), so lose costs O(1).
  virtual void lose(YM_Object_List& list);

  // Slots 2 and 3.
  virtual YM_ID object_id() const = 0;
  virtual YM_Type object_type() const = 0;

  // Slot 4. The copy protocol: a class that overrides copy_to creates a new object of its
  // class when target is null, copies its own fields into target and then calls its
  // base's copy_to with the same reference. The root part (reached last) copies every
  // header field EXCEPT the links, so an existing target keeps its list position; with a
  // null target it creates nothing. Answers true.
  virtual bool copy_to(YM_Object*& target);

  // Slots 5 to 12: the property protocol's root answers.
  virtual Gx_Pt get_point(int code) const;                // the origin
  virtual double get_real(int code) const;                // 0.0
  virtual long get_int(int code) const;                   // 0
  virtual const char* get_string(int code);               // null
  virtual void set_real(long code, double value);         // ignored
  virtual void set_int(long code, long value);            // ignored
  virtual void set_point(long code, const Gx_Pt& value);  // ignored
  virtual void set_string(long code, const char* value);  // ignored

  // True for object types 6, 7, 8 and 9.
  bool is_drawable() const;
  // True while the object is linked in a YM_Object_List by that list's add_tail, add_head
  // or insert and has not been removed from it since. O(1). (After the list forgot its
  // objects with remove_all this may still answer true.)
  bool is_linked() const { return tracking_.holder_id != 0; }

  // Links.
  YM_Object* next() const { return next_; }
  YM_Object* prev() const { return prev_; }
  // Each setter advances the box epoch (core/ym_box_epoch.h): a relinked chain changes
  // what a list holds.
  void next(YM_Object* obj) {
    next_ = obj;
    ym_note_box_change();
  }
  void prev(YM_Object* obj) {
    prev_ = obj;
    ym_note_box_change();
  }
  void set_next(YM_Object* obj) { next(obj); }
  void set_prev(YM_Object* obj) { prev(obj); }

  // Undo hooks. Each does nothing unless api_if_record_command() is true; each hands the
  // object to the active recorder (api_get_active_undo_redo()). The old value of a typed
  // change is read when the hook runs, so a writer calls the hook first and changes the
  // object afterwards.
  void create_cmd();
  // Full snapshot before a change (writers call it before they change anything).
  void bakup();
  // A deletion step. `holder` is the list that holds the object (null: none known).
  // Answers true when the recorder took the object (the step now owns it); false when
  // nothing was recorded and the caller still owns the object.
  bool delete_cmd(YM_Object_List* holder = nullptr);
  void modify_point(int code, Gx_Pt value);
  void modify_long(int code, long value);
  void modify_real(int code, double value);
  // A real change that moves the point property point_code to new_point (read before the
  // change, like the old number): its step restores that point exactly on undo.
  void modify_real_moving(int code, double value, int point_code, const Gx_Pt& new_point);
  // Record nothing (string and transform steps are recorded by their callers).
  void modify_string(int code, const char* value);
  void modify_tran(Gx_Tran& undo_tran, Gx_Tran& redo_tran, int code);

 private:
  YM_Object* next_ = nullptr;  // next object of the owning list; null at the tail
  YM_Object* prev_ = nullptr;  // previous object; null at the head

 public:
  // Header fields after the links, in declared order.
  unsigned char group_member = 0;  // set on group members by group creation undo/redo
  unsigned char spare_flag = 0;
  int spare_word1 = 0;  // an image reads it as its frame-colour code
  int spare_word2 = 0;
  unsigned char draw_direction = 0;  // non-zero: a geometric entity draws a direction arrow
  // Host tags, each -1. Tag 2 equal to 1 or 2 keeps an entity out of rectangle selection;
  // tag 4 is -1 for template data, 1 or more for other data.
  YM_Host_Tags host_tags;
  unsigned char spare_bytes[3] = {0, 0, 0};
  unsigned char show_key_points = 0;  // non-zero: draw key points while selected

 private:
  friend class YM_Object_List;
  friend struct YM_Undo_Ref;
  // Bookkeeping of this very object, never copied with it (a copy starts in no list and
  // unknown to the history):
  //  - holder_id: the identity number of the YM_Object_List that linked the object (0
  //    when none), so that a list recognises its own members without a search;
  //  - refs: the history steps that refer to the object (YM_Undo_Ref chain); they are
  //    told when the object is destroyed, so that no step keeps a freed address.
  struct Tracking_ {
    Tracking_() = default;
    Tracking_(const Tracking_&) {}
    Tracking_& operator=(const Tracking_&) { return *this; }
    unsigned long long holder_id = 0;
    YM_Undo_Ref* refs = nullptr;
  };
  Tracking_ tracking_;
};

// YM_Attribute: base of the non-drawable table records (colours, colour maps, layers,
// layer names, line types, blocks, block names, text styles and their names, dimension
// styles, font libraries and glyphs). object_type() is 1; every other root behaviour is
// kept. It adds no field and no virtual slot (font libraries continue at slot 13).
//
// Equality: the base compares identity (the same record). Records with a value equality
// (colours, colour maps) declare their own operator== taking a const YM_Attribute& and
// an operator!= that is its negation. operator!= here is likewise the negation of
// operator== (it does not answer a constant false, which would call two different
// records equal).
class YM_Attribute : public YM_Object {
 public:
  YM_Attribute() = default;
  YM_Attribute(const YM_Attribute& other) = default;
  YM_Attribute& operator=(const YM_Attribute& other) = default;
  ~YM_Attribute() override = default;

  YM_Type object_type() const override { return kTypeAttribute; }

  // 0xFF when other is this very record, else 0.
  char operator==(const YM_Attribute& other) const;
  // The negation of operator==.
  char operator!=(const YM_Attribute& other) const;
};

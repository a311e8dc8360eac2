#pragma once
// YM_Drawing: the in-memory database of one drawing. It holds twelve object lists (the
// entities and the table records they refer to), the zoom transform last used for it, its
// file name, the block being edited (temp_block) and the group that still expects members
// (open_group). It places new objects (add_object), finds table records by name,
// rebuilds the display data of everything it holds and delta-codes points for the host's
// own file format. It reads and writes no file. An operation hub owns one drawing; the
// creation API adds to the drawing of the active operation; the undo history moves
// objects between the lists returned here.
//
// Ownership of list contents:
//
//   list               accessor          owned   deleted at destruction (in this order)
//   entities           open_obj_list     yes     1
//   hidden objects     hide_list         no      -   (the host keeps them)
//   named views        named_view_list   yes     6
//   viewports          view_port_list    yes     5
//   layouts            layout_list       no      -   (the host's YM_Layout objects)
//   blocks             block_list        yes     2
//   layers             layer_list        yes     3
//   dimension styles   dim_style_list    yes     4
//   SHP fonts          shp_list          no      -
//   line types         line_type_list    yes     7
//   multiline types    mline_type_list   no      -   (host)
//   hatch types        hatch_type_list   no      -   (host)
//
// Entities go first because they point at layers, line types and blocks. Members of the
// groups of the entity list and of the blocks that joined through add_object (and so sit
// in no object list) belong to the drawing too: destruction deletes each of them exactly
// once, whichever operation is active. temp_block and open_group only point: a block
// being defined that was never appended to the block list, or an open group in no list,
// is the host's and is not deleted with the drawing (nor what it collected).
// g_temp_list only points as well: it keeps the addresses of the destroyed entities.
//
// Copies: the copy constructor and assignment make a drawing that DESCRIBES the same
// objects (lists copied as head, tail and count; the file name deeply) without owning
// them: only the original deletes them. Assignment first deletes what the target owned.
//
// Units: drawing units throughout. Text is GBK bytes.

#include "core/ym_object_list.h"
#include "core/ym_string.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

class YM_Block;
class YM_Group;
class YM_Layer;
class YM_Line_Type;
class YM_Object;
class YM_Text_Style;

class YM_Drawing {
 public:
  // Empty lists, identity zoom transform, file name "", no temp block, no open group,
  // delta position (0, 0, 0).
  YM_Drawing();
  // The same with the given file name.
  explicit YM_Drawing(YM_String name);
  // See "Copies" above.
  YM_Drawing(const YM_Drawing& other);
  YM_Drawing& operator=(const YM_Drawing& other);
  // Deletes the objects of the owned lists (see the table above), emptying each list,
  // then frees the file name.
  virtual ~YM_Drawing();

  // ---- the twelve lists, by reference -------------------------------------------------
  YM_Object_List& open_obj_list() { return entity_list_; }
  const YM_Object_List& object_list() const { return entity_list_; }
  YM_Object_List& hide_list() { return hide_list_; }
  YM_Object_List& named_view_list() { return named_view_list_; }
  YM_Object_List& view_port_list() { return view_port_list_; }
  YM_Object_List& layout_list() { return layout_list_; }
  YM_Object_List& block_list() { return block_list_; }
  YM_Object_List& layer_list() { return layer_list_; }
  YM_Object_List& dim_style_list() { return dim_style_list_; }
  YM_Object_List& shp_list() { return shp_list_; }
  YM_Object_List& line_type_list() { return line_type_list_; }
  YM_Object_List& mline_type_list() { return mline_type_list_; }
  YM_Object_List& hatch_type_list() { return hatch_type_list_; }

  // The member list of temp_block when one is set, else the entity list. Tools, views,
  // selection and export work on this list.
  YM_Object_List& get_active_object_list();

  // The object list that holds obj: the entity list, the member list of temp_block or
  // of a block of the block list, or one of the other eleven lists; null for null and
  // for an object none of them holds (a group member, an object out of the drawing).
  // obj must be alive. Constant time per list for an object that a list linked itself
  // (add_tail, add_head, insert) and the ends of each list; an object of a chain built
  // by hand, or one held by none, costs a search of the lists.
  YM_Object_List* find_holder(const YM_Object* obj);

  // ---- zoom transform, file name, block being edited -----------------------------------
  // A copy of the zoom transform last used for this drawing (identity when new).
  Gx_Tran zoom_transf() const { return zoom_transf_; }
  void zoom_transf(Gx_Tran t) { zoom_transf_ = t; }

  const YM_String& filename() const { return filename_; }
  // The file name becomes the 8-bit text (null: empty).
  void set_filename(const char* name);
  // The file name becomes n UTF-16 units (8-bit when all are below 0x80).
  void set_filename(int n, const unsigned short* units);

  // The block whose members are being edited or defined (not owned); null when none.
  YM_Block* temp_block() const { return temp_block_; }
  void temp_block(YM_Block* block) { temp_block_ = block; }

  // ---- placing new objects --------------------------------------------------------------
  // The one place where new objects enter a drawing:
  //  1. open_group set and still expecting members (pending count above 0): obj is
  //     appended to the group's member list and the count decreases by one; at 0 the
  //     group closes (open_group := null). obj joins no object list and not g_temp_list.
  //     An open group whose pending count is already 0 or below is closed (open_group :=
  //     null) and obj is placed by the next steps instead of being absorbed. An object
  //     that is not an entity (object type 6 to 9), and the open group itself, never
  //     join the group: they are placed by the next steps.
  //  2. else, temp_block set: add_tail to the block's member list.
  //  3. else: add_tail to the entity list, then append to g_temp_list (also when obj
  //     already was the tail of the entity list and so was not linked again).
  // obj must be in no object list. A null obj changes nothing (not g_temp_list either).
  // The object becomes owned by the list (or the group) it joined.
  void add_object(YM_Object* obj);
  // Steps 2 and 3 without the open group and without g_temp_list: into the member list
  // of temp_block when one is set, else to the end of the entity list.
  void add_object_merge(YM_Object* obj);

  // ---- name look-ups --------------------------------------------------------------------
  // Names compare without regard to the case of ASCII letters; bytes from 0x80 up (GBK)
  // compare exactly; the first match in list order wins; a null name finds nothing.
  // Results are not owned by the caller.

  // The first YM_Block of the block list whose name is 8-bit text and matches.
  YM_Block* find_block(const char* name) const;
  // The first YM_Layer of the layer list whose name is 8-bit text and matches.
  YM_Layer* find_layer(const char* name) const;
  // The layer at that 0-based position of the layer list; null past the end (or when the
  // record there is not a layer).
  YM_Layer* find_layer(unsigned long index) const;
  // "bylayer" (any case) with a layer: that layer's line type (may be null). Otherwise
  // the first line type of the line-type list whose name matches (so "bylayer" without
  // a layer looks for a line type of that name).
  YM_Line_Type* find_line_type(const char* name, YM_Layer* layer) const;
  // "DEFAULT_STYLE" (any case): the shared default style g_text_style (null while it
  // has not been made). Any other name: the first text style of the resource record's
  // text-style list (drawings keep no text styles).
  YM_Text_Style* find_text_style(const char* name) const;

  // ---- display data -------------------------------------------------------------------
  // Every block of the block list rebuilds its members, each after the blocks that the
  // inserts among its members show (so that their boxes are current; a block that shows
  // itself, directly or through others, is built once and its cycle cut); then each
  // entity of the entity list, in order: status 0 (hidden) when it has a layer that is
  // not visible (entities on visible layers keep their status), then its virtual
  // build_draw.
  void build_draw();
  // Each entity of the active object list whose layer is `layer`: status 1 when the
  // layer is visible, else 0. Nothing for a null layer.
  void build_layer(YM_Layer* layer);
  // YM_Drawable::build_color on every entity of the entity list.
  void build_color();
  // Does nothing.
  void print(HDC dc, const Gx_Tran& tran);

  // ---- delta coding of points for the host's files --------------------------------------
  // Both code x and y as the difference to the previous point of the sequence; z passes
  // unchanged. The written form is exactly that difference, so files stay compatible.
  //
  // fo_position (encode): p.x and p.y become their differences to the remembered point;
  // then the remembered point becomes the point that fi_position reconstructs from this
  // output (x and y), with p's z. Remembering the input instead would let the decoder,
  // which only has its own sums, drift from the input once one sum is rounded, and stay
  // off for every later point.
  // The decoder's sum gives back the input exactly whenever some double difference can:
  // the encoder writes the rounded difference, or when the decoder's sum of it rounds the
  // other way (a tie), the nearest neighbouring difference that sums to the input. That
  // is always so when the difference itself is exact (a coordinate of the previous one's
  // sign and at least half its magnitude, as in a run of nearby points, or both on one
  // binary grid: integers, halves, 1/64ths ...). Otherwise (1 after 1e30, for instance)
  // the decoded value is off by one rounding of the decoder's sum, and the next
  // coordinates come back exactly again.
  //
  // Non-finite coordinates: an infinite or NaN x or y is written as itself and comes back
  // as itself (a difference beyond the double range comes back infinite); the chain of
  // that coordinate then restarts, both sides taking the next value as a difference to 0,
  // so the points after it come back as well.
  //
  // fi_position (decode): adds the remembered x and y (0 for one that is not finite) to
  // p.x and p.y, then remembers the whole result. The first point of a sequence always
  // comes back exactly.
  void fo_position(Gx_Pt& p);
  void fi_position(Gx_Pt& p);

  // ---- fields in declared order ----------------------------------------------------------
 private:
  void release_();

  YM_Object_List entity_list_;
  YM_Object_List hide_list_;
  YM_Object_List named_view_list_;
  YM_Object_List view_port_list_;
  YM_Object_List layout_list_;
  YM_Object_List block_list_;
  YM_Object_List layer_list_;
  YM_Object_List dim_style_list_;
  YM_Object_List shp_list_;
  YM_Object_List line_type_list_;
  YM_Object_List mline_type_list_;
  YM_Object_List hatch_type_list_;
  Gx_Tran zoom_transf_;
  YM_String filename_;
  YM_Block* temp_block_ = nullptr;
  int reserved1 = 0;  // copied, not read by the engine

 public:
  // Group that still expects new members (not owned); null when none. Set by the host.
  YM_Group* open_group = nullptr;

 private:
  Gx_Pt delta_position;  // the point remembered by fo_position / fi_position
  int reserved2 = 0;     // copied, not read by the engine
  int reserved3 = 453;   // copied, not read by the engine
  bool owns_ = true;     // false for a copy that only describes another's objects
};

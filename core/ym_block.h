#pragma once
// Block definitions and the records around them.
//
// YM_Block (object id 7): a named, reusable group of entities in a drawing's block list.
// It OWNS its member entities (object_list()), knows its base point (drawing units),
// keeps tran = the translation by minus the base point and rect = the union of the
// members' boxes moved by tran (so relative to the base point). Block references
// (YM_Insert) show it through their own transforms.
//
// YM_Block_Name (id 9): a block name and the block it resolved to (not owned).
// YM_Block_Begin (id 6) and YM_Block_End (id 8): plain records for the host; the engine
// never makes them.
//
// Copies: the copy constructor and assignment make a block that DESCRIBES the source's
// members (the same head, tail and count) without owning them: only the original deletes
// them. Assignment first deletes the members the target owned. Use copy_to for a deep
// copy.

#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "core/ym_string.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"

class Gx_Void_List;
class YM_Drawing;

class YM_Block : public YM_Attribute {
 public:
  // Base point (0, 0, 0), name "Block", description "DESC", identity tran.
  YM_Block();
  // An empty name becomes "noname"; tran is the translation by minus the base point.
  YM_Block(Gx_Pt base, YM_String name, YM_String desc);
  YM_Block(const YM_Block& other);
  YM_Block& operator=(const YM_Block& other);
  // Deletes every member it owns, then the strings.
  ~YM_Block() override;

  YM_ID object_id() const override { return kIdBlock; }

  // Deep copy. Null target: a new block with this block's name, description, base point
  // and tran, and a clone (copy_to into null) of every member in order; members that
  // yield no clone are skipped; rect and header fields stay at their defaults.
  // Existing block target: its name, description, base point, tran and rect and the root
  // header (not the links) take this block's values; its members are left as they are
  // (they are entities with their own history). True.
  bool copy_to(YM_Object*& target) override;

  const Gx_Pt& base_pos() const { return base_pos_; }
  // Sets the base point and recomputes tran.
  void base_pos(const Gx_Pt& p);
  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }
  YM_String& desc() { return desc_; }
  const YM_String& desc() const { return desc_; }
  Gx_Tran tran() const { return tran_; }
  Gx_Rect& rect() { return rect_; }
  const Gx_Rect& rect() const { return rect_; }
  // The members, owned by the block.
  YM_Object_List& object_list() { return member_list_; }
  const YM_Object_List& object_list() const { return member_list_; }

  // Nothing without members. Each member is rebuilt (virtual build_draw) when its layer
  // is visible and not frozen, or, without a layer, when its status is not 0; then rect
  // becomes the union of all members' boxes (rebuilt or not), moved by tran.
  void build_draw();

  // Empties out, then appends every entity of drawing's entity list that is a YM_Insert
  // (id 45, not an array insert) showing this block. True when out is not empty; false
  // for a null drawing.
  bool get_insert_list(YM_Drawing* drawing, Gx_Void_List& out) const;

 private:
  Gx_Pt base_pos_;
  YM_String name_;
  YM_String desc_;
  YM_Object_List member_list_;
  Gx_Tran tran_;
  Gx_Rect rect_;
  bool owns_members_ = true;  // false for a copy that only describes another's members
};

class YM_Block_Name : public YM_Attribute {
 public:
  // Empty name, no block.
  YM_Block_Name() = default;
  // Stores the name and resolves block with drawing.find_block (null when unresolved).
  YM_Block_Name(YM_Drawing& drawing, const char* name);
  YM_Block_Name(const YM_Block_Name&) = default;  // header, name, block pointer
  YM_Block_Name& operator=(const YM_Block_Name&) = default;
  ~YM_Block_Name() override = default;

  YM_ID object_id() const override { return kIdBlockName; }

  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }
  YM_Block* block() const { return block_; }
  void block(YM_Block* b) { block_ = b; }

 private:
  YM_String name_;
  YM_Block* block_ = nullptr;  // not owned
};

class YM_Block_Begin : public YM_Attribute {
 public:
  // Zero base point, empty strings.
  YM_Block_Begin() = default;
  YM_Block_Begin(Gx_Pt base, const char* name, YM_String desc);
  YM_Block_Begin(const YM_Block_Begin&) = default;
  YM_Block_Begin& operator=(const YM_Block_Begin&) = default;
  ~YM_Block_Begin() override = default;

  YM_ID object_id() const override { return kIdBlockBegin; }

  const Gx_Pt& base_pos() const { return base_pos_; }
  const YM_String& name() const { return name_; }
  const YM_String& desc() const { return desc_; }

 private:
  Gx_Pt base_pos_;
  YM_String name_;
  YM_String desc_;
  [[maybe_unused]] int spare_ = 0;  // keeps the record layout
};

class YM_Block_End : public YM_Attribute {
 public:
  YM_Block_End() = default;
  YM_Block_End(const YM_Block_End&) = default;
  YM_Block_End& operator=(const YM_Block_End&) = default;

  YM_ID object_id() const override { return kIdBlockEnd; }

 private:
  [[maybe_unused]] int spare_ = 0;  // keeps the record layout
};

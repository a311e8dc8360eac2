#pragma once
// YM_System_Resource: what all operations and drawings of the process share: the
// system, fonts and support folders, the font cache and process-wide lists of line
// types, hatch types and text styles. The one instance is g_system_resource,
// constructed at load (it only records the folders; fonts are loaded on first use) and
// destroyed at unload. Text styles obtain their font libraries here; the font readers
// open their files in fonts_dir(); drawings look up text styles in text_style_list().
//
// Ownership: the record owns the font libraries of fontlib_list, the line types of
// linetype_list and the text styles of text_style_list; it never deletes the hatch types
// of hatchtype_list. The engine never adds to the line-type, hatch-type and text-style
// lists: the host fills them through the accessors.
//
// Copies: the copy constructor and assignment make a record that refers to the same
// libraries, line types and styles without owning them (only the original deletes
// them); assignment first releases what the target owned.

#include "core/ym_object_list.h"
#include "platform/gx/gx_void_list.h"

class YM_Font_Library;
class YM_Line_Type;

class YM_System_Resource {
 public:
  static constexpr int kDirSize = 256;

  // Empty lists, then init_dir().
  YM_System_Resource();
  YM_System_Resource(const YM_System_Resource& other);
  YM_System_Resource& operator=(const YM_System_Resource& other);
  // Deletes every cached font library, then every text style, then every line type;
  // the hatch types are not deleted.
  virtual ~YM_System_Resource();

  // Fills the system, support and fonts folders (in that order) from the geometry
  // layer's folder queries. A query that fails leaves its folder empty; the answer is
  // true only when all three succeeded.
  bool init_dir();
  // Do nothing.
  void init_fontname_list() {}
  void init_htype_list() {}
  void init_ltype_list() {}

  // NUL-terminated, at most 255 characters; the fonts folder ends with a separator.
  const char* system_dir() const { return system_dir_; }
  const char* fonts_dir() const { return fonts_dir_; }
  const char* support_dir() const { return support_dir_; }

  Gx_Void_List& linetype_list() { return linetype_list_; }        // YM_Line_Type*, owned
  Gx_Void_List& hatchtype_list() { return hatchtype_list_; }      // YM_Hatch_Type*, not owned
  Gx_Void_List& fontlib_list() { return fontlib_list_; }          // YM_Font_Library*, owned
  YM_Object_List& text_style_list() { return text_style_list_; }  // YM_Text_Style, owned

  // The first cached library whose file_name, or else whose name (when 8-bit), equals
  // name with ASCII letters compared without regard to case. The text is used as given:
  // a full path does not find a library cached under its file name. Null for a null name
  // or no match.
  YM_Font_Library* get_fontlib(const char* name) const;

  // Creates, caches and answers a library for name (callers look it up with get_fontlib
  // first); the cache owns it. Null, with nothing cached, for a null or empty name, a
  // name beginning with '*', '.', '/', '?' or '\\', a name without a file part or with
  // one of 256 characters or more (it would be cut into another name), and a SHX or SHP
  // file that cannot be read as such. By the extension of the file part (the text after
  // the last separator): TTF/TTC a TrueType library (nothing read now); SHX a
  // compiled font loaded from fonts_dir(); SHP a shape-source font loaded from
  // fonts_dir(); anything else a TrueType library taking the file part as face name.
  YM_Font_Library* load_font(const char* name);

  // The first global line type whose name matches without regard to ASCII case; null
  // for a null name or no match.
  YM_Line_Type* find_line_type(const char* name) const;

  // Deletes every cached font library and every global line type and empties both lists.
  // Text styles keep their (now dangling) library pointers: do not draw with them
  // afterwards.
  void free();

 private:
  void release_();

  char system_dir_[kDirSize] = {};
  char fonts_dir_[kDirSize] = {};
  char support_dir_[kDirSize] = {};
  Gx_Void_List linetype_list_;
  Gx_Void_List hatchtype_list_;
  Gx_Void_List fontlib_list_;
  Gx_Void_List spare_list1_;  // not used by the engine
  Gx_Void_List spare_list2_;  // not used by the engine
  YM_Object_List text_style_list_;
  bool owns_ = true;  // false for a copy
};

// The process-wide resource record (defined in core/globals.cpp).
extern YM_System_Resource g_system_resource;

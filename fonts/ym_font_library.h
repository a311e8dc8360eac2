#pragma once
// YM_Font_Library: abstract base of the three font kinds (object id 39, object type 1):
// compiled SHX fonts (YM_Shx_Library), SHP shape-source fonts (YM_Shp_Library) and
// TrueType faces (YM_TTF_Library). A library turns one character code into stroke
// polylines in font units and moves a pen past the character.
//
// Libraries are created from a file name and cached by the resource record's font cache
// (YM_System_Resource::load_font), which owns and deletes them; text styles and the
// text builders only point at them.
//
// Virtual slots after the root's thirteen (YM_Object slot 12 is set_string):
//   13 font_type (pure)  14 font_char_set  15 height  16 char_2_ptlist

#include "core/ym_object.h"
#include "core/ym_string.h"

class Gx_Void_List;
class YM_Font_Char;

class YM_Font_Library : public YM_Attribute {
 public:
  enum FONT_TYPE : int {
    kTtfFont = 1,  // TrueType
    kShpFont = 3,  // SHP shape source
    kShxFont = 4,  // SHX compiled font
  };
  static constexpr int kFileNameSize = 256;

  // Empty name and description; the tag 0 and file_name "" until a derived constructor
  // sets them.
  YM_Font_Library() = default;
  // Root fields, both strings, the tag and all of file_name.
  YM_Font_Library(const YM_Font_Library&) = default;
  YM_Font_Library& operator=(const YM_Font_Library&) = default;
  ~YM_Font_Library() override = default;

  YM_ID object_id() const override { return kIdFontLibrary; }

  // Slot 13.
  virtual FONT_TYPE font_type() const = 0;
  // Slot 14: the glyph record of a code; the base has none (null).
  virtual YM_Font_Char* font_char_set(unsigned short code);
  // Slot 15: design height in font units; base 1.0.
  virtual double height();
  // Slot 16: appends the strokes of one character (new Gx_Pt_List objects owned by the
  // caller) scaled to height and width_factor and placed at pen, and advances pen. The
  // base strokes nothing and answers false, leaving pen and out alone.
  virtual bool char_2_ptlist(unsigned long code, Gx_Void_List& out, Gx_Pt& pen, double height,
                             double width_factor, bool vertical);

  // The file or face name without a folder (NUL-terminated, at most 255 characters).
  const char* file_name() const { return file_name_; }
  // Copies name into file_name; longer names are cut at 255 characters; null gives "".
  void file_name(const char* name);

  bool is_ttf_font() const { return font_type() == kTtfFont; }
  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }
  YM_String& desc() { return desc_; }
  const YM_String& desc() const { return desc_; }
  // Does nothing.
  void build_font_char() {}

 private:
  YM_String name_;
  YM_String desc_;
  [[maybe_unused]] unsigned short tag_ = 0;  // copied, otherwise unused
  char file_name_[kFileNameSize] = {};
};

#pragma once
// YM_Text_Style (object id 91, object type 1): the named set of font and layout values a
// text is stroked with: the main font library for one-byte characters, the big font
// library for two-byte GBK characters, height, width factor, angle, oblique angle, row
// and column distances, style bits and alignment.
//
// Ownership: a style points at font libraries held by the font cache of
// g_system_resource and never owns them; copies share the same libraries, and the
// libraries outlive every style (the resource record frees them at unload). A style
// made by a constructor is linked nowhere: its owner (a text, a dimension style, the
// host) keeps and deletes it.
//
// YM_Text_Style_Name (object id 92): a small named reference to a style, not owned.
//
// The shared default style, named "DEFAULT_STYLE", is g_text_style (core/ym_globals.h):
// what a drawing's look-up of that name gives. Holders take the current pointer each
// time they use it, since the text modules replace it.

#include "core/ym_object.h"
#include "core/ym_string.h"

class YM_Drawing;
class YM_Font_Library;

class YM_Text_Style : public YM_Attribute {
 public:
  static constexpr int kTextBufferSize = 50;
  // font_style bits (their effect is the text builders'):
  static constexpr long kUpsideDown = 0x40;  // mirrored about the baseline
  static constexpr long kBackwards = 0x80;   // mirrored left to right about the start
  static constexpr long kVertical = 0x100;   // glyphs stacked downwards

  // Name "*no name", no font libraries, height 10, width factor 1, angles 0, row and
  // column distances 1, font_style and ali_flag 0, text buffers zero-filled.
  YM_Text_Style();
  // The defaults with the name copied (null: empty).
  explicit YM_Text_Style(const char* name);
  // Name copied and the doubles stored as named (the oblique angle comes before the
  // angle); the two longs are accepted and not stored (font_style and ali_flag stay 0).
  // Then font_lib(font) and big_font_lib(big_font) resolve the libraries.
  YM_Text_Style(const char* name, const char* font, const char* big_font, double height,
                double width_scale, double oblique_angle, double angle, long, long, double row_dist,
                double column_dist);
  // Every field member by member: the name is copied, the libraries are shared (neither
  // style owns them). The root part follows YM_Object's copy (links included; relink).
  YM_Text_Style(const YM_Text_Style&) = default;
  YM_Text_Style& operator=(const YM_Text_Style&) = default;
  // Destroys the name only.
  ~YM_Text_Style() override = default;

  YM_ID object_id() const override { return kIdTextStyle; }

  // Copies the six doubles, font_style, ali_flag, both library pointers and the name into
  // target; the target's text buffers, spare word and root fields stay.
  void copy_to(YM_Text_Style& target) const;
  // The engine's copy protocol: an existing text-style target gets the copy above and
  // then the root fields; a null target gets a new style equal to this one in every field
  // (buffers and spare word too) and the root fields; a target of another kind is left
  // alone. Answers true.
  bool copy_to(YM_Object*& target) override;

  // Resolves a library by file name through g_system_resource's font cache: a null name
  // changes nothing; otherwise the cached library of that name (any letter case), else a
  // newly loaded one. When that gives none, the main font falls back to "txt.shx" and the
  // big font to the current g_default_big_fname, the same way; the pointer stays null
  // when the fallback is missing too. A name given with a folder finds the library cached
  // under its file part, so two styles naming one file share one library.
  void font_lib(const char* name);
  void big_font_lib(const char* name);
  // Set the pointers directly (not owned; may be null).
  void font_lib(YM_Font_Library* lib) { font_lib_ = lib; }
  void big_font_lib(YM_Font_Library* lib) { big_font_lib_ = lib; }
  YM_Font_Library* font_lib() const { return font_lib_; }
  YM_Font_Library* big_font_lib() const { return big_font_lib_; }

  // Resets every value to the defaults, the name to "*default", and resolves the main
  // font from g_default_fname and the big font from g_default_big_fname.
  void load_default();

  // Plain reads and writes of one field each.
  double height() const { return reals_[kHeight]; }
  void height(double v) { reals_[kHeight] = v; }
  double width_scale() const { return reals_[kWidthScale]; }
  void width_scale(double v) { reals_[kWidthScale] = v; }
  double angle() const { return reals_[kAngle]; }  // radians
  void angle(double v) { reals_[kAngle] = v; }
  double oblique_angle() const { return reals_[kOblique]; }  // radians
  void oblique_angle(double v) { reals_[kOblique] = v; }
  double row_dist() const { return reals_[kRowDist]; }
  void row_dist(double v) { reals_[kRowDist] = v; }
  double column_dist() const { return reals_[kColumnDist]; }
  void column_dist(double v) { reals_[kColumnDist] = v; }
  long font_style() const { return font_style_; }
  void font_style(long v) { font_style_ = v; }
  long ali_flag() const { return ali_flag_; }
  void ali_flag(long v) { ali_flag_ = v; }
  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }
  // The six doubles in order: height, width_scale, angle, oblique_angle, row_dist,
  // column_dist.
  double* reals() { return reals_; }
  const double* reals() const { return reals_; }

  // The two text buffers (index 0 or 1) and the spare word: copied with the style,
  // otherwise not read by the engine. Each buffer holds kTextBufferSize characters.
  char* text_buffer(int index) { return index ? text2_ : text1_; }
  const char* text_buffer(int index) const { return index ? text2_ : text1_; }
  unsigned spare_word() const { return spare_word_; }
  void spare_word(unsigned v) { spare_word_ = v; }

 private:
  enum { kHeight, kWidthScale, kAngle, kOblique, kRowDist, kColumnDist, kRealCount };
  void copy_values_(YM_Text_Style& target) const;

  YM_String name_;
  YM_Font_Library* font_lib_ = nullptr;      // shared, not owned
  YM_Font_Library* big_font_lib_ = nullptr;  // shared, not owned
  char text1_[kTextBufferSize] = {};
  char text2_[kTextBufferSize] = {};
  double reals_[kRealCount] = {10.0, 1.0, 0.0, 0.0, 1.0, 1.0};  // as load_default sets
  long font_style_ = 0;
  long ali_flag_ = 0;
  unsigned spare_word_ = 0;
};

class YM_Text_Style_Name : public YM_Attribute {
 public:
  // No style, name "Text Style".
  YM_Text_Style_Name();
  // Name copied (null: empty); the style is the drawing's find_text_style of that name
  // ("DEFAULT_STYLE" in any case gives g_text_style as it is now), null when none.
  YM_Text_Style_Name(const char* name, YM_Drawing& drawing);
  YM_Text_Style_Name(const YM_Text_Style_Name&) = default;
  YM_Text_Style_Name& operator=(const YM_Text_Style_Name&) = default;
  ~YM_Text_Style_Name() override = default;

  YM_ID object_id() const override { return kIdTextStyleName; }

  YM_Text_Style* text_style() const { return text_style_; }
  void text_style(YM_Text_Style* style) { text_style_ = style; }
  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }

 private:
  YM_Text_Style* text_style_ = nullptr;  // not owned
  YM_String name_;
};

// The shared default style (see above); defined in core/globals.cpp.
extern YM_Text_Style* g_text_style;

#pragma once
// YM_Text_Style (object id 91, object type 1): the named set of font and layout values a
// text is stroked with. Styles point at font libraries of the resource record's cache and
// never own them. The shared default style "DEFAULT_STYLE" is g_text_style.
//
// FIRST CUT: the name, which is what the drawing's text-style look-up needs now. The
// text-style module completes it: the font libraries, height, width factor, angles, row
// and column distances, style bits, alignment, load_default and copy_to.

#include "core/ym_object.h"
#include "core/ym_string.h"

class YM_Text_Style : public YM_Attribute {
 public:
  // Name "*no name".
  YM_Text_Style();
  // Name copied (null: empty).
  explicit YM_Text_Style(const char* name);
  YM_Text_Style(const YM_Text_Style&) = default;
  YM_Text_Style& operator=(const YM_Text_Style&) = default;
  // Destroys the name only.
  ~YM_Text_Style() override = default;

  YM_ID object_id() const override { return kIdTextStyle; }

  YM_String& name() { return name_; }
  const YM_String& name() const { return name_; }

 private:
  YM_String name_;
};

// The shared default style, named "DEFAULT_STYLE"; null until first made. Not owned by
// the drawings that look it up. Defined in core/globals.cpp.
extern YM_Text_Style* g_text_style;

#include "text/ym_text_style.h"

#include <cstring>

#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_services_p.h"
#include "core/ym_system_resource.h"
#include "platform/gx/gx_env.h"

namespace {

// The main font's fixed fallback.
constexpr char kFallbackFont[] = "txt.shx";

// The font cache's library for name: the cached one (the text as given, then its file
// part, so that a name with a folder shares the library cached under the file), else a
// newly loaded one; null when none loads. The cache loads nothing for the names it
// refuses (empty, beginning with "*", ".", "/", "?" or a backslash, or too long).
YM_Font_Library* resolve(const char* name) {
  if (!name) return nullptr;
  if (YM_Font_Library* lib = g_system_resource.get_fontlib(name)) return lib;
  if (!*name || std::strchr("*./?\\", name[0])) return nullptr;
  const char* file = get_fname_by_pathstr(name);
  if (file && file != name && *file) {
    if (YM_Font_Library* lib = g_system_resource.get_fontlib(file)) return lib;
  }
  return g_system_resource.load_font(name);
}

// A bounded copy of one of the host-writable default font names (the host may leave
// them without their NUL).
struct Default_Name {
  explicit Default_Name(const char (&src)[kDefaultFontNameSize]) {
    const std::size_t n = strnlen(src, kDefaultFontNameSize - 1);
    std::memcpy(text, src, n);
    text[n] = '\0';
  }
  char text[kDefaultFontNameSize] = {};
};

}  // namespace

// ---- YM_Text_Style ----------------------------------------------------------------------

YM_Text_Style::YM_Text_Style() : name_("*no name") {}

YM_Text_Style::YM_Text_Style(const char* name) : name_(name) {}

YM_Text_Style::YM_Text_Style(const char* name, const char* font, const char* big_font,
                             double height, double width_scale, double oblique_angle, double angle,
                             long, long, double row_dist, double column_dist)
    : name_(name), reals_{height, width_scale, angle, oblique_angle, row_dist, column_dist} {
  font_lib(font);
  big_font_lib(big_font);
}

void YM_Text_Style::copy_values_(YM_Text_Style& target) const {
  std::memcpy(target.reals_, reals_, sizeof reals_);
  target.font_style_ = font_style_;
  target.ali_flag_ = ali_flag_;
  target.font_lib_ = font_lib_;
  target.big_font_lib_ = big_font_lib_;
  if (&target != this) target.name_ = name_;
}

void YM_Text_Style::copy_to(YM_Text_Style& target) const {
  copy_values_(target);
}

bool YM_Text_Style::copy_to(YM_Object*& target) {
  if (!target) {
    YM_Text_Style* clone = new YM_Text_Style();
    copy_values_(*clone);
    std::memcpy(clone->text1_, text1_, sizeof text1_);
    std::memcpy(clone->text2_, text2_, sizeof text2_);
    clone->spare_word_ = spare_word_;
    YM_Object* root = clone;
    YM_Object::copy_to(root);
    target = clone;
    return true;
  }
  if (target == this || target->object_id() != kIdTextStyle) return true;
  copy_values_(*static_cast<YM_Text_Style*>(target));
  return YM_Object::copy_to(target);
}

void YM_Text_Style::font_lib(const char* name) {
  if (!name) return;
  font_lib_ = resolve(name);
  if (!font_lib_) font_lib_ = resolve(kFallbackFont);
}

void YM_Text_Style::big_font_lib(const char* name) {
  if (!name) return;
  big_font_lib_ = resolve(name);
  if (!big_font_lib_) big_font_lib_ = resolve(Default_Name(g_default_big_fname).text);
}

void YM_Text_Style::load_default() {
  static constexpr double kDefaults[kRealCount] = {10.0, 1.0, 0.0, 0.0, 1.0, 1.0};
  std::memcpy(reals_, kDefaults, sizeof reals_);
  font_style_ = 0;
  ali_flag_ = 0;
  name_ = "*default";
  font_lib(Default_Name(g_default_fname).text);
  big_font_lib(Default_Name(g_default_big_fname).text);
}

// ---- YM_Text_Style_Name -----------------------------------------------------------------

YM_Text_Style_Name::YM_Text_Style_Name() : name_("Text Style") {}

YM_Text_Style_Name::YM_Text_Style_Name(const char* name, YM_Drawing& drawing)
    : text_style_(drawing.find_text_style(name)), name_(name) {}

// ---- the text-style operations the drawing (core/) calls through YM_Text_Style_Services

namespace {

constexpr YM_Text_Style_Services kTextStyleServices{
    [](YM_Object* obj) { return static_cast<YM_Text_Style*>(obj); },
    [](const YM_Text_Style* style) -> const YM_String& { return style->name(); },
};

// Fills in the table while the library loads.
struct Text_Style_Registrar {
  Text_Style_Registrar() { ym_register_text_style_services(kTextStyleServices); }
};
const Text_Style_Registrar text_style_registrar;

}  // namespace

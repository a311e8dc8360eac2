#include "dimension/ym_dim_style.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ym_context.h"
#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_resource.h"
#include "core/ym_system_setting.h"
#include "fonts/ym_font_library.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_tran.h"

namespace {

// The font libraries the text-style defaults resolved to last, with what they depend on:
// the fonts folder, the two default font names and the state of the font cache. Every
// dimension makes a style, and a default font that is missing would otherwise be looked
// for in the fonts folder again for each one. A font file added to the folder later is
// found once the cache or a name changes.
struct Default_Fonts {
  std::string fonts_dir, main_name, big_name;
  const void* cache_head = nullptr;
  int cache_count = -1;
  YM_Font_Library* main = nullptr;
  YM_Font_Library* big = nullptr;
  std::string main_file, big_file;

  // A remembered library must still be in the cache under the file name it had: a cache
  // emptied and filled again may hand out the same addresses for other libraries.
  static bool listed(const YM_Font_Library* lib, const std::string& file) {
    if (!lib) return true;
    for (const Gx_Void_Node* n = g_system_resource.fontlib_list().get_head(); n; n = n->next)
      if (n->data == lib) return file == lib->file_name();
    return false;
  }
  bool current() const {
    const Gx_Void_List& cache = g_system_resource.fontlib_list();
    return cache_count == cache.count && cache_head == cache.get_head() &&
           fonts_dir == g_system_resource.fonts_dir() && main_name == g_default_fname &&
           big_name == g_default_big_fname && listed(main, main_file) && listed(big, big_file);
  }
  void remember(const YM_Text_Style& style) {
    const Gx_Void_List& cache = g_system_resource.fontlib_list();
    fonts_dir = g_system_resource.fonts_dir();
    main_name = g_default_fname;
    big_name = g_default_big_fname;
    cache_head = cache.get_head();
    cache_count = cache.count;
    main = style.font_lib();
    big = style.big_font_lib();
    main_file = main ? main->file_name() : "";
    big_file = big ? big->file_name() : "";
  }
};

Default_Fonts& default_fonts() {
  static Default_Fonts fonts;
  return fonts;
}

// The text-style defaults (as load_default sets them) without looking for the fonts
// again while nothing they depend on changed.
void load_text_style_defaults(YM_Text_Style& style) {
  Default_Fonts& memo = default_fonts();
  if (!memo.current()) {
    style.load_default();
    memo.remember(style);
    return;
  }
  // The values of load_default, written in place (a temporary style would be recorded).
  static constexpr double kDefaults[] = {10.0, 1.0, 0.0, 0.0, 1.0, 1.0};
  std::copy(std::begin(kDefaults), std::end(kDefaults), style.reals());
  style.font_style(0);
  style.ali_flag(0);
  style.name() = "*default";
  style.font_lib(memo.main);
  style.big_font_lib(memo.big);
}

}  // namespace

YM_Dim_Style::YM_Dim_Style() {
  const YM_System_Setting* active = ym_active_settings();
  const YM_System_Setting defaults;
  const YM_System_Setting& s = active ? *active : defaults;
  color_[kExtLineColor] = s.get_long_val(ym_long_key::kDimExtLineColor);
  color_[kTextColor] = s.get_long_val(ym_long_key::kDimTextColor);
  color_[kDimLineColor] = s.get_long_val(ym_long_key::kDimLineColor);
  for (int i = 0; i < kIntCount; ++i)
    int_val_[i] =
        static_cast<unsigned short>(s.get_long_val(ym_long_key::kDimStyleIntFirst + i) & 0xFFFF);
  for (int i = 0; i < kRealCount; ++i)
    real_val_[i] = s.get_real_val(ym_real_key::kDimStyleRealFirst + i);
  load_text_style_defaults(text_style_);
  text_style_.height(real_val_[kTextHeight]);
  text_style_.ali_flag(2);
}

YM_Dim_Style::YM_Dim_Style(const YM_Dim_Style& other) : YM_Attribute() {
  copy_fields_(other);
}

YM_Dim_Style& YM_Dim_Style::operator=(const YM_Dim_Style& other) {
  if (this != &other) copy_fields_(other);
  return *this;
}

YM_Dim_Style::~YM_Dim_Style() = default;

void YM_Dim_Style::copy_fields_(const YM_Dim_Style& other) {
  other.copy_to(*this);
  // The text style member by member, but never its list links: the embedded style
  // belongs to no list.
  other.text_style_.copy_to(text_style_);
  for (int i = 0; i < 2; ++i)
    std::copy(other.text_style_.text_buffer(i),
              other.text_style_.text_buffer(i) + YM_Text_Style::kTextBufferSize,
              text_style_.text_buffer(i));
  text_style_.spare_word(other.text_style_.spare_word());
}

void YM_Dim_Style::copy_to(YM_Dim_Style& target) const {
  if (&target == this) return;
  target.name_ = name_;
  std::copy(color_, color_ + kColorCount, target.color_);
  std::copy(int_val_, int_val_ + kIntCount, target.int_val_);
  std::copy(real_val_, real_val_ + kRealCount, target.real_val_);
}

bool YM_Dim_Style::copy_to(YM_Object*& target) {
  if (!target) {
    target = new YM_Dim_Style(*this);
  } else if (auto* t = dynamic_cast<YM_Dim_Style*>(target)) {
    copy_to(*t);
  } else {
    return true;
  }
  return YM_Attribute::copy_to(target);
}

void YM_Dim_Style::copy_values_to(YM_Dim_Style& target) const {
  if (&target == this) return;
  copy_to(target);
  YM_String kept = target.text_style_.name();
  text_style_.copy_to(target.text_style_);
  target.text_style_.name() = kept;
}

void YM_Dim_Style::name(const char* n) {
  name_ = n;
}

const char* YM_Dim_Style::char_name() const {
  const char* a = name_.ascii();
  return a ? a : "";
}

void YM_Dim_Style::build(YM_Drawing*) {}

YM_Arrow::~YM_Arrow() = default;

void YM_Arrow::draw(HDC hdc, Gx_Tran& to_device, unsigned char, Gx_Pt& tip, const Gx_Uvec& dir,
                    const double& length, const double& width) {
  if (!hdc) return;
  const Gx_Uvec side = normalise(dir * Gx_Vec(0, 0, 1));
  const Gx_Pt base = tip + dir * length;
  const Gx_Pt a = base + side * (width * 0.5);
  const Gx_Pt b = base - side * (width * 0.5);
  api_ym_draw_triangle(hdc, tip * to_device, a * to_device, b * to_device, 1);
}

#include "dimension/ym_dim_style.h"

#include <algorithm>

#include "core/ym_context.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_tran.h"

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
  text_style_.load_default();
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

#include "entities/ym_general.h"

#include "entities/ym_drawable.h"

#include "core/ym_context.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"

YM_General::YM_General() {
  if (const YM_System_Setting* settings = ym_active_settings()) {
    const YM_System_Setting& s = *settings;
    color_ = s.get_long_val(ym_long_key::kEntityColor);
    display_width_ = s.get_long_val(ym_long_key::kEntityDisplayWidth);
    line_scale_ = s.get_real_val(ym_real_key::kEntityLineScale);
    width_ = s.get_real_val(ym_real_key::kEntityWidth);
    thickness_ = s.get_real_val(ym_real_key::kEntityThickness);
    layer_ = ym_active_layer();
  }
}

bool YM_General::copy_to(YM_Object*& target) {
  if (!target) return false;
  YM_General& g = static_cast<YM_Drawable*>(target)->general();
  g.color_ = color_;
  g.line_scale_ = line_scale_;
  g.width_ = width_;
  g.thickness_ = thickness_;
  g.layer_ = layer_;
  g.line_type_ = line_type_;
  g.display_width_ = display_width_;
  return true;
}

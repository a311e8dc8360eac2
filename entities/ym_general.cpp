/*
 * Keeps the attributes an entity shares with the others, holding colour and display width in
 * 32-bit fields and moving a value that does not fit to a locked table. The table is keyed by the
 * record's address, so copies go through the color and display_width accessors, which give the new
 * record an entry of its own. wide_ says which fields live in the table, and the lock is taken
 * only when it has to be consulted or changed.
 */
#include "entities/ym_general.h"

#include "entities/ym_drawable.h"

#include "core/ym_context.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"

#include <mutex>
#include <unordered_map>

namespace {

// Colours and display widths that do not fit 32 bits, by record. Rare (no COLORREF or
// pixel width needs it), so one table behind a lock serves every thread.
struct Wide_Values {
  long color = 0;
  long display_width = 0;
};
std::mutex g_wide_lock;
std::unordered_map<const YM_General*, Wide_Values>& wide_table() {
  // Allocated once and never deleted, so a record destroyed during program exit can still reach
  // the table.
  static auto* table = new std::unordered_map<const YM_General*, Wide_Values>();
  return *table;
}

}  // namespace

YM_General::YM_General() {
  if (const YM_System_Setting* settings = ym_active_settings()) {
    const YM_System_Setting& s = *settings;
    color(s.get_long_val(ym_long_key::kEntityColor));
    display_width(s.get_long_val(ym_long_key::kEntityDisplayWidth));
    line_scale_ = s.get_real_val(ym_real_key::kEntityLineScale);
    width_ = s.get_real_val(ym_real_key::kEntityWidth);
    thickness_ = s.get_real_val(ym_real_key::kEntityThickness);
    layer_ = ym_active_layer();
  }
}

YM_General::YM_General(const YM_General& other)
    : line_scale_(other.line_scale_),
      width_(other.width_),
      thickness_(other.thickness_),
      layer_(other.layer_),
      line_type_(other.line_type_),
      flag_(other.flag_),
      byclock_(other.byclock_) {
  color(other.color());
  display_width(other.display_width());
}

YM_General& YM_General::operator=(const YM_General& other) {
  if (this == &other) return *this;
  color(other.color());
  display_width(other.display_width());
  line_scale_ = other.line_scale_;
  width_ = other.width_;
  thickness_ = other.thickness_;
  layer_ = other.layer_;
  line_type_ = other.line_type_;
  flag_ = other.flag_;
  byclock_ = other.byclock_;
  return *this;
}

long YM_General::wide_value_(unsigned char bit) const {
  std::lock_guard<std::mutex> hold(g_wide_lock);
  const auto it = wide_table().find(this);
  if (it == wide_table().end()) return 0;
  return bit == kWideColor ? it->second.color : it->second.display_width;
}

void YM_General::store_wide_(unsigned char bit, long value) {
  std::int32_t& field = bit == kWideColor ? color_ : display_width_;
  // Where long has 32 bits this always holds. With a 64-bit long, 2147483647 fits, while
  // 2147483648 changes in the cast and goes to the table.
  const bool fits = value == static_cast<std::int32_t>(value);
  if (fits) field = static_cast<std::int32_t>(value);
  if (fits && !(wide_ & bit)) return;
  std::lock_guard<std::mutex> hold(g_wide_lock);
  auto& table = wide_table();
  if (fits) {
    wide_ &= static_cast<unsigned char>(~bit);
    // Both fields share one entry, which goes when neither needs it. With wide_ at 3, a small
    // colour gives 3 & ~1 = 2, and the entry stays for the display width.
    if (!wide_) table.erase(this);
    return;
  }
  Wide_Values& w = table[this];
  (bit == kWideColor ? w.color : w.display_width) = value;
  field = 0;
  wide_ |= bit;
}

void YM_General::forget_wide_() {
  std::lock_guard<std::mutex> hold(g_wide_lock);
  wide_table().erase(this);
  wide_ = 0;
}

bool YM_General::copy_to(YM_Object*& target) {
  if (!target) return false;
  YM_General& g = static_cast<YM_Drawable*>(target)->general();
  g.color(color());
  g.line_scale_ = line_scale_;
  g.width_ = width_;
  g.thickness_ = thickness_;
  g.layer_ = layer_;
  g.line_type_ = line_type_;
  g.display_width(display_width());
  return true;
}

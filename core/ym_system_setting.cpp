/*
 * Holds the engine's settings in fixed tables and gives them their defaults. The constructor
 * zeroes the tables and strings first, then writes the entries whose default is not zero. Every
 * getter and setter passes its index through clamp_index, so reads and writes with the same index
 * reach the same entry. Values are stored without a range check, so callers must supply sensible
 * ones.
 */
#include "core/ym_system_setting.h"

#include <cstring>
#include <initializer_list>

#include "core/ym_setting_keys.h"

namespace {

// Clamp an index into 0 .. count - 1.
inline long clamp_index(long index, int count) {
  // For the 50 long values, index -3 becomes 0 and index 72 becomes 49.
  if (index < 0) return 0;
  if (index >= count) return count - 1;
  return index;
}

}  // namespace

YM_System_Setting::YM_System_Setting() {
  // The tables have no initialisers in the class, so this must come before the defaults; entries
  // not set below stay 0.
  std::memset(long_vals_, 0, sizeof long_vals_);
  std::memset(short_vals_, 0, sizeof short_vals_);
  for (double& r : real_vals_) r = 0.0;
  std::memset(switch_vals_, 0, sizeof switch_vals_);
  std::memset(snap_vals_, 0, sizeof snap_vals_);
  std::memset(strings_, 0, sizeof strings_);

  // Long table.
  long_vals_[ym_long_key::kBackgroundColor] = 0x000000;
  long_vals_[ym_long_key::kEntityColor] = 0xFFFFFF;
  long_vals_[ym_long_key::kRubberColor] = 0x00FF00;
  // Red is the low byte of a COLORREF, so 0x0000FF is pure red and the 0xFF0000 below is blue.
  long_vals_[ym_long_key::kSelectionColor] = 0x0000FF;
  long_vals_[4] = 0x0000FF;  // host
  long_vals_[ym_long_key::kRubberHighlightColor] = 0x0000FF;
  long_vals_[6] = 0xFFFFFF;  // host
  long_vals_[7] = 0xFF0000;  // host
  long_vals_[ym_long_key::kDimLineColor] = 0xFF00FF;
  long_vals_[ym_long_key::kDimTextColor] = 0xFFFF00;
  // Green and red bytes are full here, which gives yellow; the 0xFFFF00 above is cyan.
  long_vals_[ym_long_key::kDimExtLineColor] = 0x00FFFF;
  long_vals_[ym_long_key::kEntityDisplayWidth] = 0;
  long_vals_[ym_long_key::kArcPrecision] = 30;
  long_vals_[ym_long_key::kDefaultPrecision] = 60;
  long_vals_[ym_long_key::kEllipsePrecision] = 80;
  long_vals_[ym_long_key::kEllipseArcPrecision] = 60;
  long_vals_[ym_long_key::kSplinePrecision] = 100;
  long_vals_[ym_long_key::kPolylinePrecision] = 10;
  long_vals_[ym_long_key::kScreenGridColor] = 0xAAAAAA;
  long_vals_[23] = 3;  // host
  long_vals_[ym_long_key::kSnapAperture] = 4;
  long_vals_[ym_long_key::kUndoSwitch] = -1;  // on
  // These tie the two default arrays to their key ranges: widening a range without extending its
  // array stops the build instead of leaving entries at 0.
  static_assert(ym_long_key::kDimStyleIntLast - ym_long_key::kDimStyleIntFirst + 1 == 13);
  static_assert(ym_real_key::kDimStyleRealLast - ym_real_key::kDimStyleRealFirst + 1 == 16);
  static constexpr long kDimInts[13] = {2, 2, 2, 0, 4, 3, 0, 0, 4, 1, 1, 2, 0};
  // Array order is key order: kDimInts[4] goes to entry 30 + 4 = 34.
  for (int i = 0; i < 13; ++i) long_vals_[ym_long_key::kDimStyleIntFirst + i] = kDimInts[i];
  long_vals_[ym_long_key::kLineTypeMaxRepeats] = 250;

  // Short table.
  short_vals_[2] = 2;

  // Real table.
  real_vals_[ym_real_key::kEntityLineScale] = 1.0;
  real_vals_[ym_real_key::kEntityWidth] = 0.3;
  real_vals_[ym_real_key::kEntityThickness] = 0.0;
  real_vals_[5] = 4.0;   // host
  real_vals_[6] = 10.0;  // host
  real_vals_[7] = -1.0;  // host
  static constexpr double kDimReals[16] = {25.4, 3.0, 0.09, 0.0, 0.0, 2.0, 0.0625, 2.0,
                                           1.0,  0.0, 1.0,  0.0, 0.0, 0.0, 0.0,    3.0};
  // The 16 values fill entries 10 to 25, from 25.4 in the first to 3.0 in the last.
  for (int i = 0; i < 16; ++i) real_vals_[ym_real_key::kDimStyleRealFirst + i] = kDimReals[i];

  // Switch table (host switches).
  for (int i : {9, 16, 17, 19, 24}) switch_vals_[i] = 1;

  // Snap table: horizontal and vertical alignment aids.
  snap_vals_[ym_snap_key::kHorizontalAid] = 1;
  snap_vals_[ym_snap_key::kVerticalAid] = 1;
}

YM_System_Setting::~YM_System_Setting() = default;

long YM_System_Setting::get_long_val(int index) const {
  return long_vals_[clamp_index(index, kLongCount)];
}
void YM_System_Setting::set_long_val(int index, long value) {
  // An index past the end overwrites the last entry, so a wrong key changes entry 49 without any
  // error.
  long_vals_[clamp_index(index, kLongCount)] = value;
}

unsigned short YM_System_Setting::get_short_val(int index) const {
  return short_vals_[clamp_index(index, kShortCount)];
}
void YM_System_Setting::set_short_val(int index, unsigned short value) {
  short_vals_[clamp_index(index, kShortCount)] = value;
}

double YM_System_Setting::get_real_val(int index) const {
  return real_vals_[clamp_index(index, kRealCount)];
}
void YM_System_Setting::set_real_val(int index, double value) {
  real_vals_[clamp_index(index, kRealCount)] = value;
}

unsigned short YM_System_Setting::get_bool_val(int index) const {
  return switch_vals_[clamp_index(index, kSwitchCount)];
}
void YM_System_Setting::set_bool_val(int index, unsigned short value) {
  // The value is kept as given, not reduced to 0 or 1, so readers should test for non-zero.
  switch_vals_[clamp_index(index, kSwitchCount)] = value;
}

unsigned short YM_System_Setting::get_snap_val(long index) const {
  return snap_vals_[clamp_index(index, kSnapCount)];
}
void YM_System_Setting::set_snap_val(long index, short value) {
  // A negative value wraps but still counts as on: -1 is stored as 65535.
  snap_vals_[clamp_index(index, kSnapCount)] = static_cast<unsigned short>(value);
}

// The pointer leads into the record itself and is valid only while the record lives. Writers have
// room for 255 characters and the NUL.
char* YM_System_Setting::host_string(int index) {
  return strings_[clamp_index(index, kStringCount)];
}
const char* YM_System_Setting::host_string(int index) const {
  return strings_[clamp_index(index, kStringCount)];
}

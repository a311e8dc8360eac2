#pragma once
// YM_System_Setting: the configuration record of one operation hub (every YM_Operation
// embeds one). Indexed tables of colours (COLORREF 0x00BBGGRR), counts, sizes in pixels,
// switches and snap switches that the engine reads through the active operation when it
// builds, draws and snaps entities, and that the host reads and writes freely.
//
// Index access: an index past the last entry addresses the last entry and an index below
// 0 addresses the first, for reading and writing alike (no access ever leaves a table).
//
// Tables:         entries  last index
//   long            50        49      colours, precisions, sizes, switches (see .cpp)
//   short           10         9      rubber-band pen style (1) and width (6)
//   real            30        29      line scale, width, thickness, dimension values
//   switch          30        29      0 off, non-zero on
//   snap           120       119      0 off, non-zero on
// plus ten host points, the explode_text flag and three 256-byte host strings. The
// strings start empty (all zero): the engine never reads them.
//
// Engine readers (long): 0 background, 1 new-entity colour, 2 rubber band, 3 selection,
// 5 rubber highlight, 8/9/11 dimension colours, 13 display width, 14-19 draw precisions,
// 20 screen grid, 24 snap aperture, 26 undo switch, 30-42 dimension integers, 43 pattern
// repetition limit of a new line type. Reals: 1 line scale, 2 width, 3 thickness, 10-25
// dimension reals. Switches: 1, 2, 14, 18, 20, 21, 22. Snaps: 56, 100, 101, 102. Their
// names are in core/ym_setting_keys.h.

#include "core/ym_setting_keys.h"
#include "platform/gx/gx_pt.h"

class YM_System_Setting {
 public:
  static constexpr int kLongCount = 50;
  static constexpr int kShortCount = 10;
  static constexpr int kRealCount = 30;
  static constexpr int kSwitchCount = 30;
  static constexpr int kSnapCount = 120;
  static constexpr int kPointCount = 10;
  static constexpr int kStringCount = 3;
  static constexpr int kStringSize = 256;

  // The defaults.
  YM_System_Setting();
  // Copy every field: points, all five tables, the flag and the three strings.
  YM_System_Setting(const YM_System_Setting&) = default;
  YM_System_Setting& operator=(const YM_System_Setting&) = default;
  virtual ~YM_System_Setting();

  long get_long_val(int index) const;
  void set_long_val(int index, long value);
  unsigned short get_short_val(int index) const;
  void set_short_val(int index, unsigned short value);
  double get_real_val(int index) const;
  void set_real_val(int index, double value);
  unsigned short get_bool_val(int index) const;
  void set_bool_val(int index, unsigned short value);
  unsigned short get_snap_val(long index) const;
  void set_snap_val(long index, short value);

  bool explode_text() const { return explode_text_; }
  void explode_text(bool on) { explode_text_ = on; }

  // The host's points (kPointCount) and strings (index clamped to 0..2; kStringSize bytes,
  // NUL-terminated by whoever writes them).
  Gx_Pt* points() { return points_; }
  const Gx_Pt* points() const { return points_; }
  char* host_string(int index);
  const char* host_string(int index) const;

 private:
  Gx_Pt points_[kPointCount];
  long long_vals_[kLongCount];
  unsigned short short_vals_[kShortCount];
  double real_vals_[kRealCount];
  unsigned short switch_vals_[kSwitchCount];
  unsigned short snap_vals_[kSnapCount];
  bool explode_text_ = false;
  char strings_[kStringCount][kStringSize];
};

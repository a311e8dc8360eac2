// Settings tables: defaults the engine reads, index clamping at both ends, copies.

#include <gtest/gtest.h>

#include <cstring>

#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"

namespace {

struct LongCase {
  int index;
  long value;
};

// A new object must answer these values without any setup. Indexes 28 and 45 to 48 are not in the
// table, so a change to one of those defaults goes unnoticed here.
TEST(SystemSetting, LongDefaults) {
  const YM_System_Setting s;
  const LongCase cases[] = {
      {0, 0x000000}, {1, 0xFFFFFF}, {2, 0x00FF00},  {3, 0x0000FF}, {4, 0x0000FF}, {5, 0x0000FF},
      {6, 0xFFFFFF}, {7, 0xFF0000}, {8, 0xFF00FF},  {9, 0xFFFF00}, {10, 0},       {11, 0x00FFFF},
      {12, 0},       {13, 0},       {14, 30},       {15, 60},      {16, 80},      {17, 60},
      {18, 100},     {19, 10},      {20, 0xAAAAAA}, {21, 0},       {22, 0},       {23, 3},
      {24, 4},       {25, 0},       {26, -1},       {27, 0},       {29, 0},       {30, 2},
      {31, 2},       {32, 2},       {33, 0},        {34, 4},       {35, 3},       {36, 0},
      {37, 0},       {38, 4},       {39, 1},        {40, 1},       {41, 2},       {42, 0},
      {43, 250},     {44, 0},       {49, 0},
  };
  // The index goes into the message because all cases share this one line.
  for (const LongCase& c : cases) EXPECT_EQ(s.get_long_val(c.index), c.value) << "long " << c.index;
}

TEST(SystemSetting, RealDefaults) {
  const YM_System_Setting s;
  struct Case {
    int index;
    double value;
  };
  // Indexes 22, 23, 27 and 28 are not listed.
  const Case cases[] = {{0, 0.0},   {1, 1.0},  {2, 0.3},  {3, 0.0},  {4, 0.0},     {5, 4.0},
                        {6, 10.0},  {7, -1.0}, {8, 0.0},  {9, 0.0},  {10, 25.4},   {11, 3.0},
                        {12, 0.09}, {13, 0.0}, {14, 0.0}, {15, 2.0}, {16, 0.0625}, {17, 2.0},
                        {18, 1.0},  {19, 0.0}, {20, 1.0}, {21, 0.0}, {24, 0.0},    {25, 3.0},
                        {26, 0.0},  {29, 0.0}};
  // Exact comparison of doubles works as long as a default such as 0.3 or 0.09 is stored from the
  // same literal; a computed default could differ in the last bit.
  for (const Case& c : cases) EXPECT_EQ(s.get_real_val(c.index), c.value) << "real " << c.index;
}

TEST(SystemSetting, ShortSwitchAndSnapDefaults) {
  const YM_System_Setting s;
  // Just entry 2 is nonzero, and its value happens to equal its index.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s.get_short_val(i), i == 2 ? 2 : 0) << "short " << i;
  for (int i = 0; i < 30; ++i) {
    const bool on = i == 9 || i == 16 || i == 17 || i == 19 || i == 24;
    EXPECT_EQ(s.get_bool_val(i), on ? 1 : 0) << "switch " << i;
  }
  // The whole table is walked, so an aid switched on by mistake is caught. The two that start on,
  // 100 and 101, are the horizontal and vertical aids.
  for (long i = 0; i < 120; ++i)
    EXPECT_EQ(s.get_snap_val(i), (i == 100 || i == 101) ? 1 : 0) << "snap " << i;
  EXPECT_FALSE(s.explode_text());
  // Each host string must be a readable buffer from the start, empty but not null.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.host_string(i)[0], '\0');
}

// Hosts address entries by number, so the names must keep the documented indexes; the
// engine reads and fills the tables through the names only.
TEST(SystemSetting, NamedEntriesKeepTheirIndexes) {
  struct Case {
    const char* name;
    int key;
    int index;
  };
  // First and Last keys mark the ends of a range, so a number can have two names: kDimTextHeight
  // and kDimStyleRealLast are both 25. Renumbering a key would make hosts that pass plain numbers
  // reach another setting.
  const Case cases[] = {
      {"long background", ym_long_key::kBackgroundColor, 0},
      {"long entity colour", ym_long_key::kEntityColor, 1},
      {"long rubber", ym_long_key::kRubberColor, 2},
      {"long selection", ym_long_key::kSelectionColor, 3},
      {"long rubber highlight", ym_long_key::kRubberHighlightColor, 5},
      {"long dim line", ym_long_key::kDimLineColor, 8},
      {"long dim text", ym_long_key::kDimTextColor, 9},
      {"long dim ext line", ym_long_key::kDimExtLineColor, 11},
      {"long display width", ym_long_key::kEntityDisplayWidth, 13},
      {"long arc precision", ym_long_key::kArcPrecision, 14},
      {"long default precision", ym_long_key::kDefaultPrecision, 15},
      {"long ellipse precision", ym_long_key::kEllipsePrecision, 16},
      {"long ellipse arc precision", ym_long_key::kEllipseArcPrecision, 17},
      {"long spline precision", ym_long_key::kSplinePrecision, 18},
      {"long polyline precision", ym_long_key::kPolylinePrecision, 19},
      {"long screen grid", ym_long_key::kScreenGridColor, 20},
      {"long aperture", ym_long_key::kSnapAperture, 24},
      {"long undo", ym_long_key::kUndoSwitch, 26},
      {"long dim ints first", ym_long_key::kDimStyleIntFirst, 30},
      {"long dim decimals", ym_long_key::kDimDecimalPlaces, 34},
      {"long dim ints last", ym_long_key::kDimStyleIntLast, 42},
      {"long line type repeats", ym_long_key::kLineTypeMaxRepeats, 43},
      {"short rubber style", ym_short_key::kRubberPenStyle, 1},
      {"short rubber width", ym_short_key::kRubberPenWidth, 6},
      {"real line scale", ym_real_key::kEntityLineScale, 1},
      {"real width", ym_real_key::kEntityWidth, 2},
      {"real thickness", ym_real_key::kEntityThickness, 3},
      {"real dim first", ym_real_key::kDimStyleRealFirst, 10},
      {"real dim arrow", ym_real_key::kDimArrowLength, 11},
      {"real dim ext beyond", ym_real_key::kDimExtBeyondLine, 15},
      {"real dim ext gap", ym_real_key::kDimExtGap, 16},
      {"real dim text offset", ym_real_key::kDimTextOffset, 17},
      {"real dim text height", ym_real_key::kDimTextHeight, 25},
      {"real dim last", ym_real_key::kDimStyleRealLast, 25},
      {"switch axis icon", ym_switch_key::kAxisIcon, 1},
      {"switch grid", ym_switch_key::kGrid, 2},
      {"switch screen grid", ym_switch_key::kScreenGrid, 14},
      {"switch locked layers", ym_switch_key::kSnapLockedLayers, 18},
      {"switch cursor lines", ym_switch_key::kCursorLines, 20},
      {"switch insert back fill", ym_switch_key::kInsertBackFill, 21},
      {"switch dimension block", ym_switch_key::kDimensionAsBlock, 22},
      {"snap extension", ym_snap_key::kExtensionAid, 56},
      {"snap horizontal", ym_snap_key::kHorizontalAid, 100},
      {"snap vertical", ym_snap_key::kVerticalAid, 101},
      {"snap perpendicular", ym_snap_key::kPerpendicularAid, 102},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.index) << c.name;
}

// Every table: an index past the end addresses the last entry and an index below 0 the
// first entry, for reading and writing (below 0 used to read and write outside the table).
TEST(SystemSetting, IndexesClampAtBothEnds) {
  struct Case {
    const char* table;
    int last;
  };
  // The last index is the table size less one: 50 long values, 10 short, 30 real, 30 switches and
  // 120 snap entries. It has to change when a table grows.
  const Case cases[] = {{"long", 49}, {"short", 9}, {"real", 29}, {"switch", 29}, {"snap", 119}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    // New settings for each table, so that writes from one case cannot reach the next.
    YM_System_Setting s;
    const std::string t = c.table;
    // Sends the call to the setter of the table under test. The values 5 and 7 fit every entry
    // type, so the casts lose nothing.
    auto write = [&](int i, int v) {
      if (t == "long") s.set_long_val(i, v);
      if (t == "short") s.set_short_val(i, static_cast<unsigned short>(v));
      if (t == "real") s.set_real_val(i, v);
      if (t == "switch") s.set_bool_val(i, static_cast<unsigned short>(v));
      if (t == "snap") s.set_snap_val(i, static_cast<short>(v));
    };
    // Returns double so that one type can carry the results of all five getters; small whole
    // numbers stay exact in it.
    auto read = [&](int i) -> double {
      if (t == "long") return static_cast<double>(s.get_long_val(i));
      if (t == "short") return s.get_short_val(i);
      if (t == "real") return s.get_real_val(i);
      if (t == "switch") return s.get_bool_val(i);
      return s.get_snap_val(i);
    };
    // Both neighbours are read before any write, so the test does not need to know their defaults.
    const double second = read(1);
    const double before_last = read(c.last - 1);
    // For the long table this is index 75, which must land in entry 49; for the short table it is
    // 35, landing in entry 9.
    write(c.last + 26, 7);
    // Holds for the switch table too: a switch keeps the 7 it was given and is not reduced to 0 or
    // 1.
    EXPECT_EQ(read(c.last), 7) << "past the end writes the last entry";
    EXPECT_EQ(read(c.last + 1), 7) << "past the end reads the last entry";
    write(-1, 5);
    EXPECT_EQ(read(0), 5) << "below 0 writes the first entry";
    EXPECT_EQ(read(-1000), 5) << "below 0 reads the first entry";
    // Clamping must move the index and not spill over: entry 1 and the last but one still hold
    // what was read at the start.
    EXPECT_EQ(read(1), second) << "neighbours untouched";
    EXPECT_EQ(read(c.last - 1), before_last);
  }
  YM_System_Setting s;
  s.set_long_val(-5, 123);
  EXPECT_EQ(s.get_long_val(1), 0xFFFFFF) << "neighbour of the first entry untouched";
  s.set_long_val(60, 7);
  // Written through 60 and read through 75: two different indexes past the end meet in entry 49.
  EXPECT_EQ(s.get_long_val(75), 7);
  EXPECT_EQ(s.get_long_val(48), 0);
}

TEST(SystemSetting, CopyAnswersEveryEntryOfItsSource) {
  // One entry in each table is changed, along with the text flag, a point and a host string, so a
  // member forgotten in the copy shows up as a default value.
  YM_System_Setting a;
  a.set_long_val(7, 77);
  a.set_short_val(3, 33);
  a.set_real_val(28, 2.5);
  a.set_bool_val(1, 1);
  a.set_snap_val(56, 1);
  a.explode_text(true);
  a.points()[4] = Gx_Pt(1, 2, 3);
  // host_string returns the settings' own buffer for writing. strcpy checks no length, so the
  // caller must stay within it; this text takes 10 bytes with its terminator.
  std::strcpy(a.host_string(2), "host text");

  // The const object covers the copy constructor together with the const getters; c below covers
  // assignment.
  const YM_System_Setting b(a);
  YM_System_Setting c;
  c = a;
  // The cast is needed because a braced list in a range-for must have one element type, and &c
  // alone would be a pointer to non-const.
  for (const YM_System_Setting* s : {&b, static_cast<const YM_System_Setting*>(&c)}) {
    EXPECT_EQ(s->get_long_val(7), 77);
    // Entry 43 was not changed in a, so this checks that untouched defaults are carried over as
    // well.
    EXPECT_EQ(s->get_long_val(43), 250);
    EXPECT_EQ(s->get_short_val(3), 33);
    EXPECT_EQ(s->get_real_val(28), 2.5);
    EXPECT_EQ(s->get_bool_val(1), 1);
    EXPECT_EQ(s->get_snap_val(56), 1);
    EXPECT_TRUE(s->explode_text());
    EXPECT_EQ(s->points()[4], Gx_Pt(1, 2, 3));
    EXPECT_STREQ(s->host_string(2), "host text");
  }
}

}  // namespace

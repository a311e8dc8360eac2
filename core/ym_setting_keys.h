#pragma once
// Named entries of the settings tables of YM_System_Setting, one namespace per table:
//
//   ym_long_key    get_long_val / set_long_val     colours (COLORREF), counts, sizes
//   ym_short_key   get_short_val / set_short_val
//   ym_real_key    get_real_val / set_real_val     drawing units unless said otherwise
//   ym_switch_key  get_bool_val / set_bool_val     0 off, non-zero on
//   ym_snap_key    get_snap_val / set_snap_val     0 off, non-zero on
//
// Only the entries the engine reads have names; every other entry belongs to the host.
// The values are the table indexes and never change. A module that starts reading an
// entry adds its name to the table's namespace here, in index order.

namespace ym_long_key {
inline constexpr int kBackgroundColor = 0;  // every entity, node and rubber-band drawing
inline constexpr int kEntityColor = 1;      // colour of new entities
inline constexpr int kRubberColor = 2;      // rubber-band colour
inline constexpr int kSelectionColor = 3;   // selection colour
inline constexpr int kRubberHighlightColor = 5;
inline constexpr int kDimLineColor = 8;         // dimension line and arrow colour of a new style
inline constexpr int kDimTextColor = 9;         // dimension text colour of a new style
inline constexpr int kDimExtLineColor = 11;     // extension-line colour of a new style
inline constexpr int kEntityDisplayWidth = 13;  // display width of new entities, pixels
// Default draw precisions: arcs, every kind not named here, ellipses, elliptical arcs,
// splines, polylines.
inline constexpr int kArcPrecision = 14;
inline constexpr int kDefaultPrecision = 15;
inline constexpr int kEllipsePrecision = 16;
inline constexpr int kEllipseArcPrecision = 17;
inline constexpr int kSplinePrecision = 18;
inline constexpr int kPolylinePrecision = 19;
inline constexpr int kScreenGridColor = 20;
inline constexpr int kSnapAperture = 24;  // pixels
// The operation makes its undo recorder only while this entry is non-zero.
inline constexpr int kUndoSwitch = 26;
// The thirteen integer values of a new dimension style, first to last.
inline constexpr int kDimStyleIntFirst = 30;
inline constexpr int kDimDecimalPlaces = 34;
inline constexpr int kDimStyleIntLast = 42;
// The most pattern repetitions a new line type dashes before it draws a solid polyline.
inline constexpr int kLineTypeMaxRepeats = 43;
}  // namespace ym_long_key

namespace ym_short_key {
inline constexpr int kRubberPenStyle = 1;
inline constexpr int kRubberPenWidth = 6;
}  // namespace ym_short_key

namespace ym_real_key {
inline constexpr int kEntityLineScale = 1;  // line scale of new entities
inline constexpr int kEntityWidth = 2;      // width of new entities
inline constexpr int kEntityThickness = 3;  // thickness of new entities
// The sixteen real values of a new dimension style, first to last.
inline constexpr int kDimStyleRealFirst = 10;
inline constexpr int kDimArrowLength = 11;
inline constexpr int kDimExtBeyondLine = 15;  // extension beyond the dimension line
inline constexpr int kDimExtGap = 16;         // gap between measured point and extension line
inline constexpr int kDimTextOffset = 17;     // text offset from the dimension line
inline constexpr int kDimTextHeight = 25;
inline constexpr int kDimStyleRealLast = 25;
}  // namespace ym_real_key

namespace ym_switch_key {
inline constexpr int kAxisIcon = 1;
inline constexpr int kGrid = 2;
inline constexpr int kScreenGrid = 14;
inline constexpr int kSnapLockedLayers = 18;  // snap to entities on locked layers
inline constexpr int kCursorLines = 20;       // draw cursor coordinate lines
inline constexpr int kInsertBackFill = 21;    // fill the back colour of a selected insert
inline constexpr int kDimensionAsBlock = 22;  // create dimensions as a block and an insert
}  // namespace ym_switch_key

namespace ym_snap_key {
inline constexpr int kExtensionAid = 56;
inline constexpr int kHorizontalAid = 100;
inline constexpr int kVerticalAid = 101;
inline constexpr int kPerpendicularAid = 102;
}  // namespace ym_snap_key

#pragma once
// Named property codes of the property protocol (YM_Object::get_point, get_real,
// get_int, get_string and their set_ forms). A code means what the class answering it
// says; the same number may mean different things to different classes (-4 is the box
// centre of an entity and the midpoint of a line), so the names are grouped by the class
// that answers them. Each group notes the kind of value it carries.
//
// The values never change. A class that answers new codes adds its own group here.

// ---- every entity (YM_Drawable); codes its classes do not answer come here ------------
namespace ym_entity_code {
// point
inline constexpr int kBoxCentre = -3;   // lt + (rb - lt) / 2
inline constexpr int kBoxCentre2 = -4;  // the same centre, under its second code
inline constexpr int kBoxLt = -9;       // the box's lt corner as stored
inline constexpr int kBoxRb = -10;      // the box's rb corner as stored
inline constexpr int kBoxMin = -13;     // (min x, min y, 0)
inline constexpr int kBoxMax = -14;     // (max x, max y, 0)
// real
inline constexpr int kBoxWidth = -109;   // rb.x - lt.x, read only
inline constexpr int kBoxHeight = -110;  // lt.y - rb.y, read only
inline constexpr int kLineScale = -122;
inline constexpr int kWidth = -124;
// int
inline constexpr int kColor = -200;
inline constexpr int kDisplayWidthRead = -205;  // display width; a write only records a snapshot
inline constexpr int kDisplayWidth = -212;
// string
inline constexpr int kLineTypeName = -304;  // null without a line type; write: by name
inline constexpr int kLineTypeDesc = -305;  // null without a line type, read only
inline constexpr int kNone = -306;          // always null
inline constexpr int kLayerName = -310;     // "~No layer" without a layer, read only
inline constexpr int kOwnString = -311;     // the entity's own free text
}  // namespace ym_entity_code

// ---- layers (YM_Layer) -----------------------------------------------------------------
namespace ym_layer_code {
inline constexpr int kName = -310;  // string: the layer's name
}  // namespace ym_layer_code

// ---- line, ray and construction line (YM_Straight and its classes) -------------------
namespace ym_line_code {
// point
inline constexpr int kVertexStart = 0;  // vertex index of the start; a write is ignored
inline constexpr int kVertexEnd = 1;    // vertex index of the end; a write is ignored
inline constexpr int kStart = -1;
inline constexpr int kEnd = -2;
inline constexpr int kMidpoint = -4;  // start + (end - start) / 2; a write is ignored
// real
inline constexpr int kLength = -100;  // write: moves the end along the direction
inline constexpr int kAngle = -102;   // radians in [0, 2 pi); write: turns the end about the start
inline constexpr int kZeroReal = -114;  // always 0.0
// int
inline constexpr int kPointCount = -204;  // always 2
}  // namespace ym_line_code

// ---- multi-segment lines (YM_Lines, YM_Mlines) ---------------------------------------
// Point codes 0 to n-1 are vertex indexes (read and write); see YM_Geom::vertex_in_range.
namespace ym_lines_code {
// point
inline constexpr int kFirst = -1;       // first vertex
inline constexpr int kLast = -2;        // last vertex
inline constexpr int kBoxCentre = -3;   // box centre, read only
inline constexpr int kBoxCentre2 = -4;  // the same, read only
// real (read only)
inline constexpr int kLength = -100;  // sum of the segment lengths
inline constexpr int kArea = -101;    // area of the vertex polygon (closing edge implied)
inline constexpr int kAngle = -102;   // angle of the first segment, radians in [0, 2 pi)
// int (read only)
inline constexpr int kCount = -204;  // vertex count
}  // namespace ym_lines_code

// ---- point entity (YM_Point) ----------------------------------------------------------
// Every point code reads and writes the position.
namespace ym_point_code {
inline constexpr int kSize = -125;       // real: marker size (truncated when drawn)
inline constexpr int kPointType = -213;  // int: marker style of api_ym_draw_point
}  // namespace ym_point_code

// ---- solid (YM_Solid) -----------------------------------------------------------------
// Point codes 0 to n-1 are corner indexes (read and write, no undo step).
namespace ym_solid_code {
// point
inline constexpr int kFirst = -1;       // first corner
inline constexpr int kLast = -2;        // last corner
inline constexpr int kBoxCentre = -3;   // box centre, read only
inline constexpr int kBoxCentre2 = -4;  // the same, read only
// real (read only)
inline constexpr int kPerimeter = -100;  // closing edge included
inline constexpr int kArea = -101;
inline constexpr int kAngle = -102;  // angle of the first edge, radians in [0, 2 pi)
// int (read only)
inline constexpr int kCount = -204;  // corner count
}  // namespace ym_solid_code

// ---- regular polygon (YM_Polygon) -----------------------------------------------------
namespace ym_polygon_code {
inline constexpr int kCentre = -3;    // point
inline constexpr int kRadius = -103;  // real: circumradius
inline constexpr int kCount = -204;   // int: points of the closed ring (corners + 1)
}  // namespace ym_polygon_code

// ---- circle (YM_Circle) -------------------------------------------------------------------
namespace ym_circle_code {
inline constexpr int kCentre = -3;           // point, read and write
inline constexpr int kRadius = -103;         // real, read and write
inline constexpr int kArea = -101;           // real: pi r^2, read only
inline constexpr int kCircumference = -100;  // real: 2 pi r, read only
}  // namespace ym_circle_code

// ---- arc (YM_Arc) --------------------------------------------------------------------------
namespace ym_arc_code {
inline constexpr int kStart = -1;         // point: the cached start point, read only
inline constexpr int kEnd = -2;           // point: the cached end point, read only
inline constexpr int kCentre = -3;        // point, read and write
inline constexpr int kMidpoint = -4;      // point: at start angle + sweep / 2, read only
inline constexpr int kStartAngle = -120;  // real, radians, read and write
inline constexpr int kEndAngle = -121;    // real, radians, read and write
inline constexpr int kRadius = -103;      // real, read and write
inline constexpr int kSweep = -102;       // real: in [0, 2 pi], read only
inline constexpr int kArea = -101;        // real: circular segment r^2 (t - sin t) / 2, read only
inline constexpr int kLength = -100;      // real: sweep times radius, read only
}  // namespace ym_arc_code

// ---- ellipse and elliptical arc (YM_Ellipse, YM_Ellipse_Arc) -------------------------------
namespace ym_ellipse_code {
inline constexpr int kCentre = -3;       // point, read and write (both classes)
inline constexpr int kMajor = -104;      // real: major radius, read and write (both)
inline constexpr int kMinor = -103;      // real: minor radius, read and write (both)
inline constexpr int kRotation = -102;   // real: direction of the major axis, radians (both)
inline constexpr int kArea = -101;       // real: pi a b, read only (ellipse only)
inline constexpr int kPerimeter = -100;  // real: pi (a + b), read only (ellipse only)
}  // namespace ym_ellipse_code

namespace ym_ellipse_arc_code {
inline constexpr int kStart = -1;         // point: the curve at the start angle, z 0
inline constexpr int kEnd = -2;           // point: the curve at the end angle, z 0
inline constexpr int kStartAngle = -120;  // real, read only (write through start_angle)
inline constexpr int kEndAngle = -121;    // real, read only (write through end_angle)
}  // namespace ym_ellipse_arc_code

// ---- block references and arrays (YM_Insert, YM_Minsert) -------------------------------
namespace ym_insert_code {
// point
inline constexpr int kPoint = -6;  // insertion point
// real
inline constexpr int kAngle = -102;  // radians, counter-clockwise
inline constexpr int kScaleX = -106;
inline constexpr int kScaleY = -107;
inline constexpr int kScaleZ = -108;
// int
inline constexpr int kDisplayFlag = -217;  // read: sets the flag and answers 1
inline constexpr int kBackColor = -219;    // COLORREF, -1 none
// string
inline constexpr int kBlockName = -309;  // read only; null without a block
}  // namespace ym_insert_code

// ---- polyline (YM_Polyline) ------------------------------------------------------------
namespace ym_polyline_code {
// point (codes 0 to count-1 are vertex indexes: x and y of that vertex, z kept)
inline constexpr int kFirstVertex = -1;
inline constexpr int kLastVertex = -2;
// real (every write is ignored)
inline constexpr int kLength = -100;       // length of the built centre line
inline constexpr int kArea = -101;         // area enclosed by the built centre line
inline constexpr int kGlobalWidth = -105;  // read only
// int
inline constexpr int kVertexCount = -204;
}  // namespace ym_polyline_code

// ---- spline (YM_Bspline) ---------------------------------------------------------------
namespace ym_spline_code {
// point (codes 0 to fit count-1 are fit point indexes, read and write)
inline constexpr int kStartTangent = -15;  // read only
inline constexpr int kEndTangent = -16;    // read only
// real
inline constexpr int kLength = -100;  // length of the tessellation
inline constexpr int kArea = -101;    // area enclosed by the tessellation
// int
inline constexpr int kFitCount = -209;
inline constexpr int kControlCount = -210;
}  // namespace ym_spline_code

// ---- hatch (YM_Hatch) -------------------------------------------------------------------
namespace ym_hatch_code {
// point: -3, -4 box centre (ym_entity_code)
// real
inline constexpr int kPatternScale = -123;     // read and write (no step recorded)
inline constexpr int kPatternAngle = -102;     // read and write (no step recorded)
inline constexpr int kFirstLoopArea = -101;    // read only
inline constexpr int kFirstLoopLength = -100;  // read only
// int
inline constexpr int kPatternType = -218;  // read and write
// string
inline constexpr int kPatternName = -308;        // read; write: the special names only
inline constexpr int kPatternNone = -313;        // always null
inline constexpr int kPatternDefinition = -312;  // write: the definition-text rule
}  // namespace ym_hatch_code

// ---- YM_Image ----------------------------------------------------------------------------
namespace ym_image_code {
inline constexpr int kCentre = -3;         // point, read
inline constexpr int kSetCentre = -6;      // point, write
inline constexpr int kAngle = -102;        // real: read the angle; write turns the bitmap
inline constexpr int kWidth = -109;        // real, read
inline constexpr int kHeight = -110;       // real, read
inline constexpr int kBmpHeight = -206;    // int, read: bitmap rows
inline constexpr int kBmpWidth = -207;     // int, read: bitmap columns
inline constexpr int kAlpha = -208;        // int: alpha field; write sets the alpha plane
inline constexpr int kTransparent = -216;  // int, write: transparent colour from pixel (0, 0)
inline constexpr int kInterval = -220;     // int, write: frame interval in milliseconds
inline constexpr int kSource = -300;       // string, write: the picture file
}  // namespace ym_image_code

// ---- single-line text (YM_Text) --------------------------------------------------------
namespace ym_text_code {
// point
inline constexpr int kBasePoint = -5;  // read and write
inline constexpr int kCornerRb = -10;  // write: the right-bottom corner (made from the box)
// real (the own style's values; writers take a snapshot first)
inline constexpr int kAngle = -102;   // radians
inline constexpr int kAngle2 = -111;  // the same angle under its second code
inline constexpr int kHeight = -112;
inline constexpr int kWidthFactor = -113;
inline constexpr int kOblique = -115;  // radians
// string
inline constexpr int kText = -301;      // the text (GBK bytes)
inline constexpr int kMainFont = -303;  // read: the main font's name; write: by file name
inline constexpr int kBigFont = -307;   // read only: the big font's name
}  // namespace ym_text_code

// ---- group and embedded group (YM_Group, YM_Embed) ---------------------------------------
namespace ym_group_code {
// point: -3, -4, -9, -10, -13, -14 of the box (ym_entity_code)
// real
inline constexpr int kPatternScale = -123;  // the first hatch member's pattern scale
inline constexpr int kIgnoredReal = -114;   // write: ignored
// int
inline constexpr int kBackColor = -219;  // write: COLORREF, -1 none
// string
inline constexpr int kIgnoredString = -302;      // write: ignored
inline constexpr int kPatternName = -308;        // the first hatch member's pattern name
inline constexpr int kPatternDefinition = -312;  // write: forwarded to the first hatch member
}  // namespace ym_group_code
// ---- arc text (YM_Arc_Text) ------------------------------------------------------------
// Every writer takes a snapshot first; nothing is rebuilt.
namespace ym_arc_text_code {
inline constexpr int kCentre = -3;  // point, read only
// real, read and write
inline constexpr int kArcOffset = -119;    // distance of the baseline from the arc
inline constexpr int kRightOffset = -118;  // arc length kept free at the arc's start
inline constexpr int kLeftOffset = -117;   // arc length kept free at the arc's end
inline constexpr int kSpace = -116;        // width of a blank and gap between characters
inline constexpr int kWidthScale = -113;
inline constexpr int kHeight = -112;
// real, read only
inline constexpr int kEndAngle = -121;
inline constexpr int kStartAngle = -120;
inline constexpr int kRadius = -103;
inline constexpr int kOblique = -115;  // the first character's style (1.0 without characters)
// int, read and write
inline constexpr int kAlignment = -211;  // 1, 2, 4 or 8
// string
inline constexpr int kText = -301;      // read and write
inline constexpr int kMainFont = -303;  // read: the first character's main font name
inline constexpr int kBigFont = -307;   // read: the first character's big font name
}  // namespace ym_arc_text_code
// ---- multi-line text (YM_Mtext) ------------------------------------------------------------
namespace ym_mtext_code {
inline constexpr int kPosition = -5;             // point: the insertion point
inline constexpr int kLineSpacingFactor = -126;  // real
inline constexpr int kPatternScale = -123;       // real, write only
inline constexpr int kOblique = -115;            // real: the own style's oblique angle
inline constexpr int kWidthScale = -113;         // real: the own style's width factor
inline constexpr int kBaseHeight = -112;         // real: the default piece height
inline constexpr int kStyleAngle = -111;         // real: the own style's angle
inline constexpr int kWidth = -109;              // real: the wrapping width
inline constexpr int kDirection = -102;          // real: the direction's angle, radians
inline constexpr int kLineSpacingStyle = -215;   // int
inline constexpr int kString = -301;             // string: the formatted string
inline constexpr int kFont = -303;               // string: the own style's main font
inline constexpr int kBigFont = -307;            // string: the own style's big font
inline constexpr int kPatternName = -308;        // string, write: the special names only
inline constexpr int kPatternDefinition = -312;  // string, write: a pattern definition
}  // namespace ym_mtext_code

// ---- path text (YM_Trace_Text) -------------------------------------------------------------
namespace ym_trace_text_code {
inline constexpr int kFirst = -1;                // point: first point of the sampled path
inline constexpr int kLast = -2;                 // point: last point of the sampled path
inline constexpr int kEndParam = -131;           // real
inline constexpr int kStartParam = -130;         // real
inline constexpr int kEndOffset = -128;          // real
inline constexpr int kStartOffset = -127;        // real
inline constexpr int kPatternScale = -123;       // real, write only
inline constexpr int kSpace = -116;              // real: the pitch
inline constexpr int kOblique = -115;            // real (see YM_Trace_Text)
inline constexpr int kWidthScale = -113;         // real
inline constexpr int kHeight = -112;             // real
inline constexpr int kPatternAngle = -102;       // real, write only
inline constexpr int kAlignment = -211;          // int, read
inline constexpr int kPointCount = -204;         // int, read: points of the sampled path
inline constexpr int kPatternType = -218;        // int, write
inline constexpr int kText = -301;               // string
inline constexpr int kFont = -303;               // string
inline constexpr int kBigFont = -307;            // string
inline constexpr int kPatternName = -308;        // string, read
inline constexpr int kPatternDefinition = -312;  // string, write: a pattern definition
}  // namespace ym_trace_text_code

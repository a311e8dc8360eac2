#pragma once
// Creation of table records (layers, line types, the shared text style, named views),
// block definitions, block references and images in the drawing of the active operation,
// and the colour of an index.
//
// Entities follow the creation road of api/ym_create_entities.h (checked input,
// construction, build, YM_Drawing::add_object). Table records are appended to the
// drawing's tables directly; their creation is recorded like any object's, and undo
// leaves them in their tables. Input is checked as for the entity creators (an active
// operation with a drawing, non-null names, finite values within kApiMaxCoordinate);
// a refusal makes nothing and leaves no history step.
//
// Block names are unique in a drawing (compared without regard to the case of ASCII
// letters): a definition whose name an EMPTY block already has (such as the one a
// reference by name makes before its block is defined) fills that block; a name that a
// block with members has is refused.
//
// Results: a `long` is the new object's address as a handle (0: nothing made); a `bool`
// creator hands the object back through the reference.

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

class YM_Block;
class YM_Dim_Style;
class YM_Drawing;
class YM_Insert;
class YM_Layer;
class YM_Line_Type;
class YM_Named_View;
class YM_Text;
class YM_Text_Style;

// ---- table records ---------------------------------------------------------------------

// A new layer of that name with the colour and the three switches, appended to the layer
// list; out := it, true. A layer of that name exists already: out := it, false. False for
// a null or empty name. The unsigned short is not read.
bool api_ym_create_layer(YM_Layer*& out, const char* name, long colour, unsigned short,
                         bool visible, bool locked, bool frozen);
// Fills lt (a new line type when lt is null) with the name, the description (at most 255
// bytes each; a null description is empty), the pattern length as given, and n nodes
// appended to its ring in array order (dash value, scale, rotation, x and y offset,
// shape flag, complex shape code); appends it to the line-type list and answers it. 0
// for a null name, n below 0 or above kApiMaxCount, a null array while n > 0, values
// that are not finite, and for an lt that is already in a list.
long api_ym_create_line_type(YM_Line_Type*& lt, const char* name, const char* description,
                             double pattern_length, int n, const double* values,
                             const double* scales, const double* rotations, const double* x_offsets,
                             const double* y_offsets, const short* shape_flags, const short* codes);
// The engine's one shared default style g_text_style (text/ym_text.h,
// ym_renew_default_text_style) is refilled in place with the name, the fonts (resolved
// through the font cache; a null font name leaves that library unresolved), height,
// width factor, oblique angle and angle, row and column distance 1.0, so every holder of
// g_text_style sees the new values; the next text creation renews it to the engine's
// defaults again. out := it; true. False for a null name or values that are not finite.
// The two longs are not read. Added to no drawing; no history step.
bool api_ym_create_text_style(YM_Text_Style*& out, const char* name, const char* font,
                              const char* big_font, double height, double width_factor,
                              double oblique, double angle, long, long);
// Names ds (a new dimension style from the active operation's settings when ds is null)
// and appends it to the dimension-style list; answers it. 0 for a null name or a style
// that is already in a list.
long api_ym_create_dim_style(YM_Dim_Style*& ds, const char* name);
// Does nothing and answers 0.
long api_ym_create_dim_style(const char*, const char*, const long*, const unsigned short*,
                             const double*);
// Names view (a new named view with both corners at the origin when view is null) and
// appends it to the named-view list; answers it. 0 for a null name or a view that is
// already in a list.
long api_ym_create_viewport(YM_Named_View*& view, const char* name);

// ---- blocks ----------------------------------------------------------------------------

// Opens a block definition of that name with the base point (base[0..2]), description
// " ": it becomes the drawing's temp block, so every entity created until
// api_ym_end_block joins it. It enters the block list when it is ended. A name an empty
// block already has: that block is opened instead (its base point set). out := the
// block, true. False for a null name or base, a bad base, while another definition is
// open, and for a name a block with members has (out := that block).
bool api_ym_create_block(YM_Block*& out, const char* name, const double* base);
// Ends the open definition: block must be the drawing's temp block. The temp block
// becomes null, the block joins the block list (unless it is there already), is built,
// and every reference to it in the entity list and in the blocks is rebuilt. False for
// any other block (null included), and while a different block of the block list has
// its name (the definition stays open).
bool api_ym_end_block(YM_Block*& block);
// A block of that name and description (null: empty) with its base at the origin whose
// members are built clones of the listed entities (YM_Drawable*) moved by minus base;
// the listed entities are unchanged. Appended to the block list (or, for a name an empty
// block has, that block is filled); answers the block. 0 for an empty list, a null name
// or element, an element that is not an entity, a bad base or a name a block with members
// has.
long api_ym_create_block(const char* name, const char* description, const Gx_Pt& base,
                         Gx_Void_List& entities);
// Moves the content of source into target: every block of source joins target's block
// list; every entity of source's entity list becomes a member of a new block named after
// source's file name, with description "" and base at the origin, appended to target's
// block list; a new reference to it at the origin (angle 0, scales 1) is built and
// appended to target's entity list directly (no open group, no temp block, not
// g_temp_list). Every moved entity (members of moved blocks and groups too) that used a
// layer or line type of source's tables now uses target's record of that name; where
// target has none, a copy of source's record is appended to target's table first. source
// keeps its tables; its open group is cleared when it moved. Answers the reference; null when
// source is target or without an active operation.
YM_Insert* api_ym_create_block_by_drawing(YM_Drawing& source, YM_Drawing& target);

// ---- block references -------------------------------------------------------------------

// A reference at (point[0..2]) with the angle and the scales, bound to the drawing's block
// of that name (the block being defined when it has that name; else an empty block of
// that name, description "Block desc", is appended to the block list when there is none),
// its transform composed and built; added to the drawing. out := it; true. False for a null or
// empty name, a null point, or values that are not finite or too large.
bool api_ym_create_insert(YM_Insert*& out, const double* point, double sx, double sy, double sz,
                          double angle, const char* name);
// The same; added only when `add` is true (otherwise in no list, owned by the caller).
// Answers the reference, 0 when refused.
long api_ym_create_insert(const char* name, const Gx_Pt& point, double sx, double sy, double sz,
                          double angle, bool add);

// ---- images -------------------------------------------------------------------------------

// An image of the file centred at centre, built and added:
//  - a metafile (".emf", ".wmf"): the OLE picture, its HIMETRIC size times 0.01 (mm);
//  - otherwise the bitmap at one drawing unit per pixel. Each further frame f of an
//    animated GIF becomes an image of its own, centred f first-frame heights lower, and
//    enters the drawing before the first frame's image.
// Answers the first frame's image; 0 when the file does not load (nothing is added).
long api_ym_create_image(const char* file, const Gx_Pt& centre);
// An image decoded from size bytes of a file in memory (format: the image library's
// format code), height x width drawing units about centre; built and added. 0 when the
// bytes do not decode, for a null buffer, a size below 1, or sizes not above 0.
long api_ym_create_image(const unsigned char* buffer, int size, int format, const Gx_Pt& centre,
                         double height, double width);

// ---- texts ------------------------------------------------------------------------------

// A single-line text of the GBK bytes at (position[0..2]): its own style is a copy of the
// renewed shared default style (the style name is not consulted) with the height, width
// factor and angle given; built and added. out := it; true. False for a null text or
// position, a height or width factor not above 0, or values that are not finite.
bool api_ym_create_text(YM_Text*& out, const char* text, const char* style_name,
                        const double* position, double height, double width_factor, double angle);

// A multi-line text of the formatted GBK string at insertion, its own style a copy of the
// renewed shared default style (the style name is not consulted); wrapping width, default
// and box height := height, the line-spacing style and factor, attachment point (1 to 9),
// drawing direction and direction (the point taken as a vector) as given; built and
// added. Answers it; 0 for a null text, a height not above 0, a width or factor below 0,
// or values that are not finite.
long api_ym_create_mtext(const char* text, const char* style_name, Gx_Pt insertion, Gx_Pt direction,
                         double width, double height, int line_spacing_style,
                         double line_spacing_factor, char attachment, char drawing_direction);
// An arc text about (cx, cy, cz) of that radius from the start to the end angle, in the
// named style (null: the shared default style); built and added. Answers it; 0 for a
// null text, a radius not above 0 or values that are not finite.
long api_ym_create_arc_text(const char* text, const char* style_name, double cx, double cy,
                            double cz, double radius, double start, double end);
// A path text along the geometric entity (object type 6) that the handle gives
// (api_ym_get_entity_list_by_obj_id: its first entity), the text's pitch `space`,
// character height and width factor, offset from the path, alignment, and the turn,
// repetition and reading-direction switches; built and added. Answers it; 0 when the
// handle gives no geometric entity (0 and -10 to -3 included), for a null text, a height or
// width factor not above 0, or values that are not finite. The short is not read.
long api_ym_create_trace_text(long path, const char* text, double space, double height,
                              double width_scale, double offset, long alignment, bool rotate180,
                              bool loop, bool backward, const char* style_name, short);
// A tolerance frame of the code at position with that height and angle; built and added.
// Answers it; 0 for a null code, a height not above 0 or values that are not finite.
long api_ym_create_tolerance(const Gx_Pt& position, double angle, const char* code, double height);

// ---- colours --------------------------------------------------------------------------------

// Index 0 to 255: kIndexColors[index]. Index -1 or 256: the colour of the layer at
// 0-based position n of the active drawing's layer list. -1 (no colour) for any other
// index, a missing layer or no active drawing.
long api_ym_get_color_byindex(short index, short n);

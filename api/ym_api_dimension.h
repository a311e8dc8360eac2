#pragma once
// Creation of dimensions: each function makes a YM_Dimension in the active operation's
// drawing, writes its points and values through the dimension's own setters (each
// records an undo snapshot), builds it where said and adds it through
// YM_Drawing::add_object (open group, block being defined, else the entity list and
// g_temp_list). Results are handles (object addresses), 0 when nothing was made; every
// function answers 0 without an active operation with a drawing.
//
// Block form (settings switch kDimensionAsBlock, linear and aligned form only): the
// built dimension is turned into a block of its own and a reference to it:
//  - each display node of the dimension gives temporary entities in the dimension's
//    colour: a filled polygon a YM_Solid of its corners, a multi-polyline node one
//    YM_Lines per polyline, a single-polyline node a YM_Lines of its points;
//  - the block gets a run-time name: UTC year, month, day, hour, minute and second and
//    a process-wide counter run together ("%d%d%d%d%d%d%d"), description "DDD"; the
//    counter advances past names the drawing's block list already holds, so a new
//    dimension never shows an older block;
//  - the block holds built copies of the temporaries and joins the drawing's block list;
//    an insert of it at the origin (scales 1, angle 0) is built and added, and its handle
//    is the answer;
//  - the dimension and the temporaries are made with recording paused and deleted
//    afterwards; the block copies and the insert are recorded as usual;
//  - a dimension that gives no temporaries (not built, or no nodes) answers 0 and adds
//    nothing.
#include "platform/gx/gx_pt.h"

class YM_Drawable;

// Linear (kind 0) or aligned (kind 1) dimension measuring p1 to p2, its line through p3:
//  - kind 0: when p3.x lies between p1.x and p2.x (bounds included) a horizontal
//    dimension at the height of p3, else a vertical one at the x of p3;
//  - kind 1: the line through p3 parallel to p1 - p2;
//  definition_pt := the line's end on p2's side, text_mid := the line's middle; built.
// Any other kind: the dimension is added unbuilt (dim_pt2, dim_pt3 and the kind set).
long api_ym_create_dimension(const Gx_Pt& p1, const Gx_Pt& p2, const Gx_Pt& p3, short kind);
// dim_pt2 := p1, dim_pt3 := p2, dim_pt4 := p3, definition_pt := p4, arcdef_pt := p5, the
// kind; built; added. Never in the block form.
long api_ym_create_dimension(const Gx_Pt& p1, const Gx_Pt& p2, const Gx_Pt& p3, const Gx_Pt& p4,
                             const Gx_Pt& p5, short kind);
// A host's stored dimension: dim_text := text; block_name (block name, active drawing);
// the seven points (three doubles each; null: the origin) fill definition_pt, text_mid,
// insert_pt, dim_pt2, dim_pt3, dim_pt4 and arcdef_pt in that order, the six doubles
// leader_len, dim_angle, hor_dir, oblique_angle, text_angle and block_angle; the kind :=
// the low byte of kind; added unbuilt (the host builds it). The style name is not read.
long api_ym_create_dimension(const char* text, const char* block_name, const char* style_name,
                             const double* p1, const double* p2, const double* p3, const double* p4,
                             const double* p5, const double* p6, const double* p7, double r1,
                             double r2, double r3, double r4, double r5, double r6, int kind);
// Diameter (kind 3) or radius (kind 4): dim_pt4 := p1 (on the curve), definition_pt :=
// p2 (the centre or the other end), text_mid := p3, the kind; built; added.
long api_ym_create_radius_demension(const Gx_Pt& p1, const Gx_Pt& p2, const Gx_Pt& p3, short kind);
// With a null entity a linear dimension: definition_pt := p1, dim_pt2 := p1, dim_pt3 :=
// p2, dim_pt4 := p3, text_mid := p3 (kind 0); built; added. With an entity: an empty
// dimension (kind 0, every point at the origin), added unbuilt; the entity is not
// measured. The two strings are not read.
long api_ym_create_len_dimension(YM_Drawable* entity, const Gx_Pt& p1, const Gx_Pt& p2,
                                 const Gx_Pt& p3, const char* s1, const char* s2);

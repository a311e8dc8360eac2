#pragma once
// Mirror, rotate and scale of entity lists about a point.
//
// api_ym_mirror_entity_list makes one mirrored copy of each listed entity and adds it to
// the active drawing (open group, block being defined, else the entity list and
// g_temp_list, as every creation does), painting each copy on the window of the active
// operation's view; api_ym_rotate_entity_list and api_ym_scale_entity_list change the
// listed entities in place. Angles are radians, counter-clockwise from +X; positions are
// drawing units. Lists are read as every entity-list function reads them (api/
// ym_list_queries.h): non-entities and small handle values are skipped, an entity listed
// twice is handled once.
//
// Kinds and how they follow (T is the transform of the call about its point):
//   points, lines, multi-segment lines, splines, circles, solids, regular polygons, arcs,
//   ellipses, elliptical arcs, polylines, hatch loops: their own translate by T (arcs,
//   ellipses and polylines reflect their angles and bulges themselves under a mirror);
//   hatch patterns: the fill draws its lines at minus the pattern angle in whole degrees,
//     so a turn by t makes the angle A - t (degrees) and a reflection in a line of angle a
//     makes it -2a - A, rounded to whole degrees in [0, 360);
//   block references: point and angle by T, a reflection sets the x scale negative (the
//     angle becomes 2a - angle - pi); scaling multiplies the scales;
//   images: centre by T; the picture turns and reflects from its kept picture
//     (YM_Image::orient) by the accumulated angle (2a - angle under a reflection);
//   single-line texts: base point by T; a turn adds to the style angle; a reflection
//     toggles the left-right mirror bit (0x80) and sets the angle 2a - angle - pi;
//     scaling refits the style to the corners of its text cell moved by the factors
//     (height, width factor, angle, lean; the gap between characters follows);
//   multi-line texts: insertion point by T; a turn turns the direction; a reflection
//     toggles backword and sets the direction angle reduced(2a - angle) - pi; scaling
//     multiplies heights, wrapping and box sizes by f (below);
//   path texts: the sampled path by T and no longer the path entity (the characters are
//     laid along it upright); scaling multiplies height, space and offsets by f;
//   arc texts and tolerance frames: their translate (an arc text swaps its ends under a
//     reflection); scaling multiplies their sizes by f;
//   dimensions: their points by T (their translate), a block-form one's block reference
//     as block references are;
//   groups and embedded groups: the base point by T and every member by the rules of its
//     kind (members of any other kind by their translate); a mirror copy of a group
//     carries mirrored clones of the members and is the one entity added.
// Kinds without a rule (rays, construction lines, arrays, host kinds ...) are left alone
// and get no mirror copy, so every copy is in the drawing. A member of a listed group
// that is listed too changes once.
//
// Scaling: the sizes follow |sx| and |sy| (circle and arc radii the x factor, ellipse
// radii their axes, images their box corners, block references their scales; kinds of
// one size take f = |the first factor that is not 1|); a negative
// factor then reflects the entity in the line through the base point as mirroring does
// (both negative: a half turn about the base point), so no kind ends with a negative
// radius, height or a second reflection.
//
// Undo: inside a recorded command each entity changed in place is recorded by one
// snapshot (taken before it changes; the setters and translates it calls record
// nothing), and each mirror copy by its creation alone; undo gives every field back,
// redo the result.
//
// Failures (false, nothing changed, nothing added, no history step): no active operation
// or no drawing, a list without entities, copies being the list itself, a point,
// direction, angle or factor that is not finite, a zero mirror direction, a zero factor.
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_void_list.h"

// Reflection in the line through point along direction; the copies are appended to
// copies (owned by the drawing they joined).
bool api_ym_mirror_entity_list(Gx_Void_List& list, const Gx_Pt& point, const Gx_Uvec& direction,
                               Gx_Void_List& copies);
// A turn by angle about centre (about +Z), in place.
bool api_ym_rotate_entity_list(Gx_Void_List& list, const Gx_Pt& centre, double angle);
// Scaling by sx along x and sy along y about base, in place.
bool api_ym_scale_entity_list(Gx_Void_List& list, const Gx_Pt& base, double sx, double sy);

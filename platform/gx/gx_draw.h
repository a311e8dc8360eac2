#pragma once
// Device drawing helpers of the geometry library: markers, lines, rectangles, triangles,
// circles, ellipses, arcs and direction arrows on a device context.
//
// Units: device pixels. Points are device points (a drawing point already multiplied by
// the view), truncated toward zero to whole pixels; only api_ym_draw_arrow takes a
// drawing point and the view. Every helper draws with the pen (and, where it fills with
// the caller's brush, the brush) that the caller selected, through the DC's ROP2 mode, and
// leaves the DC's selections as it found them. A null or invalid DC draws nothing and
// answers false. Lines follow the GDI rule: a segment leaves out its last pixel.
//
// Directions on screen: y runs downward, so "counter-clockwise on screen" means angles
// measured from +x toward -y, the way a drawing's counter-clockwise arc shows in a view
// that shows drawing Y upward.
//
// Coordinates far outside any surface (beyond +-2^24 pixels) are clipped before they are
// turned into integers, so huge or non-finite input never overflows.

#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/win_types.h"

// Marker styles of api_ym_draw_point, centred on the pixel p, h = half_size:
//
//   0 square     1 plus       2 cross      3 circle     4 diamond    other: dot
//   #######         #         #     #        ###           #
//   #     #         #          #   #        #   #         # #          #
//   #     #         #           # #        #     #       #   #
//   #     #      #######         #         #     #      #     #
//   #     #         #           # #        #     #       #   #
//   #     #         #          #   #        #   #         # #
//   #######         #         #     #        ###           #
//
// Square: side 2h + 1. Plus and cross: arms of h pixels each side of p, p written once.
// Circle: radius h. Diamond: corners h pixels from p. A non-zero `filled` fills the
// square, circle and diamond with solid spans in the colour of the caller's pen (the
// caller's pen style is not used for the fill); the plus and the cross ignore it.
// half_size <= 0, or any other style: the single pixel p. With one-pixel pens every
// pixel of a marker is written once, so drawing it twice in R2_NOTXORPEN erases it.
bool api_ym_draw_point(HDC hdc, const Gx_Pt& p, int style, int half_size, int filled);
// The centre mark: a cross (style 2) of half size 3, not filled.
bool api_ym_draw_point(HDC hdc, const Gx_Pt& p);

// Segment a-b (the pixel of b left out).
bool api_ym_draw_line(HDC hdc, const Gx_Pt& a, const Gx_Pt& b);

// The rectangle with opposite corners a and b: its closed outline with the caller's pen,
// every corner pixel included. `angle` (radians, counter-clockwise on screen) turns the
// rectangle about a. A non-zero `fill` first fills it with a solid brush of `fill_color`
// (made and deleted here; the outline is then drawn over the fill, so a filled rectangle
// is not meant for XOR drawing).
bool api_ym_draw_rect(HDC hdc, const Gx_Pt& a, const Gx_Pt& b, double angle, int fill,
                      COLORREF fill_color);

// Triangle a-b-c: non-zero `fill` draws it as a polygon with the caller's pen and brush;
// 0 draws only its closed outline.
bool api_ym_draw_triangle(HDC hdc, const Gx_Pt& a, const Gx_Pt& b, const Gx_Pt& c, int fill);

// Circle of `radius` pixels about `centre`, as a closed polyline of chords no longer
// than about 4 pixels; non-zero `fill` fills it with the caller's brush. A radius below
// 0.5 pixel draws the centre pixel.
bool api_ym_draw_circle(HDC hdc, const Gx_Pt& centre, double radius, int fill);

// Ellipse with radii `major` and `minor` (pixels), its major axis turned by `rotation`
// radians counter-clockwise on screen; `fill` as for the circle.
bool api_ym_draw_ellipse(HDC hdc, const Gx_Pt& centre, double major, double minor, double rotation,
                         int fill);

// Arc of `radius` pixels about `centre`, counter-clockwise on screen from the direction of
// `start` to the direction of `end` (only their directions from the centre count, as with
// GDI's Arc). Start and end in one direction give the full circle; a centre coinciding
// with start or end, or a radius below 0.5, draws nothing.
bool api_ym_draw_arc(HDC hdc, const Gx_Pt& start, const Gx_Pt& end, const Gx_Pt& centre,
                     double radius);

// Size unit of api_ym_draw_arrow: arrow lengths and widths are given in units of this many
// pixels, so that the head keeps its size on screen whatever the zoom.
constexpr double kArrowUnitPixels = 4.0;

// Direction arrowhead. `at` (a drawing point) times `view` is the tip; `back` (a drawing
// direction) points from the tip toward the tail and is mapped by the view's linear part.
// The head is length * kArrowUnitPixels long and 2 * width * kArrowUnitPixels wide.
// `shape` 0: a closed triangle, filled with a solid brush in the colour of the caller's
// pen when `fill` is non-zero; `shape` 1: an open head of two barbs, whatever `fill`.
// Other shapes are drawn as 0. Nothing for a zero direction or a non-positive length.
bool api_ym_draw_arrow(HDC hdc, const Gx_Tran& view, int shape, const Gx_Pt& at,
                       const Gx_Uvec& back, double length, double width, int fill);

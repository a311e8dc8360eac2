#pragma once
// Raster export of drawing curves straight into a CxImage picture, and the shared rules
// of raster export (the fitting transform, the format code of a file name, the size cap).
// YM_Draw_Render::export_image and export_image_old (declared with the view) paint
// through the entities' own draw into a GDI bitmap instead; both are defined in
// ym_export.cpp.
//
// Who calls: the host (api_out_put_image, the view's export members).
// Units: boxes in drawing units, pictures in pixels; drawing y points up in the picture.
//
// Size cap: a picture wider or higher than YM_Draw_Render::kExportMaxSide pixels, or
// of more than YM_Draw_Render::kExportMaxPixels pixels in all, is refused (false), so
// that a thin box or a large height cannot ask for gigabytes of pixels.

#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"

class CxImage;
class Gx_Pt_Set;
class Gx_Void_List;
class YM_Drawing;

// The transform that fits box b into a picture of w x h pixels, keeping the aspect:
// translate(-centre) * scale(min(w / dx, h / dy)) * reflect(y) * translate(w / 2, h / 2),
// dx = b.rb.x - b.lt.x, dy = b.lt.y - b.rb.y. The caller makes sure dx and dy are not 0.
Gx_Tran ym_export_fit_transf(const Gx_Rect& b, double w, double h);
// CxImage format code of a file name by its extension (ASCII case ignored): bmp 1, gif 2,
// tif and tiff 6, png 4, wmf 10, anything else 3 (JPEG).
unsigned long ym_export_format_code(const char* file);
// True when a picture of w x h pixels is within the size cap (see above).
bool ym_export_size_ok(double w, double h);

// CxImage::DrawLine from a to b (image y counted from the top row), each coordinate
// truncated toward zero (clamped to +-2^30 first). The short is ignored. A null image
// draws nothing.
void draw_line_to_image(CxImage* image, const Gx_Pt& a, const Gx_Pt& b, long colour, short);
// The polyline of the points, each multiplied by t, drawn segment by segment with
// draw_line_to_image; fewer than 2 points draw nothing.
void draw_ptset_to_image(CxImage* image, Gx_Pt_Set& points, const Gx_Tran& t, long colour,
                         short width);

// Draws the tessellated curves of the list's arcs, splines, circles, ellipses, elliptical
// arcs, lines, multi-segment lines and polylines (object_id 3, 10, 18, 27, 28, 50, 51,
// 71; other kinds are left out) in their colours into a black picture `height` pixels high
// fitted to the list's bounding box, and saves it as JPEG whatever the file's extension.
// Only the height of the four longs is used. False: an empty list, a box under 0.001
// wide or high, a picture of 1 pixel or less in either direction or past the size cap,
// no pixel memory (with the message box "内存不足", GBK), or a save that fails.
bool api_out_put_image(const char* file, long, long height, long, long, Gx_Void_List& entities);
// The same for every object of the drawing's entity list, in order. False for a null
// drawing.
bool api_out_put_image(const char* file, long a, long height, long c, long d, YM_Drawing* drawing);

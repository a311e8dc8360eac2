#pragma once
// Image files: free functions that turn an image file into an image entity (YM_Image)
// placed in a drawing, and answer the size of an image file in millimetres.
//
// The decoder is chosen from the name's three-letter extension (FindImageType, in
// entities/ym_image.h); a file whose bytes carry another known format is decoded by its
// signature. Sizes in millimetres are pixels * 25.4 / dots per inch, a resolution of 0
// counting as 72.
//
// Failures: a file that does not load (missing, empty, truncated, mislabelled, no
// pixels, an animation over the frame memory cap) makes every creator answer null and
// add nothing to any drawing; the size functions answer 0.0. The new entity is added
// through YM_Drawing::add_object (open group, block being defined, else the entity list
// and g_temp_list) and belongs to that drawing; the unplaced image of a mode other than
// 1 or 2 belongs to the caller.
#include "entities/ym_image.h"
#include "platform/gx/gx_pt.h"

class YM_Drawing;
class YM_Operation;

// Pixel size at one drawing unit per pixel, centred at point, built, added to the
// operation's drawing; the file name is stored and the format taken from it.
YM_Image* api_ym_create_image(YM_Operation& operation, const char* name, Gx_Pt point);
// The same on the given drawing, without build_draw (the caller builds the image).
YM_Image* api_ym_create_image(YM_Drawing& drawing, const char* name, Gx_Pt point);
// Mode 1: millimetres from the file's resolution (0 taken as 72); mode 2: width x
// height as given; both centred at point, built and added. Any other mode: the loaded
// image alone, neither centred, built nor added. The file name is not stored; the format
// stays 6.
YM_Image* api_ym_create_image(YM_Operation& operation, const char* name, Gx_Pt point, double width,
                              double height, int mode);
// Width / height of the file in millimetres; the operation and the point are not used.
double GetImagePhotoshopWidth(YM_Operation& operation, const char* name, Gx_Pt point);
double GetImagePhotoshopHeight(YM_Operation& operation, const char* name, Gx_Pt point);
// init_image_array of the file at point (every frame of an animated GIF), added to the
// active operation's drawing. Null without an active drawing.
YM_Image* api_ym_create_gif(const char* name, Gx_Pt& point);

#pragma once
// Saving a GDI bitmap as an image file.
//
// ym_save_bitmap_file writes the same bytes as CxImage::CreateFromHBITMAP followed by
// SetXDPI (xdpi), SetYDPI (ydpi) and Save (filename, format). For a PNG file it reads the
// bitmap a band of rows at a time while encoding, so no picture of the bitmap's full size
// is made on the way (an export of a large drawing then needs the bitmap alone); the other
// formats go through a full-size CxImage. False on failure (no bitmap, a size over
// CxImage's limits, no encoder for the format, an unwritable file), and then no file is
// left. Negative resolutions count as 0, as SetXDPI takes them.

#include "platform/win/win_types.h"

bool ym_save_bitmap_file(HBITMAP bitmap, const char* filename, DWORD format, long xdpi, long ydpi);

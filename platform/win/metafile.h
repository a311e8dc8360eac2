#pragma once
// Enhanced metafiles read from memory and played on any device context of the software
// GDI.
//
// SetEnhMetaFileBits checks the whole file before it answers a handle: the header
// (type 1, the " EMF" signature, a size within the buffer), every record (a size of at
// least 8, a multiple of 4, inside the file) and an end-of-file record at the end. Any
// failure answers null. The player checks each record's own counts against its size and
// each object index against the header's handle count, and skips a record that fails.
//
// Played records: pens and solid/hatched/null brushes (create, select, delete, stock
// objects), MoveToEx, LineTo, Rectangle, Ellipse, Polyline/Polygon (32- and 16-bit
// points), background mode and colour, text colour, fill mode, ROP2, SaveDC/RestoreDC.
// Every other record (text, bitmaps, paths, mapping modes, clipping, EMF+ comments) is
// skipped: it draws nothing.

#include "platform/win/win_types.h"

// A copy of the `size` bytes of an enhanced metafile, or null when they are not one.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// The metafile's size in bytes when `out` is null; otherwise copies it into `out` when
// `size` is large enough and answers the bytes copied (0 on failure).
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE out);
// Plays the metafile with its frame mapped onto `rect`. The DC's state (objects, modes,
// colours) is the same afterwards. FALSE for a bad handle, DC or rectangle.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);

namespace ym_win {
// Live metafile handles (for leak checks).
std::size_t live_metafiles();
}  // namespace ym_win

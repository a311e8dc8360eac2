#pragma once
// Enhanced metafiles: read from memory, recorded on a metafile DC, converted from Windows
// metafiles, and played on any device context of the software GDI.
//
// SetEnhMetaFileBits checks the whole file before it answers a handle: the header
// (type 1, the " EMF" signature, a size within the buffer), every record (a size of at
// least 8, a multiple of 4, inside the file) and an end-of-file record at the end. Any
// failure answers null. The player checks each record's own counts and offsets against
// its size and each object index against the header's handle count, and skips a record
// that fails: a broken record draws nothing, the rest of the file plays.
//
// Played records:
// - objects: pens (CreatePen, ExtCreatePen: style, width, colour; pattern pens draw
//   solid), solid, hatched and null brushes, fonts (ExtCreateFontIndirectW), stock
//   objects, SelectObject, DeleteObject;
// - lines and shapes: MoveToEx, LineTo, Polyline/Polygon/PolylineTo and PolyPolyline/
//   PolyPolygon (32- and 16-bit points), PolyBezier/PolyBezierTo (flattened into lines,
//   pieces of at most about two pixels), Rectangle, RoundRect (corners as polygons),
//   Ellipse, Arc, ArcTo, Chord and Pie (chords and pies as polygons), SetPixelV;
// - paths: BeginPath, EndPath, CloseFigure, AbortPath, FillPath, StrokePath,
//   StrokeAndFillPath;
// - state: background mode and colour, text colour and alignment, fill mode, ROP2,
//   SaveDC/RestoreDC (relative levels within the ones the file saved);
// - mapping: SetMapMode (every mode; the metric and English ones at the header's
//   reference-device density), window and viewport origins and extents, their Scale
//   records, and world transforms of scales and offsets (SetWorldTransform,
//   ModifyWorldTransform); a world transform that turns or shears is not applied;
// - clipping: IntersectClipRect, ExcludeClipRect, ExtSelectClipRgn (every mode, the
//   region's rectangles in reference-device pixels); the metafile's clip always lies
//   within the clip the DC had before playing;
// - bitmaps: StretchDIBits, SetDIBitsToDevice, BitBlt and StretchBlt with a source DIB
//   (1, 4, 8, 24 or 32 bits, uncompressed), BitBlt of PATCOPY (the current brush),
//   BLACKNESS and WHITENESS without one. Every DIB is checked against its record: header
//   and bits inside the record, a header of at least 40 bytes, a colour table and rows
//   that fit, at most 2^26 pixels. A header that lies draws nothing.
// - text: ExtTextOutA and ExtTextOutW (UTF-16 to the ANSI code page) through TextOutA at
//   the reference point, with the selected font scaled by the mapping; the options'
//   rectangle and the per-character advances are not used.
// Every other record (EMF+ comments included) is skipped: it draws nothing.

#include "platform/win/win_types.h"

// A Windows metafile handed over with its picture size (SetWinMetaFileBits).
struct METAFILEPICT {
  LONG mm;
  LONG xExt;
  LONG yExt;
  HMETAFILE hMF;
};

// A copy of the `size` bytes of an enhanced metafile, or null when they are not one.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// The metafile's size in bytes when `out` is null; otherwise copies it into `out` when
// `size` is large enough and answers the bytes copied (0 on failure).
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE out);
// Plays the metafile with its frame mapped onto `rect`. The DC's state (objects, modes,
// colours, clip) is the same afterwards. FALSE for a bad handle, DC or rectangle.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// A new metafile of the same bytes; `file`, when given, receives them too (null when it
// cannot be written or the handle is bad).
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR file);

// A metafile DC: a recording DC (no pixels) whose calls CloseEnhMetaFile turns into an
// enhanced metafile. `reference` is checked when given and otherwise not used: the
// reference device is 96 pixels per inch. `frame` (0.01 mm, may be null) becomes the
// picture frame; without one the frame is the bounds of what was drawn at 96 pixels per
// inch. `file`, when given, receives the metafile's bytes at close. The description is
// not kept.
//
// Every object, brush, source pixel block and clip region is captured by value when the
// call is made, so objects may change or go before the metafile is closed. Recorded: the
// object selections (pens, brushes, fonts), every line, shape, pixel and path call, the
// DC state calls, FillRect and FrameRect (as pattern blits of their brush), TextOutA,
// BitBlt and StretchBlt (as a DIB of the source pixels; a StretchBlt whose source reaches
// past its bitmap is left out, a BitBlt keeps the part inside), StretchDIBits, SelectClipRgn
// (regions of up to 65536 rectangles). GradientFill is not recorded. The file starts by
// selecting the default objects and modes, so it plays the same on a DC in any state.
HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description);
// Ends the recording: the metafile (null for a DC that is no metafile DC or a file that
// cannot be written). The DC is deleted in every case it names a metafile DC.
HENHMETAFILE CloseEnhMetaFile(HDC hdc);

// An enhanced metafile made from the `size` bytes of a Windows metafile (standard header,
// optionally preceded by a placeable header), or null when they are not one. `reference`
// is not used; `picture`, when given with MM_ANISOTROPIC or MM_ISOTROPIC and positive
// extents (0.01 mm), sets the frame; otherwise the frame comes from the placeable header,
// else from the file's window extent at 96 pixels per inch. See wmf_reader.cpp for the
// records converted.
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference,
                                const METAFILEPICT* picture);

namespace ym_win {
// Live metafile handles (for leak checks).
std::size_t live_metafiles();
// The picture frame of a metafile in 0.01 mm (as its header keeps it). False for a bad
// handle.
bool metafile_frame(HENHMETAFILE metafile, RECT* frame);
}  // namespace ym_win

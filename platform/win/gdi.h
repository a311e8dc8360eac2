#pragma once
// The software GDI: Win32-named drawing calls over memory device contexts, window
// device contexts (onto a headless window's pixels) and recording device contexts.
//
// Failure results follow GDI: null handles, FALSE, CLR_INVALID, GDI_ERROR. Every
// pen and brush primitive writes through one pixel-write point that applies the current
// ROP2 mode; TextOutA, SetPixel, FillRect, BitBlt, StretchBlt, StretchDIBits and
// GradientFill write their colours directly, as GDI does.

#include "platform/win/win_types.h"

// ---- Objects ------------------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch_style, COLORREF color);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face_name);
HFONT CreateFontIndirectA(const LOGFONTA* lf);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode);
HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygon_count, int fill_mode);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT rect);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
int GetObjectA(HGDIOBJ object, int size, LPVOID out);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// ---- Device contexts ---------------------------------------------------------------
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SelectClipRgn(HDC hdc, HRGN region);
int GetClipBox(HDC hdc, LPRECT rect);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// ---- Lines and shapes ----------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polyline_count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygon_count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
         int y_end);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);

// ---- Paths ------------------------------------------------------------------------------
BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
BOOL CloseFigure(HDC hdc);
BOOL StrokeAndFillPath(HDC hdc);
BOOL FillPath(HDC hdc);
BOOL StrokePath(HDC hdc);

// ---- Bitmaps and blits -------------------------------------------------------------------
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
            DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop);
int SetStretchBltMode(HDC hdc, int mode);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start_scan, UINT scan_lines, LPVOID bits,
              BITMAPINFO* info, UINT usage);
BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertex_count, void* mesh, ULONG mesh_count,
                  ULONG mode);
#define COLORONCOLOR 3
#define HALFTONE 4

// ---- Text ---------------------------------------------------------------------------------
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
DWORD GetGlyphOutlineA(HDC hdc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD buffer_size,
                       LPVOID buffer, const MAT2* transform);
#define TextOut TextOutA
#define GetTextMetrics GetTextMetricsA
#define GetGlyphOutline GetGlyphOutlineA
#define CreateFont CreateFontA

// ---- Records read back by GetObjectA (added with the GDI core) ----------------------------
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width; y unused
  COLORREF lopnColor;
};
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  std::uintptr_t lbHatch;
};

// ---- Behaviour of this implementation where GDI leaves room ------------------------------
// - Handles are checked against the table of live objects on every call; a null, deleted
//   or wrong-kind handle gets the failure result above and nothing happens. A deleted
//   object's handle stays dead: no later object is given the same handle value.
// - A window's pixel bitmap (ym_win::window_bitmap) belongs to the window: DeleteObject
//   refuses it (FALSE) while the window lives.
// - DeleteObject fails (FALSE) for an object still selected into a DC or held by a SaveDC
//   state; the object stays valid. DeleteObject of a stock object answers TRUE, no effect.
// - A bitmap is selected into one memory DC at a time; window DCs keep their bitmap.
// - Bitmaps: 32 bits per pixel (CreateBitmap also takes 1 bit), at most 32767 pixels per
//   side and 2^27 pixels in all; beyond, or at zero size, the create calls answer null.
//   CreateDIBSection takes 32-bit BI_RGB only, in both row orders.
// - Pens: widths 0 and 1 are cosmetic; PS_DOT (3 on, 3 off), PS_DASH (18, 6), PS_DASHDOT
//   (9, 6, 3, 6) and PS_DASHDOTDOT (9, 3, 3, 3, 3, 3) apply to them, the pattern running
//   on along one call (and along LineTo calls until MoveToEx); gaps take the background
//   colour in OPAQUE mode. Wider pens are solid, round-ended and round-joined, and write
//   each pixel once per call. PS_INSIDEFRAME draws as PS_SOLID.
// - Hatches are 8x8 and aligned to the device origin: HS_HORIZONTAL on rows y % 8 == 0,
//   HS_VERTICAL on columns x % 8 == 0, HS_FDIAGONAL where x % 8 == y % 8, HS_BDIAGONAL
//   where x % 8 == 7 - y % 8.
// - Shapes fill first and then draw their outline with the pen. Rectangle with a pen
//   frames [left, right-1] x [top, bottom-1]; with NULL_PEN it fills [left, right-1) x
//   [top, bottom-1). Arc runs counter-clockwise from the start radial to the end radial.
// - A negative extent in StretchBlt/StretchDIBits mirrors, the rectangle running from x
//   back over |width| pixels with x included.
// - Region coordinates are clamped to +-2^17 (no bitmap reaches past 32767). GradientFill draws
// rectangles only
//   (GRADIENT_FILL_TRIANGLE answers FALSE).
// - Not thread-safe: every call is expected on one thread, as with a UI thread's DCs.

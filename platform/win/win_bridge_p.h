#pragma once
// Private seams between the modules of the Win32 layer (not installed for hosts to use,
// though it sits beside the public headers). Each function is provided by the module
// named on it.

#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace ym_win::detail {

// ---- Provided by the GDI core (gdi_*.cpp) for the window module ---------------------
// A window device context: draws into `pixels` (a 32-bit bitmap the window owns),
// reports OBJ_DC, is counted as a DC, and cannot have its bitmap deselected or replaced.
// Freed by destroy_window_dc (ReleaseDC calls it). Null when the bitmap is not valid.
HDC create_window_dc(HWND hwnd, HBITMAP pixels);
// The window a DC paints onto, or null for memory and recording DCs and bad handles.
HWND window_of_dc(HDC hdc);
void destroy_window_dc(HDC hdc);
// Marks a bitmap as a window's pixels: DeleteObject refuses it from then on, and only
// free_window_bitmap frees it.
void own_window_bitmap(HBITMAP bitmap);
// Frees a window's pixel bitmap, first selecting the default bitmap in its place in the
// DC holding it (its current state and its saved states), so that no DC keeps drawing
// into freed pixels and nothing is left behind.
void free_window_bitmap(HBITMAP bitmap);

// ---- Provided by the window module (window.cpp) for the GDI core ----------------------
// Called when a window's DC draws, so that hosts can see which windows changed.
void note_window_drawn(HWND hwnd);

// ---- Provided by the font module (font_*.cpp) for the GDI core --------------------------
// A point of a glyph contour in device pixels: x right, y down, relative to the text's
// reference point (left end of the baseline), before escapement is applied.
struct ContourPoint {
  double x;
  double y;
};
struct TextLayout {
  std::vector<std::vector<ContourPoint>> contours;  // closed, curves flattened to < 0.25 px
  double advance = 0;                               // pen advance along the baseline, pixels
  int ascent = 0;                                   // pixels above the baseline
  int descent = 0;                                  // pixels below the baseline
};
// Lays out `count` bytes of GBK text (a byte >= 0x80 starts a two-byte character) in the
// font described by `font`, resolved through the font tables with the documented fallback.
// Answers false only when no face at all can be loaded.
bool layout_text(const LOGFONTA& font, const char* text, int count, TextLayout& out);
bool text_metrics(const LOGFONTA& font, TEXTMETRICA& out);
// GetGlyphOutlineA for the font selected into a DC (the GDI core finds the LOGFONTA).
DWORD glyph_outline(const LOGFONTA& font, UINT code, UINT format, GLYPHMETRICS* metrics,
                    DWORD buffer_size, void* buffer, const MAT2* transform);

}  // namespace ym_win::detail

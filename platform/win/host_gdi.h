#pragma once
// Host-side view of the software GDI, for tests and host programs: live-object counters,
// the objects selected into a DC, read access to a bitmap's pixels and the recording DC.
//
// Stock objects (GetStockObject, the default 1x1 bitmap of memory DCs) are not counted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/gdi.h"

namespace ym_win {

// Live objects per kind; window, memory and recording DCs all count as DCs.
struct GdiCounts {
  int pens = 0;
  int brushes = 0;
  int fonts = 0;
  int regions = 0;
  int bitmaps = 0;
  int dcs = 0;
  bool operator==(const GdiCounts&) const = default;
};
GdiCounts gdi_counts();
std::string to_string(const GdiCounts& c);  // "pens 1, brushes 0, ..." for failure messages

// The objects currently selected into a DC; all null for a bad handle.
struct DcSelection {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // the stock 1x1 bitmap while none has been selected
};
DcSelection selected_objects(HDC hdc);
// The stock 1x1 bitmap every memory DC starts with.
HBITMAP default_dc_bitmap();

// A bitmap's pixels, 0x00RRGGBB, rows top-down (whatever the row order of a DIB
// section). Empty (width 0) for a bad handle.
struct BitmapPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
BitmapPixels bitmap_pixels(HBITMAP bitmap);
// The pixels of the bitmap a DC draws into (a recording DC: its backing bitmap).
BitmapPixels dc_pixels(HDC hdc);
// Direct pointer to row y of a bitmap (valid until the bitmap is deleted), or null.
const std::uint32_t* bitmap_row(HBITMAP bitmap, int y);

// One call made on a recording DC: its name ("Polyline", "SelectObject" ...), its integer
// arguments (counts, coordinates of rectangles, modes, colours), its points and its text.
struct GdiRecord {
  std::string name;
  std::vector<long> ints;
  std::vector<POINT> points;
  std::string text;
};
// A DC that keeps every call made on it. With a positive size it also draws into a
// backing bitmap of that size (white at start; read with dc_pixels); otherwise drawing
// calls are only recorded. Delete it with DeleteDC.
HDC create_recording_dc(int width = 0, int height = 0);
// The calls recorded so far (empty for any other DC).
std::vector<GdiRecord> recorded_calls(HDC hdc);
std::size_t count_calls(HDC hdc, std::string_view name);
void clear_recorded_calls(HDC hdc);

}  // namespace ym_win

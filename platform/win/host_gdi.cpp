// Host-side view of the software GDI (see host_gdi.h).
#include "platform/win/host_gdi.h"

#include "platform/win/gdi_core_p.h"

namespace ym_win {

using namespace detail;

// Lets tests and host programs look into the software GDI: live objects, selections, pixels and
// recorded calls. Handles are looked up again on each call, and a bad one gives an empty, null or
// zero result instead of an error. Results are copies that later drawing does not alter, except
// for bitmap_row, which points into the live pixels.
GdiCounts gdi_counts() {
  GdiCounts c;
  c.pens = live_count(Kind::pen);
  c.brushes = live_count(Kind::brush);
  c.fonts = live_count(Kind::font);
  c.regions = live_count(Kind::region);
  c.bitmaps = live_count(Kind::bitmap);
  c.dcs = live_count(Kind::dc);
  return c;
}

std::string to_string(const GdiCounts& c) {
  return "pens " + std::to_string(c.pens) + ", brushes " + std::to_string(c.brushes) + ", fonts " +
         std::to_string(c.fonts) + ", regions " + std::to_string(c.regions) + ", bitmaps " +
         std::to_string(c.bitmaps) + ", dcs " + std::to_string(c.dcs);
}

DcSelection selected_objects(HDC hdc) {
  DcSelection s;
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return s;
  s.pen = handle_of<HPEN>(dc->st.pen);
  s.brush = handle_of<HBRUSH>(dc->st.brush);
  s.font = handle_of<HFONT>(dc->st.font);
  s.bitmap = handle_of<HBITMAP>(dc->st.bitmap);
  return s;
}

HBITMAP default_dc_bitmap() {
  return handle_of<HBITMAP>(stock_bitmap());
}

namespace {
BitmapPixels copy_pixels(BitmapObj* b) {
  BitmapPixels out;
  // Covers both a failed lookup and a bitmap without pixel memory; callers pass their lookup
  // result on unchecked.
  if (!b || !b->row0) return out;
  out.width = b->width;
  out.height = b->height;
  // Widened before multiplying, so that a large width times height does not overflow int.
  out.pixels.resize(static_cast<std::size_t>(b->width) * b->height);
  for (int y = 0; y < b->height; ++y)
    for (int x = 0; x < b->width; ++x)
      out.pixels[static_cast<std::size_t>(y) * b->width + x] = *b->at(x, y);
  return out;
}
}  // namespace

BitmapPixels bitmap_pixels(HBITMAP bitmap) {
  return copy_pixels(lookup_as<BitmapObj>(bitmap, Kind::bitmap));
}

BitmapPixels dc_pixels(HDC hdc) {
  DcObj* dc = lookup_dc(hdc);
  return dc ? copy_pixels(surface_of(dc)) : BitmapPixels{};
}

const std::uint32_t* bitmap_row(HBITMAP bitmap, int y) {
  auto* b = lookup_as<BitmapObj>(bitmap, Kind::bitmap);
  if (!b || y < 0 || y >= b->height) return nullptr;
  // The stride counts 32-bit pixels here, not bytes, because it is added to a pixel pointer.
  return b->row0 + y * b->stride;
}

HDC create_recording_dc(int width, int height) {
  return create_recording(width, height);
}

std::vector<GdiRecord> recorded_calls(HDC hdc) {
  std::vector<GdiRecord> out;
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return out;
  // Copied field by field, so the list survives clear_recorded_calls and the DC itself.
  for (const GdiRecordData& r : dc->records) out.push_back({r.name, r.ints, r.points, r.text});
  return out;
}

std::size_t count_calls(HDC hdc, std::string_view name) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return 0;
  std::size_t n = 0;
  // The comparison adds 1 or 0; names must match exactly, including case.
  for (const GdiRecordData& r : dc->records) n += r.name == name;
  return n;
}

void clear_recorded_calls(HDC hdc) {
  if (DcObj* dc = lookup_dc(hdc)) dc->records.clear();
}

}  // namespace ym_win

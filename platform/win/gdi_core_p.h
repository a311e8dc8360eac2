#pragma once
// Private core of the software GDI: the object records behind the handles, the table of
// live objects, regions in band form and the rasteriser. Only gdi_*.cpp and host_gdi.cpp
// include it.
//
// Not thread-safe: like the device contexts of a UI thread, every call is expected on
// one thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/handle_p.h"

namespace ym_win::detail {

enum class Kind : int {
  pen = OBJ_PEN,
  brush = OBJ_BRUSH,
  dc = OBJ_DC,
  font = OBJ_FONT,
  bitmap = OBJ_BITMAP,
  region = OBJ_REGION,
};

// Base of every object a GDI handle names. `selected` counts the device contexts
// (and saved DC states) holding the object; such an object cannot be deleted.
// `handle` is the value the table gave it (see handle_p.h); calls that hand an object
// back (SelectObject, GetCurrentObject ...) answer it through handle_of.
struct GdiObject {
  explicit GdiObject(Kind k) : kind(k) {}
  virtual ~GdiObject() = default;
  Kind kind;
  bool stock = false;
  bool window_owned = false;  // a window's pixel bitmap: only the window frees it
  int selected = 0;
  void* handle = nullptr;
};

// The handle of an object (null for none), as the handle type H.
template <class H = HGDIOBJ>
H handle_of(const GdiObject* o) {
  return o ? static_cast<H>(o->handle) : nullptr;
}

struct PenObj : GdiObject {
  PenObj() : GdiObject(Kind::pen) {}
  int style = PS_SOLID;  // PS_STYLE_MASK part
  int width = 0;         // 0 and 1: cosmetic one-pixel pen
  COLORREF color = 0;
  int raw_style = 0;
};

#define YM_BS_SOLID 0
#define YM_BS_NULL 1
#define YM_BS_HATCHED 2
struct BrushObj : GdiObject {
  BrushObj() : GdiObject(Kind::brush) {}
  int style = YM_BS_SOLID;
  int hatch = 0;
  COLORREF color = 0;
};

struct FontObj : GdiObject {
  FontObj() : GdiObject(Kind::font) {}
  LOGFONTA lf{};
};

// A region: horizontal bands sorted top-down, each with sorted disjoint half-open
// spans; no empty band, neighbouring bands never carry identical spans when they touch.
// The spans of all bands live in one array, band after band, so that building, copying
// and combining a region of many bands costs no allocation per band.
//
//   y0 +--------------------------+
//      | [x0,x1) [x0,x1) ...      |  band 0: spans[first, first + count)
//   y1 +--------------------------+
//      | [x0,x1) ...              |  band 1
struct Span {
  int x0;
  int x1;
  bool operator==(const Span&) const = default;
};
struct Band {
  int y0;
  int y1;
  std::uint32_t first;  // index of its first span in RegionData::spans
  std::uint32_t count;
};
using SpanRow = std::span<const Span>;
struct RegionData {
  std::vector<Band> bands;
  std::vector<Span> spans;
  bool empty() const { return bands.empty(); }
  RECT box() const { return bands.empty() ? RECT{0, 0, 0, 0} : bounds; }
  bool contains(int x, int y) const;
  // The spans covering row y (empty when none).
  SpanRow row(int y) const;
  SpanRow spans_of(const Band& b) const { return SpanRow(spans.data() + b.first, b.count); }
  bool is_rect() const { return bands.size() == 1 && bands[0].count == 1; }
  // Closes the band of rows [y0,y1) whose spans were appended to `spans` from index
  // `first` on (sorted, disjoint, not touching): drops it when it has none, joins it to
  // the band above when that ends at y0 with the same spans. Bands come top-down.
  void close_band(int y0, int y1, std::size_t first);

 private:
  RECT bounds{0, 0, 0, 0};  // kept by close_band
};
// Region coordinates are clamped to +-kRegionLimit (four times the largest bitmap side),
// which bounds the bands a polygon region from huge coordinates can make.
constexpr int kRegionLimit = 1 << 17;
RegionData region_rect(int left, int top, int right, int bottom);
RegionData region_combine(const RegionData& a, const RegionData& b, int mode);
// The same into `out`, reusing its arrays; `out` must be neither source.
void region_combine_into(const RegionData& a, const RegionData& b, int mode, RegionData& out);

struct RegionObj : GdiObject {
  RegionObj() : GdiObject(Kind::region) {}
  RegionData data;
};

// Every bitmap keeps 32-bit pixels 0x00RRGGBB; a DIB section may run bottom-up, seen
// through a negative stride.
struct BitmapObj : GdiObject {
  BitmapObj() : GdiObject(Kind::bitmap) {}
  int width = 0;
  int height = 0;
  int bits_pixel = 32;  // reported by GetObjectA; monochrome bitmaps still store 32 bits
  std::vector<std::uint32_t> store;
  std::uint32_t* row0 = nullptr;  // top row
  std::ptrdiff_t stride = 0;      // pixels from one row to the one below
  void* dib_bits = nullptr;       // DIB sections: the caller's view of the pixels
  void* dc = nullptr;             // the DC it is selected into (stock bitmap: none)
  std::uint32_t* at(int x, int y) { return row0 + y * stride + x; }
};

// ---- Drawing target handed to the rasteriser ----------------------------------------
struct Target {
  std::uint32_t* row0 = nullptr;
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  RECT box{};                          // clip box, inside the surface
  const RegionData* region = nullptr;  // non-null: clip to its spans as well
  int rop = R2_COPYPEN;
  bool valid() const { return row0 && box.left < box.right && box.top < box.bottom; }
};

// How a fill paints: solid colour or an 8x8 hatch (pixels 0x00RRGGBB).
struct Paint {
  std::uint32_t color = 0;
  int hatch = -1;  // HS_ style or -1 for solid
  std::uint32_t bk = 0;
  bool opaque = false;
};

// One-pixel pen style state; `phase` runs on along a polyline.
struct LineStyle {
  int style = PS_SOLID;
  long long phase = 0;
  bool opaque = false;
  std::uint32_t bk = 0;
};

struct DPoint {
  double x;
  double y;
};
struct Figure {
  std::vector<DPoint> points;
  bool closed = false;
};

std::uint32_t to_pixel(COLORREF c);
COLORREF to_colorref(std::uint32_t pixel);

// Segment a-b without its last pixel, through the ROP2 of the target.
void raster_line(const Target& t, POINT a, POINT b, std::uint32_t color, LineStyle* style);
// Consecutive segments of a polyline, each without its last pixel.
void raster_polyline(const Target& t, const POINT* pts, int count, std::uint32_t color,
                     LineStyle* style);
// Several polylines of a solid pen, one after another in the buffer (counts[i] points each,
// every count at least 2): the same pixels as one raster_polyline call per polyline without
// a style, with the raster operation and the clipping mode resolved once.
void raster_polylines(const Target& t, const POINT* pts, const DWORD* counts, DWORD polylines,
                      std::uint32_t color);
// Fills every figure together (closed implicitly) under ALTERNATE or WINDING.
void raster_fill(const Target& t, const std::vector<Figure>& figures, int fill_mode,
                 const Paint& paint);
// Wide round pen: the union of round-capped segments, each pixel written once.
void raster_wide(const Target& t, const std::vector<Figure>& figures, int width,
                 std::uint32_t color);
// A span [x0,x1) of row y, clipped.
void raster_span(const Target& t, int y, int x0, int x1, const Paint& paint);
// Rectangle [l,r)x[t,b), clipped, through the ROP2 of the target.
void raster_rect(const Target& t, RECT r, const Paint& paint);
bool hatch_on(int hatch, int x, int y);

// Spans of the filled figures (for polygon regions), rows clamped to +-kRegionLimit.
RegionData region_from_figures(const std::vector<Figure>& figures, int fill_mode);

// ---- Device contexts ---------------------------------------------------------------
enum class DcKind { memory, window, recording };

struct GdiRecordData {
  std::string name;
  std::vector<long> ints;
  std::vector<POINT> points;
  std::string text;
  // What a metafile needs beyond the public record, captured by value when the call is
  // made (the objects and pixels may change or go before the metafile is closed):
  // selected objects' fields, a fill brush, polygon counts, clip rectangles (extra);
  // source pixels, DIB headers and bits (blob). Not part of recorded_calls.
  std::vector<long> extra;
  std::vector<std::uint8_t> blob;
};

struct DcState {
  PenObj* pen = nullptr;
  BrushObj* brush = nullptr;
  FontObj* font = nullptr;
  BitmapObj* bitmap = nullptr;
  int rop = R2_COPYPEN;
  int fill_mode = ALTERNATE;
  int bk_mode = OPAQUE;
  COLORREF bk_color = RGB(255, 255, 255);
  COLORREF text_color = 0;
  UINT text_align = 0;
  POINT cp{0, 0};
  int stretch_mode = 1;
  std::optional<RegionData> clip;
};

struct DcObj : GdiObject {
  DcObj() : GdiObject(Kind::dc) {}
  ~DcObj() override;
  DcKind dc_kind = DcKind::memory;
  HWND hwnd = nullptr;
  bool bitmap_fixed = false;  // window DCs: the bitmap cannot be replaced
  DcState st;
  std::vector<DcState> saved;
  // Path under construction (BeginPath .. EndPath) and the finished path.
  bool path_open = false;
  bool path_done = false;
  std::vector<Figure> path;
  long long style_phase = 0;
  // Recording DCs.
  std::vector<GdiRecordData> records;
  // A metafile DC (CreateEnhMetaFileA): a recording DC that also captures source pixels
  // and clip regions; CloseEnhMetaFile turns its records into a metafile.
  bool metafile = false;
  RECT metafile_frame{0, 0, 0, 0};  // 0.01 mm; empty: from the drawing's bounds
  std::string metafile_file;        // written at close when not empty
  std::unique_ptr<BitmapObj> backing;
};

// ---- Object table (gdi_objects.cpp) ---------------------------------------------------
// Registers a new object and gives it its handle; null when the table is full.
GdiObject* register_object(std::unique_ptr<GdiObject> obj);
// The live object `h` names, else null.
GdiObject* lookup(const void* h);
template <class T>
T* lookup_as(const void* h, Kind k) {
  GdiObject* o = lookup(h);
  return (o && o->kind == k) ? static_cast<T*>(o) : nullptr;
}
DcObj* lookup_dc(HDC hdc);
bool destroy_object(GdiObject* obj);  // removes from the table and frees
int live_count(Kind k);
PenObj* stock_pen(int which);
BrushObj* stock_brush(int which);
FontObj* stock_font(int which);
BitmapObj* stock_bitmap();

// Holds/unholds an object in a DC slot (selection counts).
void hold(GdiObject* o);
void unhold(GdiObject* o);

// ---- Helpers shared by the DC modules (gdi_dc.cpp) ---------------------------------------
// The drawing target of a DC (its bitmap, clip box and clip region, ROP2); notes the
// window as drawn for window DCs. `rop` overrides the DC's mode (-1: the DC's).
Target target_of(DcObj* dc, int rop = -1);
// Bitmap a DC draws into (the backing bitmap of a recording DC), or null.
BitmapObj* surface_of(DcObj* dc);
inline void record(DcObj* dc, const char* name, std::vector<long> ints = {},
                   std::vector<POINT> points = {}, std::string text = {}) {
  if (dc->dc_kind == DcKind::recording)
    dc->records.push_back({name, std::move(ints), std::move(points), std::move(text), {}, {}});
}
// Records a call on recording DCs only; the arguments are not evaluated otherwise.
#define YM_RECORD(dc, ...)                                    \
  do {                                                        \
    if ((dc)->dc_kind == ::ym_win::detail::DcKind::recording) \
      ::ym_win::detail::record((dc), __VA_ARGS__);            \
  } while (0)
// The record just made on a recording DC (null for any other DC).
inline GdiRecordData* last_record(DcObj* dc) {
  return dc->dc_kind == DcKind::recording && !dc->records.empty() ? &dc->records.back() : nullptr;
}
// Captures for metafile DCs (gdi_metafile_record.cpp), into a record's extra and blob:
// pen {style, width, colour}; brush {style, colour, hatch}; font {the LOGFONTA numbers},
// face in blob; region {left, top, right, bottom} per rectangle.
void capture_pen(GdiRecordData& r, const PenObj* pen);
void capture_brush(GdiRecordData& r, const BrushObj* brush);
void capture_font(GdiRecordData& r, const FontObj* font);
void capture_region(GdiRecordData& r, const RegionData& region);
// Source pixels of a blit from `src` (its surface) for a metafile DC: the rectangle
// (x, y, w, h) of the source bitmap, top-down 0x00RRGGBB, into blob; extra {x, y, w, h}
// of the part captured (clipped to the bitmap). False when nothing lies inside.
bool capture_pixels(GdiRecordData& r, DcObj* src, int x, int y, int w, int h);
void stroke_figures(DcObj* dc, const std::vector<Figure>& figures);
Paint brush_paint(DcObj* dc, const BrushObj* brush);
HDC create_recording(int width, int height);

}  // namespace ym_win::detail

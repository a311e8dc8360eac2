// Block transfers and gradients: BitBlt, StretchBlt (nearest pixel), StretchDIBits and
// GetDIBits for 24- and 32-bit DIBs in both row orders, GradientFill with rectangles.
//
// Raster operations: SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, BLACKNESS and WHITENESS; any
// other answers failure. Both ends are clipped: pixels whose source lies outside the
// source bitmap are left alone. The destination clip region applies.
// StretchDIBits takes src_x/src_y in DIB terms: for a bottom-up DIB the source rectangle
// is measured from the lower-left corner, as GDI does.
// GradientFill draws GRADIENT_FILL_RECT_H and _V; the leftmost (topmost) pixel takes the
// colour of the vertex with the smaller x (y), the rightmost (bottom) pixel the other
// one, exactly. GRADIENT_FILL_TRIANGLE answers FALSE.
#include <algorithm>
#include <cstring>

#include "platform/win/gdi_core_p.h"

namespace ym_win::detail {
namespace {

// Copies pixel rectangles between device contexts, moves DIB memory in and out of bitmaps and
// paints linear gradients. The drawing calls check handles and arguments, record themselves on
// recording DCs, then ask target_of for the surface and clip box. They cut the destination
// rectangle to that box in 64-bit arithmetic and walk it row by row. clip_row splits each row by
// the clip region, and blend or a direct copy writes the pixels. GetDIBits runs the other way,
// from a bitmap to caller memory, and needs no target. Recording comes before the clipping exits,
// so a call that paints nothing can still leave a record.
bool known_rop(DWORD rop) {
  return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT ||
         rop == BLACKNESS || rop == WHITENESS;
}
// BLACKNESS and WHITENESS ignore the source, so callers may pass a null source DC with them; the
// other accepted codes fail without a live one.
bool needs_source(DWORD rop) {
  return rop != BLACKNESS && rop != WHITENESS;
}

// Pixels are 0x00RRGGBB and the top byte has to stay zero. OR and AND of two such values keep it
// so, while the XOR result is masked explicitly.
inline std::uint32_t blend(DWORD rop, std::uint32_t d, std::uint32_t s) {
  switch (rop) {
    case SRCPAINT:
      return d | s;
    case SRCAND:
      return d & s;
    case SRCINVERT:
      return (d ^ s) & 0xFFFFFFu;
    case BLACKNESS:
      return 0;
    case WHITENESS:
      return 0xFFFFFFu;
    // Stands for SRCCOPY: the callers have already turned away other codes through known_rop.
    default:
      return s;
  }
}

// Calls fn(y, x0, x1) for the visible pieces of the destination row y within [x0,x1).
template <class Fn>
void clip_row(const Target& t, int y, int x0, int x1, Fn&& fn) {
  // The row test comes first because the region lookup below knows nothing of the surface height;
  // box lies inside the surface, so a row that passes can be addressed.
  if (y < t.box.top || y >= t.box.bottom) return;
  x0 = std::max(x0, static_cast<int>(t.box.left));
  x1 = std::min(x1, static_cast<int>(t.box.right));
  if (x0 >= x1) return;
  if (!t.region) {
    // The callback receives just the two x ends, half-open; the row is whatever the caller's
    // lambda captured. target_of leaves region null when the clip is absent or a single rectangle,
    // and then the box alone is exact.
    fn(x0, x1);
    return;
  }
  // One call per overlapping span. With [x0,x1) = [5,20) and spans [0,8) and [12,30), fn sees
  // [5,8) and then [12,20).
  for (const Span& s : t.region->row(y)) {
    int a = std::max(x0, s.x0), b = std::min(x1, s.x1);
    if (a < b) fn(a, b);
  }
}

long long clampll(long long v, long long lo, long long hi) {
  return std::min(std::max(v, lo), hi);
}

}  // namespace
}  // namespace ym_win::detail

using namespace ym_win::detail;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
            DWORD rop) {
  DcObj* d = lookup_dc(dest);
  if (!d || !known_rop(rop)) return FALSE;
  // s stays null for the source-free operations even if the caller passed a DC, and later steps
  // use that null to choose filling over copying.
  DcObj* s = needs_source(rop) ? lookup_dc(src) : nullptr;
  if (needs_source(rop) && !s) return FALSE;
  YM_RECORD(d, "BitBlt", {x, y, width, height, src_x, src_y, static_cast<long>(rop)});
  // last_record is null except on a recording DC, so this costs nothing elsewhere. Pixels are
  // captured now because the source may change before the metafile is closed.
  if (GdiRecordData* r = last_record(d); r && d->metafile && s)
    capture_pixels(*r, s, src_x, src_y, width, height);
  if (width <= 0 || height <= 0) return TRUE;
  // The DC's own ROP2 must not affect a blit, so a fixed mode is passed; combining is done with
  // the rop argument alone.
  Target t = target_of(d, R2_COPYPEN);
  if (!t.valid()) return TRUE;
  BitmapObj* sb = s ? surface_of(s) : nullptr;
  if (needs_source(rop) && (!sb || !sb->row0)) return TRUE;
  // Destination range, clipped to the destination box and to the source bitmap.
  long long x0 = std::max<long long>(x, t.box.left),
            x1 = std::min<long long>((long long)x + width, t.box.right);
  long long y0 = std::max<long long>(y, t.box.top),
            y1 = std::min<long long>((long long)y + height, t.box.bottom);
  long long ox = (long long)src_x - x, oy = (long long)src_y - y;  // source = dest + offset
  if (sb) {
    // Keeps source column x0 + ox at or above 0. With x = 10 and src_x = -3, ox is -13, so drawing
    // starts at column 13, which reads source column 0. The other three limits work the same way,
    // so the copy loop needs no bounds test.
    x0 = std::max(x0, -ox);
    x1 = std::min(x1, sb->width - ox);
    y0 = std::max(y0, -oy);
    y1 = std::min(y1, sb->height - oy);
  }
  if (x0 >= x1 || y0 >= y1) return TRUE;
  // An equal top-row pointer means both DCs draw on the same pixels, where a row could be
  // overwritten before it has been read.
  bool same = sb && sb->row0 == t.row0;
  bool upward = same && oy < 0;  // copying down inside one bitmap: walk rows bottom-up
  for (long long k = 0; k < y1 - y0; ++k) {
    // When the picture moves down by 3 rows, row y1 - 1 reads row y1 - 4, which must still hold
    // its old pixels; starting at the bottom ensures that. For other moves top-down order is
    // right.
    int yy = static_cast<int>(upward ? y1 - 1 - k : y0 + k);
    clip_row(t, yy, static_cast<int>(x0), static_cast<int>(x1), [&](int a, int b) {
      std::uint32_t* dp = t.row0 + yy * t.stride + a;
      if (!sb) {
        std::fill(dp, dp + (b - a), rop == WHITENESS ? 0xFFFFFFu : 0u);
        return;
      }
      // Multiplying by stride works for both row orders, since a bottom-up surface has a negative
      // stride and row0 still points at its top row.
      const std::uint32_t* sp = sb->row0 + (yy + oy) * sb->stride + (a + ox);
      if (rop == SRCCOPY) {
        // memmove, not memcpy: within one bitmap a sideways shift makes the two runs of the same
        // row overlap.
        std::memmove(dp, sp, static_cast<std::size_t>(b - a) * 4);
      } else {
        for (int i = 0; i < b - a; ++i) dp[i] = blend(rop, dp[i], sp[i]);
      }
    });
  }
  return TRUE;
}

// A negative extent mirrors; the rectangle then runs from pos back over |extent| pixels,
// pos included (so pos = w - 1, extent = -w mirrors a whole bitmap in place). Makes the
// extent positive and toggles `flip` for each mirrored one.
static void unmirror(long long& pos, long long& extent, bool& flip) {
  if (extent >= 0) return;
  // With pos = 9 and extent = -10 the rectangle becomes pos 0, extent 10, covering the same pixels
  // 0 to 9.
  pos += extent + 1;
  extent = -extent;
  flip = !flip;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop) {
  // Equal positive extents need no scaling, so BitBlt takes the whole call, including its
  // recording; such a call appears once, under the name BitBlt. This must precede YM_RECORD or it
  // would be recorded twice.
  if (width == src_width && height == src_height && width > 0 && height > 0)
    return BitBlt(dest, x, y, width, height, src, src_x, src_y, rop);
  DcObj* d = lookup_dc(dest);
  if (!d || !known_rop(rop)) return FALSE;
  DcObj* s = needs_source(rop) ? lookup_dc(src) : nullptr;
  if (needs_source(rop) && !s) return FALSE;
  YM_RECORD(d, "StretchBlt",
            {x, y, width, height, src_x, src_y, src_width, src_height, static_cast<long>(rop)});
  if (GdiRecordData* r = last_record(d); r && d->metafile && s)
    capture_pixels(*r, s, src_x, src_y, src_width, src_height);
  // A zero destination extent would divide by zero below. Zero source extents are let through for
  // BLACKNESS and WHITENESS, whose loop does not read the column table.
  if (width == 0 || height == 0 || (needs_source(rop) && (src_width == 0 || src_height == 0)))
    return TRUE;
  Target t = target_of(d, R2_COPYPEN);
  BitmapObj* sb = s ? surface_of(s) : nullptr;
  if (!t.valid() || (needs_source(rop) && (!sb || !sb->row0))) return TRUE;
  bool fx = false, fy = false;
  long long X = x, Y = y, W = width, H = height, SX = src_x, SY = src_y, SW = src_width,
            SH = src_height;
  // Source and destination share one flag per axis, so mirroring both cancels out and mirroring
  // one flips the picture.
  unmirror(X, W, fx);
  unmirror(Y, H, fy);
  unmirror(SX, SW, fx);
  unmirror(SY, SH, fy);
  long long x0 = std::max<long long>(X, t.box.left), x1 = std::min<long long>(X + W, t.box.right);
  long long y0 = std::max<long long>(Y, t.box.top), y1 = std::min<long long>(Y + H, t.box.bottom);
  if (x0 >= x1 || y0 >= y1) return TRUE;
  // Source column for each visible destination column, worked out once and reused for every row;
  // index 0 stands for x0, not for X.
  std::vector<long long> col(static_cast<std::size_t>(x1 - x0));
  for (long long i = x0; i < x1; ++i) {
    // Maps the centre of the destination pixel into the source. Enlarging 2 pixels to 4 gives 0,
    // 0, 1, 1; shrinking 4 to 2 gives 1 and 3. The offset is taken from the unclipped X, so
    // clipping does not shift the picture, and the result stays in 0 to SW - 1.
    long long u = ((2 * (i - X) + 1) * SW) / (2 * W);
    if (fx) u = SW - 1 - u;
    col[i - x0] = SX + u;
  }
  for (long long yy = y0; yy < y1; ++yy) {
    long long v = ((2 * (yy - Y) + 1) * SH) / (2 * H);
    if (fy) v = SH - 1 - v;
    long long sy = SY + v;
    if (sb && (sy < 0 || sy >= sb->height)) continue;
    clip_row(t, static_cast<int>(yy), static_cast<int>(x0), static_cast<int>(x1),
             [&](int a, int b) {
               std::uint32_t* dp = t.row0 + yy * t.stride;
               for (int i = a; i < b; ++i) {
                 if (!sb) {
                   dp[i] = blend(rop, dp[i], 0);
                   continue;
                 }
                 long long sx = col[i - x0];
                 // The source rectangle may hang over the bitmap's edge; such columns keep their
                 // old destination pixel.
                 if (sx < 0 || sx >= sb->width) continue;
                 dp[i] = blend(rop, dp[i], sb->row0[sy * sb->stride + sx]);
               }
             });
  }
  return TRUE;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DcObj* d = lookup_dc(hdc);
  // Bits and header are required for every operation here, BLACKNESS and WHITENESS included,
  // unlike the source DC of BitBlt.
  if (!d || !bits || !info || usage != DIB_RGB_COLORS || !known_rop(rop)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || h.biWidth <= 0 ||
      h.biHeight == 0)
    return 0;
  YM_RECORD(d, "StretchDIBits",
            {x, y, width, height, src_x, src_y, src_width, src_height, static_cast<long>(rop)});
  // Widened before negating, because the smallest 32-bit height has no positive 32-bit
  // counterpart.
  long long DW = h.biWidth, DH = h.biHeight < 0 ? -(long long)h.biHeight : h.biHeight;
  bool bottom_up = h.biHeight > 0;
  int bpp = h.biBitCount / 8;
  // DIB rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
  long long row_bytes = ((DW * bpp + 3) / 4) * 4;
  const auto* base = static_cast<const unsigned char*>(bits);
  // Above 2^27 pixels the record keeps its numbers but gets no bits; drawing still goes ahead.
  if (GdiRecordData* r = last_record(d); r && d->metafile && DW * DH <= (1LL << 27)) {
    // The header and every row, as the caller promises them.
    const auto* hp = reinterpret_cast<const std::uint8_t*>(&h);
    r->blob.assign(hp, hp + sizeof(BITMAPINFOHEADER));
    r->blob.insert(r->blob.end(), base, base + row_bytes * DH);
  }
  if (width == 0 || height == 0 || src_width == 0 || src_height == 0) return 0;
  Target t = target_of(d, R2_COPYPEN);
  bool fx = false, fy = false;
  long long X = x, Y = y, W = width, H = height, SX = src_x, SY = src_y, SW = src_width,
            SH = src_height;
  unmirror(X, W, fx);
  unmirror(Y, H, fy);
  unmirror(SX, SW, fx);
  unmirror(SY, SH, fy);
  // Top row of the source rectangle in top-down picture terms.
  long long top = bottom_up ? DH - SY - SH : SY;
  // The result is the height of the source rectangle as a positive number, returned even when
  // clipping leaves nothing to draw.
  int lines = static_cast<int>(SH);
  if (!t.valid()) return lines;
  long long x0 = std::max<long long>(X, t.box.left), x1 = std::min<long long>(X + W, t.box.right);
  long long y0 = std::max<long long>(Y, t.box.top), y1 = std::min<long long>(Y + H, t.box.bottom);
  if (x0 >= x1 || y0 >= y1) return lines;
  std::vector<long long> col(static_cast<std::size_t>(x1 - x0));
  for (long long i = x0; i < x1; ++i) {
    long long u = ((2 * (i - X) + 1) * SW) / (2 * W);
    if (fx) u = SW - 1 - u;
    col[i - x0] = SX + u;
  }
  for (long long yy = y0; yy < y1; ++yy) {
    long long v = ((2 * (yy - Y) + 1) * SH) / (2 * H);
    if (fy) v = SH - 1 - v;
    long long pic_row = top + v;  // top-down row of the picture
    if (pic_row < 0 || pic_row >= DH) continue;
    // For a bottom-up DIB of 10 rows with src_y = 0 and src_height = 4, top is 6; picture rows 6
    // to 9 then come from memory rows 3 to 0, the lowest part of the image.
    long long mem_row = bottom_up ? DH - 1 - pic_row : pic_row;
    const unsigned char* rp = base + mem_row * row_bytes;
    clip_row(t, static_cast<int>(yy), static_cast<int>(x0), static_cast<int>(x1),
             [&](int a, int b) {
               std::uint32_t* dp = t.row0 + yy * t.stride;
               for (int i = a; i < b; ++i) {
                 long long sx = col[i - x0];
                 if (sx < 0 || sx >= DW) continue;
                 const unsigned char* p = rp + sx * bpp;
                 // Bytes lie in the order blue, green, red. Reading them singly suits 3-byte
                 // pixels, which have no 4-byte alignment; the fourth byte of a 32-bit pixel is
                 // ignored.
                 std::uint32_t s = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
                 dp[i] = blend(rop, dp[i], s);
               }
             });
  }
  return lines;
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start_scan, UINT scan_lines, LPVOID bits,
              BITMAPINFO* info, UINT usage) {
  DcObj* d = lookup_dc(hdc);
  auto* b = lookup_as<BitmapObj>(bitmap, Kind::bitmap);
  if (!d || !b || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!bits) {  // size query: describe the bitmap as a 32-bit bottom-up DIB
    // A caller that already asked for 24 bits keeps that depth, and the size below follows it: 5
    // by 3 pixels give 16 * 3 = 48 bytes.
    if (h.biBitCount != 24 && h.biBitCount != 32) h.biBitCount = 32;
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(((b->width * (h.biBitCount / 8) + 3) / 4) * 4 * b->height);
    return b->height;
  }
  if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB) return 0;
  // Only the sign of the header's height is used here. Row length and row count come from the
  // bitmap, so the buffer must be sized for the bitmap's width.
  bool bottom_up = h.biHeight > 0;
  int bpp = h.biBitCount / 8;
  long long W = b->width, H = b->height;
  long long row_bytes = ((W * bpp + 3) / 4) * 4;
  if (start_scan >= H) return 0;
  // With 10 rows, start_scan 8 and 5 lines asked for, 2 are copied and 2 is returned.
  long long n = std::min<long long>(scan_lines, H - start_scan);
  auto* out = static_cast<unsigned char*>(bits);
  for (long long r = 0; r < n; ++r) {
    long long dib_row = start_scan + r;
    // Scans count in DIB order, so in a bottom-up request scan 0 is the bottom picture row. The
    // first scan asked for lands at the start of the buffer, whatever start_scan is.
    long long pic_row = bottom_up ? H - 1 - dib_row : dib_row;
    unsigned char* op = out + r * row_bytes;
    const std::uint32_t* sp = b->row0 + pic_row * b->stride;
    for (long long i = 0; i < W; ++i) {
      std::uint32_t v = sp[i];
      op[i * bpp] = static_cast<unsigned char>(v);
      op[i * bpp + 1] = static_cast<unsigned char>(v >> 8);
      op[i * bpp + 2] = static_cast<unsigned char>(v >> 16);
      if (bpp == 4) op[i * bpp + 3] = 0;
    }
    // Clears the padding so that no stale bytes stay at the row ends.
    for (long long i = W * bpp; i < row_bytes; ++i) op[i] = 0;
  }
  return static_cast<int>(n);
}

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertex_count, void* mesh, ULONG mesh_count,
                  ULONG mode) {
  DcObj* d = lookup_dc(hdc);
  if (!d || !vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
    return FALSE;
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  // All indices are checked before anything is recorded or drawn, so a bad one cannot leave half
  // the mesh painted.
  for (ULONG m = 0; m < mesh_count; ++m)
    if (rects[m].UpperLeft >= vertex_count || rects[m].LowerRight >= vertex_count) return FALSE;
  YM_RECORD(
      d, "GradientFill",
      {static_cast<long>(vertex_count), static_cast<long>(mesh_count), static_cast<long>(mode)});
  Target t = target_of(d, R2_COPYPEN);
  if (!t.valid()) return TRUE;
  bool horiz = mode == GRADIENT_FILL_RECT_H;
  for (ULONG m = 0; m < mesh_count; ++m) {
    TRIVERTEX a = vertices[rects[m].UpperLeft], b = vertices[rects[m].LowerRight];
    // a and b are copies, so the caller's vertices keep their order. Only the gradient axis
    // decides the swap; the other axis is sorted by min and max below.
    if ((horiz ? a.x > b.x : a.y > b.y)) std::swap(a, b);
    long long L = std::min(a.x, b.x), R = std::max(a.x, b.x), T = std::min(a.y, b.y),
              B = std::max(a.y, b.y);
    if (L >= R || T >= B) continue;
    long long span = horiz ? R - L : B - T;
    auto color_at = [&](long long k) {  // k in [0, span)
      auto ch = [&](long long c0, long long c1) {
        // Dividing by span - 1 makes the last pixel hit the end colour exactly. From 0 to 0xFF00
        // over 5 pixels, k = 2 gives 32640, which is 127 after the shift. A span of 1 takes the
        // first colour and avoids dividing by zero.
        long long v = span > 1 ? c0 + (c1 - c0) * k / (span - 1) : c0;
        return static_cast<std::uint32_t>(clampll(v, 0, 0xFFFF) >> 8);
      };
      return (ch(a.Red, b.Red) << 16) | (ch(a.Green, b.Green) << 8) | ch(a.Blue, b.Blue);
    };
    long long y0 = std::max<long long>(T, t.box.top), y1 = std::min<long long>(B, t.box.bottom);
    long long x0 = std::max<long long>(L, t.box.left), x1 = std::min<long long>(R, t.box.right);
    if (x0 >= x1 || y0 >= y1) continue;
    std::vector<std::uint32_t> row;
    if (horiz) {
      row.resize(static_cast<std::size_t>(x1 - x0));
      // A horizontal gradient repeats on each row, so one row is prepared. Colours count from L,
      // not from the clipped x0, so clipping does not shift them.
      for (long long i = x0; i < x1; ++i) row[i - x0] = color_at(i - L);
    }
    for (long long yy = y0; yy < y1; ++yy) {
      std::uint32_t c = horiz ? 0 : color_at(yy - T);
      clip_row(t, static_cast<int>(yy), static_cast<int>(x0), static_cast<int>(x1),
               [&](int p, int q) {
                 std::uint32_t* dp = t.row0 + yy * t.stride;
                 for (int i = p; i < q; ++i) dp[i] = horiz ? row[i - x0] : c;
               });
    }
  }
  return TRUE;
}

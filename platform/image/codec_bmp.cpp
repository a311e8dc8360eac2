// Windows bitmap files: the project's own reader and writer.
//
//   file header (14 B): "BM", file size, reserved, offset of the pixel rows
//   info header (12, 40, 52, 56, 108 or 124 B), optional bit masks, colour table
//   pixel rows at the offset: bottom-up unless the height is negative
//
// Read: 1, 4, 8 bits with a colour table, 16 bits (5-5-5 or bit fields), 24 bits,
// 32 bits (BI_RGB or bit fields; the fourth byte is not taken as alpha), RLE8 and RLE4.
// Written: 24 bits, BI_RGB, with the resolution in pels per metre.
#include <cstring>

#include "platform/image/image_codecs_p.h"

namespace ym_image {
namespace {

struct Reader {
  const BYTE* d;
  size_t n;
  bool has(size_t off, size_t len) const { return off <= n && len <= n - off; }
  std::uint32_t u16(size_t off) const { return d[off] | (d[off + 1] << 8); }
  std::uint32_t u32(size_t off) const {
    return d[off] | (d[off + 1] << 8) | (d[off + 2] << 16) |
           (static_cast<std::uint32_t>(d[off + 3]) << 24);
  }
};

// Position and width of a channel mask, for scaling to 8 bits.
struct Mask {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Mask(std::uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits + shift < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  BYTE get(std::uint32_t v) const {
    if (!bits) return 0;
    std::uint32_t x = (v & mask) >> shift;
    std::uint32_t maxv = bits >= 32 ? 0xffffffffu : ((1u << bits) - 1);
    return static_cast<BYTE>((static_cast<std::uint64_t>(x) * 255 + maxv / 2) / maxv);
  }
};

}  // namespace

bool bmp_sniff(const BYTE* d, size_t n) {
  return n >= 2 && d[0] == 'B' && d[1] == 'M';
}

bool bmp_decode(const BYTE* d, size_t n, long frame, Decoded& out) {
  Reader r{d, n};
  if (frame > 0) return out.fail("no such frame");
  if (!r.has(0, 18) || !bmp_sniff(d, n)) return out.fail("not a bitmap file");
  const std::uint32_t bits_off = r.u32(10);
  const std::uint32_t hsize = r.u32(14);
  if (hsize != 12 && (hsize < 40 || hsize > 1024) && hsize != 16 && hsize != 64)
    return out.fail("unknown bitmap header");
  if (!r.has(14, hsize)) return out.fail("truncated bitmap header");
  long long w, h;
  unsigned bpp, comp = 0, clr_used = 0;
  long xppm = 0, yppm = 0;
  if (hsize == 12) {
    w = r.u16(18);
    h = static_cast<std::int16_t>(r.u16(20));
    bpp = r.u16(24);
  } else {
    if (hsize < 40) return out.fail("unsupported bitmap header");
    w = static_cast<std::int32_t>(r.u32(18));
    h = static_cast<std::int32_t>(r.u32(22));
    bpp = r.u16(28);
    comp = r.u32(30);
    xppm = static_cast<std::int32_t>(r.u32(38));
    yppm = static_cast<std::int32_t>(r.u32(42));
    clr_used = r.u32(46);
  }
  const bool top_down = h < 0;
  if (top_down) h = -h;
  if (!size_ok(w, h)) return out.fail("bitmap size over the limits");
  // Bit masks: in the header (v2 and later) or right after a 40-byte header.
  std::uint32_t masks[3] = {0, 0, 0};
  size_t table_off = 14 + hsize;
  if (comp == 3 || comp == 6) {
    if (bpp != 16 && bpp != 32) return out.fail("bit fields need 16 or 32 bits");
    if (hsize >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = r.u32(54 + 4 * i);
    } else {
      if (!r.has(table_off, 12)) return out.fail("truncated bit masks");
      for (int i = 0; i < 3; ++i) masks[i] = r.u32(table_off + 4 * i);
      table_off += 12;
    }
  } else if (bpp == 16) {
    masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
  } else if (bpp == 32) {
    masks[0] = 0xff0000, masks[1] = 0xff00, masks[2] = 0xff;
  }
  const bool rle = comp == 1 || comp == 2;
  if (comp == 1 && bpp != 8) return out.fail("RLE8 needs 8 bits");
  if (comp == 2 && bpp != 4) return out.fail("RLE4 needs 4 bits");
  if (comp != 0 && !rle && comp != 3 && comp != 6)
    return out.fail("unsupported bitmap compression");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return out.fail("unsupported bit depth");
  if (rle && top_down) return out.fail("top-down RLE bitmap");
  // Colour table.
  RGBQUAD pal[256];
  std::memset(pal, 0, sizeof(pal));
  if (bpp <= 8) {
    size_t entries = clr_used ? clr_used : (1u << bpp);
    if (entries > (1u << bpp)) entries = 1u << bpp;
    const size_t esz = hsize == 12 ? 3 : 4;
    if (!r.has(table_off, entries * esz)) return out.fail("truncated colour table");
    for (size_t i = 0; i < entries; ++i) {
      const BYTE* e = d + table_off + i * esz;
      pal[i] = RGBQUAD{e[0], e[1], e[2], 0};
    }
  }
  if (bits_off >= n) return out.fail("pixel rows missing");
  const size_t src_stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  if (!rle && (n - bits_off) / src_stride < static_cast<size_t>(h))
    return out.fail("truncated pixel rows");
  // A run pair (2 bytes) paints at most 255 pixels; skips and the end escapes paint none.
  if (rle && !data_can_fill(w, h, static_cast<double>(n - bits_off) / 2.0 * 255.0))
    return out.fail("RLE bitmap data too short for its size");
  if (!out.allocate(static_cast<long>(w), static_cast<long>(h), false)) return false;
  out.xdpi = ppm_to_dpi(xppm);
  out.ydpi = ppm_to_dpi(yppm);
  auto put = [&](long x, long y, RGBQUAD c) {  // y from the bottom
    BYTE* p = out.row(y) + 3 * x;
    p[0] = c.rgbBlue, p[1] = c.rgbGreen, p[2] = c.rgbRed;
  };
  if (rle) {
    // Runs and escapes; pixels never written stay black. Every step is bounded by the
    // buffer and by the picture.
    size_t p = bits_off;
    long x = 0, y = 0;
    const bool four = comp == 2;
    while (p + 1 < n) {
      BYTE a = d[p], b = d[p + 1];
      p += 2;
      if (a > 0) {  // run of a pixels
        for (int i = 0; i < a && x < w; ++i, ++x)
          if (y < h) put(x, y, pal[four ? ((i & 1) ? (b & 15) : (b >> 4)) : b]);
      } else if (b == 0) {  // end of line
        x = 0;
        ++y;
      } else if (b == 1) {  // end of bitmap
        break;
      } else if (b == 2) {  // delta
        if (p + 1 >= n) return out.fail("truncated RLE delta");
        x += d[p];
        y += d[p + 1];
        p += 2;
      } else {  // absolute run of b pixels, padded to 16 bits
        size_t bytes = four ? (b + 1) / 2 : b;
        if (!r.has(p, bytes)) return out.fail("truncated RLE run");
        for (int i = 0; i < b && x < w; ++i, ++x) {
          BYTE v = four ? ((i & 1) ? (d[p + i / 2] & 15) : (d[p + i / 2] >> 4)) : d[p + i];
          if (y < h) put(x, y, pal[v]);
        }
        p += (bytes + 1) & ~static_cast<size_t>(1);
      }
      if (y >= h) break;
    }
    return true;
  }
  Mask mr(masks[0]), mg(masks[1]), mb(masks[2]);
  for (long row = 0; row < h; ++row) {
    const BYTE* s = d + bits_off + src_stride * static_cast<size_t>(row);
    const long y = top_down ? static_cast<long>(h) - 1 - row : row;
    for (long x = 0; x < w; ++x) {
      switch (bpp) {
        case 1:
          put(x, y, pal[(s[x >> 3] >> (7 - (x & 7))) & 1]);
          break;
        case 4:
          put(x, y, pal[(x & 1) ? (s[x >> 1] & 15) : (s[x >> 1] >> 4)]);
          break;
        case 8:
          put(x, y, pal[s[x]]);
          break;
        case 16: {
          std::uint32_t v = s[2 * x] | (s[2 * x + 1] << 8);
          put(x, y, RGBQUAD{mb.get(v), mg.get(v), mr.get(v), 0});
          break;
        }
        case 24:
          put(x, y, RGBQUAD{s[3 * x], s[3 * x + 1], s[3 * x + 2], 0});
          break;
        default: {
          const BYTE* q = s + 4 * x;
          std::uint32_t v =
              q[0] | (q[1] << 8) | (q[2] << 16) | (static_cast<std::uint32_t>(q[3]) << 24);
          put(x, y, RGBQUAD{mb.get(v), mg.get(v), mr.get(v), 0});
        }
      }
    }
  }
  return true;
}

bool bmp_encode(const Picture& in, CxMemFile& out) {
  const size_t stride = dib_stride(in.width);
  const size_t image = stride * static_cast<size_t>(in.height);
  const size_t total = 14 + 40 + image;
  if (total > 0xffffffffu) return false;
  BYTE hdr[54];
  std::memset(hdr, 0, sizeof(hdr));
  auto p16 = [&](size_t o, std::uint32_t v) { hdr[o] = v & 255, hdr[o + 1] = (v >> 8) & 255; };
  auto p32 = [&](size_t o, std::uint32_t v) { p16(o, v & 0xffff), p16(o + 2, v >> 16); };
  hdr[0] = 'B', hdr[1] = 'M';
  p32(2, static_cast<std::uint32_t>(total));
  p32(10, 54);
  p32(14, 40);
  p32(18, static_cast<std::uint32_t>(in.width));
  p32(22, static_cast<std::uint32_t>(in.height));
  p16(26, 1);
  p16(28, 24);
  p32(34, static_cast<std::uint32_t>(image));
  p32(38, static_cast<std::uint32_t>(dpi_to_ppm(in.xdpi)));
  p32(42, static_cast<std::uint32_t>(dpi_to_ppm(in.ydpi)));
  if (out.Write(hdr, 1, sizeof(hdr)) != sizeof(hdr)) return false;
  // The picture's rows are already bottom-up, 24-bit, padded to 4: written as they are.
  if (in.stride == stride) return out.Write(in.bits, 1, image) == image;
  for (long y = 0; y < in.height; ++y)
    if (out.Write(in.bits + in.stride * static_cast<size_t>(y), 1, stride) != stride) return false;
  return true;
}

}  // namespace ym_image

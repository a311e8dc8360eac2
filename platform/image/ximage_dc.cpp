// CxImage on device contexts: stretched drawing (clipped to the DC and to an optional clip
// rectangle, with transparency and alpha) and the copy from a GDI bitmap.
//
// Drawing samples the picture for each destination pixel of the visible part only, so a
// picture stretched far beyond the surface costs no more than the surface. Opaque
// pictures go out with one StretchDIBits at 1:1; transparent or alpha pictures read the
// destination back (BitBlt into a DIB section), blend, and write it again.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/image/ximage.h"
#include "platform/win/gdi.h"

namespace {

struct Box {
  long long l, t, r, b;
  bool empty() const { return l >= r || t >= b; }
};

Box intersect(const Box& a, const Box& b) {
  return {std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
}

BITMAPINFO top_down_info(int w, int h) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

}  // namespace

bool CxImage::Draw(HDC hdc, long x, long y, long cx, long cy, RECT* pClipRect, bool bSmooth) {
  if (!IsValid() || !hdc || GetObjectType(hdc) == 0) return false;
  const long long W = GetWidth(), H = GetHeight();
  const long long dw = cx == -1 ? W : cx, dh = cy == -1 ? H : cy;
  if (dw <= 0 || dh <= 0) return false;
  const Box dest{x, y, static_cast<long long>(x) + dw, static_cast<long long>(y) + dh};

  RECT clip_box{};
  if (GetClipBox(hdc, &clip_box) == ERROR) return false;
  Box vis = intersect(dest, Box{clip_box.left, clip_box.top, clip_box.right, clip_box.bottom});
  if (pClipRect)
    vis = intersect(vis, Box{pClipRect->left, pClipRect->top, pClipRect->right, pClipRect->bottom});
  if (vis.empty()) return true;  // nothing of it shows
  const int vw = static_cast<int>(vis.r - vis.l), vh = static_cast<int>(vis.b - vis.t);

  const bool transparent = IsTransparent();
  const RGBQUAD tc = GetTransColor();
  const BYTE* alpha = AlphaGetPointer();
  const bool blend = transparent || alpha;

  // Destination pixels, read back only when they show through.
  // Every pixel of `out` is written below unless it is blended (then dst_bits is used).
  std::vector<std::uint32_t> out(blend ? 0 : static_cast<std::size_t>(vw) * vh);
  HDC mem = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ old = nullptr;
  std::uint32_t* dst_bits = nullptr;
  if (blend) {
    BITMAPINFO bi = top_down_info(vw, vh);
    void* bits = nullptr;
    mem = CreateCompatibleDC(hdc);
    dib = mem ? CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!mem || !dib || !bits) {
      if (dib) DeleteObject(dib);
      if (mem) DeleteDC(mem);
      return false;
    }
    old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, vw, vh, hdc, static_cast<int>(vis.l), static_cast<int>(vis.t), SRCCOPY);
    dst_bits = static_cast<std::uint32_t*>(bits);
  }

  // Source column of each destination column (nearest), or the two columns and weight.
  std::vector<long long> col0(vw), col1(vw);
  std::vector<double> colw(vw);
  for (int i = 0; i < vw; ++i) {
    double s = (static_cast<double>(vis.l + i - dest.l) + 0.5) * W / dw - 0.5;
    if (!bSmooth) s = std::floor((static_cast<double>(vis.l + i - dest.l) + 0.5) * W / dw);
    long long s0 = static_cast<long long>(std::floor(s));
    colw[i] = bSmooth ? s - s0 : 0.0;
    col0[i] = std::clamp<long long>(s0, 0, W - 1);
    col1[i] = std::clamp<long long>(s0 + 1, 0, W - 1);
  }
  auto sample = [](const BYTE* row, long long sx, BYTE rgb[3]) {
    rgb[0] = row[sx * 3];
    rgb[1] = row[sx * 3 + 1];
    rgb[2] = row[sx * 3 + 2];
  };
  for (int j = 0; j < vh; ++j) {
    double sr = (static_cast<double>(vis.t + j - dest.t) + 0.5) * H / dh - 0.5;
    if (!bSmooth) sr = std::floor((static_cast<double>(vis.t + j - dest.t) + 0.5) * H / dh);
    long long r0 = static_cast<long long>(std::floor(sr));
    const double rw = bSmooth ? sr - r0 : 0.0;
    const long long ra = std::clamp<long long>(r0, 0, H - 1),
                    rb = std::clamp<long long>(r0 + 1, 0, H - 1);
    const BYTE* row_a = GetBits(static_cast<DWORD>(H - 1 - ra));
    const BYTE* row_b = GetBits(static_cast<DWORD>(H - 1 - rb));
    std::uint32_t* o = dst_bits ? dst_bits + static_cast<std::size_t>(j) * vw
                                : out.data() + static_cast<std::size_t>(j) * vw;
    if (!bSmooth && !blend) {
      // Opaque nearest-pixel sampling: a straight copy of the chosen source pixels.
      for (int i = 0; i < vw; ++i) {
        const BYTE* p = row_a + col0[i] * 3;
        o[i] = (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) |
               p[0];
      }
      continue;
    }
    if (!bSmooth && !transparent && alpha) {
      // Nearest-pixel sampling over an alpha plane, in integers (the same rounding as below).
      const BYTE* arow = alpha + static_cast<std::size_t>(H - 1 - ra) * W;
      for (int i = 0; i < vw; ++i) {
        const unsigned a = arow[col0[i]];
        if (a == 0) continue;
        const BYTE* p = row_a + col0[i] * 3;
        std::uint32_t R = p[2], G = p[1], B = p[0];
        if (a < 255) {
          const std::uint32_t d = o[i];
          R = (R * a + ((d >> 16) & 0xFF) * (255 - a) + 127) / 255;
          G = (G * a + ((d >> 8) & 0xFF) * (255 - a) + 127) / 255;
          B = (B * a + (d & 0xFF) * (255 - a) + 127) / 255;
        }
        o[i] = (R << 16) | (G << 8) | B;
      }
      continue;
    }
    for (int i = 0; i < vw; ++i) {
      BYTE c[3];
      sample(row_a, col0[i], c);
      // Transparency and alpha follow the nearest source pixel.
      const long long nx = colw[i] >= 0.5 ? col1[i] : col0[i], ny = rw >= 0.5 ? rb : ra;
      if (transparent) {
        BYTE n[3];
        sample(ny == ra ? row_a : row_b, nx, n);
        if (n[0] == tc.rgbBlue && n[1] == tc.rgbGreen && n[2] == tc.rgbRed) continue;
      }
      double b = c[0], g = c[1], r = c[2];
      if (bSmooth && (colw[i] > 0 || rw > 0)) {
        BYTE c10[3], c01[3], c11[3];
        sample(row_a, col1[i], c10);
        sample(row_b, col0[i], c01);
        sample(row_b, col1[i], c11);
        const double wx = colw[i], wy = rw;
        auto mix = [&](int k) {
          return (c[k] * (1 - wx) + c10[k] * wx) * (1 - wy) +
                 (c01[k] * (1 - wx) + c11[k] * wx) * wy;
        };
        b = mix(0);
        g = mix(1);
        r = mix(2);
      }
      std::uint32_t R = static_cast<std::uint32_t>(std::lround(r)),
                    G = static_cast<std::uint32_t>(std::lround(g)),
                    B = static_cast<std::uint32_t>(std::lround(b));
      if (alpha) {
        const unsigned a = alpha[static_cast<std::size_t>(H - 1 - ny) * W + nx];
        if (a == 0) continue;
        if (a < 255) {
          const std::uint32_t d = o[i];
          auto over = [a](std::uint32_t s, std::uint32_t dv) {
            return (s * a + dv * (255 - a) + 127) / 255;
          };
          R = over(R, (d >> 16) & 0xFF);
          G = over(G, (d >> 8) & 0xFF);
          B = over(B, d & 0xFF);
        }
      }
      o[i] = (R << 16) | (G << 8) | B;
    }
  }

  if (blend) {
    BitBlt(hdc, static_cast<int>(vis.l), static_cast<int>(vis.t), vw, vh, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    return true;
  }
  BITMAPINFO bi = top_down_info(vw, vh);
  StretchDIBits(hdc, static_cast<int>(vis.l), static_cast<int>(vis.t), vw, vh, 0, 0, vw, vh,
                out.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  return true;
}

bool CxImage::Draw(HDC hdc, const RECT& rect, RECT* pClipRect, bool bSmooth) {
  const long long w = static_cast<long long>(rect.right) - rect.left;
  const long long h = static_cast<long long>(rect.bottom) - rect.top;
  if (w <= 0 || h <= 0) return false;  // an empty or inverted rectangle shows nothing
  return Draw(hdc, rect.left, rect.top, static_cast<long>(w), static_cast<long>(h), pClipRect,
              bSmooth);
}

bool CxImage::Draw2(HDC hdc, const RECT& rect) {
  return Draw(hdc, rect, nullptr, false);
}

bool CxImage::CreateFromHBITMAP(HBITMAP hbmp, void* hpal) {
  (void)hpal;
  BITMAP info{};
  if (!hbmp || GetObjectType(hbmp) != OBJ_BITMAP ||
      GetObjectA(hbmp, sizeof(info), &info) != static_cast<int>(sizeof(info)) ||
      info.bmWidth <= 0 || info.bmHeight <= 0) {
    Destroy();
    return false;
  }
  const int w = info.bmWidth, h = info.bmHeight;
  if (static_cast<long long>(w) * h > kMaxPixels || w > kMaxSide || h > kMaxSide) {
    Destroy();
    return false;
  }
  // The bitmap's rows go straight into the picture: a bottom-up 24-bit DIB with rows
  // padded to four bytes is exactly the picture's own layout, so no full-size copy of the
  // pixels is made on the way.
  const long xdpi = GetXDPI(), ydpi = GetYDPI();
  if (!Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24, GetType())) return false;
  AlphaDelete();
  SetXDPI(xdpi);
  SetYDPI(ydpi);
  BITMAPINFO bi = top_down_info(w, h);
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biBitCount = 24;
  HDC dc = CreateCompatibleDC(nullptr);
  const int lines =
      dc ? GetDIBits(dc, hbmp, 0, static_cast<UINT>(h), GetBits(0), &bi, DIB_RGB_COLORS) : 0;
  if (dc) DeleteDC(dc);
  if (lines != h) {
    Destroy();
    return false;
  }
  return true;
}

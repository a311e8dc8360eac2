/*
 * Turns one character into point rings in three independent steps: native_outline fetches the raw
 * bytes, read_outline parses them into contours, and flatten_contour replaces curves with chords.
 * No state is kept between the calls.
 */
#include "tests/support/glyph_support.h"

#include <cstddef>
#include <cstring>

#include "platform/win/gdi.h"

namespace darvo_test {

namespace {

// The whole part is signed and the fraction is added to it: -1.25 is held as value -2 and fract
// 49152.
double fixed_value(const FIXED& f) {
  return f.value + f.fract / 65536.0;
}

Gx_Pt read_point(const unsigned char* at) {
  POINTFX p;
  std::memcpy(&p, at, sizeof p);
  return Gx_Pt(fixed_value(p.x), fixed_value(p.y), 0);
}

}  // namespace

std::vector<unsigned char> native_outline(const char* face, BYTE charset, UINT code, int height) {
  LOGFONTA lf{};
  // A negative height asks for the character height rather than the cell height.
  lf.lfHeight = -height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = charset;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  // FIXED holds the fraction first, so {0, 1} is 1.0.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  const DWORD size = GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, 0, nullptr, &identity);
  std::vector<unsigned char> buf;
  // GDI_ERROR is a large unsigned value, so testing for a size above 0 would not exclude it.
  if (size != GDI_ERROR && size > 0) {
    buf.resize(size);
    if (GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, size, buf.data(), &identity) != size)
      buf.clear();
  }
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return buf;
}

// Contours are appended to out, which is not cleared first.
bool read_outline(const std::vector<unsigned char>& buf, std::vector<Outline_Contour>& out) {
  std::size_t off = 0;
  while (off < buf.size()) {
    if (buf.size() - off < sizeof(TTPOLYGONHEADER)) return false;
    TTPOLYGONHEADER h;
    std::memcpy(&h, buf.data() + off, sizeof h);
    // cb counts the header and its records. The lower bound also guarantees that off moves
    // forward, so the loop ends.
    if (h.cb < sizeof h || h.cb > buf.size() - off) return false;
    Outline_Contour c;
    c.start = read_point(buf.data() + off + offsetof(TTPOLYGONHEADER, pfxStart));
    std::size_t pos = off + sizeof h;
    const std::size_t end = off + h.cb;
    while (pos < end) {
      if (end - pos < 4) return false;
      WORD type, n;
      std::memcpy(&type, buf.data() + pos, 2);
      std::memcpy(&n, buf.data() + pos + 2, 2);
      // Dividing the space left avoids multiplying an unchecked count. With 20 bytes left and
      // 8-byte points, (20 - 4) / 8 allows 2 points, and 3 are refused.
      if (n == 0 || (end - pos - 4) / sizeof(POINTFX) < n) return false;
      Outline_Run r;
      r.type = type;
      for (WORD i = 0; i < n; ++i)
        r.pts.push_back(read_point(buf.data() + pos + 4 + i * sizeof(POINTFX)));
      pos += 4 + n * sizeof(POINTFX);
      c.runs.push_back(std::move(r));
    }
    out.push_back(std::move(c));
    off = end;
  }
  return true;
}

// steps must be at least 1, or curves add no points. Runs of other types are skipped.
std::vector<Gx_Pt> flatten_contour(const Outline_Contour& c, int steps) {
  std::vector<Gx_Pt> ring{c.start};
  for (const Outline_Run& r : c.runs) {
    const std::vector<Gx_Pt>& pts = r.pts;
    if (r.type == TT_PRIM_LINE) {
      ring.insert(ring.end(), pts.begin(), pts.end());
    } else if (r.type == TT_PRIM_QSPLINE) {
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // The start is copied because emplace_back may reallocate the ring.
        const Gx_Pt s = ring.back(), q = pts[i];
        // Controls (2, 4) and (6, 4) before the end (8, 0) make two pieces, joined at the midpoint
        // (4, 4).
        const Gx_Pt e = i + 2 < pts.size() ? q + (pts[i + 1] - q) / 2.0 : pts[i + 1];
        // Starts at 1 because s is already in the ring; the last step lands on e, where the next
        // piece begins.
        for (int k = 1; k <= steps; ++k) {
          const double t = static_cast<double>(k) / steps, u = 1 - t;
          ring.emplace_back(u * u * s.x + 2 * u * t * q.x + t * t * e.x,
                            u * u * s.y + 2 * u * t * q.y + t * t * e.y, 0.0);
        }
      }
    } else if (r.type == TT_PRIM_CSPLINE) {
      // Each piece takes two controls and an end point; one or two points left over are ignored.
      for (std::size_t i = 0; i + 2 < pts.size(); i += 3) {
        const Gx_Pt s = ring.back(), a = pts[i], b = pts[i + 1], e = pts[i + 2];
        for (int k = 1; k <= steps; ++k) {
          const double t = static_cast<double>(k) / steps, u = 1 - t;
          const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
          ring.emplace_back(w0 * s.x + w1 * a.x + w2 * b.x + w3 * e.x,
                            w0 * s.y + w1 * a.y + w2 * b.y + w3 * e.y, 0.0);
        }
      }
    }
  }
  return ring;
}

}  // namespace darvo_test

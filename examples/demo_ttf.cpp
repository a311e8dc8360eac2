// Demo section: TrueType glyph outlines. The host asks for a face's file through the
// installed-font tables, selects the face into a memory DC, turns glyphs into cubic
// contours (CreateOutline) and flattens each contour into a closed multi-segment line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "api/ym_api.h"
#include "examples/demo_sections.h"

namespace {

// Closed lines of the glyph's contours, y up, placed with the pen on the baseline;
// answers the glyph's right edge.
double add_glyph(YM_Drawing& drawing, HDC dc, long code, const Gx_Pt& pen, long colour) {
  std::unique_ptr<YM_TTF_Outline> outline(CreateOutline(dc, code));
  if (!outline) return pen.x;
  double right = pen.x;
  for (int i = 0; i < outline->GetContourCount(); ++i) {
    const std::vector<POINT>& p = outline->GetContour(i)->points;
    std::vector<Gx_Pt> pts;
    auto put = [&](double x, double y) {
      pts.emplace_back(pen.x + x, pen.y - y);
      right = std::max(right, pen.x + x);
    };
    put(p[0].x, p[0].y);
    for (std::size_t j = 1; j + 2 < p.size(); j += 3) {
      for (int s = 1; s <= 6; ++s) {
        const double u = s / 6.0, v = 1 - u;
        const double a = v * v * v, b = 3 * v * v * u, c = 3 * v * u * u, d = u * u * u;
        put(a * p[j - 1].x + b * p[j].x + c * p[j + 1].x + d * p[j + 2].x,
            a * p[j - 1].y + b * p[j].y + c * p[j + 1].y + d * p[j + 2].y);
      }
    }
    if (pts.size() < 2) continue;
    auto* lines = new YM_Lines();
    lines->init(static_cast<int>(pts.size()), pts.data());
    lines->closed(true);
    lines->general().color(colour);
    lines->build_draw();
    drawing.add_object(lines);
  }
  return right;
}

void build(YM_Drawing& drawing, const Gx_Rect& cell) {
  struct Row {
    const char* face;
    BYTE charset;
    const char* text;  // GBK
    long colour;
  } rows[] = {
      {"DejaVu Sans", ANSI_CHARSET, "DejaVu Sg&", RGB(255, 255, 255)},
      // zhong guo wen quan yi
      {"WenQuanYi Micro Hei", GB2312_CHARSET, "\xD6\xD0\xB9\xFA\xCE\xC4\xC8\xAA\xE6\xE4",
       RGB(255, 200, 60)},
      {"FreeSans", ANSI_CHARSET, "FreeSans", RGB(120, 220, 255)},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  double baseline = cell.lt.y - 52;
  for (const Row& r : rows) {
    // Only faces the installed-font tables list are drawn (the fallback face is not).
    if (!api_ym_get_font_filename(r.face, nullptr)) continue;
    LOGFONTA lf{};
    lf.lfHeight = -44;
    lf.lfCharSet = r.charset;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", r.face);
    ym_win::ScopedFont font(dc, CreateFontIndirectA(&lf));
    double x = cell.lt.x + 10;
    const auto* t = reinterpret_cast<const unsigned char*>(r.text);
    for (std::size_t i = 0; t[i];) {
      const bool wide = t[i] >= 0x81 && t[i + 1];
      const long code = wide ? t[i] * 256L + t[i + 1] : t[i];
      i += wide ? 2 : 1;
      x = code == ' ' ? x + 12 : add_glyph(drawing, dc, code, Gx_Pt(x, baseline), r.colour) + 4;
    }
    baseline -= 62;
  }
  DeleteDC(dc);
}

const bool registered = demo_register({"TrueType outlines", 60, &build});

}  // namespace

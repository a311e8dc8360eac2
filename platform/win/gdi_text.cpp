// Text calls over the font module: TextOutA fills the glyph contours (non-zero winding)
// in the text colour, after an OPAQUE background box (advance x ascent+descent) in the
// background colour; both ignore the ROP2 mode, as GDI's text does. The reference point
// follows SetTextAlign (TA_LEFT/CENTER/RIGHT x TA_TOP/BASELINE/BOTTOM, TA_UPDATECP) and the
// whole line turns by the font's escapement (tenths of a degree, counter-clockwise).
#include <cmath>
#include <numbers>

#include "platform/win/gdi_core_p.h"
#include "platform/win/win_bridge_p.h"

using namespace ym_win::detail;

namespace {
// Every call here turns the HDC into its DC object first and gives up with FALSE, or GDI_ERROR for
// outlines, when that lookup fails. The LOGFONTA of the selected font then goes to the font
// module, which does the layout, the metrics and the outlines. Drawing and measuring share
// layout_text, so a measured width is the advance TextOutA uses, rounded. Only TextOutA changes
// the DC, and then only its current position under TA_UPDATECP.
const LOGFONTA& font_of(DcObj* dc) {
  return dc->st.font->lf;
}
}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  DcObj* dc = lookup_dc(hdc);
  // A null text is accepted only with a count of 0 and is then laid out as an empty string.
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  YM_RECORD(dc, "TextOutA", {x, y, count}, {POINT{x, y}}, std::string(text ? text : "", count));
  const LOGFONTA& lf = font_of(dc);
  TextLayout lay;
  if (!layout_text(lf, text ? text : "", count, lay)) return FALSE;
  UINT align = dc->st.text_align;
  bool update_cp = (align & TA_UPDATECP) != 0;
  double rx = update_cp ? dc->st.cp.x : x, ry = update_cp ? dc->st.cp.y : y;
  double dx = 0, dy = 0;
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the whole field is masked and compared;
  // testing single bits would take centred text for right-aligned.
  switch (align & TA_CENTER) {
    case TA_CENTER:
      dx = -lay.advance / 2;
      break;
    case TA_RIGHT:
      dx = -lay.advance;
      break;
    default:
      break;
  }
  switch (align & TA_BASELINE) {
    case TA_BASELINE:
      break;
    case TA_BOTTOM:
      dy = -lay.descent;
      break;
    default:
      // Top alignment: the layout has its baseline at y = 0, so it moves down by the ascent to put
      // the top on the reference point.
      dy = lay.ascent;
      break;
  }
  double ang = lf.lfEscapement / 10.0 * std::numbers::pi / 180.0;
  double c = std::cos(ang), s = std::sin(ang);
  // Alignment offsets are added before the turn, so they follow the line's own direction. With an
  // escapement of 900, c is 0 and s is 1, and the point (10, 0) lands 10 pixels above the
  // reference point.
  auto place = [&](double px, double py) {
    double X = px + dx, Y = py + dy;
    return DPoint{rx + X * c + Y * s, ry - X * s + Y * c};
  };
  Target t = target_of(dc, R2_COPYPEN);
  // Without a valid target only the painting is skipped; the current position still moves and the
  // call succeeds.
  if (t.valid()) {
    if (dc->st.bk_mode == OPAQUE && lay.advance > 0) {
      Figure box;
      box.closed = true;
      box.points = {place(0, -lay.ascent), place(lay.advance, -lay.ascent),
                    place(lay.advance, lay.descent), place(0, lay.descent)};
      Paint bk;
      bk.color = to_pixel(dc->st.bk_color);
      raster_fill(t, {box}, WINDING, bk);
    }
    // All contours go into one fill, since winding is counted across them: an inner contour
    // running the other way cancels the outer one and leaves the hole of an "o".
    std::vector<Figure> figs;
    figs.reserve(lay.contours.size());
    for (const auto& contour : lay.contours) {
      Figure f;
      f.closed = true;
      f.points.reserve(contour.size());
      for (const ContourPoint& p : contour) f.points.push_back(place(p.x, p.y));
      figs.push_back(std::move(f));
    }
    Paint ink;
    ink.color = to_pixel(dc->st.text_color);
    raster_fill(t, figs, WINDING, ink);
  }
  if (update_cp) {
    double adv = 0;
    switch (align & TA_CENTER) {
      case TA_RIGHT:
        adv = -lay.advance;
        break;
      case TA_CENTER:
        adv = 0;
        break;
      default:
        adv = lay.advance;
        break;
    }
    // Left-aligned text from (100, 50) with advance 40 and escapement 900 ends at (100, 10). The
    // vertical offset dy stays out, so the position keeps to the reference line.
    dc->st.cp.x = static_cast<LONG>(std::lround(rx + adv * c));
    dc->st.cp.y = static_cast<LONG>(std::lround(ry - adv * s));
  }
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  TextLayout lay;
  if (!layout_text(font_of(dc), text ? text : "", count, lay)) return FALSE;
  size->cx = static_cast<LONG>(std::lround(lay.advance));
  size->cy = lay.ascent + lay.descent;
  return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc || !metrics) return FALSE;
  return text_metrics(font_of(dc), *metrics) ? TRUE : FALSE;
}

DWORD GetGlyphOutlineA(HDC hdc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD buffer_size,
                       LPVOID buffer, const MAT2* transform) {
  DcObj* dc = lookup_dc(hdc);
  if (!dc) return GDI_ERROR;
  return glyph_outline(font_of(dc), code, format, metrics, buffer_size, buffer, transform);
}

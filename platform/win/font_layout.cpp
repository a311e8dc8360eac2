// Text layout and text metrics for the GDI core (TextOutA, GetTextExtentPoint32A,
// GetTextMetricsA).
//
// A line of GBK text is laid out glyph after glyph from the reference point: each glyph
// is placed at the whole-pixel pen position and the pen moves by the glyph's advance
// rounded to whole pixels, as GDI's text does; there is no kerning. A character the face
// lacks is taken from the default CJK face (characters beyond ASCII) or the default
// Latin face at the same em height, else drawn as the face's missing-glyph shape; a
// control character (below 0x20) the face lacks draws nothing and does not advance.
// Curves are flattened to within 0.2 pixel.
#include <algorithm>
#include <cmath>

#include "platform/win/font_catalog_p.h"
#include "platform/win/font_codes_p.h"
#include "platform/win/font_contour_p.h"
#include "platform/win/win_bridge_p.h"

namespace ym_win::detail {
namespace {

constexpr double kFlatness = 0.2;  // pixels
constexpr int kMaxPieces = 256;    // per curve segment

// Receives the walk of one contour in device pixels and appends a flattened polygon.
struct FlattenSink {
  std::vector<ContourPoint>* out = nullptr;
  FPt current{0, 0};

  void put(FPt p) {
    out->push_back({p.x, p.y});
    current = p;
  }
  void start(FPt p) { put(p); }
  void line(FPt p) { put(p); }
  void quad(FPt p0, FPt p1, FPt p2) {
    // Deviation of a quadratic piece of n steps <= |p0 - 2 p1 + p2| / (4 n^2).
    double dx = p0.x - 2 * p1.x + p2.x, dy = p0.y - 2 * p1.y + p2.y;
    double d = std::sqrt(dx * dx + dy * dy);
    int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(d / (4 * kFlatness)))), 1, kMaxPieces);
    for (int i = 1; i <= n; ++i) {
      double t = static_cast<double>(i) / n, u = 1 - t;
      put({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
           u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
  }
  void quad_run(const FPt* ctrl, int m, FPt end) {
    for (int i = 0; i < m; ++i) {
      FPt to = i + 1 < m ? fmid(ctrl[i], ctrl[i + 1]) : end;
      quad(current, ctrl[i], to);
    }
  }
  void cubic(FPt c1, FPt c2, FPt e) {
    // Deviation of n steps <= 3/4 max(|second differences|) / n^2.
    FPt p0 = current;
    double ax = p0.x - 2 * c1.x + c2.x, ay = p0.y - 2 * c1.y + c2.y;
    double bx = c1.x - 2 * c2.x + e.x, by = c1.y - 2 * c2.y + e.y;
    double d = std::max(std::sqrt(ax * ax + ay * ay), std::sqrt(bx * bx + by * by));
    int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * d / kFlatness))), 1, kMaxPieces);
    for (int i = 1; i <= n; ++i) {
      double t = static_cast<double>(i) / n, u = 1 - t;
      double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      put({b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * e.x,
           b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * e.y});
    }
  }
  void finish() {
    // The walk ends on the start point; the polygon closes implicitly.
    if (out->size() > 1) out->pop_back();
  }
};

}  // namespace

bool layout_text(const LOGFONTA& font, const char* text, int count, TextLayout& out) {
  out.contours.clear();
  out.advance = 0;
  out.ascent = out.descent = 0;
  auto lock = font_lock();
  SizedFont* s = sized_font(font);
  if (!s) return false;
  out.ascent = s->ascent;
  out.descent = s->descent;
  if (!text || count <= 0) return true;

  static thread_local std::vector<FPt> pts;
  static thread_local std::vector<FPt> run;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  double pen = 0;
  int pos = 0;
  while (pos < count) {
    std::uint32_t code = 0;
    int used = next_gbk_code(bytes + pos, count - pos, code);
    if (used <= 0) break;
    pos += used;
    char32_t ch = gbk_code_to_unicode(code);
    SizedFont* use = s;
    unsigned index = ch ? s->face->glyph_index(ch) : 0;
    if (index == 0 && ch != 0) {
      if (SizedFont* link = link_font(*s, ch)) {
        if (unsigned li = link->face->glyph_index(ch)) {
          use = link;
          index = li;
        }
      }
    }
    if (index == 0 && ch != 0 && ch < 0x20) continue;
    const GlyphData* g = use->face->glyph(index, use->embolden);
    if (!g) continue;
    const double sx = use->sx, sy = use->sy, shear = use->shear;
    pts.resize(g->points.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const GlyphData::Pt& p = g->points[i];
      pts[i] = {pen + (p.x + shear * p.y) * sx, -p.y * sy};
    }
    std::size_t first = 0;
    for (int end : g->ends) {
      int n = end - static_cast<int>(first) + 1;
      out.contours.emplace_back();
      FlattenSink sink;
      sink.out = &out.contours.back();
      if (!walk_contour(pts.data() + first, g->tags.data() + first, n, sink, run) ||
          out.contours.back().size() < 3) {
        out.contours.pop_back();
      }
      first = static_cast<std::size_t>(end) + 1;
    }
    pen += std::round(g->advance * sx);
  }
  out.advance = pen;
  return true;
}

bool text_metrics(const LOGFONTA& font, TEXTMETRICA& out) {
  auto lock = font_lock();
  SizedFont* s = sized_font(font);
  if (!s) return false;
  const FontFace& face = *s->face;
  const FaceInfo& info = face.info();
  TEXTMETRICA tm{};
  tm.tmHeight = s->height;
  tm.tmAscent = s->ascent;
  tm.tmDescent = s->descent;
  tm.tmInternalLeading = s->internal_leading;
  tm.tmExternalLeading = s->external_leading;
  tm.tmAveCharWidth = s->avg_width;
  tm.tmMaxCharWidth = s->max_width;
  tm.tmWeight = s->weight;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = static_cast<BYTE>(face.first_char);
  tm.tmLastChar = static_cast<BYTE>(std::max(face.first_char, face.last_char));
  tm.tmDefaultChar = static_cast<BYTE>(face.first_char > 0 ? face.first_char - 1 : 0);
  tm.tmBreakChar = 0x20;
  tm.tmItalic = s->italic ? 1 : 0;
  tm.tmUnderlined = font.lfUnderline ? 1 : 0;
  tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
  // GDI's inverted bit: TMPF_FIXED_PITCH set means a variable-pitch font.
  BYTE pitch = static_cast<BYTE>((info.fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                 (info.cff ? 0 : TMPF_TRUETYPE));
  BYTE family = info.fixed ? FF_MODERN : info.serif ? FF_ROMAN : FF_SWISS;
  tm.tmPitchAndFamily = static_cast<BYTE>(pitch | family);
  if (font.lfCharSet == DEFAULT_CHARSET) {
    tm.tmCharSet = info.cjk ? GB2312_CHARSET : ANSI_CHARSET;
  } else {
    tm.tmCharSet = font.lfCharSet;
  }
  out = tm;
  return true;
}

}  // namespace ym_win::detail

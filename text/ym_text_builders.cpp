#include "text/ym_text_builders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include <strings.h>

#include "entities/ym_draw_lines_sets.h"
#include "fonts/ym_font_library.h"
#include "fonts/ym_shx_library.h"
#include "fonts/ym_ttf_outline.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/kernel.h"
#include "platform/win/registry.h"
#include "platform/win/user.h"
#include "text/ym_text_style.h"

#ifndef OUT_OUTLINE_PRECIS
#define OUT_OUTLINE_PRECIS 8
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

constexpr long kAlignTopLeft = 0x20;
constexpr long kAlignCentre = 2;
constexpr long kAlignBottomCentre = 0x1000;
constexpr long kAlignBottomRight = 0x2000;

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits at p (the caller has checked that they lie before the NUL); 0 when
// one of them is not a hex digit.
unsigned long hex4(const unsigned char* p) {
  unsigned long v = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = hex_value(p[i]);
    if (d < 0) return 0;
    v = v * 16 + static_cast<unsigned long>(d);
  }
  return v;
}

// True when the n bytes at p hold no NUL (read one at a time, so nothing past a NUL).
bool complete(const unsigned char* p, int n) {
  for (int i = 0; i < n; ++i) {
    if (!p[i]) return false;
  }
  return true;
}

// The UTF-16 unit in code page 936: one byte b gives b, two give first * 256 + second.
unsigned long unit_to_gbk(unsigned long unit) {
  const WCHAR w = static_cast<WCHAR>(unit);
  char out[4] = {};
  BOOL used_default = FALSE;
  const int n = WideCharToMultiByte(936, 0, &w, 1, out, 4, nullptr, &used_default);
  if (n <= 0 || used_default) return 0;
  const auto* u = reinterpret_cast<const unsigned char*>(out);
  if (n == 1) return u[0];
  return u[0] * 256UL + u[1];
}

// ---- layout shared by both builders ------------------------------------------------------

struct Line_Points {
  std::vector<int> counts;
  std::vector<Gx_Pt> points;
};

void move_all(Line_Points& line, Gx_Pt* corners, const Gx_Vec& d) {
  for (Gx_Pt& p : line.points) p = p + d;
  if (corners) {
    for (int i = 0; i < 4; ++i) corners[i] = corners[i] + d;
  }
}

// Bounds of points as they are added; finite() is false when a point was not finite.
struct Bounds {
  double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
  bool ok = true;
  void add(const Gx_Pt& p) {
    if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) ok = false;
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  bool finite() const { return ok && minx <= maxx; }
  Gx_Rect rect() const {
    Gx_Rect r;
    r.lt = Gx_Pt(minx, maxy, 0);
    r.rb = Gx_Pt(maxx, miny, 0);
    return r;
  }
  // Left-bottom, right-bottom, right-top, left-top.
  void corners(Gx_Pt* c) const {
    c[0] = Gx_Pt(minx, miny, 0);
    c[1] = Gx_Pt(maxx, miny, 0);
    c[2] = Gx_Pt(maxx, maxy, 0);
    c[3] = Gx_Pt(minx, maxy, 0);
  }
};

// Rotation of p by (c, s) about base.
Gx_Pt turn(const Gx_Pt& p, const Gx_Pt& base, double c, double s) {
  const double x = p.x - base.x, y = p.y - base.y;
  return Gx_Pt(base.x + x * c - y * s, base.y + x * s + y * c, p.z);
}

// Reflection of p in the line through base with unit direction (dx, dy).
Gx_Pt reflect(const Gx_Pt& p, const Gx_Pt& base, double dx, double dy) {
  const double x = p.x - base.x, y = p.y - base.y;
  const double along = x * dx + y * dy;
  return Gx_Pt(base.x + 2 * along * dx - x, base.y + 2 * along * dy - y, p.z);
}

template <class F>
void map_all(Line_Points& line, Gx_Pt* corners, F f) {
  for (Gx_Pt& p : line.points) p = f(p);
  if (corners) {
    for (int i = 0; i < 4; ++i) corners[i] = f(corners[i]);
  }
}

// The shear factor of the style (see the header), or 0 when it shears nothing.
double shear_of(const YM_Text_Style& style) {
  const double ob = style.oblique_angle();
  if (!(ob > 0) || !std::isfinite(ob)) return 0;
  double a = ob;
  if (a >= kPi) a -= kTwoPi;
  const double t = std::tan(a);
  if (a == 0 || std::fabs(std::fabs(a) - kPi / 2) < resabs || !std::isfinite(t)) return 0;
  return t;
}

bool aligns(long ali) {
  return ali == kAlignTopLeft || ali == kAlignCentre || ali == kAlignBottomCentre ||
         ali == kAlignBottomRight;
}

// True when the layout moves anything.
bool lays_out(const YM_Text_Style& style, bool vertical) {
  return shear_of(style) != 0 || style.angle() != 0 || vertical || aligns(style.ali_flag()) ||
         (style.font_style() & (YM_Text_Style::kBackwards | YM_Text_Style::kUpsideDown)) != 0;
}

// Steps 5 to 8 of the layout (see the header): shear, rotation, vertical shift,
// alignment, mirrors. Answers false when nothing moved.
bool lay_out(Line_Points& line, Gx_Pt* corners, const Gx_Pt& base, const YM_Text_Style& style,
             bool vertical) {
  if (!lays_out(style, vertical)) return false;
  const double t = shear_of(style);
  if (t != 0) {
    map_all(line, corners,
            [&](const Gx_Pt& p) { return Gx_Pt(p.x + (p.y - base.y) * t, p.y, p.z); });
  }
  const double angle = style.angle();
  const double c = std::cos(angle), s = std::sin(angle);
  if (angle != 0) map_all(line, corners, [&](const Gx_Pt& p) { return turn(p, base, c, s); });
  if (vertical) {
    move_all(line, corners,
             Gx_Vec(-0.5 * style.width_scale() * style.height(), -style.height(), 0));
  }
  const long ali = style.ali_flag();
  if (aligns(ali)) {
    // Bounds in the line's own frame: the points turned back about the base point.
    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    for (const Gx_Pt& p : line.points) {
      const Gx_Pt q = turn(p, base, c, -s);
      minx = std::min(minx, q.x);
      maxx = std::max(maxx, q.x);
      miny = std::min(miny, q.y);
      maxy = std::max(maxy, q.y);
    }
    Gx_Pt ref;
    if (ali == kAlignTopLeft)
      ref = Gx_Pt(minx, maxy, 0);
    else if (ali == kAlignCentre)
      ref = Gx_Pt((minx + maxx) / 2, (miny + maxy) / 2, 0);
    else if (ali == kAlignBottomCentre)
      ref = Gx_Pt((minx + maxx) / 2, miny, 0);
    else
      ref = Gx_Pt(maxx, miny, 0);
    ref = turn(ref, base, c, s);
    move_all(line, corners, Gx_Vec(base.x - ref.x, base.y - ref.y, 0));
  }
  if (style.font_style() & YM_Text_Style::kBackwards) {
    // The mirror line runs through the base point perpendicular to the base line.
    map_all(line, corners, [&](const Gx_Pt& p) { return reflect(p, base, -s, c); });
  }
  if (style.font_style() & YM_Text_Style::kUpsideDown) {
    map_all(line, corners, [&](const Gx_Pt& p) { return reflect(p, base, c, s); });
  }
  return true;
}

// True without corners or when all four are finite: a corner of the box can leave the
// range after a shear or turn even where no point does.
bool corners_finite(const Gx_Pt* corners) {
  if (!corners) return true;
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return false;
  }
  return true;
}

bool style_is_finite(const YM_Text_Style& style) {
  return std::isfinite(style.height()) && std::isfinite(style.width_scale()) &&
         std::isfinite(style.angle()) && std::isfinite(style.column_dist());
}

// Deletes the Gx_Pt_List elements of a list.
void free_lists(Gx_Void_List& lists) {
  for (Gx_Void_Node* n = lists.get_head(); n; n = n->next) delete static_cast<Gx_Pt_List*>(n->data);
  lists.remove_all();
}

// Box of a glyph's stroke points; false without a point.
bool glyph_box(const std::vector<Gx_Pt>& points, double& minx, double& maxx) {
  minx = 1e300;
  maxx = -1e300;
  for (const Gx_Pt& p : points) {
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
  }
  return !points.empty();
}

bool glyph_box(const Gx_Void_List& lists, double& minx, double& maxx) {
  bool any = false;
  minx = 1e300;
  maxx = -1e300;
  for (Gx_Void_Node* n = lists.get_head(); n; n = n->next) {
    const auto* l = static_cast<const Gx_Pt_List*>(n->data);
    if (!l) continue;
    for (Gx_Pt_Node* p = l->head; p; p = p->next) {
      minx = std::min(minx, p->pt.x);
      maxx = std::max(maxx, p->pt.x);
      any = true;
    }
  }
  return any;
}

}  // namespace

int ym_read_text_char(const char* text, bool has_big_font, YM_Text_Char& out) {
  out = YM_Text_Char();
  if (!text || !text[0]) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const YM_Text_Font escape_font = has_big_font ? YM_Text_Font::kBig : YM_Text_Font::kMain;
  if (p[0] >= 0x80) {
    if (!p[1]) {  // a lead byte cut by the NUL: one character of its own
      out.code = p[0];
      return 1;
    }
    out.code = p[0] * 256UL + p[1];
    out.font = YM_Text_Font::kBig;
    out.drawn = has_big_font;
    return 2;
  }
  if (p[0] == '%' && p[1] == '%' && p[2]) {
    switch (p[2]) {
      case '%':
        out.code = 37;
        break;
      case 'c':
      case 'C':
        out.code = 8709;
        break;
      case 'd':
      case 'D':
        out.code = 176;
        break;
      case 'p':
      case 'P':
        out.code = 177;
        break;
      default:
        out.code = 0;
        break;
    }
    return 3;
  }
  if (p[0] == '\\' && p[1] && p[2] == '+') {
    const unsigned char k = p[1];
    if ((k == 'M' || k == 'm') && complete(p + 3, 5)) {
      out.code = hex4(p + 4);
      out.font = escape_font;
      return 8;
    }
    if ((k == 'U' || k == 'u') && complete(p + 3, 4)) {
      const unsigned long unit = hex4(p + 3);
      out.code = unit ? unit_to_gbk(unit) : 0;
      out.font = escape_font;
      return 7;
    }
    if (k == 'S' || k == 's') {
      out.code = 0;
      out.font = escape_font;
      return 2;
    }
  }
  out.code = p[0];
  return 1;
}

bool shxtext_to_ptsets(const char* text, const Gx_Pt& base, YM_Text_Style& style,
                       YM_Draw_Lines_Sets* node, Gx_Rect& box, Gx_Pt* corners, double* advance) {
  YM_Font_Library* main = style.font_lib();
  if (!main || !node || !style_is_finite(style)) return false;
  YM_Font_Library* big = style.big_font_lib();
  const bool vertical = (style.font_style() & YM_Text_Style::kVertical) != 0;
  const double height = style.height(), width = style.width_scale();

  // Each glyph is stroked, placed and copied into the line at once, so that its lists
  // are freed while they are still in the cache; the node receives the line at the end.
  Line_Points line;
  Gx_Pt pen(0, 0, 0);
  double run = 0;
  bool any_glyph = false;
  Bounds first;
  if (text) {
    YM_Text_Char ch;
    Gx_Void_List lists;
    std::vector<Gx_Pt> glyph_points;
    std::vector<int> glyph_counts;
    for (const char* at = text;;) {
      const int used = ym_read_text_char(at, big != nullptr, ch);
      if (used <= 0) break;
      at += used;
      if (!ch.drawn) continue;
      any_glyph = true;
      YM_Font_Library* font = ch.font == YM_Text_Font::kBig && big ? big : main;
      const Gx_Pt before = pen;
      // A compiled font of the library's own kind strokes into one flat array (no node
      // per point); any other font through its polyline lists.
      auto* shx =
          typeid(*font) == typeid(YM_Shx_Library) ? static_cast<YM_Shx_Library*>(font) : nullptr;
      glyph_points.clear();
      glyph_counts.clear();
      const bool answered = shx ? shx->char_2_points(ch.code, glyph_points, glyph_counts, pen,
                                                     height, width, vertical)
                                : font->char_2_ptlist(ch.code, lists, pen, height, width, vertical);
      double minx, maxx;
      const bool inked = shx ? glyph_box(glyph_points, minx, maxx) : glyph_box(lists, minx, maxx);
      Gx_Vec move(base.x, base.y, 0);
      if (!vertical) {
        if (inked) {
          move.x = base.x + run - minx;
          run += (maxx - minx) + style.column_dist();
        } else if (answered) {
          const double dx = pen.x - before.x, dy = pen.y - before.y;
          run += std::sqrt(dx * dx + dy * dy) + style.column_dist();
        }
      }
      if (shx) {
        line.counts.insert(line.counts.end(), glyph_counts.begin(), glyph_counts.end());
        for (const Gx_Pt& q : glyph_points) {
          const Gx_Pt placed = q + move;
          first.add(placed);
          line.points.push_back(placed);
        }
        continue;
      }
      for (Gx_Void_Node* n = lists.head; n; n = n->next) {
        const auto* l = static_cast<const Gx_Pt_List*>(n->data);
        if (!l) continue;
        line.counts.push_back(l->count);
        for (Gx_Pt_Node* q = l->head; q; q = q->next) {
          const Gx_Pt placed = q->pt + move;
          first.add(placed);
          line.points.push_back(placed);
        }
      }
      free_lists(lists);
    }
  }
  if (advance) *advance = std::sqrt(pen.x * pen.x + pen.y * pen.y);
  if (!any_glyph || line.points.empty()) return false;

  if (corners) first.corners(corners);
  Bounds last = first;
  if (lay_out(line, corners, base, style, vertical)) {
    last = Bounds();
    for (const Gx_Pt& p : line.points) last.add(p);
  }
  if (!last.finite() || !corners_finite(corners)) return false;
  box = last.rect();
  node->adopt(std::move(line.counts), std::move(line.points));
  return true;
}

// ---- TrueType ---------------------------------------------------------------------------------

bool ym_ttf_face_name(const char* file_name, char* face, int size) {
  if (!face || size < 1) return false;
  face[0] = 0;
  if (!file_name || !file_name[0]) return false;
  const bool is_file = is_file_ext(file_name, "TTF") || is_file_ext(file_name, "TTC") ||
                       is_file_ext(file_name, "OTF") || is_file_ext(file_name, "OTC");
  if (!is_file) {
    std::snprintf(face, static_cast<std::size_t>(size), "%s", file_name);
    return true;
  }
  const char* wanted = get_fname_by_pathstr(file_name);
  if (!wanted) wanted = file_name;
  static const char* const kTables[] = {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                                        "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts"};
  for (const char* table : kTables) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, table, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    bool found = false;
    for (DWORD i = 0; !found; ++i) {
      char name[256] = {}, data[256] = {};
      DWORD name_size = sizeof name, data_size = sizeof data, type = 0;
      const LSTATUS rc = RegEnumValueA(key, i, name, &name_size, nullptr, &type,
                                       reinterpret_cast<LPBYTE>(data), &data_size);
      if (rc == ERROR_NO_MORE_ITEMS) break;
      if (rc != ERROR_SUCCESS) continue;
      data[sizeof data - 1] = 0;
      name[sizeof name - 1] = 0;
      const char* file = get_fname_by_pathstr(data);
      if (!file) file = data;
      if (strcasecmp(file, wanted) != 0) continue;
      // The first face: up to " & " or " (".
      std::size_t n = std::strlen(name);
      if (const char* amp = std::strstr(name, " & ")) n = std::min(n, std::size_t(amp - name));
      if (const char* par = std::strstr(name, " (")) n = std::min(n, std::size_t(par - name));
      n = std::min(n, static_cast<std::size_t>(size - 1));
      std::memcpy(face, name, n);
      face[n] = 0;
      found = n > 0;
    }
    RegCloseKey(key);
    if (found) return true;
  }
  return false;
}

namespace {

// A face of the text: its GDI font on the screen DC, made once per call.
struct Ttf_Face {
  HFONT font = nullptr;
  ~Ttf_Face() {
    if (font) DeleteObject(font);
  }
};

HFONT make_face(const YM_Font_Library* lib, DWORD charset) {
  char face[LF_FACESIZE] = {};
  if (lib) ym_ttf_face_name(lib->file_name(), face, LF_FACESIZE);
  return CreateFontA(100, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_OUTLINE_PRECIS, 0,
                     PROOF_QUALITY, FF_SWISS, face);
}

// The outline point of a fixed pair, y negated (the outline's y runs up), font units.
Gx_Pt outline_pt(const POINTFX& p) {
  return Gx_Pt(mapFXY(p.x), -mapFXY(p.y), 0);
}

// Appends the samples of a quadratic B-spline run exactly as GetTTPrimQSPLine takes them
// (fonts/ym_ttf_outline.h): the control polygon of the current point and the run's
// points, 2 (count + 1) samples, or 5 per unit of polygon length when that is more (at
// most 20), over the clamped uniform knots of the geometry library's bspline2D; samples
// 2 to m are appended. Evaluated here without point lists or scratch allocations, since
// every run of every glyph passes through it.
void sample_qspline(const Gx_Pt& start, const POINTFX* pts, int count, std::vector<Gx_Pt>& ctrl,
                    std::vector<Gx_Pt>& out) {
  const int n = count + 1;
  ctrl.resize(static_cast<std::size_t>(n));
  ctrl[0] = start;
  double length = 0;
  for (int i = 0; i < count; ++i) {
    ctrl[i + 1] = outline_pt(pts[i]);
    length += std::hypot(ctrl[i + 1].x - ctrl[i].x, ctrl[i + 1].y - ctrl[i].y);
  }
  const double t = length * 5.0;
  int m = 2 * n;
  if (t >= 2.0 * n) m = static_cast<int>(std::min(std::trunc(t), 20.0));
  const int p = std::min(2, n - 1);
  // Clamped uniform knots: p + 1 zeros, 1 .. n - p - 1, p + 1 times n - p. Knot spans are
  // whole numbers (1 or 2 for the differences used below), so the divisions are exact
  // multiplications by 1 or 1/2; all weights are 1 and need no division.
  const auto knot = [n, p](int i) { return i <= p ? 0 : i >= n ? n - p : i - p; };
  const double end = n - p;
  const double step = end / (m - 1);
  int k = p;
  for (int j = 2; j < m; ++j) {
    const double u = step * (j - 1);
    while (k < n - 1 && u >= knot(k + 1)) ++k;
    Gx_Pt d[3];
    for (int i = 0; i <= p; ++i) d[i] = ctrl[static_cast<std::size_t>(i + k - p)];
    for (int r = 1; r <= p; ++r) {
      for (int i = p; i >= r; --i) {
        const int at = i + k - p;
        const int den = knot(at + p - r + 1) - knot(at);
        const double a = den > 0 ? (u - knot(at)) * (den == 1 ? 1.0 : 0.5) : 0.0;
        d[i].x = (1 - a) * d[i - 1].x + a * d[i].x;
        d[i].y = (1 - a) * d[i - 1].y + a * d[i].y;
      }
    }
    out.push_back(Gx_Pt(d[p].x, d[p].y, 0));
  }
  out.push_back(ctrl[static_cast<std::size_t>(n - 1)]);
}

// Appends the contours of one native outline buffer to the line, points scaled by k;
// every read stays inside the buffer and its polygon. minx and maxx grow by the points.
void read_outline(const unsigned char* buf, std::size_t size, double k, Line_Points& line,
                  std::vector<POINTFX>& pts, std::vector<Gx_Pt>& ctrl, double& minx, double& maxx) {
  std::vector<Gx_Pt>& out = line.points;
  std::size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= size) {
    TTPOLYGONHEADER head;
    std::memcpy(&head, buf + at, sizeof head);
    if (head.dwType != TT_POLYGON_TYPE || head.cb < sizeof head || head.cb > size - at) break;
    const std::size_t end = at + head.cb;
    // The contour is read in font units straight into the line, then scaled in place.
    const std::size_t first = out.size();
    const Gx_Pt start = outline_pt(head.pfxStart);
    out.push_back(start);
    std::size_t c = at + sizeof head;
    constexpr std::size_t kCurveHead = 2 * sizeof(WORD);
    while (c + kCurveHead <= end) {
      WORD type = 0, count = 0;
      std::memcpy(&type, buf + c, sizeof type);
      std::memcpy(&count, buf + c + sizeof type, sizeof count);
      const std::size_t bytes = kCurveHead + std::size_t(count) * sizeof(POINTFX);
      if (bytes > end - c) break;
      if (count) {
        pts.resize(count);
        std::memcpy(pts.data(), buf + c + kCurveHead, count * sizeof(POINTFX));
        if (type == TT_PRIM_QSPLINE) {
          const Gx_Pt current = out.back();
          sample_qspline(current, pts.data(), count, ctrl, out);
        } else if (type == TT_PRIM_LINE || type == TT_PRIM_CSPLINE) {
          for (const POINTFX& q : pts) out.push_back(outline_pt(q));
        }
      }
      c += bytes;
    }
    if (!same_point(out.back(), start)) out.push_back(start);
    line.counts.push_back(static_cast<int>(out.size() - first));
    for (std::size_t i = first; i < out.size(); ++i) {
      Gx_Pt& q = out[i];
      q.x *= k;
      q.y *= k;
      minx = std::min(minx, q.x);
      maxx = std::max(maxx, q.x);
    }
    at = end;
  }
}

}  // namespace

bool ttftext_to_ptsets(const char* text, const Gx_Pt& base, YM_Text_Style& style,
                       YM_Draw_Lines_Sets* node, Gx_Rect& box) {
  return ttftext_to_ptsets(text, base, style, node, box, nullptr, nullptr);
}

bool ttftext_to_ptsets(const char* text, const Gx_Pt& base, YM_Text_Style& style,
                       YM_Draw_Lines_Sets* node, Gx_Rect& box, Gx_Pt* corners, double* advance) {
  if (!text || !node || !style.font_lib() || !style_is_finite(style)) return false;
  const YM_Font_Library* main = style.font_lib();
  const YM_Font_Library* big =
      style.big_font_lib() && style.big_font_lib()->font_type() == YM_Font_Library::kTtfFont
          ? style.big_font_lib()
          : main;
  const double k = 0.01 * style.height();

  HDC dc = GetDC(nullptr);
  if (!dc) return false;
  Ttf_Face one_byte, two_byte;
  MAT2 identity{};
  identity.eM11 = FloatToFixed(1.0);
  identity.eM22 = FloatToFixed(1.0);

  Line_Points line;
  std::vector<unsigned char> buffer;
  std::vector<POINTFX> runs;
  std::vector<Gx_Pt> ctrl;
  double run = 0;
  const std::size_t len = std::strlen(text);
  // The bounds of the upright line, taken as each glyph's points are placed (while they
  // are still in cache) rather than in a second walk over the whole line.
  Bounds first;
  bool sampled = false;
  for (const auto* at = reinterpret_cast<const unsigned char*>(text); *at;) {
    // Room for the rest of the line at the rate of points per byte seen so far (a quarter
    // more, at most 256 points a byte, a bounded step at a time), taken once the first bytes give a
    // fair rate and again whenever the room left would not hold a large glyph: a long line is then
    // moved a few times instead of doubling its way up from the first glyph's guess, each
    // time into new pages. Room reserved but never filled is never touched.
    constexpr std::size_t kGlyphRoom = 4096;
    constexpr std::size_t kSampleBytes = 512;
    constexpr std::size_t kMaxStep = std::size_t(1) << 24;  // points more than twice the size
    const auto used = static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(text));
    if (!line.points.empty() && (line.points.capacity() - line.points.size() < kGlyphRoom ||
                                 (!sampled && used >= kSampleBytes))) {
      sampled = true;
      const std::size_t size = line.points.size();
      const std::size_t rate = std::min<std::size_t>(size / used + 1, 256);
      const std::size_t rest = (len - used) * rate;
      line.points.reserve(size + std::min(rest + rest / 4, 2 * size + kMaxStep) + kGlyphRoom);
    }
    // The outlines are asked by GBK code: a lead byte and its trail byte make one code
    // (the big font's face), any other byte its own (a lead byte cut by the NUL too). The
    // escape codes of the stroke fonts are not read here.
    const bool wide = at[0] >= 0x80 && at[1];
    const unsigned long code = wide ? at[0] * 256UL + at[1] : at[0];
    at += wide ? 2 : 1;
    Ttf_Face& face = wide ? two_byte : one_byte;
    if (!face.font)
      face.font = wide ? make_face(big, GB2312_CHARSET) : make_face(main, DEFAULT_CHARSET);
    if (!face.font) continue;
    ym_win::SelectedObject selected(dc, face.font);
    GLYPHMETRICS gm{};
    const DWORD need =
        GetGlyphOutlineA(dc, static_cast<UINT>(code), GGO_NATIVE, &gm, 0, nullptr, &identity);
    if (need == GDI_ERROR) continue;
    const std::size_t start = line.points.size();
    double minx = 1e300, maxx = -1e300;
    if (need > 0) {
      buffer.assign(need, 0);
      const DWORD got = GetGlyphOutlineA(dc, static_cast<UINT>(code), GGO_NATIVE, &gm, need,
                                         buffer.data(), &identity);
      if (got != GDI_ERROR && got > 0) {
        read_outline(buffer.data(), std::min<std::size_t>(got, need), k, line, runs, ctrl, minx,
                     maxx);
      }
    }
    if (start == 0 && !line.points.empty()) {
      // Room for the whole line at the first glyph's rate (at most 256 points a byte and
      // 4M points in all), so that long lines are copied less while they grow.
      constexpr std::size_t kMaxReserve = std::size_t(1) << 22;
      const auto used = static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(text));
      const std::size_t rate = std::min<std::size_t>(line.points.size() / used + 1, 256);
      line.points.reserve(std::min(rate * (len + 1), kMaxReserve));
      line.counts.reserve(std::min(len * 4, kMaxReserve));
    }
    if (line.points.size() > start) {
      const Gx_Vec move(base.x + run - minx, base.y, 0);
      for (std::size_t i = start; i < line.points.size(); ++i) {
        line.points[i] = line.points[i] + move;
        first.add(line.points[i]);
      }
      run += gm.gmBlackBoxX * k + style.column_dist();
    } else {
      run += gm.gmCellIncX * k + style.column_dist();
    }
  }
  ReleaseDC(nullptr, dc);
  if (advance) *advance = run;
  if (line.points.empty()) return false;

  // Lay out upright (y up), then hand the line back reflected in its base line, as the
  // outline's downward y axis gives it. Without a layout step the points stay as read.
  if (corners) {
    // The corners of the upright line, reflected like the points.
    Bounds up;
    up.add(Gx_Pt(first.minx, 2 * base.y - first.maxy, 0));
    up.add(Gx_Pt(first.maxx, 2 * base.y - first.miny, 0));
    up.corners(corners);
  }
  Bounds last = first;
  if (lays_out(style, false)) {
    const auto flip = [&](const Gx_Pt& p) { return Gx_Pt(p.x, 2 * base.y - p.y, p.z); };
    map_all(line, nullptr, flip);  // the corners are upright already
    lay_out(line, corners, base, style, false);
    map_all(line, corners, flip);
    last = Bounds();
    for (const Gx_Pt& p : line.points) last.add(p);
  } else if (corners) {
    for (int i = 0; i < 4; ++i) corners[i] = Gx_Pt(corners[i].x, 2 * base.y - corners[i].y, 0);
  }
  if (!last.finite() || !corners_finite(corners)) return false;
  box = last.rect();
  node->adopt(std::move(line.counts), std::move(line.points));
  return true;
}

/*
 * Turns page, grid, ruler, icon and mouse-mark settings into GDI lines and text. The helpers
 * clamp, convert and format numbers; the painting methods build points in drawing units and
 * multiply them by T, except for the screen grid, which is laid out in pixels. draw picks the icon
 * and one of the two grids from the active operation's switches. draw_rule also works backwards,
 * inverting T to learn which coordinates the window edges show. The mouse marks carry state
 * between calls: last_mark_x, last_mark_y and marks_drawn have to agree with what is on the
 * surface, or erasing fails.
 */
#include "view/ym_coor_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_env.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/user.h"
#include "view/ym_draw_render.h"

namespace {

// Font precisions the painter asks for (stroke output and clipping).
constexpr DWORD kOutStrokePrecis = 3;
constexpr DWORD kClipStrokePrecis = 2;
constexpr DWORD kDraftQuality = 1;
// The pitch and family argument of CreateFontA takes both flags in one value, so they are combined
// with a bitwise or.
constexpr DWORD kModernFixedPitch = FF_MODERN | FIXED_PITCH;  // 0x31

constexpr COLORREF kIconColor = 0xAAAAAA;
constexpr COLORREF kPageColor = 0x888888;
constexpr COLORREF kGridColor = 0xAAAAAA;
constexpr int kShadowPixels = 5;
// The white ruler bands and the mouse marks span this many pixels from the window edge.
constexpr int kMarkBand = 20;

// Device coordinates beyond this are far outside any surface; clamping keeps the
// conversion to int defined for huge pan offsets and non-finite input.
constexpr double kPixelLimit = 16777216.0;  // 2^24

// Tick counters are clamped to this magnitude so that i * step and the tick tests stay
// exact integer arithmetic.
constexpr double kCounterLimit = 4611686018427387904.0;  // 2^62

// Truncates toward zero to a pixel, clamped; NaN gives 0.
int to_px(double v) {
  // NaN is unequal to itself. It has to leave here, since std::clamp would pass it through and
  // casting it to int is undefined.
  if (!(v == v)) return 0;
  v = std::clamp(v, -kPixelLimit, kPixelLimit);
  return static_cast<int>(v);
}

// Truncates x / step toward zero to a tick counter, clamped.
std::int64_t to_counter(double v) {
  if (!(v == v)) return 0;
  // The limit is a power of two, so it is exact as a double and fits the integer type: 3.9 gives
  // 3, -3.9 gives -3 and 1e300 gives 2^62.
  v = std::clamp(v, -kCounterLimit, kCounterLimit);
  return static_cast<std::int64_t>(v);
}

// Integer part of a grid spacing for the world grids; below 1 (and NaN) is taken as 1.
long grid_step(double spacing) {
  // Written as a negated comparison so that NaN fails it too. The result is at least 1, which
  // draw_grid relies on when it divides the page size by it; 2.7 gives 2.
  if (!(spacing >= 1.0)) return 1;
  if (spacing >= 1e18) return 1000000000000000000L;
  return static_cast<long>(spacing);
}

// Formats v with `decimals` digits after the point in the C locale into buf (NUL-ended);
// when fixed notation does not fit, six significant digits in general notation. Answers
// the length.
int format_number(char* buf, int size, double v, int decimals) {
  // std::to_chars writes no terminator, so one byte is held back for the NUL.
  char* end = buf + size - 1;
  auto r = std::to_chars(buf, end, v, std::chars_format::fixed, decimals);
  // A value such as 1e70 needs 71 digits in fixed notation and overflows the rulers' 64-byte
  // buffer; general notation gives 1e+70 instead.
  if (r.ec != std::errc()) r = std::to_chars(buf, end, v, std::chars_format::general, 6);
  if (r.ec != std::errc()) {
    buf[0] = '\0';
    return 0;
  }
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - buf);
}

// Needs no fallback notation: a 64-bit long takes at most 20 characters with its sign, and the
// callers pass 32 bytes. On failure the text is empty and the length 0, which text_out skips.
int format_long(char* buf, int size, long v) {
  auto r = std::to_chars(buf, buf + size - 1, v);
  if (r.ec != std::errc()) {
    buf[0] = '\0';
    return 0;
  }
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - buf);
}

// The label font: made here, selected and deleted through ym_win::ScopedFont.
HFONT make_font(int height, int escapement, const char* face) {
  // Escapement is in tenths of a degree, so 900 turns the text a quarter turn counterclockwise. A
  // width of 0 lets GDI choose one to suit the height.
  return CreateFontA(height, 0, escapement, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     kOutStrokePrecis, kClipStrokePrecis, kDraftQuality, kModernFixedPitch, face);
}

void text_out(HDC hdc, int x, int y, const char* text, int length) {
  if (length > 0) TextOutA(hdc, x, y, text, length);
}

// The built-in axis icon: a Y arrow, an X arrow and the letters X, Y and W.
constexpr int kIconSizes[YM_Coor_Lines::kIconPolylineCount] = {7, 7, 2, 2, 3, 2, 5};
// The points lie in the order of kIconSizes, whose entries add up to 28 (7+7+2+2+3+2+5); W, for
// example, starts at index 23. Neither arrow repeats its first point: the Y arrow's open base is
// drawn by the last segment of the X arrow, and the X arrow's open end by the first segment of the
// Y arrow.
constexpr Gx_Pt kIconPoints[YM_Coor_Lines::kIconPointCount] = {
    // Y arrow
    {0, 0},
    {0, 41.74},
    {-3.8, 41.74},
    {8.23, 53.76},
    {20.8, 41.74},
    {16.46, 41.74},
    {16.46, 0},
    // X arrow
    {0, 16.46},
    {41.74, 16.46},
    {41.74, 20.26},
    {53.76, 8.23},
    {41.74, -4.43},
    {41.74, 0},
    {0, 0},
    // letter X
    {42.24, 12.0},
    {34.83, 4.4},
    {43.04, 4.4},
    {36.0, 12.0},
    // letter Y
    {5.68, 45.4},
    {8.61, 42.45},
    {12.13, 45.38},
    {8.61, 37.77},
    {8.61, 42.45},
    // letter W
    {5.135, 26.52},
    {5.14, 18.09},
    {8.77, 21.92},
    {13.15, 19.0},
    {13.15, 26.62}};

// The ruler's tick step and label decimals for K drawing units per tick.
struct Rule_Ladder {
  double step;
  int decimals;
};
Rule_Ladder rule_ladder(double K) {
  // Above 1 the step is K rounded to a whole number: 2.5 gives 3 and 1.2 gives 1.
  if (K > 1.0) return {std::trunc(K + 0.5), 0};
  double t = std::trunc(10.0 * K);
  // Adding 1 after truncating moves to the next tenth, so the step is not finer than K: K = 0.5
  // gives 0.6. The finer rungs below work the same way, down to a smallest step of 0.001.
  if (t >= 1.0) return {(t + 1.0) * 0.1, 0};
  t = std::trunc(100.0 * K);
  if (t >= 1.0) return {(t + 1.0) * 0.01, 1};
  t = std::trunc(1000.0 * K);
  if (t >= 1.0) return {(t + 1.0) * 0.001, 2};
  return {0.001, 2};
}

// Tick length for counter i: long every 10, middle every 5, else short.
long tick_length(std::int64_t i, long short_tick, long middle_tick, long long_tick) {
  // The remainder of a negative multiple is also 0, so -10 and -5 get the same lengths as 10 and
  // 5. The test for 10 must come first because such counters are multiples of 5 as well.
  if (i % 10 == 0) return long_tick;
  if (i % 5 == 0) return middle_tick;
  return short_tick;
}

// Counter range [lo, hi) of the ticks between drawing coordinates a and b, at most `cap`
// long.
void counter_range(double a, double b, double step, std::int64_t cap, std::int64_t& lo,
                   std::int64_t& hi) {
  // Truncation is toward zero: a = -35 and b = 120 with step 10 give counters -3 and 12. Sorting
  // them lets callers pass an axis whose coordinates fall across the screen, as ya and yb do when
  // y points up.
  const std::int64_t i0 = to_counter(a / step);
  const std::int64_t i1 = to_counter(b / step);
  lo = std::min(i0, i1);
  hi = std::max(i0, i1);
  // Keeps the low end and drops ticks from lo + cap on, which bounds the loops in draw_rule.
  if (hi - lo > cap) hi = lo + cap;
}

}  // namespace

// The built-in tables are copied to the heap because free_icon_ applies delete[] to whatever the
// fields hold, be it these arrays or ones a host put there.
YM_Coor_Lines::YM_Coor_Lines() {
  icon_points = new Gx_Pt[kIconPointCount];
  std::copy(std::begin(kIconPoints), std::end(kIconPoints), icon_points);
  icon_sizes = new int[kIconPolylineCount];
  std::copy(std::begin(kIconSizes), std::end(kIconSizes), icon_sizes);
  icon_count = kIconPolylineCount;
}

// The two icon pointers are left out of the list on purpose: copying them would make two objects
// delete the same arrays. copy_icon_from_ fills them in the body.
YM_Coor_Lines::YM_Coor_Lines(const YM_Coor_Lines& other)
    : mode(other.mode),
      icon_count(other.icon_count),
      hwnd(other.hwnd),
      page_height(other.page_height),
      page_width(other.page_width),
      row_spacing(other.row_spacing),
      column_spacing(other.column_spacing),
      paper_width(other.paper_width),
      paper_height(other.paper_height),
      mark_color(other.mark_color),
      rule_width(other.rule_width),
      pixels_per_tick(other.pixels_per_tick),
      font_height(other.font_height),
      short_tick(other.short_tick),
      middle_tick(other.middle_tick),
      long_tick(other.long_tick),
      text_color(other.text_color),
      line_color(other.line_color),
      last_mark_x(other.last_mark_x),
      last_mark_y(other.last_mark_y),
      marks_drawn(other.marks_drawn) {
  mark_points[0] = other.mark_points[0];
  mark_points[1] = other.mark_points[1];
  copy_icon_from_(other);
}

YM_Coor_Lines& YM_Coor_Lines::operator=(const YM_Coor_Lines& other) {
  // Without this test a self-assignment would free the very arrays that copy_icon_from_ is about
  // to read.
  if (this == &other) return *this;
  free_icon_();
  mode = other.mode;
  icon_count = other.icon_count;
  hwnd = other.hwnd;
  page_height = other.page_height;
  page_width = other.page_width;
  row_spacing = other.row_spacing;
  column_spacing = other.column_spacing;
  paper_width = other.paper_width;
  paper_height = other.paper_height;
  mark_color = other.mark_color;
  rule_width = other.rule_width;
  pixels_per_tick = other.pixels_per_tick;
  font_height = other.font_height;
  short_tick = other.short_tick;
  middle_tick = other.middle_tick;
  long_tick = other.long_tick;
  text_color = other.text_color;
  line_color = other.line_color;
  last_mark_x = other.last_mark_x;
  last_mark_y = other.last_mark_y;
  mark_points[0] = other.mark_points[0];
  mark_points[1] = other.mark_points[1];
  marks_drawn = other.marks_drawn;
  copy_icon_from_(other);
  return *this;
}

YM_Coor_Lines::~YM_Coor_Lines() {
  free_icon_();
  marks_drawn = false;
}

// Overwrites the pointers without deleting them, so the caller must have freed the old arrays or
// have none yet. If the source lacks sizes, both stay null and draw_coor paints nothing.
void YM_Coor_Lines::copy_icon_from_(const YM_Coor_Lines& other) {
  icon_points = nullptr;
  icon_sizes = nullptr;
  // The source's arrays hold icon_count sizes and their sum of points.
  const long count = other.icon_sizes ? std::max(other.icon_count, 0L) : 0L;
  long points = 0;
  if (count > 0) {
    icon_sizes = new int[count];
    for (long i = 0; i < count; ++i) {
      icon_sizes[i] = other.icon_sizes[i];
      // Sizes of zero or less add no points, matching draw_coor, which skips such polylines
      // without advancing its offset.
      if (icon_sizes[i] > 0) points += icon_sizes[i];
    }
  }
  if (points > 0 && other.icon_points) {
    icon_points = new Gx_Pt[points];
    std::copy(other.icon_points, other.icon_points + points, icon_points);
  }
}

// The pointers are nulled so that a second call is harmless and draw_coor sees that there is no
// icon. icon_count keeps its value, so it alone does not prove that arrays exist.
void YM_Coor_Lines::free_icon_() {
  delete[] icon_points;
  icon_points = nullptr;
  delete[] icon_sizes;
  icon_sizes = nullptr;
}

// The lengths come in the order long, middle, short, the reverse of the fields' order in the
// class. Values are stored unchecked; draw_rule clamps the lengths and the font height, and paints
// no ticks when tick_pixels is below 1.
void YM_Coor_Lines::SetRulePara(long /*unused*/, long text, long line, long height, long long_len,
                                long middle_len, long short_len, long tick_pixels) {
  text_color = text;
  line_color = line;
  font_height = height;
  long_tick = long_len;
  middle_tick = middle_len;
  short_tick = short_len;
  pixels_per_tick = tick_pixels;
}

void YM_Coor_Lines::SetMouseLineColor(long color) {
  mark_color = color;
}

// Meant for when the surface has been repainted and the marks are gone. Leaving marks_drawn set
// would make the next draw_mouse_line invert the old place again and bring the stale marks back.
void YM_Coor_Lines::delet_mouse_res() {
  marks_drawn = false;
}

// ---- view forms --------------------------------------------------------------------------

void YM_Coor_Lines::draw(HDC hdc, const Gx_Tran& T, YM_Draw_Render& view) {
  draw(hdc, T, view.drw_rect());
}

void YM_Coor_Lines::draw_coor(HDC hdc, const Gx_Tran& T, YM_Draw_Render& view) {
  draw_coor(hdc, T, view.drw_rect());
}

void YM_Coor_Lines::draw_grid(HDC hdc, const Gx_Tran& T, YM_Draw_Render& /*view*/) {
  draw_grid(hdc, T);
}

void YM_Coor_Lines::draw_grid_screen(HDC hdc, YM_Draw_Render& /*view*/) {
  draw_grid_screen(hdc);
}

void YM_Coor_Lines::draw_rule(HDC hdc, const Gx_Tran& T, YM_Draw_Render& /*view*/) {
  draw_rule(hdc, T);
}

// ---- icon and grids ----------------------------------------------------------------------

void YM_Coor_Lines::draw(HDC hdc, const Gx_Tran& T, const Gx_Rect& visible) {
  if (!g_active_operation) return;
  const YM_System_Setting& s = g_active_operation->settings();
  if (s.get_bool_val(ym_switch_key::kAxisIcon)) draw_coor(hdc, T, visible);
  // The page grid takes precedence: with both switches on, the screen grid is not drawn.
  if (s.get_bool_val(ym_switch_key::kGrid)) {
    draw_grid(hdc, T);
  } else if (s.get_bool_val(ym_switch_key::kScreenGrid)) {
    draw_grid_screen(hdc);
  }
}

void YM_Coor_Lines::draw_coor(HDC hdc, const Gx_Tran& T, const Gx_Rect& V) {
  if (!hdc || icon_count <= 0 || !icon_points || !icon_sizes) return;
  // S scales by 2 / k and T then by k, which leaves 2 pixels per icon unit. At k = 4 an icon unit
  // becomes 0.5 drawing units and then 2 pixels.
  double k = T.scale();
  if (!(k > 0.0) || !std::isfinite(k)) k = 1.0;
  // One icon unit shows as 2 pixels whatever the zoom.
  const Gx_Tran S = scale_transf(20.0 / (k * 10.0));

  bool y_in;
  if (g_y_dir) {
    // With g_y_dir set, the box must have its smaller y in rb and its larger in lt; otherwise
    // either order is accepted.
    y_in = V.rb.y <= 0.0 && 0.0 <= V.lt.y;
  } else {
    y_in = std::min(V.lt.y, V.rb.y) <= 0.0 && 0.0 <= std::max(V.lt.y, V.rb.y);
  }
  const bool origin_visible = V.lt.x <= 0.0 && 0.0 <= V.rb.x && y_in;
  Gx_Tran M;
  if (origin_visible) {
    M = S * T;
  } else {
    // 10 pixels inside the lower-left corner of the visible box.
    const double u = T.inverse().scale();
    // Points multiply from the left, so the factors act in reading order: size the icon, move it
    // to the corner, then map to the screen. u is drawing units per pixel; at scale 4 it is 0.25,
    // and the 10 pixels become 2.5 units.
    M = S * translate_transf(V.lt.x + 10.0 * u, V.rb.y + 10.0 * u, 0.0) * T;
  }

  ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 2, kIconColor));
  // The built-in polylines have at most 7 points and fit here. The vector serves longer ones from
  // a host and, being outside the loop, reuses its storage.
  POINT local[16];
  std::vector<POINT> big;
  long offset = 0;
  for (long n = 0; n < icon_count; ++n) {
    const int size = icon_sizes[n];
    if (size <= 0) continue;
    POINT* pts = local;
    if (size > 16) {
      big.resize(static_cast<std::size_t>(size));
      pts = big.data();
    }
    for (int j = 0; j < size; ++j) {
      const Gx_Pt p = icon_points[offset + j] * M;
      pts[j].x = to_px(p.x);
      pts[j].y = to_px(p.y);
    }
    Polyline(hdc, pts, size);
    offset += size;
  }
}

void YM_Coor_Lines::draw_grid(HDC hdc, const Gx_Tran& T) {
  if (!hdc) return;
  const long h = page_height;
  const long w = page_width;
  const long r = grid_step(row_spacing);
  const long c = grid_step(column_spacing);
  const double hd = static_cast<double>(h);
  const double wd = static_cast<double>(w);

  if (mode == 0 || mode == 1) {
    if (!g_y_dir && g_x_dir) {
      // A 5-pixel shadow along the right and the lower edge of a page shown with x to
      // the right and y downward.
      ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, kPageColor));
      const Gx_Pt wh = Gx_Pt(wd, hd) * T;
      // The shifts follow the transform, so the shadow stays 5 pixels wide at any zoom. A 50 by 50
      // page at scale 4 with its origin at pixel (0, 0) gets the strips (200,5)-(205,200) and
      // (5,200)-(205,205).
      Gx_Pt a = Gx_Pt(wd, 0.0) * T;
      a.y += kShadowPixels;
      Gx_Pt b = wh;
      b.x += kShadowPixels;
      api_ym_draw_rect(hdc, a, b, 0.0, 1, kPageColor);
      Gx_Pt a2 = Gx_Pt(0.0, hd) * T;
      a2.x += kShadowPixels;
      Gx_Pt b2 = wh;
      b2.x += kShadowPixels;
      b2.y += kShadowPixels;
      api_ym_draw_rect(hdc, a2, b2, 0.0, 1, kPageColor);
    }
    ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 2, kPageColor));
    // Drawn after the shadow so that the page outline lies on top where they touch.
    api_ym_draw_rect(hdc, Gx_Pt(0.0, 0.0) * T, Gx_Pt(wd, hd) * T, 0.0, 0, 0xFFFFFF);
  }

  if (mode == 1) {
    {
      ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, kGridColor));
      // Stops short of the page's far edge, which gets its own black pen below. With h = 50 and r
      // = 10 the grey lines fall at 0 to 40.
      for (long k = 0; k < h / r; ++k) {
        const double y = static_cast<double>(k * r);
        api_ym_draw_line(hdc, Gx_Pt(0.0, y) * T, Gx_Pt(wd, y) * T);
      }
    }
    {
      ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, 0x000000));
      api_ym_draw_line(hdc, Gx_Pt(0.0, hd) * T, Gx_Pt(wd, hd) * T);
    }
    {
      ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, kGridColor));
      for (long k = 0; k < w / c; ++k) {
        const double x = static_cast<double>(k * c);
        api_ym_draw_line(hdc, Gx_Pt(x, 0.0) * T, Gx_Pt(x, hd) * T);
      }
    }
    {
      ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, 0x000000));
      api_ym_draw_line(hdc, Gx_Pt(wd, 0.0) * T, Gx_Pt(wd, hd) * T);
    }
  } else if (mode == 2) {
    // "宋体" in GBK.
    static const char kSongTi[] = "\xCB\xCE\xCC\xE5";
    ym_win::ScopedFont font(hdc, make_font(16, 0, kSongTi));
    // Transparent text of one colour and alignment until the end of the scope.
    ym_win::SavedBkMode text_mode(hdc, TRANSPARENT);
    ym_win::SavedTextColor text_ink(hdc, kGridColor);
    ym_win::SavedTextAlign text_align(hdc, TA_RIGHT);
    ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, kGridColor));
    char buf[32];
    auto row = [&](long y_value) {
      const double y = static_cast<double>(y_value);
      const Gx_Pt a = Gx_Pt(0.0, y) * T;
      api_ym_draw_line(hdc, a, Gx_Pt(wd, y) * T);
      // format_long fills buf while the arguments are evaluated, before text_out runs, so the one
      // buffer can serve every label. Right alignment makes the number end at the line's starting
      // point.
      text_out(hdc, to_px(a.x), to_px(a.y - 5.0), buf, format_long(buf, sizeof buf, y_value));
    };
    auto column = [&](long x_value) {
      const double x = static_cast<double>(x_value);
      const Gx_Pt a = Gx_Pt(x, 0.0) * T;
      api_ym_draw_line(hdc, a, Gx_Pt(x, hd) * T);
      text_out(hdc, to_px(a.x + 5.0), to_px(a.y - 15.0), buf,
               format_long(buf, sizeof buf, x_value));
    };
    for (long k = 0; k < h / r; ++k) row(k * r);
    // The loop ends before h, so the far edge is added here with its own label; column(w) does the
    // same for the other axis.
    row(h);
    for (long k = 0; k < w / c; ++k) column(k * c);
    column(w);
  }
}

void YM_Coor_Lines::draw_grid_screen(HDC hdc) {
  if (!hdc || !g_active_operation) return;
  const COLORREF color = static_cast<COLORREF>(
      g_active_operation->settings().get_long_val(ym_long_key::kScreenGridColor));
  ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, color));
  // Here the page size counts cells, not drawing units: 50 columns at a spacing of 10 span 500
  // pixels. The spacings keep their fractions because nothing is divided by them.
  const double right = static_cast<double>(page_width) * column_spacing;
  const double bottom = static_cast<double>(page_height) * row_spacing;
  // Inclusive, because n cells need n + 1 lines to close the grid.
  for (long k = 0; k <= page_height; ++k) {
    const double y = static_cast<double>(k) * row_spacing;
    api_ym_draw_line(hdc, Gx_Pt(0.0, y), Gx_Pt(right, y));
  }
  for (long k = 0; k <= page_width; ++k) {
    const double x = static_cast<double>(k) * column_spacing;
    api_ym_draw_line(hdc, Gx_Pt(x, 0.0), Gx_Pt(x, bottom));
  }
}

// ---- rulers -------------------------------------------------------------------------------

void YM_Coor_Lines::draw_rule(HDC hdc, const Gx_Tran& T) {
  if (!hdc || !hwnd || mode == 2) return;
  RECT R;
  if (!GetClientRect(hwnd, &R)) return;
  // The clamps let these settings narrow to int, and keep g - 2 * lt below within int range as
  // well.
  const int g = static_cast<int>(std::clamp(rule_width, -kMarkBand * 1000L, kMarkBand * 1000L));
  const int fh = static_cast<int>(std::clamp(font_height, -10000L, 10000L));
  const long lt = std::clamp(long_tick, -100000L, 100000L);
  const long mt = std::clamp(middle_tick, -100000L, 100000L);
  const long st = std::clamp(short_tick, -100000L, 100000L);

  // Transparent text of one colour and alignment until the end of the scope.
  ym_win::SavedBkMode text_mode(hdc, TRANSPARENT);
  ym_win::SavedTextColor text_ink(hdc, static_cast<COLORREF>(text_color));
  ym_win::SavedTextAlign text_align(hdc, TA_CENTER | TA_TOP);

  {
    ym_win::ScopedPen white(hdc, CreatePen(PS_SOLID, 1, 0xFFFFFF));
    api_ym_draw_rect(hdc, Gx_Pt(0, 0), Gx_Pt(R.right, kMarkBand), 0.0, 1, 0xFFFFFF);
    api_ym_draw_rect(hdc, Gx_Pt(0, 0), Gx_Pt(kMarkBand, R.bottom), 0.0, 1, 0xFFFFFF);
  }

  const Gx_Tran inv = T.inverse();
  // The corner where the two rulers meet, taken back to drawing units. xa and ya start the two
  // ranges and also serve as the fixed coordinate when ticks are mapped forward again.
  const Gx_Pt corner = Gx_Pt(R.left + g, R.top + g) * inv;
  const double xa = corner.x;
  const double xb = (Gx_Pt(R.right, R.top + g) * inv).x;
  const double ya = corner.y;
  const double yb = (Gx_Pt(R.left + g, R.bottom) * inv).y;

  const COLORREF lc = static_cast<COLORREF>(line_color);
  {
    ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, lc));
    api_ym_draw_line(hdc, Gx_Pt(R.left + g, R.top + g), Gx_Pt(R.right, R.top + g));
    api_ym_draw_line(hdc, Gx_Pt(R.left + g, R.top + g), Gx_Pt(R.left + g, R.bottom));
  }

  // No ticks when none fits, for a bad pixels-per-tick setting or a range that is not
  // finite; the bands and borders stay.
  if (pixels_per_tick < 1) return;
  // N is how many ticks fit at the wanted spacing, and K the drawing units each would cover. A
  // client width of 820 with g = 20 and 10 pixels per tick gives N = 80; at scale 4 those 800
  // pixels show 200 units, so K = 2.5, the step is 3 and ticks stand 12 pixels apart.
  const long N = (static_cast<long>(R.right) - (R.left + g)) / pixels_per_tick;
  if (N <= 0) return;
  const double K = std::fabs(xb - xa) / static_cast<double>(N);
  if (!std::isfinite(K) || !std::isfinite(ya) || !std::isfinite(yb)) return;
  const Rule_Ladder ladder = rule_ladder(K);
  // The step comes from the horizontal range alone and is shared by both rulers, so their
  // numbering matches.
  const double step = ladder.step;
  if (!(step > 0.0) || !std::isfinite(step)) return;

  // A ruler walks at most about one tick per pixel, whatever the pan offset.
  const std::int64_t cap = 2 * static_cast<std::int64_t>(std::max(R.right, R.bottom)) + 16;
  char buf[64];
  // With the defaults, 20 - 2 * 10 puts the labels at the window edge, while long ticks cover the
  // 10 pixels next to the border.
  const int label_offset = static_cast<int>(g - 2 * lt);

  {
    ym_win::ScopedFont f1(hdc, make_font(fh, 0, "Times New Roman"));
    ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, lc));
    std::int64_t lo, hi;
    counter_range(xa, xb, step, cap, lo, hi);
    for (std::int64_t i = lo; i < hi; ++i) {
      // Computed afresh from the counter instead of adding step each time, so rounding errors do
      // not pile up along the ruler.
      const double v = static_cast<double>(i) * step;
      const int sx = to_px((Gx_Pt(v, ya) * T).x);
      if (i % 10 == 0) {
        text_out(hdc, sx, label_offset, buf, format_number(buf, sizeof buf, v, ladder.decimals));
      }
      // Truncation can put the first counter just before the visible range; this drops its tick,
      // and any that would fall on the border.
      if (R.left + g < sx && sx < R.right) {
        const long len = tick_length(i, st, mt, lt);
        api_ym_draw_line(hdc, Gx_Pt(sx, static_cast<double>(g - len)), Gx_Pt(sx, g));
      }
    }
  }
  {
    // The quarter turn makes the numbers run upward, centred on their ticks along the left ruler.
    ym_win::ScopedFont f2(hdc, make_font(fh, 900, "Times New Roman"));
    ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 0, lc));
    std::int64_t lo, hi;
    counter_range(ya, yb, step, cap, lo, hi);
    for (std::int64_t i = lo; i < hi; ++i) {
      const double v = static_cast<double>(i) * step;
      const int sy = to_px((Gx_Pt(xa, v) * T).y);
      if (i % 10 == 0) {
        text_out(hdc, label_offset, sy, buf, format_number(buf, sizeof buf, v, ladder.decimals));
      }
      if (R.top + g < sy && sy < R.bottom) {
        const long len = tick_length(i, st, mt, lt);
        api_ym_draw_line(hdc, Gx_Pt(static_cast<double>(g - len), sy), Gx_Pt(g, sy));
      }
    }
  }
}

// ---- mouse marks --------------------------------------------------------------------------

void YM_Coor_Lines::draw_mark_segments_(HDC hdc, long x, long y) {
  // Within the first 20 pixels the mark would fall in the left ruler's band, so it is left out.
  // Erasing goes through the same test, so a skipped mark is skipped again.
  if (x >= kMarkBand) {
    mark_points[0] = {static_cast<LONG>(x), 0};
    mark_points[1] = {static_cast<LONG>(x), kMarkBand};
    Polyline(hdc, mark_points, 2);
  }
  if (y >= kMarkBand) {
    mark_points[0] = {0, static_cast<LONG>(y)};
    mark_points[1] = {kMarkBand, static_cast<LONG>(y)};
    Polyline(hdc, mark_points, 2);
  }
}

void YM_Coor_Lines::draw_mouse_line(HDC hdc, POINT p) {
  if (!hdc) return;
  {
    ym_win::ScopedPen pen(hdc, CreatePen(PS_SOLID, 1, static_cast<COLORREF>(mark_color)));
    // This mode writes NOT(pixel XOR pen), which undoes itself when repeated with the same pen and
    // points. White 0xFFFFFF under pen 0xFFEE00 becomes 0xFFEE00, and a second pass gives 0xFFFFFF
    // back. A new mark colour therefore has to be set while no marks are showing.
    const int old_rop = SetROP2(hdc, R2_NOTXORPEN);
    // Drawing the previous marks again erases them.
    if (marks_drawn) draw_mark_segments_(hdc, last_mark_x, last_mark_y);
    draw_mark_segments_(hdc, p.x, p.y);
    // SetROP2 answers 0 on failure, in which case there is no earlier mode to restore.
    if (old_rop != 0) SetROP2(hdc, old_rop);
  }
  // Stored only after the old marks were erased, since that step needs the previous point.
  last_mark_x = p.x;
  last_mark_y = p.y;
  marks_drawn = true;
}

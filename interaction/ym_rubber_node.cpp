/*
 * Paints each kind of feedback shape and takes it off the window again. A node copies its pen
 * values from the settings when it is built. Its points and lengths go through device and
 * device_length to become pixels, at each draw or, for splines, once at construction. Colours go
 * through the innermost paint scope, so a caller can make an erase use the colours of the earlier
 * draw. Erasing is a second draw with the same pen, except for text, which puts saved pixels back.
 * Entity and display nodes are held as bare pointers, and refers_to finds the nodes to drop before
 * a target goes.
 */
#include "interaction/ym_rubber_node.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/ym_context.h"
#include "core/ym_object.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_drawable.h"
#include "entities/ym_group.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_spline.h"
#include "platform/win/gdi.h"
#include "view/ym_draw_render.h"

namespace {

// The settings nodes read: the active operation's, else a default record.
const YM_System_Setting& settings() {
  if (const YM_System_Setting* s = ym_active_settings()) return *s;
  static const YM_System_Setting defaults;
  return defaults;
}

const YM_Rubber_Paint* g_paint_scope = nullptr;

POINT device(const Gx_Pt& p, const Gx_Tran& t) {
  const Gx_Pt d = p * t;
  return POINT{ym_device_coord(d.x), ym_device_coord(d.y)};
}

// A device point as the drawing helpers take it (already truncated).
Gx_Pt device_pt(const Gx_Pt& p, const Gx_Tran& t) {
  const POINT d = device(p, t);
  return Gx_Pt(d.x, d.y, 0.0);
}

// A length in pixels, kept finite.
double device_length(double v, const Gx_Tran& t) {
  const double d = std::fabs(v * t.scale());
  // NaN becomes 0, and an infinite or huge length is cut to 1 << 30 (1073741824), which still fits
  // a 32-bit int. A length of 5 at scale 200 passes unchanged as 1000.
  if (!std::isfinite(d)) return std::isnan(d) ? 0.0 : static_cast<double>(1 << 30);
  return d > static_cast<double>(1 << 30) ? static_cast<double>(1 << 30) : d;
}

}  // namespace

// ---- paint context -------------------------------------------------------------------------

YM_Rubber_Paint_Scope::YM_Rubber_Paint_Scope(const YM_Rubber_Paint& paint)
    : previous_(g_paint_scope), paint_(paint) {
  // Scopes form a stack through previous_, so they must end in the reverse order of their
  // construction.
  g_paint_scope = &paint_;
}

YM_Rubber_Paint_Scope::~YM_Rubber_Paint_Scope() {
  g_paint_scope = previous_;
}

YM_Rubber_Paint ym_rubber_current_paint() {
  // A scope wins over the settings: this is how an erase gets the colours of the earlier paint
  // even after the background setting has changed.
  if (g_paint_scope) return *g_paint_scope;
  YM_Rubber_Paint p;
  p.xor_rule = true;
  p.background = settings().get_long_val(ym_long_key::kBackgroundColor);
  p.highlight = settings().get_long_val(ym_long_key::kRubberHighlightColor);
  return p;
}

// ---- base ------------------------------------------------------------------------------------

YM_Rubber_Node::YM_Rubber_Node()
    : pen_style_(settings().get_short_val(ym_short_key::kRubberPenStyle)),
      pen_width_(settings().get_short_val(ym_short_key::kRubberPenWidth)),
      colour_(settings().get_long_val(ym_long_key::kRubberColor)) {}

YM_Rubber_Node::~YM_Rubber_Node() = default;

void YM_Rubber_Node::draw(HDC, const Gx_Tran&) {}

// R2_NOTXORPEN turns a pixel into ~(pen ^ pixel), and the same pen applied twice gives the old
// pixel back, so drawing again is erasing. This holds only with the transform and paint of the
// first draw; a class whose draw uses other operations needs its own erase.
void YM_Rubber_Node::erase(HDC hdc, const Gx_Tran& t) {
  draw(hdc, t);
}

void YM_Rubber_Node::set_prop(int style, int width, long colour) {
  pen_style_ = style;
  pen_width_ = width;
  colour_ = colour;
}

long YM_Rubber_Node::color() const {
  return (~colour_ ^ settings().get_long_val(ym_long_key::kBackgroundColor)) & 0xFFFFFF;
}

long YM_Rubber_Node::highlight_color(long x) const {
  return (~settings().get_long_val(ym_long_key::kRubberHighlightColor) ^ x) & 0xFFFFFF;
}

// Under the XOR rule the pen is mixed so that the background turns into c: for c 0x00FF00 on
// background 0x000000 the pen is 0xFF00FF, and ~(0xFF00FF ^ 0x000000) in 24 bits is 0x00FF00. Over
// pixels of another colour the result differs from c. Without the rule c is used as it stands, cut
// to 24 bits.
long YM_Rubber_Node::pen_color_for(long c) {
  const YM_Rubber_Paint p = ym_rubber_current_paint();
  return p.xor_rule ? ((~c ^ p.background) & 0xFFFFFF) : (c & 0xFFFFFF);
}

// GDI draws the dashed styles only at a width of 1 or less; a wider pen from CreatePen comes out
// solid. Callers keep the returned object in a variable until the shape is drawn, since the pen
// lasts only as long as it does.
ym_win::ScopedPen YM_Rubber_Node::pen(HDC hdc, int style, int width, long colour) {
  return ym_win::ScopedPen(hdc, CreatePen(style, width, static_cast<COLORREF>(colour)));
}

// ---- point, line, rectangle ----------------------------------------------------------------

YM_Rubber_Point::YM_Rubber_Point(Gx_Pt point, short style, short other)
    : point_(point), style_(style), other_(other) {}

void YM_Rubber_Point::draw(HDC hdc, const Gx_Tran& t) {
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  api_ym_draw_point(hdc, device_pt(point_, t), style_, 3, 0);
}

YM_Rubber_Line::YM_Rubber_Line(const Gx_Pt& a, const Gx_Pt& b) : a_(a), b_(b) {}

void YM_Rubber_Line::draw(HDC hdc, const Gx_Tran& t) {
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  api_ym_draw_line(hdc, device_pt(a_, t), device_pt(b_, t));
}

YM_Rubber_Rect::YM_Rubber_Rect(const Gx_Pt& a, const Gx_Pt& b) : a_(a), b_(b) {}

void YM_Rubber_Rect::draw(HDC hdc, const Gx_Tran& t) {
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  api_ym_draw_rect(hdc, device_pt(a_, t), device_pt(b_, t), 0.0, 0, 0xC0C0C0);
}

// ---- lines ----------------------------------------------------------------------------------

YM_Rubber_Lines::YM_Rubber_Lines() = default;

// Takes over pts, which must come from new[]: the destructor frees it, or it is freed at once when
// n is not positive.
YM_Rubber_Lines::YM_Rubber_Lines(Gx_Pt* pts, int n) {
  if (pts && n > 0) {
    pts_ = pts;
    count_ = n;
  } else {
    delete[] pts;
  }
}

YM_Rubber_Lines::YM_Rubber_Lines(Gx_Pt_List& pts, bool closed, const Gx_Pt& cursor) {
  std::vector<Gx_Pt> listed;
  for (Gx_Pt_Node* n = pts.head; n; n = n->next) listed.push_back(n->pt);
  fill_(listed.data(), static_cast<int>(listed.size()), closed, cursor);
}

YM_Rubber_Lines::YM_Rubber_Lines(Gx_Void_List& pts, bool closed, Gx_Pt& cursor) {
  std::vector<Gx_Pt> listed;
  for (Gx_Void_Node* n = pts.head; n; n = n->next)
    if (n->data) listed.push_back(*static_cast<const Gx_Pt*>(n->data));
  fill_(listed.data(), static_cast<int>(listed.size()), closed, cursor);
}

// Lays out the given points, then the cursor, then the first point again when closed: three points
// give 4 vertices open and 5 closed. A single point already gives the two vertices that Polyline
// needs; with none, nothing is stored.
void YM_Rubber_Lines::fill_(const Gx_Pt* first, int n, bool closed, const Gx_Pt& cursor) {
  if (n < 1) return;
  count_ = n + 1 + (closed ? 1 : 0);
  pts_ = new Gx_Pt[static_cast<std::size_t>(count_)];
  for (int i = 0; i < n; ++i) pts_[i] = first[i];
  pts_[n] = cursor;
  if (closed) pts_[n + 1] = first[0];
}

YM_Rubber_Lines::YM_Rubber_Lines(const YM_Rubber_Lines& other)
    : YM_Rubber_Node(other), count_(other.count_) {
  if (other.pts_ && count_ > 0) {
    pts_ = new Gx_Pt[static_cast<std::size_t>(count_)];
    std::copy(other.pts_, other.pts_ + count_, pts_);
  } else {
    count_ = 0;
  }
}

YM_Rubber_Lines& YM_Rubber_Lines::operator=(const YM_Rubber_Lines& other) {
  if (this == &other) return *this;
  YM_Rubber_Lines copy(other);
  YM_Rubber_Node::operator=(other);
  std::swap(pts_, copy.pts_);
  std::swap(count_, copy.count_);
  return *this;
}

YM_Rubber_Lines::~YM_Rubber_Lines() {
  delete[] pts_;
}

void YM_Rubber_Lines::draw(HDC hdc, const Gx_Tran& t) {
  if (!pts_ || count_ <= 0) return;
  std::vector<POINT> dev(static_cast<std::size_t>(count_));
  for (int i = 0; i < count_; ++i) dev[static_cast<std::size_t>(i)] = device(pts_[i], t);
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  Polyline(hdc, dev.data(), count_);
}

// ---- arc, circle, ellipse ---------------------------------------------------------------------

YM_Rubber_Arc::YM_Rubber_Arc(Gx_Pt centre, Gx_Pt start, Gx_Pt third)
    : centre_(centre), radius_((start - centre).length()), start_(start), end_(start) {
  // The third point gives only the direction of the end: centre (0, 0), start (5, 0) and third
  // point (0, 20) give radius 5 and end (0, 5).
  const Gx_Uvec dir(third - centre);
  // A third point on the centre has no direction: the end stays on the start.
  if (dir.length() > 0.0) end_ = centre + dir * radius_;
}

YM_Rubber_Arc::YM_Rubber_Arc(Gx_Pt centre, double radius, Gx_Pt start, Gx_Pt end, int style,
                             int width, long colour)
    : centre_(centre), radius_(radius), start_(start), end_(end) {
  set_prop(style, width, colour);
}

void YM_Rubber_Arc::draw(HDC hdc, const Gx_Tran& t) {
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  const double r = device_length((start_ - centre_).length(), t);
  api_ym_draw_arc(hdc, device_pt(start_, t), device_pt(end_, t), device_pt(centre_, t), r);
}

YM_Rubber_Circle::YM_Rubber_Circle(const Gx_Pt& centre, const Gx_Pt& p)
    : centre_(centre), radius_(ym_device_coord((centre - p).length())) {}

YM_Rubber_Circle::YM_Rubber_Circle(const Gx_Pt& centre, double radius)
    : centre_(centre), radius_(radius) {}

void YM_Rubber_Circle::draw(HDC hdc, const Gx_Tran& t) {
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  api_ym_draw_circle(hdc, device_pt(centre_, t), device_length(radius_, t), 0);
}

YM_Rubber_Ellipse::YM_Rubber_Ellipse(Gx_Pt centre, double major, double minor, double rotation,
                                     double start, double end)
    : centre_(centre),
      major_(major),
      minor_(minor),
      rotation_(rotation),
      start_(start),
      end_(end) {}

YM_Rubber_Ellipse::YM_Rubber_Ellipse(const Gx_Pt& centre, const Gx_Pt& major_end,
                                     const Gx_Pt& on_curve)
    : centre_(centre), major_(0.0), minor_(0.0), rotation_(0.0), start_(0.0), end_(2.0 * M_PI) {
  const Gx_Vec axis = major_end - centre;
  const double major = axis.length();
  // The negated comparison catches a NaN length too; the node then keeps the zero axes set above.
  if (!(major > 1e-6) || !std::isfinite(major)) return;
  rotation_ = angle_between(Gx_Vec(1, 0, 0), axis);
  const Gx_Uvec u(axis);
  const Gx_Vec v(-u.y, u.x, 0.0);
  // d1 is the distance of on_curve from the centre along the major axis, d2 the distance across
  // it.
  const double d1 = (proj_pt_to_line(on_curve, centre, u) - centre).length();
  const double d2 = (proj_pt_to_line(on_curve, centre, v) - centre).length();
  major_ = major;
  // Solves the ellipse equation for the minor half axis: with major 10 and a point 6 along and 4
  // across, e is 1 - 36 / 100 = 0.64 and minor_ is sqrt(16 / 0.64) = 5. A point level with the end
  // of the major axis or beyond it makes e zero or negative, and minor_ becomes 0 instead of a
  // division by zero or a root of a negative number.
  const double e = 1.0 - d1 * d1 / (major * major);
  minor_ = (e > 0.0 && d2 >= 0.0) ? std::sqrt(d2 * d2 / e) : 0.0;
}

void YM_Rubber_Ellipse::draw(HDC hdc, const Gx_Tran& t) {
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  api_ym_draw_ellipse(hdc, device_pt(centre_, t), device_length(major_, t),
                      device_length(minor_, t), rotation_, 0);
}

// ---- spline -----------------------------------------------------------------------------------

YM_Rubber_Spline::YM_Rubber_Spline() = default;

YM_Rubber_Spline::YM_Rubber_Spline(Gx_Pt_List& pts, const Gx_Pt& cursor, const Gx_Tran& t) {
  const int n = pts.get_count();
  if (n <= 0) return;
  std::vector<Gx_Pt> fit;
  fit.reserve(static_cast<std::size_t>(n) + 1);
  for (Gx_Pt_Node* node = pts.head; node; node = node->next) fit.push_back(node->pt);
  Gx_Pt last = cursor;
  const Gx_Vec gap = cursor - fit.back();
  // Keeps the last two fit points apart when the cursor is less than 0.1 from the last point:
  // after a point at (5, 5), a cursor at (5.05, 5) ends the curve at (5.25, 5).
  if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z < 0.01) last.x = cursor.x + 0.2;
  fit.push_back(last);
  Spline_fit spline(fit.data(), static_cast<int>(fit.size()), 4.0);
  spline.Generate();
  const int room = spline.GetCurveCount();
  if (room <= 0) return;
  std::vector<Gx_Pt> curve(static_cast<std::size_t>(room));
  const int got = spline.GetCurve(curve.data());
  if (got <= 0) return;
  count_ = got < room ? got : room;
  pts_ = new POINT[static_cast<std::size_t>(count_)];
  // The curve becomes pixels once, with the transform of construction; draw ignores the one it is
  // given.
  for (int i = 0; i < count_; ++i) pts_[i] = device(curve[static_cast<std::size_t>(i)], t);
}

YM_Rubber_Spline::YM_Rubber_Spline(const YM_Rubber_Spline& other)
    : YM_Rubber_Node(other), count_(other.count_) {
  if (other.pts_ && count_ > 0) {
    pts_ = new POINT[static_cast<std::size_t>(count_)];
    std::copy(other.pts_, other.pts_ + count_, pts_);
  } else {
    count_ = 0;
  }
}

YM_Rubber_Spline& YM_Rubber_Spline::operator=(const YM_Rubber_Spline& other) {
  if (this == &other) return *this;
  YM_Rubber_Spline copy(other);
  YM_Rubber_Node::operator=(other);
  std::swap(pts_, copy.pts_);
  std::swap(count_, copy.count_);
  return *this;
}

YM_Rubber_Spline::~YM_Rubber_Spline() {
  delete[] pts_;
}

void YM_Rubber_Spline::draw(HDC hdc, const Gx_Tran&) {
  if (!pts_ || count_ <= 0) return;
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  Polyline(hdc, pts_, count_);
}

// ---- entity list --------------------------------------------------------------------------------

YM_Rubber_Entity_List::YM_Rubber_Entity_List() = default;

YM_Rubber_Entity_List::YM_Rubber_Entity_List(Gx_Void_List& entities, const Gx_Tran& t,
                                             bool highlight)
    : tran_(t), highlight_(highlight) {
  // Only the pointers are taken: the caller's list may go, but each entity must outlive the node
  // or be announced through YM_Rubber::forget_entity first.
  for (Gx_Void_Node* n = entities.head; n; n = n->next) entities_.add(n->data);
}

// Reads the type of the listed entities as it walks, so it must run while they still exist, before
// a deletion and not after it.
bool YM_Rubber_Entity_List::refers_to(const YM_Drawable* e) const {
  if (!e) return false;
  for (Gx_Void_Node* n = entities_.head; n; n = n->next) {
    if (n->data == e) return true;
    // A group's members are painted too.
    auto* group = static_cast<YM_Drawable*>(n->data);
    if (group && group->object_id() == YM_Object::kIdGroup) {
      if (static_cast<YM_Group*>(group)->object_list().contains(e)) return true;
    }
  }
  return false;
}

void YM_Rubber_Entity_List::draw(HDC hdc, const Gx_Tran& t) {
  if (entities_.is_empty()) return;
  Gx_Qdc surface;
  const YM_Rubber_Paint paint = ym_rubber_current_paint();
  if (!highlight_) {
    // The node's own transform is applied first and the view's second, so a moved entity is
    // shifted in drawing units before it is mapped to pixels.
    Gx_Tran composed = tran_ * t;
    const auto scoped = pen(hdc, PS_SOLID, 1, pen_color_for(colour()));
    for (Gx_Void_Node* n = entities_.head; n; n = n->next) {
      auto* e = static_cast<YM_Drawable*>(n->data);
      if (!e) continue;
      if (e->object_id() == YM_Object::kIdGroup) {
        for (Gx_Void_Node* m = static_cast<YM_Group*>(e)->object_list().head; m; m = m->next)
          if (auto* member = static_cast<YM_Drawable*>(m->data))
            member->draw(hdc, surface, composed);
        continue;
      }
      e->draw(hdc, surface, composed);
    }
    return;
  }
  Gx_Tran view = t;
  for (Gx_Void_Node* n = entities_.head; n; n = n->next) {
    auto* e = static_cast<YM_Drawable*>(n->data);
    if (!e) continue;
    const long h = paint.highlight;
    {
      // Mixed against the entity's own colour, because the highlight is laid over the entity
      // already drawn: with highlight 0x0000FF and entity colour 0x00FFFF the pen is 0xFF00FF, and
      // ~(0xFF00FF ^ 0x00FFFF) in 24 bits is 0x0000FF.
      const long c = paint.xor_rule ? ((~h ^ e->general().color()) & 0xFFFFFF) : (h & 0xFFFFFF);
      const auto scoped = pen(hdc, pen_style(), pen_width(), c);
      e->draw(hdc, surface, view);
    }
    {
      // Key points are mixed against the background instead, so they show the highlight colour
      // where they cover empty drawing area.
      const long c = paint.xor_rule ? ((~h ^ paint.background) & 0xFFFFFF) : (h & 0xFFFFFF);
      const auto scoped = pen(hdc, pen_style(), pen_width(), c);
      e->draw_key_point(hdc, surface, view);
    }
  }
}

// ---- text ---------------------------------------------------------------------------------------

YM_Rubber_Text::YM_Rubber_Text() = default;

YM_Rubber_Text::YM_Rubber_Text(long x, long y, const char* text, long height)
    : x_(x), y_(y), height_(height) {
  if (!text) return;
  const std::size_t n = strnlen(text, kTextSize - 1);
  std::memcpy(text_, text, n);
  text_[n] = '\0';
}

YM_Rubber_Text::YM_Rubber_Text(const YM_Rubber_Text& other)
    : YM_Rubber_Node(other), x_(other.x_), y_(other.y_), height_(other.height_) {
  // saved_ is not copied: the bitmap belongs to the node that saved it, and two owners would
  // delete it twice.
  std::memcpy(text_, other.text_, kTextSize);
}

YM_Rubber_Text& YM_Rubber_Text::operator=(const YM_Rubber_Text& other) {
  if (this == &other) return *this;
  YM_Rubber_Node::operator=(other);
  drop_saved_();
  x_ = other.x_;
  y_ = other.y_;
  height_ = other.height_;
  std::memcpy(text_, other.text_, kTextSize);
  return *this;
}

YM_Rubber_Text::~YM_Rubber_Text() {
  drop_saved_();
}

void YM_Rubber_Text::drop_saved_() {
  if (saved_) DeleteObject(saved_);
  saved_ = nullptr;
}

void YM_Rubber_Text::draw(HDC hdc, const Gx_Tran&) {
  if (!hdc) return;
  const int length = static_cast<int>(std::strlen(text_));
  const int x = ym_device_coord(static_cast<double>(x_));
  const int y = ym_device_coord(static_cast<double>(y_));
  // The face "SimSun", written in the Chinese ANSI code page.
  ym_win::ScopedFont font(
      hdc, CreateFontA(ym_device_coord(static_cast<double>(height_)), 0, 0, 0, FW_DONTCARE, 0, 0, 0,
                       DEFAULT_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY,
                       FIXED_PITCH | FF_MODERN, "\xCB\xCE\xCC\xE5"));
  ym_win::SavedBkMode mode(hdc, OPAQUE);
  ym_win::SavedTextColor text_colour(hdc, 0x0000FF);
  ym_win::SavedTextAlign align(hdc, TA_BOTTOM);

  // Keep the pixels the text covers, so that erase can put them back.
  drop_saved_();
  SIZE extent{0, 0};
  if (length > 0 && GetTextExtentPoint32A(hdc, text_, length, &extent) && extent.cx > 0 &&
      extent.cy > 0) {
    // TA_BOTTOM puts y at the lower edge, so the box grows upwards: a text of 40 by 16 pixels at
    // (100, 50) covers (100, 34) to (140, 50).
    saved_box_ = RECT{x, y - extent.cy, x + extent.cx, y};
    HDC mem = CreateCompatibleDC(hdc);
    saved_ = mem ? CreateCompatibleBitmap(hdc, extent.cx, extent.cy) : nullptr;
    if (saved_) {
      ym_win::SelectedObject into(mem, saved_);
      BitBlt(mem, 0, 0, extent.cx, extent.cy, hdc, saved_box_.left, saved_box_.top, SRCCOPY);
    }
    if (mem) DeleteDC(mem);
  }
  // Must come after the pixels are saved. Text output does not follow the DC's R2 mode, so drawing
  // it twice would not remove it; that is why this class has its own erase.
  TextOutA(hdc, x, y, text_, length);
}

void YM_Rubber_Text::erase(HDC hdc, const Gx_Tran&) {
  if (!hdc || !saved_) return;
  if (HDC mem = CreateCompatibleDC(hdc)) {
    {
      ym_win::SelectedObject from(mem, saved_);
      // The raster operation of the DC does not apply to a copy.
      BitBlt(hdc, saved_box_.left, saved_box_.top, saved_box_.right - saved_box_.left,
             saved_box_.bottom - saved_box_.top, mem, 0, 0, SRCCOPY);
    }
    DeleteDC(mem);
  }
  // The saved pixels serve one erase: a repeated call finds no bitmap and does nothing, and the
  // next draw saves afresh. The inner block above has already taken the bitmap out of mem, since
  // GDI does not delete a bitmap that is still selected.
  drop_saved_();
}

// ---- display node -------------------------------------------------------------------------------

YM_Rubber_Drawnode::YM_Rubber_Drawnode() = default;

YM_Rubber_Drawnode::YM_Rubber_Drawnode(YM_Draw_Node* node, const Gx_Tran& t)
    : node_(node), tran_(t) {}

// Matches through the entity's current display node, so it has to be asked before e is deleted or
// gets another one.
bool YM_Rubber_Drawnode::refers_to(const YM_Drawable* e) const {
  return e && node_ && e->draw_node() == node_;
}

void YM_Rubber_Drawnode::draw(HDC hdc, const Gx_Tran& t) {
  if (!node_) return;
  const auto scoped = pen(hdc, pen_style(), pen_width(), pen_color_for(colour()));
  node_->draw(hdc, tran_ * t);
}

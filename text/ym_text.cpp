/*
 * Implements a single-line text entity that keeps a base point, a string, a private style and, at
 * times, four corner points. A build turns them into strokes held in a draw node and a bounding
 * box, taking either the TrueType outline path or the stroke-font path. Painting and picking read
 * only that node, so they find nothing until a build has made one. The property setters take an
 * undo snapshot, then change the stored values without building. The corner points also work in
 * reverse, as a source from which height, width factor, angle and lean are recomputed.
 */
#include "text/ym_text.h"

#include <cmath>
#include <cstring>

#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_draw_lines_sets.h"
#include "fonts/ym_font_library.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "text/ym_text_builders.h"
#include "text/ym_text_style.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kSnapText = 64;

// The angle in [0, 2 pi).
double wrap_angle(double a) {
  // A non-finite angle passes through unchanged, so callers must test for it themselves.
  if (!std::isfinite(a)) return a;
  a = std::fmod(a, kTwoPi);
  // fmod keeps the sign of its argument, so -pi/2 stays negative there and becomes 3pi/2 here.
  if (a < 0) a += kTwoPi;
  // Adding 2 pi to a tiny negative such as -1e-20 rounds to 2 pi itself, which would break the
  // half-open range.
  if (a >= kTwoPi) a = 0;
  return a;
}

// Direction of (x, y) counter-clockwise from +X in [0, 2 pi).
double direction(double x, double y) {
  return wrap_angle(std::atan2(y, x));
}

// A library's name for the property readers: its name, else its file name.
const char* library_name(const YM_Font_Library* lib) {
  if (!lib) return nullptr;
  const char* n = lib->name().ascii();
  if (n && n[0]) return n;
  return lib->file_name();
}

}  // namespace

// ---- the shared default style -------------------------------------------------------------

YM_Text_Style* ym_renew_default_text_style() {
  // The style is created once, on the first call, with undo recording paused so that its creation
  // is not recorded; later calls refill the same object.
  static YM_Text_Style* engine_default = [] {
    const short s = api_rec_cmd_pause();
    auto* style = new YM_Text_Style();
    api_rec_cmd_continue(s);
    return style;
  }();
  engine_default->load_default();
  engine_default->name() = "DEFAULT_STYLE";
  engine_default->height(8.0);
  engine_default->width_scale(1.0);
  engine_default->oblique_angle(0.0);
  engine_default->angle(0.0);
  engine_default->row_dist(1.0);
  engine_default->column_dist(1.0);
  g_text_style = engine_default;
  return engine_default;
}

// ---- construction -----------------------------------------------------------------------------

void YM_Text::make_style_() {
  // The pause hands back a state that the matching continue needs. Each constructor leaves a style
  // in place, and the other methods use text_style_ without a null test.
  const short s = api_rec_cmd_pause();
  text_style_ = new YM_Text_Style();
  api_rec_cmd_continue(s);
}

YM_Text::YM_Text() {
  make_style_();
}

YM_Text::YM_Text(const Gx_Pt& base, const YM_String& text) : base_pos_(base), text_(text) {
  make_style_();
}

// The point and the arrays of this form are ignored; it builds the same object as the two-argument
// constructor.
YM_Text::YM_Text(const Gx_Pt& base, const YM_String& text, const Gx_Pt*, unsigned short,
                 const unsigned short*, unsigned short, const unsigned short*)
    : YM_Text(base, text) {}

YM_Text::YM_Text(const YM_Text& other)
    : YM_Drawable(other),
      flag_(other.flag_),
      base_pos_(other.base_pos_),
      text_(other.text_),
      space_len_(other.space_len_) {
  const short s = api_rec_cmd_pause();
  text_style_ = new YM_Text_Style(*other.text_style_);
  api_rec_cmd_continue(s);
  // The copied style belongs to this text alone, so it must not stay linked to neighbours of the
  // source style.
  text_style_->next(nullptr);
  text_style_->prev(nullptr);
  if (other.bound_pts_) {
    bound_pts_ = new Gx_Pt[4];
    std::copy(other.bound_pts_, other.bound_pts_ + 4, bound_pts_);
  }
}

YM_Text& YM_Text::operator=(const YM_Text& other) {
  if (this == &other) return *this;
  YM_Drawable::operator=(other);
  flag_ = other.flag_;
  base_pos_ = other.base_pos_;
  text_ = other.text_;
  space_len_ = other.space_len_;
  // The contents are copied into the existing style object, so its address and its single owner
  // stay the same.
  other.text_style_->copy_to(*text_style_);
  if (other.bound_pts_)
    bound_pts(other.bound_pts_[0], other.bound_pts_[1], other.bound_pts_[2], other.bound_pts_[3]);
  else
    delete_bound_pts();
  return *this;
}

YM_Text::~YM_Text() {
  delete[] bound_pts_;
  delete text_style_;
}

bool YM_Text::copy_to(YM_Object*& target) {
  // A null target receives a new text, which the caller gets through the reference. A target of
  // another class is refused with false before anything is written.
  if (!target) target = new YM_Text();
  auto* t = dynamic_cast<YM_Text*>(target);
  if (!t) return false;
  if (t == this) return YM_Drawable::copy_to(target);
  t->base_pos_ = base_pos_;
  if (const char* bytes = text_.ascii())
    t->text_ = bytes;
  else
    t->text_ = YM_String();
  text_style_->copy_to(*t->text_style_);
  // The corners travel with the snapshot, so that undoing a corner write restores them.
  if (bound_pts_)
    t->bound_pts(bound_pts_[0], bound_pts_[1], bound_pts_[2], bound_pts_[3]);
  else
    t->delete_bound_pts();
  return YM_Drawable::copy_to(target);
}

// ---- properties -------------------------------------------------------------------------------

Gx_Pt YM_Text::get_point(int code) const {
  if (code == ym_text_code::kBasePoint) return base_pos_;
  return YM_Drawable::get_point(code);
}

double YM_Text::get_real(int code) const {
  switch (code) {
    case ym_text_code::kAngle:
    case ym_text_code::kAngle2:
      return text_style_->angle();
    case ym_text_code::kHeight:
      return text_style_->height();
    case ym_text_code::kWidthFactor:
      return text_style_->width_scale();
    case ym_text_code::kOblique:
      return text_style_->oblique_angle();
    default:
      return YM_Drawable::get_real(code);
  }
}

const char* YM_Text::get_string(int code) {
  if (code == ym_text_code::kText) return text_.ascii();
  if (code == ym_text_code::kMainFont && text_style_->font_lib())
    return library_name(text_style_->font_lib());
  if (code == ym_text_code::kBigFont && text_style_->big_font_lib())
    return library_name(text_style_->big_font_lib());
  return YM_Drawable::get_string(code);
}

void YM_Text::set_point(long code, const Gx_Pt& value) {
  if (code == ym_text_code::kBasePoint) {
    bakup();
    base_pos_ = value;
  } else if (code == ym_text_code::kCornerRb) {
    bakup();
    // Without stored corners, all four are first taken from the upright box, because bound_pts_ is
    // either null or a full set of four. Index 1 is the right-bottom corner in the order
    // left-bottom, right-bottom, right-top, left-top. Only the corner is stored;
    // build_text_by_bound_pts turns it into style values.
    if (!bound_pts_) {
      const Gx_Rect& r = static_cast<const YM_Drawable&>(*this).rect();
      bound_pts(Gx_Pt(r.lt.x, r.rb.y, 0), Gx_Pt(r.rb.x, r.rb.y, 0), Gx_Pt(r.rb.x, r.lt.y, 0),
                Gx_Pt(r.lt.x, r.lt.y, 0));
    }
    bound_pts_[1] = value;
  }
}

void YM_Text::set_real(long code, double value) {
  switch (code) {
    case ym_text_code::kAngle:
    case ym_text_code::kAngle2:
      bakup();
      text_style_->angle(value);
      return;
    case ym_text_code::kHeight:
      bakup();
      text_style_->height(value);
      return;
    case ym_text_code::kWidthFactor:
      bakup();
      text_style_->width_scale(value);
      return;
    case ym_text_code::kOblique:
      bakup();
      text_style_->oblique_angle(value);
      return;
    default:
      YM_Drawable::set_real(code, value);
  }
}

void YM_Text::set_string(long code, const char* value) {
  if (code == ym_text_code::kText) {
    bakup();
    text_ = value ? value : "";
  } else if (code == ym_text_code::kMainFont) {
    bakup();
    text_style_->font_lib(value);
  }
  YM_Drawable::set_string(code, value);
}

// ---- display ------------------------------------------------------------------------------------

void YM_Text::build_draw() {
  build_(false);
}

void YM_Text::build_draw0() {
  build_(true);
}

void YM_Text::build_(bool stroke_only) {
  // The box first shrinks to the base point, so an empty text or a failed builder leaves a box
  // without extent instead of the previous one.
  rect().set_rect(Gx_Pt(base_pos_.x, base_pos_.y, 0), Gx_Pt(base_pos_.x, base_pos_.y, 0));
  const char* bytes = text_.ascii();
  if (!bytes || !bytes[0] || !text_style_->font_lib()) {
    // Nothing to draw: no node, so no old strokes stay painted.
    delete_draw_node();
    return;
  }
  auto* node = new YM_Draw_Lines_Sets(general().color(), this);
  set_draw_node(node);
  if (!stroke_only && text_style_->font_lib()->font_type() == YM_Font_Library::kTtfFont) {
    Gx_Rect box;
    if (ttftext_to_ptsets(bytes, base_pos_, *text_style_, node, box)) {
      // The outlines come with their y axis down: reflect them back in the base line, and
      // in the vertical line through the base point while the view mirrors X.
      Gx_Tran flip = translate_transf(-base_pos_.x, -base_pos_.y, 0) *
                     scale_transf(g_x_dir ? 1.0 : -1.0, -1.0, 1.0) *
                     translate_transf(base_pos_.x, base_pos_.y, 0);
      node->Gx_Pt_Sets::translate(flip);
      // The points have just moved, so the node's own box is recomputed; the entity's box goes
      // through the same transform to stay in step.
      node->build_rect();
      box.translate(flip);
      rect() = box;
    }
    return;
  }
  Gx_Pt corners[4];
  Gx_Rect box;
  if (shxtext_to_ptsets(bytes, base_pos_, *text_style_, node, box, corners, &space_len_))
    rect() = box;
  bound_pts(corners[0], corners[1], corners[2], corners[3]);
}

void YM_Text::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  api_ym_draw_point(dc, base_pos_ * view, 0, 3, 0);
}

void YM_Text::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  YM_Draw_Node* node = draw_node();
  if (!node) return;
  HDC mem = qdc.GetDC();
  ym_win::SavedPolyFillMode mem_fill(mem, WINDING);
  ym_win::SavedPolyFillMode dc_fill(dc, WINDING);
  const long width = general().display_width();
  if (width < 1) {
    if (dc)
      node->draw(dc, view);
    else
      node->draw(qdc, view);
    return;
  }
  long c = general().color();
  // Text in the background colour would be invisible, so its bits are inverted; the mask keeps the
  // 24 colour bits, turning 0 into 0xFFFFFF.
  if (c == static_cast<long>(qdc.bk_color())) c = ~c & 0xFFFFFF;
  HDC target = mem ? mem : dc;
  if (!target) return;
  ym_win::ScopedPen pen(target,
                        CreatePen(PS_SOLID, static_cast<int>(width), static_cast<COLORREF>(c)));
  // Naming Gx_Pt_Sets bypasses any draw of the node's own class, so the strokes are drawn under
  // the wide pen made above.
  if (auto* sets = dynamic_cast<YM_Draw_Lines_Sets*>(node))
    sets->Gx_Pt_Sets::draw(target, view);
  else
    node->draw(target, view);
}

// ---- picking and transforming -----------------------------------------------------------------

char YM_Text::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                   int& snap_type, int&) {
  YM_Draw_Node* node = draw_node();
  if (!node) return 0;
  // The base point takes precedence over the strokes and snaps exactly to itself. The comparison
  // is strict, so a zero tolerance can hit only through the node.
  if (distance(cursor, base_pos_) < tolerance) {
    snapped = base_pos_;
  } else if (!node->pick(cursor, snapped, tolerance)) {
    return 0;
  }
  snap_type = kSnapText;
  return 1;
}

void YM_Text::translate(const Gx_Tran& tran, short mode) {
  if (tran.is_rotate() || tran.is_mirror()) {
    // The base line keeps its place in the picture: the new angle is the direction of
    // the image of the old base-line direction (for a rotation, the old angle plus the
    // turn; a mirror applied twice gives the old angle back).
    const double a = text_style_->angle();
    // Mirroring in the X axis sends angle pi/6 to (0.866, -0.5), which reads back as 11pi/6. A
    // direction that collapses to zero or is not finite keeps the old angle.
    const Gx_Vec d = Gx_Vec(std::cos(a), std::sin(a), 0) * tran;
    if (std::isfinite(d.x) && std::isfinite(d.y) && (d.x != 0 || d.y != 0))
      text_style_->angle(direction(d.x, d.y));
  }
  const double s = tran.scale();
  // Only the height is scaled: the width factor is a ratio to the height, so the text keeps its
  // proportions.
  if (std::isfinite(s) && s > 0 && s != 1.0) text_style_->height(text_style_->height() * s);
  base_pos_ *= tran;
  if (bound_pts_) {
    for (int i = 0; i < 4; ++i) bound_pts_[i] *= tran;
  }
  YM_Drawable::translate(tran, mode);
}

// Derives the style from the corners. For (0,0), (40,0), (40,10), (0,10) and a length of 4, the
// height is 10, the width factor 40 / (4 * 10) = 1, and angle and lean are 0. Moving the top edge
// 5 to the right gives a lean of about 0.46. The base point is not changed.
void YM_Text::build_text_by_bound_pts() {
  if (!bound_pts_) return;
  const Gx_Pt c0 = bound_pts_[0], c1 = bound_pts_[1], c2 = bound_pts_[2], c3 = bound_pts_[3];
  if (same_point(c0, c1)) return;
  const int bytes = text_.length();
  if (bytes <= 0) return;
  // Distance of c0 from the top edge line through c2 along c2 - c3.
  const double tx = c2.x - c3.x, ty = c2.y - c3.y;
  const double tl = std::sqrt(tx * tx + ty * ty);
  double height;
  // A top edge too short to define a line cannot give a perpendicular distance, so the length of
  // the left edge serves as the height.
  if (tl > resabs)
    height = std::fabs((c0.x - c2.x) * ty - (c0.y - c2.y) * tx) / tl;
  else
    height = std::sqrt((c0.x - c3.x) * (c0.x - c3.x) + (c0.y - c3.y) * (c0.y - c3.y));
  // The negated comparison also rejects NaN, and it keeps the division by height below away from
  // zero.
  if (!(height > resabs) || !std::isfinite(height)) return;
  const double bx = c1.x - c0.x, by = c1.y - c0.y;
  const double width = std::sqrt(bx * bx + by * by) / (bytes * height);
  const double angle = direction(bx, by);
  // The lean of the right edge (c1 to c2) from the upright of the base line: 0 upright,
  // positive when it leans forward (clockwise from upright), kept in [0, 2 pi).
  const double side = direction(c2.x - c1.x, c2.y - c1.y);
  const double lean = wrap_angle(angle + kPi / 2 - side);
  // The last check comes before the first style write, so rejected corners leave the style and the
  // strokes as they were.
  if (!std::isfinite(width)) return;
  text_style_->height(height);
  text_style_->width_scale(width);
  text_style_->angle(angle);
  text_style_->oblique_angle(lean);
  build_draw();
}

// ---- styles and fields ------------------------------------------------------------------------

void YM_Text::init_text_style(YM_Text_Style* style) {
  if (style) style->copy_to(*text_style_);
}

bool YM_Text::init_text_style(YM_Drawing&, const char*) {
  // This also refills the shared default style and points g_text_style at it. The false result is
  // constant and does not signal failure.
  ym_renew_default_text_style()->copy_to(*text_style_);
  return false;
}

void YM_Text::bound_pts(const Gx_Pt& lb, const Gx_Pt& rb, const Gx_Pt& rt, const Gx_Pt& lt) {
  // An existing array is reused, so repeated builds do not allocate again.
  if (!bound_pts_) bound_pts_ = new Gx_Pt[4];
  bound_pts_[0] = lb;
  bound_pts_[1] = rb;
  bound_pts_[2] = rt;
  bound_pts_[3] = lt;
}

void YM_Text::delete_bound_pts() {
  delete[] bound_pts_;
  // The null pointer marks the absence of corners for every later test and keeps the destructor
  // from freeing the array twice.
  bound_pts_ = nullptr;
}

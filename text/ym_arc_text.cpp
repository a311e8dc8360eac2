/*
 * Lays a string along a circular arc by turning it into single-character text entities, each with
 * its own base point and rotation. The arc's values and two owned strings are the lasting state,
 * and the character list is derived from them. build_draw clears that list, creates the
 * characters, places them and takes the box from the result, while drawing and picking only walk
 * the list. Setters change values without laying the text out again, so a caller has to run
 * build_draw before new geometry or wording shows. Changes that go through the property setters or
 * translate take an undo snapshot first, and work on the characters runs with recording paused.
 */
#include "text/ym_arc_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "core/ym_context.h"
#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_list_rect.h"
#include "fonts/ym_font_library.h"
#include "platform/gx/gx_tran.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;

// Null stays null, so an unset string remains distinct from an empty one. The caller owns the
// result and must release it with delete[].
char* copy_of(const char* s) {
  if (!s) return nullptr;
  const std::size_t n = std::strlen(s);
  char* c = new char[n + 1];
  std::memcpy(c, s, n + 1);
  return c;
}

// An angle reduced into [0, 2 pi).
double reduced(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  // Adding a full turn to a tiny negative remainder can round to exactly 2 pi, which lies outside
  // the half-open range, so that case becomes 0.
  return a >= kTwoPi ? 0.0 : a;
}

// The half angle under which a chord of width w is seen from the centre of a circle of
// radius r; a chord longer than the diameter takes a quarter turn.
double half_angle(double w, double r) {
  // For example, w = 10 and r = 10 give asin(0.5), or 30 degrees, so the chord covers 60 degrees.
  // Without the clamp, a chord wider than the diameter would make asin return NaN.
  return std::asin(std::clamp(w / 2.0 / r, -1.0, 1.0));
}

// The characters of a GBK text in order: a byte at or above 0x80 and the byte after it
// (when there is one) are one character; a lead byte right before the end is a character
// of its own.
std::vector<std::string> characters_of(const char* text) {
  std::vector<std::string> out;
  for (const char* p = text; *p;) {
    // Testing p[1] keeps a lead byte at the end from pairing with the terminator, which would
    // carry p past the end of the string.
    const std::size_t n = (static_cast<unsigned char>(*p) >= 0x80 && p[1]) ? 2 : 1;
    out.emplace_back(p, n);
    p += n;
  }
  return out;
}

// The width of a built character's box.
double box_width(YM_Text& t) {
  // place_chars_ reads this before it turns any character, because the x extent of a turned one is
  // no longer its width along the baseline.
  const Gx_Rect& r = static_cast<const YM_Text&>(t).rect();
  return r.rb.x - r.lt.x;
}

}  // namespace

YM_Arc_Text::YM_Arc_Text() = default;

// Both strings are copied, so the caller keeps its own buffers. No characters exist until
// build_draw runs.
YM_Arc_Text::YM_Arc_Text(const Gx_Pt& centre, double start_angle, double end_angle, double radius,
                         const char* style_name, const char* text)
    : start_angle_(start_angle),
      end_angle_(end_angle),
      radius_(radius),
      center_pos_(centre),
      str_(copy_of(text)),
      text_name_(copy_of(style_name)) {}

// The character list is not carried over: the copy has the values and its own strings, and needs
// build_draw to get characters.
YM_Arc_Text::YM_Arc_Text(const YM_Arc_Text& other)
    : YM_Drawable(other),
      start_angle_(other.start_angle_),
      end_angle_(other.end_angle_),
      radius_(other.radius_),
      center_pos_(other.center_pos_),
      str_(copy_of(other.str_)),
      text_name_(copy_of(other.text_name_)),
      space_(other.space_),
      reverse_(other.reverse_),
      outside_(other.outside_),
      rotate180_(other.rotate180_),
      att_(other.att_),
      arc_offset_(other.arc_offset_),
      left_offset_(other.left_offset_),
      right_offset_(other.right_offset_),
      height_(other.height_),
      width_scale_(other.width_scale_) {}

YM_Arc_Text& YM_Arc_Text::operator=(const YM_Arc_Text& other) {
  // Without this test, self-assignment would throw away the characters and leave nothing to draw
  // until the next build.
  if (this == &other) return *this;
  YM_Drawable::operator=(other);
  text_list_.kill_all();  // the old characters belong to the old values
  start_angle_ = other.start_angle_;
  end_angle_ = other.end_angle_;
  radius_ = other.radius_;
  center_pos_ = other.center_pos_;
  str(other.str_);
  text_name(other.text_name_);
  space_ = other.space_;
  reverse_ = other.reverse_;
  outside_ = other.outside_;
  rotate180_ = other.rotate180_;
  att_ = other.att_;
  arc_offset_ = other.arc_offset_;
  left_offset_ = other.left_offset_;
  right_offset_ = other.right_offset_;
  height_ = other.height_;
  width_scale_ = other.width_scale_;
  return *this;
}

YM_Arc_Text::~YM_Arc_Text() {
  text_list_.kill_all();
  delete[] str_;
  delete[] text_name_;
}

void YM_Arc_Text::str(const char* text) {
  if (text == str_) return;
  // Copying before deleting lets text point into the string held now. The characters still show
  // the old wording until build_draw.
  char* c = copy_of(text);
  delete[] str_;
  str_ = c;
}

void YM_Arc_Text::text_name(const char* name) {
  if (name == text_name_) return;
  char* c = copy_of(name);
  delete[] text_name_;
  text_name_ = c;
}

// Gives null while the list is empty, as it is before the first build or after a failed layout, so
// callers must test it.
YM_Text* YM_Arc_Text::first_char_() const {
  return static_cast<YM_Text*>(text_list_.get_head());
}

// A null target receives a new object through the reference. A target of another type is refused
// untouched, and an existing arc text is overwritten but keeps its old characters until it is
// built again.
bool YM_Arc_Text::copy_to(YM_Object*& target) {
  if (target == this) return true;
  if (target && target->object_id() != kIdArcText) return false;
  if (!target) {
    target = new YM_Arc_Text(center_pos_, start_angle_, end_angle_, radius_, text_name_, str_);
  } else {
    auto* t = static_cast<YM_Arc_Text*>(target);
    t->center_pos_ = center_pos_;
    t->start_angle_ = start_angle_;
    t->end_angle_ = end_angle_;
    t->radius_ = radius_;
    t->text_name(text_name_);
    t->str(str_);
  }
  auto* t = static_cast<YM_Arc_Text*>(target);
  t->arc_offset_ = arc_offset_;
  t->att_ = att_;
  t->left_offset_ = left_offset_;
  t->right_offset_ = right_offset_;
  t->rotate180_ = rotate180_;
  t->outside_ = outside_;
  t->reverse_ = reverse_;
  t->space_ = space_;
  t->height_ = height_;
  t->width_scale_ = width_scale_;
  return YM_Drawable::copy_to(target);
}

// ---- properties ---------------------------------------------------------------------

Gx_Pt YM_Arc_Text::get_point(int code) const {
  if (code == ym_arc_text_code::kCentre) return center_pos_;
  return YM_Drawable::get_point(code);
}

double YM_Arc_Text::get_real(int code) const {
  switch (code) {
    case ym_arc_text_code::kArcOffset:
      return arc_offset_;
    case ym_arc_text_code::kRightOffset:
      return right_offset_;
    case ym_arc_text_code::kLeftOffset:
      return left_offset_;
    case ym_arc_text_code::kSpace:
      return space_;
    case ym_arc_text_code::kWidthScale:
      return width_scale_;
    case ym_arc_text_code::kHeight:
      return height_;
    case ym_arc_text_code::kEndAngle:
      return end_angle_;
    case ym_arc_text_code::kStartAngle:
      return start_angle_;
    case ym_arc_text_code::kRadius:
      return radius_;
    // The oblique angle has no field here. It is read from the first character's style, and 1.0 is
    // the answer while there are no characters.
    case ym_arc_text_code::kOblique: {
      YM_Text* first = first_char_();
      return first ? first->text_style().oblique_angle() : 1.0;
    }
    default:
      return YM_Drawable::get_real(code);
  }
}

long YM_Arc_Text::get_int(int code) const {
  if (code == ym_arc_text_code::kAlignment) return static_cast<long>(att_);
  return YM_Drawable::get_int(code);
}

const char* YM_Arc_Text::get_string(int code) {
  if (code == ym_arc_text_code::kText) return str_;
  // Fonts are known only through the characters' style, so the first character answers for the
  // whole text. With no character, or no library of the requested kind, the base class answers.
  if (code == ym_arc_text_code::kMainFont || code == ym_arc_text_code::kBigFont) {
    if (YM_Text* first = first_char_()) {
      const YM_Text_Style& s = first->text_style();
      const YM_Font_Library* lib =
          code == ym_arc_text_code::kMainFont ? s.font_lib() : s.big_font_lib();
      if (lib) return first->get_string(code);  // the character's reading of its font
    }
  }
  return YM_Drawable::get_string(code);
}

void YM_Arc_Text::set_real(long code, double value) {
  double* field = nullptr;
  switch (code) {
    case ym_arc_text_code::kArcOffset:
      field = &arc_offset_;
      break;
    case ym_arc_text_code::kRightOffset:
      field = &right_offset_;
      break;
    case ym_arc_text_code::kLeftOffset:
      field = &left_offset_;
      break;
    case ym_arc_text_code::kSpace:
      field = &space_;
      break;
    case ym_arc_text_code::kWidthScale:
      field = &width_scale_;
      break;
    case ym_arc_text_code::kHeight:
      field = &height_;
      break;
    default:
      break;
  }
  // The snapshot must come before the write, or undo would record the new value. The switch above
  // therefore only selects the field.
  bakup();
  if (field) {
    *field = value;
  } else {
    YM_Drawable::set_real(code, value);
  }
}

void YM_Arc_Text::set_int(long code, long value) {
  if (code == ym_arc_text_code::kAlignment) {
    bakup();
    att_ = static_cast<unsigned long>(value);
    return;
  }
  YM_Drawable::set_int(code, value);  // takes its own snapshot
  // make_chars_ copies these two properties into each character, so existing characters need the
  // new value passed on to match without a rebuild.
  if (code == ym_entity_code::kColor || code == ym_entity_code::kDisplayWidth) {
    // The characters are not in the history: change them with recording paused.
    const short state = api_rec_cmd_pause();
    for (YM_Object* o = text_list_.get_head(); o; o = o->next())
      static_cast<YM_Text*>(o)->set_int(code, value);
    api_rec_cmd_continue(state);
  }
}

void YM_Arc_Text::set_string(long code, const char* value) {
  bakup();
  if (code == ym_arc_text_code::kText) {
    str(value);
    return;
  }
  YM_Drawable::set_string(code, value);
}

// ---- display ------------------------------------------------------------------------

char YM_Arc_Text::pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                       int& snap_type, int& sub_type) {
  if (!str_) return 0;
  // The first character in list order that reports a hit ends the search, so it wins where
  // characters overlap.
  for (YM_Object* o = text_list_.get_head(); o; o = o->next()) {
    if (static_cast<YM_Text*>(o)->pick(cursor, picked, tolerance, snapped, snap_type, sub_type))
      return 1;
  }
  return 0;
}

void YM_Arc_Text::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  for (YM_Object* o = text_list_.get_head(); o; o = o->next())
    static_cast<YM_Text*>(o)->draw(dc, qdc, view);
}

// Layout divides by both radii: the end offsets by radius_, the gaps and character widths by the
// baseline radius. Each must therefore be finite and above zero, and the latter can fail by
// itself, as when text inside the arc is taller than the radius.
bool YM_Arc_Text::placeable_() const {
  const double values[] = {center_pos_.x, center_pos_.y, start_angle_, end_angle_,
                           radius_,       arc_offset_,   left_offset_, right_offset_,
                           space_,        height_,       width_scale_};
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  if (!(radius_ > 0.0)) return false;
  const double r = baseline_radius_();
  return std::isfinite(r) && r > 0.0;
}

double YM_Arc_Text::baseline_radius_() const {
  // With radius 100, offset 5 and height 10, the baseline lies at 105 outside the arc and at 85
  // inside. Turned characters have their tops toward the centre, so the baseline moves out by one
  // height, to 115 or 95, and the text fills the same band.
  double r = outside_ ? radius_ + arc_offset_ : radius_ - (height_ + arc_offset_);
  if (rotate180_) r += height_;
  return r;
}

// Shrinks the box to a single point at the centre, or at the origin when the centre is not finite,
// so no box from an earlier layout remains.
void YM_Arc_Text::collapse_box_() {
  const Gx_Pt at = std::isfinite(center_pos_.x) && std::isfinite(center_pos_.y)
                       ? Gx_Pt(center_pos_.x, center_pos_.y, 0.0)
                       : Gx_Pt();
  rect().set_two_points(at, at);
}

void YM_Arc_Text::build_draw() {
  text_list_.kill_all();
  if (!str_ || !*str_ || !placeable_()) {
    collapse_box_();
    return;
  }
  // Creation has to precede placement, since the angles are computed from the widths of the built
  // characters.
  make_chars_();
  if (!place_chars_()) text_list_.kill_all();  // the numbers give no finite layout
  if (!api_ym_get_entity_list_rect(text_list_, rect())) collapse_box_();
}

// One single-line text at the origin per character, each given the shared default style
// with this height and width factor, and built there so that its box gives its width.
void YM_Arc_Text::make_chars_() {
  std::vector<std::string> chars = characters_of(str_);
  // Reversing whole characters rather than bytes keeps each two-byte pair in order.
  if (reverse_) std::reverse(chars.begin(), chars.end());
  const short state = api_rec_cmd_pause();
  // The shared default style is renewed once for the whole text: every character then
  // copies the same values (renewing it per character would give the same result).
  YM_Text_Style* style = ym_renew_default_text_style();
  for (const std::string& c : chars) {
    auto* t = new YM_Text(Gx_Pt(), YM_String(static_cast<int>(c.size()), c.c_str()));
    t->general().color(general().color());
    t->general().display_width(general().display_width());
    // The style is copied in first; done later, it would overwrite the height and width factor set
    // below.
    t->init_text_style(style);
    t->text_style().height(height_);
    t->text_style().width_scale(width_scale_);
    t->build_draw();
    text_list_.add_tail(t);
  }
  api_rec_cmd_continue(state);
}

// Treats each character as a chord of the baseline circle. It begins at angle theta and runs
// clockwise, or counter-clockwise when turned, and its rotation is the tangent at the chord's
// middle. With width 10 on radius 10 the half angle is 30 degrees, so a character at 120 degrees
// gets 120 - 30 - 90 = 0 and stands level, covering 120 down to 60. Returns false when a value is
// not finite.
bool YM_Arc_Text::place_chars_() {
  const int n = static_cast<int>(text_list_.count());
  if (n == 0) return true;
  const double r = radius_;
  const double big_r = baseline_radius_();
  // Widths as built at the origin: a blank's (0) becomes the gap. plain keeps the box.
  std::vector<YM_Text*> t;
  std::vector<double> w, plain, a;
  for (YM_Object* o = text_list_.get_head(); o; o = o->next()) {
    auto* c = static_cast<YM_Text*>(o);
    t.push_back(c);
    const double bw = box_width(*c);
    plain.push_back(bw);
    w.push_back(bw == 0.0 ? space_ : bw);
    a.push_back(half_angle(w.back(), big_r));
  }
  const short state = api_rec_cmd_pause();
  auto place = [&](int i, double theta, double turn) {
    YM_Text* c = t[i];
    c->base_pos(Gx_Pt(center_pos_.x + std::cos(theta) * big_r,
                      center_pos_.y + std::sin(theta) * big_r, center_pos_.z));
    c->text_style().angle(turn);
    c->build_draw();
  };
  // The end offsets are lengths along the arc at radius_, not on the baseline: 10 on radius 100
  // moves the end by 0.1 radian.
  double s1 = start_angle_ + right_offset_ / r;
  if (s1 >= kTwoPi) s1 -= kTwoPi;
  double e1 = end_angle_ - left_offset_ / r;
  if (e1 <= 0) e1 += kTwoPi;
  const double g = space_ / big_r;
  // Finite values can still divide into infinite angles (an offset over a tiny radius).
  if (!std::isfinite(s1) || !std::isfinite(e1) || !std::isfinite(g)) return false;

  // Text from one end: from `from_end` clockwise, or (turned) from `from_start`
  // counter-clockwise.
  auto from_one_end = [&](double from_end, double from_start) {
    if (!rotate180_) {
      double th = from_end;
      for (int i = 0; i < n; ++i) {
        place(i, th, th - a[i] - kHalfPi);
        th -= 2 * a[i] + g;
        // Long text can run past a full turn, and reducing keeps theta within one turn.
        if (th < 0) th = reduced(th);
      }
    } else {
      double th = from_start;
      for (int i = 0; i < n; ++i) {
        place(i, th, th + a[i] + kHalfPi);
        th += 2 * a[i] + g;
        if (th >= kTwoPi) th = reduced(th);
      }
    }
  };

  switch (att_) {
    case kFromEnd:
      from_one_end(e1, start_angle_);
      break;
    case kCentred: {
      double diff = end_angle_ - start_angle_;
      // An end at or before the start means the arc passes through angle 0. From 300 to 60
      // degrees, diff goes from -240 to 120 and the middle from 360 to 0. Equal angles count as a
      // full circle.
      if (diff <= 0) diff += kTwoPi;
      double m = start_angle_ + diff / 2;
      if (m >= kTwoPi) m -= kTwoPi;
      // There is one gap fewer than characters. If the total is 40 degrees around a middle of 0,
      // the text starts at 340 and ends at 20, and either end can serve as the starting point. The
      // left and right offsets play no part here.
      double total = (n - 1) * g;
      for (int i = 0; i < n; ++i) total += 2 * a[i];
      double from_start = m - total / 2;
      if (from_start < 0) from_start = reduced(from_start);
      double from_end = m + total / 2;
      if (from_end >= kTwoPi) from_end = reduced(from_end);
      from_one_end(from_end, from_start);
      break;
    }
    case kFromStart:
      if (!rotate180_) {
        double th = s1;
        for (int i = 0; i < n; ++i) {
          // The angle advances counter-clockwise while the character itself runs clockwise, so its
          // base point goes on the far edge, 2 * a[i] further on. The turned branch mirrors this.
          place(i, th + 2 * a[i], th + a[i] - kHalfPi);
          th += 2 * a[i] + g;
        }
      } else {
        double th = end_angle_;
        for (int i = 0; i < n; ++i) {
          place(i, th - 2 * a[i], th - a[i] + kHalfPi);
          th -= 2 * a[i] + g;
          if (th < 0) th = reduced(th);
        }
      }
      break;
    case kSpread: {
      double span = e1 - s1;
      if (span < 0) span += kTwoPi;
      // The last character's own angle is taken off first, so that it ends at the arc's end
      // instead of starting there. With a span of 90 degrees, a last character of 10 and five
      // characters, the step is 20 and the starts lie at 0, 20, 40, 60 and 80. Base points are
      // evenly spaced whatever the widths, and space_ has no effect. A single character gets step
      // 0, which avoids dividing by zero.
      const double step = n > 1 ? (span - 2 * half_angle(plain[n - 1], big_r)) / (n - 1) : 0.0;
      if (!rotate180_) {
        double th = e1;
        for (int i = 0; i < n; ++i) {
          place(i, th, th - plain[i] / 2 / big_r - kHalfPi);
          th -= step;
          if (th < 0) th = reduced(th);
        }
      } else {
        double th = s1;
        for (int i = 0; i < n; ++i) {
          place(i, th, th + plain[i] / 2 / big_r + kHalfPi);
          th += step;
          if (th >= kTwoPi) th = reduced(th);
        }
      }
      break;
    }
    default:
      break;  // the characters stay at the origin
  }
  api_rec_cmd_continue(state);
  // Finite inputs can still overflow when combined, so the stored results are checked as well. On
  // false, build_draw drops all the characters.
  for (YM_Text* c : t) {
    if (!std::isfinite(c->base_pos().x) || !std::isfinite(c->base_pos().y) ||
        !std::isfinite(c->text_style().angle())) {
      return false;
    }
  }
  return true;
}

void YM_Arc_Text::translate(const Gx_Tran& tran, short mode) {
  bakup();
  center_pos_ = center_pos_ * tran;
  // A plain move or scaling leaves directions alone, so the angles are then kept exactly, without
  // a rounding trip through atan2.
  if (tran.is_rotate() || tran.is_mirror()) {
    // The arc's ends follow the images of their directions; a mirror reverses the arc's
    // sense, so its ends are exchanged to keep it counter-clockwise.
    const Gx_Vec ds = Gx_Vec(std::cos(start_angle_), std::sin(start_angle_), 0) * tran;
    const Gx_Vec de = Gx_Vec(std::cos(end_angle_), std::sin(end_angle_), 0) * tran;
    const double s = reduced(std::atan2(ds.y, ds.x));
    const double e = reduced(std::atan2(de.y, de.x));
    // Mirroring x to -x sends an arc from 0 to 90 degrees to images at 180 and 90. Exchanging them
    // gives 90 to 180, the same quarter traced counter-clockwise.
    start_angle_ = tran.is_mirror() ? e : s;
    end_angle_ = tran.is_mirror() ? s : e;
  }
  const double f = tran.scale();
  // Only lengths scale. The angles and width_scale_, which is a ratio, stay as they are.
  if (f != 1.0) {
    radius_ *= f;
    arc_offset_ *= f;
    left_offset_ *= f;
    right_offset_ *= f;
    space_ *= f;
    height_ *= f;
  }
  // In other modes only the box moves, and the characters keep their old positions until the next
  // build_draw.
  if (mode == 1 && text_list_.count() > 0) {
    build_draw();  // the characters and the box follow at once
    return;
  }
  rect().translate(tran);
}

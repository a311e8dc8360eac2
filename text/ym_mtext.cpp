/*
 * Lays out a text with embedded formatting codes as a list of single-line pieces. build_draw drops
 * the old pieces, has the string parsed into runs with their own font, height and colour, measures
 * each at the origin, fills lines downwards from the attachment point, then turns the result about
 * the text position and takes the common box. Drawing, picking and crossing selection work on the
 * pieces of the last build, so a new string, style or size shows only after the next build_draw.
 * Pieces are made, moved and deleted with undo recording paused, while translate and the property
 * writers take a snapshot of the whole text first.
 */
#include "text/ym_mtext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ym_context.h"
#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_rect_select_tests.h"
#include "fonts/ym_font_filename.h"
#include "fonts/ym_font_library.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/gdi_scope.h"
#include "text/ym_compound_text_p.h"
#include "text/ym_mtext_parse.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"

using ym_compound_text::Recording_Paused;
namespace code = ym_mtext_code;

namespace {

bool finite_pt(const Gx_Pt& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

const char* library_name(const YM_Font_Library* lib) {
  return lib ? lib->file_name() : nullptr;
}

// An empty or null string does not count as blank; only one or more spaces and nothing else do.
bool is_blank_text(const char* s) {
  if (!s || !*s) return false;
  for (; *s; ++s)
    if (*s != ' ') return false;
  return true;
}

// A process-wide registration of the crossing-selection test of multi-line texts.
const bool g_rect_test_registered = [] {
  ym_set_rect_select_test(YM_Object::kIdMtext, &ym_mtext_rect_test);
  return true;
}();

}  // namespace

// Answers true at the first piece whose strokes reach into the box. Line-break pieces are passed
// over, and a text that has not been built has no pieces and so is not selected.
bool ym_mtext_rect_test(YM_Drawable& e, const Gx_Rect& box) {
  auto* m = dynamic_cast<YM_Mtext*>(&e);
  if (!m || !m->string()) return false;
  for (void* p : m->text_list()) {
    auto* piece = static_cast<YM_Text*>(p);
    const char* s = piece->string().ascii();
    if (s && s[0] == '\n') continue;
    if (ym_node_reaches_into(piece->draw_node(), box)) return true;
  }
  return false;
}

YM_Mtext::YM_Mtext() {
  (void)g_rect_test_registered;
  // The style and the pattern belong to this text, so their creation must not become history steps
  // of their own.
  Recording_Paused paused;
  text_style_ = new YM_Text_Style();
  htype_ = new YM_Hatch_Type();
}

// Delegating first makes sure the style and the pattern exist before the position and string are
// set.
YM_Mtext::YM_Mtext(const Gx_Pt& pos, const char* text) : YM_Mtext() {
  text_pos_ = pos;
  string(text);
}

YM_Mtext::~YM_Mtext() {
  delete_pieces();
  // delete_pieces ends its own pause when it returns, so the two deletes below need another one.
  Recording_Paused paused;
  delete text_style_;
  delete htype_;
}

void YM_Mtext::delete_pieces() {
  Recording_Paused paused;
  for (void* p : text_list_) delete static_cast<YM_Text*>(p);
  text_list_.remove_all();
  // The measures hold pointers to the pieces, so they must go whenever the pieces do.
  measures_.clear();
}

// ---- string -------------------------------------------------------------------------

void YM_Mtext::string(const char* text) {
  // The flag keeps a null string apart from an empty one: string_ is "" in both cases, but a null
  // string builds and draws nothing.
  has_string_ = text != nullptr;
  string_ = text ? text : "";
}

void YM_Mtext::convert_mtext_string() {
  if (has_string_) ym_mtext::convert_line_breaks(string_);
}

// Angle of the direction from +X in [0, 2 pi), and 0 for a zero or non-finite direction. acos
// covers only the upper half turn, so a negative y takes the other side: (0, -1, 0) gives acos(0)
// = pi/2 and then 2 pi - pi/2 = 3 pi/2.
double YM_Mtext::direction_angle() const {
  const Gx_Vec& d = direction_;
  if (!(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z))) return 0.0;
  const double len = d.length();
  if (!(len > 0.0) || !std::isfinite(len)) return 0.0;
  double c = d.x / len;
  // Rounding in the division can push the cosine just past 1, where acos would give NaN.
  c = std::clamp(c, -1.0, 1.0);
  double a = std::acos(c);
  if (d.y < 0.0) a = 2.0 * M_PI - a;
  // A tiny negative y with a cosine of 1 gives exactly 2 pi, which is the same direction as 0.
  if (a >= 2.0 * M_PI) a = 0.0;
  return a;
}

bool YM_Mtext::init_text_style(YM_Drawing&, const char*) {
  Recording_Paused paused;
  // The values are copied into the style this text already owns, so later changes to it do not
  // reach the shared style. The drawing and the name passed in play no part.
  if (YM_Text_Style* shared = ym_renew_default_text_style()) shared->copy_to(*text_style_);
  // The shared style takes its main font from g_default_fname; a multi-line text's own
  // style is set in "txt.SHX" whatever that names.
  text_style_->font_lib("txt.SHX");
  return false;
}

// ---- pieces -------------------------------------------------------------------------

YM_Text* YM_Mtext::create_text(const char* text, double height, double width_factor, long colour,
                               const std::string& font, bool ttf) {
  // The new piece starts at the origin; set_base_point moves it to its place later. A run in the
  // default font takes this text's own style, while a run that names another font gets a style
  // made for it from the font's file.
  auto* t = new YM_Text(Gx_Pt(), YM_String(text));
  t->general().color(colour);
  const bool named = font != ym_mtext::kDefaultFont;
  if (named) {
    std::string file;
    if (ttf) {
      char found[260] = {};
      // A TrueType face name is looked up in the font tables first and in the built-in face table
      // second. If neither knows it, the file name stays empty.
      if (api_ym_get_font_filename(font.c_str(), found)) {
        // The tables may name the file with its folder; libraries are cached and resolved
        // by the file part.
        const char* part = get_fname_by_pathstr(found);
        file = part ? part : found;
      } else if (const char* row = ym_mtext::face_table_file(font.c_str())) {
        file = row;
      }
    } else {
      file = font;
    }
    // This style is gone at the end of the block, so the piece must take its values and not keep
    // its address.
    YM_Text_Style made("xxx", file.c_str(), nullptr, 8.0, 1.0, 0.0, 0.0, 0, 0, 1.0, 1.0);
    t->init_text_style(&made);
  } else {
    t->init_text_style(text_style_);
  }
  // Height and width factor follow init_text_style, which sets the piece's style as a whole. The
  // width factor of the run is applied only with a named font; a default-font piece keeps the
  // width factor of this text's style.
  t->text_style().height(height);
  if (named) t->text_style().width_scale(width_factor);
  text_list_.add(t);
  return t;
}

void YM_Mtext::deal_string() {
  if (!has_string_) return;
  plain_.clear();
  has_plain_ = true;
  // The base height, the entity colour and the code height scale are handed to the parser with the
  // string, so a change to one of them needs a new parse and not just a new layout.
  auto pieces = ym_mtext::parse(ym_mtext::strip_first_group(string_.c_str()), base_ht_,
                                general().color(), code_height_scale_);
  Recording_Paused paused;
  for (auto& piece : pieces) {
    create_text(piece.text.c_str(), piece.state.height, piece.state.width_factor,
                piece.state.colour, piece.state.font, piece.state.ttf);
    // Joining the pieces in order gives the text without its formatting codes, line breaks
    // included.
    plain_ += piece.text;
  }
}

// Only a piece with a loaded TrueType library takes build_draw; one without a library goes the
// stroke-font way.
void YM_Mtext::stroke(YM_Text& piece) {
  const YM_Font_Library* lib = piece.text_style().font_lib();
  if (lib && lib->is_ttf_font())
    piece.build_draw();
  else
    piece.build_draw0();
}

// Finds how far a piece moves the pen along its line. A line break gets no advance, only its
// height, which set_base_point needs for empty lines.
YM_Mtext::Measure YM_Mtext::measure(YM_Text& piece) {
  Measure m{&piece, 0.0, 0.0, piece.text_style().height(), false, false};
  const char* s = piece.string().ascii();
  m.line_break = s && s[0] == '\n';
  if (m.line_break) return m;
  // Stroking at the origin keeps far-off coordinates out of the widths; place works from the base
  // point, so it can move the piece from here.
  piece.base_pos(Gx_Pt());
  stroke(piece);
  const YM_Text_Style& st = piece.text_style();
  m.blank = is_blank_text(s);
  if (m.blank) {
    // Blanks advance by the font's own pen travel plus the column distance each (the
    // builder reports the travel; a TrueType piece, which reports none, takes the stroke
    // fonts' blank advance of one height times the width factor).
    const double n = static_cast<double>(std::strlen(s));
    // Without a reported travel, three blanks of height 2, width factor 0.5 and column distance
    // 0.1 advance 3 * 2 * 0.5 + 3 * 0.1 = 3.3.
    const double travel =
        piece.space_len() > 0.0 ? piece.space_len() : n * st.height() * st.width_scale();
    m.advance = travel + n * st.column_dist();
  } else if (piece.draw_node()) {
    const Gx_Pt* c = piece.bound_pts();
    const YM_Font_Library* lib = st.font_lib();
    if (c && !(lib && lib->is_ttf_font())) {
      m.box_width = (c[1] - c[0]).length();
    } else {
      const Gx_Rect& r = static_cast<const YM_Text&>(piece).rect();
      m.box_width = std::fabs(r.rb.x - r.lt.x);
    }
    m.advance = m.box_width + st.column_dist();
  }
  // A non-finite advance would spread to the x of the pieces after it on the line, so it counts as
  // 0.
  if (!std::isfinite(m.advance)) m.advance = 0.0;
  if (!std::isfinite(m.box_width)) m.box_width = 0.0;
  return m;
}

// Moves the piece by the difference between its present base point and the wanted one, so placing
// it twice at the same spot changes nothing. The z stays as it is.
void YM_Mtext::place(Measure& m, double x, double y) {
  const Gx_Pt at = m.text->base_pos();
  m.text->translate(translate_transf(x - at.x, y - at.y, 0.0), 1);
}

// Fills lines greedily and places them from the top down, with y falling. Each round of the main
// loop handles one line: an empty one, one piece as wide as the limit, or a run of pieces measured
// first and placed after, since centred and right-set lines need their full width before the first
// x is known. The direction angle is not applied here; build_draw turns the finished layout.
void YM_Mtext::set_base_point() {
  Recording_Paused paused;
  measures_.clear();
  measures_.reserve(static_cast<std::size_t>(text_list_.get_count()));
  for (void* p : text_list_) measures_.push_back(measure(*static_cast<YM_Text*>(p)));

  const double x0 = text_pos_.x;
  double y = text_pos_.y;
  // The layout starts at the top of the box, so codes 4 to 6 raise it by half the box height and 7
  // to 9 by all of it: a box height of 10 with code 5 starts 5 above the text position.
  if (attachpt_ >= 4 && attachpt_ <= 6) y += box_height_ / 2.0;
  if (attachpt_ >= 7 && attachpt_ <= 9) y += box_height_;
  // Lines wrap only if both widths are set, yet the limit itself is width_ alone.
  const bool wrap = box_width_ != 0.0 && width_ != 0.0;
  const double limit = width_;
  bool first = true;
  double prev = 0.0;
  double H = 0.0;

  // Steps down to the baseline of the next line. Style 2 uses a fixed step whatever the heights;
  // the first line drops by its own height, so that it hangs below the start. Otherwise, with a
  // factor of 1.5 and two lines of height 2, the basis is 2 * 1.4 = 2.8 and the step 0.5 * 2.8 *
  // 0.867 + 2 = 3.2138; with a factor of 1 it is just 2.
  auto spacing = [&](double h) {
    if (linespacing_style_ == 2) {
      y -= first ? h : linespacing_factor_ * 4.167;
    } else {
      H = std::max(h, prev);
      const double basis = h > prev ? h : prev * 1.4;
      y -= first ? H : (linespacing_factor_ - 1.0) * basis * 0.867 + H;
    }
    first = false;
  };
  // Codes 2, 5 and 8 centre the line on the text position, 3, 6 and 9 end it there, and the rest
  // begin there.
  auto line_start = [&](double w) {
    switch (attachpt_) {
      case 2:
      case 5:
      case 8:
        return x0 - w / 2.0;
      case 3:
      case 6:
      case 9:
        return x0 - w;
      default:
        return x0;
    }
  };
  // Style 1 adds a further gap below a line that holds pieces: for a line height and base height
  // of 2 it is 0.668 + 0.6504 = 1.3184. H comes from the last spacing call, so this must run after
  // it.
  auto style_one_gap = [&] {
    if (linespacing_style_ == 1) y -= H * 0.334 + base_ht_ * 0.3252;
  };

  const std::size_t n = measures_.size();
  std::size_t i = 0;
  while (i < n) {
    Measure& m = measures_[i];
    // The line before takes the break that ends it, so a break met here stands for a line of its
    // own: in "A", break, break, "B" the first break ends A's line and the second makes the empty
    // one.
    if (m.line_break) {  // an empty line
      spacing(m.height);
      prev = m.height;
      ++i;
      continue;
    }
    if (wrap && m.advance >= limit) {  // a line by itself
      spacing(m.height);
      place(m, line_start(m.advance), y);
      style_one_gap();
      prev = m.height;
      ++i;
      // The break after this line only ends it; left in place it would add an empty line.
      if (i < n && measures_[i].line_break) ++i;
      continue;
    }
    double w = 0.0;
    double tallest = 0.0;
    std::size_t j = i;
    while (j < n) {
      const Measure& c = measures_[j];
      if (c.line_break) break;
      // The test on j lets the first piece of a line through whatever its width, so each round of
      // the outer loop uses up at least one piece.
      if (wrap && j > i && w + c.advance > limit) {
        // The piece that overflows stays only when most of it still fits; a blank
        // always stays (a line does not begin with one).
        if (c.blank) {
          tallest = std::max(tallest, c.height);
          ++j;
        } else if (limit - w > 0.8 * c.box_width) {
          ++j;
        }
        // The width w leaves out a blank kept here, so a trailing blank does not shift a centred
        // or right-set line.
        break;
      }
      w += c.advance;
      tallest = std::max(tallest, c.height);
      ++j;
    }
    spacing(tallest);
    if (linespacing_style_ != 2) prev = tallest;
    double x = line_start(w);
    // Pieces of different heights share the baseline y, and each starts where the advance of the
    // one before ends.
    for (std::size_t k = i; k < j; ++k) {
      place(measures_[k], x, y);
      x += measures_[k].advance;
    }
    style_one_gap();
    i = j;
    if (i < n && measures_[i].line_break) ++i;
  }
}

// ---- building and painting ------------------------------------------------------------

void YM_Mtext::build_draw() {
  delete_pieces();
  plain_.clear();
  has_plain_ = false;
  if (!has_string_) return;
  // Parsing comes before the check of the values, so the plain text is filled in even when the
  // pieces are then dropped.
  deal_string();
  // Values that would put non-finite points into the pieces build no pieces.
  if (!finite_pt(text_pos_) || !std::isfinite(base_ht_) || !std::isfinite(width_) ||
      !std::isfinite(box_height_) || !std::isfinite(box_width_) ||
      !std::isfinite(linespacing_factor_) || !std::isfinite(code_height_scale_)) {
    delete_pieces();
    return;
  }
  if (text_list_.get_count() > 0) {
    // A negative box height stands for one not yet set; it becomes the height of the first piece
    // and keeps that value in later builds.
    if (box_height_ < 0.0)
      box_height_ = static_cast<YM_Text*>(text_list_.get(0))->text_style().height();
    set_base_point();
  }
  const double t = direction_angle();
  if (t != 0.0) {
    Recording_Paused paused;
    // Transforms apply from left to right: the text position goes to the origin, the turn is made
    // about +Z, and the position is moved back. Without the two moves the text would swing about
    // the drawing's origin.
    const Gx_Tran turn = translate_transf(Gx_Vec(-text_pos_.x, -text_pos_.y, -text_pos_.z)) *
                         rotate_transf(t, Gx_Vec(0, 0, 1)) *
                         translate_transf(Gx_Vec(text_pos_.x, text_pos_.y, text_pos_.z));
    for (void* p : text_list_) {
      auto* piece = static_cast<YM_Text*>(p);
      const char* s = piece->string().ascii();
      if (s && s[0] == '\n') continue;
      piece->translate(turn, 1);
      stroke(*piece);
    }
  }
  // Values that are finite each can still run out of range together (a huge height
  // times a huge line-spacing factor): such a text keeps no pieces rather than pieces at
  // non-finite points.
  for (void* p : text_list_) {
    auto* piece = static_cast<YM_Text*>(p);
    const Gx_Rect& r = static_cast<const YM_Text*>(piece)->rect();
    if (!finite_pt(piece->base_pos()) || !finite_pt(r.lt) || !finite_pt(r.rb)) {
      delete_pieces();
      return;
    }
  }
  bool any = false;
  Gx_Rect box;
  for (void* p : text_list_) {
    auto* piece = static_cast<YM_Text*>(p);
    const char* s = piece->string().ascii();
    // A single blank and line breaks never count towards the box; a longer run of blanks is left
    // out only if its own box has no extent.
    if (!s || std::strcmp(s, " ") == 0 || s[0] == '\n') continue;
    const Gx_Rect& r = static_cast<const YM_Text*>(piece)->rect();
    if (same_point(r.lt, r.rb)) continue;
    if (!any) {
      box = r;
      any = true;
    } else {
      box.lt.x = std::min(box.lt.x, std::min(r.lt.x, r.rb.x));
      box.rb.x = std::max(box.rb.x, std::max(r.lt.x, r.rb.x));
      // The y axis points up, so lt takes the larger y and rb the smaller. Comparing both corners
      // of r keeps the union right even when a piece's corners are swapped.
      box.lt.y = std::max(box.lt.y, std::max(r.lt.y, r.rb.y));
      box.rb.y = std::min(box.rb.y, std::min(r.lt.y, r.rb.y));
    }
  }
  // If no piece has an extent, the box keeps its former value.
  if (any) rect() = box;
}

void YM_Mtext::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  if (!has_string_) return;
  const long own = general().color();
  for (void* p : text_list_) {
    auto* piece = static_cast<YM_Text*>(p);
    const char* s = piece->string().ascii();
    if (s && s[0] == '\n') continue;
    const long colour = piece->general().color();
    // The Qdc gets the colour of each piece, also where it equals the text's own, because the
    // piece before may have set another.
    if (qdc.GetDC()) qdc.SetColor(static_cast<COLORREF>(colour), true);
    if (dc && colour != own) {
      const YM_System_Setting* settings = ym_active_settings();
      long c = colour;
      // The mask keeps the 24 colour bits: black on a black background turns from 0x000000 into
      // 0xFFFFFF.
      if (settings && c == settings->get_long_val(ym_long_key::kBackgroundColor)) c = ~c & 0xFFFFFF;
      // Onto a device context pieces draw with the caller's pen; a piece a colour code
      // coloured takes a pen of its own colour there (complemented when it equals the
      // background; the caller's drawing mode stays), so that exported and directly drawn
      // pictures keep the codes' colours.
      ym_win::ScopedPen pen(dc, CreatePen(PS_SOLID, 0, static_cast<COLORREF>(c)));
      piece->draw(dc, qdc, view);
    } else {
      piece->draw(dc, qdc, view);
    }
  }
  // The pattern is drawn after the pieces, with this text as its owner argument.
  htype_->draw(dc, qdc, view, this);
}

// This overload and the next report no hit whatever they get; the one that takes a mouse tool does
// the picking.
char YM_Mtext::pick(const Gx_Pt&, Gx_Pt_List&, double, Gx_Pt&, int&, int&) {
  return 0;
}

bool YM_Mtext::pick(Gx_Pt, Gx_Pt&) {
  return false;
}

// The pieces are asked in text order and the first hit ends the search, so the outputs are those
// of that piece.
bool YM_Mtext::pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int& sub_type, YM_Mouse_Tool*) {
  if (!has_string_) return false;
  for (void* p : text_list_) {
    auto* piece = static_cast<YM_Text*>(p);
    if (piece->pick(cursor, picked, tolerance, snapped, snap_type, sub_type)) return true;
  }
  return false;
}

void YM_Mtext::translate(const Gx_Tran& tran, short mode) {
  // The snapshot must come before the first change, or undo would bring back a text already moved.
  bakup();
  text_pos_ *= tran;
  if (tran.is_rotate() || tran.is_mirror()) {
    const double a = direction_angle();
    // The direction is carried as a unit vector and made unit length again, so scaling does not
    // stretch it. A quarter turn takes (1, 0) to (0, 1); a mirror about the Y axis takes it to
    // (-1, 0), and the next build lays the text out at an angle of pi.
    const Gx_Vec d = Gx_Vec(std::cos(a), std::sin(a), 0.0) * tran;
    const double len = d.length();
    if (std::isfinite(len) && len > 0.0) direction_ = Gx_Vec(d.x / len, d.y / len, 0.0);
  }
  // Lengths grow with the scale, while ratios such as the width factor stay. The codes in the
  // string are not rewritten, so code_height_scale_ carries the scale to the parser for the next
  // build.
  const double s = tran.scale();
  if (std::isfinite(s) && s > 0.0 && s != 1.0) {
    base_ht_ *= s;
    width_ *= s;
    box_height_ *= s;
    box_width_ *= s;
    code_height_scale_ *= s;
    text_style_->height(text_style_->height() * s);
    text_style_->column_dist(text_style_->column_dist() * s);
    text_style_->row_dist(text_style_->row_dist() * s);
  }
  // Mode 1 moves the built pieces and the box along at once. With another mode they stay where
  // they were until the caller builds again.
  if (mode == 1) {
    Recording_Paused paused;
    for (void* p : text_list_) static_cast<YM_Text*>(p)->translate(tran, 1);
    rect().translate(tran);
  }
}

// ---- copying ------------------------------------------------------------------------

bool YM_Mtext::copy_to(YM_Object*& target) {
  const bool existing = target != nullptr;
  // The kind is checked before anything is written, so a target of another kind is left untouched.
  if (existing && !dynamic_cast<YM_Mtext*>(target)) return false;
  if (!existing) target = new YM_Mtext(text_pos_, string());
  auto* t = static_cast<YM_Mtext*>(target);
  // Copying onto itself ends here, before the style and pattern would be copied onto themselves.
  if (t == this) return true;
  if (existing) {
    t->text_pos_ = text_pos_;
    t->string(string());
  }
  // The target keeps its own style object and takes only the values. Pieces are not copied: a new
  // target has none, and an existing one keeps its old ones until its next build_draw.
  text_style_->copy_to(*t->text_style_);
  t->width_ = width_;
  t->base_ht_ = base_ht_;
  t->linespacing_style_ = linespacing_style_;
  t->linespacing_factor_ = linespacing_factor_;
  t->attachpt_ = attachpt_;
  t->drawdir_ = drawdir_;
  t->box_height_ = box_height_;
  t->box_width_ = box_width_;
  t->direction_ = direction_;
  t->backword_ = backword_;
  t->code_height_scale_ = code_height_scale_;
  htype_->copy_to(t->htype_);
  return YM_Drawable::copy_to(target);
}

// ---- properties ---------------------------------------------------------------------

Gx_Pt YM_Mtext::get_point(int c) const {
  if (c == code::kPosition) return text_pos_;
  return YM_Drawable::get_point(c);
}

double YM_Mtext::get_real(int c) const {
  switch (c) {
    case code::kLineSpacingFactor:
      return linespacing_factor_;
    case code::kOblique:
      return text_style_->oblique_angle();
    case code::kWidthScale:
      return text_style_->width_scale();
    case code::kBaseHeight:
      return base_ht_;
    case code::kStyleAngle:
      return text_style_->angle();
    case code::kWidth:
      return width_;
    case code::kDirection:
      // Gives the angle worked out from the stored vector, so a value written as -pi/2 reads back
      // as 3 pi/2.
      return direction_angle();
    default:
      return YM_Drawable::get_real(c);
  }
}

long YM_Mtext::get_int(int c) const {
  if (c == code::kLineSpacingStyle) return linespacing_style_;
  return YM_Drawable::get_int(c);
}

const char* YM_Mtext::get_string(int c) {
  switch (c) {
    case code::kString:
      return string();
    case code::kFont:
      return library_name(text_style_->font_lib());
    case code::kBigFont:
      // Without a big font the question goes to the base class instead of answering null here.
      if (text_style_->big_font_lib()) return library_name(text_style_->big_font_lib());
      return YM_Drawable::get_string(c);
    default:
      return YM_Drawable::get_string(c);
  }
}

void YM_Mtext::set_point(long c, const Gx_Pt& p) {
  // Other codes are dropped before the snapshot, so they leave no undo step.
  if (c != code::kPosition) return;
  bakup();
  text_pos_ = p;
}

void YM_Mtext::set_real(long c, double v) {
  // Taken before the code is looked at, so even a direction that is refused below has had its
  // snapshot. The new values reach the pieces only at the next build_draw.
  bakup();
  switch (c) {
    case code::kLineSpacingFactor:
      linespacing_factor_ = v;
      return;
    case code::kOblique:
      text_style_->oblique_angle(v);
      return;
    case code::kWidthScale:
      text_style_->width_scale(v);
      return;
    case code::kBaseHeight:
      base_ht_ = v;
      return;
    case code::kStyleAngle:
      text_style_->angle(v);
      return;
    case code::kWidth:
      width_ = v;
      return;
    case code::kDirection:
      // A non-finite angle would make both components NaN, so the old direction stays.
      if (std::isfinite(v)) direction_ = Gx_Vec(std::cos(v), std::sin(v), 0.0);
      return;
    case code::kPatternScale:
      htype_->scale(v);
      return;
    default:
      YM_Drawable::set_real(c, v);
  }
}

void YM_Mtext::set_int(long c, long v) {
  // Only the code handled here takes its snapshot in this method; the others are left whole to the
  // base class.
  if (c == code::kLineSpacingStyle) {
    bakup();
    linespacing_style_ = static_cast<int>(v);
    return;
  }
  YM_Drawable::set_int(c, v);
}

void YM_Mtext::set_string(long c, const char* v) {
  bakup();
  switch (c) {
    case code::kString:
      string(v);
      break;
    case code::kFont:
      text_style_->font_lib(v);
      break;
    case code::kBigFont:
      text_style_->big_font_lib(v);
      break;
    case code::kPatternName:
      htype_->set_special_name(v);
      break;
    case code::kPatternDefinition:
      ym_compound_text::set_pattern_definition(*htype_, v);
      break;
    default:
      break;
  }
  // The cases above break instead of returning, so every code, handled or not, is also passed to
  // the base class.
  YM_Drawable::set_string(c, v);
}

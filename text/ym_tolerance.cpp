/*
 * Turns a frame's code string into text and line entities that the frame owns. build_draw is the
 * entry point: through deal_string it drops the old items, lets Frame_Layout read the code once
 * from left to right and emit cells and borders unturned, and turns the result about the insertion
 * point; the box is then taken from the items. Position, height, angle and code are the source and
 * the items are derived from them, so a change through a plain setter shows only after another
 * build. Items are made and recoloured with undo recording paused.
 */
#include "text/ym_tolerance.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "core/ym_property_codes.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_line.h"
#include "entities/ym_list_rect.h"
#include "entities/ym_make.h"
#include "platform/gx/gx_tran.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A symbol group "{\Fgdt;X}" is nine bytes; its symbol is the eighth.
constexpr std::size_t kSymbolGroupSize = 9;
constexpr std::size_t kSymbolOffset = 7;
// Angles at or below this leave the frame unturned.
constexpr double kMinAngle = 0.00001;

// A null string stays null, while an empty one becomes a one-byte block, so the two remain
// distinct. The caller owns the result and must release it with delete[].
char* copy_of(const char* s) {
  if (!s) return nullptr;
  const std::size_t n = std::strlen(s);
  char* c = new char[n + 1];
  std::memcpy(c, s, n + 1);
  return c;
}

// fmod keeps the sign of its argument, so -pi/2 stays negative and gets a full turn added, giving
// 3pi/2. A tiny negative value such as -1e-20 rounds to 2pi in that addition; the last line turns
// it into 0, which keeps the result in [0, 2pi).
double reduced(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}

bool is_separator(const unsigned char* s) {
  return s[0] == '%' && s[1] == '%' && s[2] == 'v';
}

// Reads one code into rows of items. The code is NUL-terminated (s[n] == 0), so looking
// up to three bytes ahead of a byte before the end stays inside it.
class Frame_Layout {
 public:
  Frame_Layout(YM_Tolerance& frame, Gx_Void_List& texts, Gx_Void_List& lines)
      : frame_(frame), texts_(texts), lines_(lines), h_(frame.get_height()) {}

  // With text_pos (0, 0) and h_ 10, the first row runs from y = 10 down to -10 with its baseline
  // at -5. A text ending at x = 21 sets right to 24.2; a separator after it puts its line at 25
  // and starts the next text at 29.
  void run(const unsigned char* s, std::size_t n) {
    const double x0 = frame_.text_pos().x;
    double ytop = frame_.text_pos().y + h_;
    std::size_t i = 0;
    for (;;) {
      double right = x0;
      bool after_text = false, any_text = false, ends_with_separator = false;
      Gx_Pt p(x0 + 1.0, ytop - 1.5 * h_, 0.0);
      while (i < n && s[i] != '\n') {
        ends_with_separator = false;
        if (s[i] == '{' && n - i >= kSymbolGroupSize) {
          const char symbol[2] = {static_cast<char>(s[i + kSymbolOffset]), 0};
          YM_Text* t = cell_text(p, symbol, 1, true);
          right = t->rect().rb.x + 0.32 * h_;
          p.x = right;
          after_text = any_text = true;
          i += kSymbolGroupSize;
        } else if (is_separator(s + i)) {
          // A line is drawn only straight after a text, so a leading or repeated separator adds no
          // empty cell.
          if (after_text) {
            const double xs = right + 0.08 * h_;
            line(Gx_Pt(xs, ytop, 0.0), Gx_Pt(xs, ytop - 2 * h_, 0.0));
            right = xs + 0.4 * h_;
            p.x = right;
          }
          after_text = false;
          ends_with_separator = true;
          i += 3;
        } else {
          // A run of plain text, by characters, up to a symbol group, a separator, a line
          // feed or the end.
          std::size_t j = i;
          while (j < n && s[j] != '\n' && !(s[j] == '{' && n - j >= kSymbolGroupSize) &&
                 !is_separator(s + j)) {
            j += (s[j] >= 0x80 && j + 1 < n) ? 2 : 1;
          }
          if (j == i) j = i + 1;  // cannot happen; keeps the reading moving whatever
          YM_Text* t = cell_text(p, reinterpret_cast<const char*>(s + i), j - i, false);
          right = t->rect().rb.x + 0.32 * h_;
          p.x = right;
          after_text = any_text = true;
          i = j;
        }
      }
      // The last separator had already moved on by 0.4h for a text that did not come. Taking that
      // back puts the right edge on the separator line, from 29 to 25 in the example above.
      if (ends_with_separator) right -= 0.4 * h_;
      if (any_text) {
        line(Gx_Pt(right, ytop, 0.0), Gx_Pt(right, ytop - 2 * h_, 0.0));
        line(Gx_Pt(x0, ytop, 0.0), Gx_Pt(right, ytop, 0.0));
        line(Gx_Pt(x0, ytop - 2 * h_, 0.0), Gx_Pt(right, ytop - 2 * h_, 0.0));
        line(Gx_Pt(x0, ytop, 0.0), Gx_Pt(x0, ytop - 2 * h_, 0.0));
      }
      ytop -= 2 * h_;
      // A line feed at the very end opens no further row: "A\n" is one row, while "A\n\nB" is
      // three, the middle one blank.
      if (i >= n) break;
      ++i;  // the line feed
      if (i >= n) break;
    }
  }

 private:
  // A cell text at p of len bytes, in the symbol font or the shared default style, with
  // the frame's height, colour and display width, built.
  YM_Text* cell_text(const Gx_Pt& p, const char* bytes, std::size_t len, bool symbol) {
    auto* t = new YM_Text(p, YM_String(static_cast<int>(len), bytes));
    t->general().color(frame_.general().color());
    t->general().display_width(frame_.general().display_width());
    if (symbol) {
      if (!symbol_style_) {
        symbol_style_.emplace("xxx", "gdt.shx", nullptr, 8.0, 1.0, 0.0, 0.0, 0, 0, 1.0, 1.0);
      }
      t->init_text_style(&*symbol_style_);
    } else {
      // Renewed once for the frame: every cell then copies the same values.
      if (!default_style_) default_style_ = ym_renew_default_text_style();
      t->init_text_style(default_style_);
    }
    // Height and width scale follow init_text_style so that the frame's values win over the
    // style's. The text is built at once because run reads its box to place the next cell.
    t->text_style().height(h_);
    t->text_style().width_scale(1.0);
    t->build_draw();
    texts_.add(t);
    return t;
  }

  void line(const Gx_Pt& a, const Gx_Pt& b) {
    YM_Line* l = nullptr;
    api_ym_make_line(l, a, b);
    l->general().color(frame_.general().color());
    l->general().display_width(frame_.general().display_width());
    l->build_draw();
    lines_.add(l);
  }

  YM_Tolerance& frame_;
  Gx_Void_List& texts_;
  Gx_Void_List& lines_;
  const double h_;
  std::optional<YM_Text_Style> symbol_style_;
  YM_Text_Style* default_style_ = nullptr;  // the engine's, not owned
};

}  // namespace

YM_Tolerance::YM_Tolerance() = default;

YM_Tolerance::YM_Tolerance(const Gx_Pt& pos, const char* code)
    : text_pos_(pos), string_(copy_of(code)) {}

// The item lists start empty: copied pointers would be deleted by both frames.
YM_Tolerance::YM_Tolerance(const YM_Tolerance& other)
    : YM_Drawable(other),
      text_pos_(other.text_pos_),
      height_(other.height_),
      angle_(other.angle_),
      string_(copy_of(other.string_)) {}

YM_Tolerance& YM_Tolerance::operator=(const YM_Tolerance& other) {
  if (this == &other) return *this;
  YM_Drawable::operator=(other);
  delete_items_();  // they belong to the old values
  text_pos_ = other.text_pos_;
  height_ = other.height_;
  angle_ = other.angle_;
  // A null code clears the old one here, whereas copy_to leaves the target's code in place when
  // this frame has none.
  string(other.string_);
  return *this;
}

YM_Tolerance::~YM_Tolerance() {
  delete_items_();
  delete[] string_;
}

// The copy is made before the old block is freed, so a pointer into the middle of the current code
// is a valid argument.
void YM_Tolerance::string(const char* code) {
  if (code == string_) return;
  char* c = copy_of(code);
  delete[] string_;
  string_ = c;
}

// The lists hold void pointers, so each item is cast back to its type for the destructor to run.
// Emptying the lists leaves a second call nothing to delete.
void YM_Tolerance::delete_items_() {
  for (void* p : text_list_) delete static_cast<YM_Text*>(p);
  for (void* p : line_list_) delete static_cast<YM_Line*>(p);
  text_list_.remove_all();
  line_list_.remove_all();
}

void YM_Tolerance::collapse_box_() {
  const Gx_Pt at = std::isfinite(text_pos_.x) && std::isfinite(text_pos_.y)
                       ? Gx_Pt(text_pos_.x, text_pos_.y, 0.0)
                       : Gx_Pt();
  rect().set_two_points(at, at);
}

bool YM_Tolerance::copy_to(YM_Object*& target) {
  if (target == this) return true;
  // This check is what makes the static_cast below valid.
  if (target && target->object_id() != kIdTolerance) return false;
  if (!target) {
    target = new YM_Tolerance(text_pos_, string_);
  } else {
    auto* t = static_cast<YM_Tolerance*>(target);
    t->text_pos_ = text_pos_;
    if (string_) t->string(string_);
  }
  auto* t = static_cast<YM_Tolerance*>(target);
  t->height_ = height_;
  t->angle_ = angle_;
  return YM_Drawable::copy_to(target);
}

void YM_Tolerance::set_real(long code, double value) {
  bakup();
  YM_Drawable::set_real(code, value);
}

void YM_Tolerance::set_int(long code, long value) {
  YM_Drawable::set_int(code, value);  // takes its own snapshot
  // Each item carries its own colour and width from the last build, so without this step the drawn
  // frame would keep the old look until rebuilt.
  if (code == ym_entity_code::kColor || code == ym_entity_code::kDisplayWidth) {
    // The items are not in the history: change them with recording paused.
    const short state = api_rec_cmd_pause();
    for (void* p : text_list_) static_cast<YM_Drawable*>(p)->set_int(code, value);
    for (void* p : line_list_) static_cast<YM_Drawable*>(p)->set_int(code, value);
    api_rec_cmd_continue(state);
  }
}

void YM_Tolerance::set_string(long code, const char* value) {
  bakup();
  YM_Drawable::set_string(code, value);
}

// The old items go first, so input that builds nothing also leaves nothing of the previous layout.
void YM_Tolerance::deal_string() {
  delete_items_();
  if (!string_ || !*string_) return;
  if (!std::isfinite(height_) || !std::isfinite(angle_) || !std::isfinite(text_pos_.x) ||
      !std::isfinite(text_pos_.y) || !std::isfinite(text_pos_.z)) {
    return;
  }
  // The early exits stand before this pause and the range check after the matching continue. A
  // return added in between would leave recording off.
  const short state = api_rec_cmd_pause();
  Gx_Void_List texts, lines;
  {
    Frame_Layout layout(*this, texts, lines);
    layout.run(reinterpret_cast<const unsigned char*>(string_), std::strlen(string_));
  }
  if (std::fabs(angle_) > kMinAngle) {
    // Points multiply from the left, so the leftmost factor acts first: move to the origin, turn,
    // move back. With text_pos (10, 0) and a quarter turn, (12, 0) goes to (2, 0), then (0, 2),
    // then (10, 2).
    const Gx_Vec to_origin(-text_pos_.x, -text_pos_.y, -text_pos_.z);
    const Gx_Tran m = translate_transf(to_origin) * rotate_transf(angle_, Gx_Vec(0, 0, 1)) *
                      translate_transf(Gx_Vec(text_pos_.x, text_pos_.y, text_pos_.z));
    for (void* p : texts) {
      auto* t = static_cast<YM_Text*>(p);
      t->translate(m, 0);
      t->text_style().angle(angle_);
      t->build_draw();
    }
    for (void* p : lines) {
      auto* l = static_cast<YM_Line*>(p);
      l->translate(m, 0);
      l->build_draw();
    }
  }
  text_list_.append(texts);
  line_list_.append(lines);
  api_rec_cmd_continue(state);
  // Finite numbers can still add up beyond the range (a huge height over many rows).
  for (const Gx_Void_List* list : {&text_list_, &line_list_}) {
    // One item out of range discards them all, so no partial frame remains.
    for (void* p : *list) {
      const Gx_Rect& r = static_cast<const YM_Drawable*>(p)->rect();
      if (!std::isfinite(r.lt.x) || !std::isfinite(r.lt.y) || !std::isfinite(r.rb.x) ||
          !std::isfinite(r.rb.y)) {
        delete_items_();
        return;
      }
    }
  }
}

void YM_Tolerance::build_draw() {
  deal_string();
  // This list only borrows the pointers; the two member lists stay the owners.
  Gx_Void_List all;
  all.append(text_list_);
  all.append(line_list_);
  if (!api_ym_get_entity_list_rect(all, rect())) collapse_box_();
}

void YM_Tolerance::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  // Items of an earlier build can outlive a code set to null; they are not painted then.
  if (!string_) return;
  for (void* p : text_list_) static_cast<YM_Text*>(p)->draw(dc, qdc, view);
  for (void* p : line_list_) static_cast<YM_Line*>(p)->draw(dc, qdc, view);
}

void YM_Tolerance::translate(const Gx_Tran& tran, short mode) {
  bakup();
  text_pos_ = text_pos_ * tran;
  if (tran.is_rotate() || tran.is_mirror()) {
    // A quarter turn sends +X to (0, 1), so atan2 adds pi/2; an angle of 3pi/2 then reaches a full
    // turn and is reduced to 0.
    const Gx_Vec x = Gx_Vec(1, 0, 0) * tran;
    angle_ = reduced(angle_ + std::atan2(x.y, x.x));
  }
  height_ *= tran.scale();
  // A move does not build a frame that has no items, even in mode 1; only its box is transformed.
  if (mode == 1 && (text_list_.get_count() > 0 || line_list_.get_count() > 0)) {
    build_draw();  // items and box follow at once
    return;
  }
  rect().translate(tran);
}

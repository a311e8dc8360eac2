#include "fonts/ym_shp_library.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/ym_system_resource.h"
#include "core/ym_undo_redo.h"
#include "fonts/ym_font_file_p.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_shape.h"

namespace {

constexpr long kMaxValue = 0xFFFF;  // values are 16-bit numbers, signed or not

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A value of the source: parentheses around it dropped, an optional sign, then decimal
// digits, or hexadecimal digits after a leading 0. False for anything else and for
// magnitudes beyond 16 bits.
bool parse_value(std::string_view s, long& out) {
  s = trim(s);
  while (!s.empty() && s.front() == '(') s = trim(s.substr(1));
  while (!s.empty() && s.back() == ')') s = trim(s.substr(0, s.size() - 1));
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  const int base = (s.size() > 1 && s.front() == '0') ? 16 : 10;
  long v = 0;
  for (char ch : s) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (base == 16 && ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (base == 16 && ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return false;
    v = v * base + d;
    if (v > kMaxValue) return false;
  }
  out = negative ? -v : v;
  return true;
}

// Field i (0-based) of a comma-separated line; false when the line has fewer fields.
bool field(std::string_view line, int i, std::string_view& out) {
  for (int k = 0; k < i; ++k) {
    const std::size_t c = line.find(',');
    if (c == std::string_view::npos) return false;
    line.remove_prefix(c + 1);
  }
  out = line.substr(0, line.find(','));
  return true;
}

// Appends the values of one body line.
void add_values(std::string_view line, std::vector<long>& out) {
  while (!line.empty()) {
    const std::size_t c = line.find(',');
    long v = 0;
    if (parse_value(line.substr(0, c), v)) out.push_back(v);
    if (c == std::string_view::npos) break;
    line.remove_prefix(c + 1);
  }
}

// The meaningful lines of a text: split at LF (a CR before it dropped), comments from ";"
// cut off, blank lines left out.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  bool next(std::string_view& line) {
    while (!rest_.empty()) {
      const std::size_t lf = rest_.find('\n');
      std::string_view l = rest_.substr(0, lf);
      rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
      l = trim(l.substr(0, l.find(';')));
      if (!l.empty()) {
        line = l;
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view rest_;
};

// Reads the values of a source body: each value is a number as written, signed bytes,
// octants (negative: clockwise) and subshape numbers alike.
struct Value_Cursor {
  const long* p = nullptr;
  const long* end = nullptr;
  bool over = false;

  bool at_end() const { return p >= end; }
  bool exhausted() const { return over; }
  long next() {
    if (p >= end) {
      over = true;
      return 0;
    }
    return *p++;
  }
  long command() { return next(); }
  long u8() { return next(); }
  long s8() { return next(); }
  long octant() { return next(); }
  long subshape() {
    const long v = next();
    return v < 0 ? -1 : v;
  }
};

// Hands the interpreter's strokes to the glyph through the interpreter state.
class Status_Sink : public Gx_Shape_Sink {
 public:
  explicit Status_Sink(YM_Shp_Status& s) : s_(s) {}
  void start_run(double x, double y) override {
    s_.x(x);
    s_.y(y);
    s_.pen_down(true);
  }
  void line_to(double x, double y) override { s_.add_pos(x, y); }

 private:
  YM_Shp_Status& s_;
};

}  // namespace

// ---- YM_Shp_Status -----------------------------------------------------------------

void YM_Shp_Status::init() {
  x_ = y_ = 0.0;
  pen_down_ = false;
  scale_ = 1.0;
  font_char_ = nullptr;
  depth_ = 0;
}

void YM_Shp_Status::pen_down(bool down) {
  pen_down_ = down;
  if (down && font_char_) {
    font_char_->new_pos_list();
    font_char_->add_pos(x_, y_);
  }
}

void YM_Shp_Status::add_pos(double x, double y) {
  x_ = x;
  y_ = y;
  if (pen_down_ && font_char_) font_char_->add_pos(x, y);
}

void YM_Shp_Status::set_end_pos() {
  if (font_char_) font_char_->set_end_pos(x_, y_);
}

void YM_Shp_Status::push_pos() {
  if (depth_ < kMaxStack) stack_[depth_++] = Gx_Pt(x_, y_, 0.0);
}

void YM_Shp_Status::pop_pos() {
  if (depth_ == 0) return;
  --depth_;
  x_ = stack_[depth_].x;
  y_ = stack_[depth_].y;
  if (pen_down_) pen_down(true);
}

// ---- YM_Shp_Library ----------------------------------------------------------------

YM_Shp_Library::YM_Shp_Library(const char* file) {
  file_name(file);
  create_font_name();
  load_data();
}

YM_Shp_Library::~YM_Shp_Library() {
  clear();
}

void YM_Shp_Library::clear() {
  for (void* s : subs_) delete static_cast<YM_Sub_Shp*>(s);
  subs_.remove_all();
  sub_index_.clear();
  glyphs_.kill_all();
  glyph_index_.clear();
  status_.init();
}

void YM_Shp_Library::create_font_name() {
  name() = file_name();
}

bool YM_Shp_Library::load_data() {
  loaded_ = false;
  std::string path = std::string(g_system_resource.fonts_dir()) + file_name();
  FILE* f = ym_open_font_file(file_name(), &path);
  std::string text;
  if (f) {
    char buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    std::fclose(f);
  }
  if (!f || !load_text(text.data(), text.size())) {
    message_out("Error open the shp file:", path.c_str(), " ", true);
    return false;
  }
  return true;
}

bool YM_Shp_Library::deal_with_head(const char* info, const char* metrics) {
  if (!info || !metrics) return false;
  std::string_view d;
  if (field(info, 2, d)) desc() = std::string(d).c_str();
  unsigned short* targets[3] = {&above_, &below_, &modes_};
  for (int i = 0; i < 3; ++i) {
    std::string_view f;
    long v = 0;
    if (field(metrics, i, f) && parse_value(f, v) && v >= 0)
      *targets[i] = static_cast<unsigned short>(v);
  }
  return true;
}

bool YM_Shp_Library::load_text(const char* text, std::size_t size) {
  clear();
  loaded_ = false;
  bigfont_ = false;
  if (!text) return false;
  Lines lines(std::string_view(text, size));
  std::string_view info, metrics;
  if (!lines.next(info)) return false;
  if (info.substr(0, 8) == "*BIGFONT") {
    bigfont_ = true;
    if (!lines.next(info)) return false;
  }
  if (!lines.next(metrics)) return false;
  deal_with_head(std::string(info).c_str(), std::string(metrics).c_str());

  // Every definition, in file order; a header whose number is no 16-bit number opens a
  // definition that is skipped.
  // A body's values gather in one scratch vector and go to their definition in one
  // allocation of the exact size when the body ends.
  std::string_view line;
  YM_Sub_Shp* current = nullptr;
  std::vector<long> body;
  auto close_body = [&] {
    if (current) current->values.assign(body.begin(), body.end());
    body.clear();
    current = nullptr;
  };
  bool skipping = true;  // body text before the first header is ignored
  while (lines.next(line)) {
    if (line.front() == '*') {
      close_body();
      std::string_view num;
      field(line.substr(1), 0, num);
      long v = 0;
      skipping = !parse_value(num, v) || v < 0;
      if (!skipping) {
        current = new YM_Sub_Shp(static_cast<unsigned short>(v), std::string(line), {});
        subs_.add(current);
      }
    } else if (!skipping && current) {
      add_values(line, body);
    }
  }
  close_body();
  sub_index_.reserve(std::size_t(subs_.count));
  glyph_index_.reserve(std::size_t(subs_.count));
  for (void* s : subs_) {
    const YM_Sub_Shp* sub = static_cast<const YM_Sub_Shp*>(s);
    sub_index_.push(sub->number, sub);
  }
  sub_index_.finish();

  // Glyphs are library records, never steps of an undo history.
  const short rec = api_rec_cmd_pause();
  reading_ = true;
  for (void* s : subs_) {
    const YM_Sub_Shp* sub = static_cast<const YM_Sub_Shp*>(s);
    glyph_index_.push(sub->number, new_font_char(sub->number));
    run(sub->values);
  }
  reading_ = false;
  glyph_index_.finish();
  api_rec_cmd_continue(rec);
  status_.init();
  loaded_ = true;
  return true;
}

YM_Font_Char* YM_Shp_Library::new_font_char(unsigned short code) {
  YM_Font_Char* g = new YM_Font_Char(code);
  glyphs_.add_tail(g);
  if (!reading_) glyph_index_.insert(code, g);
  status_.font_char(g);
  return g;
}

void YM_Shp_Library::run(const std::vector<long>& values) {
  Value_Cursor c{values.data(), values.data() + values.size(), false};
  Gx_Shape_State st;
  Status_Sink sink(status_);
  sink.start_run(0.0, 0.0);  // a shape starts with the pen down at the origin
  auto resolve = [this](long number, Value_Cursor& sub) {
    if (number < 0 || number > 0xFFFF) return false;
    const YM_Sub_Shp* def = sub_index_.find(static_cast<unsigned short>(number));
    if (!def) return false;
    sub = Value_Cursor{def->values.data(), def->values.data() + def->values.size(), false};
    return true;
  };
  gx_run_shape(c, st, sink, resolve);
  status_.x(st.x);
  status_.y(st.y);
  status_.set_end_pos();
}

void YM_Shp_Library::deal_with_str(const char* body) {
  if (!body || !status_.font_char()) return;
  std::vector<long> values;
  Lines lines(body);
  std::string_view line;
  while (lines.next(line)) add_values(line, values);
  YM_Font_Char* g = status_.font_char();
  status_.font_char(g);
  run(values);
}

YM_Font_Char* YM_Shp_Library::font_char_set(unsigned short code) {
  return glyph_index_.find(code);
}

#include "core/ym_line_type.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/ym_context.h"
#include "core/ym_globals.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/win/text_codes.h"

namespace {

// ---- texts -----------------------------------------------------------------------------

template <std::size_t N>
void copy_text(char (&dst)[N], std::string_view src) {
  const std::size_t n = src.size() < N - 1 ? src.size() : N - 1;
  if (n) std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

template <std::size_t N>
void copy_text(char (&dst)[N], const char* src) {
  copy_text(dst, src ? std::string_view(src) : std::string_view());
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Comma splitter: hands out the non-empty pieces between commas, in order.
class Comma_Splitter {
 public:
  explicit Comma_Splitter(std::string_view text) : rest_(text) {}
  bool next(std::string_view& piece) {
    while (!rest_.empty()) {
      const std::size_t comma = rest_.find(',');
      piece = rest_.substr(0, comma);
      rest_ = comma == std::string_view::npos ? std::string_view() : rest_.substr(comma + 1);
      if (!piece.empty()) return true;
    }
    return false;
  }

 private:
  std::string_view rest_;
};

// A decimal number in the C locale from the start of s (leading blanks and a sign
// allowed, trailing text ignored, as atof reads it); 0 for anything that is not a
// finite decimal number (no hex, no inf or nan).
double read_decimal(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return 0.0;
  double v = 0.0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
  return negative ? -v : v;
}

// The pattern repetitions a new line type still dashes: the active operation's long
// setting 43, or 100 when there is no operation or the setting is below 1.
double default_max_persize() {
  const YM_System_Setting* settings = ym_active_settings();
  if (!settings) return 100.0;
  const long v = settings->get_long_val(ym_long_key::kLineTypeMaxRepeats);
  return v < 1 ? 100.0 : static_cast<double>(v);
}

// ---- the dash walk -----------------------------------------------------------------------

// Relative tolerance of the walk's "reaches this point" tests: 64 units in the last place
// of the polyline's largest coordinate (or of the step length when that is larger).
constexpr double kRelTol = 64.0 * std::numeric_limits<double>::epsilon();

double max3(double a, double b, double c) {
  const double m = a > b ? a : b;
  return m > c ? m : c;
}

double magnitude(const Gx_Pt& p) {
  return max3(std::fabs(p.x), std::fabs(p.y), std::fabs(p.z));
}

// Length of the polyline and the largest coordinate magnitude of its points, in one pass;
// the segment lengths go to seg_len when it is given (seg_len[i] = |pts[i+1] - pts[i]|).
void measure(const Gx_Pt* pts, int n, double& length, double& extent,
             std::vector<double>* seg_len) {
  length = 0.0;
  extent = magnitude(pts[0]);
  if (seg_len) seg_len->resize(n > 1 ? static_cast<std::size_t>(n - 1) : 0);
  for (int i = 1; i < n; ++i) {
    const double l = distance(pts[i - 1], pts[i]);
    if (seg_len) (*seg_len)[static_cast<std::size_t>(i - 1)] = l;
    length += l;
    const double m = magnitude(pts[i]);
    if (m > extent) extent = m;
  }
}

// Index of the first of the trailing points that coincide with the last one: reaching
// that vertex is reaching the end of the polyline.
int end_index(const Gx_Pt* pts, int n) {
  int k = n - 1;
  const Gx_Pt& last = pts[n - 1];
  while (k > 0 && distance(pts[k - 1], last) <= resabs) --k;
  return k;
}

// The walk over one polyline. Its cursor (seg, cur) is the segment (pts[seg], pts[seg + 1])
// that holds the current point cur; every step continues from it, so a whole walk visits
// each segment a bounded number of times.
struct Dash_Walker {
  const Gx_Pt* pts = nullptr;
  int n = 0;
  int end_idx = 0;                  // reaching this vertex is reaching the end
  double extent = 0.0;              // largest coordinate magnitude: scale of the tolerance
  const double* seg_len = nullptr;  // segment lengths, or null to compute them
  int seg = 0;
  Gx_Pt cur;

  // One step of length d > 0. The points walked (the start, each vertex passed, the end)
  // are appended to out when out is not null, and the cursor moves to the end. Answers
  // false when the step reaches the end of the polyline inside its start segment; ending
  // exactly on the last point, or running past the end in a later segment, answers true
  // with the last point as the end.
  bool step(double d, std::vector<Gx_Pt>* out) {
    // "Reaches this point" within a few units in the last place of the coordinates, so
    // the walk behaves the same at any distance from the origin.
    const double tol = kRelTol * (extent > d ? extent : d);
    if (out) out->push_back(cur);
    int i = seg;
    double run = 0.0;
    // The start segment; when the point sits on its end, the next one starts instead.
    for (;;) {
      const Gx_Pt& b = pts[i + 1];
      const Gx_Vec v = b - cur;
      const double rem = v.length();
      if (rem >= d - tol) {
        const Gx_Pt e = (std::fabs(rem - d) <= tol || rem == 0.0) ? b : cur + (v / rem) * d;
        if (out) out->push_back(e);
        seg = i;
        cur = e;
        return true;
      }
      if (out) out->push_back(b);
      seg = i;
      cur = b;
      if (i + 1 >= end_idx) return false;
      ++i;
      if (rem != 0.0) {
        run = rem;
        break;
      }
    }
    // Later segments: whole segments until the length is used up.
    for (; i < n - 1; ++i) {
      const Gx_Pt& a = pts[i];
      const Gx_Pt& b = pts[i + 1];
      if (out) out->push_back(b);
      const double ab = seg_len ? seg_len[i] : distance(a, b);
      run += ab;
      if (run > d + tol) {
        const Gx_Pt e = b + (a - b) / ab * (run - d);
        if (out) out->back() = e;
        seg = i;
        cur = e;
        return true;
      }
      if (run >= d - tol) {
        // Ending exactly on a vertex past the start segment, the last one included: as
        // in the start segment, the step is complete and the walk goes on from there
        // (a gap ending at the last point is followed by the final two-point dash).
        seg = i;
        cur = b;
        return true;
      }
    }
    seg = n - 2;
    cur = pts[n - 1];
    return true;
  }
};

// Where the walk writes: straight into a flat buffer.
struct Buffer_Sink {
  YM_Dash_Buffer& out;
  std::size_t before = 0;
  void reserve(std::size_t dashes, std::size_t points) {
    out.counts.reserve(dashes);
    out.points.reserve(points);
  }
  std::vector<Gx_Pt>* dash_begin() {
    before = out.points.size();
    return &out.points;
  }
  void dash_end() { out.counts.push_back(static_cast<int>(out.points.size() - before)); }
  void dot(const Gx_Pt& p) {
    out.points.push_back(p);
    out.counts.push_back(1);
  }
  void whole(const Gx_Pt* pts, int n) {
    out.counts.push_back(n);
    out.points.assign(pts, pts + n);
  }
};

// Into a Gx_Pt_Sets: each dash is gathered in a reused scratch and appended.
struct Sets_Sink {
  Gx_Pt_Sets& out;
  std::vector<Gx_Pt>& dash;
  void reserve(std::size_t, std::size_t) {}
  std::vector<Gx_Pt>* dash_begin() {
    dash.clear();
    return &dash;
  }
  void dash_end() { out.add(dash.data(), static_cast<int>(dash.size())); }
  void dot(const Gx_Pt& p) { out.add(&p, 1); }
  void whole(const Gx_Pt* pts, int n) { out.init(pts, n); }
};

template <class Sink>
bool dash_walk(const YM_Line_Type& lt, const Gx_Pt* pts, int n, double factor, Sink& sink) {
  if (!pts || n <= 0) return false;
  // Segment lengths are measured once and reused by the walk (scratch kept per thread).
  thread_local std::vector<double> seg_len;
  struct Release {
    // Keep the scratch for the usual sizes only.
    ~Release() {
      if (seg_len.capacity() > (std::size_t{1} << 20)) std::vector<double>().swap(seg_len);
    }
  } release;
  double perimeter = 0.0, extent = 0.0;
  measure(pts, n, perimeter, extent, &seg_len);
  const double len = factor * lt.pattern_length();
  const YM_Linetype_Node* head = lt.linetype_loop().head();
  bool dashed = head && factor > 0.0 && std::isfinite(len) && len > 0.0 &&
                std::isfinite(perimeter) && perimeter > 0.0 && perimeter >= len;
  const double ratio = dashed ? perimeter / len : 0.0;
  if (dashed && ratio > lt.max_persize()) dashed = false;
  if (!dashed) {
    sink.whole(pts, n);
    return false;
  }

  const int nodes = lt.linetype_loop().count();
  const double limit = static_cast<double>(nodes) * std::trunc(ratio + 1.0);
  // Room for the usual case: about two points per dash plus the vertices.
  const auto expect = static_cast<std::size_t>(std::fmin(limit, 65536.0));
  sink.reserve(expect + 1, expect * 2 + static_cast<std::size_t>(n) + 2);

  Dash_Walker w;
  w.pts = pts;
  w.n = n;
  w.end_idx = end_index(pts, n);
  w.extent = extent;
  w.seg_len = seg_len.data();
  w.cur = pts[0];
  double steps = 0.0;
  const YM_Linetype_Node* e = head;
  for (;;) {
    const double d = factor * e->val();
    if (d > 0.0) {
      const bool more = w.step(d, sink.dash_begin());
      sink.dash_end();
      if (!more) break;
    } else if (d == 0.0) {
      sink.dot(w.cur);
    } else if (!w.step(-d, nullptr)) {
      break;
    }
    steps += 1.0;
    if (steps > limit) break;
    // A pattern of one element (a ring of one node has no successor) repeats.
    e = e->next() ? e->next() : head;
  }
  return true;
}

}  // namespace

// ---- YM_Linetype_Node ------------------------------------------------------------------

YM_Linetype_Node::YM_Linetype_Node() = default;

YM_Linetype_Node::YM_Linetype_Node(double val, double scale, double rotang, double xoffset,
                                   double yoffset, short shape_flag, short complexshapecode)
    : val_(val),
      complexshapecode_(complexshapecode),
      scale_(scale),
      rotang_(rotang),
      xoffset_(xoffset),
      yoffset_(yoffset),
      shape_flag_(shape_flag) {}

YM_Linetype_Node::~YM_Linetype_Node() = default;

void YM_Linetype_Node::string(const char* text) {
  copy_text(string_, text);
}

void YM_Linetype_Node::init_font_char(char*) {}

// ---- YM_Linetype_Loop ------------------------------------------------------------------

YM_Linetype_Loop::YM_Linetype_Loop(const YM_Linetype_Loop& other) {
  copy_from(other);
}

YM_Linetype_Loop& YM_Linetype_Loop::operator=(const YM_Linetype_Loop& other) {
  if (this != &other) copy_from(other);
  return *this;
}

YM_Linetype_Loop::~YM_Linetype_Loop() {
  remove_all();
}

void YM_Linetype_Loop::add(YM_Linetype_Node* node) {
  if (!node) return;
  if (!head_) {
    node->prev(nullptr);
    node->next(nullptr);
    head_ = node;
    return;
  }
  YM_Linetype_Node* last = head_->prev() ? head_->prev() : head_;
  last->next(node);
  node->prev(last);
  node->next(head_);
  head_->prev(node);
}

int YM_Linetype_Loop::count() const {
  int n = 0;
  for (const YM_Linetype_Node* p = head_; p; p = p->next()) {
    ++n;
    if (p->next() == head_) break;
  }
  return n;
}

bool YM_Linetype_Loop::remove_all() {
  if (!head_) return true;
  // Open the ring before the head, then delete along next.
  if (YM_Linetype_Node* last = head_->prev()) last->next(nullptr);
  YM_Linetype_Node* p = head_;
  head_ = nullptr;
  while (p) {
    YM_Linetype_Node* next = p->next();
    delete p;
    p = next;
  }
  return true;
}

void YM_Linetype_Loop::copy_from(const YM_Linetype_Loop& other) {
  // Copy first: other may share nothing with this loop, but be safe when it is this.
  YM_Linetype_Loop fresh;
  for (const YM_Linetype_Node* p = other.head_; p; p = p->next()) {
    auto* copy = new YM_Linetype_Node(*p);
    fresh.add(copy);
    if (p->next() == other.head_) break;
  }
  remove_all();
  head_ = fresh.head_;
  fresh.head_ = nullptr;
}

// ---- YM_Line_Type ----------------------------------------------------------------------

YM_Line_Type::YM_Line_Type() : max_persize_(default_max_persize()) {}

YM_Line_Type::YM_Line_Type(const YM_Line_Type& other) : YM_Attribute(other) {
  copy_fields_(other);
}

YM_Line_Type& YM_Line_Type::operator=(const YM_Line_Type& other) {
  if (this != &other) {
    YM_Attribute::operator=(other);
    copy_fields_(other);
  }
  return *this;
}

YM_Line_Type::~YM_Line_Type() = default;

void YM_Line_Type::copy_fields_(const YM_Line_Type& other) {
  std::memcpy(name_, other.name_, sizeof name_);
  std::memcpy(desc_, other.desc_, sizeof desc_);
  std::memcpy(definition_, other.definition_, sizeof definition_);
  index_ = other.index_;
  spare_ = other.spare_;
  pattern_length_ = other.pattern_length_;
  linetype_loop_.copy_from(other.linetype_loop_);
  scale_ = other.scale_;
  max_persize_ = other.max_persize_;
}

void YM_Line_Type::name(const char* text) {
  copy_text(name_, text);
}

void YM_Line_Type::desc(const char* text) {
  copy_text(desc_, text);
}

bool YM_Line_Type::name_matches(const char* name) const {
  return ym_win::gbk_iequal(name_, name);
}

bool YM_Line_Type::init_dec(const char* text) {
  if (!text) return false;
  Comma_Splitter split(text);
  std::string_view piece;
  if (!split.next(piece)) return false;
  copy_text(name_, piece);
  if (split.next(piece)) copy_text(desc_, piece);
  return true;
}

bool YM_Line_Type::init_data(const char* text) {
  if (!text) return false;
  // The text may live in this very object (its own definition): copy it before storing.
  const std::string source(text);
  copy_text(definition_, source);
  linetype_loop_.remove_all();

  double sum = 0.0;
  Comma_Splitter split(source);
  std::string_view tok;
  auto ends_element = [](std::string_view t) { return !t.empty() && t.back() == ']'; };
  while (split.next(tok)) {
    tok = trim(tok);
    if (tok.empty()) continue;
    if (tok.front() == '[') {
      // Complex element: name (in this token), style (the next), then options.
      double scale = 1.0, rotang = 0.0, xoffset = 1.0, yoffset = 1.0;
      bool closed = ends_element(tok);
      if (!closed) {
        std::string_view style;
        bool has_style = false;
        while (!has_style && split.next(style)) has_style = !trim(style).empty();
        if (!has_style) break;  // no style token: the definition ends here
        closed = ends_element(trim(style));
      }
      std::string_view opt;
      while (!closed && split.next(opt)) {
        opt = trim(opt);
        if (opt.empty()) continue;
        closed = ends_element(opt);
        // The value follows the letter and '=': at most 19 characters are read.
        const std::string_view value = opt.size() > 2 ? opt.substr(2, 19) : std::string_view();
        switch (opt.front()) {
          case 'R':
          case 'r':
            rotang = read_decimal(value);
            break;
          case 'S':
          case 's':
            scale = read_decimal(value);
            break;
          case 'X':
          case 'x':
            xoffset = read_decimal(value);
            break;
          case 'Y':
          case 'y':
            yoffset = read_decimal(value);
            break;
          default:
            break;
        }
      }
      linetype_loop_.add(new YM_Linetype_Node(0.0, scale, rotang, xoffset, yoffset, 1, 2));
      continue;
    }
    if (tok.front() == 'A') continue;  // alignment mark
    const double v = read_decimal(tok);
    linetype_loop_.add(new YM_Linetype_Node(v, 1.0, 0.0, 0.0, 0.0, 0, 0));
    sum += std::fabs(v);
  }
  pattern_length_ = sum;
  return true;
}

bool YM_Line_Type::render_line_type(const Gx_Pt* pts, int n, double factor,
                                    YM_Dash_Buffer& out) const {
  out.clear();
  Buffer_Sink sink{out};
  return dash_walk(*this, pts, n, factor, sink);
}

bool YM_Line_Type::render_line_type(const Gx_Pt* pts, int n, double factor, Gx_Pt_Sets& out) const {
  out.clear();
  thread_local std::vector<Gx_Pt> dash;
  Sets_Sink sink{out, dash};
  const bool dashed = dash_walk(*this, pts, n, factor, sink);
  if (dash.capacity() > 4096) std::vector<Gx_Pt>().swap(dash);
  return dashed;
}

bool YM_Line_Type::get_point_of_pts(const Gx_Pt* pts, long n, const Gx_Pt& from, double d,
                                    Gx_Pt_List& out) const {
  out.remove_all();
  if (!pts || n < 1 || n > std::numeric_limits<int>::max()) return false;
  if (!(d > 0.0)) d = 0.0;  // no steps backwards (or by NaN)
  const int count = static_cast<int>(n);
  // The first segment that holds from: inside the segment's box and near its line. The
  // absolute test on the cross product serves drawings near the origin; the relative one
  // keeps far-away drawings working.
  int start = -1;
  for (int i = 0; i + 1 < count && start < 0; ++i) {
    const Gx_Pt& a = pts[i];
    const Gx_Pt& b = pts[i + 1];
    const double tol = kRelTol * max3(magnitude(a), magnitude(b), magnitude(from));
    const bool in_box = from.x >= std::fmin(a.x, b.x) - tol &&
                        from.x <= std::fmax(a.x, b.x) + tol &&
                        from.y >= std::fmin(a.y, b.y) - tol && from.y <= std::fmax(a.y, b.y) + tol;
    if (!in_box) continue;
    const double cross = (b.y - a.y) * (from.x - a.x) - (from.y - a.y) * (b.x - a.x);
    if (std::fabs(cross) < 0.00001 || std::fabs(cross) <= tol * distance(a, b)) start = i;
  }
  out.add(from);
  if (start < 0) return false;
  double length = 0.0, extent = 0.0;
  measure(pts, count, length, extent, nullptr);
  Dash_Walker w;
  w.pts = pts;
  w.n = count;
  w.end_idx = end_index(pts, count);
  w.extent = max3(extent, magnitude(from), 0.0);
  w.seg = start;
  w.cur = from;
  std::vector<Gx_Pt> walked;
  const bool more = w.step(d, &walked);
  for (std::size_t i = 1; i < walked.size(); ++i) out.add(walked[i]);
  return more;
}

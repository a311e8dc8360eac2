// YM_Hatch_Type: definition lines, the definition-text rules, painting, and the
// scan-line fill (see the header for the fill's rules and limits).

#include "hatch/ym_hatch_type.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/ym_context.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "entities/ym_drawable.h"
#include "entities/ym_general.h"
#include "entities/ym_geom.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_set.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/user.h"

namespace {

// The list holds bare void pointers, so T must be the type the items were created with; a wrong T
// would run the wrong destructor. The list is emptied afterwards, so it keeps no dangling pointers
// and can be filled again.
template <class T>
void delete_all(Gx_Void_List& list) {
  for (void* p : list) delete static_cast<T*>(p);
  list.remove_all();
}

// Folds ASCII letters alone, so the result does not depend on the locale. Neither pointer may be
// null.
bool equals_ignore_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const unsigned char ca = static_cast<unsigned char>(*a);
    const unsigned char cb = static_cast<unsigned char>(*b);
    const unsigned char la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
    const unsigned char lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
    if (la != lb) return false;
  }
  // At least one text has ended here. They match if both have: "solid" equals "SOLID", but "SOLID"
  // against "SOLIDX" compares the terminator with 'X' and fails.
  return *a == *b;
}

// A decimal number in the C locale from the start of [p, end): leading blanks and a sign
// allowed, trailing text ignored; 0 for anything that is not a finite decimal number.
double read_decimal(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  bool negative = false;
  // std::from_chars takes no leading plus sign, so the sign is read by hand and applied at the
  // end.
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Demanding a digit or a point here keeps from_chars from accepting "inf" or "nan", and makes a
  // second sign, as in "--5", give 0.
  if (p >= end || !((*p >= '0' && *p <= '9') || *p == '.')) return 0.0;
  double v = 0.0;
  const auto r = std::from_chars(p, end, v, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
  return negative ? -v : v;
}

// Returns a new loop that the caller owns. The node walk stops at the count or at a null link,
// whichever comes first, and the box is built last because it depends on the points added.
Gx_Loop* copy_loop(const Gx_Loop& src) {
  auto* copy = new Gx_Loop();
  const Gx_Loop_Node* n = src.head;
  for (int i = 0; i < src.count && n; ++i, n = n->next) copy->add(n->pt);
  copy->flag = src.flag;
  copy->build_rect();
  return copy;
}

// One polygon of a scan: its sides.
struct Scan_Polygon {
  std::vector<SIDE> sides;
};

// Converts one drawing coordinate to fixed point (truncated toward zero); false when it
// is not finite or beyond kMaxHatchCoord.
bool to_fixed(double v, std::int64_t& out) {
  // The range test must come before the cast: converting a double that does not fit the integer
  // type is undefined. On false, out keeps its old value.
  if (!std::isfinite(v) || std::fabs(v) > kMaxHatchCoord) return false;
  out = static_cast<std::int64_t>(v * kHatchFixedFactor);
  return true;
}

}  // namespace

// Splits len characters at commas, so the text needs no terminator. "45,0,,3.5" gives the three
// numbers 45, 0 and 3.5, and a comma at the very end adds nothing.
std::vector<double> ym_hatch_line_numbers(const char* text, int len) {
  std::vector<double> out;
  if (!text || len <= 0) return out;
  const char* end = text + len;
  const char* p = text;
  while (p < end) {
    const char* q = p;
    while (q < end && *q != ',') ++q;
    // Empty tokens (two commas in a row, or blanks only) do not count.
    const char* s = p;
    while (s < q && (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n')) ++s;
    // A token that is not a number still adds a 0, so the numbers after it keep their positions;
    // an empty token is dropped and they move up by one.
    if (s < q) out.push_back(read_decimal(s, q));
    p = q + 1;
  }
  return out;
}

// ---- life ---------------------------------------------------------------------------

YM_Hatch_Type::YM_Hatch_Type() : name_(" "), desc_(" ") {}

YM_Hatch_Type::YM_Hatch_Type(const YM_Hatch_Type& other) : name_(" "), desc_(" ") {
  *this = other;
}

// Makes a deep copy: copy_to brings the definition, and the loops and both point-set lists are
// cloned item by item, so the two objects share no pointers. The self test is needed because
// clear() would otherwise delete the very items about to be copied.
YM_Hatch_Type& YM_Hatch_Type::operator=(const YM_Hatch_Type& other) {
  if (this == &other) return *this;
  other.copy_to(this);
  reverse_ = other.reverse_;
  clear();
  for (void* p : other.loop_list_) loop_list_.add(copy_loop(*static_cast<Gx_Loop*>(p)));
  for (void* p : other.ptsets_list_) ptsets_list_.add(new Gx_Pt_Sets(*static_cast<Gx_Pt_Sets*>(p)));
  for (void* p : other.fill_list_) fill_list_.add(new Gx_Pt_Sets(*static_cast<Gx_Pt_Sets*>(p)));
  rotated_ = other.rotated_;
  factor_ = other.factor_;
  spacing_ = other.spacing_;
  degrees_ = other.degrees_;
  return *this;
}

// Two calls are needed, since clear() leaves the definition lines alone.
YM_Hatch_Type::~YM_Hatch_Type() {
  delete_lines();
  clear();
}

void YM_Hatch_Type::delete_lines() {
  delete_all<YM_String>(string_list_);
}

void YM_Hatch_Type::copy_lines_from(const YM_Hatch_Type& other) {
  // Copy first: other may be this type's own list seen through another path.
  Gx_Void_List copies;
  for (void* p : other.string_list_) copies.add(new YM_String(*static_cast<YM_String*>(p)));
  delete_lines();
  // The new strings now belong to string_list_, and delete_lines() frees them later.
  string_list_.append(copies);
}

// Copies the definition: type, names, scales, angles and lines. Loops, fill results and the values
// worked out by the last fill stay as they are in the target; operator= adds those. A null target
// or the object itself is a no-op that still returns true.
bool YM_Hatch_Type::copy_to(YM_Hatch_Type* target) const {
  if (!target || target == this) return true;
  target->patterntype_ = patterntype_;
  target->name_ = name_;
  target->desc_ = desc_;
  target->scale_ = scale_;
  target->savedwg_angle_ = savedwg_angle_;
  target->savedwg_scale_ = savedwg_scale_;
  target->angle_ = angle_;
  target->copy_lines_from(*this);
  return true;
}

// Stores its own copy, so the caller keeps ownership of the line passed in.
void YM_Hatch_Type::add_define_string(const YM_String& line) {
  string_list_.add(new YM_String(line));
}

void YM_Hatch_Type::add_define_string(const char* line) {
  if (line) string_list_.add(new YM_String(line));
}

bool YM_Hatch_Type::is_special_name(const char* text) {
  if (!text) return false;
  static const char* const kNames[] = {"SOLID", "_SOLID", "VELTRA_OFFSET", "VELTRA_LOOP"};
  for (const char* n : kNames)
    if (equals_ignore_case(text, n)) return true;
  return false;
}

// A special name replaces just the name and keeps the present definition lines. Any other text
// replaces the lines with its pieces between semicolons: "45,0,0,0,3;135,0,0,0,3" gives two lines.
// Null changes nothing.
void YM_Hatch_Type::set_definition_text(const char* text) {
  if (!text) return;
  if (is_special_name(text)) {
    name_ = text;
    return;
  }
  name_ = "user_define";
  delete_lines();
  const std::size_t len = std::strlen(text);
  std::size_t start = 0;
  // When the last piece ends at the terminator, start becomes len + 1 and the loop ends; the test
  // at start == len handles a trailing semicolon or an empty text.
  while (start <= len) {
    std::size_t stop = start;
    while (stop < len && text[stop] != ';') ++stop;
    // Empty pieces, as between two semicolons in a row, add no line.
    if (stop > start) string_list_.add(new YM_String(static_cast<int>(stop - start), text + start));
    start = stop + 1;
  }
}

// Returns false and leaves the name untouched when the text is null or not on the list. An
// accepted name is stored in the caller's own spelling, so later comparisons must ignore case too.
bool YM_Hatch_Type::set_special_name(const char* text) {
  if (!is_special_name(text)) return false;
  name_ = text;
  return true;
}

// Drops geometry and results but keeps the definition, so the object can be given new loops and
// filled again.
void YM_Hatch_Type::clear() {
  delete_all<Gx_Loop>(loop_list_);
  delete_all<Gx_Pt_Sets>(ptsets_list_);
  delete_all<Gx_Pt_Sets>(fill_list_);
}

// Joins the loops' boxes with y pointing up: lt holds the smallest x and largest y, rb the largest
// x and smallest y. If no loop has a box, rect is left as the caller passed it.
void YM_Hatch_Type::get_loops_max_rect(Gx_Rect& rect, Gx_Void_List& loops) {
  bool first = true;
  for (void* p : loops) {
    auto* loop = static_cast<Gx_Loop*>(p);
    if (!loop->get_rect()) loop->build_rect();
    const Gx_Rect* r = loop->get_rect();
    if (!r) continue;  // an empty loop has no box
    // The first box is taken whole, because the caller's starting rect may hold values that would
    // wrongly widen the result.
    if (first) {
      rect = *r;
      first = false;
      continue;
    }
    rect.lt.x = std::min(rect.lt.x, r->lt.x);
    rect.lt.y = std::max(rect.lt.y, r->lt.y);
    rect.rb.x = std::max(rect.rb.x, r->rb.x);
    rect.rb.y = std::min(rect.rb.y, r->rb.y);
    rect.lt.z = rect.rb.z = 0.0;
  }
}

// Old results are deleted first because the fill appends to its output list. The fill's result is
// not passed on: this returns true even when the fill refuses the loops, and the reason is then in
// last_error_.
bool YM_Hatch_Type::build_draw() {
  delete_all<Gx_Pt_Sets>(fill_list_);
  Gx_Void_List unused;
  render_loops_to_ptsets_list_My(loop_list_, unused, fill_list_, 0);
  return true;
}

bool YM_Hatch_Type::translate(const Gx_Tran& t, short) {
  for (void* p : loop_list_) {
    auto* loop = static_cast<Gx_Loop*>(p);
    loop->translate(t);
    loop->build_rect();
  }
  // The finished lines move together with the loops, so no new fill is run here.
  for (void* p : fill_list_) static_cast<Gx_Pt_Sets*>(p)->translate(t);
  return true;
}

// Draws the lines stored by the last build_draw and computes none itself. Without loops, active
// settings or a device context it draws nothing.
void YM_Hatch_Type::draw(HDC hdc, Gx_Qdc& surface, const Gx_Tran& t, YM_Drawable* owner) {
  if (loop_list_.is_empty()) return;
  const YM_System_Setting* settings = ym_active_settings();
  if (!settings) return;
  const bool selected = owner && owner->is_selected();
  long color = 0;
  int style = PS_SOLID;
  if (selected) {
    color = settings->get_long_val(ym_long_key::kSelectionColor);
    style = PS_DOT;
  } else {
    color = owner ? owner->general().color() : 0;
    // A colour equal to the background would be invisible, so its 24 colour bits are inverted:
    // 0x000000 becomes 0xFFFFFF.
    if (color == settings->get_long_val(ym_long_key::kBackgroundColor)) color = ~color & 0xFFFFFF;
  }
  HDC dc = hdc ? hdc : surface.GetDC();
  if (!dc) return;
  // The width has to stay 1, because GDI draws the dotted style of a selected hatch only with pens
  // of that width.
  ym_win::ScopedPen pen(dc, CreatePen(style, 1, static_cast<COLORREF>(color)));
  for (void* p : ptsets_list_) static_cast<Gx_Pt_Sets*>(p)->draw(dc, t);
  // The fill output holds crossings: the inside spans are the pairs 0-1, 2-3, ...
  for (void* p : fill_list_) {
    const Gx_Pt_Sets* sets = static_cast<Gx_Pt_Sets*>(p);
    for (int i = 0; i < sets->get_count(); ++i) {
      const Gx_Pt* pts = sets->get_pts(i);
      const int n = sets->get_pt_count(i);
      // Testing j + 1 leaves a last crossing without a partner undrawn: five crossings give the
      // segments 0-1 and 2-3.
      for (int j = 0; j + 1 < n; j += 2) {
        const Gx_Pt a = pts[j] * t;
        const Gx_Pt b = pts[j + 1] * t;
        POINT seg[2] = {{static_cast<LONG>(a.x), static_cast<LONG>(a.y)},
                        {static_cast<LONG>(b.x), static_cast<LONG>(b.y)}};
        Polyline(dc, seg, 2);
      }
    }
  }
}

// ---- scan-line fill -----------------------------------------------------------------

void YM_Hatch_Type::GetRect(std::int64_t& min_x, std::int64_t& max_y, std::int64_t& max_x,
                            std::int64_t& min_y, const MyPoint_X* pts, int n) {
  // With no points the four outputs keep the caller's values.
  if (!pts || n < 1) return;
  std::int64_t x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i].x);
    x1 = std::max(x1, pts[i].x);
    y0 = std::min(y0, pts[i].y);
    y1 = std::max(y1, pts[i].y);
  }
  // The box is widened by one fixed-point unit on both sides in x but stays exact in y: points
  // with x from 10 to 50 give 9 to 51.
  min_x = x0 - 1;
  max_y = y1;
  max_x = x1 + 1;
  min_y = y0;
}

// Turns a closed ring of n points into its non-horizontal edges. The caller must free sides with
// delete[]; it is null when there are fewer than 2 points. The return value is 1 in either case,
// so read count to learn whether there are sides.
long YM_Hatch_Type::GetSides(const MyPoint_X* pts, int n, SIDE*& sides, int& count) {
  sides = nullptr;
  count = 0;
  if (!pts || n < 2) return 1;
  // Room for n sides is enough, as each point starts at most one; count tells how many entries
  // were filled.
  sides = new SIDE[n];
  for (int i = 0; i < n; ++i) {
    const MyPoint_X& a = pts[i];
    const MyPoint_X& b = pts[(i + 1) % n];
    // This also keeps dy from being zero in the divisions below and in side_x.
    if (a.y == b.y) continue;  // horizontal edges give no side
    SIDE s;
    s.x1 = a.x;
    s.y1 = a.y;
    // dx and dy describe the full edge and are not changed when x2 and y2 are pulled back below,
    // so side_x still follows the true slope.
    s.dx = b.x - a.x;
    s.dy = b.y - a.y;
    const double d = static_cast<double>(s.dy);
    const double k = static_cast<double>(s.dx) / d;
    s.k = static_cast<float>(k);
    s.b = static_cast<float>(static_cast<double>(a.x) - k * static_cast<double>(a.y));
    // The first vertex after b at another height (horizontal runs looked through).
    std::int64_t y3 = b.y;
    for (int j = 2; j <= n; ++j) {
      const std::int64_t y = pts[(i + j) % n].y;
      if (y != b.y) {
        y3 = y;
        break;
      }
    }
    s.x2 = b.x;
    s.y2 = b.y;
    if (b.y > a.y && y3 > b.y) {
      s.y2 = b.y - 1;
      s.x2 = static_cast<std::int64_t>(static_cast<double>(b.x) - k);
    } else if (b.y < a.y && y3 < b.y) {
      s.y2 = b.y + 1;
      s.x2 = static_cast<std::int64_t>(static_cast<double>(b.x) + k);
    }
    sides[count++] = s;
  }
  return 1;
}

namespace {

// x of the side's edge at height y, from the edge's exact ends (extended precision).
std::int64_t side_x(const SIDE& s, std::int64_t y) {
  // Measured from the edge's start, so y1 gives exactly x1. The offset is truncated toward zero:
  // with dx 10, dy 4 and y one unit past y1 it is 2.5, which becomes 2.
  const long double t = static_cast<long double>(y - s.y1) * static_cast<long double>(s.dx) /
                        static_cast<long double>(s.dy);
  return s.x1 + static_cast<std::int64_t>(t);
}

// A side keeps the direction of its edge, so either end may be the lower one. Using the shortened
// y2 is what leaves a passed-through vertex to a single side.
std::int64_t side_low(const SIDE& s) {
  return std::min(s.y1, s.y2);
}
std::int64_t side_high(const SIDE& s) {
  return std::max(s.y1, s.y2);
}

}  // namespace

// Sweeps horizontal lines upward from y_bottom and hands emit the crossings of each line that has
// at least two, sorted by x. The list items must be Scan_Polygon, and step must be above zero
// because it divides the height. Sides of all polygons are mixed in one table, so pairing the
// sorted crossings leaves inner loops open as holes.
template <class Emit>
bool YM_Hatch_Type::scan_polygons(const Gx_Void_List& polys, std::int64_t y_bottom,
                                  std::int64_t y_top, std::int64_t step, Emit&& emit) {
  // Edge table: every side of every polygon, sorted by its lower y.
  std::vector<SIDE> table;
  for (void* p : polys) {
    const auto* poly = static_cast<const Scan_Polygon*>(p);
    table.insert(table.end(), poly->sides.begin(), poly->sides.end());
  }
  std::sort(table.begin(), table.end(),
            [](const SIDE& a, const SIDE& b) { return side_low(a) < side_low(b); });
  // Holds pointers into table, so table must not grow or be re-sorted from here on.
  std::vector<const SIDE*> active;
  std::vector<MyPoint_X> crossings;
  std::size_t next = 0;
  bool warned = false;
  // Both ends count: heights 0 to 100 with step 30 give four lines, at 0, 30, 60 and 90.
  const std::int64_t lines = (y_top - y_bottom) / step + 1;
  for (std::int64_t i = 0; i < lines; ++i) {
    const std::int64_t y = y_bottom + i * step;
    while (next < table.size() && side_low(table[next]) <= y) active.push_back(&table[next++]);
    // Lines only move up, so a side that ends below this one cannot be met again and is dropped
    // for good.
    active.erase(std::remove_if(active.begin(), active.end(),
                                [y](const SIDE* s) { return side_high(*s) < y; }),
                 active.end());
    crossings.clear();
    for (const SIDE* s : active) crossings.push_back({side_x(*s, y), y});
    if (crossings.size() < 2) continue;
    std::sort(crossings.begin(), crossings.end(),
              [](const MyPoint_X& a, const MyPoint_X& b) { return a.x < b.x; });
    if ((crossings.size() % 2) != 0 && !warned) {
      // Shown once per fill; the line is still emitted, its last point without a partner.
      warned = true;
      // The text says that there is an odd number of points. The box is modal, so the fill waits
      // here until it is closed.
      MessageBoxA(nullptr, "有奇数点个数!", nullptr, 0);
    }
    emit(crossings);
  }
  return true;
}

// Lays horizontal lines over copies of the loops that were turned by the angle, then turns the
// results back. Results are appended to out as new Gx_Pt_Sets that the caller must delete; the
// second list is ignored. False means no loops, or loops refused with a reason in last_error_;
// true may still add nothing, as with a scale below 1.
bool YM_Hatch_Type::render_loops_to_ptsets_list_My(Gx_Void_List& loops, Gx_Void_List&,
                                                   Gx_Void_List& out, int) {
  last_error_ = "";
  if (loops.is_empty()) return false;
  // Working copies, so the caller's loops stay as they are.
  Gx_Void_List copies;
  for (void* p : loops) copies.add(copy_loop(*static_cast<Gx_Loop*>(p)));
  // Its destructor frees the copies and polygons on every return path below, including the early
  // ones.
  struct Cleanup {
    Gx_Void_List& copies;
    Gx_Void_List polys;
    ~Cleanup() {
      delete_all<Gx_Loop>(copies);
      delete_all<Scan_Polygon>(polys);
    }
  } cleanup{copies, {}};

  for (void* p : copies) {
    const Gx_Loop* loop = static_cast<Gx_Loop*>(p);
    const Gx_Loop_Node* n = loop->head;
    for (int i = 0; i < loop->count && n; ++i, n = n->next) {
      if (!std::isfinite(n->pt.x) || !std::isfinite(n->pt.y) ||
          std::fabs(n->pt.x) > kMaxHatchCoord || std::fabs(n->pt.y) > kMaxHatchCoord) {
        last_error_ = "hatch loop vertex not finite or beyond the fill's coordinate limit";
        return false;
      }
    }
  }

  // The angle is reduced to one turn before its whole degrees are taken, so huge angles
  // cost nothing; a non-finite angle or scale gives no lines.
  factor_ = kHatchFixedFactor;
  if (!std::isfinite(angle_) || !std::isfinite(scale_)) {
    rotated_ = false;
    spacing_ = 0;
    degrees_ = 0;
    return true;
  }
  // fmod keeps the sign and trunc drops the fraction: 405.7 becomes 45 and -30.5 becomes -30.
  degrees_ = static_cast<int>(std::trunc(std::fmod(angle_, 360.0)));
  const double whole_scale = std::trunc(scale_);
  // Spacing in 64 bits; a spacing past the coordinate range gives one line.
  spacing_ = whole_scale <= 0.0 ? 0
             : whole_scale > 4.0 * kMaxHatchCoord
                 ? static_cast<std::int64_t>(4.0 * kMaxHatchCoord * kHatchFixedFactor)
                 : static_cast<std::int64_t>(whole_scale) * kHatchFixedFactor;
  rotated_ = degrees_ != 0;
  // Must come before the line count below, which divides by spacing_.
  if (spacing_ <= 0) return true;

  Gx_Tran back;
  if (rotated_) {
    Gx_Rect box;
    get_loops_max_rect(box, copies);
    // The centre is taken before the copies are turned, and both transforms use it, so back undoes
    // turn exactly apart from rounding.
    const Gx_Pt c = box.center();
    const double a = degrees_ * std::numbers::pi / 180.0;
    const Gx_Tran turn =
        translate_transf(-c.x, -c.y, 0.0) * rotate_transf(a) * translate_transf(c.x, c.y, 0.0);
    back = translate_transf(-c.x, -c.y, 0.0) * rotate_transf(-a) * translate_transf(c.x, c.y, 0.0);
    for (void* p : copies) {
      auto* loop = static_cast<Gx_Loop*>(p);
      loop->translate(turn);
      loop->build_rect();
    }
  }
  Gx_Rect box;
  // Measured again because turning the loops changes their height, which sets the range of lines
  // to scan.
  get_loops_max_rect(box, copies);
  std::int64_t y_bottom = 0, y_top = 0;
  // A turn about the box centre keeps points within sqrt(2) of the limit's box.
  if (!to_fixed(box.rb.y, y_bottom) || !to_fixed(box.lt.y, y_top) || y_top < y_bottom) {
    last_error_ = "hatch loop vertex not finite or beyond the fill's coordinate limit";
    return false;
  }
  const std::int64_t lines = (y_top - y_bottom) / spacing_ + 1;
  // Checked before the scan, so a tiny spacing over a tall box is refused without laying a single
  // line.
  if (lines > kMaxHatchLines) {
    last_error_ = "hatch fill would lay more lines than the fill's line limit";
    return false;
  }

  for (void* p : copies) {
    const Gx_Loop* loop = static_cast<Gx_Loop*>(p);
    // Two points or fewer enclose no area.
    if (loop->count <= 2) continue;
    std::vector<MyPoint_X> pts(static_cast<std::size_t>(loop->count));
    const Gx_Loop_Node* n = loop->head;
    for (int i = 0; i < loop->count; ++i, n = n->next) {
      // Truncated the same way as in to_fixed, so the heights of the vertices agree with y_bottom
      // and y_top.
      pts[i].x = static_cast<std::int64_t>(n->pt.x * kHatchFixedFactor);
      pts[i].y = static_cast<std::int64_t>(n->pt.y * kHatchFixedFactor);
    }
    SIDE* sides = nullptr;
    int count = 0;
    GetSides(pts.data(), loop->count, sides, count);
    auto* poly = new Scan_Polygon;
    poly->sides.assign(sides, sides + count);
    delete[] sides;
    cleanup.polys.add(poly);
  }

  const bool rotated = rotated_;
  scan_polygons(cleanup.polys, y_bottom, y_top, spacing_,
                [&](const std::vector<MyPoint_X>& crossings) {
                  std::vector<Gx_Pt> pts;
                  pts.reserve(crossings.size());
                  for (const MyPoint_X& c : crossings)
                    pts.emplace_back(static_cast<double>(c.x) / kHatchFixedFactor,
                                     static_cast<double>(c.y) / kHatchFixedFactor, 0.0);
                  auto* sets = new Gx_Pt_Sets(pts.data(), static_cast<int>(pts.size()));
                  // Turning back comes after the division, because back was built in drawing
                  // units.
                  if (rotated) sets->translate(back);
                  out.add(sets);
                });
  return true;
}

bool YM_Hatch_Type::render_GeomObj_to_ptsets_list_My(Gx_Void_List& entities, Gx_Void_List&,
                                                     Gx_Void_List& out, int) {
  last_error_ = "";
  if (entities.is_empty()) return false;
  // Each entity's tessellation becomes one closed loop; then the loop fill's steps with
  // the fractional spacing of this variant.
  Gx_Void_List loops;
  for (void* p : entities) {
    const YM_Geom* geom = static_cast<YM_Geom*>(p);
    const Gx_Pt_Set& set = geom->edge();
    loops.add(new Gx_Loop(set.get_points(), set.get_count()));
  }
  const double saved_scale = scale_;
  Gx_Void_List sets_out;
  bool ok = true;
  if (std::isfinite(scale_)) {
    // trunc(scale x 10000) units: run the loop fill at a scale of that many units,
    // expressed in drawing units scaled up by the fixed factor's ratio.
    const double units = std::trunc(scale_ * kHatchFixedFactor);
    // A spacing under one fixed-point unit lays no lines and still counts as success.
    if (units >= 1.0) {
      // Scale the loops up so that one unit of spacing is one whole drawing unit.
      const Gx_Tran up = scale_transf(kHatchFixedFactor / units);
      const Gx_Tran down = scale_transf(units / kHatchFixedFactor);
      // The coordinate limit is tested on the enlarged loops, so a small scale reaches it with
      // smaller drawings.
      for (void* p : loops) static_cast<Gx_Loop*>(p)->translate(up);
      // The loop fill reads its spacing from scale_, so the member is set to 1 for this call and
      // restored right after it.
      scale_ = 1.0;
      // The same list can serve as scratch and output because the loop fill ignores its scratch
      // argument.
      ok = render_loops_to_ptsets_list_My(loops, sets_out, sets_out, 0);
      scale_ = saved_scale;
      for (void* p : sets_out) {
        auto* sets = static_cast<Gx_Pt_Sets*>(p);
        sets->translate(down);
        // Items added to out are Gx_Pt_Set, not the Gx_Pt_Sets of the loop fill, so the caller
        // must delete them as that type. They are copies, since sets_out is freed below.
        if (sets->get_count() > 0) out.add(new Gx_Pt_Set(sets->get_pt_count(0), sets->get_pts(0)));
      }
    }
  }
  delete_all<Gx_Pt_Sets>(sets_out);
  delete_all<Gx_Loop>(loops);
  return ok;
}

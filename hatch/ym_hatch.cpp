// YM_Hatch: boundary loops filled with hatch lines, a solid colour or a gradient.

#include "hatch/ym_hatch.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/ym_context.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_setting.h"
#include "platform/gx/gx_draw.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/gx/gx_qdc.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "platform/win/kernel.h"

namespace {

// msimg32.dll and its GradientFill: loaded by the first hatch, freed with the last.
HMODULE g_msimg32_module = nullptr;
GRADIENTFILLPROC g_gradient_fill = nullptr;
long g_hatches = 0;

// Each constructor run adds one to the count that release_gradient_fill takes away. The library is
// loaded only while no handle is held, and a failed load or lookup leaves the pointer null, which
// draw_gradient answers with a solid fill.
void acquire_gradient_fill() {
  ++g_hatches;
  if (!g_msimg32_module) g_msimg32_module = LoadLibraryA("msimg32.dll");
  g_gradient_fill = nullptr;
  if (g_msimg32_module) {
    // The entry's real type is GRADIENTFILLPROC; go through void* as loaders do.
    const FARPROC entry = GetProcAddress(g_msimg32_module, "GradientFill");
    g_gradient_fill = reinterpret_cast<GRADIENTFILLPROC>(reinterpret_cast<void*>(entry));
  }
}

void release_gradient_fill() {
  if (--g_hatches > 0) return;
  if (g_msimg32_module) FreeLibrary(g_msimg32_module);
  // Both globals are cleared because they would otherwise refer to an unloaded library; the next
  // hatch then loads it again.
  g_msimg32_module = nullptr;
  g_gradient_fill = nullptr;
}

// The list holds untyped pointers, so T must be the type the elements were created as, or the
// wrong destructor runs. Emptying the list afterwards leaves no dangling entries.
template <class T>
void delete_all(Gx_Void_List& list) {
  for (void* p : list) delete static_cast<T*>(p);
  list.remove_all();
}

Gx_Loop* copy_loop(const Gx_Loop& src) {
  auto* copy = new Gx_Loop();
  const Gx_Loop_Node* n = src.head;
  // Bounded by the count as well as by null, so the walk also ends if the nodes are linked in a
  // ring.
  for (int i = 0; i < src.count && n; ++i, n = n->next) copy->add(n->pt);
  copy->flag = src.flag;
  copy->build_rect();
  return copy;
}

// Transforms a point and truncates it towards zero, so 12.9 becomes 12. Clamping to plus or minus
// 1e9 keeps the cast defined, and keeps the difference of two results, at most 2e9, within a
// 32-bit LONG for the subtractions in the drawing code.
POINT to_device(const Gx_Pt& p, const Gx_Tran& t) {
  const Gx_Pt q = p * t;
  auto clamp = [](double v) {
    if (!(v > -1.0e9)) return static_cast<LONG>(-1000000000);  // NaN too
    if (v > 1.0e9) return static_cast<LONG>(1000000000);
    return static_cast<LONG>(v);
  };
  return {clamp(q.x), clamp(q.y)};
}

// Appends x with three decimals in the C locale, whatever the process locale.
void append_fixed3(std::string& out, double x) {
  // The largest double has 309 digits before the point; with a sign, the point and three decimals
  // that is 314 characters, so 400 is enough.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 3);
  out.append(buf, r.ec == std::errc() ? r.ptr : buf);
}

// Widens the 8-bit channels of a colour, red in the lowest byte, to the 16-bit ones GradientFill
// takes: 0x0000FF gives Red 0xFF00 and zero for the other two.
TRIVERTEX vertex(const POINT& p, long c) {
  TRIVERTEX v{};
  v.x = p.x;
  v.y = p.y;
  v.Red = static_cast<COLOR16>((c & 0xFF) << 8);
  v.Green = static_cast<COLOR16>(((c >> 8) & 0xFF) << 8);
  v.Blue = static_cast<COLOR16>(((c >> 16) & 0xFF) << 8);
  v.Alpha = 0;
  return v;
}

}  // namespace

YM_Hatch::YM_Hatch() : pattern_(new YM_Hatch_Type) {
  acquire_gradient_fill();
}

// The argument is ignored. Delegating means the library count still rises just once for the
// object.
YM_Hatch::YM_Hatch(int) : YM_Hatch() {}

YM_Hatch::~YM_Hatch() {
  clear_fill();
  delete pattern_;
  delete_all<Gx_Loop>(loop_list_);
  release_gradient_fill();
}

// Frees only the geometry that build_draw generates; the boundary loops stay, so the fill can be
// made again from them.
void YM_Hatch::clear_fill() {
  delete_all<Gx_Pt_Sets>(ptsets_list_);
  delete_all<Gx_Pt_Sets>(fill_list_);
}

// Gates both build_draw and draw: without a non-empty ASCII pattern name nothing is generated or
// drawn, even for a solid or gradient hatch.
bool YM_Hatch::has_name() const {
  const YM_String& n = pattern_->name();
  return n.is_ascii() && n.length() > 0 && n.ascii();
}

// Null keeps the name already set. The flag is what draw_gradient consults before using the name.
void YM_Hatch::gradient_name(const char* text) {
  if (!text) return;
  gradient_name_ = text;
  has_gradient_name_ = true;
}

void YM_Hatch::copy_loops_to(YM_Hatch& target) const {
  // Copies first, so that copying onto itself loses nothing.
  Gx_Void_List copies;
  for (void* p : loop_list_) copies.add(copy_loop(*static_cast<Gx_Loop*>(p)));
  delete_all<Gx_Loop>(target.loop_list_);
  target.loop_list_.append(copies);
}

// A null target receives a newly allocated hatch, which the caller then holds; an object of
// another kind is refused unchanged. Loops are copied deeply, but the generated point sets are not
// copied here: build_draw derives them from the loops and pattern.
bool YM_Hatch::copy_to(YM_Object*& target) {
  if (target == this) return true;
  if (target && target->object_id() != kIdHatch) return false;  // only onto a hatch
  if (!target) target = new YM_Hatch();
  auto* t = static_cast<YM_Hatch*>(target);
  copy_loops_to(*t);
  pattern_->copy_to(t->pattern_);
  t->type_ = type_;
  t->solidfill_ = solidfill_;
  t->scale_ = scale_;
  t->angle_ = angle_;
  t->base_pos_ = base_pos_;
  t->is_gradient_ = is_gradient_;
  t->gradient_color0_ = gradient_color0_;
  t->gradient_color1_ = gradient_color1_;
  t->gradient_angle_ = gradient_angle_;
  t->gradient_name_ = gradient_name_;
  t->has_gradient_name_ = has_gradient_name_;
  t->gradient_shift_ = gradient_shift_;
  return YM_Geom::copy_to(target);
}

Gx_Pt YM_Hatch::get_point(int code) const {
  if (code == ym_entity_code::kBoxCentre || code == ym_entity_code::kBoxCentre2)
    return rect().center();
  return YM_Geom::get_point(code);
}

double YM_Hatch::get_real(int code) const {
  switch (code) {
    case ym_hatch_code::kPatternScale:
      return pattern_->scale();
    case ym_hatch_code::kPatternAngle:
      return pattern_->angle();
    case ym_hatch_code::kFirstLoopArea:
      return loop_list_.is_empty() ? 0.0 : static_cast<Gx_Loop*>(loop_list_.get(0))->area();
    case ym_hatch_code::kFirstLoopLength:
      return loop_list_.is_empty() ? 0.0 : static_cast<Gx_Loop*>(loop_list_.get(0))->length();
    default:
      return YM_Geom::get_real(code);
  }
}

long YM_Hatch::get_int(int code) const {
  if (code == ym_hatch_code::kPatternType) return pattern_->patterntype();
  return YM_Geom::get_int(code);
}

const char* YM_Hatch::get_string(int code) {
  if (code == ym_hatch_code::kPatternName) return pattern_->name().ascii();
  if (code == ym_hatch_code::kPatternNone) return nullptr;
  return YM_Geom::get_string(code);
}

// Changes the pattern alone. Point sets already generated keep the old scale or angle until
// build_draw runs.
void YM_Hatch::set_real(long code, double value) {
  if (code == ym_hatch_code::kPatternScale) pattern_->scale(value);
  if (code == ym_hatch_code::kPatternAngle) pattern_->angle(value);
}

void YM_Hatch::set_int(long code, long value) {
  if (code == ym_hatch_code::kPatternType) {
    pattern_->patterntype(value);
    return;
  }
  YM_Geom::set_int(code, value);
}

void YM_Hatch::set_string(long code, const char* value) {
  if (code == ym_hatch_code::kPatternDefinition) pattern_->set_definition_text(value);
  if (code == ym_hatch_code::kPatternName) pattern_->set_special_name(value);
  YM_Geom::set_string(code, value);
}

// Deletes loops of fewer than two points and keeps the rest in order: counts of 5, 1 and 4 leave 5
// and 4. Pointers to a dropped loop are invalid afterwards.
void YM_Hatch::deal_loop_list() {
  Gx_Void_List keep;
  for (void* p : loop_list_) {
    auto* loop = static_cast<Gx_Loop*>(p);
    if (loop->count < 2)
      delete loop;
    else
      keep.add(loop);
  }
  loop_list_.remove_all();
  loop_list_.append(keep);
}

// Finds the loop that contains all the others and returns its list node, not the loop. Every loop
// is also tested against itself, so is_in_loop has to accept that case. Two separate loops with
// nothing around them give null, as does an empty list.
Gx_Void_Node* YM_Hatch::get_max_loop() {
  for (Gx_Void_Node* n = loop_list_.get_head(); n; n = n->next) {
    const auto* outer = static_cast<Gx_Loop*>(n->data);
    bool all = true;
    for (void* p : loop_list_) all = all && static_cast<Gx_Loop*>(p)->is_in_loop(*outer);
    if (all) return n;
  }
  return nullptr;
}

// Adds up the points of all loops rather than counting loops: a square of 4 points and a triangle
// of 3 give 7.
long YM_Hatch::GetLoopCount() const {
  long n = 0;
  for (void* p : loop_list_) n += static_cast<Gx_Loop*>(p)->count;
  return n;
}

// The number of points in the last loop of the list, or 0 without loops.
long YM_Hatch::GetSLoopCount() const {
  return loop_list_.is_empty() ? 0 : static_cast<Gx_Loop*>(loop_list_.get_tail()->data)->count;
}

// Writes each loop as pen-up to its first point and pen-down to the others. Points (0,0,0) and
// (1,0.5,0) give "PU0.000,0.000,0.000,PD1.000,0.500,0.000,". The caller must release the result
// with delete[]; without loops it is an empty string, still allocated.
char* YM_Hatch::GetLoopData() const {
  std::string text;
  for (void* p : loop_list_) {
    const auto* loop = static_cast<Gx_Loop*>(p);
    const Gx_Loop_Node* n = loop->head;
    for (int i = 0; i < loop->count && n; ++i, n = n->next) {
      text += i == 0 ? "PU" : "PD";
      append_fixed3(text, n->pt.x);
      text += ',';
      append_fixed3(text, n->pt.y);
      text += ',';
      append_fixed3(text, n->pt.z);
      text += ',';
    }
  }
  char* out = new char[text.size() + 1];
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

void YM_Hatch::build_draw() {
  // Done first, so that the emptiness test and the renderer see only loops of at least two points.
  deal_loop_list();
  if (loop_list_.is_empty() || !pattern_ || !has_name()) return;
  clear_fill();
  pattern_->render_loops_to_ptsets_list_My(loop_list_, ptsets_list_, fill_list_, type_);
  YM_Hatch_Type::get_loops_max_rect(rect(), loop_list_);
  delete_draw_node();
}

void YM_Hatch::draw_key_point(HDC dc, Gx_Qdc&, const Gx_Tran& view) {
  if (!dc) return;
  api_ym_draw_point(dc, rect().center() * view, 0, 3, 0);
}

// Before any point sets exist, a cursor inside a loop is a hit and snaps to itself. Once they
// exist, only their own snap within the tolerance counts. A hit returns 255 as a char, which is -1
// where char is signed, so compare with zero rather than 255.
char YM_Hatch::pick(const Gx_Pt& cursor, Gx_Pt_List&, double tolerance, Gx_Pt& snapped,
                    int& snap_type, int&) {
  if (ptsets_list_.is_empty()) {
    for (void* p : loop_list_) {
      if (static_cast<Gx_Loop*>(p)->is_pt_in_loop(cursor) > 0) {
        snapped = cursor;
        snap_type = 80;
        return static_cast<char>(255);
      }
    }
  }
  for (void* p : ptsets_list_) {
    if (static_cast<Gx_Pt_Sets*>(p)->snap(cursor, snapped, tolerance)) {
      snap_type = 80;
      return static_cast<char>(255);
    }
  }
  return 0;
}

void YM_Hatch::translate(const Gx_Tran& tran, short mode) {
  for (void* p : loop_list_) {
    auto* loop = static_cast<Gx_Loop*>(p);
    loop->translate(tran);
    loop->build_rect();
  }
  // Mode 1 moves the drawn lines and the box along with the loops, so draw_pattern shows them in
  // the new place without a rebuild. In other modes they stay put until build_draw makes them
  // again.
  if (mode == 1) {
    for (void* p : fill_list_) static_cast<Gx_Pt_Sets*>(p)->translate(tran);
    rect().translate(tran);
  }
}

void YM_Hatch::draw_solid(HDC hdc, Gx_Qdc& qdc, const Gx_Tran& view) {
  HDC dc = hdc ? hdc : qdc.GetDC();
  if (!dc) return;
  long color = general().color();
  const YM_System_Setting* settings = ym_active_settings();
  // A hatch in the background colour would be invisible, so its 24 colour bits are inverted: white
  // 0xFFFFFF becomes black 0.
  if (settings && color == settings->get_long_val(ym_long_key::kBackgroundColor))
    color = ~color & 0xFFFFFF;
  ym_win::ScopedBrush brush(dc, CreateSolidBrush(static_cast<COLORREF>(color)));
  // All loops go into one path, so that under the alternate fill mode inner loops become holes;
  // filling them one by one would cover the holes.
  BeginPath(dc);
  for (void* p : loop_list_) static_cast<Gx_Loop*>(p)->draw(dc, view);
  EndPath(dc);
  StrokeAndFillPath(dc);
}

void YM_Hatch::draw(HDC hdc, Gx_Qdc& qdc, Gx_Tran& view) {
  HDC dc = hdc ? hdc : qdc.GetDC();
  if (!dc || !has_name()) return;
  // Gradient takes precedence over solid fill, and pattern lines are drawn only when neither is
  // set.
  if (is_gradient_) {
    draw_gradient(dc, view);
  } else if (solidfill_) {
    draw_solid(dc, qdc, view);
    for (void* p : loop_list_) static_cast<Gx_Loop*>(p)->draw(dc, view);
  } else {
    draw_pattern(dc, view);
  }
}

void YM_Hatch::draw_gradient(HDC dc, const Gx_Tran& view) {
  if (g_is_rubbering) {
    // Drawing the same outline twice in this mode restores the pixels beneath it, so a dragged
    // hatch can be erased by redrawing. The gradient itself is left out meanwhile.
    ym_win::SavedRop2 rop(dc, R2_NOTXORPEN);
    ym_win::ScopedPen pen(dc, CreatePen(PS_SOLID, 0, 0xFF00FF));
    for (void* p : loop_list_) static_cast<Gx_Loop*>(p)->draw(dc, view);
    return;
  }
  std::vector<POINT> pts;
  std::vector<int> counts;
  for (void* p : loop_list_) {
    const auto* loop = static_cast<Gx_Loop*>(p);
    const Gx_Loop_Node* n = loop->head;
    for (int i = 0; i < loop->count && n; ++i, n = n->next) pts.push_back(to_device(n->pt, view));
    // The region call reads as many points as these counts add up to, so each count must equal the
    // number of nodes just pushed.
    counts.push_back(loop->count);
  }
  if (pts.empty()) return;
  ym_win::GdiOwned<HRGN> region(
      CreatePolyPolygonRgn(pts.data(), counts.data(), static_cast<int>(counts.size()), ALTERNATE));
  // Windows keeps its own copy of the region for clipping. The gradient fills whole rectangles,
  // and this clip alone gives it the shape of the loops, with holes from ALTERNATE.
  SelectClipRgn(dc, region.get());
  const POINT lt = to_device(rect().lt, view);
  const POINT rb = to_device(rect().rb, view);
  if (!g_gradient_fill) {
    // Without GradientFill: the first colour, solid.
    ym_win::ScopedBrush brush(dc, CreateSolidBrush(static_cast<COLORREF>(gradient_color0_)));
    // The view may flip an axis, hence the sorting, and FillRect leaves out the right and bottom
    // edges, hence the added 1. Corners (10,90) and (50,20) give 10, 20, 51, 91.
    const RECT r{std::min(lt.x, rb.x), std::min(lt.y, rb.y), std::max(lt.x, rb.x) + 1,
                 std::max(lt.y, rb.y) + 1};
    FillRect(dc, &r, brush.get());
  } else {
    const std::string name = has_gradient_name_ ? gradient_name_ : std::string();
    GRADIENT_RECT mesh{0, 1};
    auto fill = [&](POINT a, long ca, POINT b, long cb, ULONG mode) {
      TRIVERTEX v[2] = {vertex(a, ca), vertex(b, cb)};
      g_gradient_fill(dc, v, 2, &mesh, 1, mode);
    };
    const long c0 = gradient_color0_, c1 = gradient_color1_;
    if (name == "HEMISPHERICAL" || name == "CURVED") {
      fill(lt, c0, rb, c1, GRADIENT_FILL_RECT_V);
    } else if (name == "INVHEMISPHERICAL" || name == "INVCURVED") {
      fill(lt, c1, rb, c0, GRADIENT_FILL_RECT_V);
    } else if (name == "CYLINDER" || name == "INVCYLINDER") {
      const bool inv = name == "INVCYLINDER";
      const long a = inv ? c1 : c0, b = inv ? c0 : c1;
      // The cylinder is two horizontal gradients meeting in the middle: from x 100 to 300, the
      // first runs a to b up to 200 and the second b back to a.
      const LONG mid = lt.x + std::abs(rb.x - lt.x) / 2;
      fill(lt, a, POINT{mid, rb.y}, b, GRADIENT_FILL_RECT_H);
      fill(POINT{mid, lt.y}, b, rb, a, GRADIENT_FILL_RECT_H);
    } else {
      // A missing or unrecognised name gets a plain left-to-right blend.
      fill(lt, c0, rb, c1, GRADIENT_FILL_RECT_H);
    }
  }
  SelectClipRgn(dc, nullptr);
}

void YM_Hatch::draw_pattern(HDC dc, const Gx_Tran& view) {
  const YM_System_Setting* settings = ym_active_settings();
  if (!settings) return;
  long color = general().color();
  if (color == settings->get_long_val(ym_long_key::kBackgroundColor)) color = ~color & 0xFFFFFF;
  int style = PS_SOLID;
  // Set after the background test, so the selection colour is used as it is, never inverted.
  // Dotted pens need a width of at most 1, which the pen below has.
  if (is_selected()) {
    color = settings->get_long_val(ym_long_key::kSelectionColor);
    style = PS_DOT;
  }
  ym_win::ScopedPen pen(dc, CreatePen(style, 1, static_cast<COLORREF>(color)));
  for (void* p : fill_list_) {
    const auto* sets = static_cast<const Gx_Pt_Sets*>(p);
    for (int i = 0; i < sets->get_count(); ++i) {
      const Gx_Pt* pts = sets->get_pts(i);
      const int n = sets->get_pt_count(i);
      // A polyline needs two points, so a lone point is set as a pixel.
      if (n == 1) {
        const POINT q = to_device(pts[0], view);
        SetPixel(dc, q.x, q.y, static_cast<COLORREF>(color));
        continue;
      }
      if (sets->is_fill()) {
        std::vector<POINT> dev;
        for (int j = 0; j < n; ++j) dev.push_back(to_device(pts[j], view));
        // The size test also guards front() and back() against an empty run. Closure is judged in
        // device units, so ends that land on the same pixel count as closed and the shape is
        // filled; an open run is only stroked.
        if (n > 1 && dev.front().x == dev.back().x && dev.front().y == dev.back().y) {
          ym_win::ScopedBrush brush(dc, CreateSolidBrush(static_cast<COLORREF>(color)));
          BeginPath(dc);
          Polyline(dc, dev.data(), n);
          EndPath(dc);
          StrokeAndFillPath(dc);
        } else {
          Polyline(dc, dev.data(), n);
        }
        continue;
      }
      // Points are taken in pairs, each a separate dash: five points draw 0-1 and 2-3, and the
      // last is ignored.
      for (int j = 0; j + 1 < n; j += 2) {
        POINT seg[2] = {to_device(pts[j], view), to_device(pts[j + 1], view)};
        // Dashes spanning at most one pixel both ways are skipped: (10,10) to (11,11) is dropped,
        // (10,10) to (12,10) is drawn.
        if (std::abs(seg[0].x - seg[1].x) > 1 || std::abs(seg[0].y - seg[1].y) > 1)
          Polyline(dc, seg, 2);
      }
    }
  }
}

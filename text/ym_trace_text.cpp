/*
 * Sets the characters of a string one by one along a path and can fill their outlines with a hatch
 * pattern. build_draw does the main work: it samples the path entity into pt_set_, trims both
 * ends, walks the rest for positions, makes a YM_Text for each, and collects outlines and fill
 * lines when a pattern is named. Painting, picking and the box test use these built items, while
 * the property writers change only the inputs, so another build must follow them. The path entity
 * is the owner; a watch clears that link when the entity is destroyed.
 */
#include "text/ym_trace_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_sub_command.h"
#include "core/ym_system_setting.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_geom.h"
#include "entities/ym_list_rect.h"
#include "entities/ym_rect_select_tests.h"
#include "fonts/ym_font_library.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/gdi_scope.h"
#include "text/ym_compound_text_p.h"
#include "text/ym_text.h"
#include "text/ym_text_style.h"

using ym_compound_text::Recording_Paused;
namespace code = ym_trace_text_code;

// The path link's watch: a reference registered with the path entity the way history
// steps register theirs, told when the entity is destroyed.
class YM_Trace_Text::Path_Watch final : public YM_Sub_Command {
 public:
  explicit Path_Watch(YM_Trace_Text* text) : text_(text) {}
  void watch(YM_Object* obj) { ref_.watch(obj); }

 protected:
  // Runs while the path entity is going away, so it only drops the link and does not touch the
  // entity.
  void target_gone(YM_Undo_Ref&) override { text_->path_gone(); }

 private:
  // Not owned. The text owns this watch and destroys it first, so the pointer stays valid for the
  // watch's whole life.
  YM_Trace_Text* text_;
  YM_Undo_Ref ref_{this};
};

namespace {

bool finite_pt(const Gx_Pt& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

double finite_or(double v, double fallback) {
  return std::isfinite(v) ? v : fallback;
}

// The part of the polyline from arc length a to arc length b (0 <= a <= b <= length).
std::vector<Gx_Pt> cut_polyline(const std::vector<Gx_Pt>& pts, double a, double b) {
  // For points at 0, 10 and 20 along a line with a = 3 and b = 15, the first segment yields 3 and
  // its end 10, and the second yields 15 and returns. When both cuts fall in one segment the
  // result is just those two points.
  std::vector<Gx_Pt> out;
  double run = 0.0;
  bool started = false;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Gx_Pt& p = pts[i];
    const Gx_Pt& q = pts[i + 1];
    const double len = (q - p).length();
    const double next = run + len;
    auto at = [&](double s) {
      // A segment of no length has no fraction to compute; its start point avoids a division by
      // zero.
      if (len <= 0.0) return p;
      const double f = std::clamp((s - run) / len, 0.0, 1.0);
      return Gx_Pt(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f);
    };
    if (!started && next >= a) {
      out.push_back(at(a));
      started = true;
    }
    if (started) {
      if (next >= b) {
        out.push_back(at(b));
        return out;
      }
      out.push_back(q);
    }
    run = next;
  }
  // Covers a list with no segment and a start beyond the summed length: the result is then the
  // last point alone, from which walk makes no place.
  if (out.empty() && !pts.empty()) out.push_back(pts.back());
  return out;
}

// One place on the trimmed path: the point and the direction of the segment there.
struct Place {
  Gx_Pt at;
  // The raw difference of two path points, not a unit vector; build_draw uses only its direction.
  Gx_Vec dir;
};

// The first point with its first non-degenerate direction, then the points at arc length
// pitch, 2 pitch, ... up to the end (each turned to the segment that reaches it), at most
// `limit` places. A pitch that is not positive and finite gives the first place only.
std::vector<Place> walk(const std::vector<Gx_Pt>& pts, double pitch, std::size_t limit) {
  std::vector<Place> out;
  if (pts.size() < 2 || limit == 0) return out;
  // Repeated points at the start have no direction, so the first segment with a length supplies
  // it. If all points coincide, +X stays.
  Gx_Vec first_dir(1, 0, 0);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Gx_Vec d = pts[i + 1] - pts[i];
    if (d.length() > 0.0) {
      first_dir = d;
      break;
    }
  }
  out.push_back({pts[0], first_dir});
  // Without this exit a pitch of 0 would pile up places on the first point until the limit was
  // reached.
  if (!(std::isfinite(pitch) && pitch > 0.0)) return out;
  double total = 0.0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) total += (pts[i + 1] - pts[i]).length();
  // The end of the path counts as reached within a rounding tolerance.
  const double tol = std::max(resabs, total * 1e-12);
  double run = 0.0;
  double k = 1.0;
  for (std::size_t i = 0; i + 1 < pts.size() && out.size() < limit; ++i) {
    const Gx_Pt& p = pts[i];
    const Gx_Vec seg = pts[i + 1] - p;
    const double len = seg.length();
    if (!(len > 0.0)) continue;
    const double next = run + len;
    // The tolerance belongs to the final segment only. On a path of length 30 with pitch 10, the
    // third step may compute slightly above 30 and would otherwise be lost. At an inner vertex
    // such a place simply falls to the next segment.
    const double reach = i + 2 == pts.size() ? next + tol : next;
    while (out.size() < limit) {
      // Multiplying by the step number, rather than adding the pitch repeatedly, keeps rounding
      // errors from growing along the path.
      const double s = k * pitch;
      if (s > reach) break;
      // The clamp holds a place admitted by the tolerance on the end point itself.
      const double f = std::clamp((s - run) / len, 0.0, 1.0);
      out.push_back({Gx_Pt(p.x + seg.x * f, p.y + seg.y * f, p.z + seg.z * f), seg});
      k += 1.0;
    }
    run = next;
  }
  return out;
}

// The characters of a text: a byte at or above 0x80 and the next byte form one; a lead
// byte just before the end is a character alone.
std::vector<std::string> characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    // The bytes 0x41 0xC4 0xE3 give two characters, of one and two bytes.
    const bool lead = static_cast<unsigned char>(s[i]) >= 0x80 && i + 1 < s.size();
    const std::size_t n = lead ? 2 : 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// A process-wide registration of the crossing-selection test of path texts.
const bool g_rect_test_registered = [] {
  // Runs once, as the constant is initialised, and files the test under this object id.
  ym_set_rect_select_test(YM_Object::kIdTraceText, &ym_trace_text_rect_test);
  return true;
}();

}  // namespace

bool ym_trace_text_rect_test(YM_Drawable& e, const Gx_Rect& box) {
  auto* t = dynamic_cast<YM_Trace_Text*>(&e);
  if (!t) return false;
  // Only the base points of the built characters are tested, so a box that crosses a letter
  // without holding its base point does not select the text. A text that has not been built is not
  // selected either.
  for (void* p : t->text_list()) {
    if (ym_rect_select_holds(box, static_cast<YM_Text*>(p)->base_pos())) return true;
  }
  return false;
}

YM_Trace_Text::YM_Trace_Text() : watch_(std::make_unique<Path_Watch>(this)) {
  (void)g_rect_test_registered;
  Recording_Paused paused;
  // Other methods use htype_ without a null check, so it has to exist from construction to
  // destruction.
  htype_ = new YM_Hatch_Type();
}

YM_Trace_Text::~YM_Trace_Text() {
  // The watch goes first so that no notice from the path can reach a text that is being taken
  // apart.
  watch_.reset();
  delete_characters();
  delete_fill();
  delete htype_;
}

// Characters are created and deleted with recording paused, so the history gets no steps for these
// derived items.
void YM_Trace_Text::delete_characters() {
  Recording_Paused paused;
  for (void* p : text_list_) delete static_cast<YM_Text*>(p);
  text_list_.remove_all();
}

void YM_Trace_Text::delete_fill() {
  for (void* p : outline_loops_) delete static_cast<Gx_Loop*>(p);
  outline_loops_.remove_all();
  for (void* p : fill_ptsets_) delete static_cast<Gx_Pt_Sets*>(p);
  fill_ptsets_.remove_all();
}

// ---- path ---------------------------------------------------------------------------

void YM_Trace_Text::path(YM_Drawable* entity) {
  // The owner and the watch must change together, or the text would be told about the wrong
  // entity's destruction.
  owner(entity);
  rewatch();
}

void YM_Trace_Text::rewatch() {
  watch_->watch(owner());
}

void YM_Trace_Text::path_gone() {
  // The points already sampled stay in pt_set_, so a later build can still lay the text out along
  // the last known path.
  owner(nullptr);
}

void YM_Trace_Text::pt_set(const Gx_Pt_Set& points) {
  // Initialising the set from itself would read the array that is being replaced.
  if (&points == &pt_set_) return;
  pt_set_.init(points.count, points.points);
}

// Chooses the sampling by entity kind. Two different finite parameters select a part of the path;
// otherwise the whole edge is taken. Without a path entity, or when a conversion reports failure,
// pt_set_ keeps its earlier points.
void YM_Trace_Text::sample_path() {
  YM_Drawable* path = owner();
  if (!path) return;
  auto* geom = dynamic_cast<YM_Geom*>(path);
  const int id = path->object_id();
  if (geom && start_param_ != end_param_ && std::isfinite(start_param_) &&
      std::isfinite(end_param_)) {
    if (id == kIdArc || id == kIdCircle) {
      const Gx_Pt centre = path->get_point(-3);
      const double radius = path->get_real(-103);
      // Fifty points make 49 chords whatever the radius, so a larger arc is followed more coarsely
      // in drawing units.
      Gx_Pt pts[50];
      if (arc_to_ptset(centre, radius, start_param_, end_param_, 50, pts)) pt_set_.init(50, pts);
      return;
    }
    if (id == kIdBspline) {
      Gx_Pt_List list;
      if (geom->get_ptlist_by_params(start_param_, end_param_, list)) pt_set_.init(list);
      return;
    }
    if (id == kIdLine) {
      const Gx_Pt pts[2] = {geom->get_point_by_param(start_param_),
                            geom->get_point_by_param(end_param_)};
      pt_set_.init(2, pts);
      return;
    }
    if (id == kIdLines) return;  // the host sets the points
  }
  // Reached with equal or non-finite parameters, and also for entity kinds not handled above,
  // whose parameters are then ignored.
  if (geom) pt_set_.init(geom->edge().count, geom->edge().points);
}

// ---- text and style -----------------------------------------------------------------

void YM_Trace_Text::str(const char* text) {
  // Null and empty text both leave str_ empty; only has_str_ tells them apart.
  has_str_ = text != nullptr;
  str_ = text ? text : "";
}

void YM_Trace_Text::style_name(const char* name) {
  has_style_name_ = name != nullptr;
  style_name_ = name ? name : "";
}

// A given style name is looked up in the active drawing, and without a drawing the result is null
// rather than the global style. The global style serves only a text that has no style name.
YM_Text_Style* YM_Trace_Text::text_style() const {
  if (has_style_name_) {
    if (YM_Drawing* d = ym_active_drawing()) return d->find_text_style(style_name_.c_str());
    return nullptr;
  }
  return g_text_style;
}

bool YM_Trace_Text::is_have_htype() const {
  if (!htype_) return false;
  // A missing or empty name, or one that begins with a blank, counts as no pattern. The answer
  // switches both build_draw and draw between plain characters and filled outlines.
  const char* name = htype_->name().ascii();
  return name && name[0] != '\0' && name[0] != ' ';
}

// ---- building -----------------------------------------------------------------------

void YM_Trace_Text::build_draw() {
  // The owner may have been set without going through path, so the watch is renewed before the
  // entity is read.
  if (owner() != nullptr) rewatch();
  sample_path();
  delete_fill();
  // Ending here or at the next size check leaves the characters and box of the previous build in
  // place, because they are replaced only further down.
  if (pt_set_.count < 2) return;
  // The sampled path, without non-finite points.
  std::vector<Gx_Pt> path;
  path.reserve(static_cast<std::size_t>(pt_set_.count));
  for (const Gx_Pt& p : pt_set_)
    if (finite_pt(p)) path.push_back(p);
  if (path.size() < 2) return;
  Recording_Paused paused;
  delete_characters();

  // Trimming.
  double length = 0.0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) length += (path[i + 1] - path[i]).length();
  const double a = std::max(0.0, finite_or(start_offset_, 0.0));
  const double b = std::max(0.0, finite_or(end_offset_, 0.0));
  // On a path of length 100, offsets 10 and 20 keep the stretch from 10 to 80, so L is 70. Offsets
  // that use up the whole length, such as 60 and 50, are ignored and the full path is used.
  std::vector<Gx_Pt> trimmed =
      (length <= a + b || (a == 0.0 && b == 0.0)) ? path : cut_polyline(path, a, length - b);
  double L = 0.0;
  for (std::size_t i = 0; i + 1 < trimmed.size(); ++i) L += (trimmed[i + 1] - trimmed[i]).length();

  const std::vector<std::string> chars = characters(str_);
  const std::size_t n = chars.size();
  // An empty text must stop here: n - 1 would wrap around and i % n would divide by zero. Its box
  // shrinks to the start of the trimmed path.
  if (n == 0) {
    Gx_Rect& r = rect();
    r.lt = r.rb = Gx_Pt(trimmed.front().x, trimmed.front().y, 0.0);
    return;
  }
  const double h = finite_or(height_, 0.0);
  const double ws = finite_or(width_scale_, 0.0);
  double pitch = 0.0;
  std::size_t limit = n;
  // Alignment 4 spreads the characters over the whole length, less 0.8 of a character's height
  // times width scale. With L = 100, h = 10, ws = 1 and five characters, an open path gives (100 -
  // 8) / 4 = 23, so the last stands at 92. A closed path divides by 5, giving 18.4, which leaves a
  // gap before the first character comes round again. A pitch of 0 or less places only the first
  // character.
  if (att_ == 4) {
    const bool closed = trimmed.size() > 1 && same_point(trimmed.front(), trimmed.back());
    const std::size_t k = closed ? n : n - 1;
    pitch = k > 0 ? (L - h * ws * 0.8) / static_cast<double>(k) : 0.0;
  } else {
    pitch = space_;
    // Looping lets the string repeat until the path ends. "ABC" with pitch 10 on a length of 60
    // has places at 0 to 60 and reads ABCABCA; without looping it stops after three.
    if (is_loop_) limit = kMaxCharacters;
  }
  // The cap bounds the number of entities when the pitch is tiny compared with the path.
  limit = std::min<std::size_t>(limit, kMaxCharacters);
  const std::vector<Place> places = walk(trimmed, pitch, limit);

  YM_Text_Style* style = text_style();
  // Only a text without a style name falls back to the default. A named style that was not found
  // leaves the character with the style it was constructed with.
  if (!style && !has_style_name_) style = ym_renew_default_text_style();
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Place& pl = places[i];
    auto* t = new YM_Text(Gx_Pt(pl.at.x, pl.at.y, 0.0), YM_String(chars[i % n].c_str()));
    if (style) t->init_text_style(style);
    YM_Text_Style& own = t->text_style();
    // Written after the style is loaded, so the path text's own height and width scale win.
    own.height(h);
    own.width_scale(ws);
    double angle = angle_between(Gx_Vec(1, 0, 0), Gx_Vec(pl.dir.x, pl.dir.y, 0.0));
    if (!std::isfinite(angle)) angle = 0.0;
    // A direction of 3pi/2 becomes 5pi/2 with the half turn, and the next line brings it back to
    // pi/2.
    if (rotate180_) angle += M_PI;
    if (angle >= 2.0 * M_PI) angle -= 2.0 * M_PI;
    own.angle(angle);
    if (backword_) own.font_style(YM_Text_Style::kBackwards);
    t->general().color(general().color());
    t->general().display_width(general().display_width());
    // The character must be built before the fill step below reads its draw node.
    t->build_draw();
    text_list_.add(t);
  }

  if (is_have_htype()) {
    for (void* p : text_list_) {
      auto* node = dynamic_cast<YM_Draw_Lines_Sets*>(static_cast<YM_Text*>(p)->draw_node());
      if (!node) continue;
      for (int i = 0; i < node->get_count(); ++i) {
        const int count = node->get_pt_count(i);
        if (count >= 2) outline_loops_.add(new Gx_Loop(node->get_pts(i), count));
      }
    }
    if (!outline_loops_.is_empty()) {
      // The renderer fills two lists. Only fill_ptsets_ is kept; the sets in the other are deleted
      // here because nothing else holds them.
      Gx_Void_List scratch;
      htype_->render_loops_to_ptsets_list(outline_loops_, scratch, fill_ptsets_, 0);
      for (void* p : scratch) delete static_cast<Gx_Pt_Sets*>(p);
    }
  }
  Gx_Rect box;
  // The box is computed aside, so a failed call leaves the previous one unchanged.
  if (api_ym_get_entity_list_rect(text_list_, box)) rect() = box;
}

// ---- painting and picking -----------------------------------------------------------

void YM_Trace_Text::draw(HDC dc, Gx_Qdc& qdc, Gx_Tran& view) {
  if (text_list_.is_empty()) return;
  if (!is_have_htype()) {
    for (void* p : text_list_) {
      auto* t = static_cast<YM_Text*>(p);
      // Each character takes over the path text's status before painting, so that the whole text
      // shows the same state.
      static_cast<YM_Drawable*>(t)->flag(status());
      t->draw(dc, qdc, view);
    }
    return;
  }
  const YM_System_Setting* settings = ym_active_settings();
  HDC target = qdc.GetDC() ? qdc.GetDC() : dc;
  if (!settings || !target) return;
  long colour = general().color();
  int style = PS_SOLID;
  if (status() == 2) {
    colour = settings->get_long_val(ym_long_key::kSelectionColor);
    style = PS_DOT;
  } else if (colour == settings->get_long_val(ym_long_key::kBackgroundColor)) {
    colour = ~colour & 0xFFFFFF;
  }
  ym_win::ScopedPen pen(target, CreatePen(style, static_cast<int>(general().display_width()),
                                          static_cast<COLORREF>(colour)));
  // The fill lines hold the crossings of each family line with the outlines, sorted along
  // it: the inside spans are the pairs 0-1, 2-3, ... (drawing the whole list as one
  // polyline would also draw the outside stretches between letters and across holes).
  for (void* p : fill_ptsets_) {
    const auto* sets = static_cast<const Gx_Pt_Sets*>(p);
    for (int i = 0; i < sets->get_count(); ++i) {
      const Gx_Pt* pts = sets->get_pts(i);
      const int count = sets->get_pt_count(i);
      // An odd last crossing has no partner and is left out.
      for (int j = 0; j + 1 < count; j += 2) {
        const Gx_Pt u = pts[j] * view;
        const Gx_Pt v = pts[j + 1] * view;
        POINT seg[2] = {{static_cast<LONG>(u.x), static_cast<LONG>(u.y)},
                        {static_cast<LONG>(v.x), static_cast<LONG>(v.y)}};
        Polyline(target, seg, 2);
      }
    }
  }
  // The pen is still selected here, so outlines and fill share colour, width and line style.
  for (void* p : outline_loops_) static_cast<Gx_Loop*>(p)->draw(target, view);
}

char YM_Trace_Text::pick(const Gx_Pt&, Gx_Pt_List&, double, Gx_Pt&, int&, int&) {
  // This overload reports no hit; characters are tested in the overload that takes a mouse tool.
  return 0;
}

bool YM_Trace_Text::pick(const Gx_Pt& cursor, Gx_Pt_List& picked, double tolerance, Gx_Pt& snapped,
                         int& snap_type, int& sub_type, YM_Mouse_Tool*) {
  // The first character that reports a hit ends the search, and the output arguments come from it.
  for (void* p : text_list_) {
    if (static_cast<YM_Text*>(p)->pick(cursor, picked, tolerance, snapped, snap_type, sub_type))
      return true;
  }
  return false;
}

void YM_Trace_Text::translate(const Gx_Tran& tran, short mode) {
  bakup();
  // While a path entity is linked, the next build may sample it again and replace these points.
  for (int i = 0; i < pt_set_.count; ++i) pt_set_.points[i] *= tran;
  const double s = tran.scale();
  // Distances grow with the path: at scale 2, height 5 and spacing 8 become 10 and 16, so about
  // the same number of characters still fits. The width scale is a ratio and stays.
  if (std::isfinite(s) && s > 0.0 && s != 1.0) {
    height_ *= s;
    space_ *= s;
    start_offset_ *= s;
    end_offset_ *= s;
  }
  // Mode 1 moves the built items directly instead of laying them out again. In other modes the
  // items and the box stay behind until the caller builds.
  if (mode == 1) {
    {
      // The snapshot taken above covers the whole text, so the characters' moves are kept out of
      // the history.
      Recording_Paused paused;
      for (void* p : text_list_) static_cast<YM_Text*>(p)->translate(tran, 1);
    }
    for (void* p : outline_loops_) {
      auto* loop = static_cast<Gx_Loop*>(p);
      loop->translate(tran);
      loop->build_rect();
    }
    for (void* p : fill_ptsets_) static_cast<Gx_Pt_Sets*>(p)->translate(tran);
    rect().translate(tran);
  }
}

// ---- copying ------------------------------------------------------------------------

bool YM_Trace_Text::copy_to(YM_Object*& target) {
  if (target && !dynamic_cast<YM_Trace_Text*>(target)) return false;
  if (!target) target = new YM_Trace_Text();
  auto* t = static_cast<YM_Trace_Text*>(target);
  if (t == this) return true;
  t->str(str());
  if (has_style_name_) t->style_name(style_name_.c_str());
  t->space_ = space_;
  t->rotate180_ = rotate180_;
  t->backword_ = backword_;
  t->att_ = att_;
  t->offset_ = offset_;
  t->is_loop_ = is_loop_;
  t->height_ = height_;
  t->width_scale_ = width_scale_;
  t->start_offset_ = start_offset_;
  t->end_offset_ = end_offset_;
  t->start_param_ = start_param_;
  t->end_param_ = end_param_;
  // Only the inputs are copied here, not the characters or the fill, so a new target needs a
  // build_draw before it has anything to paint.
  t->pt_set(pt_set_);
  htype_->copy_to(t->htype_);
  const bool ok = YM_Drawable::copy_to(target);
  // Must follow the base part, which may change the target's owner; the watch has to be on the
  // entity the target now refers to.
  t->rewatch();
  return ok;
}

// ---- properties ---------------------------------------------------------------------

Gx_Pt YM_Trace_Text::get_point(int c) const {
  // These are the ends of the sampled path before the offsets trim it. With no points the result
  // is a default point.
  if (c == code::kFirst) return pt_set_.count > 0 ? pt_set_.points[0] : Gx_Pt();
  if (c == code::kLast) return pt_set_.count > 0 ? pt_set_.points[pt_set_.count - 1] : Gx_Pt();
  return YM_Drawable::get_point(c);
}

double YM_Trace_Text::get_real(int c) const {
  switch (c) {
    case code::kEndParam:
      return end_param_;
    case code::kStartParam:
      return start_param_;
    case code::kEndOffset:
      return end_offset_;
    case code::kStartOffset:
      return start_offset_;
    case code::kSpace:
      return space_;
    case code::kWidthScale:
      return width_scale_;
    case code::kHeight:
      return height_;
    case code::kOblique:
      // The value comes from the first built character, so before a build there is nothing to read
      // and 1.0 is returned.
      if (text_list_.is_empty()) return 1.0;
      return static_cast<YM_Text*>(text_list_.get_head()->data)->text_style().oblique_angle();
    default:
      return YM_Drawable::get_real(c);
  }
}

long YM_Trace_Text::get_int(int c) const {
  if (c == code::kAlignment) return static_cast<long>(att_);
  if (c == code::kPointCount) return pt_set_.count;
  return YM_Drawable::get_int(c);
}

const char* YM_Trace_Text::get_string(int c) {
  switch (c) {
    case code::kPatternName:
      return htype_->name().ascii();
    case code::kText:
      return str();
    case code::kFont:
    case code::kBigFont: {
      // Font names are also read from the first built character, which is why an unbuilt text
      // defers to the base class.
      if (text_list_.is_empty()) return YM_Drawable::get_string(c);
      YM_Text_Style& st = static_cast<YM_Text*>(text_list_.get_head()->data)->text_style();
      const YM_Font_Library* lib = c == code::kFont ? st.font_lib() : st.big_font_lib();
      if (lib) return lib->file_name();
      return YM_Drawable::get_string(c);
    }
    default:
      return YM_Drawable::get_string(c);
  }
}

// Values are stored unchecked. Non-finite parameters, offsets, heights and width scales are dealt
// with during the build, and walk handles an unusable pitch.
void YM_Trace_Text::set_real(long c, double v) {
  bakup();
  switch (c) {
    case code::kEndParam:
      end_param_ = v;
      return;
    case code::kStartParam:
      start_param_ = v;
      return;
    case code::kEndOffset:
      end_offset_ = v;
      return;
    case code::kStartOffset:
      start_offset_ = v;
      return;
    case code::kSpace:
      space_ = v;
      return;
    case code::kWidthScale:
      width_scale_ = v;
      return;
    case code::kHeight:
      height_ = v;
      return;
    case code::kOblique:
      // This writes to the style object that text_style returns, not to a value of this text, so
      // other users of that style are affected too. The built characters take it up at the next
      // build.
      if (YM_Text_Style* st = text_style()) st->oblique_angle(v);
      return;
    case code::kPatternScale:
      htype_->scale(v);
      return;
    case code::kPatternAngle:
      htype_->angle(v);
      return;
    default:
      YM_Drawable::set_real(c, v);
  }
}

void YM_Trace_Text::set_int(long c, long v) {
  if (c == code::kPatternType) {
    // This branch returns before the base class would record, so it takes the snapshot itself.
    bakup();
    htype_->patterntype(v);
    return;
  }
  YM_Drawable::set_int(c, v);  // records its own snapshot
}

void YM_Trace_Text::set_string(long c, const char* v) {
  bakup();
  switch (c) {
    case code::kPatternDefinition:
      ym_compound_text::set_pattern_definition(*htype_, v);
      break;
    case code::kBigFont:
      if (YM_Text_Style* st = text_style()) st->big_font_lib(v);
      break;
    case code::kFont:
      // As with the oblique angle, the font goes into the shared style, and nothing happens when
      // no style is found.
      if (YM_Text_Style* st = text_style()) st->font_lib(v);
      break;
    case code::kText:
      str(v);
      break;
    default:
      break;
  }
  // Unlike set_real, the codes handled above are passed on to the base class as well.
  YM_Drawable::set_string(c, v);
}

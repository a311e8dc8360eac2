/*
 * Checks a host's numbers, makes entities from them and places them in the active drawing. The
 * creators share one road: fetch the drawing, refuse bad input before allocating, construct and
 * fill the entity, then let place build it if asked and add it. One set answers a handle, or 0 on
 * refusal; the other answers a bool and writes its out pointer on success only. Undo recording is
 * shared state, and the polygon and group creators pause it while they write to a new object. The
 * remaining functions change existing entities or turn a bulged polyline segment into points.
 */
#include "api/ym_create_entities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "api/ym_api_support_p.h"
#include "core/ym_command.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_property_codes.h"
#include "core/ym_undo_cmds.h"
#include "core/ym_undo_redo.h"
#include "core/ym_undo_ref.h"
#include "entities/ym_arc.h"
#include "entities/ym_bspline.h"
#include "entities/ym_circle.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_group.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "entities/ym_list_rect.h"
#include "entities/ym_point.h"
#include "entities/ym_polygon.h"
#include "entities/ym_polyline.h"
#include "entities/ym_solid.h"
#include "hatch/ym_hatch.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_rect.h"

using namespace ym_api_detail;

namespace {

// "创建YM_Line,起点终点相等!" in GBK.
constexpr const char* kEqualEndsText =
    "\xB4\xB4\xBD\xA8YM_Line,\xC6\xF0\xB5\xE3\xD6\xD5\xB5\xE3\xCF\xE0\xB5\xC8!";

// Points that convert_arc_2_lines samples along one segment (the last is left out).
constexpr int kArcSamples = 50;

// The handle is the object's own address, so it is usable just as long as the object lives.
long handle(const void* p) {
  return static_cast<long>(reinterpret_cast<std::intptr_t>(p));
}

// Build (when asked), then place in the drawing: the last steps of the creation road.
template <class T>
T* place(YM_Drawing& drawing, T* entity, bool build) {
  // Building comes first, so the drawing receives an entity that already has its display. Callers
  // pass false when the host still has to fill in or build the entity.
  if (build) entity->build_draw();
  drawing.add_object(entity);
  return entity;
}

// Every point of the loop's ring is acceptable; false for an empty loop.
bool good_loop(const Gx_Loop* loop) {
  // The nodes form a ring, so the count ends the walk; the test of n merely guards against a chain
  // that breaks off early. A null loop is refused here too, which lets callers pass list entries
  // unchecked.
  if (!loop || loop->get_count() < 1) return false;
  const Gx_Loop_Node* n = loop->get_head();
  for (int i = 0; i < loop->get_count() && n; ++i, n = n->next)
    if (!good(n->pt)) return false;
  return true;
}

// A new loop of the ring's points in order.
Gx_Loop* copy_loop(const Gx_Loop& src, bool keep_flag) {
  // The copy leaves the caller's loop untouched. The flag is carried over on request: the pattern
  // hatch asks for it, the plain one does not.
  auto* loop = new Gx_Loop();
  const Gx_Loop_Node* n = src.get_head();
  for (int i = 0; i < src.get_count() && n; ++i, n = n->next) loop->add(n->pt);
  if (keep_flag) loop->flag = src.flag;
  return loop;
}

bool good_loops(Gx_Void_List& loops) {
  // All loops are checked before new_hatch allocates, so a bad last loop leaves no half-filled
  // hatch behind.
  if (loops.is_empty()) return false;
  for (void* p : loops)
    if (!good_loop(static_cast<const Gx_Loop*>(p))) return false;
  return true;
}

YM_Hatch* new_hatch(Gx_Void_List& loops, bool keep_flags) {
  auto* hatch = new YM_Hatch();
  for (void* p : loops) hatch->loop_add(copy_loop(*static_cast<const Gx_Loop*>(p), keep_flags));
  return hatch;
}

long finish_hatch(YM_Drawing& drawing, YM_Hatch* hatch) {
  // Hatches from both creators get magenta (red and blue 255, green 0), set before the build.
  // Loops and pattern must be complete by now, since place builds the hatch at once.
  hatch->general().color(0xFF00FF);
  return handle(place(drawing, hatch, true));
}

void redraw(YM_Drawable* entity) {
  if (g_active_operation) g_active_operation->redraw_object(entity);
}

// Recording stays off for the lifetime of the guard (writers of a new entity would
// otherwise snapshot an object whose creation is already its whole history).
class Pause_Recording {
 public:
  // The former state is saved and put back rather than simply switched on, so a guard used while
  // recording is already paused leaves it paused. Copying is barred because a second destructor
  // would restore the state twice.
  Pause_Recording() : saved_(api_rec_cmd_pause()) {}
  ~Pause_Recording() { api_rec_cmd_continue(saved_); }
  Pause_Recording(const Pause_Recording&) = delete;
  Pause_Recording& operator=(const Pause_Recording&) = delete;

 private:
  short saved_;
};

// The member move of a new group: the make-group step, which also watches the group
// itself. The step reaches the members through the group's member list; should the group
// be destroyed outside the history (deleted by the host after its members went back to a
// list), the step forgets it and replays nothing, instead of using the freed list.
class Group_Members_Cmd final : public YM_Make_Group_Cmd {
 public:
  // The base step receives the address of the group's own member list, which is valid only while
  // the group exists. That is why the group is watched from the constructor on.
  Group_Members_Cmd(YM_Object_List* list, YM_Group* group, const Gx_Void_List& members)
      : YM_Make_Group_Cmd(list, &group->object_list(), members), group_(group) {
    group_ref_.watch(group);
  }
  void undo(YM_Drawing* drawing, Gx_Void_List& touched) override {
    if (group_) YM_Make_Group_Cmd::undo(drawing, touched);
  }
  void redo(YM_Drawing* drawing, Gx_Void_List& touched) override {
    if (group_) YM_Make_Group_Cmd::redo(drawing, touched);
  }

 protected:
  // The base class may be told about references of its own, so every notice that is not about the
  // group is passed on to it.
  void target_gone(YM_Undo_Ref& ref) override {
    if (&ref == &group_ref_)
      group_ = nullptr;
    else
      YM_Make_Group_Cmd::target_gone(ref);
  }

 private:
  YM_Group* group_;
  YM_Undo_Ref group_ref_{this};
};

// Records the move of members from list into the new group, in the current command (the
// group's creation, just recorded, made it the last one).
void record_group_members(YM_Object_List& list, YM_Group* group, const Gx_Void_List& members) {
  // Does nothing while recording is off. The step is added only when the current command is also
  // the tail of the list, so it cannot slip into an older command.
  if (!api_if_record_command()) return;
  YM_Undo_Redo* recorder = api_get_active_undo_redo();
  YM_Command* command = recorder ? recorder->cmd_list().cur() : nullptr;
  if (command && command == recorder->cmd_list().tail())
    command->add(new Group_Members_Cmd(&list, group, members));
}

}  // namespace

// ---- creators answering a handle -----------------------------------------------------

long api_ym_create_point(const Gx_Pt& pt, unsigned short style, double size) {
  YM_Drawing* drawing = active_drawing();
  // good limits the size to finite values within the coordinate range; it does not ask for a
  // positive one, unlike the radius checks.
  if (!drawing || !good(pt) || !good(size)) return 0;
  auto* point = new YM_Point(pt);
  point->point_type(style);
  point->size(size);
  return handle(place(*drawing, point, true));
}

long api_ym_create_lines(const double* xs, const double* ys, long n) {
  YM_Drawing* drawing = active_drawing();
  // A single point is enough. The count is checked before the arrays because it sets how far they
  // are read.
  if (!drawing || !good_count(n, 1) || !good_values(xs, n) || !good_values(ys, n)) return 0;
  auto* lines = new YM_Lines(static_cast<int>(n));
  // The entity is made with room for n points, which are written straight into its array: xs {0,5}
  // and ys {0,3} give (0,0,0) and (5,3,0).
  Gx_Pt* v = lines->points();
  for (long i = 0; i < n; ++i) v[i] = Gx_Pt(xs[i], ys[i], 0.0);
  return handle(place(*drawing, lines, true));
}

long api_ym_create_arc(const double* centre, double radius, double start, double end) {
  YM_Drawing* drawing = active_drawing();
  // The radius must be above zero, while the two angles may be negative or in either order.
  if (!drawing || !good3(centre) || !good_radius(radius) || !good(start) || !good(end)) return 0;
  auto* arc = new YM_Arc(Gx_Pt(centre[0], centre[1], centre[2]), radius, start, end);
  return handle(place(*drawing, arc, true));
}

long api_ym_create_circle(double x, double y, double radius) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good(x) || !good(y) || !good_radius(radius)) return 0;
  auto* circle = new YM_Circle(Gx_Pt(x, y, 0.0), radius);
  return handle(place(*drawing, circle, true));
}

long api_ym_create_bspline(const Gx_Pt* fit, int n, double sx, double sy, double sz, double ex,
                           double ey, double ez) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good_count(n, 2) || !good_points(fit, n)) return 0;
  // The six tangent components are gathered so that one call checks them all. Zero vectors pass.
  const double tangents[] = {sx, sy, sz, ex, ey, ez};
  if (!good_values(tangents, 6)) return 0;
  // The constructor takes the control count first and the fit count second; this form has fit
  // points alone, the next one control points alone.
  auto* spline = new YM_Bspline(0, n);
  spline->starttangent(sx, sy, sz);
  spline->endtangent(ex, ey, ez);
  spline->fitpts().init(n, fit);
  return handle(place(*drawing, spline, true));
}

long api_ym_create_bspline(short degree, const Gx_Pt* ctrl, int n, const double* knots,
                           int knot_count, double sx, double sy, double sz, double ex, double ey,
                           double ez) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good_count(n, 2) || !good_points(ctrl, n)) return 0;
  // Knots are optional: a count of 0 is accepted with a null array, but a positive count needs
  // one.
  if (knot_count < 0 || knot_count > kApiMaxCount || (knot_count > 0 && !knots)) return 0;
  if (knot_count > 0 && !good_values(knots, knot_count)) return 0;
  const double tangents[] = {sx, sy, sz, ex, ey, ez};
  if (!good_values(tangents, 6)) return 0;
  auto* spline = new YM_Bspline(n, 0);
  spline->degree(degree);
  spline->starttangent(sx, sy, sz);
  spline->endtangent(ex, ey, ez);
  spline->ctlpts().init(n, ctrl);
  // The array must be created before the copy, which fills exactly knot_count values. If there is
  // no array afterwards, the copy is skipped.
  spline->create_kont_array(static_cast<unsigned long>(knot_count));
  if (spline->knot()) std::copy(knots, knots + knot_count, spline->knot());
  return handle(place(*drawing, spline, true));
}

long api_ym_create_ellipse(const Gx_Pt& centre, double major, double minor, double rotation) {
  YM_Drawing* drawing = active_drawing();
  // Both axis lengths must be positive, but the first need not be the longer.
  if (!drawing || !good(centre) || !good_radius(major) || !good_radius(minor) || !good(rotation))
    return 0;
  return handle(place(*drawing, new YM_Ellipse(centre, major, minor, rotation), true));
}

long api_ym_create_ellipse_arc(const Gx_Pt& centre, double major, double minor, double rotation,
                               double start, double end, Gx_Pt start_point, Gx_Pt end_point) {
  YM_Drawing* drawing = active_drawing();
  // The end points come from the caller and go to the constructor along with the angles; nothing
  // here derives one from the other.
  if (!drawing || !good(centre) || !good_radius(major) || !good_radius(minor) || !good(rotation) ||
      !good(start) || !good(end) || !good(start_point) || !good(end_point))
    return 0;
  auto* arc =
      new YM_Ellipse_Arc(centre, major, minor, rotation, start, end, start_point, end_point);
  return handle(place(*drawing, arc, true));
}

long api_ym_create_rect(double x1, double y1, double x2, double y2) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good(x1) || !good(y1) || !good(x2) || !good(y2)) return 0;
  // The first corner is repeated to close the outline: (0,0) and (4,3) give (0,0), (4,0), (4,3),
  // (0,3), (0,0). Any two opposite corners will do, since their order changes just the direction
  // of travel.
  const Gx_Pt corners[5] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}, {x1, y1, 0}};
  auto* lines = new YM_Lines(5);
  lines->init(5, corners);
  return handle(place(*drawing, lines, true));
}

long api_ym_create_polyline(int n, const Gx_Pt* points, const double* start_widths,
                            const double* end_widths, const double* bulges, int closed) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good_count(n, 1) || !good_points(points, n) || !good_values(bulges, n) ||
      !good_values(start_widths, n) || !good_values(end_widths, n))
    return 0;
  // Range checks alone would let negative widths through, so they are refused here, still before
  // the vertex array is allocated.
  for (int i = 0; i < n; ++i)
    if (start_widths[i] < 0.0 || end_widths[i] < 0.0) return 0;
  auto* vertices = new YM_Pline_Pos[n];
  for (int i = 0; i < n; ++i) {
    vertices[i].point = points[i];
    vertices[i].bulge = bulges[i];
    vertices[i].start_width = start_widths[i];
    vertices[i].end_width = end_widths[i];
  }
  // The array is handed to the polyline and not freed here. Exactly 1 means closed; any other
  // value, such as 2 or -1, gives an open polyline.
  auto* polyline = new YM_Polyline(closed == 1, static_cast<unsigned long>(n), vertices);
  return handle(place(*drawing, polyline, true));
}

long api_ym_create_solid(const double* xs, const double* ys, int n) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good_count(n, 1) || !good_values(xs, n) || !good_values(ys, n)) return 0;
  Gx_Loop loop;
  for (int i = 0; i < n; ++i) loop.add(Gx_Pt(xs[i], ys[i], 0.0));
  return handle(place(*drawing, new YM_Solid(loop), true));
}

long api_ym_create_solid(const Gx_Loop* loop) {
  YM_Drawing* drawing = active_drawing();
  // good_loop has no upper limit, so the maximum count is tested separately.
  if (!drawing || !good_loop(loop) || loop->get_count() > kApiMaxCount) return 0;
  return handle(place(*drawing, new YM_Solid(*loop), true));
}

long api_ym_create_hatch(Gx_Void_List& loops, const char*, double, double, int) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good_loops(loops)) return 0;
  // The name, scale, angle and last number are not read, and the loops go in without their flags.
  return finish_hatch(*drawing, new_hatch(loops, false));
}

long api_ym_create_hatch(Gx_Void_List& loops, Gx_Void_List& lines, const char* name, double scale,
                         double angle) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good_loops(loops) || !name || !good(scale) || !good(angle)) return 0;
  // Null definition strings are refused before the hatch exists. An empty list of lines is
  // accepted.
  for (void* p : lines)
    if (!p) return 0;
  YM_Hatch* hatch = new_hatch(loops, true);
  YM_Hatch_Type* pattern = hatch->get_hatchtype();
  // The strings are added in list order, and the name, scale and angle follow, all before
  // finish_hatch builds the display.
  for (void* p : lines) pattern->add_define_string(static_cast<const char*>(p));
  pattern->name(YM_String(name));
  pattern->scale(scale);
  pattern->angle(angle);
  return finish_hatch(*drawing, hatch);
}

long api_ym_create_polygon(const Gx_Pt& centre, double radius, int count) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good(centre) || !good_radius(radius) || count < 3 ||
      count > YM_Polygon::kMaxRingPoints)
    return 0;
  auto* polygon = new YM_Polygon();
  {
    // The polygon is constructed outside the guard, so its creation can be recorded while these
    // three writes are not. The guard ends before place, which lets the addition be recorded.
    Pause_Recording pause;
    polygon->set_real(ym_polygon_code::kRadius, radius);
    polygon->set_int(ym_polygon_code::kCount, count);
    polygon->center(centre);
  }
  place(*drawing, polygon, true);
  redraw(polygon);
  return handle(polygon);
}

long api_ym_create_group(const char*, Gx_Void_List& members) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || members.is_empty() || members.get_count() > kApiMaxCount) return 0;
  // Members must all be in the list that is active now, because they are taken out of this same
  // list below.
  YM_Object_List& list = drawing->get_active_object_list();
  std::unordered_set<const void*> seen;
  seen.reserve(static_cast<std::size_t>(members.get_count()));
  for (void* p : members) {
    auto* obj = static_cast<YM_Object*>(p);
    if (!obj || !obj->is_drawable() || !list.holds(obj)) return 0;
    // New entities go into an open group if there is one, so taking that group as a member would
    // make the two groups contain each other.
    if (obj == static_cast<YM_Object*>(drawing->open_group)) return 0;
    // insert reports false for a pointer already seen, so A, B, A is refused at the third entry. A
    // repeated member would stand twice in the group but could be taken out of the list just once.
    if (!seen.insert(p).second) return 0;
  }
  Gx_Rect box;
  api_ym_get_entity_list_rect(members, box);

  auto* group = new YM_Group();
  {
    Pause_Recording pause;
    // The base point is the middle of the members' common box: corners (0,10) and (20,0) give
    // (10,5).
    group->base_pt(box.lt + (box.rb - box.lt) / 2.0);
  }
  // Members go into the group and out of the active list before the group itself is placed, so the
  // drawing does not hold them twice. The move is recorded before place, while the group's
  // creation is still the current command.
  group->object_list() = members;
  for (void* p : members) list.remove(static_cast<YM_Object*>(p));
  record_group_members(list, group, members);
  place(*drawing, group, true);
  redraw(group);
  return handle(group);
}

// ---- creators answering a bool -----------------------------------------------------------

bool api_ym_create_point(YM_Point*& out, const double* xyz) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good3(xyz)) return false;
  out = place(*drawing, new YM_Point(Gx_Pt(xyz[0], xyz[1], xyz[2])), true);
  return true;
}

bool api_ym_create_line(YM_Line*& out, const Gx_Pt& start, const Gx_Pt& end) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good(start) || !good(end)) return false;
  // Ends closer than resabs count as equal. The error text is set for this case alone; other
  // refusals answer false without a message.
  if (same_point(start, end, resabs)) {
    set_last_error_msg(kEqualEndsText);
    return false;
  }
  out = place(*drawing, new YM_Line(start, end), true);
  return true;
}

bool api_ym_create_line(YM_Line*& out, const double* start, const double* end) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good3(start) || !good3(end)) return false;
  // Unlike the form above, this one does not compare the ends and leaves the line unbuilt.
  out = place(*drawing, new YM_Line(start, end), false);
  return true;
}

bool api_ym_create_lines(YM_Lines*& out, int n) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good_count(n, 1)) return false;
  // The points are still to be written, for instance with api_ym_set_ptset_pos, so the entity is
  // added without a build.
  out = place(*drawing, new YM_Lines(n), false);
  return true;
}

bool api_ym_create_polyline(YM_Polyline*& out, int n, bool closed) {
  YM_Drawing* drawing = active_drawing();
  // Zero vertices are allowed here, unlike in the creator that takes arrays.
  if (!drawing || !good_count(n, 0)) return false;
  YM_Polyline* polyline = api_ym_create_polyline(n);
  if (!polyline) return false;
  polyline->closed(closed);
  out = place(*drawing, polyline, true);
  return true;
}

bool api_ym_create_solid(YM_Solid*& out, const double* p1, const double* p2, const double* p3,
                         const double* p4, int n) {
  YM_Drawing* drawing = active_drawing();
  if (!drawing || !good_count(n, 1)) return false;
  const double* corners[4] = {p1, p2, p3, p4};
  // At most four corners can be given. With n 3, p4 is not looked at and may be null; with n 6,
  // four points are written and the last two keep what the constructor left.
  const int given = std::min(n, 4);
  for (int i = 0; i < given; ++i)
    if (!good3(corners[i])) return false;
  auto* solid = new YM_Solid(n);
  for (int i = 0; i < given; ++i)
    solid->points[i] = Gx_Pt(corners[i][0], corners[i][1], corners[i][2]);
  out = place(*drawing, solid, false);
  return true;
}

// ---- writers -----------------------------------------------------------------------------

bool api_ym_set_pline_pos(YM_Polyline*& polyline, int index, double x, double y, double z) {
  // The sign is tested before the cast, since a negative index would turn into a large unsigned
  // number.
  if (!polyline || index < 0 || static_cast<unsigned long>(index) >= polyline->count())
    return false;
  if (!good(x) || !good(y) || !good(z)) return false;
  // Only the position changes; bulge and widths stay. The display is not rebuilt here.
  polyline->pline_pos()[index].point = Gx_Pt(x, y, z);
  return true;
}

bool api_ym_set_ptset_pos(YM_Drawable*& entity, int index, double x, double y, double z) {
  if (!entity) return false;
  // Other kinds of entity answer true with nothing written, so true does not prove that a point
  // was changed. This test must also come before the cast to YM_Lines.
  if (entity->object_id() != YM_Object::kIdLines) return true;
  auto* lines = static_cast<YM_Lines*>(entity);
  if (index < 0 || index >= lines->count()) return false;
  if (!good(x) || !good(y) || !good(z)) return false;
  lines->points()[index] = Gx_Pt(x, y, z);
  return true;
}

bool api_set_drawable_prop(YM_Drawable*& entity, long colour, long, long layer_index) {
  YM_Drawing* drawing = active_drawing();
  if (!entity || !drawing) return false;
  entity->general().color(colour);
  // A negative index clears the layer to null; others are looked up in the active drawing, which
  // is why one is required. The unnamed third number is not read.
  entity->general().layer(
      layer_index < 0 ? nullptr : drawing->find_layer(static_cast<unsigned long>(layer_index)));
  return true;
}

void convert_arc_2_lines(const YM_Pline_Pos& a, const YM_Pline_Pos& b, Gx_Loop* loop) {
  if (!loop || !good(a.point) || !good(b.point) || !std::isfinite(a.bulge)) return;
  // A flat segment adds just its start. The bulge is taken from a; the one stored in b belongs to
  // the next segment.
  if (std::fabs(a.bulge) < resabs) {
    loop->add(a.point);
    return;
  }
  const Gx_Vec chord = b.point - a.point;
  const Gx_Pt middle = a.point + chord / 2.0;
  // The cross product with the z axis points to the right of the direction of travel. From (0,0)
  // to (10,0) with bulge 1, side is (0,-1) and q is (5,-5), giving a half circle with centre (5,0)
  // and radius 5. Bulge -1 puts q at (5,5).
  const Gx_Uvec side = normalise(chord * Gx_Vec(0.0, 0.0, 1.0));
  const Gx_Pt q = middle + side * (chord.length() / 2.0 * a.bulge);
  Gx_Pt centre;
  double radius = 0.0;
  Gx_Pt pts[kArcSamples];
  bool made;
  if (a.bulge > 0.0) {
    made = api_ym_get_3ptcircle(a.point, q, b.point, centre, radius) &&
           arc_to_ptset(centre, radius, a.point, b.point, kArcSamples, pts);
  } else {
    // A negative bulge runs the other way round, so the arc is sampled from b to a and then
    // reversed to lead from a to b again.
    made = api_ym_get_3ptcircle(b.point, q, a.point, centre, radius) &&
           arc_to_ptset(centre, radius, b.point, a.point, kArcSamples, pts);
    if (made) api_ym_reverse_pts(pts, kArcSamples);
  }
  // If no circle or samples can be had, the segment falls back to its start point, as a straight
  // one would.
  if (!made) {
    loop->add(a.point);
    return;
  }
  // The last sample is b, which the next segment adds as its own start; adding it here would
  // double the vertex. A curved segment thus gives 49 points, and the end of an open chain is left
  // to the caller.
  for (int i = 0; i < kArcSamples - 1; ++i) loop->add(pts[i]);
}

// Entity-list queries and painting. See ym_list_queries.h.
#include "api/ym_list_queries.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "api/ym_list_entities_p.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "entities/ym_geom.h"
#include "entities/ym_group.h"
#include "entities/ym_insert.h"
#include "entities/ym_list_rect.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_segment.h"
#include "platform/gx/gx_tran.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_scope.h"
#include "view/ym_draw_render.h"

using ym_api_detail::as_entity;
using ym_api_detail::entities_of;
using ym_api_detail::is_plausible_address;

namespace {

// The box of the listed entities (each once); false without an entity.
bool entity_box(const Gx_Void_List& list, Gx_Rect& box) {
  // Filters and removes duplicates before measuring, so layers and handle values never reach the
  // box calculation. Without an entity, box stays as the caller passed it.
  const std::vector<YM_Drawable*> entities = entities_of(list);
  if (entities.empty()) return false;
  return api_ym_get_entity_list_rect(entities, box);
}

double plane_distance(const Gx_Pt& a, const Gx_Pt& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Z is set to 0, which costs nothing here because plane_distance ignores z.
Gx_Pt halfway(const Gx_Pt& a, const Gx_Pt& b) {
  return {a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2, 0.0};
}

// Display names of object kinds, GBK bytes (the text of each in its comment).
struct Kind_Name {
  long kind;
  const char* name;
};
// Hex escapes keep these bytes GBK whatever encoding the source file is saved in. The longest name
// has 8 bytes, 9 with its zero, and callers passing size 0 rely on that bound: a longer entry
// would overrun their buffers.
constexpr Kind_Name kKindNames[] = {
    {3, "\xD4\xB2\xBB\xA1"},                   // 圆弧 arc
    {4, "\xBB\xA1\xD0\xCE\xCE\xC4\xD7\xD6"},   // 弧形文字 arc text
    {10, "\xD1\xF9\xCC\xF5\xC7\xFA\xCF\xDF"},  // 样条曲线 spline
    {18, "\xD4\xB2"},                          // 圆 circle
    {22, "\xB3\xDF\xB4\xE7"},                  // 尺寸 dimension
    {27, "\xCD\xD6\xD4\xB2"},                  // 椭圆 ellipse
    {28, "\xCD\xD6\xD4\xB2\xBB\xA1"},          // 椭圆弧 elliptical arc
    {44, "\xC6\xCA\xC3\xE6\xCF\xDF"},          // 剖面线 hatch
    {45, "\xBF\xE9\xB2\xE5\xC8\xEB"},          // 块插入 block reference
    {47, "\xCD\xBC\xC6\xAC"},                  // 图片 image
    {50, "\xD6\xB1\xCF\xDF"},                  // 直线 line
    {51, "\xD5\xDB\xCF\xDF"},                  // 折线 multi-segment line
    {71, "\xB6\xE0\xD2\xE5\xCF\xDF"},          // 多义线 polyline
    {79, "\xB7\xE2\xB1\xD5\xC7\xF8\xD3\xF2"},  // 封闭区域 solid
    {88, "\xCE\xC4\xD7\xD6"},                  // 文字 text
    {93, "\xB9\xEC\xBC\xA3\xCE\xC4\xD7\xD6"},  // 轨迹文字 path text
    {97, "\xB6\xE0\xD0\xD0\xCE\xC4\xD7\xD6"},  // 多行文字 multi-line text
    {98, "\xB5\xE3"},                          // 点 point
    {101, "\xC3\xE6"},                         // 面 face (a host kind)
    {103, "\xD7\xE9"},                         // 组 group
};
constexpr const char* kUnknownKindName = "\xCE\xB4\xD6\xAA";  // 未知 unknown

// Never answers null, so the caller can take strlen of the result unchecked.
const char* kind_name(long kind) {
  for (const Kind_Name& k : kKindNames)
    if (k.kind == kind) return k.name;
  return kUnknownKindName;
}

// Guards the cast to YM_Geom in segments_of: a kind may be listed here if its class derives from
// YM_Geom and fills segment_set.
bool has_tessellation(int id) {
  switch (id) {
    case YM_Object::kIdArc:
    case YM_Object::kIdBspline:
    case YM_Object::kIdCircle:
    case YM_Object::kIdEllipse:
    case YM_Object::kIdEllipseArc:
    case YM_Object::kIdLine:
    case YM_Object::kIdLines:
    case YM_Object::kIdPolygon:
    case YM_Object::kIdPolyline:
      return true;
    default:
      return false;
  }
}

// The depth counts enclosing groups, 0 for the entity the caller named. It is what ends the
// recursion when groups contain each other, a case the self-membership test does not catch.
void segments_of(YM_Drawable* entity, Gx_Void_List& segments, int depth) {
  if (!entity) return;
  const int id = entity->object_id();
  if (has_tessellation(id)) {
    const Gx_Pt_Set& pts = static_cast<YM_Geom*>(entity)->segment_set();
    if (pts.count < 2 || !pts.points) return;
    // Five points give four segments. No segment is added from the last point back to the first,
    // so a closed outline needs its first point repeated at the end.
    for (int i = 0; i + 1 < pts.count; ++i)
      segments.add(new Gx_Segment(pts.points[i], pts.points[i + 1], entity));
    return;
  }
  if (id == YM_Object::kIdGroup && depth < YM_Insert::kMaxNesting) {
    for (void* m : static_cast<YM_Group*>(entity)->object_list()) {
      if (m == entity) continue;  // a group listed among its own members
      // Members pass through as_entity, so null or non-entity members become null and add nothing.
      segments_of(as_entity(m), segments, depth + 1);
    }
  }
}

}  // namespace

void api_ym_get_entity_list_by_obj_id(Gx_Void_List& list, long handle, YM_Operation& op) {
  list.remove_all();
  YM_Drawing* drawing = op.drawing();
  switch (handle) {
    case 0:
    case -3:
    case -4:
      return;
    case -1:
      if (!drawing) return;
      for (YM_Object* o = drawing->open_obj_list().get_head(); o; o = o->next()) {
        // The list can also hold table records, so is_drawable must be tested before the cast.
        // Records that are not drawable are added without a disabled test.
        if (o->is_drawable() && static_cast<YM_Drawable*>(o)->general().is_disable()) continue;
        list.add(o);
      }
      return;
    case -2:
      op.selection().copy(list);
      return;
    case -11:
      if (!drawing) return;
      for (YM_Object* o = drawing->layer_list().get_head(); o; o = o->next()) list.add(o);
      return;
    default:
      // The value is stored without being dereferenced. Functions that later read the list screen
      // out small values through as_entity.
      list.add(reinterpret_cast<void*>(handle));
  }
}

int api_ym_get_entity_list_rect_relation(Gx_Void_List& list, const Gx_Pt& point, double distance) {
  Gx_Rect box;
  if (!entity_box(list, box)) return kYmGripNone;
  // Four pixels in drawing units, from the view the host works in.
  double grow = 0.0;
  if (g_active_operation) {
    if (YM_Draw_Render* view = g_active_operation->cur_draw_render()) {
      // With a scale of 0.5 drawing units per pixel the box grows by 2 units on each side.
      grow = 4.0 * view->screen_to_drawing().scale();
      if (!std::isfinite(grow)) grow = 0.0;
    }
  }
  // Sorting the corners makes the result independent of their order in box. Y grows upward here,
  // so top is the larger y.
  const double left = std::fmin(box.lt.x, box.rb.x) - grow;
  const double right = std::fmax(box.lt.x, box.rb.x) + grow;
  const double top = std::fmax(box.lt.y, box.rb.y) + grow;
  const double bottom = std::fmin(box.lt.y, box.rb.y) - grow;
  const Gx_Pt lt{left, top, 0.0};
  const Gx_Pt rb{right, bottom, 0.0};
  const Gx_Pt lb{left, bottom, 0.0};
  const Gx_Pt rt{right, top, 0.0};
  // The order decides overlaps, because the first grip in range wins, not the nearest. For a grown
  // box from (0,0) to (10,10) and distance 8, the point (5,5) lies about 7.07 from the left-top
  // corner and gives 28, although it is exactly on the centre.
  const struct {
    int code;
    Gx_Pt at;
  } grips[] = {
      {kYmGripLeftTop, lt},
      {kYmGripRightBottom, rb},
      {kYmGripLeftBottom, lb},
      {kYmGripRightTop, rt},
      {kYmGripCentre, halfway(lt, rb)},
      {kYmGripLeft, halfway(lt, lb)},
      {kYmGripRight, halfway(rt, rb)},
      {kYmGripTop, halfway(lt, rt)},
      {kYmGripBottom, halfway(lb, rb)},
  };
  // The comparison is strict, so a distance of 0 finds no grip even for a point exactly on one.
  for (const auto& g : grips)
    if (plane_distance(point, g.at) < distance) return g.code;
  return kYmGripNone;
}

bool api_ym_get_object_type_name(long kind, char* buffer, int size) {
  if (!buffer || size < 0) return false;
  const char* name = kind_name(kind);
  const std::size_t bytes = std::strlen(name) + 1;
  // The count includes the terminating zero: an 8-byte name needs size 9, and size 8 fails. Size 0
  // skips this test altogether.
  if (size > 0 && bytes > static_cast<std::size_t>(size)) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, name, bytes);
  return true;
}

bool api_ym_delete_entity(YM_Object* object, YM_Operation& op) {
  // Handle values are turned away before the operation sees them as an object pointer.
  if (!is_plausible_address(object)) return false;
  return op.delete_object(object, false);
}

bool api_ym_draw_object_list_on_dc(HDC dc, Gx_Void_List& list, int x, int y, int width,
                                   int height) {
  if (!dc || width < 1 || height < 1) return false;
  const std::vector<YM_Drawable*> entities = entities_of(list);
  if (entities.empty()) return false;
  Gx_Rect box;
  if (!api_ym_get_entity_list_rect(entities, box)) return false;
  const double ex = std::fabs(box.rb.x - box.lt.x);
  const double ey = std::fabs(box.lt.y - box.rb.y);
  // A 100 x 50 box in 104 x 104 pixels gives min(1, 2) = 1. A horizontal line has ey 0 and an
  // infinite second ratio, so fmin takes the width and the line is still painted. A single point
  // makes both ratios infinite and is refused below.
  const double s = std::fmin((width - 4) / ex, (height - 4) / ey);  // inf for a zero extent
  if (!std::isfinite(s) || !(s > 0.0)) return false;
  const Gx_Pt c = box.center();
  // Factors apply from left to right: box centre to the origin, scale, flip y for the device, then
  // move to (x, y). The last move must follow the scaling, since x and y are already pixels.
  Gx_Tran t = translate_transf(Gx_Vec(-c.x, -c.y, -c.z)) * scale_transf(s) *
              reflect_transf(Gx_Vec(0, 1, 0)) * translate_transf(Gx_Vec(x, y, 0));
  // COLORREF keeps red in its low byte, so 0x0000FF is red. The pen has to stay in scope until the
  // drawing loop ends.
  ym_win::ScopedPen pen(dc, CreatePen(PS_SOLID, 1, 0x0000FF));
  Gx_Qdc surface;
  for (YM_Drawable* e : entities) e->draw(dc, surface, t);
  return true;
}

// Segments are appended, so whatever the output list already holds stays in it.
void api_ym_geom_2_segments(Gx_Void_List& entities, Gx_Void_List& segments) {
  for (Gx_Void_Node* n = entities.get_head(); n; n = n->next)
    segments_of(as_entity(n->data), segments, 0);
}

void entity_2_segments(YM_Drawable* entity, Gx_Void_List& segments) {
  // segments_of tests for null alone before calling object_id, so small handle values are turned
  // into null here.
  segments_of(is_plausible_address(entity) ? entity : nullptr, segments, 0);
}

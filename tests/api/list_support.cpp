// The entity-list suites' fixture. See list_fixture.h.
#include "tests/api/list_fixture.h"

#include "platform/gx/gx_segment.h"
#include "view/ym_draw_render.h"

namespace api_list_test {

void List_Fixture::SetUp() {
  Entity_Fixture::SetUp();
  // The same drawing, now with the window: the operation makes its view.
  op().init(window(), &drawing());
  g_Undo_Redo_operation = &op();
  ASSERT_NE(op().cur_draw_render(), nullptr);
}

YM_Draw_Render& List_Fixture::view() {
  return *op().cur_draw_render();
}

std::vector<YM_Object*> List_Fixture::objects(const YM_Object_List& list) {
  std::vector<YM_Object*> out;
  for (YM_Object* o = list.get_head(); o; o = o->next()) out.push_back(o);
  return out;
}

Gx_Void_List List_Fixture::list_of(std::initializer_list<const void*> items) {
  Gx_Void_List out;
  for (const void* p : items) out.add(const_cast<void*>(p));
  return out;
}

void List_Fixture::free_segments(Gx_Void_List& segments) {
  for (void* s : segments) delete static_cast<Gx_Segment*>(s);
  segments.remove_all();
}

}  // namespace api_list_test

namespace api_list_test {

int unmatched_pixels(const ym_win::BitmapPixels& a, const ym_win::BitmapPixels& b,
                     std::uint32_t background) {
  int unmatched = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (a.at(x, y) == background) continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int u = x + dx;
          const int v = y + dy;
          if (u >= 0 && v >= 0 && u < b.width && v < b.height && b.at(u, v) != background)
            found = true;
        }
      if (!found) ++unmatched;
    }
  return unmatched;
}

}  // namespace api_list_test

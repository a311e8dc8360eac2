#pragma once
// Fixture of the entity-list suites: the entity suites' fixture (active operation,
// drawing, current layer, recorder, headless window; tests/entities/entity_fixture.h)
// with the operation bound to its window, so that it has a current view that paints on
// the window. Helpers build and add a few kinds directly (not through the API), and read
// a drawing's lists.
#include <string>
#include <vector>

#include "api/ym_api.h"
#include "tests/entities/entity_fixture.h"

namespace api_list_test {

class List_Fixture : public entity_test::Entity_Fixture {
 protected:
  void SetUp() override;

  // The current view (never null after SetUp).
  YM_Draw_Render& view();
  // Built and added to the drawing (add_object).
  template <class T>
  T* add(T* e) {
    e->build_draw();
    drawing().add_object(e);
    return e;
  }
  // The objects of an object list, in order.
  static std::vector<YM_Object*> objects(const YM_Object_List& list);
  // A Gx_Void_List of the given pointers.
  static Gx_Void_List list_of(std::initializer_list<const void*> items);
  // Deletes the Gx_Segment elements of a list and empties it.
  static void free_segments(Gx_Void_List& segments);
};

// The same with a scratch fonts folder holding the text suites' two generated compiled
// fonts ("txt.shx", the default main font, and "genbig.shx", the default big font;
// tests/text/text_fixture.h), read by g_system_resource; put back afterwards.
class List_Font_Fixture : public List_Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::string fonts_;
};

}  // namespace api_list_test

namespace api_list_test {

// Painted pixels (not `background`) of a that have no painted pixel of b within one pixel
// (Chebyshev distance), counted.
int unmatched_pixels(const ym_win::BitmapPixels& a, const ym_win::BitmapPixels& b,
                     std::uint32_t background = 0xFFFFFF);

}  // namespace api_list_test

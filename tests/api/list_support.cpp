// The entity-list suites' fixture. See list_fixture.h.
#include "tests/api/list_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/ym_system_resource.h"
#include "platform/gx/gx_segment.h"
#include "tests/text/text_fixture.h"
#include "text/ym_text.h"
#include "view/ym_draw_render.h"

namespace api_list_test {

// Prepares and tears down what the entity-list tests share. The base set-up runs first because it
// supplies the drawing that init() then ties to the window; only after that does the operation
// have a view for view() to dereference. The font fixture builds on this and undoes its
// environment changes before the base tear-down. unmatched_pixels() stands apart and compares two
// painted pictures.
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

void List_Font_Fixture::SetUp() {
  List_Fixture::SetUp();
  // mkdtemp() writes the chosen name over the X's, so the template has to be a writable array and
  // not a string literal.
  char tmpl[] = "/tmp/list_fonts_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fonts_ = tmpl;
  std::ofstream(fonts_ + "/txt.shx", std::ios::binary) << text_test::main_font_bytes();
  std::ofstream(fonts_ + "/genbig.shx", std::ios::binary) << text_test::big_font_bytes();
  setenv("DARVO_FONTS_DIR", fonts_.c_str(), 1);
  ASSERT_TRUE(g_system_resource.init_dir());
  std::strcpy(g_default_fname, "txt.shx");
  std::strcpy(g_default_big_fname, "genbig.shx");
  ym_renew_default_text_style();
}

void List_Font_Fixture::TearDown() {
  g_system_resource.free();
  unsetenv("DARVO_FONTS_DIR");
  g_system_resource.init_dir();
  // The error_code overload keeps a failed delete from throwing, so the base tear-down below is
  // still reached.
  std::error_code ec;
  std::filesystem::remove_all(fonts_, ec);
  List_Fixture::TearDown();
}

void List_Fixture::free_segments(Gx_Void_List& segments) {
  for (void* s : segments) delete static_cast<Gx_Segment*>(s);
  segments.remove_all();
}

}  // namespace api_list_test

namespace api_list_test {

// Counts one way only: a painted pixel of a needs a painted pixel of b in the 3 x 3 block around
// it, but extra paint in b goes unnoticed, so callers compare both ways. An empty a gives 0.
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

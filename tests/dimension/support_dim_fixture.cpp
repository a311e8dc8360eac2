#include <cstdlib>
#include <fstream>

#include "core/ym_system_resource.h"
#include "entities/ym_draw_node.h"
#include "tests/dimension/dim_fixture.h"
#include "tests/fonts/support_shape_fonts.h"

namespace dim_test {

namespace {

std::string glyph_font() {
  using namespace shape_fonts;
  Font f;
  f.kind = Kind::kUnicode;
  f.name = "dimtest";
  // A rectangle 6 wide, 8 high in a font 8 units above the base line.
  const std::vector<Value> rect = {{0x60, Field::kCmd},
                                   {0x84, Field::kCmd},
                                   {0x68, Field::kCmd},
                                   {0x8C, Field::kCmd},
                                   {0, Field::kCmd}};
  for (unsigned code :
       {unsigned('0'), unsigned('1'), unsigned('2'), unsigned('3'), unsigned('4'), unsigned('5'),
        unsigned('6'), unsigned('7'), unsigned('8'), unsigned('9'), unsigned('.'), unsigned('-'),
        unsigned('R'), unsigned('?'), unsigned('%'), 8709u})
    f.shapes.push_back({code, "", rect});
  return write_shx(f);
}

}  // namespace

void Dim_Fixture::SetUp() {
  Entity_Fixture::SetUp();
  char tmpl[] = "/tmp/dim_fonts_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fonts_ = tmpl;
  std::ofstream(fonts_ / "txt.shx", std::ios::binary) << glyph_font();
  setenv("DARVO_FONTS_DIR", fonts_.c_str(), 1);
  ASSERT_TRUE(g_system_resource.init_dir());
}

void Dim_Fixture::TearDown() {
  // The fonts go first: the styles of the dimensions still in the drawing only point at
  // them, and the base checks that the folders are back.
  g_system_resource.free();
  unsetenv("DARVO_FONTS_DIR");
  g_system_resource.init_dir();
  std::error_code ec;
  std::filesystem::remove_all(fonts_, ec);
  Entity_Fixture::TearDown();
}

YM_Dimension* Dim_Fixture::add(int kind) {
  auto* d = new YM_Dimension();
  d->flag(static_cast<unsigned char>(kind));
  drawing().open_obj_list().add_tail(d);
  return d;
}

void Dim_Fixture::remove_fonts() {
  g_system_resource.free();
  std::error_code ec;
  std::filesystem::remove(fonts_ / "txt.shx", ec);
  g_system_resource.init_dir();
}

Gx_Rect node_box(YM_Draw_Node* node) {
  if (!node) return Gx_Rect();
  if (!node->rect()) node->build_rect();
  return node->rect() ? *node->rect() : Gx_Rect();
}

}  // namespace dim_test

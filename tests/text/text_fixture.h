#pragma once
// Fixture of the text suites: the entity fixture (an active operation with a drawing and
// a recorder) plus a scratch fonts folder read by g_system_resource, holding two small
// compiled fonts written by the font tests' generator, with glyphs whose strokes are
// known exactly (design height 8, so a style height of 8 draws them in font units):
//
//   main font "txt.shx" (shapes)                big font "genbig.shx" (g_default_big_fname)
//   'A'  box 4 x 8, one closed stroke (5 pts)   0xB0A1  box 8 x 8, one closed stroke
//   'B'  two upright strokes at x 0 and 4       0xD6D0  two strokes: y 0 and y 8, x 0..8
//   'g'  x 0..4, y -2..4, one stroke (3 pts)
//   '%'  one upright stroke of height 2
//   ' '  no strokes (a blank)
//   176  (degree) one stroke 0..2 across
// The Latin glyphs move the pen 6 across, the big-font glyphs 10.
// The cache is emptied and the folders are put back afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ym_globals.h"
#include "core/ym_system_resource.h"
#include "tests/entities/entity_fixture.h"
#include "tests/fonts/support_shape_fonts.h"
#include "text/ym_text_style.h"

namespace text_test {

inline std::string main_font_bytes() {
  using namespace shape_fonts;
  Font f;
  f.kind = Kind::kShapes;
  f.name = "txt";
  const Value up{2, Field::kCmd}, down{1, Field::kCmd}, end{0, Field::kCmd};
  auto v = [](long b) { return Value{b, Field::kCmd}; };
  f.shapes.push_back({'A', "A", {v(0x84), v(0x40), v(0x8C), v(0x48), up, v(0x60), end}});
  f.shapes.push_back({'B', "B", {v(0x84), up, v(0x40), down, v(0x8C), up, v(0x20), end}});
  f.shapes.push_back({'g', "g", {v(0x2C), v(0x40), v(0x64), up, v(0x4C), v(0x20), end}});
  f.shapes.push_back({'%', "pc", {v(0x24), up, v(0x2C), v(0x60), end}});
  f.shapes.push_back({' ', "sp", {up, v(0x60), end}});
  f.shapes.push_back({176, "deg", {v(0x20), up, v(0x40), end}});
  return write_shx(f);
}

inline std::string big_font_bytes() {
  using namespace shape_fonts;
  Font f;
  f.kind = Kind::kBig;
  f.name = "genbig";
  const Value up{2, Field::kCmd}, down{1, Field::kCmd}, end{0, Field::kCmd};
  auto v = [](long b) { return Value{b, Field::kCmd}; };
  f.shapes.push_back({0xB0A1, "a", {v(0x84), v(0x80), v(0x8C), v(0x88), up, v(0xA0), end}});
  f.shapes.push_back(
      {0xD6D0, "z", {v(0x80), up, v(0x84), down, v(0x88), up, v(0x8C), v(0xA0), end}});
  return write_shx(f);
}

class Text_Fixture : public entity_test::Entity_Fixture {
 protected:
  void SetUp() override {
    Entity_Fixture::SetUp();
    char tmpl[] = "/tmp/text_fonts_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fonts_ = tmpl;
    write("txt.shx", main_font_bytes());
    write("genbig.shx", big_font_bytes());
    setenv("DARVO_FONTS_DIR", fonts_.c_str(), 1);
    ASSERT_TRUE(g_system_resource.init_dir());
    std::strcpy(g_default_fname, "txt.shx");
    std::strcpy(g_default_big_fname, "genbig.shx");
  }
  void TearDown() override {
    g_system_resource.free();
    unsetenv("DARVO_FONTS_DIR");
    g_system_resource.init_dir();
    std::error_code ec;
    std::filesystem::remove_all(fonts_, ec);
    Entity_Fixture::TearDown();
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(fonts_ / name, std::ios::binary) << bytes;
  }
  // A style of the two generated fonts at height 8 (font units), column distance 1.
  YM_Text_Style style() const {
    YM_Text_Style s("t", "txt.shx", "genbig.shx", 8, 1, 0, 0, 0, 0, 1, 1);
    return s;
  }
  // Copies an outside font into the fonts folder; false when it is absent.
  bool copy_font(const std::filesystem::path& from) {
    std::error_code ec;
    if (!std::filesystem::exists(from)) return false;
    std::filesystem::copy_file(from, fonts_ / from.filename(), ec);
    return !ec;
  }

  std::filesystem::path fonts_;
};

}  // namespace text_test

#pragma once
// Fixture of the suites of the text kinds made of single-line texts (arc text, tolerance
// frames): the text fixture (an active operation, drawing, layer and recorder, and a
// scratch fonts folder read by the resource record) with its main font replaced and a
// symbol font added, both compiled shapes fonts made by the font tests' writer, so that
// every glyph box is known exactly:
//  - "txt.shx" (the default main font): 'A' a closed 4 x 8 box, 'B' an open 2 x 8 box
//    (strokes only), every other printable ASCII byte a 1 x 8 box; the space has no
//    stroke. Font height 8, so a text of height h gives 'A'
//    the width h / 2 and 'B' the width h / 4.
//  - "gdt.shx" (the symbol font of tolerance frames): every printable ASCII byte an
//    8 x 8 box (width h).
// The folder is removed and the font cache emptied after each test (Text_Fixture).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entities/ym_drawable.h"
#include "platform/gx/gx_void_list.h"

#include "tests/fonts/support_shape_fonts.h"
#include "tests/text/text_fixture.h"

namespace text_test {

inline std::string box_font(int width_units, bool symbol_font) {
  using shape_fonts::Field;
  using shape_fonts::Value;
  shape_fonts::Font f;
  f.kind = shape_fonts::Kind::kShapes;
  f.above = 8;
  f.below = 2;
  auto vec = [](int len, int dir) { return Value{(len << 4) | dir, Field::kCmd}; };
  for (unsigned c = 0x21; c < 0x7F; ++c) {
    int w = width_units;
    if (!symbol_font && c == 'A') w = 4;
    std::vector<Value> v;
    if (!symbol_font && c == 'B') {
      v = {vec(8, 4), vec(2, 0), vec(8, 12)};
    } else {
      v = {vec(8, 4), vec(w, 0), vec(8, 12), vec(w, 8)};
    }
    v.push_back({2, Field::kCmd});  // pen up
    v.push_back(vec(w + 1, 0));     // the advance
    v.push_back({0, Field::kCmd});
    f.shapes.push_back({c, "", v});
  }
  f.shapes.push_back({0x20, "", {{2, Field::kCmd}, vec(4, 0), {0, Field::kCmd}}});
  return shape_fonts::write_shx(f);
}

class Text_Entity_Fixture : public Text_Fixture {
 protected:
  void SetUp() override {
    Text_Fixture::SetUp();
    write("txt.shx", box_font(1, false));  // before any text loads the folder's fonts
    write("gdt.shx", box_font(8, true));
  }

  // One row of an undo table: `change` runs on the built entity `e` (in the drawing) as
  // one recorded command; undo must give back `e` as it was before and redo as it was
  // after. The entities the history restores are rebuilt, then `check` (e, want, step)
  // compares `e` with a copy taken before ("undone") or after ("redone") the change.
  template <class T, class Change, class Check>
  void undo_redo_round(T& e, const char* what, Change change, Check check) {
    auto copy = [](T& from) {
      YM_Object* made = nullptr;
      from.copy_to(made);
      return std::unique_ptr<T>(static_cast<T*>(made));
    };
    const std::unique_ptr<T> before = copy(e);
    recording(true);
    begin_command(what);
    change(e);
    end_command();
    const std::unique_ptr<T> after = copy(e);
    for (const T* want : {before.get(), after.get()}) {
      Gx_Void_List touched;
      if (want == before.get())
        undo(touched);
      else
        recorder()->redo(touched);
      for (void* p : touched) static_cast<YM_Drawable*>(p)->build_draw();
      check(e, *want, std::string(what) + (want == before.get() ? " undone" : " redone"));
    }
    recording(false);
  }
};

}  // namespace text_test

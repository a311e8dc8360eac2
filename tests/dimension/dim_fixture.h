#pragma once
// Fixture of the dimension suites: the entity fixture (operation, drawing, layer,
// recorder, window) with a fonts folder of its own whose default font "txt.shx" is a
// generated stroke font. Every glyph it has (digits, '.', '-', 'R', '?', '%' and the
// diameter sign 8709) is the same rectangle, kGlyphWidth x 1 of the text height, so text
// boxes are easy to predict; other characters have no glyph. Dimensions made through
// add() belong to the drawing (deleted with it).
#include <filesystem>
#include <string>

#include "dimension/ym_dimension.h"
#include "tests/entities/entity_fixture.h"

namespace dim_test {

inline constexpr double kGlyphWidth = 0.75;  // of the height
inline constexpr double kPi = 3.14159265358979323846;

class Dim_Fixture : public entity_test::Entity_Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new dimension of the kind with the points given (unset points stay at the origin),
  // appended to the drawing's entity list, not built.
  YM_Dimension* add(int kind);
  // Removes the font file, so that styles made afterwards have no main font.
  void remove_fonts();

  std::filesystem::path fonts_;
};

// The box of a node of the dimension (its rect, built when missing); a zero box for null.
Gx_Rect node_box(YM_Draw_Node* node);

}  // namespace dim_test

#pragma once
// Private helpers of the block-reference classes: the walk through nested blocks that
// drawing, picking and exploding share, and transform checks. Not part of the interface.

#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_tran.h"

class YM_Block;

namespace ym_insert_detail {

// Enters a block for the scope of a draw, pick or explosion. Refused (false) when the
// walk is already kMaxNesting levels deep or already inside that block (a block that
// shows itself): the caller then draws, picks or explodes nothing of it. `color` is the
// colour the entering insert gives its byclock members.
class Walk_Guard {
 public:
  Walk_Guard(const YM_Block* block, long color);
  ~Walk_Guard();
  Walk_Guard(const Walk_Guard&) = delete;
  Walk_Guard& operator=(const Walk_Guard&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  bool entered_ = false;
};

// True inside some insert's block; the colour that insert gives its byclock members.
bool walking();
long outer_color();

// Every entry of the linear part and the translation is finite.
bool finite_tran(const Gx_Tran& t);
// Finite, and the drawing plane is not flattened (the in-plane determinant is not 0
// relative to the lengths of the images of +X and +Y).
bool invertible_in_plane(const Gx_Tran& t);

// A member's box (any corner order) meets the normal box `visible`, touching included.
bool box_meets(const Gx_Rect& box, const Gx_Rect& visible);

}  // namespace ym_insert_detail

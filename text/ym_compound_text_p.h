#pragma once
// Helpers shared by the text kinds made of single-line texts (multi-line and path text).

#include <string>

#include "core/ym_undo_redo.h"

class Gx_Tran;
class YM_Text_Style;

namespace ym_compound_text {

// Undo recording paused for the lifetime of the object (children are made and deleted
// inside, so that no step of the history points at one).
class Recording_Paused {
 public:
  Recording_Paused() : state_(api_rec_cmd_pause()) {}
  ~Recording_Paused() { api_rec_cmd_continue(state_); }
  Recording_Paused(const Recording_Paused&) = delete;
  Recording_Paused& operator=(const Recording_Paused&) = delete;

 private:
  short state_;
};

// Compares ASCII letters without regard to case; other bytes exactly.
bool equal_nocase(const char* a, const char* b);

// The pattern-definition writer shared by both kinds: "SOLID", "_SOLID" and
// "VELTRA_OFFSET" (any case) become the pattern's name as passed; any other text makes the
// name "user_define" and replaces the definition lines by its ";"-separated pieces.
void set_pattern_definition(class YM_Hatch_Type& pattern, const char* text);

// The angle from +X to row 0 of the transform's linear part about +Z, in [0, 2 pi).
double turn_angle(const Gx_Tran& t);

}  // namespace ym_compound_text

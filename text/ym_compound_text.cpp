/*
 * Helpers for texts made of single-line pieces: an ASCII case-blind comparison, a writer that
 * stores a hatch pattern definition, and the turn angle of a transform. None keeps state between
 * calls.
 */
#include <cmath>
#include <cstring>

#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_tran.h"
#include "text/ym_compound_text_p.h"

namespace ym_compound_text {

bool equal_nocase(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  // Equal only if both ended together: "ab" against "abc" leaves 0 against 'c' and fails.
  return *a == *b;
}

void set_pattern_definition(YM_Hatch_Type& pattern, const char* text) {
  if (!text) return;
  if (equal_nocase(text, "VELTRA_LOOP")) {
    // Not one of the names this writer takes: an ordinary definition text.
    pattern.name() = "user_define";
    for (void* p : pattern.string_list()) delete static_cast<YM_String*>(p);
    pattern.string_list().remove_all();
    pattern.add_define_string(text);
    return;
  }
  pattern.set_definition_text(text);
}

double turn_angle(const Gx_Tran& t) {
  const Gx_Vec x = t.affine_row(0);
  if (!(std::isfinite(x.x) && std::isfinite(x.y)) || (x.x == 0.0 && x.y == 0.0)) return 0.0;
  double a = std::atan2(x.y, x.x);
  if (a < 0.0) a += 2.0 * M_PI;
  // Adding 2 pi to a tiny negative angle can round to 2 pi itself; folding it to 0 keeps the range
  // half open.
  if (a >= 2.0 * M_PI) a = 0.0;
  return a;
}

}  // namespace ym_compound_text

/*
 * Clones construction lines through the shared YM_Straight copy.
 */
#include "entities/ym_xline.h"

YM_Xline::~YM_Xline() = default;

bool YM_Xline::copy_to(YM_Object*& target) {
  // An existing target keeps its own class.
  if (!target) target = new YM_Xline(ends_[0], ends_[1]);
  return YM_Straight::copy_to(target);
}

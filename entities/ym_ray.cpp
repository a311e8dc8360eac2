/*
 * Decides only the class of a new copy; YM_Straight fills it in.
 */
#include "entities/ym_ray.h"

YM_Ray::~YM_Ray() = default;

bool YM_Ray::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Ray(ends_[0], ends_[1]);
  return YM_Straight::copy_to(target);
}

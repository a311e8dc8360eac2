#include "entities/ym_ray.h"

YM_Ray::~YM_Ray() = default;

bool YM_Ray::copy_to(YM_Object*& target) {
  if (!target) target = new YM_Ray(start_, end_);
  return YM_Straight::copy_to(target);
}

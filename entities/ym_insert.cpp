#include "entities/ym_insert.h"

YM_Insert::YM_Insert(Gx_Pt point, double angle, double x_scale, double y_scale, double z_scale)
    : point_(point), angle_(angle), scale_{x_scale, y_scale, z_scale} {}

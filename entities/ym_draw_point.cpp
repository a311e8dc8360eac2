/*
 * Stores a position and sends its colour through the base's colour rule.
 */
#include "entities/ym_draw_point.h"

YM_Draw_Point::YM_Draw_Point(const Gx_Pt& pos, long colour, YM_Drawable* owner) : position_(pos) {
  drawable(owner);
  color(colour);
}

YM_Draw_Point::~YM_Draw_Point() = default;

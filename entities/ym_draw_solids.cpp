/*
 * Discards the constructor's arguments, leaving colour and owner at their defaults.
 */
#include "entities/ym_draw_solids.h"

YM_Draw_Solids::YM_Draw_Solids(const Gx_Pt*, int, long, double, const YM_Line_Type*, YM_Drawable*) {
}

YM_Draw_Solids::~YM_Draw_Solids() = default;

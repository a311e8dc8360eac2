#pragma once
// The geometry library in one include: value types, containers, geometry functions,
// splines and the process-wide settings. The drawing surface and the device drawing
// helpers are included when they are part of the build.

#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_pt_set.h"
#include "platform/gx/gx_pt_sets.h"
#include "platform/gx/gx_rect.h"
#include "platform/gx/gx_segment.h"
#include "platform/gx/gx_shape.h"
#include "platform/gx/gx_shx_char.h"
#include "platform/gx/gx_spline.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"

#if __has_include("platform/gx/gx_qdc.h")
#include "platform/gx/gx_qdc.h"
#endif
#if __has_include("platform/gx/gx_draw.h")
#include "platform/gx/gx_draw.h"
#endif

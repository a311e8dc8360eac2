#pragma once
// The host API in one header: every public header a host needs to build drawings through
// the free functions, work on entity lists and drive an operation.
#include "api/ym_image_files.h"
#include "api/ym_layer_import.h"
#include "api/ym_list_queries.h"
#include "api/ym_list_transform.h"
#include "core/ym_block.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_list_rect.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_segment.h"
#include "platform/gx/gx_void_list.h"

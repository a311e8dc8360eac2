#pragma once
// The engine for a host in one include: the object model and drawing database, every
// entity kind, hatching, text styles and fonts, views and the operation hub, the window
// and device types of the platform layer, and the free functions that create entities
// and records and work on entity lists.

// ---- platform ---------------------------------------------------------------------------
#include "platform/gx/gx_segment.h"
#include "platform/gx/gxlib.h"
#include "platform/image/ole_picture.h"
#include "platform/image/xfile.h"
#include "platform/image/ximage.h"
#include "platform/win/host_gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/win32.h"
#include "platform/win/win_types.h"

// ---- core/ ------------------------------------------------------------------------------
#include "core/ym_block.h"
#include "core/ym_box_epoch.h"
#include "core/ym_cmd_list.h"
#include "core/ym_color.h"
#include "core/ym_color_map.h"
#include "core/ym_command.h"
#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_line_type.h"
#include "core/ym_matrix.h"
#include "core/ym_named_view.h"
#include "core/ym_object.h"
#include "core/ym_object_list.h"
#include "core/ym_property_codes.h"
#include "core/ym_setting_keys.h"
#include "core/ym_string.h"
#include "core/ym_sub_command.h"
#include "core/ym_system_resource.h"
#include "core/ym_system_setting.h"
#include "core/ym_undo_cmds.h"
#include "core/ym_undo_redo.h"
#include "core/ym_undo_ref.h"

// ---- entities/ --------------------------------------------------------------------------
#include "entities/ym_arc.h"
#include "entities/ym_bspline.h"
#include "entities/ym_circle.h"
#include "entities/ym_draw_image.h"
#include "entities/ym_draw_lines_set.h"
#include "entities/ym_draw_lines_sets.h"
#include "entities/ym_draw_list.h"
#include "entities/ym_draw_node.h"
#include "entities/ym_draw_nodes.h"
#include "entities/ym_draw_point.h"
#include "entities/ym_draw_ptset.h"
#include "entities/ym_draw_solid.h"
#include "entities/ym_draw_solids.h"
#include "entities/ym_draw_trans.h"
#include "entities/ym_drawable.h"
#include "entities/ym_ellipse.h"
#include "entities/ym_embed.h"
#include "entities/ym_general.h"
#include "entities/ym_geom.h"
#include "entities/ym_group.h"
#include "entities/ym_image.h"
#include "entities/ym_insert.h"
#include "entities/ym_line.h"
#include "entities/ym_lines.h"
#include "entities/ym_list_rect.h"
#include "entities/ym_make.h"
#include "entities/ym_minsert.h"
#include "entities/ym_point.h"
#include "entities/ym_polygon.h"
#include "entities/ym_polyline.h"
#include "entities/ym_ray.h"
#include "entities/ym_solid.h"
#include "entities/ym_straight.h"
#include "entities/ym_xline.h"

// ---- hatch/ -----------------------------------------------------------------------------
#include "hatch/ym_hatch.h"
#include "hatch/ym_hatch_type.h"

// ---- text/ ------------------------------------------------------------------------------
#include "text/ym_arc_text.h"
#include "text/ym_make_text.h"
#include "text/ym_mtext.h"
#include "text/ym_mtext_parse.h"
#include "text/ym_text.h"
#include "text/ym_text_builders.h"
#include "text/ym_text_style.h"
#include "text/ym_tolerance.h"
#include "text/ym_trace_text.h"

// ---- dimension/ -------------------------------------------------------------------------
#include "dimension/ym_dim_style.h"
#include "dimension/ym_dimension.h"

// ---- fonts/ -----------------------------------------------------------------------------
#include "fonts/ym_font_char.h"
#include "fonts/ym_font_filename.h"
#include "fonts/ym_font_library.h"
#include "fonts/ym_shp_library.h"
#include "fonts/ym_shx_library.h"
#include "fonts/ym_ttf_library.h"
#include "fonts/ym_ttf_outline.h"

// ---- dimension/ -------------------------------------------------------------------------
#include "dimension/ym_dim_style.h"
#include "dimension/ym_dimension.h"

// ---- view/ ------------------------------------------------------------------------------
#include "view/ym_box_index.h"
#include "view/ym_coor_lines.h"
#include "view/ym_draw_render.h"
#include "view/ym_draw_render_list.h"
#include "view/ym_export.h"
#include "view/ym_view_undo_redo.h"

// ---- interaction/ -----------------------------------------------------------------------
#include "interaction/ym_mouse_tool.h"
#include "interaction/ym_operation.h"
#include "interaction/ym_rect_select.h"
#include "interaction/ym_relation.h"
#include "interaction/ym_rubber.h"
#include "interaction/ym_rubber_node.h"

// ---- api/ -------------------------------------------------------------------------------
#include "api/ym_api_dimension.h"
#include "api/ym_create_entities.h"
#include "api/ym_create_tables.h"
#include "api/ym_image_files.h"
#include "api/ym_layer_import.h"
#include "api/ym_list_queries.h"
#include "api/ym_list_transform.h"

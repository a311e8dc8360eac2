#pragma once
// Process-wide objects of the engine. All are defined in ONE translation unit,
// core/globals.cpp, in a fixed order, and destroyed in reverse order at unload:
//
//   1. YM_String::kNull                         (declared in core/ym_string.h;
//   constant-initialised)
//   2. the two built-in palettes of YM_Color_Map (declared in core/ym_color_map.h)
//   3. YM_Matrix2D::kIdentity                   (declared in core/ym_matrix.h;
//   constant-initialised)
//   4. g_system_resource                        (declared in core/ym_system_resource.h)
//   5. g_operation_list, g_temp_list, g_copy_list
//   6. g_enter_key_flag, g_default_fname, g_default_big_fname
//   7. g_active_operation, g_active_operation1, g_Undo_Redo_operation
//   8. the default names
//
// No other translation unit may define a global whose construction reads these.

#include "platform/gx/gx_void_list.h"

class YM_Operation;
class YM_Text_Style;

// Every live operation (YM_Operation*), in order of construction. Not owned.
extern Gx_Void_List g_operation_list;
// Every entity that the API adds to a drawing's entity list; the engine only appends.
// Elements are YM_Object*, not owned.
extern Gx_Void_List g_temp_list;
// Kept for the host; the engine never reads it.
extern Gx_Void_List g_copy_list;
// Kept for the host; the engine never reads it. 0 at load.
extern int g_enter_key_flag;

// Default font file names (NUL-terminated, 52 bytes); the host may overwrite them.
inline constexpr int kDefaultFontNameSize = 52;
extern char g_default_fname[kDefaultFontNameSize];      // "txt.shx"
extern char g_default_big_fname[kDefaultFontNameSize];  // "gbcbig.shx"

// The operation whose drawing, current layer and settings the free API, the entity
// constructors and settings-dependent painting use. Null while no operation exists.
extern YM_Operation* g_active_operation;
// Kept for the host; the engine never reads or writes it.
extern YM_Operation* g_active_operation1;
// The operation whose recorder receives recordings (api_get_active_undo_redo).
extern YM_Operation* g_Undo_Redo_operation;

// The shared default text style "DEFAULT_STYLE"; made on first use by the text modules,
// replaced whenever a text renews it. Null until then. Holders read it on every use.
extern YM_Text_Style* g_text_style;

// Default names.
extern const char g_default_layer_name[];  // "layer0": the default layer
extern const char g_default_block_name[];  // "Block": a default-constructed block
extern const char g_default_block_desc[];  // "DESC": a default block description
extern const char g_noname_block_name[];   // "noname": a block constructed with an empty name
extern const char g_new_block_desc[];      // "Block desc": a block made on demand for an insert

// ---- further declarations of process-wide objects --------------------------------------
// (modules that define a global in core/globals.cpp declare it in their own header or add
// the declaration here)

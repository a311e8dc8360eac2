// The process-wide objects of the engine, all in this one translation unit.
//
// Objects of one translation unit are constructed in the order of their definitions and
// destroyed in the reverse order, so the order below is the load order and its reverse
// the unload order. Keep every definition in its section; add new ones in the section
// marked for them, never between two sections.

#include "core/ym_color_map.h"
#include "core/ym_globals.h"
#include "core/ym_matrix.h"
#include "core/ym_palettes_p.h"
#include "core/ym_string.h"
#include "core/ym_system_resource.h"

// ---- 1. The empty string ---------------------------------------------------------------
// Constant-initialised: valid before any dynamic initialisation, destroyed last.
constinit const YM_String YM_String::kNull;

// ---- 2. The built-in palettes of YM_Color_Map ------------------------------------------
// Constant tables computed at compile time (constant initialisation): they hold their
// values before any dynamic initialisation runs.
constinit const std::array<YM_RGBA32, 256> YM_Color_Map::kSystemPalette =
    ym_palette_detail::make_system_palette();
constinit const std::array<YM_RGBA32, 256> YM_Color_Map::kIndexPalette =
    ym_palette_detail::make_index_palette();

// ---- 3. The identity matrix ------------------------------------------------------------
constinit const YM_Matrix2D YM_Matrix2D::kIdentity;

// ---- 4. The resource record ------------------------------------------------------------
// Records the folders only; fonts are loaded on first use.
YM_System_Resource g_system_resource;

// ---- 5. Global lists -------------------------------------------------------------------
Gx_Void_List g_operation_list;
Gx_Void_List g_temp_list;
Gx_Void_List g_copy_list;

// ---- 6. Host flag and default font names -----------------------------------------------
int g_enter_key_flag = 0;
char g_default_fname[kDefaultFontNameSize] = "txt.shx";
char g_default_big_fname[kDefaultFontNameSize] = "gbcbig.shx";

// ---- 7. Active operations --------------------------------------------------------------
YM_Operation* g_active_operation = nullptr;
YM_Operation* g_active_operation1 = nullptr;
YM_Operation* g_Undo_Redo_operation = nullptr;

// ---- 8. Default names ------------------------------------------------------------------
const char g_default_layer_name[] = "layer0";
const char g_default_block_name[] = "Block";
const char g_default_block_desc[] = "DESC";
const char g_noname_block_name[] = "noname";
const char g_new_block_desc[] = "Block desc";

// ---- 9. Further process-wide objects ---------------------------------------------------
// (modules that need another global add it here, after everything above)

// The shared default text style: made on first use by the text modules.
YM_Text_Style* g_text_style = nullptr;

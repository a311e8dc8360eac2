#pragma once
// The context of the low layers: what core/ and entities/ read from the active operation
// (its settings tables, drawing and current layer) and from the recording operation (its
// recorder), without knowing the operation class that lives above them.
//
// The operation globals (g_active_operation, g_Undo_Redo_operation in core/ym_globals.h)
// stay the one source of truth: hosts and the operation itself assign them directly, and
// the operation replaces its drawing, layer and recorder at many points. So the context
// keeps no copies; each query asks the current operation through a table of accessors
// that the operation class fills in (ym_context_set_access) before the first operation
// exists. Every query answers null while its operation pointer is null.

class Gx_Void_List;
class YM_Drawing;
class YM_Layer;
class YM_Operation;
class YM_System_Setting;
class YM_Undo_Redo;

// How the context reads one operation. Filled in by the operation class.
struct YM_Context_Access {
  YM_System_Setting* (*settings)(YM_Operation* op) = nullptr;
  YM_Drawing* (*drawing)(YM_Operation* op) = nullptr;
  YM_Layer* (*current_layer)(YM_Operation* op) = nullptr;
  YM_Undo_Redo* (*recorder)(YM_Operation* op) = nullptr;
  Gx_Void_List* (*selection)(YM_Operation* op) = nullptr;  // the selected entities
};

// Installs the accessors (every field non-null). Called by the operation's constructor;
// installing the same table again changes nothing.
void ym_context_set_access(const YM_Context_Access& access);

// The active operation's settings tables; null without an active operation.
YM_System_Setting* ym_active_settings();
// The active operation's drawing; null without an active operation or drawing.
YM_Drawing* ym_active_drawing();
// The active operation's current layer; null without an active operation or layer.
YM_Layer* ym_active_layer();
// The recorder of the recording operation (g_Undo_Redo_operation); null without one.
YM_Undo_Redo* ym_active_recorder();
// The active operation's selection (YM_Drawable* in selection order); null without one.
Gx_Void_List* ym_active_selection();

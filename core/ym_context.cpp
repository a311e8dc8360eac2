/*
 * Answers queries about the current operation by passing its global pointer to an installed
 * accessor. Nothing is cached, so a changed operation pointer shows at the next call, and a
 * missing operation or accessor gives null.
 */
#include "core/ym_context.h"

#include "core/ym_globals.h"

namespace {

// Constant-initialised: valid before any dynamic initialisation.
constinit YM_Context_Access g_access{};

}  // namespace

void ym_context_set_access(const YM_Context_Access& access) {
  // The table is copied, so the caller's need not outlive the call.
  g_access = access;
}

YM_System_Setting* ym_active_settings() {
  return (g_active_operation && g_access.settings) ? g_access.settings(g_active_operation)
                                                   : nullptr;
}

YM_Drawing* ym_active_drawing() {
  return (g_active_operation && g_access.drawing) ? g_access.drawing(g_active_operation) : nullptr;
}

YM_Layer* ym_active_layer() {
  return (g_active_operation && g_access.current_layer) ? g_access.current_layer(g_active_operation)
                                                        : nullptr;
}

Gx_Void_List* ym_active_selection() {
  return (g_active_operation && g_access.selection) ? g_access.selection(g_active_operation)
                                                    : nullptr;
}

// Keyed on the recording operation, which may differ from the active one used by the other
// queries.
YM_Undo_Redo* ym_active_recorder() {
  return (g_Undo_Redo_operation && g_access.recorder) ? g_access.recorder(g_Undo_Redo_operation)
                                                      : nullptr;
}

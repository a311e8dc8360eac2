// Process-wide objects at load, the recording switches without a recorder, and the
// operation registration that the object model relies on.

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "core/ym_context.h"
#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_layer.h"
#include "core/ym_matrix.h"
#include "core/ym_setting_keys.h"
#include "core/ym_string.h"
#include "core/ym_undo_redo.h"
#include "interaction/ym_operation.h"

namespace {

TEST(Globals, StateAtLoad) {
  EXPECT_EQ(YM_String::kNull.kind, 0);
  EXPECT_EQ(YM_String::kNull.length(), 0);
  EXPECT_EQ(YM_String::kNull.ascii(), nullptr);
  EXPECT_EQ(YM_Matrix2D::kIdentity == YM_Matrix2D(), static_cast<char>(0xFF));
  EXPECT_EQ(g_operation_list.count, 0);
  EXPECT_EQ(g_temp_list.count, 0);
  EXPECT_EQ(g_copy_list.count, 0);
  EXPECT_EQ(g_enter_key_flag, 0);
  EXPECT_EQ(g_active_operation, nullptr);
  EXPECT_EQ(g_active_operation1, nullptr);
  EXPECT_EQ(g_Undo_Redo_operation, nullptr);
}

TEST(Globals, NamesAndFontNames) {
  EXPECT_STREQ(g_default_fname, "txt.shx");
  EXPECT_STREQ(g_default_big_fname, "gbcbig.shx");
  EXPECT_EQ(sizeof g_default_fname, 52u);
  EXPECT_EQ(sizeof g_default_big_fname, 52u);
  EXPECT_STREQ(g_default_layer_name, "layer0");
  EXPECT_STREQ(g_default_block_name, "Block");
  EXPECT_STREQ(g_default_block_desc, "DESC");
  EXPECT_STREQ(g_noname_block_name, "noname");
  EXPECT_STREQ(g_new_block_desc, "Block desc");
}

TEST(Recording, SwitchesWithoutRecorder) {
  EXPECT_EQ(api_get_active_undo_redo(), nullptr);
  EXPECT_FALSE(api_if_record_command());
  EXPECT_EQ(api_rec_cmd_pause(), 0);
  api_rec_cmd_continue(1);
  EXPECT_FALSE(api_if_record_command());
}

TEST(Recording, PauseAndContinueTheActiveRecorder) {
  YM_Operation op;
  op.init_undoredo(nullptr);
  ASSERT_NE(op.undo_redo(), nullptr);
  EXPECT_EQ(op.undo_redo()->state(), 0) << "a new recorder does not record";
  EXPECT_EQ(api_get_active_undo_redo(), nullptr) << "not the recording operation yet";
  g_Undo_Redo_operation = &op;
  EXPECT_EQ(api_get_active_undo_redo(), op.undo_redo());
  api_rec_cmd_continue(1);
  EXPECT_TRUE(api_if_record_command());
  const short saved = api_rec_cmd_pause();
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(api_if_record_command());
  api_rec_cmd_continue(saved);
  EXPECT_TRUE(api_if_record_command());
  g_Undo_Redo_operation = nullptr;
}

TEST(Operation, UndoSwitchOffMeansNoRecorder) {
  YM_Operation op;
  EXPECT_EQ(op.undo_redo(), nullptr);
  op.settings().set_long_val(ym_long_key::kUndoSwitch, 0);
  op.init_undoredo(nullptr);
  EXPECT_EQ(op.undo_redo(), nullptr);
  op.system_setting()->set_long_val(ym_long_key::kUndoSwitch, -1);
  op.drawing(nullptr);
  EXPECT_NE(op.undo_redo(), nullptr);
}

TEST(Operation, RegistrationAndHandOver) {
  auto* a = new YM_Operation;
  EXPECT_EQ(g_active_operation, a);
  auto* b = new YM_Operation;
  EXPECT_EQ(g_active_operation, b);
  EXPECT_EQ(g_operation_list.count, 2);
  EXPECT_EQ(a->settings().get_long_val(ym_long_key::kLineTypeMaxRepeats), 250)
      << "each operation has the default settings";
  EXPECT_EQ(a->current_layer(), nullptr);
  EXPECT_EQ(a->drawing(), nullptr);

  b->init_undoredo(nullptr);
  g_Undo_Redo_operation = b;
  delete b;
  EXPECT_EQ(g_active_operation, a) << "the last other operation becomes active";
  EXPECT_EQ(g_Undo_Redo_operation, nullptr) << "a destroyed operation no longer records";
  EXPECT_EQ(api_get_active_undo_redo(), nullptr);
  delete a;
  EXPECT_EQ(g_active_operation, nullptr);
  EXPECT_EQ(g_operation_list.count, 0);

  // Destroying the first of two makes the other one active.
  a = new YM_Operation;
  b = new YM_Operation;
  delete a;
  EXPECT_EQ(g_active_operation, b);
  delete b;
  EXPECT_EQ(g_active_operation, nullptr);
}

// The low layers' context answers whatever the operation globals and the operations hold
// at the moment of asking: operations are made active, and replace their drawing, layer
// and recorder, without telling anyone.
TEST(Context, FollowsTheOperationGlobals) {
  EXPECT_EQ(ym_active_settings(), nullptr);
  EXPECT_EQ(ym_active_drawing(), nullptr);
  EXPECT_EQ(ym_active_layer(), nullptr);
  EXPECT_EQ(ym_active_recorder(), nullptr);

  YM_Operation a;
  YM_Layer layer;
  a.drawing(new YM_Drawing);
  a.current_layer(&layer);
  EXPECT_EQ(ym_active_settings(), a.system_setting());
  EXPECT_EQ(ym_active_drawing(), a.drawing());
  EXPECT_EQ(ym_active_layer(), &layer);
  EXPECT_EQ(ym_active_recorder(), nullptr) << "no recording operation yet";
  {
    YM_Operation b;  // a new operation becomes the active one
    EXPECT_EQ(ym_active_settings(), b.system_setting());
    EXPECT_EQ(ym_active_drawing(), nullptr);
    EXPECT_EQ(ym_active_layer(), nullptr);
    g_active_operation = &a;  // as a host switches windows
    EXPECT_EQ(ym_active_drawing(), a.drawing());
    g_active_operation = &b;
  }
  EXPECT_EQ(ym_active_settings(), a.system_setting()) << "a is active again";

  YM_Drawing* second = new YM_Drawing;
  YM_Drawing* first = a.drawing();
  a.drawing(second);  // the caller keeps the drawing it replaces
  delete first;
  EXPECT_EQ(ym_active_drawing(), second);
  a.current_layer(nullptr);
  EXPECT_EQ(ym_active_layer(), nullptr);

  g_Undo_Redo_operation = &a;
  a.init_undoredo(second);
  ASSERT_NE(a.undo_redo(), nullptr);
  EXPECT_EQ(ym_active_recorder(), a.undo_redo());
  a.init_undoredo(second);  // a fresh recorder replaces the old one
  EXPECT_EQ(ym_active_recorder(), a.undo_redo());
  g_Undo_Redo_operation = nullptr;
  EXPECT_EQ(ym_active_recorder(), nullptr);
}

// An operation owns its drawing, views, tools and recorder: copies would delete them
// twice, so it cannot be copied.
static_assert(!std::is_copy_constructible_v<YM_Operation>);
static_assert(!std::is_copy_assignable_v<YM_Operation>);

}  // namespace

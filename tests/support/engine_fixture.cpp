/*
 * Lets a test change the engine's process-wide globals freely: SetUp copies them into saved_, and
 * TearDown writes them back. The operation list, the resource folders and the GDI object counts
 * are compared instead, so a difference there fails the test. The host is reset before the counts
 * are read at both ends, which makes the two readings comparable.
 */
#include "tests/support/engine_fixture.h"

#include <array>
#include <cstring>

#include "core/ym_globals.h"
#include "core/ym_line_type.h"
#include "core/ym_system_resource.h"
#include "interaction/ym_mouse_tool.h"
#include "platform/gx/gx_env.h"
#include "platform/win/host_fonts.h"
#include "platform/win/host_window.h"
#include "text/ym_text_style.h"

namespace darvo_test {

// The font names are copied by value because the globals are arrays that a test can overwrite in
// place. The text style and the callbacks are kept as bare pointers, owned by nobody here.
struct Engine_Fixture::Saved {
  ym_win::GdiCounts gdi;
  int enter_key_flag = 0;
  std::array<char, kDefaultFontNameSize> font_name{}, big_font_name{};
  YM_Text_Style* text_style = nullptr;
  bool x_dir = true, y_dir = true, swap = false, rubbering = false;
  double abs = 0, nor = 0, mch = 0;
  int line_types = 0;
  std::string system_dir, fonts_dir, support_dir;
  YM_Mouse_Event_Callback event_prev = nullptr, event = nullptr;
  YM_Mouse_Cursor_Callback cursor = nullptr;
};

// Defined here, where Saved is complete: the unique_ptr member needs the full type to delete it.
Engine_Fixture::Engine_Fixture() = default;
Engine_Fixture::~Engine_Fixture() = default;

void Engine_Fixture::SetUp() {
  ym_win::reset_host();
  EXPECT_EQ(g_operation_list.count, 0) << "an operation is alive before the test";
  EXPECT_EQ(g_active_operation, nullptr);
  saved_ = std::make_unique<Saved>();
  Saved& s = *saved_;
  s.gdi = ym_win::gdi_counts();
  s.enter_key_flag = g_enter_key_flag;
  std::memcpy(s.font_name.data(), g_default_fname, kDefaultFontNameSize);
  std::memcpy(s.big_font_name.data(), g_default_big_fname, kDefaultFontNameSize);
  s.text_style = g_text_style;
  s.x_dir = g_x_dir;
  s.y_dir = g_y_dir;
  s.swap = g_x_y_jiaohuan;
  s.rubbering = g_is_rubbering;
  s.abs = resabs;
  s.nor = resnor;
  s.mch = resmch;
  // Only the count is kept. With 3 types now and 5 at TearDown, the two at the tail are removed
  // and deleted.
  s.line_types = g_system_resource.linetype_list().get_count();
  s.system_dir = g_system_resource.system_dir();
  s.fonts_dir = g_system_resource.fonts_dir();
  s.support_dir = g_system_resource.support_dir();
  s.event_prev = g_mouse_event_callback_prev;
  s.event = g_mouse_event_callback;
  s.cursor = g_mouse_cursor_callback;
}

void Engine_Fixture::TearDown() {
  // GoogleTest runs TearDown even after a fatal failure in SetUp, so a derived fixture that
  // stopped before calling this SetUp has nothing to restore.
  if (!saved_) return;
  Saved& s = *saved_;
  EXPECT_EQ(g_operation_list.count, 0) << "an operation outlived the test";
  g_active_operation = nullptr;
  g_active_operation1 = nullptr;
  g_Undo_Redo_operation = nullptr;
  g_temp_list.remove_all();
  g_copy_list.remove_all();
  g_enter_key_flag = s.enter_key_flag;
  std::memcpy(g_default_fname, s.font_name.data(), kDefaultFontNameSize);
  std::memcpy(g_default_big_fname, s.big_font_name.data(), kDefaultFontNameSize);
  g_text_style = s.text_style;
  g_x_dir = s.x_dir;
  g_y_dir = s.y_dir;
  g_x_y_jiaohuan = s.swap;
  g_is_rubbering = s.rubbering;
  resabs = s.abs;
  resnor = s.nor;
  resmch = s.mch;
  // Process-wide line types a test added (tests append; the originals stay first).
  Gx_Void_List& types = g_system_resource.linetype_list();
  while (types.get_count() > s.line_types) delete static_cast<YM_Line_Type*>(types.remove_tail());
  EXPECT_EQ(s.system_dir, g_system_resource.system_dir()) << "resource folders changed";
  EXPECT_EQ(s.fonts_dir, g_system_resource.fonts_dir()) << "resource folders changed";
  EXPECT_EQ(s.support_dir, g_system_resource.support_dir()) << "resource folders changed";
  g_mouse_event_callback_prev = s.event_prev;
  g_mouse_event_callback = s.event;
  g_mouse_cursor_callback = s.cursor;
  // Both resets come before the count, so that whatever they release is not reported as left
  // behind by the test.
  ym_win::reset_fonts();
  ym_win::reset_host();
  const ym_win::GdiCounts end = ym_win::gdi_counts();
  EXPECT_EQ(end, s.gdi) << "GDI objects left behind: " << ym_win::to_string(end) << " against "
                        << ym_win::to_string(s.gdi);
  saved_.reset();
}

}  // namespace darvo_test

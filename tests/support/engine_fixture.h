#pragma once
// The base of every fixture whose tests run the engine (the engine part of the test
// support). Each test starts from, and leaves behind, the process state a fresh program
// has:
//  - the host (windows, timers, message queues, clock, keys, message-box handler and
//    answers, clipboard) reset before and after;
//  - no operation alive before or after (g_operation_list empty); afterwards the three
//    operation pointers (g_active_operation, g_active_operation1, g_Undo_Redo_operation)
//    are cleared, so none points at an operation a test deleted;
//  - g_temp_list and g_copy_list emptied (they do not own their entries);
//  - g_enter_key_flag, the default font names, g_text_style, the view orientation flags
//    (g_x_dir, g_y_dir, g_x_y_jiaohuan), g_is_rubbering and the tolerances (resabs,
//    resnor, resmch) put back as they were;
//  - process-wide line types a test appended removed again (the originals stay first);
//  - the resource folders must be unchanged; the font folders, injected font tables and
//    cached faces go back to the defaults;
//  - the mouse callbacks put back;
//  - the live GDI object counts must be back where they were.
// Derived fixtures delete what they made (operations, drawings) in their own TearDown
// before calling this one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win/host_gdi.h"

namespace darvo_test {

class Engine_Fixture : public ::testing::Test {
 public:
  Engine_Fixture();
  ~Engine_Fixture() override;

 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace darvo_test

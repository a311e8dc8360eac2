#pragma once
// Test fixture of the entity suites: every test runs inside an active operation with its
// settings (defaults), a drawing bound to it, a visible current layer "layer0" in the
// drawing's layer list, the operation's recorder (made by binding the drawing while the
// undo switch is on; state 0 = not recording) and a headless window. After each test the
// recorder, the drawing (with every entity added to it) and the operation are deleted;
// the shared base (Engine_Fixture) then puts every process-wide state back and checks
// the GDI object counts.
//
// Painting helpers paint one entity twice:
//  - paint_on_dc: onto a recording DC with a backing bitmap, a one-pixel pen of the
//    given colour selected (the caller's pen of direct drawing); answers the calls the
//    entity made (the fixture's own pen selection is not among them), the pixels and the
//    GDI object counts before and after the entity's draw;
//  - paint_on_surface: into a view surface (Gx_Qdc) of the fixture's window, filled with
//    the background colour (settings long entry 0) and with the drawing colour set the
//    way the view sets it (the entity colour, complemented when it equals the
//    background); answers the pixels and the GDI counts.
// Views: y_up_view maps drawing (x, y) to pixel (x * s, height - 1 - y * s) shifted by
// (dx, dy), the usual orientation of a view showing drawing Y upward.
//
// Pixels are 0x00RRGGBB (ym_win), COLORREF is 0x00BBGGRR: use rgb() to compare.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ym_drawing.h"
#include "core/ym_layer.h"
#include "core/ym_system_setting.h"
#include "core/ym_undo_redo.h"
#include "entities/ym_drawable.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_qdc.h"
#include "platform/gx/gx_tran.h"
#include "platform/gx/gx_void_list.h"
#include "platform/win/host_gdi.h"
#include "platform/win/win_types.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/gdi_support.h"

namespace entity_test {

using darvo_test::rgb;

// Drawing (x, y) -> pixel (x * scale + dx, height - 1 - (y * scale) + dy).
Gx_Tran y_up_view(int height, double scale = 1.0, double dx = 0.0, double dy = 0.0);
// Drawing (x, y) -> pixel (x, y): the identity.
inline Gx_Tran identity_view() {
  return Gx_Tran();
}

// Pixel counts and pictures of read-back pixels: the shared helpers.
using darvo_test::count_painted;
using darvo_test::count_pixels;
using darvo_test::dump;

// Calls of one name among recorded calls.
std::vector<ym_win::GdiRecord> calls_named(const std::vector<ym_win::GdiRecord>& calls,
                                           const std::string& name);

struct Dc_Paint {
  std::vector<ym_win::GdiRecord> calls;  // the entity's calls, in order
  ym_win::BitmapPixels pixels;           // backing bitmap (starts white, 0xFFFFFF)
  ym_win::GdiCounts before;              // live GDI objects just before draw
  ym_win::GdiCounts after;               // ... and just after
  bool balanced() const { return before == after; }
};

struct Surface_Paint {
  ym_win::BitmapPixels pixels;  // the surface bitmap (starts in the background colour)
  ym_win::GdiCounts before;     // live GDI objects before the surface was made
  ym_win::GdiCounts after;      // ... and after it was destroyed
  bool balanced() const { return before == after; }
};

class Entity_Fixture : public darvo_test::Engine_Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  YM_Operation& op() { return *op_; }
  YM_System_Setting& settings() { return op_->settings(); }
  YM_Drawing& drawing() { return *drawing_; }
  // The current layer "layer0" (visible), owned by the drawing's layer list.
  YM_Layer& layer() { return *layer_; }
  // The operation's recorder; null only when a test switched undo off and rebound.
  YM_Undo_Redo* recorder() { return op_->undo_redo(); }
  // Recording on (state 1) or off (state 0). Steps are kept only inside a command of the
  // history; without one nothing is recorded.
  void recording(bool on);
  // rec_cmd_begin / rec_cmd_end of the recorder: changes in between are one command.
  void begin_command(const char* name = "test");
  void end_command();
  // Steps of the current command (0 when there is none).
  long steps_in_current_command() const;
  // Ends recording and undoes the current command; the objects restored from snapshots
  // are appended to touched.
  void undo(Gx_Void_List& touched);
  HWND window() const { return window_; }

  // Adds a layer of that name to the drawing's layer list (owned by it); visible when
  // asked.
  YM_Layer* add_layer(const char* name, bool visible);

  // See the file comment. Sizes are pixels; `pen_color` is a COLORREF.
  Dc_Paint paint_on_dc(YM_Drawable& entity, const Gx_Tran& view, int width = 16, int height = 16,
                       long pen_color = 0x000000);
  Surface_Paint paint_on_surface(YM_Drawable& entity, const Gx_Tran& view, int width = 16,
                                 int height = 16);
  // Background of the surface as a pixel (settings long entry 0).
  std::uint32_t background_pixel() const;

 private:
  YM_Operation* op_ = nullptr;
  YM_Drawing* drawing_ = nullptr;
  YM_Layer* layer_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace entity_test

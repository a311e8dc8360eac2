// The entity suites' fixture: active operation, drawing, layer, recorder, window,
// painting helpers. See entity_fixture.h.
#include "tests/entities/entity_fixture.h"

#include "core/ym_cmd_list.h"
#include "core/ym_command.h"
#include "core/ym_globals.h"
#include "core/ym_line_type.h"
#include "core/ym_setting_keys.h"
#include "core/ym_system_resource.h"
#include "platform/win/gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/user.h"
#include "tests/support/test_support.h"

namespace entity_test {

Gx_Tran y_up_view(int height, double scale, double dx, double dy) {
  const double lin[3][3] = {{scale, 0.0, 0.0}, {0.0, -scale, 0.0}, {0.0, 0.0, 1.0}};
  return Gx_Tran(lin, Gx_Vec(dx, height - 1 + dy, 0.0), scale);
}

std::vector<ym_win::GdiRecord> calls_named(const std::vector<ym_win::GdiRecord>& calls,
                                           const std::string& name) {
  std::vector<ym_win::GdiRecord> out;
  for (const auto& c : calls)
    if (c.name == name) out.push_back(c);
  return out;
}

void Entity_Fixture::SetUp() {
  Engine_Fixture::SetUp();
  op_ = new YM_Operation();  // becomes g_active_operation
  drawing_ = new YM_Drawing();
  layer_ = new YM_Layer();  // "layer0", visible
  drawing_->layer_list().add_tail(layer_);
  op_->current_layer(layer_);
  op_->drawing(drawing_);  // makes the recorder (undo switch on by default), state 0
  g_Undo_Redo_operation = op_;
  window_ = ym_win::create_window(64, 64);
}

void Entity_Fixture::TearDown() {
  // The recorder first (its steps may own objects), then the drawing with everything in
  // it while the operation is still active, then the operation.
  op_->settings().set_long_val(ym_long_key::kUndoSwitch, 0);
  op_->drawing(nullptr);
  delete drawing_;
  drawing_ = nullptr;
  layer_ = nullptr;
  delete op_;
  op_ = nullptr;
  window_ = nullptr;  // destroyed with the host state by the base
  Engine_Fixture::TearDown();
}

void Entity_Fixture::recording(bool on) {
  if (YM_Undo_Redo* r = recorder()) r->state(on ? 1 : 0);
}

void Entity_Fixture::begin_command(const char* name) {
  if (YM_Undo_Redo* r = recorder()) r->rec_cmd_begin(name);
}

void Entity_Fixture::end_command() {
  if (YM_Undo_Redo* r = recorder()) r->rec_cmd_end();
}

long Entity_Fixture::steps_in_current_command() const {
  const YM_Undo_Redo* r = op_->undo_redo();
  if (!r || !r->cmd_list().cur()) return 0;
  return r->cmd_list().cur()->count();
}

void Entity_Fixture::undo(Gx_Void_List& touched) {
  if (YM_Undo_Redo* r = recorder()) r->undo(touched);
}

YM_Layer* Entity_Fixture::add_layer(const char* name, bool visible) {
  auto* l = new YM_Layer(YM_String(name));
  l->visibility(visible);
  drawing_->layer_list().add_tail(l);
  return l;
}

std::uint32_t Entity_Fixture::background_pixel() const {
  return rgb(op_->settings().get_long_val(ym_long_key::kBackgroundColor));
}

Dc_Paint Entity_Fixture::paint_on_dc(YM_Drawable& entity, const Gx_Tran& view, int width,
                                     int height, long pen_color) {
  Dc_Paint out;
  HDC dc = ym_win::create_recording_dc(width, height);
  HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(pen_color));
  HGDIOBJ old = SelectObject(dc, pen);
  ym_win::clear_recorded_calls(dc);
  Gx_Qdc qdc;  // no memory DC: direct drawing must not need the surface
  Gx_Tran v = view;
  out.before = ym_win::gdi_counts();
  entity.draw(dc, qdc, v);
  out.after = ym_win::gdi_counts();
  out.calls = ym_win::recorded_calls(dc);
  out.pixels = ym_win::dc_pixels(dc);
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteDC(dc);
  return out;
}

Surface_Paint Entity_Fixture::paint_on_surface(YM_Drawable& entity, const Gx_Tran& view, int width,
                                               int height) {
  // The surface keeps pens of its own between calls, so the balance is taken around the
  // surface's whole life.
  Surface_Paint out;
  out.before = ym_win::gdi_counts();
  {
    Gx_Qdc qdc;
    qdc.set_hwnd(window_);
    qdc.set_bk_color(
        static_cast<COLORREF>(op_->settings().get_long_val(ym_long_key::kBackgroundColor)));
    qdc.SetDrawRect(0, 0, width, height);
    if (!qdc.resize()) {
      ADD_FAILURE() << "surface of " << width << "x" << height << " not made";
      return out;
    }
    qdc.SetColor(static_cast<COLORREF>(entity.general().color()), true);
    Gx_Tran v = view;
    entity.draw(nullptr, qdc, v);
    out.pixels = ym_win::dc_pixels(qdc.GetDC());
  }
  out.after = ym_win::gdi_counts();
  return out;
}

}  // namespace entity_test

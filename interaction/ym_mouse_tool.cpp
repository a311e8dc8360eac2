#include "interaction/ym_mouse_tool.h"

#include "interaction/ym_operation.h"

YM_Mouse_Event_Callback g_mouse_event_callback_prev = nullptr;
YM_Mouse_Event_Callback g_mouse_event_callback = nullptr;
YM_Mouse_Cursor_Callback g_mouse_cursor_callback = nullptr;

YM_Mouse_Tool::YM_Mouse_Tool() = default;

YM_Mouse_Tool::YM_Mouse_Tool(long tag, YM_String title, YM_Operation* op)
    : operation_(op), title_(title), tag_(static_cast<unsigned long>(tag)) {
  if (!op) return;
  op->clear_all_tools();
  op->add_tool(this);
}

YM_Mouse_Tool::~YM_Mouse_Tool() {
  snap_stop();
  if (operation_) operation_->mousetool_list().remove(this);
}

int YM_Mouse_Tool::process_mouse_event(int message, int x, int y, const Gx_Pt& point, int flags) {
  screen_x_ = x;
  screen_y_ = y;
  cursor_point_ = Gx_Pt(point.x, point.y, 0.0);
  snap_point_ = cursor_point_;
  if (g_mouse_event_callback_prev)
    g_mouse_event_callback_prev(message, flags, snap_point_.x, snap_point_.y);
  switch (message) {
    case WM_MOUSEMOVE:
      mousemove(flags);
      if (g_mouse_cursor_callback) g_mouse_cursor_callback(-1, 0);
      break;
    case WM_LBUTTONDOWN:
      lbuttondown(flags);
      break;
    case WM_LBUTTONUP:
      lbuttonup(flags);
      break;
    case WM_LBUTTONDBLCLK:
      lbuttondblclk(flags);
      break;
    case WM_RBUTTONDOWN:
      rbuttondown(flags);
      break;
    case WM_RBUTTONUP:
      rbuttonup(flags);
      break;
    case WM_RBUTTONDBLCLK:
      rbuttondblclk(flags);
      break;
    default:
      break;
  }
  if (g_mouse_event_callback) g_mouse_event_callback(message, flags, snap_point_.x, snap_point_.y);
  return 1;
}

int YM_Mouse_Tool::process_keyboard_event(int message, unsigned wparam, unsigned, unsigned) {
  if (message == WM_KEYUP && wparam == VK_SHIFT) snapping_ = true;
  return 0;
}

void YM_Mouse_Tool::lbuttondown(int) {}
void YM_Mouse_Tool::lbuttonup(int) {}
void YM_Mouse_Tool::lbuttondblclk(int) {}
void YM_Mouse_Tool::rbuttondown(int) {}
void YM_Mouse_Tool::rbuttonup(int) {}
void YM_Mouse_Tool::rbuttondblclk(int) {}
void YM_Mouse_Tool::mousemove(int) {}
void YM_Mouse_Tool::draw(HDC) {}
void YM_Mouse_Tool::create_relation() {}

YM_Drawing* YM_Mouse_Tool::drawing() const {
  return operation_ ? operation_->drawing() : nullptr;
}

YM_Draw_Render* YM_Mouse_Tool::draw_render() const {
  return operation_ ? operation_->draw_render() : nullptr;
}

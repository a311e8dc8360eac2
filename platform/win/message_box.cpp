// Message boxes that never block: a replaceable handler answers, every call is logged.
#include <vector>

#include "platform/win/host_window.h"
#include "platform/win/user.h"

namespace {

struct MessageBoxes {
  ym_win::MessageBoxHandler handler;  // null: the default handler
  int answer = 0;                     // the default handler's answer; 0: default button
  std::vector<ym_win::MessageBoxEntry> log;
};

MessageBoxes& boxes() {
  static MessageBoxes b;
  return b;
}

// The buttons of each MB_ button set, in the order Windows shows them.
int button_of(UINT type, int index) {
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},             // MB_OK
      {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
      {IDYES, IDNO, IDNO},            // MB_YESNO
      {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
  };
  UINT set = type & MB_TYPEMASK;
  if (set >= sizeof(kButtons) / sizeof(kButtons[0])) set = 0;
  return kButtons[set][index];
}

int default_answer(UINT type) {
  if (boxes().answer != 0) return boxes().answer;
  UINT def = type & MB_DEFMASK;
  int index = def == MB_DEFBUTTON2 ? 1 : def == MB_DEFBUTTON3 ? 2 : 0;
  return button_of(type, index);
}

}  // namespace

namespace ym_win {

void set_message_box_handler(MessageBoxHandler handler) {
  boxes().handler = std::move(handler);
}

void set_message_box_answer(int answer) {
  boxes().answer = answer;
}

const std::vector<MessageBoxEntry>& message_box_log() {
  return boxes().log;
}

void reset_message_boxes() {
  boxes().handler = nullptr;
  boxes().answer = 0;
  boxes().log.clear();
}

}  // namespace ym_win

int MessageBoxA(HWND hwnd, LPCSTR text, LPCSTR caption, UINT type) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "Error";
  // A copy: the handler may replace itself or show another box.
  ym_win::MessageBoxHandler handler = boxes().handler;
  int answer = handler ? handler(hwnd, t, c, type) : default_answer(type);
  boxes().log.push_back(ym_win::MessageBoxEntry{hwnd, t, c, type, answer});
  return answer;
}

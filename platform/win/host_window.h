#pragma once
// Host side of the headless window system.
//
// A host (a test, a demo program, an embedding application) creates windows here and
// drives everything that a real desktop would drive: the pixels a window shows, the
// paints it is owed, the clock behind its timers, the keyboard state, the answers of
// message boxes and the clipboard. The engine sees these windows only through the
// Win32-named calls of user.h and kernel.h.
//
// Units: pixels for sizes and positions, milliseconds for the clock. Pixels read back are
// 0x00RRGGBB, rows top-down, stride = width.
//
// Not thread-safe: every call is expected on the one GUI thread, as with Win32 windows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace ym_win {

// ---- Windows ----------------------------------------------------------------------
// Creates a window whose client area is width x height pixels, with its client origin at
// (screen_x, screen_y) on the screen. The window owns a 32-bit pixel buffer (a GDI
// bitmap, initially all 0x000000) that GetDC paints into; a window with a zero width or
// height has no buffer, and GetDC then gives a DC with no pixels of its own. A new window
// has no pending paint. Negative sizes, or a size the GDI refuses to allocate, give null.
// GetDC on a window with pixels gives the window's one DC (like a window class with its
// own DC): nested GetDC calls answer the same handle, sharing its selections, and the last
// matching ReleaseDC frees it. ReleaseDC must name the window the DC was taken for.
HWND create_window(int width, int height, int screen_x = 0, int screen_y = 0);
// Destroys the window, its pixel buffer, its timers, its pending paint and every DC that
// GetDC handed out for it (those handles become invalid). False for a handle that is no
// live window.
bool destroy_window(HWND hwnd);
// Gives the client area a new size. The pixels of the overlapping top-left part are
// kept, new pixels are 0x000000, and the whole client area is queued for paint with
// erase. Refused (false) while a DC of the window is out (GetDC without ReleaseDC), since
// that DC draws into the old buffer, and for bad sizes or handles.
bool resize_window(HWND hwnd, int width, int height);
// Moves the client origin to (screen_x, screen_y); the pixels stay as they are.
bool move_window(HWND hwnd, int screen_x, int screen_y);
// Copies the client pixels into `out` (resized to width * height). False, with `out`
// emptied, for a bad handle; a window without a buffer gives true and an empty vector.
bool read_window_pixels(HWND hwnd, std::vector<std::uint32_t>& out);
// The window's pixel bitmap, owned by the window (null without a buffer or for a bad
// handle). Valid until the window is resized or destroyed. A host may select it into a
// memory DC but not delete it (DeleteObject answers FALSE); resizing or destroying the
// window first selects the DC's default bitmap back in its place, then frees it.
HBITMAP window_bitmap(HWND hwnd);
// True when a DC of the window has drawn since the last call; clears the mark.
bool take_window_drawn(HWND hwnd);
// Number of live windows (for tests that check balance).
int live_window_count();

// ---- Paints -------------------------------------------------------------------------
// One pending paint: the bounding box of every rectangle invalidated since the paint was
// last taken, in client coordinates and clipped to the client area, and whether any of
// those invalidations asked for the background to be erased.
struct PendingPaint {
  HWND hwnd = nullptr;
  RECT rect{};
  bool erase = false;
};
// Takes every pending paint, windows in the order they were first invalidated; the
// windows become valid again.
std::vector<PendingPaint> take_paints();
// Takes the pending paint of one window; false when it has none.
bool take_paint(HWND hwnd, PendingPaint* out);
// Receives WM_PAINT when UpdateWindow finds a pending paint (the paint is taken before
// the call). Null removes the handler; without a handler UpdateWindow leaves the paint
// pending for take_paints.
using PaintHandler = std::function<void(HWND, const RECT&, bool erase)>;
bool set_paint_handler(HWND hwnd, PaintHandler handler);

// ---- Clock and timers ----------------------------------------------------------------
// The clock that GetTickCount answers and timers run on. It starts at 0 and moves only
// when the host pumps it, so that timer-driven behaviour is reproducible.
DWORD current_time();
// Advances the clock by `elapsed_ms` and fires every timer tick that falls due within it,
// in order of due time (ties in the order the timers were set). A timer with a callback
// has it called as (window, WM_TIMER, id, due time); one without a callback queues a
// WM_TIMER message (wParam = id, lParam = 0) for take_messages. A timer that keeps being
// due fires once per elapsed period; timers set or killed by a callback take effect at
// once. Answers the number of ticks fired.
int pump_timers(DWORD elapsed_ms);
// Takes the queued messages (WM_TIMER without a callback), oldest first.
std::vector<MSG> take_messages();
// Number of running timers (for tests that check balance).
int live_timer_count();

// ---- Keyboard ----------------------------------------------------------------------
// Sets whether the virtual key (0..255) is held down, as GetKeyState reports it. Each
// press (up -> down) flips the key's toggle bit, as Windows does. Other codes are ignored.
void set_key_down(int virtual_key, bool down);
// Every key up and untoggled.
void reset_keys();

// ---- Message boxes -----------------------------------------------------------------
// MessageBoxA never blocks: it asks the handler for the answer (IDOK, IDYES ...). The
// default handler answers the settable answer below.
using MessageBoxHandler =
    std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
// Replaces the handler; null restores the default one.
void set_message_box_handler(MessageBoxHandler handler);
// The answer of the default handler. 0 (the initial setting) means "the default button
// of the box": the first button of its MB_ button set, or the second or third one when
// MB_DEFBUTTON2 or MB_DEFBUTTON3 is given.
void set_message_box_answer(int answer);
// One call of MessageBoxA. A null text is logged as "", a null caption as "Error" (the
// title Windows shows for it).
struct MessageBoxEntry {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  int answer = 0;
};
const std::vector<MessageBoxEntry>& message_box_log();
// Clears the log, restores the default handler and the answer 0.
void reset_message_boxes();

// ---- Clipboard --------------------------------------------------------------------------
// The bitmap the clipboard holds (CF_BITMAP), still owned by the clipboard, or null.
HBITMAP clipboard_bitmap();
bool clipboard_is_open();
// Deletes everything the clipboard holds and closes it.
void reset_clipboard();

// ---- System time -----------------------------------------------------------------------
// Makes GetSystemTime answer `fixed` (copied) instead of the real UTC time; null returns
// to the real clock.
void set_system_time(const SYSTEMTIME* fixed);

// Restores every host-side setting above to its initial state: destroys all windows and
// timers, empties the paint and message queues, resets the clock to 0, the keys, the
// message boxes, the clipboard and the system time. For test fixtures.
void reset_host();

}  // namespace ym_win

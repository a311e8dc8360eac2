#pragma once
// Win32-named window services over headless windows (see host_window.h for the host side):
// window device contexts, client rectangle, screen mapping, invalidation, timers, key
// state, message boxes and the in-process clipboard.

#include "platform/win/win_types.h"

HDC GetDC(HWND hwnd);  // null window: a screen-compatible DC with no pixels of its own
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL IsWindow(HWND hwnd);
// Grows the window's pending paint by rect (null: the whole client area), clipped to the
// client area; a null window invalidates every window. The host takes the paints.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Delivers a pending paint to the window's paint handler at once (see host_window.h).
BOOL UpdateWindow(HWND hwnd);
// Timers run on the host clock and fire when the host pumps it. Setting a timer again
// (same window and id) restarts it; a timer without a window gets a fresh id unless id
// names one of its own. Intervals are clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// From the key table the host sets: negative (high bit) while down, bit 0 toggled.
SHORT GetKeyState(int virtual_key);
// Never blocks: the host's handler (or the default answer) decides; every call is logged.
int MessageBoxA(HWND hwnd, LPCSTR text, LPCSTR caption, UINT type);
#define MessageBox MessageBoxA

// The clipboard is an in-process store. CF_BITMAP takes a GDI bitmap, CF_TEXT and CF_DIB
// global memory; the store deletes what it owns on EmptyClipboard, on a later
// SetClipboardData of the same format and on the host's reset. Other formats, null data
// (delayed rendering) and calls while it is closed are refused; refused data stays the
// caller's. Only the window that opened it may open it again before CloseClipboard.
BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);  // takes ownership on success
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
BOOL CloseClipboard();

// ---- Added constants ------------------------------------------------------------------
#define MB_TYPEMASK 0x0000000Fu
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TIMER_NOT_FOUND 1402L
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#define ERROR_DC_NOT_FOUND 1425L

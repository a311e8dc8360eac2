// Headless windows: client geometry, window DCs, invalidation and paints, the host clock
// with its timers, and the key table.
//
// A window is a record owned by the registry below; its handle is a serial number the
// registry never issues twice (see handle_p.h), checked against the registry on every
// call, so a destroyed window's handle never names a later window. The registry never calls the GDI
// from its destructor: at process exit the GDI's own tables may already be gone, and they free the
// bitmaps themselves.
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/win/gdi.h"
#include "platform/win/handle_p.h"
#include "platform/win/host_window.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/win_bridge_p.h"

namespace ym_win {
void reset_message_boxes();  // message_box.cpp
}

namespace {

struct Window {
  int width = 0;
  int height = 0;
  POINT origin{0, 0};
  HBITMAP bitmap = nullptr;       // owned; null for a window with no pixels
  std::uint32_t* bits = nullptr;  // top-down pixels of `bitmap`
  HDC dc = nullptr;               // the window DC while GetDC calls are out
  int dc_refs = 0;
  bool drawn = false;
  std::uint64_t paint_seq = 0;  // 0: no pending paint
  RECT paint_rect{};
  bool paint_erase = false;
  ym_win::PaintHandler paint_handler;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
  std::uint64_t seq = 0;
};

// A DC handed out by GetDC that has no pixels of its own (GetDC(null), or a window
// without a buffer): a memory DC, deleted by ReleaseDC.
struct LooseDc {
  HDC hdc;
  HWND hwnd;
};

struct Registry {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::uint64_t next_window_serial = 1;
  std::vector<LooseDc> loose_dcs;
  std::uint64_t next_paint_seq = 1;
  std::vector<Timer> timers;
  std::uint64_t next_timer_seq = 1;
  UINT_PTR next_timer_id = 1;
  std::uint64_t now = 0;
  bool pumping = false;
  std::deque<MSG> messages;
  std::array<unsigned char, 256> key_down{};
  std::array<unsigned char, 256> key_toggled{};
};

Registry& reg() {
  static Registry r;
  return r;
}

Window* find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& w = reg().windows;
  auto it = w.find(hwnd);
  return it == w.end() ? nullptr : it->second.get();
}

bool size_ok(int width, int height) {
  return width >= 0 && height >= 0;
}

// Makes a zeroed top-down 32-bit DIB section; false when the GDI refuses the size.
bool make_pixels(int width, int height, HBITMAP* bitmap, std::uint32_t** bits) {
  *bitmap = nullptr;
  *bits = nullptr;
  if (width == 0 || height == 0) return true;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* p = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
  if (!b || !p) {
    if (b) DeleteObject(b);
    return false;
  }
  ym_win::detail::own_window_bitmap(b);
  std::memset(p, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  *bitmap = b;
  *bits = static_cast<std::uint32_t*>(p);
  return true;
}

RECT client_rect(const Window& w) {
  return RECT{0, 0, w.width, w.height};
}

bool rect_empty(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

void queue_paint(Window& w, const RECT& r, bool erase) {
  RECT c = client_rect(w);
  RECT x{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
         std::min(r.bottom, c.bottom)};
  if (rect_empty(x)) return;
  if (w.paint_seq == 0) {
    w.paint_seq = reg().next_paint_seq++;
    w.paint_rect = x;
    w.paint_erase = erase;
  } else {
    w.paint_rect.left = std::min(w.paint_rect.left, x.left);
    w.paint_rect.top = std::min(w.paint_rect.top, x.top);
    w.paint_rect.right = std::max(w.paint_rect.right, x.right);
    w.paint_rect.bottom = std::max(w.paint_rect.bottom, x.bottom);
    w.paint_erase = w.paint_erase || erase;
  }
}

ym_win::PendingPaint take(HWND hwnd, Window& w) {
  ym_win::PendingPaint p{hwnd, w.paint_rect, w.paint_erase};
  w.paint_seq = 0;
  w.paint_rect = RECT{};
  w.paint_erase = false;
  return p;
}

void release_window_dcs(HWND hwnd, Window& w) {
  if (w.dc) ym_win::detail::destroy_window_dc(w.dc);
  w.dc = nullptr;
  w.dc_refs = 0;
  auto& loose = reg().loose_dcs;
  for (auto it = loose.begin(); it != loose.end();) {
    if (it->hwnd == hwnd) {
      DeleteDC(it->hdc);
      it = loose.erase(it);
    } else {
      ++it;
    }
  }
}

void kill_window_timers(HWND hwnd) {
  auto& t = reg().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }),
          t.end());
  auto& m = reg().messages;
  m.erase(std::remove_if(m.begin(), m.end(), [&](const MSG& x) { return x.hwnd == hwnd; }),
          m.end());
}

Timer* find_timer(HWND hwnd, UINT_PTR id) {
  for (Timer& t : reg().timers)
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

}  // namespace

// ---- Bridge for the GDI core -----------------------------------------------------------
namespace ym_win::detail {
void note_window_drawn(HWND hwnd) {
  if (Window* w = find(hwnd)) w->drawn = true;
}
}  // namespace ym_win::detail

// ---- Host side -------------------------------------------------------------------------
namespace ym_win {

HWND create_window(int width, int height, int screen_x, int screen_y) {
  if (!size_ok(width, height)) return nullptr;
  auto w = std::make_unique<Window>();
  if (!make_pixels(width, height, &w->bitmap, &w->bits)) return nullptr;
  w->width = width;
  w->height = height;
  w->origin = POINT{screen_x, screen_y};
  auto h = static_cast<HWND>(
      ym_win::detail::serial_handle(ym_win::detail::HandleTag::window, reg().next_window_serial++));
  reg().windows.emplace(h, std::move(w));
  return h;
}

bool destroy_window(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return false;
  release_window_dcs(hwnd, *w);
  if (w->bitmap) ym_win::detail::free_window_bitmap(w->bitmap);
  kill_window_timers(hwnd);
  reg().windows.erase(hwnd);
  return true;
}

bool resize_window(HWND hwnd, int width, int height) {
  Window* w = find(hwnd);
  if (!w || !size_ok(width, height) || w->dc) return false;
  for (const LooseDc& d : reg().loose_dcs)
    if (d.hwnd == hwnd) return false;
  HBITMAP bitmap = nullptr;
  std::uint32_t* bits = nullptr;
  if (!make_pixels(width, height, &bitmap, &bits)) return false;
  int cw = std::min(width, w->width), ch = std::min(height, w->height);
  // A side of 0 on either buffer means no pixels to keep (and a null buffer to copy from
  // or to, which memcpy must not be given even for zero bytes).
  for (int y = 0; cw > 0 && y < ch; ++y)
    std::memcpy(bits + static_cast<std::size_t>(y) * width,
                w->bits + static_cast<std::size_t>(y) * w->width, static_cast<std::size_t>(cw) * 4);
  if (w->bitmap) ym_win::detail::free_window_bitmap(w->bitmap);
  w->bitmap = bitmap;
  w->bits = bits;
  w->width = width;
  w->height = height;
  // The whole new client area is owed a paint; an older pending rectangle may lie
  // outside it, so it is replaced rather than grown.
  w->paint_seq = 0;
  queue_paint(*w, client_rect(*w), true);
  return true;
}

bool move_window(HWND hwnd, int screen_x, int screen_y) {
  Window* w = find(hwnd);
  if (!w) return false;
  w->origin = POINT{screen_x, screen_y};
  return true;
}

bool read_window_pixels(HWND hwnd, std::vector<std::uint32_t>& out) {
  out.clear();
  Window* w = find(hwnd);
  if (!w) return false;
  if (w->bits) out.assign(w->bits, w->bits + static_cast<std::size_t>(w->width) * w->height);
  return true;
}

HBITMAP window_bitmap(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->bitmap : nullptr;
}

bool take_window_drawn(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return false;
  bool d = w->drawn;
  w->drawn = false;
  return d;
}

int live_window_count() {
  return static_cast<int>(reg().windows.size());
}

std::vector<PendingPaint> take_paints() {
  std::vector<std::pair<std::uint64_t, HWND>> order;
  for (auto& [h, w] : reg().windows)
    if (w->paint_seq) order.emplace_back(w->paint_seq, h);
  std::sort(order.begin(), order.end());
  std::vector<PendingPaint> out;
  out.reserve(order.size());
  for (auto& [seq, h] : order) out.push_back(take(h, *find(h)));
  return out;
}

bool take_paint(HWND hwnd, PendingPaint* out) {
  Window* w = find(hwnd);
  if (!w || !w->paint_seq) return false;
  PendingPaint p = take(hwnd, *w);
  if (out) *out = p;
  return true;
}

bool set_paint_handler(HWND hwnd, PaintHandler handler) {
  Window* w = find(hwnd);
  if (!w) return false;
  w->paint_handler = std::move(handler);
  return true;
}

DWORD current_time() {
  return static_cast<DWORD>(reg().now);
}

int pump_timers(DWORD elapsed_ms) {
  Registry& r = reg();
  if (r.pumping) return 0;  // a callback pumping again would reorder time
  r.pumping = true;
  const std::uint64_t end = r.now + elapsed_ms;
  int fired = 0;
  for (;;) {
    Timer* next = nullptr;
    for (Timer& t : r.timers)
      if (t.due <= end && (!next || t.due < next->due || (t.due == next->due && t.seq < next->seq)))
        next = &t;
    if (!next) break;
    r.now = next->due;
    next->due += next->elapse;
    const HWND hwnd = next->hwnd;
    const UINT_PTR id = next->id;
    const TIMERPROC proc = next->proc;
    ++fired;
    if (proc) {
      proc(hwnd, WM_TIMER, id, static_cast<DWORD>(r.now));  // may set or kill timers
    } else {
      MSG m{};
      m.hwnd = hwnd;
      m.message = WM_TIMER;
      m.wParam = id;
      m.lParam = 0;
      m.time = static_cast<DWORD>(r.now);
      r.messages.push_back(m);
    }
  }
  r.now = end;
  r.pumping = false;
  return fired;
}

std::vector<MSG> take_messages() {
  std::vector<MSG> out(reg().messages.begin(), reg().messages.end());
  reg().messages.clear();
  return out;
}

int live_timer_count() {
  return static_cast<int>(reg().timers.size());
}

void set_key_down(int virtual_key, bool down) {
  if (virtual_key < 0 || virtual_key > 255) return;
  Registry& r = reg();
  if (down && !r.key_down[virtual_key]) r.key_toggled[virtual_key] ^= 1;
  r.key_down[virtual_key] = down ? 1 : 0;
}

void reset_keys() {
  reg().key_down.fill(0);
  reg().key_toggled.fill(0);
}

void reset_host() {
  std::vector<HWND> all;
  for (auto& [h, w] : reg().windows) all.push_back(h);
  for (HWND h : all) destroy_window(h);
  for (const LooseDc& d : reg().loose_dcs) DeleteDC(d.hdc);
  Registry& r = reg();
  r.loose_dcs.clear();
  r.timers.clear();
  r.messages.clear();
  r.now = 0;
  // Timer ids (like window handles) keep counting up: an id handed out before the reset
  // never names a timer set after it.
  reset_keys();
  reset_message_boxes();
  reset_clipboard();
  set_system_time(nullptr);
}

}  // namespace ym_win

// ---- Win32 calls ---------------------------------------------------------------------------

HDC GetDC(HWND hwnd) {
  Registry& r = reg();
  Window* w = nullptr;
  if (hwnd) {
    w = find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (w->bitmap) {
      // One DC per window, shared by nested GetDC calls (as a window class with its own
      // DC): the last ReleaseDC frees it.
      if (!w->dc) {
        w->dc = ym_win::detail::create_window_dc(hwnd, w->bitmap);
        if (!w->dc) return nullptr;
        w->dc_refs = 0;
      }
      ++w->dc_refs;
      return w->dc;
    }
  }
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc) r.loose_dcs.push_back(LooseDc{dc, hwnd});
  return dc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!hdc) return 0;
  if (Window* w = find(hwnd); w && w->dc == hdc) {
    if (--w->dc_refs <= 0) {
      ym_win::detail::destroy_window_dc(hdc);
      w->dc = nullptr;
      w->dc_refs = 0;
    }
    return 1;
  }
  auto& loose = reg().loose_dcs;
  for (auto it = loose.begin(); it != loose.end(); ++it) {
    if (it->hdc == hdc && it->hwnd == hwnd) {
      DeleteDC(hdc);
      loose.erase(it);
      return 1;
    }
  }
  return 0;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = find(hwnd);
  if (!w || !rect) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = client_rect(*w);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = find(hwnd);
  if (!w || !point) return FALSE;
  point->x -= w->origin.x;
  point->y -= w->origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = find(hwnd);
  if (!w || !point) return FALSE;
  point->x += w->origin.x;
  point->y += w->origin.y;
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return find(hwnd) ? TRUE : FALSE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {  // every window, as Windows does for a null window
    for (auto& [h, w] : reg().windows) queue_paint(*w, rect ? *rect : client_rect(*w), erase != 0);
    return TRUE;
  }
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  queue_paint(*w, rect ? *rect : client_rect(*w), erase != 0);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (w->paint_seq && w->paint_handler) {
    ym_win::PendingPaint p = take(hwnd, *w);
    ym_win::PaintHandler handler = w->paint_handler;  // the handler may replace itself
    handler(hwnd, p.rect, p.erase);
  }
  return TRUE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  Registry& r = reg();
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  UINT elapse = std::clamp<UINT>(elapse_ms, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  if (!hwnd && (id == 0 || !find_timer(nullptr, id))) {
    // A timer without a window gets an id never handed out before.
    do {
      id = r.next_timer_id++;
      if (r.next_timer_id == 0) r.next_timer_id = 1;
    } while (find_timer(nullptr, id));
  }
  Timer* t = find_timer(hwnd, id);
  if (!t) {
    r.timers.push_back(Timer{});
    t = &r.timers.back();
    t->hwnd = hwnd;
    t->id = id;
  }
  t->elapse = elapse;
  t->proc = proc;
  t->due = r.now + elapse;
  t->seq = r.next_timer_seq++;
  if (!hwnd) return id;
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& t = reg().timers;
  for (auto it = t.begin(); it != t.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      t.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_TIMER_NOT_FOUND);
  return FALSE;
}

SHORT GetKeyState(int virtual_key) {
  if (virtual_key < 0 || virtual_key > 255) return 0;
  const Registry& r = reg();
  unsigned v = (r.key_down[virtual_key] ? 0x8000u : 0u) | (r.key_toggled[virtual_key] ? 1u : 0u);
  return static_cast<SHORT>(static_cast<std::uint16_t>(v));
}

DWORD GetTickCount() {
  return ym_win::current_time();
}

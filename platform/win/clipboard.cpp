// The in-process clipboard. It owns what SetClipboardData hands it: CF_BITMAP data is a
// GDI bitmap (deleted with DeleteObject), CF_TEXT and CF_DIB data global memory (freed
// with GlobalFree). Other formats are refused, since the clipboard could not free them.
//
// Like the window registry, the store frees nothing from its destructor: at process exit
// the GDI tables may already be gone.
#include <map>

#include "platform/win/gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

namespace {

struct Clipboard {
  bool open = false;
  HWND opener = nullptr;
  std::map<UINT, HANDLE> data;
};

Clipboard& board() {
  static Clipboard c;
  return c;
}

void free_data(UINT format, HANDLE h) {
  if (format == CF_BITMAP)
    DeleteObject(h);
  else
    GlobalFree(h);
}

void free_all() {
  for (auto& [format, h] : board().data) free_data(format, h);
  board().data.clear();
}

bool data_valid(UINT format, HANDLE h) {
  switch (format) {
    case CF_BITMAP:
      return GetObjectType(h) == OBJ_BITMAP;
    case CF_TEXT:
    case CF_DIB:
      return GlobalSize(h) > 0;
    default:
      return false;
  }
}

}  // namespace

namespace ym_win {

HBITMAP clipboard_bitmap() {
  auto it = board().data.find(CF_BITMAP);
  return it == board().data.end() ? nullptr : static_cast<HBITMAP>(it->second);
}

bool clipboard_is_open() {
  return board().open;
}

void reset_clipboard() {
  free_all();
  board().open = false;
  board().opener = nullptr;
}

}  // namespace ym_win

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = board();
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Open already: only the same opener may open it again.
  if (c.open && c.opener != owner) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.open = true;
  c.opener = owner;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!board().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  free_all();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = board();
  if (!c.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // Delayed rendering (null data) is not offered; nor are formats the store cannot free.
  if (!data || !data_valid(format, data)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto it = c.data.find(format);
  if (it != c.data.end()) {
    if (it->second != data) free_data(format, it->second);
    it->second = data;
  } else {
    c.data.emplace(format, data);
  }
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!board().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  auto it = board().data.find(format);
  return it == board().data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  return board().data.count(format) ? TRUE : FALSE;
}

BOOL CloseClipboard() {
  Clipboard& c = board();
  if (!c.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  c.open = false;
  c.opener = nullptr;
  return TRUE;
}

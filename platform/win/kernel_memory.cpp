// Global memory: fixed and moveable blocks with lock counts.
#include <cstddef>
#include <memory>
#include <new>
#include <unordered_map>

#include "platform/win/kernel.h"

namespace {

// A block's handle is its data address for GMEM_FIXED (so that GlobalLock answers the
// handle itself, as Windows does) and the record's address for GMEM_MOVEABLE.
struct GlobalBlock {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
  bool moveable = false;
  int locks = 0;
};

std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>>& blocks() {
  static std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>> b;
  return b;
}

GlobalBlock* find_block(HGLOBAL h) {
  if (!h) return nullptr;
  auto it = blocks().find(h);
  return it == blocks().end() ? nullptr : it->second.get();
}

// Windows caps a lock count at 255 (GMEM_LOCKCOUNT).
constexpr int kMaxLocks = 255;
constexpr std::size_t kMaxGlobalBytes = std::size_t(1) << 31;
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > kMaxGlobalBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto b = std::make_unique<GlobalBlock>();
  b->moveable = (flags & GMEM_MOVEABLE) != 0;
  b->size = bytes;
  if (bytes > 0 || !b->moveable) {
    // A fixed block of 0 bytes still needs an address to serve as its handle.
    std::size_t n = bytes ? bytes : 1;
    b->data.reset(flags & GMEM_ZEROINIT ? new (std::nothrow) unsigned char[n]()
                                        : new (std::nothrow) unsigned char[n]);
    if (!b->data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  HGLOBAL h = b->moveable ? static_cast<HGLOBAL>(b.get()) : static_cast<HGLOBAL>(b->data.get());
  blocks().emplace(h, std::move(b));
  return h;
}

LPVOID GlobalLock(HGLOBAL memory) {
  GlobalBlock* b = find_block(memory);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!b->moveable) return b->data.get();
  if (b->size == 0) return nullptr;  // a zero-byte moveable block has no memory
  if (b->locks < kMaxLocks) ++b->locks;
  return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  GlobalBlock* b = find_block(memory);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!b->moveable) return TRUE;
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (!memory) return nullptr;
  auto it = blocks().find(memory);
  if (it == blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  blocks().erase(it);  // frees a locked block too, as Windows does
  return nullptr;
}

std::size_t GlobalSize(HGLOBAL memory) {
  GlobalBlock* b = find_block(memory);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return b->size;
}

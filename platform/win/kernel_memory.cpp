// Global memory: fixed and moveable blocks with lock counts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/win/handle_p.h"
#include "platform/win/kernel.h"

namespace {

// A GMEM_FIXED block's handle is its data address (so that GlobalLock answers the handle
// itself, as Windows does); a GMEM_MOVEABLE block's handle is a serial number that only
// grows (see handle_p.h). Neither is ever issued twice while the process lives: the
// address of a freed fixed block is remembered, and should the allocator offer it again
// for a new fixed block, that memory is held while another is asked for (so that the
// allocator cannot offer it once more) and given back once a fresh address is found.
// A freed block's handle thus never names a later block, at the cost of one remembered
// address per freed fixed block.
struct GlobalBlock {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
  bool moveable = false;
  int locks = 0;
};

struct Store {
  std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>> live;
  std::unordered_set<const void*> retired;  // handles of freed fixed blocks
  std::uint64_t next_serial = 1;
};

Store& store() {
  static Store s;
  return s;
}

GlobalBlock* find_block(HGLOBAL h) {
  if (!h) return nullptr;
  auto& live = store().live;
  auto it = live.find(h);
  return it == live.end() ? nullptr : it->second.get();
}

// Windows caps a lock count at 255 (GMEM_LOCKCOUNT).
constexpr int kMaxLocks = 255;
constexpr std::size_t kMaxGlobalBytes = std::size_t(1) << 31;

std::unique_ptr<unsigned char[]> allocate(std::size_t n, bool zero) {
  return std::unique_ptr<unsigned char[]>(zero ? new (std::nothrow) unsigned char[n]()
                                               : new (std::nothrow) unsigned char[n]);
}
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > kMaxGlobalBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Store& st = store();
  auto b = std::make_unique<GlobalBlock>();
  b->moveable = (flags & GMEM_MOVEABLE) != 0;
  b->size = bytes;
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  if (b->moveable) {
    if (bytes > 0) b->data = allocate(bytes, zero);
  } else {
    // A fixed block of 0 bytes still needs an address to serve as its handle. Each held
    // block is live memory at a retired address, so the allocator offers another one
    // next; retired addresses are finitely many, so this ends. The held blocks are freed
    // when the loop is left.
    const std::size_t n = bytes ? bytes : 1;
    std::vector<std::unique_ptr<unsigned char[]>> held;
    for (;;) {
      std::unique_ptr<unsigned char[]> d = allocate(n, zero);
      if (!d || !st.retired.count(d.get())) {
        b->data = std::move(d);
        break;
      }
      held.push_back(std::move(d));
    }
  }
  if (!b->data && (bytes > 0 || !b->moveable)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HGLOBAL h = b->moveable ? ym_win::detail::serial_handle(ym_win::detail::HandleTag::global_memory,
                                                          st.next_serial++)
                          : static_cast<HGLOBAL>(b->data.get());
  st.live.emplace(h, std::move(b));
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
  Store& st = store();
  auto it = st.live.find(memory);
  if (it == st.live.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  if (!it->second->moveable) st.retired.insert(memory);
  st.live.erase(it);  // frees a locked block too, as Windows does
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

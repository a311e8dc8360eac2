#pragma once
// Private to the Win32 layer (hosts do not include it): how it makes its handle values.
// A handle is never an object's address (GMEM_FIXED blocks aside, whose handle is their
// memory by contract; see kernel_memory.cpp), so that a handle whose object is gone can
// never name an object made later in the same memory.
//
//   bit  63 .......... 32 31 ............. 4 3 .. 0
//        generation        slot index          tag
//
// The tag says which table issued the handle (a window handle is never taken for a GDI
// object); a table that keeps its objects in slots puts a slot's generation, counted up
// each time the slot is given to a new object, beside its index, and retires a slot whose
// generation is spent. A table keyed by a serial number that only grows uses index and
// generation together as one 60-bit serial. Either way no value is issued twice while the
// process lives. Tags are never 0, so no handle looks like an aligned address.

#include <cstdint>

namespace ym_win::detail {

enum class HandleTag : std::uint32_t {
  gdi = 1,
  window = 2,
  global_memory = 3,
  metafile = 4,
  // Above 6, so that no key handle is ever one of the predefined keys 0x80000000..6.
  registry_key = 8,
};

constexpr std::uint32_t kMaxHandleSlots = 1u << 28;
constexpr std::uint32_t kMaxHandleGen = 0xFFFFFFFFu;

inline void* handle_value(HandleTag tag, std::uint32_t index, std::uint32_t gen) {
  std::uint64_t v =
      (std::uint64_t{gen} << 32) | (std::uint64_t{index} << 4) | static_cast<std::uint64_t>(tag);
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
}

struct HandleParts {
  std::uint32_t index;
  std::uint32_t gen;
};

// False when `h` carries another table's tag; never reads through `h`.
inline bool split_handle(const void* h, HandleTag tag, HandleParts* out) {
  auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h));
  if ((v & 0xFu) != static_cast<std::uint64_t>(tag)) return false;
  out->index = static_cast<std::uint32_t>((v >> 4) & (kMaxHandleSlots - 1));
  out->gen = static_cast<std::uint32_t>(v >> 32);
  return true;
}

// Handles of tables keyed by a growing serial number (1, 2, ...).
inline void* serial_handle(HandleTag tag, std::uint64_t serial) {
  return reinterpret_cast<void*>(
      static_cast<std::uintptr_t>((serial << 4) | static_cast<std::uint64_t>(tag)));
}

}  // namespace ym_win::detail

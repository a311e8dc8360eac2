// The allocation counter of bench_scene.h: replaces the global operator new and delete
// of the program it is linked into, counting calls and the usable bytes of live blocks.
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "bench/bench_scene.h"

namespace {
std::uint64_t g_allocs = 0;
long long g_live_bytes = 0;
long long g_peak_bytes = 0;

void* counted_alloc(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  ++g_allocs;
  g_live_bytes += static_cast<long long>(malloc_usable_size(p));
  g_peak_bytes = std::max(g_peak_bytes, g_live_bytes);
  return p;
}
void counted_free(void* p) {
  if (!p) return;
  g_live_bytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
  return counted_alloc(n);
}
void* operator new[](std::size_t n) {
  return counted_alloc(n);
}
void operator delete(void* p) noexcept {
  counted_free(p);
}
void operator delete[](void* p) noexcept {
  counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  counted_free(p);
}

namespace bench_scene {
std::uint64_t allocations() {
  return g_allocs;
}
long long live_heap_bytes() {
  return g_live_bytes;
}
long long peak_heap_bytes() {
  return g_peak_bytes;
}
void reset_peak() {
  g_peak_bytes = g_live_bytes;
}
}  // namespace bench_scene

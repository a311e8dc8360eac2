#pragma once
// A writer of small enhanced metafiles for tests: the header, then records of 32-bit
// arguments, then the end-of-file record; the header's size and record count are filled in
// by finish(). Little-endian, as the format is.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace darvo_test {

// Writes an enhanced metafile record by record (little-endian, as the format is).
class EmfWriter {
 public:
  // Record types the tests write.
  enum : std::uint32_t {
    kEof = 14,
    kSelectObject = 37,
    kRectangle = 43,
  };
  // Stock-object flag of a select record's index.
  static constexpr std::int32_t kStock = static_cast<std::int32_t>(0x80000000u);

  // A frame of w x h reference pixels at one pixel per 0.01 mm x 100.
  EmfWriter(int w, int h, int handles) {
    std::vector<std::int32_t> head = {
        1,       88, 0, 0,       w - 1, h - 1, 0, 0, w * 100, h * 100, 0x464D4520,
        0x10000, 0,  0, handles, 0,     0,     0, w, h,       w,       h};
    for (std::int32_t v : head) put(v);
    // nHandles is a 16-bit field followed by a reserved one.
    std::uint16_t hv = static_cast<std::uint16_t>(handles);
    std::memcpy(bytes_.data() + 56, &hv, 2);
    std::memset(bytes_.data() + 58, 0, 2);
  }
  EmfWriter& rec(std::uint32_t type, std::initializer_list<std::int32_t> args) {
    put(static_cast<std::int32_t>(type));
    put(static_cast<std::int32_t>(8 + 4 * args.size()));
    for (std::int32_t v : args) put(v);
    ++records_;
    return *this;
  }
  std::vector<std::uint8_t> finish() {
    rec(kEof, {0, 16, 20});
    std::vector<std::uint8_t> out = bytes_;
    set(out, 48, static_cast<std::int32_t>(out.size()));
    set(out, 52, records_ + 1);
    return out;
  }
  static void set(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
  }

 private:
  void put(std::int32_t v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    bytes_.insert(bytes_.end(), p, p + 4);
  }
  std::vector<std::uint8_t> bytes_;
  int records_ = 0;
};

}  // namespace darvo_test

#pragma once
// Writers of small metafiles for tests. EmfWriter: the header, then records of 32-bit
// arguments, then the end-of-file record; the header's size and record count are filled in
// by finish(). WmfWriter: a Windows metafile (placeable header, standard header, records of
// 16-bit arguments, end-of-file record). Little-endian, as the formats are.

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
  EmfWriter& rec_words(std::uint32_t type, const std::vector<std::int32_t>& args) {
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

// Writes a Windows metafile of w x h logical units at `inch` units per inch, with a
// placeable header (its checksum left 0: readers do not need it).
class WmfWriter {
 public:
  enum : std::uint16_t {
    kSelectObject = 0x012D,
    kCreateBrushIndirect = 0x02FC,
    kRectangle = 0x041B,     // bottom, right, top, left
    kSetWindowExt = 0x020C,  // y, x
  };
  WmfWriter(int w, int h, int inch, int objects) {
    put32(0x9AC6CDD7u);
    for (int v : {0, 0, 0, w, h, inch}) put16(v);
    put32(0);
    put16(0);
    for (int v : {1, 9, 0x300}) put16(v);
    put32(0);  // size in words, filled in by finish()
    put16(objects);
    put32(0);
    put16(0);
  }
  WmfWriter& rec(std::uint16_t fn, std::initializer_list<int> args) {
    put32(static_cast<std::uint32_t>(3 + args.size()));
    put16(fn);
    for (int v : args) put16(v);
    return *this;
  }
  std::vector<std::uint8_t> finish() {
    rec(0, {});
    std::vector<std::uint8_t> out = bytes_;
    const auto words = static_cast<std::uint32_t>((out.size() - 22) / 2);
    std::memcpy(out.data() + 22 + 6, &words, 4);
    return out;
  }

 private:
  void put16(int v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes_.push_back(static_cast<std::uint8_t>(u));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  void put32(std::uint32_t v) {
    put16(static_cast<int>(v & 0xFFFF));
    put16(static_cast<int>(v >> 16));
  }
  std::vector<std::uint8_t> bytes_;
};

// The mutation loop of the metafile readers: `attempt` gets every prefix of `good` whose
// length is a multiple of `step` (the empty one included), then every copy of `good` with
// one byte XOR-ed with one of `masks`.
template <class Attempt>
void for_each_mutation(const std::vector<std::uint8_t>& good, std::size_t step,
                       std::initializer_list<std::uint8_t> masks, Attempt attempt) {
  for (std::size_t n = 0; n < good.size(); n += step)
    attempt(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)));
  for (std::size_t i = 0; i < good.size(); ++i)
    for (std::uint8_t v : masks) {
      std::vector<std::uint8_t> b = good;
      b[i] = static_cast<std::uint8_t>(b[i] ^ v);
      attempt(b);
    }
}

}  // namespace darvo_test

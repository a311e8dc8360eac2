// Reads arbitrary bytes as an enhanced metafile and plays what is accepted, checking that
// an accepted file comes back byte for byte, that playing leaves the DC's objects and the
// live GDI object counts as they were, and that deleting frees it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_metafile_play.h"
#include "fuzz_support.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(size), data);
  if (!emf) {
    FUZZ_CHECK(ym_win::live_metafiles() == 0, "a refused file left a metafile");
    return 0;
  }
  FUZZ_CHECK(GetEnhMetaFileBits(emf, 0, nullptr) == size, "size of an accepted file");
  std::vector<std::uint8_t> back(size);
  FUZZ_CHECK(GetEnhMetaFileBits(emf, static_cast<UINT>(size), back.data()) == size &&
                 std::memcmp(back.data(), data, size) == 0,
             "an accepted file does not come back as given");
  fuzz::play_and_delete(emf, 0);
  return 0;
}

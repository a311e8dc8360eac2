// Reads arbitrary bytes as a Windows metafile and plays what converts, checking that the
// enhanced metafile made from it is one the reader accepts byte for byte, that playing
// leaves the DC's objects and the live GDI object counts as they were, and that a refused
// file leaves no metafile. The first byte picks picture information (none, anisotropic of
// a given size, or a bad mode).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_metafile_play.h"
#include "fuzz_support.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const METAFILEPICT pictures[] = {{8, 2540, 1270, nullptr}, {1, 100, 100, nullptr}};
  const METAFILEPICT* picture = data[0] % 3 == 0 ? nullptr : &pictures[data[0] % 3 - 1];
  const std::size_t live = ym_win::live_metafiles();
  HENHMETAFILE emf = SetWinMetaFileBits(static_cast<UINT>(size - 1), data + 1, nullptr, picture);
  if (!emf) {
    FUZZ_CHECK(ym_win::live_metafiles() == live, "a refused file left a metafile");
    return 0;
  }
  const UINT bytes = GetEnhMetaFileBits(emf, 0, nullptr);
  std::vector<std::uint8_t> out(bytes);
  FUZZ_CHECK(GetEnhMetaFileBits(emf, bytes, out.data()) == bytes, "metafile bytes");
  HENHMETAFILE again = SetEnhMetaFileBits(bytes, out.data());
  FUZZ_CHECK(again != nullptr, "a converted file the reader refuses");
  DeleteEnhMetaFile(again);
  fuzz::play_and_delete(emf, live);
  return 0;
}

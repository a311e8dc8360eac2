// Reads arbitrary bytes as an enhanced metafile and plays what is accepted, checking that
// an accepted file comes back byte for byte, that playing leaves the DC's objects and the
// live GDI object counts as they were, and that deleting frees it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 64, 48);
  HGDIOBJ old_bmp = SelectObject(dc, bmp);
  HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH);
  const ym_win::GdiCounts before = ym_win::gdi_counts();
  const RECT r{0, 0, 64, 48};
  PlayEnhMetaFile(dc, emf, &r);
  FUZZ_CHECK(ym_win::gdi_counts() == before, "playing left GDI objects behind");
  FUZZ_CHECK(GetCurrentObject(dc, OBJ_PEN) == pen && GetCurrentObject(dc, OBJ_BRUSH) == brush,
             "playing changed the DC's objects");
  FUZZ_CHECK(DeleteEnhMetaFile(emf) && ym_win::live_metafiles() == 0, "delete");
  SelectObject(dc, old_bmp);
  DeleteObject(bmp);
  DeleteDC(dc);
  return 0;
}

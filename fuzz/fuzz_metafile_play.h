#pragma once
// Shared by the metafile fuzz targets: plays an accepted metafile onto a small bitmap and
// checks that playing leaves the DC's objects and the live GDI object counts as they were,
// then deletes it and checks that `live_after` metafiles remain.

#include <cstddef>

#include "fuzz_support.h"
#include "platform/win/gdi.h"
#include "platform/win/host_gdi.h"
#include "platform/win/metafile.h"

namespace fuzz {

inline void play_and_delete(HENHMETAFILE emf, std::size_t live_after) {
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
  FUZZ_CHECK(DeleteEnhMetaFile(emf) && ym_win::live_metafiles() == live_after, "delete");
  SelectObject(dc, old_bmp);
  DeleteObject(bmp);
  DeleteDC(dc);
}

}  // namespace fuzz

// Metafiles as pictures: an enhanced or Windows metafile (format code WMF, extensions wmf
// and emf) is played onto a white bitmap of its frame's size at 96 pixels per inch. A
// frame larger than kMaxSide pixels on a side is drawn scaled down to fit, its shape
// kept; the picture's resolution is 96 dots per inch either way. No encoder.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/image/image_codecs_p.h"
#include "platform/win/gdi.h"
#include "platform/win/metafile.h"

namespace ym_image {

namespace {

constexpr long kMaxSide = 2048;
constexpr long kDpi = 96;

std::uint32_t read32(const BYTE* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
std::uint16_t read16(const BYTE* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

enum class Signature { kNone, kEmf, kWmf };

// The kind the bytes claim by their first bytes: an EMF header record, a placeable WMF
// key, or a standard WMF header (type 1 or 2, header size 9, version 1.0 or 3.0).
Signature signature(const BYTE* d, size_t n) {
  if (!d) return Signature::kNone;
  if (n >= 44 && read32(d) == 1 && read32(d + 40) == 0x464D4520u) return Signature::kEmf;
  if (n >= 4 && read32(d) == 0x9AC6CDD7u) return Signature::kWmf;
  if (n >= 6 && (read16(d) == 1 || read16(d) == 2) && read16(d + 2) == 9 &&
      (read16(d + 4) == 0x100 || read16(d + 4) == 0x300))
    return Signature::kWmf;
  return Signature::kNone;
}

}  // namespace

bool metafile_sniff(const BYTE* d, size_t n) {
  return signature(d, n) != Signature::kNone;
}

HENHMETAFILE metafile_from_bytes(const BYTE* d, size_t n, bool* claimed) {
  const Signature sig = signature(d, n);
  *claimed = sig != Signature::kNone;
  if (sig == Signature::kNone || n > 0xFFFFFFFFu) return nullptr;
  return sig == Signature::kEmf ? SetEnhMetaFileBits(static_cast<UINT>(n), d)
                                : SetWinMetaFileBits(static_cast<UINT>(n), d, nullptr, nullptr);
}

bool metafile_decode(const BYTE* d, size_t n, long frame, Decoded& out) {
  if (frame != 0) return out.fail("a metafile has one frame");
  if (n > 0xFFFFFFFFu) return out.fail("metafile too large");
  bool claimed = false;
  HENHMETAFILE emf = metafile_from_bytes(d, n, &claimed);
  if (!emf) return out.fail("not a readable metafile");
  struct Holder {
    HENHMETAFILE h;
    ~Holder() { DeleteEnhMetaFile(h); }
  } holder{emf};
  RECT frame_hm{};
  if (!ym_win::metafile_frame(emf, &frame_hm)) return out.fail("not a readable metafile");
  const double w = (static_cast<double>(frame_hm.right) - frame_hm.left) * kDpi / 2540.0;
  const double h = (static_cast<double>(frame_hm.bottom) - frame_hm.top) * kDpi / 2540.0;
  if (!(w >= 0.5) || !(h >= 0.5)) return out.fail("metafile frame of no size");
  const double fit = std::min(1.0, static_cast<double>(kMaxSide) / std::max(w, h));
  const long pw = std::max(1L, std::lround(w * fit)), ph = std::max(1L, std::lround(h * fit));
  if (!out.allocate(pw, ph, false)) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp =
      dc ? CreateCompatibleBitmap(dc, static_cast<int>(pw), static_cast<int>(ph)) : nullptr;
  if (!bmp) {
    if (dc) DeleteDC(dc);
    return out.fail("out of memory");
  }
  HGDIOBJ old = SelectObject(dc, bmp);
  const RECT all{0, 0, static_cast<LONG>(pw), static_cast<LONG>(ph)};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  PlayEnhMetaFile(dc, emf, &all);
  SelectObject(dc, old);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = pw;
  bi.bmiHeader.biHeight = ph;  // bottom-up, as the picture's rows run
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  const int rows = GetDIBits(dc, bmp, 0, static_cast<UINT>(ph), out.row(0), &bi, DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(dc);
  if (rows != ph) return out.fail("cannot read the played picture");
  out.xdpi = out.ydpi = kDpi;
  return true;
}

}  // namespace ym_image

#include "platform/image/bitmap_file.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/image/image_codecs_p.h"
#include "platform/image/xfile.h"
#include "platform/image/ximage.h"
#include "platform/win/gdi.h"

namespace {

// Rows read from the bitmap at a time: a few hundred kilobytes at the widest exports.
constexpr long kBandRows = 64;

// Reads a bitmap's rows as 24-bit DIB rows, a band at a time, in the order the encoder
// asks for them (from the top).
struct Band_Reader {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  long width = 0;
  long height = 0;
  size_t stride = 0;
  std::vector<BYTE> rows;  // the band, bottom-up as GetDIBits writes it
  long first = 0;          // top row of the band
  long count = 0;          // rows held
};

const BYTE* next_band_row(void* source, long y) {
  Band_Reader& r = *static_cast<Band_Reader*>(source);
  if (y < 0 || y >= r.height) return nullptr;
  if (y < r.first || y >= r.first + r.count) {
    const long n = std::min(kBandRows, r.height - y);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = r.width;
    bi.bmiHeader.biHeight = r.height;  // bottom-up: scan lines count from the bottom
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    const UINT lowest = static_cast<UINT>(r.height - (y + n));
    const int got =
        GetDIBits(r.dc, r.bitmap, lowest, static_cast<UINT>(n), r.rows.data(), &bi, DIB_RGB_COLORS);
    if (got != n) {
      r.count = 0;
      return nullptr;
    }
    r.first = y;
    r.count = n;
  }
  // The band's rows run bottom-up: its top row is its last.
  return r.rows.data() + r.stride * static_cast<size_t>(r.first + r.count - 1 - y);
}

bool save_png_in_bands(HBITMAP bitmap, const char* filename, long xdpi, long ydpi) {
  BITMAP info{};
  if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP ||
      GetObjectA(bitmap, sizeof(info), &info) != static_cast<int>(sizeof(info)) ||
      info.bmWidth <= 0 || info.bmHeight <= 0)
    return false;
  const long w = info.bmWidth, h = info.bmHeight;
  if (static_cast<long long>(w) * h > CxImage::kMaxPixels || w > CxImage::kMaxSide ||
      h > CxImage::kMaxSide)
    return false;
  const ym_image::Codec* codec = ym_image::find_codec(CXIMAGE_FORMAT_PNG);
  if (!codec || !codec->encode) return false;

  Band_Reader reader;
  reader.bitmap = bitmap;
  reader.width = w;
  reader.height = h;
  reader.stride = ym_image::dib_stride(w);
  try {
    reader.rows.resize(reader.stride * static_cast<size_t>(std::min(kBandRows, h)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  reader.dc = CreateCompatibleDC(nullptr);
  if (!reader.dc) return false;
  ym_image::Picture p;
  p.stride = reader.stride;
  p.next_row = next_band_row;
  p.source = &reader;
  p.width = w;
  p.height = h;
  p.xdpi = std::max(xdpi, 0L);
  p.ydpi = std::max(ydpi, 0L);
  CxMemFile mem;
  const bool encoded = codec->encode(p, mem) && !mem.Error();
  DeleteDC(reader.dc);
  if (!encoded) return false;
  const size_t size = static_cast<size_t>(mem.Size());
  BYTE* buf = mem.GetBuffer(true);
  if (!buf) return false;
  const bool ok = ym_image::write_whole_file(filename, buf, size);
  std::free(buf);
  return ok;
}

}  // namespace

bool ym_save_bitmap_file(HBITMAP bitmap, const char* filename, DWORD format, long xdpi, long ydpi) {
  if (!filename) return false;
  if (format == CXIMAGE_FORMAT_PNG) return save_png_in_bands(bitmap, filename, xdpi, ydpi);
  CxImage picture(0);
  bool ok = false;
  if (picture.CreateFromHBITMAP(bitmap, nullptr)) {
    picture.SetXDPI(xdpi);
    picture.SetYDPI(ydpi);
    ok = picture.Save(filename, format);
  }
  return ok;
}

// TIFF through libtiff, reading from and writing to memory.
//
// Reading goes through TIFFReadRGBAImageOriented, which handles every photometric
// and bit depth libtiff knows; each page of a multi-page file is a frame. libtiff's
// message handlers are replaced, process-wide, by silent ones the first time a TIFF
// is read or written (the library reports failures by result codes).
// Writing: 8-bit RGB (plus unassociated alpha when the picture has it), LZW, one strip
// per 64 KiB, resolution in inches.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <new>

#include "platform/image/image_codecs_p.h"

namespace ym_image {
namespace {

struct MemIo {
  CxMemFile* file;  // for writing
  const BYTE* d;    // for reading
  size_t n;
  toff_t pos;
};

extern "C" tsize_t tif_read(thandle_t h, tdata_t buf, tsize_t size) {
  MemIo* m = static_cast<MemIo*>(h);
  if (m->file) return static_cast<tsize_t>(m->file->Read(buf, 1, static_cast<size_t>(size)));
  if (size <= 0 || m->pos >= m->n) return 0;
  size_t k = static_cast<size_t>(size);
  if (k > m->n - m->pos) k = m->n - static_cast<size_t>(m->pos);
  std::memcpy(buf, m->d + m->pos, k);
  m->pos += k;
  return static_cast<tsize_t>(k);
}

extern "C" tsize_t tif_write(thandle_t h, tdata_t buf, tsize_t size) {
  MemIo* m = static_cast<MemIo*>(h);
  if (!m->file || size < 0) return 0;
  return static_cast<tsize_t>(m->file->Write(buf, 1, static_cast<size_t>(size)));
}

extern "C" toff_t tif_seek(thandle_t h, toff_t off, int whence) {
  MemIo* m = static_cast<MemIo*>(h);
  if (m->file) {
    if (!m->file->Seek(static_cast<std::int64_t>(off), whence)) return static_cast<toff_t>(-1);
    return static_cast<toff_t>(m->file->Tell());
  }
  std::int64_t base = whence == SEEK_SET   ? 0
                      : whence == SEEK_CUR ? static_cast<std::int64_t>(m->pos)
                                           : static_cast<std::int64_t>(m->n);
  std::int64_t target = base + static_cast<std::int64_t>(off);
  if (target < 0) return static_cast<toff_t>(-1);
  m->pos = static_cast<toff_t>(target);
  return m->pos;
}

extern "C" int tif_close(thandle_t) {
  return 0;
}

extern "C" toff_t tif_size(thandle_t h) {
  MemIo* m = static_cast<MemIo*>(h);
  return m->file ? static_cast<toff_t>(m->file->Size()) : static_cast<toff_t>(m->n);
}

extern "C" int tif_map(thandle_t, tdata_t*, toff_t*) {
  return 0;
}
extern "C" void tif_unmap(thandle_t, tdata_t, toff_t) {}
extern "C" void tif_quiet(const char*, const char*, va_list) {}

void quiet_handlers() {
  static bool done = [] {
    TIFFSetErrorHandler(tif_quiet);
    TIFFSetWarningHandler(tif_quiet);
    return true;
  }();
  (void)done;
}

struct TiffCloser {
  TIFF* t;
  ~TiffCloser() {
    if (t) TIFFClose(t);
  }
};

long to_dpi(float res, uint16_t unit) {
  if (!(res > 0) || res > 1e6f) return 0;
  if (unit == RESUNIT_INCH) return static_cast<long>(res + 0.5f);
  if (unit == RESUNIT_CENTIMETER) return static_cast<long>(res * 2.54f + 0.5f);
  return 0;
}

}  // namespace

static bool read_rgba(TIFF* tif, uint32_t w, uint32_t h, bool alpha, Decoded& out);

// Whether n bytes of file can hold the w x h picture in the directory's compression,
// taking the largest expansion each scheme allows: none 1, PackBits 64 (128 bytes from
// 2), LZW as lzw_max_symbols, Deflate 1032; a CCITT code spends at least one bit on each
// row, a JPEG one at least two bits on each 8x8 block. Schemes with no useful bound
// (LZMA, Zstandard, JBIG, ...) are believed.
static bool data_can_fill_tiff(TIFF* tif, uint32_t w, uint32_t h, uint16_t bits, uint16_t spp,
                               size_t n) {
  uint16_t comp = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &comp);
  const double bytes = static_cast<double>(n);
  const double row_bytes = std::ceil(static_cast<double>(w) * std::max<uint16_t>(spp, 1) *
                                     std::max<uint16_t>(bits, 1) / 8.0);
  const double raw = row_bytes * h;  // bytes of the decoded rows
  double raw_max = -1.0;             // the most raw bytes the data can give; < 0: no bound
  switch (comp) {
    case COMPRESSION_NONE:
      raw_max = bytes;
      break;
    case COMPRESSION_PACKBITS:
      raw_max = 64.0 * bytes;
      break;
    case COMPRESSION_LZW:
      raw_max = lzw_max_symbols(n);
      break;
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE:
      raw_max = 1032.0 * bytes + 1024.0;
      break;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
      return data_can_fill(w, h, 8.0 * bytes * w);
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
      return data_can_fill(w, h, 4.0 * bytes * 64.0);
    default:
      return true;
  }
  return data_can_fill(w, h, raw_max / raw * static_cast<double>(w) * h);
}

bool tiff_sniff(const BYTE* d, size_t n) {
  return n >= 4 && ((d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
                    (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43)));
}

bool tiff_decode(const BYTE* d, size_t n, long frame, Decoded& out) {
  if (!tiff_sniff(d, n)) return out.fail("not a TIFF file");
  quiet_handlers();
  MemIo io{nullptr, d, n, 0};
  // "m": never map the file; "h": read the header only on open is not wanted.
  TiffCloser t{TIFFClientOpen("memory", "rm", &io, tif_read, tif_write, tif_seek, tif_close,
                              tif_size, tif_map, tif_unmap)};
  if (!t.t) return out.fail("corrupt TIFF header");
  // Count the pages (bounded: a directory chain that loops is caught by libtiff).
  long pages = 1;
  while (pages < 65536 && TIFFReadDirectory(t.t)) ++pages;
  if (frame >= pages || !TIFFSetDirectory(t.t, static_cast<tdir_t>(frame)))
    return out.fail("no such frame");
  uint32_t w = 0, h = 0;
  if (!TIFFGetField(t.t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t.t, TIFFTAG_IMAGELENGTH, &h))
    return out.fail("TIFF without size");
  if (!size_ok(w, h)) return out.fail("TIFF size over the limits");
  uint16_t extra = 0, *extra_types = nullptr;
  TIFFGetFieldDefaulted(t.t, TIFFTAG_EXTRASAMPLES, &extra, &extra_types);
  uint16_t photometric = 0;
  TIFFGetFieldDefaulted(t.t, TIFFTAG_PHOTOMETRIC, &photometric);
  const bool alpha =
      extra > 0 && extra_types &&
      (extra_types[0] == EXTRASAMPLE_ASSOCALPHA || extra_types[0] == EXTRASAMPLE_UNASSALPHA);
  uint16_t bits = 0, spp = 0, planar = 0;
  TIFFGetFieldDefaulted(t.t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t.t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t.t, TIFFTAG_PLANARCONFIG, &planar);
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(t.t, TIFFTAG_ORIENTATION, &orientation);
  if (!data_can_fill_tiff(t.t, w, h, bits, spp, n))
    return out.fail("TIFF data too short for its size");
  if (bits == 8 && photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG &&
      !TIFFIsTiled(t.t) &&
      (spp == 3 || (spp == 4 && alpha && extra_types[0] == EXTRASAMPLE_UNASSALPHA)) &&
      orientation == ORIENTATION_TOPLEFT) {
    // Plain 8-bit RGB(A) rows: read them as they are, so unassociated alpha and the
    // colours under it stay exact. Only a fourth sample is alpha here: a file may declare
    // an extra alpha sample while giving three samples per pixel.
    const bool row_alpha = spp == 4;
    if (static_cast<size_t>(TIFFScanlineSize(t.t)) != static_cast<size_t>(spp) * w)
      return out.fail("odd TIFF rows");
    std::vector<BYTE> line;
    try {
      line.resize(static_cast<size_t>(spp) * w);
    } catch (const std::bad_alloc&) {
      return out.fail("out of memory");
    }
    if (!out.allocate(static_cast<long>(w), static_cast<long>(h), row_alpha)) return false;
    for (uint32_t y = 0; y < h; ++y) {
      if (TIFFReadScanline(t.t, line.data(), y, 0) < 0) {
        out.dib.clear();
        out.alpha.clear();
        return out.fail("corrupt or truncated TIFF data");
      }
      BYTE* o = out.row_top(static_cast<long>(y));
      BYTE* a = row_alpha ? out.alpha_row_top(static_cast<long>(y)) : nullptr;
      for (uint32_t x = 0; x < w; ++x) {
        const BYTE* s = &line[static_cast<size_t>(spp) * x];
        o[3 * x] = s[2], o[3 * x + 1] = s[1], o[3 * x + 2] = s[0];
        if (a) a[x] = s[3];
      }
    }
  } else if (!read_rgba(t.t, w, h, alpha, out)) {
    return false;
  }
  float xr = 0, yr = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(t.t, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (TIFFGetField(t.t, TIFFTAG_XRESOLUTION, &xr)) out.xdpi = to_dpi(xr, unit);
  if (TIFFGetField(t.t, TIFFTAG_YRESOLUTION, &yr)) out.ydpi = to_dpi(yr, unit);
  out.num_frames = pages;
  return true;
}

// Any other layout libtiff can turn into RGBA.
static bool read_rgba(TIFF* tif, uint32_t w, uint32_t h, bool alpha, Decoded& out) {
  char emsg[1024] = "";
  if (!TIFFRGBAImageOK(tif, emsg)) return out.fail("unsupported TIFF layout");
  std::vector<uint32_t> raster;
  try {
    raster.resize(static_cast<size_t>(w) * h);
  } catch (const std::bad_alloc&) {
    return out.fail("out of memory");
  }
  if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_BOTLEFT, 0))
    return out.fail("corrupt or truncated TIFF data");
  if (!out.allocate(static_cast<long>(w), static_cast<long>(h), alpha)) return false;
  for (uint32_t y = 0; y < h; ++y) {
    BYTE* o = out.row(static_cast<long>(y));
    const uint32_t* s = &raster[static_cast<size_t>(y) * w];
    BYTE* a = alpha ? &out.alpha[static_cast<size_t>(y) * w] : nullptr;
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t p = s[x];
      BYTE r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), al = TIFFGetA(p);
      // TIFFReadRGBAImage premultiplies unassociated alpha; undo it for our plane.
      if (alpha && al > 0 && al < 255) {
        r = static_cast<BYTE>(std::min(255, r * 255 / al));
        g = static_cast<BYTE>(std::min(255, g * 255 / al));
        b = static_cast<BYTE>(std::min(255, b * 255 / al));
      }
      o[3 * x] = b, o[3 * x + 1] = g, o[3 * x + 2] = r;
      if (a) a[x] = al;
    }
  }
  return true;
}

bool tiff_encode(const Picture& in, CxMemFile& out) {
  quiet_handlers();
  MemIo io{&out, nullptr, 0, 0};
  TiffCloser t{TIFFClientOpen("memory", "wm", &io, tif_read, tif_write, tif_seek, tif_close,
                              tif_size, tif_map, tif_unmap)};
  if (!t.t) return false;
  const bool alpha = in.alpha != nullptr;
  const uint16_t spp = alpha ? 4 : 3;
  TIFFSetField(t.t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(in.width));
  TIFFSetField(t.t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(in.height));
  TIFFSetField(t.t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t.t, TIFFTAG_SAMPLESPERPIXEL, spp);
  TIFFSetField(t.t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t.t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t.t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(t.t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  if (alpha) {
    uint16_t types[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t.t, TIFFTAG_EXTRASAMPLES, 1, types);
  }
  const size_t row_bytes = static_cast<size_t>(spp) * static_cast<size_t>(in.width);
  uint32_t rows_per_strip = static_cast<uint32_t>(65536 / row_bytes);
  if (rows_per_strip < 1) rows_per_strip = 1;
  TIFFSetField(t.t, TIFFTAG_ROWSPERSTRIP, rows_per_strip);
  if (in.xdpi > 0 || in.ydpi > 0) {
    TIFFSetField(t.t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t.t, TIFFTAG_XRESOLUTION, static_cast<float>(in.xdpi));
    TIFFSetField(t.t, TIFFTAG_YRESOLUTION, static_cast<float>(in.ydpi));
  }
  std::vector<BYTE> line;
  try {
    line.resize(row_bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (long y = 0; y < in.height; ++y) {
    const BYTE* s = in.row_top(y);
    const BYTE* a = in.alpha_row_top(y);
    for (long x = 0; x < in.width; ++x) {
      BYTE* o = &line[static_cast<size_t>(spp) * x];
      o[0] = s[3 * x + 2], o[1] = s[3 * x + 1], o[2] = s[3 * x];
      if (alpha) o[3] = a[x];
    }
    if (TIFFWriteScanline(t.t, line.data(), static_cast<uint32_t>(y), 0) < 0) return false;
  }
  if (!TIFFWriteDirectory(t.t)) return false;
  TIFFClose(t.t);
  t.t = nullptr;
  return !out.Error();
}

}  // namespace ym_image

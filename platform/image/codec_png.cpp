// PNG through libpng, reading from and writing to memory.
//
// libpng reports errors by longjmp back to the setjmp in decode_body/encode_body. Those
// functions hold no object with a destructor: every buffer lives in the caller's
// Decoded/Row table, which outlives the jump, and the libpng structures are destroyed
// by the caller after the body returns either way.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/image/image_codecs_p.h"

namespace ym_image {
namespace {

struct MemIn {
  const BYTE* d;
  size_t n;
  size_t pos;
};

extern "C" void png_mem_read(png_structp png, png_bytep out, png_size_t len) {
  MemIn* in = static_cast<MemIn*>(png_get_io_ptr(png));
  if (len > in->n - in->pos) png_error(png, "read past the end of the data");
  std::memcpy(out, in->d + in->pos, len);
  in->pos += len;
}

extern "C" void png_silent_warning(png_structp, png_const_charp) {}

extern "C" void png_quiet_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

extern "C" void png_mem_write(png_structp png, png_bytep data, png_size_t len) {
  CxMemFile* f = static_cast<CxMemFile*>(png_get_io_ptr(png));
  if (f->Write(data, 1, len) != len) png_error(png, "out of memory");
}

extern "C" void png_mem_flush(png_structp) {}

// Row pointers for libpng, allocated by the caller before the jump point.
struct Rows {
  png_bytep* rows = nullptr;
};

// Moves one expanded BGR(A) row (y from the top) into the DIB and the alpha plane.
void store_row(Decoded* out, long y, const BYTE* s) {
  BYTE* o = out->row_top(y);
  if (out->alpha.empty()) {
    std::memcpy(o, s, 3 * static_cast<size_t>(out->width));
    return;
  }
  BYTE* a = out->alpha_row_top(y);
  for (long x = 0; x < out->width; ++x) {
    o[3 * x] = s[4 * x], o[3 * x + 1] = s[4 * x + 1], o[3 * x + 2] = s[4 * x + 2];
    a[x] = s[4 * x + 3];
  }
}

// Returns 0 on success, 1 when libpng failed, 2 when the size is refused, 3 out of
// memory, 4 when the file is too short for the size it declares. Holds only trivially destructible
// locals (see the file comment).
int decode_body(png_structp png, png_infop info, MemIn* in, Decoded* out, std::vector<BYTE>* rgba,
                std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return 1;
  png_set_read_fn(png, in, png_mem_read);
  png_set_user_limits(png, CxImage::kMaxSide, CxImage::kMaxSide);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, ctype = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &ctype, &interlace, nullptr, nullptr);
  if (!size_ok(w, h)) return 2;
  // Deflate packs at most 1032 bytes into one, so a file too short for its rows is
  // refused before any pixel memory is taken.
  const double raw = (static_cast<double>(png_get_rowbytes(png, info)) + 1.0) * h;
  if (raw > static_cast<double>(in->n) * 1032.0 + 1024.0) return 4;
  const bool alpha = (ctype & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (!alpha) png_set_strip_alpha(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t channels = png_get_channels(png, info);
  if (channels != (alpha ? 4u : 3u) || png_get_rowbytes(png, info) != channels * w) return 1;
  png_uint_32 resx = 0, resy = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resx, &resy, &unit) && unit == PNG_RESOLUTION_METER) {
    out->xdpi = ppm_to_dpi(resx);
    out->ydpi = ppm_to_dpi(resy);
  }
  if (!out->allocate(static_cast<long>(w), static_cast<long>(h), alpha)) return 3;
  if (interlace == PNG_INTERLACE_NONE) {
    // One row at a time straight into the DIB.
    try {
      rgba->resize(channels * w);
    } catch (const std::bad_alloc&) {
      return 3;
    }
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, rgba->data(), nullptr);
      store_row(out, static_cast<long>(y), rgba->data());
    }
    png_read_end(png, nullptr);
    return 0;
  }
  // Interlaced: decode into a top-down scratch of the expanded rows, then move them.
  try {
    rgba->resize(channels * w * h);
    rows->resize(h);
  } catch (const std::bad_alloc&) {
    return 3;
  }
  for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + channels * w * y;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  for (png_uint_32 y = 0; y < h; ++y) store_row(out, static_cast<long>(y), (*rows)[y]);
  return 0;
}

// Deflate level of saved PNG files (1: fastest; zlib's default is 6).
constexpr int kPngCompressionLevel = 1;

int encode_body(png_structp png, png_infop info, const Picture* in, CxMemFile* f,
                std::vector<BYTE>* row) {
  if (setjmp(png_jmpbuf(png))) return 1;
  png_set_write_fn(png, f, png_mem_write, png_mem_flush);
  const bool alpha = in->alpha != nullptr;
  png_set_IHDR(png, info, static_cast<png_uint_32>(in->width), static_cast<png_uint_32>(in->height),
               8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (in->xdpi > 0 || in->ydpi > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(dpi_to_ppm(in->xdpi)),
                 static_cast<png_uint_32>(dpi_to_ppm(in->ydpi)), PNG_RESOLUTION_METER);
  // Chosen for speed: a drawing's picture is mostly runs of one background colour, which
  // the fastest deflate level with no row filter compresses nearly as well as the default
  // level with adaptive filtering, in a fraction of the time (the wait matters more than
  // the size). The stream stays a standard PNG that every reader decodes.
  png_set_compression_level(png, kPngCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  const size_t ch = alpha ? 4 : 3;
  for (long y = 0; y < in->height; ++y) {
    const BYTE* s = in->next_row ? in->next_row(in->source, y) : in->row_top(y);
    if (!s) png_error(png, "row not available");
    const BYTE* a = alpha ? in->alpha_row_top(y) : nullptr;
    BYTE* o = row->data();
    for (long x = 0; x < in->width; ++x) {
      o[ch * x] = s[3 * x + 2];
      o[ch * x + 1] = s[3 * x + 1];
      o[ch * x + 2] = s[3 * x];
      if (alpha) o[ch * x + 3] = a[x];
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, info);
  return 0;
}

}  // namespace

bool png_sniff(const BYTE* d, size_t n) {
  return n >= 8 && png_sig_cmp(const_cast<BYTE*>(d), 0, 8) == 0;
}

bool png_decode(const BYTE* d, size_t n, long frame, Decoded& out) {
  if (frame > 0) return out.fail("no such frame");
  if (!png_sniff(d, n)) return out.fail("not a PNG file");
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_silent_warning);
  if (!png) return out.fail("out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return out.fail("out of memory");
  }
  MemIn in{d, n, 0};
  std::vector<BYTE> rgba;
  std::vector<png_bytep> rows;
  int rc = decode_body(png, info, &in, &out, &rgba, &rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (rc != 0) {
    out.dib.clear();
    out.alpha.clear();
    return out.fail(rc == 2   ? "PNG size over the limits"
                    : rc == 3 ? "out of memory"
                    : rc == 4 ? "PNG data too short for its size"
                              : "corrupt PNG data");
  }
  return true;
}

bool png_encode(const Picture& in, CxMemFile& out) {
  std::vector<BYTE> row;
  try {
    row.resize(4 * static_cast<size_t>(in.width));
  } catch (const std::bad_alloc&) {
    return false;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_silent_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  int rc = encode_body(png, info, &in, &out, &row);
  png_destroy_write_struct(&png, &info);
  return rc == 0;
}

}  // namespace ym_image

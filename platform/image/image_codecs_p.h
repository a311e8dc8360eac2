#pragma once
// Private to platform/image: the codec table behind CxImage::Decode/Encode.
//
// A decoder turns one image file held in memory into a Decoded picture (24-bit DIB
// with its header, optional alpha plane, resolution, frame count); an encoder writes
// a Picture into a growable memory stream. Decoders check every read against the
// buffer and the size limits of CxImage before allocating.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/image/ximage.h"

namespace ym_image {

// Bytes per 24-bit DIB row of width w, padded to 4.
inline size_t dib_stride(long w) {
  return (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
}

// True when w x h lies within CxImage's limits (both at least 1).
bool size_ok(long long w, long long h);

// A compressed picture's declared size is believed only as far as its data can fill it:
// each codec bounds what its bytes can expand to (the largest expansion its format
// allows) and refuses a larger picture before allocating, so a file of a few bytes cannot
// make the decoder take hundreds of megabytes. Pictures of at most kSmallPicturePixels
// are always believed (a small file may legally leave much of a small picture unpainted).
inline constexpr long long kSmallPicturePixels = 1LL << 16;
inline bool data_can_fill(long long w, long long h, double max_pixels) {
  const long long pixels = w * h;
  return pixels <= kSmallPicturePixels || static_cast<double>(pixels) <= max_pixels;
}
// The most symbols (pixels of a GIF, bytes of a TIFF strip) an LZW stream of `bytes`
// bytes can produce: the i-th code after a clear code stands for at most i + 1 symbols
// and, the table then holding at least i + 2 entries, takes at least the bits of i + 2
// (at most 12); once the table is full each 12-bit code gives at most 4096 symbols.
double lzw_max_symbols(size_t bytes);

struct Decoded {
  // Header (40 bytes) + rows, laid out as CxImage::GetDIB answers it.
  std::vector<BYTE> dib;
  std::vector<BYTE> alpha;  // width*height bytes bottom-up, or empty
  long width = 0;
  long height = 0;
  long xdpi = 0;
  long ydpi = 0;
  long num_frames = 1;
  DWORD delay = 0;
  const char* error = "";

  // Sizes the picture (black, and fully opaque alpha when with_alpha). False (nothing
  // allocated) over the limits or when memory runs out.
  bool allocate(long w, long h, bool with_alpha);
  bool fail(const char* why) {
    error = why;
    return false;
  }
  // Row y counted from the bottom / from the top.
  BYTE* row(long y) {
    return dib.data() + sizeof(BITMAPINFOHEADER) + dib_stride(width) * static_cast<size_t>(y);
  }
  BYTE* row_top(long y) { return row(height - 1 - y); }
  BYTE* alpha_row_top(long y) {
    return alpha.data() + static_cast<size_t>(width) * static_cast<size_t>(height - 1 - y);
  }
};

// What an encoder reads: bottom-up 24-bit rows and the optional alpha plane.
struct Picture {
  const BYTE* bits = nullptr;  // row 0 = bottom
  size_t stride = 0;
  // Instead of bits: a source asked for each 24-bit row in turn, from the top, answering
  // the row (valid until the next call) or null when it cannot (the encoding then fails).
  // No alpha with a source. Only png_encode reads a picture this way.
  const BYTE* (*next_row)(void* source, long y) = nullptr;
  void* source = nullptr;
  const BYTE* alpha = nullptr;  // width bytes per row, bottom-up, or null
  long width = 0;
  long height = 0;
  long xdpi = 0;
  long ydpi = 0;
  int quality = 90;
  const BYTE* row_top(long y) const { return bits + stride * static_cast<size_t>(height - 1 - y); }
  const BYTE* alpha_row_top(long y) const {
    return alpha ? alpha + static_cast<size_t>(width) * static_cast<size_t>(height - 1 - y)
                 : nullptr;
  }
};

// Writes size bytes to a new file (replacing any); false, and no file left, when that
// fails.
bool write_whole_file(const char* filename, const BYTE* data, size_t size);

typedef bool (*SniffFn)(const BYTE* data, size_t size);
// frame: the 0-based frame wanted (still formats ignore it beyond checking it is 0 or
// answering frame 0).
typedef bool (*DecodeFn)(const BYTE* data, size_t size, long frame, Decoded& out);
typedef bool (*EncodeFn)(const Picture& in, CxMemFile& out);

struct Codec {
  DWORD format;
  const char* extensions;  // lower case, separated by '|'
  SniffFn sniff;
  DecodeFn decode;
  EncodeFn encode;
};

// The codec of a format code, or null.
const Codec* find_codec(DWORD format);
// The codec whose signature the bytes carry, or null.
const Codec* sniff_codec(const BYTE* data, size_t size);

// Per-format entry points (one source file each).
bool bmp_sniff(const BYTE* d, size_t n);
bool bmp_decode(const BYTE* d, size_t n, long frame, Decoded& out);
bool bmp_encode(const Picture& in, CxMemFile& out);
bool png_sniff(const BYTE* d, size_t n);
bool png_decode(const BYTE* d, size_t n, long frame, Decoded& out);
bool png_encode(const Picture& in, CxMemFile& out);
bool jpeg_sniff(const BYTE* d, size_t n);
bool jpeg_decode(const BYTE* d, size_t n, long frame, Decoded& out);
bool jpeg_encode(const Picture& in, CxMemFile& out);
bool gif_sniff(const BYTE* d, size_t n);
bool gif_decode(const BYTE* d, size_t n, long frame, Decoded& out);
// Every frame of a GIF in one pass: each composed frame is handed to the sink in file
// order (its own copy, num_frames not set); a sink answering false stops the decoding
// with a failure. `out` is the working canvas and ends with the frame count.
typedef std::function<bool(Decoded& frame)> FrameSink;
bool gif_decode_frames(const BYTE* d, size_t n, long frame, Decoded& out, const FrameSink* each);
bool gif_encode(const Picture& in, CxMemFile& out);
bool tiff_sniff(const BYTE* d, size_t n);
bool tiff_decode(const BYTE* d, size_t n, long frame, Decoded& out);
bool tiff_encode(const Picture& in, CxMemFile& out);

// Enhanced and Windows metafiles, played onto a bitmap (codec_metafile.cpp); no encoder.
bool metafile_sniff(const BYTE* d, size_t n);
// The metafile the bytes hold by their signature (EMF, or WMF converted to EMF): null when
// they claim none, are too large, or fail its checks; *claimed tells whether they claim one.
HENHMETAFILE metafile_from_bytes(const BYTE* d, size_t n, bool* claimed);
bool metafile_decode(const BYTE* d, size_t n, long frame, Decoded& out);

// Dots per inch from pels per metre and back, rounded; 0 stays 0.
inline long ppm_to_dpi(double ppm) {
  return ppm <= 0 ? 0 : static_cast<long>(ppm * 0.0254 + 0.5);
}
inline long dpi_to_ppm(long dpi) {
  return dpi <= 0 ? 0 : static_cast<long>(dpi / 0.0254 + 0.5);
}

}  // namespace ym_image

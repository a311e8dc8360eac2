/*
 * Keeps a picture as one 24-bit DIB, header and bottom-up rows in a single block, with an optional
 * separate plane of one alpha byte per pixel. Loading narrows from file to stream to memory
 * buffer, where the signature picks a codec from a table; saving runs back through that table into
 * memory before any file is opened. Decoding and turning build their result in a temporary and
 * swap it in at the end. Loading drops the old picture first, so a failed load leaves the image
 * empty, while a failed turn leaves the source as it was.
 */
#include "platform/image/ximage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/image/image_codecs_p.h"

namespace ym_image {

// The sides are tested before the product, and long long keeps the product of two accepted sides
// from wrapping where long has 32 bits.
bool size_ok(long long w, long long h) {
  return w >= 1 && h >= 1 && w <= CxImage::kMaxSide && h <= CxImage::kMaxSide &&
         w * h <= CxImage::kMaxPixels;
}

// Upper bound on the symbols LZW data of this length can expand to. Code number i takes the
// smallest width with 2^width >= i + 2, at most 12 bits, and yields at most i + 1 symbols. One
// byte holds codes of 1, 2, 2 and 3 bits, giving 1 + 2 + 3 + 4 = 10 symbols. After 4096 codes,
// every further 12 bits count as 4096 symbols.
double lzw_max_symbols(size_t bytes) {
  double bits = 8.0 * static_cast<double>(bytes);
  double symbols = 0.0;
  for (long i = 0; i < 4096; ++i) {
    int width = 1;
    while (width < 12 && (1L << width) < i + 2) ++width;
    if (bits < width) return symbols;
    bits -= width;
    symbols += static_cast<double>(i + 1);
  }
  return symbols + std::floor(bits / 12.0) * 4096.0;
}

// The positive height marks the rows as bottom-up. Both resolution fields stay 0 here, so whoever
// adopts the block has to set them afterwards.
static void fill_header(BITMAPINFOHEADER* h, long w, long ht) {
  std::memset(h, 0, sizeof(*h));
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = w;
  h->biHeight = ht;
  h->biPlanes = 1;
  h->biBitCount = 24;
  h->biCompression = BI_RGB;
  h->biSizeImage = static_cast<DWORD>(dib_stride(w) * static_cast<size_t>(ht));
}

// Gives black pixels and, on request, a fully opaque alpha plane. The limits are checked before
// any size is multiplied out, and width and height are set only once both buffers exist.
bool Decoded::allocate(long w, long h, bool with_alpha) {
  if (!size_ok(w, h)) return fail("image size over the limits");
  try {
    size_t bytes = sizeof(BITMAPINFOHEADER) + dib_stride(w) * static_cast<size_t>(h);
    dib.assign(bytes, 0);
    if (with_alpha)
      alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    else
      alpha.clear();
  } catch (const std::bad_alloc&) {
    dib.clear();
    alpha.clear();
    return fail("out of memory");
  }
  width = w;
  height = h;
  fill_header(reinterpret_cast<BITMAPINFOHEADER*>(dib.data()), w, h);
  return true;
}

// Sniffing follows the table order and the first match wins. Metafiles have no encoder, so Encode
// must test that pointer before calling it.
static const Codec kCodecs[] = {
    {CXIMAGE_FORMAT_BMP, "bmp|dib", bmp_sniff, bmp_decode, bmp_encode},
    {CXIMAGE_FORMAT_GIF, "gif", gif_sniff, gif_decode, gif_encode},
    {CXIMAGE_FORMAT_JPG, "jpg|jpeg|jpe", jpeg_sniff, jpeg_decode, jpeg_encode},
    {CXIMAGE_FORMAT_PNG, "png", png_sniff, png_decode, png_encode},
    {CXIMAGE_FORMAT_TIF, "tif|tiff", tiff_sniff, tiff_decode, tiff_encode},
    {CXIMAGE_FORMAT_WMF, "wmf|emf", metafile_sniff, metafile_decode, nullptr},
};

const Codec* find_codec(DWORD format) {
  for (const Codec& c : kCodecs)
    if (c.format == format) return &c;
  return nullptr;
}

const Codec* sniff_codec(const BYTE* data, size_t size) {
  for (const Codec& c : kCodecs)
    if (c.sniff(data, size)) return &c;
  return nullptr;
}

}  // namespace ym_image

using namespace ym_image;

// Highest format code defined; codes above it (and -1 as a DWORD) count as unknown.
static constexpr DWORD kLastFormat = CXIMAGE_FORMAT_MNG;

CxImage::CxImage(DWORD imagetype) : type_(imagetype) {}

// A constructor cannot answer false, so after a failed load the object is simply an image without
// pixels.
CxImage::CxImage(const char* filename, DWORD imagetype) : type_(imagetype) {
  Load(filename, imagetype);
}

CxImage::CxImage(BYTE* buffer, DWORD size, DWORD imagetype) : type_(imagetype) {
  Decode(buffer, size, imagetype);
}

CxImage::CxImage(const CxImage& src, bool copypixels, bool /*copyselection*/, bool copyalpha) {
  copy_from_(src, copypixels, copyalpha);
}

CxImage& CxImage::operator=(const CxImage& src) {
  if (this != &src) copy_from_(src, true, true);
  return *this;
}

CxImage::~CxImage() = default;

// Without copypixels the target gets a black picture of the same size under the source's header.
// The turning methods use this form to carry the settings over, then swap their own pixels in. If
// memory runs out, both buffers end up empty but the settings are still copied.
void CxImage::copy_from_(const CxImage& src, bool copypixels, bool copyalpha) {
  try {
    if (copypixels) {
      dib_ = src.dib_;
    } else if (src.IsValid()) {
      dib_.assign(src.dib_.size(), 0);
      std::memcpy(dib_.data(), src.dib_.data(), sizeof(BITMAPINFOHEADER));
    } else {
      dib_.clear();
    }
    if (copyalpha)
      alpha_ = src.alpha_;
    else
      alpha_.clear();
  } catch (const std::bad_alloc&) {
    dib_.clear();
    alpha_.clear();
    last_error_ = "out of memory";
  }
  type_ = src.type_;
  xdpi_ = src.xdpi_;
  ydpi_ = src.ydpi_;
  num_frames_ = src.num_frames_;
  frame_ = src.frame_;
  frame_delay_ = src.frame_delay_;
  trans_index_ = src.trans_index_;
  trans_color_ = src.trans_color_;
  jpeg_quality_ = src.jpeg_quality_;
}

// The pointer goes stale when dib_ is swapped, assigned or cleared, so it is fetched anew for each
// use.
BITMAPINFOHEADER* CxImage::head_() const {
  return dib_.empty() ? nullptr
                      : reinterpret_cast<BITMAPINFOHEADER*>(const_cast<BYTE*>(dib_.data()));
}

bool CxImage::fail_(const char* why) {
  last_error_ = why;
  return false;
}

// A failure also destroys the picture held before. On success the stored resolution is written
// after the swap, because the new header starts with zeros there.
bool CxImage::alloc_(long w, long h) {
  Decoded d;
  if (!d.allocate(w, h, false)) {
    Destroy();
    return fail_(d.error);
  }
  dib_.swap(d.dib);
  alpha_.clear();
  SetXDPI(xdpi_);
  SetYDPI(ydpi_);
  return true;
}

BYTE* CxImage::Create(DWORD dwWidth, DWORD dwHeight, DWORD /*wBpp*/, DWORD imagetype) {
  // A side that does not fit a signed 32-bit value becomes 0, which the size check refuses,
  // instead of turning negative. The requested depth is ignored; the picture has 24 bits per
  // pixel.
  if (!alloc_(static_cast<long>(dwWidth > 0x7fffffffu ? 0 : dwWidth),
              static_cast<long>(dwHeight > 0x7fffffffu ? 0 : dwHeight)))
    return nullptr;
  type_ = imagetype;
  last_error_ = "";
  return GetBits(0);
}

bool CxImage::Destroy() {
  dib_.clear();
  // clear alone keeps the capacity, so shrink_to_fit asks for the memory back. Type, resolution
  // and the other settings survive.
  dib_.shrink_to_fit();
  alpha_.clear();
  alpha_.shrink_to_fit();
  return true;
}

bool CxImage::DestroyFrames() {
  num_frames_ = 0;
  frame_delay_ = 0;
  return true;
}

DWORD CxImage::GetWidth() const {
  return head_() ? static_cast<DWORD>(head_()->biWidth) : 0;
}
DWORD CxImage::GetHeight() const {
  return head_() ? static_cast<DWORD>(head_()->biHeight) : 0;
}
WORD CxImage::GetBpp() const {
  return head_() ? 24 : 0;
}
DWORD CxImage::GetEffWidth() const {
  return head_() ? static_cast<DWORD>(dib_stride(head_()->biWidth)) : 0;
}
DWORD CxImage::GetSize() const {
  return static_cast<DWORD>(dib_.size());
}
void* CxImage::GetDIB() const {
  return head_();
}

// Row 0 is the bottom row. The pointer leads into dib_ itself, and a row outside the picture gives
// null.
BYTE* CxImage::GetBits(DWORD row) const {
  if (!head_() || row >= GetHeight()) return nullptr;
  return const_cast<BYTE*>(dib_.data()) + sizeof(BITMAPINFOHEADER) +
         static_cast<size_t>(GetEffWidth()) * row;
}

void CxImage::SetXDPI(long dpi) {
  // The value is kept in the member as well as the header, so a resolution set on an empty image
  // reaches the header when pixels are allocated.
  xdpi_ = dpi < 0 ? 0 : dpi;
  if (head_()) head_()->biXPelsPerMeter = dpi_to_ppm(xdpi_);
}

void CxImage::SetYDPI(long dpi) {
  ydpi_ = dpi < 0 ? 0 : dpi;
  if (head_()) head_()->biYPelsPerMeter = dpi_to_ppm(ydpi_);
}

// ---- Loading and saving -------------------------------------------------------------

bool CxImage::Load(const char* filename, DWORD imagetype) {
  Destroy();
  CxIOFile f;
  if (!filename || !f.Open(filename, "rb")) {
    // Decode resets this count itself, but it is not reached when the file fails to open.
    num_frames_ = 0;
    return fail_("cannot open the file");
  }
  return Decode(&f, imagetype);
}

bool CxImage::Decode(CxFile* file, DWORD imagetype) {
  Destroy();
  if (!file) return fail_("no stream");
  std::int64_t size = file->Size();
  std::int64_t pos = file->Tell();
  if (size < 0 || pos < 0 || pos > size) return fail_("cannot size the stream");
  // Decoding covers the bytes from the current position to the end: a stream of 1000 bytes
  // positioned at 200 gives the codec 800.
  size -= pos;
  if (size == 0) return fail_("empty file");
  if (size > kMaxFileBytes) return fail_("file too large");
  std::vector<BYTE> data;
  try {
    data.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return fail_("out of memory");
  }
  if (file->Read(data.data(), 1, data.size()) != data.size()) return fail_("read error");
  return Decode(data.data(), static_cast<DWORD>(data.size()), imagetype);
}

bool CxImage::Decode(const BYTE* buffer, DWORD size, DWORD imagetype) {
  // The old pixels are released before the input is read, so buffer must not point into this
  // image.
  Destroy();
  num_frames_ = 0;
  frame_delay_ = 0;
  if (!buffer || size == 0) return fail_("empty buffer");
  const Codec* codec = nullptr;
  // The format is a hint. A defined format without a codec fails at once, but when its codec does
  // not recognise the bytes all codecs are tried: a JPEG loaded as BMP decodes, and type_ becomes
  // JPG.
  if (imagetype != CXIMAGE_FORMAT_UNKNOWN && imagetype <= kLastFormat) {
    codec = find_codec(imagetype);
    if (!codec) return fail_("no codec for this format");
    if (!codec->sniff(buffer, size)) codec = sniff_codec(buffer, size);
  } else {
    codec = sniff_codec(buffer, size);
  }
  if (!codec) return fail_("unknown image format");
  Decoded d;
  bool ok = codec->decode(buffer, size, frame_, d);
  // A decoder that reports success without pixels counts as failed, and an empty message is
  // replaced by a general one.
  if (!ok || d.dib.empty()) return fail_(*d.error ? d.error : "cannot decode the image");
  dib_.swap(d.dib);
  alpha_.swap(d.alpha);
  type_ = codec->format;
  num_frames_ = d.num_frames;
  frame_delay_ = d.delay;
  // These must follow the swap, since they write into the header of whichever block is current.
  SetXDPI(d.xdpi);
  SetYDPI(d.ydpi);
  last_error_ = "";
  return true;
}

bool CxImage::DecodeFrames(const BYTE* buffer, DWORD size, std::vector<CxImage>& frames,
                           unsigned long long max_bytes) {
  frames.clear();
  if (!buffer || size == 0 || !gif_sniff(buffer, size)) return false;
  unsigned long long used = 0;
  FrameSink sink = [&](Decoded& d) {
    // The frame is counted before it is stored. With a limit of 1,000,000 bytes and frames of
    // 400,000, the third brings the total to 1,200,000 and is refused.
    used += d.dib.size() + d.alpha.size();
    if (used > max_bytes) return false;
    try {
      frames.emplace_back(CXIMAGE_FORMAT_GIF);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // The reference is valid only until the next emplace_back, which may move the vector's
    // elements. Buffers are swapped, not copied, which leaves the decoder's frame empty.
    CxImage& f = frames.back();
    f.dib_.swap(d.dib);
    f.alpha_.swap(d.alpha);
    f.frame_delay_ = d.delay;
    f.frame_ = static_cast<long>(frames.size() - 1);
    return true;
  };
  Decoded canvas;
  if (!gif_decode_frames(buffer, size, 0, canvas, &sink) || frames.empty()) {
    frames.clear();
    return false;
  }
  // The total is taken from canvas after decoding has ended, so the frames receive it in a second
  // pass.
  for (CxImage& f : frames) f.num_frames_ = canvas.num_frames;
  return true;
}

bool CxImage::LoadFrames(const char* filename, std::vector<CxImage>& frames,
                         unsigned long long max_bytes) {
  frames.clear();
  CxIOFile f;
  if (!filename || !f.Open(filename, "rb")) return false;
  std::int64_t size = f.Size();
  // This covers an empty file as well as the -1 of a file that cannot be measured.
  if (size <= 0 || size > kMaxFileBytes) return false;
  std::vector<BYTE> data;
  try {
    data.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (f.Read(data.data(), 1, data.size()) != data.size()) return false;
  return DecodeFrames(data.data(), static_cast<DWORD>(data.size()), frames, max_bytes);
}

bool CxImage::Encode(CxFile* file, DWORD imagetype) {
  if (!file) return fail_("no stream");
  BYTE* buf = nullptr;
  long size = 0;
  // Encoding into memory first means that a picture that cannot be encoded writes nothing to the
  // stream.
  if (!Encode(buf, size, imagetype)) return false;
  bool ok = file->Write(buf, 1, static_cast<size_t>(size)) == static_cast<size_t>(size);
  std::free(buf);
  return ok ? true : fail_("write error");
}

bool CxImage::Encode(BYTE*& buffer, long& size, DWORD imagetype) {
  // On success the caller owns the buffer and must release it with std::free; on failure it gets
  // null and size 0.
  buffer = nullptr;
  size = 0;
  if (!IsValid()) return fail_("empty image");
  const Codec* codec = find_codec(imagetype);
  if (!codec || !codec->encode) return fail_("no encoder for this format");
  Picture p;
  // The encoder gets a pointer to the live pixels, not a copy, so the image must not change during
  // the call.
  p.bits = GetBits(0);
  p.stride = GetEffWidth();
  p.alpha = AlphaGetPointer();
  p.width = static_cast<long>(GetWidth());
  p.height = static_cast<long>(GetHeight());
  p.xdpi = xdpi_;
  p.ydpi = ydpi_;
  p.quality = jpeg_quality_;
  CxMemFile mem;
  // The stream's own error flag is checked too, which catches a failed memory write that the
  // encoder did not report.
  if (!codec->encode(p, mem) || mem.Error()) return fail_("cannot encode the image");
  // The size has to be read before the buffer is detached, because detaching resets it to 0.
  size = static_cast<long>(mem.Size());
  buffer = mem.GetBuffer(true);
  if (!buffer) {
    size = 0;
    return fail_("out of memory");
  }
  return true;
}

bool ym_image::write_whole_file(const char* filename, const BYTE* data, size_t size) {
  CxIOFile f;
  bool ok = f.Open(filename, "wb");
  if (ok) ok = f.Write(data, 1, size) == size;
  // stdio may hold back data until fclose, so a full disk can show up only here; the result of
  // closing counts as much as that of writing.
  if (!f.Close()) ok = false;
  if (!ok) std::remove(filename);
  return ok;
}

bool CxImage::Save(const char* filename, DWORD imagetype) {
  if (!filename) return fail_("no file name");
  BYTE* buf = nullptr;
  long size = 0;
  // An encoding failure returns before the file is opened, so an existing file of that name keeps
  // its contents.
  if (!Encode(buf, size, imagetype)) return false;
  const bool ok = ym_image::write_whole_file(filename, buf, static_cast<size_t>(size));
  std::free(buf);
  return ok ? true : fail_("cannot write the file");
}

// ---- Pixels -------------------------------------------------------------------------

RGBQUAD CxImage::GetPixelColor(long x, long y, bool bGetAlpha) const {
  RGBQUAD c{0, 0, 0, 0};
  if (!head_() || x < 0 || y < 0 || x >= static_cast<long>(GetWidth()) ||
      y >= static_cast<long>(GetHeight()))
    return c;
  const BYTE* p = GetBits(static_cast<DWORD>(y)) + 3 * x;
  c.rgbBlue = p[0];
  c.rgbGreen = p[1];
  c.rgbRed = p[2];
  // Without an alpha plane rgbReserved stays 0, whereas AlphaGet answers 255 for the same pixel.
  if (bGetAlpha && !alpha_.empty()) c.rgbReserved = alpha_[static_cast<size_t>(y) * GetWidth() + x];
  return c;
}

// The pixels are stored as direct colour with no palette, so there is no index to report.
BYTE CxImage::GetPixelIndex(long, long) const {
  return 0;
}

void CxImage::SetPixelColor(long x, long y, RGBQUAD c, bool bSetAlpha) {
  if (!head_() || x < 0 || y < 0 || x >= static_cast<long>(GetWidth()) ||
      y >= static_cast<long>(GetHeight()))
    return;
  BYTE* p = GetBits(static_cast<DWORD>(y)) + 3 * x;
  p[0] = c.rgbBlue;
  p[1] = c.rgbGreen;
  p[2] = c.rgbRed;
  // The first alpha write creates the plane at 255, leaving the other pixels opaque. If that
  // allocation fails the colour has still been set.
  if (bSetAlpha && (AlphaIsValid() || AlphaCreate()))
    alpha_[static_cast<size_t>(y) * GetWidth() + x] = c.rgbReserved;
}

void CxImage::SetPixelColor(long x, long y, COLORREF cr) {
  // RGBQUAD starts with blue while COLORREF keeps red in its low byte, so the channels are picked
  // out one by one.
  RGBQUAD c{GetBValue(cr), GetGValue(cr), GetRValue(cr), 0};
  SetPixelColor(x, y, c, false);
}

void CxImage::DrawLine(int StartX, int EndX, int StartY, int EndY, COLORREF cr) {
  if (!head_()) return;
  const long w = static_cast<long>(GetWidth()), h = static_cast<long>(GetHeight());
  // Clip the segment to the picture box (Liang-Barsky) in doubles, then walk it with
  // Bresenham from the rounded clipped ends, so far-away ends cost nothing.
  double x0 = StartX, y0 = StartY, x1 = EndX, y1 = EndY;
  // t0 and t1 bound the visible part of the segment as fractions of its length. In a picture 10
  // wide, a horizontal line from x = -5 to 15 gets t0 = 5/20 = 0.25 and t1 = 14/20 = 0.7, so it is
  // drawn from 0 to 9.
  double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, (w - 1) - x0, y0, (h - 1) - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so it is either wholly outside it or not limited by
    // it. A single point passes through here for all four edges, which also avoids dividing by
    // zero.
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    double r = q[i] / p[i];
    // A negative p means the segment enters across this edge and can only raise t0; a positive one
    // means it leaves and can only lower t1. Once the two cross, nothing is visible.
    if (p[i] < 0) {
      if (r > t1) return;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return;
      if (r < t1) t1 = r;
    }
  }
  long ax = std::lround(x0 + t0 * dx), ay = std::lround(y0 + t0 * dy);
  long bx = std::lround(x0 + t1 * dx), by = std::lround(y0 + t1 * dy);
  long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  long ddx = std::labs(bx - ax), ddy = -std::labs(by - ay), err = ddx + ddy;
  for (;;) {
    // Line coordinates count y from the top and rows count from the bottom: in a picture 100 high,
    // y = 0 lands in row 99.
    SetPixelColor(ax, h - 1 - ay, cr);
    // Testing after the pixel is set draws the end point too, and gives one pixel when both ends
    // coincide.
    if (ax == bx && ay == by) break;
    // ddy is zero or negative, so err balances the two directions. Both tests use the e2 taken
    // before either update, and both may pass in one round, which makes a diagonal step.
    long e2 = 2 * err;
    if (e2 >= ddy) {
      err += ddy;
      ax += sx;
    }
    if (e2 <= ddx) {
      err += ddx;
      ay += sy;
    }
  }
}

void CxImage::Clear(BYTE bval) {
  // The fill takes in any row padding and gives all three channels the same value, so the result
  // is a shade of grey. Alpha is left alone.
  if (head_())
    std::memset(dib_.data() + sizeof(BITMAPINFOHEADER), bval,
                dib_.size() - sizeof(BITMAPINFOHEADER));
}

// ---- Alpha ----------------------------------------------------------------------------

bool CxImage::AlphaCreate() {
  if (!head_()) return false;
  // An existing plane is kept with its values, so calling this again does no harm.
  if (!alpha_.empty()) return true;
  try {
    alpha_.assign(static_cast<size_t>(GetWidth()) * GetHeight(), 255);
  } catch (const std::bad_alloc&) {
    return fail_("out of memory");
  }
  return true;
}

void CxImage::AlphaSet(BYTE level) {
  if (AlphaCreate()) std::memset(alpha_.data(), level, alpha_.size());
}

BYTE CxImage::AlphaGet(long x, long y) const {
  if (!head_() || x < 0 || y < 0 || x >= static_cast<long>(GetWidth()) ||
      y >= static_cast<long>(GetHeight()))
    return 0;
  // A picture without a plane reads as opaque, while a point outside the picture reads as 0.
  return alpha_.empty() ? 255 : alpha_[static_cast<size_t>(y) * GetWidth() + x];
}

// ---- Turning ----------------------------------------------------------------------------

// quarters: 1 = counter-clockwise, 3 = clockwise, 2 = half turn. Rows are bottom-up, so
// with (x, y) the source pixel and y up, a counter-clockwise turn sends it to
// (h - 1 - y, x) in a picture of size h x w.
bool CxImage::rotate_quarter_(int quarters, CxImage* iDst) {
  if (!head_()) return fail_("empty image");
  const long w = static_cast<long>(GetWidth()), h = static_cast<long>(GetHeight());
  const long nw = quarters == 2 ? w : h, nh = quarters == 2 ? h : w;
  Decoded d;
  // The turn goes into a separate buffer because the source is read until the last pixel, even
  // when the result replaces it.
  if (!d.allocate(nw, nh, AlphaIsValid())) return fail_(d.error);
  for (long y = 0; y < h; ++y) {
    const BYTE* src = GetBits(static_cast<DWORD>(y));
    for (long x = 0; x < w; ++x) {
      long nx, ny;
      // In a picture 3 wide and 2 high, the bottom-left pixel (0, 0) goes to (1, 0), the
      // bottom-right of the 2 by 3 result. The clockwise case sends it to (0, 2), the top-left.
      if (quarters == 1) {
        nx = h - 1 - y;
        ny = x;
      } else if (quarters == 3) {
        nx = y;
        ny = w - 1 - x;
      } else {
        nx = w - 1 - x;
        ny = h - 1 - y;
      }
      BYTE* dst = d.row(ny) + 3 * nx;
      dst[0] = src[3 * x];
      dst[1] = src[3 * x + 1];
      dst[2] = src[3 * x + 2];
      if (!alpha_.empty())
        d.alpha[static_cast<size_t>(ny) * nw + nx] = alpha_[static_cast<size_t>(y) * w + x];
    }
  }
  CxImage* out = iDst ? iDst : this;
  // Only the settings matter here; the black pixels this creates are replaced by the swap.
  if (iDst) iDst->copy_from_(*this, false, false);
  out->dib_.swap(d.dib);
  out->alpha_.swap(d.alpha);
  // The resolution turns with the picture.
  long xd = xdpi_, yd = ydpi_;
  if (quarters != 2) std::swap(xd, yd);
  out->SetXDPI(xd);
  out->SetYDPI(yd);
  return true;
}

bool CxImage::RotateLeft(CxImage* iDst) {
  return rotate_quarter_(1, iDst);
}
bool CxImage::RotateRight(CxImage* iDst) {
  return rotate_quarter_(3, iDst);
}
bool CxImage::Rotate180(CxImage* iDst) {
  return rotate_quarter_(2, iDst);
}

bool CxImage::Rotate(float angle, CxImage* iDst) {
  return Rotate2(angle, iDst, IM_NEAREST_NEIGHBOUR, OM_BACKGROUND, nullptr, true, false);
}

bool CxImage::Rotate2(float angle, CxImage* iDst, InterpolationMethod inMethod,
                      OverflowMethod ofMethod, RGBQUAD* replColor, bool const optimizeRightAngles,
                      bool const bKeepOriginalSize) {
  if (!head_()) return fail_("empty image");
  if (!std::isfinite(angle)) return fail_("angle is not a number");
  // fmod keeps the sign, so negative angles are lifted into the range from 0: -90 becomes 270,
  // which is a clockwise quarter turn. Positive angles turn counter-clockwise.
  double a = std::fmod(static_cast<double>(angle), 360.0);
  if (a < 0) a += 360.0;
  // Exact right angles move whole pixels without resampling. This is skipped when the size must
  // stay, since a quarter turn swaps the sides.
  if (optimizeRightAngles && !bKeepOriginalSize) {
    if (a == 0.0) {
      if (iDst) *iDst = *this;
      return true;
    }
    if (a == 90.0) return RotateLeft(iDst);
    if (a == 180.0) return Rotate180(iDst);
    if (a == 270.0) return RotateRight(iDst);
  }
  const double rad = a * 3.14159265358979323846 / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const long w = static_cast<long>(GetWidth()), h = static_cast<long>(GetHeight());
  long nw = w, nh = h;
  if (!bKeepOriginalSize) {
    // Bounding box of the turned rectangle; a tiny tolerance keeps exact sizes from
    // growing by one through rounding.
    double bw = std::fabs(w * c) + std::fabs(h * s), bh = std::fabs(w * s) + std::fabs(h * c);
    // For 100 by 50 at 90 degrees without the shortcut, the cosine is not quite 0 and the width
    // comes out just above 50; ceil alone would give 51.
    nw = static_cast<long>(std::ceil(bw - 1e-6));
    nh = static_cast<long>(std::ceil(bh - 1e-6));
    if (nw < 1) nw = 1;
    if (nh < 1) nh = 1;
  }
  // Transparent corners need a plane even if the source has none; source pixels then count as 255.
  bool want_alpha = AlphaIsValid() || ofMethod == OM_TRANSPARENT;
  Decoded d;
  if (!size_ok(nw, nh) || !d.allocate(nw, nh, want_alpha))
    return fail_("rotated image over the limits");
  // OM_COLOR fills with the given colour, or opaque black if there is none. The other methods fill
  // with trans_color_ at alpha 0.
  RGBQUAD bg = ofMethod == OM_COLOR ? (replColor ? *replColor : RGBQUAD{0, 0, 0, 0}) : trans_color_;
  BYTE bg_alpha = ofMethod == OM_COLOR ? (replColor ? replColor->rgbReserved : 255) : 0;
  // Centres in pixel-centre coordinates, y up (row 0 at the bottom).
  const double scx = (w - 1) / 2.0, scy = (h - 1) / 2.0, dcx = (nw - 1) / 2.0, dcy = (nh - 1) / 2.0;
  // Walking the destination and looking each pixel up in the source leaves no holes, which pushing
  // source pixels forward could.
  for (long y = 0; y < nh; ++y) {
    BYTE* dst = d.row(y);
    for (long x = 0; x < nw; ++x) {
      // Inverse turn: destination point back into the source.
      double rx = x - dcx, ry = y - dcy;
      // This rotates by the opposite angle. For a 3 by 3 picture at 90 degrees, destination (2, 1)
      // has rx = 1 and ry = 0 and reads source (1, 0): the bottom middle moves to the right.
      double sx = rx * c + ry * s + scx, sy = -rx * s + ry * c + scy;
      double r = 0, g = 0, b = 0, al = 0;
      bool inside;
      if (inMethod == IM_NEAREST_NEIGHBOUR) {
        long ix = std::lround(sx), iy = std::lround(sy);
        inside = ix >= 0 && iy >= 0 && ix < w && iy < h;
        if (inside) {
          RGBQUAD q = GetPixelColor(ix, iy, false);
          r = q.rgbRed, g = q.rgbGreen, b = q.rgbBlue, al = AlphaGet(ix, iy);
        }
      } else {
        // A pixel reaches half a unit around its centre, so the picture extends from -0.5 to w -
        // 0.5. Every method except nearest neighbour is sampled by the bilinear blend below.
        inside = sx > -0.5 && sy > -0.5 && sx < w - 0.5 && sy < h - 0.5;
        if (inside) {
          // Clamping makes the outer half pixel repeat the border colour and keeps all four reads
          // inside the picture.
          double fx = std::clamp(sx, 0.0, static_cast<double>(w - 1));
          double fy = std::clamp(sy, 0.0, static_cast<double>(h - 1));
          long x0 = static_cast<long>(fx), y0 = static_cast<long>(fy);
          long x1 = x0 + 1 < w ? x0 + 1 : x0, y1 = y0 + 1 < h ? y0 + 1 : y0;
          double tx = fx - x0, ty = fy - y0;
          const long xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
          // The weights add up to 1: tx = 0.25 and ty = 0.5 give 0.375, 0.125, 0.375 and 0.125.
          const double ws[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
          for (int k = 0; k < 4; ++k) {
            RGBQUAD q = GetPixelColor(xs[k], ys[k], false);
            r += ws[k] * q.rgbRed;
            g += ws[k] * q.rgbGreen;
            b += ws[k] * q.rgbBlue;
            al += ws[k] * AlphaGet(xs[k], ys[k]);
          }
        }
      }
      if (inside) {
        // The cast cuts off the fraction, so adding 0.5 rounds to the nearest value.
        dst[3 * x] = static_cast<BYTE>(b + 0.5);
        dst[3 * x + 1] = static_cast<BYTE>(g + 0.5);
        dst[3 * x + 2] = static_cast<BYTE>(r + 0.5);
        if (want_alpha) d.alpha[static_cast<size_t>(y) * nw + x] = static_cast<BYTE>(al + 0.5);
      } else {
        dst[3 * x] = bg.rgbBlue;
        dst[3 * x + 1] = bg.rgbGreen;
        dst[3 * x + 2] = bg.rgbRed;
        if (want_alpha) d.alpha[static_cast<size_t>(y) * nw + x] = bg_alpha;
      }
    }
  }
  CxImage* out = iDst ? iDst : this;
  if (iDst) iDst->copy_from_(*this, false, false);
  out->dib_.swap(d.dib);
  out->alpha_.swap(d.alpha);
  // The new header has no resolution yet, so it is written even though the values do not change.
  out->SetXDPI(xdpi_);
  out->SetYDPI(ydpi_);
  return true;
}

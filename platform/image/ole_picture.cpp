/*
 * Serves a memory block as a stream and turns its bytes into a picture that holds either a
 * metafile or a decoded bitmap, then measures and draws that picture. CreateStreamOnHGlobal keeps
 * the block locked for the stream's life, and OleLoadPicture reads straight from it. The two kinds
 * of picture share one interface measured in HIMETRIC: a metafile answers from its frame, a bitmap
 * converts its pixels at a fixed resolution. Stream and picture are reference counted and delete
 * themselves at the last Release.
 */
#include "platform/image/ole_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/image/image_codecs_p.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile.h"

const YM_IID IID_IPicture{"IPicture"};

namespace {

// HIMETRIC units per inch, and the resolution pictures are measured at.
constexpr double kHimetricPerInch = 2540.0;
constexpr double kPictureDpi = 96.0;

long pixels_to_himetric(long pixels) {
  return static_cast<long>(std::lround(pixels * kHimetricPerInch / kPictureDpi));
}

// One pixel is about 26.46 HIMETRIC, so the rounding in pixels_to_himetric is undone here: 100
// pixels give 2646, and 2646 gives 100 again. Render relies on this to recognise the whole picture
// from the sizes get_Width and get_Height answered.
long himetric_to_pixels(long himetric) {
  return static_cast<long>(std::lround(himetric * kPictureDpi / kHimetricPerInch));
}

}  // namespace

// ---- stream --------------------------------------------------------------------------------

IStream::~IStream() {
  // Undoes the lock taken in CreateStreamOnHGlobal, before the block is freed. Without
  // delete_on_release the block stays the caller's.
  if (memory_) {
    GlobalUnlock(memory_);
    if (delete_on_release_) GlobalFree(memory_);
  }
}

unsigned long IStream::AddRef() {
  return ++refs_;
}

unsigned long IStream::Release() {
  // The count is copied first, since refs_ is gone once the object has deleted itself.
  const unsigned long left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL delete_on_release, IStream** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!memory) return E_INVALIDARG;
  const std::size_t size = GlobalSize(memory);
  void* data = GlobalLock(memory);
  if (!data) return E_INVALIDARG;
  auto* s = new (std::nothrow) IStream();
  if (!s) {
    GlobalUnlock(memory);
    return E_OUTOFMEMORY;
  }
  // The stream takes the block only here, when nothing more can fail; after an error the caller
  // still owns it, whatever delete_on_release says.
  s->memory_ = memory;
  s->delete_on_release_ = delete_on_release != 0;
  s->data_ = static_cast<const BYTE*>(data);
  s->size_ = size;
  *out = s;
  return S_OK;
}

// ---- picture -------------------------------------------------------------------------------

IPicture::~IPicture() {
  if (metafile_) DeleteEnhMetaFile(metafile_);
}

unsigned long IPicture::AddRef() {
  return ++refs_;
}

unsigned long IPicture::Release() {
  const unsigned long left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT IPicture::get_Width(OLE_XSIZE_HIMETRIC* width) const {
  if (!width) return E_POINTER;
  // The frame is already in HIMETRIC, so its extent needs no conversion.
  if (metafile_) {
    *width = static_cast<long>(frame_.right) - frame_.left;
    return S_OK;
  }
  *width = pixels_to_himetric(static_cast<long>(bitmap_.GetWidth()));
  return S_OK;
}

HRESULT IPicture::get_Height(OLE_YSIZE_HIMETRIC* height) const {
  if (!height) return E_POINTER;
  if (metafile_) {
    *height = static_cast<long>(frame_.bottom) - frame_.top;
    return S_OK;
  }
  *height = pixels_to_himetric(static_cast<long>(bitmap_.GetHeight()));
  return S_OK;
}

HRESULT IPicture::Render(HDC hdc, long x, long y, long cx, long cy, OLE_XPOS_HIMETRIC xsrc,
                         OLE_YPOS_HIMETRIC ysrc, OLE_XSIZE_HIMETRIC cxsrc, OLE_YSIZE_HIMETRIC cysrc,
                         const RECT*) {
  if (hdc && metafile_) return render_metafile(hdc, x, y, cx, cy, xsrc, ysrc, cxsrc, cysrc);
  if (!hdc || !bitmap_.IsValid()) return E_FAIL;
  const long w = static_cast<long>(bitmap_.GetWidth());
  const long h = static_cast<long>(bitmap_.GetHeight());
  // The source part in pixels, y from the bottom as HIMETRIC counts it.
  long sx = himetric_to_pixels(xsrc), sy = himetric_to_pixels(ysrc);
  long sw = himetric_to_pixels(cxsrc), sh = himetric_to_pixels(cysrc);
  // The part must lie wholly inside the bitmap, as the row copy below does no clipping. A zero or
  // negative source extent is refused, not taken as a flip.
  if (sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > w || sy + sh > h) return E_INVALIDARG;
  // Device coordinates beyond a billion pixels are clamped (they lie far off any device).
  auto clamp = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
  };
  // Summed as long long, because x + cx could overflow a 32-bit long.
  const long long x1 = static_cast<long long>(x) + cx, y1 = static_cast<long long>(y) + cy;
  // Orders the corners: x = 100 with cx = -40 gives left 60 and right 100.
  RECT dest{clamp(std::min<long long>(x, x1)), clamp(std::min<long long>(y, y1)),
            clamp(std::max<long long>(x, x1)), clamp(std::max<long long>(y, y1))};
  // A negative cx or cy turns nothing over: the picture stays upright in the rectangle.
  if (sx == 0 && sy == 0 && sw == w && sh == h) return bitmap_.Draw2(hdc, dest) ? S_OK : E_FAIL;
  CxImage part;
  if (!part.Create(static_cast<DWORD>(sw), static_cast<DWORD>(sh), 24)) return E_OUTOFMEMORY;
  // Draw2 gets only a destination, so the part is cut out into its own bitmap. Both count rows
  // from the bottom, at 3 bytes a pixel.
  for (long r = 0; r < sh; ++r)
    std::memcpy(part.GetBits(static_cast<DWORD>(r)),
                bitmap_.GetBits(static_cast<DWORD>(sy + r)) + 3 * sx, static_cast<size_t>(3 * sw));
  return part.Draw2(hdc, dest) ? S_OK : E_FAIL;
}

HRESULT IPicture::render_metafile(HDC hdc, long x, long y, long cx, long cy, long xsrc, long ysrc,
                                  long cxsrc, long cysrc) const {
  const long w = static_cast<long>(frame_.right) - frame_.left;
  const long h = static_cast<long>(frame_.bottom) - frame_.top;
  // A metafile is played only whole; the source must equal the frame's extent exactly, with no
  // rounding allowance.
  if (xsrc != 0 || ysrc != 0 || cxsrc != w || cysrc != h) return E_INVALIDARG;
  auto clamp = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
  };
  const long long x1 = static_cast<long long>(x) + cx, y1 = static_cast<long long>(y) + cy;
  // Upright whatever the signs of cx and cy, as a bitmap is.
  const RECT dest{clamp(std::min<long long>(x, x1)), clamp(std::min<long long>(y, y1)),
                  clamp(std::max<long long>(x, x1)), clamp(std::max<long long>(y, y1))};
  return PlayEnhMetaFile(hdc, metafile_, &dest) ? S_OK : E_FAIL;
}

HRESULT OleLoadPicture(IStream* stream, long size, BOOL, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!stream) return E_POINTER;
  // Compares addresses, not contents: only the IID_IPicture object itself matches, a copy of it
  // does not.
  if (&riid != &IID_IPicture) return E_NOINTERFACE;
  std::size_t n = stream->size();
  // A size of zero or less, or beyond the stream, means all of its bytes.
  if (size > 0 && static_cast<std::size_t>(size) < n) n = static_cast<std::size_t>(size);
  if (n == 0 || n > static_cast<std::size_t>(CxImage::kMaxFileBytes)) return E_FAIL;
  auto* pic = new (std::nothrow) IPicture();
  if (!pic) return E_OUTOFMEMORY;
  bool claimed = false;
  if (HENHMETAFILE emf = ym_image::metafile_from_bytes(stream->data(), n, &claimed)) {
    // Handed over before the frame is checked, so that the Release below also deletes the
    // metafile.
    pic->metafile_ = emf;
    RECT frame{};
    if (!ym_win::metafile_frame(emf, &frame) || frame.right <= frame.left ||
        frame.bottom <= frame.top) {
      pic->Release();  // a picture of no size is no picture
      return E_FAIL;
    }
    pic->frame_ = frame;
    *out = pic;
    return S_OK;
  }
  // Bytes that claim to be a metafile but fail its checks are not tried as a bitmap.
  if (claimed) {
    pic->Release();
    return E_FAIL;
  }
  if (!pic->bitmap_.Decode(stream->data(), static_cast<DWORD>(n), CXIMAGE_FORMAT_UNKNOWN)) {
    pic->Release();
    return E_FAIL;
  }
  *out = pic;
  return S_OK;
}

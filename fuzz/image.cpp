// Decodes arbitrary bytes as one image format through CxImage (or, for the detect target,
// with the format left to the signature) and checks the promises of a decoded picture:
// within the size limits, the DIB as large as its header says, pixels readable.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/image/ximage.h"

namespace {

#if defined(FUZZ_IMAGE_BMP)
constexpr DWORD kType = CXIMAGE_FORMAT_BMP;
#elif defined(FUZZ_IMAGE_PNG)
constexpr DWORD kType = CXIMAGE_FORMAT_PNG;
#elif defined(FUZZ_IMAGE_JPG)
constexpr DWORD kType = CXIMAGE_FORMAT_JPG;
#elif defined(FUZZ_IMAGE_GIF)
constexpr DWORD kType = CXIMAGE_FORMAT_GIF;
#elif defined(FUZZ_IMAGE_TIF)
constexpr DWORD kType = CXIMAGE_FORMAT_TIF;
#else
constexpr DWORD kType = CXIMAGE_FORMAT_UNKNOWN;
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CxImage img;
  // The last byte picks the frame of an animation or page file, as a host may ask for one.
  if (size > 0 && (kType == CXIMAGE_FORMAT_GIF || kType == CXIMAGE_FORMAT_TIF ||
                   kType == CXIMAGE_FORMAT_UNKNOWN)) {
    img.SetFrame(data[size - 1] & 3);
  }
  const bool ok = img.Decode(data, static_cast<DWORD>(size), kType);
  FUZZ_CHECK(ok == img.IsValid(), "Decode answered %d, IsValid %d", ok, img.IsValid());
  if (!ok) {
    FUZZ_CHECK(img.GetWidth() == 0 && img.GetHeight() == 0 && img.GetSize() == 0,
               "a failed decode left %ux%u", img.GetWidth(), img.GetHeight());
    return 0;
  }
  const long long w = img.GetWidth();
  const long long h = img.GetHeight();
  FUZZ_CHECK(w > 0 && h > 0 && w <= CxImage::kMaxSide && h <= CxImage::kMaxSide &&
                 w * h <= CxImage::kMaxPixels,
             "decoded size %lldx%lld", w, h);
  FUZZ_CHECK(img.GetBpp() == 24, "bpp %u", img.GetBpp());
  FUZZ_CHECK(img.GetEffWidth() == ((w * 3 + 3) & ~3LL), "row bytes %u for width %lld",
             img.GetEffWidth(), w);
  FUZZ_CHECK(img.GetSize() == 40 + img.GetEffWidth() * h, "DIB bytes %u", img.GetSize());
  // Touch the corners and the last row so that a short allocation shows under ASan.
  (void)img.GetPixelColor(0, 0);
  (void)img.GetPixelColor(static_cast<long>(w - 1), static_cast<long>(h - 1));
  const BYTE* last = img.GetBits(static_cast<DWORD>(h - 1));
  FUZZ_CHECK(last != nullptr, "no last row");
  volatile BYTE sink = last[img.GetEffWidth() - 1];
  (void)sink;
  if (img.AlphaIsValid()) {
    (void)img.GetPixelColor(static_cast<long>(w - 1), static_cast<long>(h - 1), true);
  }
  FUZZ_CHECK(img.GetNumFrames() >= 1, "frames %ld", img.GetNumFrames());
  return 0;
}

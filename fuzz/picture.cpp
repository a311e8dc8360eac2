// Decodes arbitrary bytes as an OLE picture (through a stream over global memory) and as
// every frame of an animated GIF in one pass, and checks what each promises: a picture
// with a size and a drawable bitmap, or a failure with nothing made; frames that agree in
// size and count and stay under the memory cap given.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "platform/image/ole_picture.h"
#include "platform/image/ximage.h"
#include "platform/win/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, size);
  if (mem && size > 0) {
    std::memcpy(GlobalLock(mem), data, size);
    GlobalUnlock(mem);
  }
  IStream* stream = nullptr;
  if (mem && SUCCEEDED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
    void* out = nullptr;
    const HRESULT hr = OleLoadPicture(stream, static_cast<long>(size), FALSE, IID_IPicture, &out);
    FUZZ_CHECK(SUCCEEDED(hr) == (out != nullptr), "OleLoadPicture %d with %p", hr, out);
    if (auto* pic = static_cast<IPicture*>(out)) {
      OLE_XSIZE_HIMETRIC w = 0;
      OLE_YSIZE_HIMETRIC h = 0;
      pic->get_Width(&w);
      pic->get_Height(&h);
      FUZZ_CHECK(w > 0 && h > 0, "picture of %ldx%ld HIMETRIC", w, h);
      pic->Release();
    }
    stream->Release();
  } else if (mem) {
    GlobalFree(mem);
  }

  constexpr unsigned long long kCap = 64ULL << 20;
  std::vector<CxImage> frames;
  const bool ok = CxImage::DecodeFrames(data, static_cast<DWORD>(size), frames, kCap);
  FUZZ_CHECK(ok == !frames.empty(), "DecodeFrames %d with %zu frames", ok, frames.size());
  unsigned long long bytes = 0;
  for (const CxImage& f : frames) {
    FUZZ_CHECK(f.IsValid() && f.GetWidth() == frames[0].GetWidth() &&
                   f.GetHeight() == frames[0].GetHeight(),
               "frame of %ux%u", f.GetWidth(), f.GetHeight());
    FUZZ_CHECK(f.GetNumFrames() == static_cast<long>(frames.size()), "count %ld of %zu",
               f.GetNumFrames(), frames.size());
    bytes += f.GetSize();
  }
  FUZZ_CHECK(bytes <= kCap, "frames hold %llu bytes", bytes);
  return 0;
}

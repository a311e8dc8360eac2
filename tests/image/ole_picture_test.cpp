// OLE pictures over the codecs and the one-pass GIF frame decoder: sizes in HIMETRIC,
// streams over global memory, and mutated files that must fail cleanly or decode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/image/ole_picture.h"
#include "platform/image/ximage.h"
#include "platform/win/kernel.h"
#include "tests/image/support_image.h"

namespace {

std::vector<BYTE> encode(DWORD format, long w, long h) {
  CxImage img = image_test::make_pattern(w, h);
  BYTE* buf = nullptr;
  long size = 0;
  std::vector<BYTE> out;
  if (img.Encode(buf, size, format)) out.assign(buf, buf + size);
  std::free(buf);
  return out;
}

// OleLoadPicture of the bytes through a stream over global memory; null on failure.
IPicture* load(const std::vector<BYTE>& bytes) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!mem) return nullptr;
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(mem), bytes.data(), bytes.size());
    GlobalUnlock(mem);
  }
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
    GlobalFree(mem);
    return nullptr;
  }
  void* out = nullptr;
  const HRESULT hr =
      OleLoadPicture(stream, static_cast<long>(bytes.size()), FALSE, IID_IPicture, &out);
  stream->Release();
  EXPECT_EQ(SUCCEEDED(hr), out != nullptr);
  return static_cast<IPicture*>(out);
}

TEST(OlePicture, SizesAreHimetricAt96Dpi) {
  for (DWORD format : {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_GIF}) {
    IPicture* pic = load(encode(format, 96, 48));
    ASSERT_NE(pic, nullptr) << format;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    EXPECT_EQ(pic->get_Width(&w), S_OK);
    EXPECT_EQ(pic->get_Height(&h), S_OK);
    EXPECT_EQ(w, 2540);
    EXPECT_EQ(h, 1270);
    EXPECT_EQ(pic->get_Width(nullptr), E_POINTER);
    EXPECT_EQ(pic->Render(nullptr, 0, 0, 4, 4, 0, 0, w, h, nullptr), E_FAIL);
    pic->Release();
  }
}

TEST(OlePicture, BadArgumentsFail) {
  IStream* s = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), E_INVALIDARG);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(load({}), nullptr);
  void* out = nullptr;
  EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, &out), E_POINTER);
}

TEST(OlePicture, MutatedFilesFailCleanlyOrDecode) {
  std::mt19937 rng(7);
  for (DWORD format : {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_GIF}) {
    const std::vector<BYTE> good = encode(format, 23, 17);
    ASSERT_FALSE(good.empty());
    for (int round = 0; round < 150; ++round) {
      std::vector<BYTE> bytes = good;
      const int edits = 1 + static_cast<int>(rng() % 6);
      for (int e = 0; e < edits; ++e) bytes[rng() % bytes.size()] = static_cast<BYTE>(rng());
      if (round % 5 == 0) bytes.resize(rng() % bytes.size());
      if (IPicture* pic = load(bytes)) pic->Release();
      std::vector<CxImage> frames;
      const bool ok = CxImage::DecodeFrames(bytes.empty() ? nullptr : bytes.data(),
                                            static_cast<DWORD>(bytes.size()), frames, 1 << 24);
      EXPECT_EQ(ok, !frames.empty());
    }
  }
}

}  // namespace

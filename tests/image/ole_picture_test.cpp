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
#include "platform/win/metafile.h"
#include "tests/image/support_image.h"
#include "tests/support/gdi_support.h"
#include "tests/support/metafile_support.h"

namespace {

// Encodes a generated pattern and copies the result out of the buffer that Encode allocates, which
// must be released with free. An empty vector means failure, and free accepts the null left when
// nothing was allocated.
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
  // Movable memory has no fixed address, so it is locked for the copy and unlocked again before
  // the stream takes it.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!mem) return nullptr;
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(mem), bytes.data(), bytes.size());
    GlobalUnlock(mem);
  }
  IStream* stream = nullptr;
  // TRUE hands the memory to the stream, which frees it on its last release. Only when no stream
  // was made must it be freed here.
  if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
    GlobalFree(mem);
    return nullptr;
  }
  void* out = nullptr;
  const HRESULT hr =
      OleLoadPicture(stream, static_cast<long>(bytes.size()), FALSE, IID_IPicture, &out);
  stream->Release();
  // The result code and the pointer must agree: a failed load may not leave a picture behind, nor
  // a successful one return null.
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
    // 96 pixels at 96 dpi are one inch, or 2540 hundredths of a millimetre; 48 pixels are half of
    // that.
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
  // With no bytes, load skips the copy and passes a zero-length stream, which must fail like any
  // other unreadable file.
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
      // An edit may hit the same place twice or write the value already there, so some rounds
      // still hold a good file. That is why either outcome is accepted.
      for (int e = 0; e < edits; ++e) bytes[rng() % bytes.size()] = static_cast<BYTE>(rng());
      // Cutting comes after the edits because it can leave zero bytes, and the remainder by the
      // size above would then divide by zero.
      if (round % 5 == 0) bytes.resize(rng() % bytes.size());
      if (IPicture* pic = load(bytes)) pic->Release();
      std::vector<CxImage> frames;
      const bool ok = CxImage::DecodeFrames(bytes.empty() ? nullptr : bytes.data(),
                                            static_cast<DWORD>(bytes.size()), frames, 1 << 24);
      // A refused file must leave no frames, not even those decoded before the damage, and success
      // means at least one.
      EXPECT_EQ(ok, !frames.empty());
    }
  }
}

// Metafile bytes (EMF and WMF) give metafile pictures: frame sizes, whole-picture renders
// only, and mutations that fail cleanly or play, never leaving a metafile behind.
TEST(OlePicture, MetafilePictures) {
  using darvo_test::EmfWriter;
  using darvo_test::WmfWriter;
  EmfWriter e(96, 48, 1);  // a frame of 9600 x 4800 (0.01 mm): one reference pixel a mm
  // The black brush fills the rectangle here, while the WMF below selects no brush.
  e.rec(EmfWriter::kSelectObject, {EmfWriter::kStock | BLACK_BRUSH})
      .rec(EmfWriter::kRectangle, {0, 0, 96, 48});
  WmfWriter w(96, 48, 96, 0);
  // WMF stores these parameters backwards, as bottom, right, top, left, where the EMF record above
  // has left, top, right, bottom.
  w.rec(WmfWriter::kRectangle, {48, 96, 0, 0});
  const std::vector<BYTE> emf = e.finish(), wmf = w.finish();
  // Counted before the first load, so the later checks can show that releasing a picture also
  // releases its metafile.
  const std::size_t live = ym_win::live_metafiles();
  struct Case {
    const std::vector<BYTE>* bytes;
    long w, h;
  } cases[] = {{&emf, 9600, 4800}, {&wmf, 2540, 1270}};
  for (const Case& c : cases) {
    IPicture* pic = load(*c.bytes);
    ASSERT_NE(pic, nullptr);
    ASSERT_NE(pic->metafile(), nullptr);
    OLE_XSIZE_HIMETRIC pw = 0;
    OLE_YSIZE_HIMETRIC ph = 0;
    pic->get_Width(&pw);
    pic->get_Height(&ph);
    EXPECT_EQ(pw, c.w);
    EXPECT_EQ(ph, c.h);
    darvo_test::Canvas canvas(24, 12);
    // The target starts at its bottom edge, 12, with a height of -12, so a flipped extent has to
    // be accepted.
    EXPECT_EQ(pic->Render(canvas.dc(), 0, 12, 24, -12, 0, 0, pw, ph, nullptr), S_OK);
    // Two rows of 24 and two sides of 10 between them make 68 pixels. It is a lower bound because
    // the EMF also fills the inside.
    EXPECT_GE(canvas.count(RGB(0, 0, 0)), 2 * 24 + 2 * 10);  // at least the outline
    // Half the width asks for a part of the picture, which a metafile picture refuses.
    EXPECT_EQ(pic->Render(canvas.dc(), 0, 0, 24, 12, 0, 0, pw / 2, ph, nullptr), E_INVALIDARG);
    EXPECT_EQ(pic->Render(nullptr, 0, 0, 24, 12, 0, 0, pw, ph, nullptr), E_FAIL);
    pic->Release();
  }
  EXPECT_EQ(ym_win::live_metafiles(), live);
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    for (int round = 0; round < 300; ++round) {
      std::vector<BYTE> bytes = *c.bytes;
      const int edits = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < edits; ++k) bytes[rng() % bytes.size()] = static_cast<BYTE>(rng());
      if (round % 5 == 0) bytes.resize(rng() % bytes.size());
      if (IPicture* pic = load(bytes)) {
        darvo_test::Canvas canvas(24, 12);
        OLE_XSIZE_HIMETRIC pw = 0;
        OLE_YSIZE_HIMETRIC ph = 0;
        pic->get_Width(&pw);
        pic->get_Height(&ph);
        // Damage to the header must not yield a picture of zero or negative size, since a caller
        // scales by these values.
        EXPECT_GT(pw, 0);
        EXPECT_GT(ph, 0);
        // The result is ignored, as a damaged record may stop the playback; the call only has to
        // return.
        pic->Render(canvas.dc(), 0, 0, 24, 12, 0, 0, pw, ph, nullptr);
        pic->Release();
      }
      // Checked in every round, after failed loads as well, so a leak is caught at the mutation
      // that causes it.
      EXPECT_EQ(ym_win::live_metafiles(), live);
    }
  }
}

}  // namespace

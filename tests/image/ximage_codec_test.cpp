// CxImage file formats: round trips through every codec, resolution, alpha, format
// detection, the bitmap variants the own BMP reader handles, and GIF animations.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image/ximage.h"
#include "tests/image/support_image.h"
#include "tests/support/metafile_support.h"

using image_test::dump;
using image_test::make_pattern;
using image_test::max_diff;
using image_test::temp_path;

namespace {

// What one codec is expected to preserve. The round-trip and alpha tests loop over these rows, so
// a new format needs just a row here, unless its alpha behaves in a way of its own.
struct FormatCase {
  const char* name;
  DWORD format;
  int tolerance;  // largest channel difference after a round trip
  // When false, the resolution is expected to read back as 0.
  bool keeps_dpi;
  bool keeps_alpha;  // full 8-bit alpha
};

// GIF can be exact here because the pictures using this table have at most 35 pixels, far fewer
// than the 256 colours a palette holds. JPEG is lossy and gets the wide tolerance.
const FormatCase kFormats[] = {
    {"bmp", CXIMAGE_FORMAT_BMP, 0, true, false},  {"png", CXIMAGE_FORMAT_PNG, 0, true, true},
    {"tif", CXIMAGE_FORMAT_TIF, 0, true, true},   {"gif", CXIMAGE_FORMAT_GIF, 0, false, false},
    {"jpg", CXIMAGE_FORMAT_JPG, 40, true, false},
};

// Encodes the caller's picture with whatever resolution and alpha it has. Encode's buffer belongs
// to this function and is freed after the copy; an empty vector means failure.
std::vector<BYTE> encode(CxImage& img, DWORD format) {
  BYTE* buf = nullptr;
  long size = 0;
  std::vector<BYTE> out;
  if (img.Encode(buf, size, format)) out.assign(buf, buf + size);
  std::free(buf);
  return out;
}

TEST(CxImageCodec, RoundTripsThroughFilesKeepPixelsAndResolution) {
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    CxImage src = make_pattern(7, 5);  // odd width: padded rows
    // Different values for the two axes would reveal a swap.
    src.SetXDPI(300);
    src.SetYDPI(150);
    const std::string path = temp_path(std::string("roundtrip.") + f.name);
    ASSERT_TRUE(src.Save(path.c_str(), f.format)) << src.GetLastError();
    // The constructor reports no result, so the bitmap pointer is tested next.
    CxImage back(path.c_str(), f.format);
    ASSERT_NE(back.GetDIB(), nullptr) << back.GetLastError();
    EXPECT_EQ(back.GetWidth(), 7u);
    EXPECT_EQ(back.GetHeight(), 5u);
    EXPECT_EQ(back.GetType(), f.format);
    EXPECT_EQ(back.GetNumFrames(), 1);
    // The message is evaluated only on failure, so dump writes no file while the test passes.
    EXPECT_LE(max_diff(back, src), f.tolerance) << dump(std::string("roundtrip_") + f.name, back);
    // max_diff answers -1 for different sizes, which would satisfy the upper bound above; this
    // line rules that out.
    EXPECT_GE(max_diff(back, src), 0);
    // BMP counts whole pels per metre: 300 dpi is 11811.02, stored as 11811, which is 299.9994
    // dpi. Reading therefore has to round, since cutting off the fraction would give 299.
    EXPECT_EQ(back.GetXDPI(), f.keeps_dpi ? 300 : 0);
    EXPECT_EQ(back.GetYDPI(), f.keeps_dpi ? 150 : 0);
    EXPECT_FALSE(back.AlphaIsValid());
  }
}

TEST(CxImageCodec, RoundTripsThroughMemoryAndNoResolutionReadsZero) {
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    // No resolution is set, so each format must read back 0 and not some default.
    CxImage src = make_pattern(6, 4);
    std::vector<BYTE> bytes = encode(src, f.format);
    ASSERT_FALSE(bytes.empty());
    CxImage back(bytes.data(), static_cast<DWORD>(bytes.size()), f.format);
    ASSERT_TRUE(back.IsValid()) << back.GetLastError();
    EXPECT_LE(max_diff(back, src), f.tolerance) << dump(std::string("memory_") + f.name, back);
    EXPECT_EQ(back.GetXDPI(), 0);
    EXPECT_EQ(back.GetYDPI(), 0);
    // The bytes carry their own signature: an unknown code still finds the codec.
    CxImage sniffed(bytes.data(), static_cast<DWORD>(bytes.size()), CXIMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(sniffed.GetType(), f.format);
  }
}

TEST(CxImageCodec, AlphaSurvivesWhereTheFormatHasIt) {
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    CxImage src = make_pattern(4, 4);
    // The alpha plane has to exist before the loop stores values into it.
    src.AlphaCreate();
    for (long y = 0; y < 4; ++y)
      for (long x = 0; x < 4; ++x) {
        RGBQUAD c = src.GetPixelColor(x, y, false);
        // The 16 pixels take the values 0, 17, 34 up to 15 * 17 = 255, so both ends and the middle
        // of the range are covered.
        c.rgbReserved = static_cast<BYTE>((x + 4 * y) * 17);
        src.SetPixelColor(x, y, c, true);
      }
    std::vector<BYTE> bytes = encode(src, f.format);
    ASSERT_FALSE(bytes.empty());
    CxImage back(bytes.data(), static_cast<DWORD>(bytes.size()), f.format);
    ASSERT_TRUE(back.IsValid());
    // Three outcomes are possible: full alpha comes back exactly, GIF reduces it to clear or
    // opaque, and the remaining formats drop it.
    if (f.keeps_alpha) {
      ASSERT_TRUE(back.AlphaIsValid());
      for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 4; ++x) {
          EXPECT_EQ(back.AlphaGet(x, y), src.AlphaGet(x, y)) << x << "," << y;
          if (src.AlphaGet(x, y) > 0)  // colours of fully clear pixels may be lost
            EXPECT_EQ(back.GetPixelColor(x, y, false).rgbRed, src.GetPixelColor(x, y, false).rgbRed)
                << x << "," << y;
        }
    } else if (f.format == CXIMAGE_FORMAT_GIF) {
      ASSERT_TRUE(back.AlphaIsValid());  // one transparent index
      // The cut is at 128. Pixel number 7 has alpha 119 and becomes 0, number 8 has 136 and
      // becomes 255, so the two bottom rows are clear and the two top rows opaque.
      for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 4; ++x)
          EXPECT_EQ(back.AlphaGet(x, y), src.AlphaGet(x, y) < 128 ? 0 : 255) << x << "," << y;
    } else {
      EXPECT_FALSE(back.AlphaIsValid());
    }
  }
}

TEST(CxImageCodec, GifWithManyColoursIsApproximated) {
  CxImage src;
  ASSERT_NE(src.Create(32, 16), nullptr);
  // Red takes 32 values and green 16, so all 512 pixels differ, twice as many colours as a GIF
  // palette can hold. Some error is unavoidable, and the test limits how large it may get.
  for (long y = 0; y < 16; ++y)
    for (long x = 0; x < 32; ++x) src.SetPixelColor(x, y, RGB(x * 8, y * 16, (x * y) & 255));
  std::vector<BYTE> bytes = encode(src, CXIMAGE_FORMAT_GIF);
  CxImage back(bytes.data(), static_cast<DWORD>(bytes.size()), CXIMAGE_FORMAT_GIF);
  ASSERT_TRUE(back.IsValid());
  EXPECT_LE(max_diff(back, src), 27) << dump("gif_cube", back);
}

TEST(CxImageCodec, WrongFormatCodeFallsBackToTheSignature) {
  CxImage src = make_pattern(3, 3);
  std::vector<BYTE> png = encode(src, CXIMAGE_FORMAT_PNG);
  CxImage as_jpg(png.data(), static_cast<DWORD>(png.size()), CXIMAGE_FORMAT_JPG);
  ASSERT_TRUE(as_jpg.IsValid());
  // The type names the codec that really read the bytes, not the code that was asked for.
  EXPECT_EQ(as_jpg.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_PNG));
  // -1 becomes the largest DWORD, which matches no format, and the signature decides again.
  CxImage minus_one(png.data(), static_cast<DWORD>(png.size()), static_cast<DWORD>(-1));
  EXPECT_TRUE(minus_one.IsValid());
}

TEST(CxImageCodec, FormatsWithoutACodecFailCleanly) {
  CxImage src = make_pattern(3, 3);
  const std::string path = temp_path("nocodec.bin");
  std::vector<BYTE> png = encode(src, CXIMAGE_FORMAT_PNG);
  // The file holds a valid PNG, so a failure below comes from the format code and not from the
  // content. Unlike a wrong but supported code, these must not fall back to the signature.
  ASSERT_TRUE(image_test::write_file(path, png));
  for (DWORD code : {5u, 7u, 8u, 11u, 12u, 13u, 14u, 15u, 17u}) {
    CxImage img(path.c_str(), code);
    EXPECT_EQ(img.GetDIB(), nullptr) << code;
    EXPECT_EQ(img.GetWidth(), 0u) << code;
    EXPECT_FALSE(img.Load(path.c_str(), code)) << code;
    const std::string out = temp_path("nocodec_out_" + std::to_string(code));
    // A file left by an earlier run would make the emptiness check below fail.
    std::remove(out.c_str());
    EXPECT_FALSE(src.Save(out.c_str(), code)) << code;
    // read_file gives an empty vector for a missing file as well as for an empty one, so either
    // passes.
    EXPECT_TRUE(image_test::read_file(out).empty()) << code;
  }
}

// ---- Hand-made bitmap files ------------------------------------------------------------

struct Bmp {
  // The file as built so far. Calls must follow the file's order: the constructor writes the
  // headers, colour adds the palette entries, start_bits marks where pixels begin, the pixel bytes
  // follow, and finish comes last.
  std::vector<BYTE> b;
  void u8(unsigned v) { b.push_back(static_cast<BYTE>(v)); }
  // Little-endian, as BMP requires; u32 builds on it by sending the low half first.
  void u16(unsigned v) { u8(v & 255), u8(v >> 8); }
  void u32(std::uint32_t v) { u16(v & 0xffff), u16(v >> 16); }
  // File and 40-byte info header; the offset is patched by finish().
  Bmp(long w, long h, unsigned bpp, unsigned comp, unsigned colours) {
    // The three zeros are the file size, a reserved field and the pixel offset. The size is filled
    // in by finish, the offset by start_bits.
    u8('B'), u8('M'), u32(0), u32(0), u32(0);
    // The cast keeps the bits of a negative height, which is how a top-down bitmap is declared.
    u32(40), u32(static_cast<std::uint32_t>(w)), u32(static_cast<std::uint32_t>(h)), u16(1),
        u16(bpp), u32(comp);
    u32(0), u32(3937), u32(3937), u32(colours), u32(0);  // 3937 pels per metre = 100 dpi
  }
  // Takes red, green, blue but stores blue first, with a zero as the fourth byte.
  void colour(BYTE r, BYTE g, BYTE bl) { u8(bl), u8(g), u8(r), u8(0); }
  // Writes the current length at offset 10 as the start of the pixels, so it must run after the
  // last colour and before the first pixel. With five colours that is 14 + 40 + 20 = 74.
  void start_bits() {
    const std::uint32_t off = static_cast<std::uint32_t>(b.size());
    for (int i = 0; i < 4; ++i) b[10 + i] = static_cast<BYTE>(off >> (8 * i));
  }
  // Writes the total length at offset 2; bytes added afterwards would not be counted.
  void finish() {
    const std::uint32_t n = static_cast<std::uint32_t>(b.size());
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<BYTE>(n >> (8 * i));
  }
};

// Expected picture of every variant below: 4 x 2, bottom row red green blue white,
// top row black red black green.
const COLORREF kBottom[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
const COLORREF kTop[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0)};

void palette5(Bmp& m) {  // 0 black, 1 red, 2 green, 3 blue, 4 white
  m.colour(0, 0, 0), m.colour(255, 0, 0), m.colour(0, 255, 0), m.colour(0, 0, 255),
      m.colour(255, 255, 255);
}

std::vector<BYTE> bmp8() {
  Bmp m(4, 2, 8, 0, 5);
  palette5(m);
  m.start_bits();
  // Palette indices, bottom row first. Four one-byte pixels already fill the four-byte row
  // alignment, so no padding follows.
  for (BYTE v : {1, 2, 3, 4}) m.u8(v);
  for (BYTE v : {0, 1, 0, 2}) m.u8(v);
  m.finish();
  return m.b;
}
std::vector<BYTE> bmp4() {
  Bmp m(4, 2, 4, 0, 5);
  palette5(m);
  m.start_bits();
  // Two pixels share a byte, the left one in the high half: 0x12 is red, then green. Two zero
  // bytes pad the row to four.
  m.u8(0x12), m.u8(0x34), m.u16(0);
  m.u8(0x01), m.u8(0x02), m.u16(0);
  m.finish();
  return m.b;
}
std::vector<BYTE> bmp24_top_down() {
  // The negative height says that the top row comes first, hence kTop before kBottom.
  Bmp m(4, -2, 24, 0, 0);
  m.start_bits();
  for (COLORREF c : kTop) m.u8(GetBValue(c)), m.u8(GetGValue(c)), m.u8(GetRValue(c));
  for (COLORREF c : kBottom) m.u8(GetBValue(c)), m.u8(GetGValue(c)), m.u8(GetRValue(c));
  m.finish();
  return m.b;
}
std::vector<BYTE> bmp32() {
  Bmp m(4, 2, 32, 0, 0);
  m.start_bits();
  // The fourth byte is not zero on purpose: a reader that took it for alpha would fail the
  // AlphaIsValid check in the test.
  for (COLORREF c : kBottom) m.u8(GetBValue(c)), m.u8(GetGValue(c)), m.u8(GetRValue(c)), m.u8(0x55);
  for (COLORREF c : kTop) m.u8(GetBValue(c)), m.u8(GetGValue(c)), m.u8(GetRValue(c)), m.u8(0x55);
  m.finish();
  return m.b;
}
std::vector<BYTE> bmp16() {
  Bmp m(4, 2, 16, 0, 0);
  m.start_bits();
  auto px = [](COLORREF c) {
    // Five bits per channel with red on top: 255 >> 3 is 31, so white is 0x7FFF and pure red
    // 0x7C00.
    return ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
  };
  for (COLORREF c : kBottom) m.u16(px(c));
  for (COLORREF c : kTop) m.u16(px(c));
  m.finish();
  return m.b;
}
std::vector<BYTE> bmp_rle8() {
  Bmp m(4, 2, 8, 1, 5);
  palette5(m);
  m.start_bits();
  // A zero followed by a count of 3 or more introduces that many literal indices. Four is even, so
  // no filler byte is needed to reach a 16-bit boundary.
  m.u8(0), m.u8(4), m.u8(1), m.u8(2), m.u8(3), m.u8(4);                    // absolute run of 4
  m.u8(0), m.u8(0);                                                        // end of line
  // Each pair is a count and an index, giving the single pixels 0, 1, 0, 2 of the top row.
  m.u8(1), m.u8(0), m.u8(1), m.u8(1), m.u8(1), m.u8(0), m.u8(1), m.u8(2);  // runs
  m.u8(0), m.u8(1);                                                        // end of bitmap
  m.finish();
  return m.b;
}
std::vector<BYTE> bmp_rle4() {
  Bmp m(4, 2, 4, 2, 5);
  palette5(m);
  m.start_bits();
  // The count is in pixels, not bytes: four indices fit into two bytes.
  m.u8(0), m.u8(4), m.u8(0x12), m.u8(0x34);  // absolute run of 4 nibbles
  m.u8(0), m.u8(0);
  // A run alternates between the two halves of its byte, so a count of 2 with 0x01 paints black,
  // then red.
  m.u8(2), m.u8(0x01), m.u8(2), m.u8(0x02);  // alternating runs
  m.u8(0), m.u8(1);
  m.finish();
  return m.b;
}

TEST(CxImageBmp, ReadsTheCommonVariants) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  } cases[] = {{"8-bit", bmp8()},   {"4-bit", bmp4()},   {"24-bit top-down", bmp24_top_down()},
               {"32-bit", bmp32()}, {"16-bit", bmp16()}, {"RLE8", bmp_rle8()},
               {"RLE4", bmp_rle4()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The constructor takes a non-const pointer, while the case itself is const.
    CxImage img(const_cast<BYTE*>(c.bytes.data()), static_cast<DWORD>(c.bytes.size()),
                CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(img.IsValid()) << img.GetLastError();
    ASSERT_EQ(img.GetWidth(), 4u);
    ASSERT_EQ(img.GetHeight(), 2u);
    for (int x = 0; x < 4; ++x) {
      for (int y = 0; y < 2; ++y) {
        // Row 0 is the bottom row in the image, whichever way round the file stores its rows.
        COLORREF want = y == 0 ? kBottom[x] : kTop[x];
        RGBQUAD got = img.GetPixelColor(x, y);
        // 16-bit keeps 5 bits per channel.
        EXPECT_NEAR(got.rgbRed, GetRValue(want), 8)
            << x << "," << y << " " << dump("bmp_variant", img);
        EXPECT_NEAR(got.rgbGreen, GetGValue(want), 8) << x << "," << y;
        EXPECT_NEAR(got.rgbBlue, GetBValue(want), 8) << x << "," << y;
      }
    }
    // 3937 pels per metre is 99.9998 dpi, which must round to 100.
    EXPECT_EQ(img.GetXDPI(), 100);
    EXPECT_FALSE(img.AlphaIsValid());
  }
}

TEST(CxImageBmp, ReadsOneBitRowsAcrossByteBoundaries) {
  // Nine pixels need two bytes, and the ninth sits in the top bit of the second one. A reader that
  // handled just whole bytes would lose it.
  Bmp m(9, 1, 1, 0, 2);
  m.colour(0, 0, 0), m.colour(255, 255, 255);
  m.start_bits();
  m.u8(0xAA), m.u8(0x80), m.u16(0);  // 1 0 1 0 1 0 1 0 | 1
  m.finish();
  CxImage img(m.b.data(), static_cast<DWORD>(m.b.size()), CXIMAGE_FORMAT_BMP);
  ASSERT_TRUE(img.IsValid()) << img.GetLastError();
  for (long x = 0; x < 9; ++x)
    EXPECT_EQ(img.GetPixelColor(x, 0).rgbGreen, x % 2 == 0 ? 255 : 0)
        << x << " " << dump("bmp1", img);
}

TEST(CxImageBmp, WritesA24BitFileWithPelsPerMetre) {
  CxImage src = make_pattern(3, 2);
  src.SetXDPI(96);
  src.SetYDPI(72);
  std::vector<BYTE> b = encode(src, CXIMAGE_FORMAT_BMP);
  // A row of three pixels takes 9 bytes and is padded to 12, so the file has 14 + 40 + 24 = 78
  // bytes.
  ASSERT_EQ(b.size(), 14u + 40u + 2u * 12u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[28], 24);                   // bits per pixel
  // 96 / 0.0254 is 3779.5 and 72 / 0.0254 is 2834.6, so the writer rounds to the nearest whole
  // number. Both fit in the two low bytes read here.
  EXPECT_EQ(b[38] | (b[39] << 8), 3780);  // 96 dpi
  EXPECT_EQ(b[42] | (b[43] << 8), 2835);  // 72 dpi
  // The rows are the DIB's rows as they are.
  EXPECT_EQ(std::memcmp(b.data() + 54, src.GetBits(0), 24), 0);
}

// ---- Animated GIF -------------------------------------------------------------------------

extern "C" int gif_vec_write(GifFileType* gif, const GifByteType* data, int len) {
  // UserData is the vector whose address make_gif passes to EGifOpen. Returning len tells giflib
  // that everything was written.
  auto* v = static_cast<std::vector<BYTE>*>(gif->UserData);
  v->insert(v->end(), data, data + len);
  return len;
}

// One frame of a test animation, filled with a single colour. Left and top count from the top left
// corner of the 6 x 4 screen.
struct GifFrame {
  int left, top, width, height;
  int delay;     // hundredths of a second
  int disposal;  // DISPOSAL_UNSPECIFIED, DISPOSE_BACKGROUND ...
  int trans;     // transparent index or -1
  int index;     // the colour index every pixel of the frame gets
  bool interlace;
};

// A GIF of a 6 x 4 screen with the palette 0 black, 1 red, 2 green, 3 blue.
std::vector<BYTE> make_gif(const std::vector<GifFrame>& frames) {
  std::vector<BYTE> out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, gif_vec_write, &err);
  // An encoder that cannot be opened gives an empty vector.
  if (!gif) return {};
  GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  // Selects GIF89a, the version that has graphics control extensions. It must be set before the
  // screen description, since that call writes the header.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 6, 4, 2, 0, map);
  GifFreeMapObject(map);
  for (const GifFrame& f : frames) {
    // Delay, disposal and transparency travel in an extension that applies to the image after it,
    // so it is written before the image descriptor.
    GraphicsControlBlock gcb{f.disposal, false, f.delay,
                             f.trans < 0 ? NO_TRANSPARENT_COLOR : f.trans};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
    // All lines of a frame are the same, so the order in which an interlaced frame stores them
    // does not change the picture.
    std::vector<GifPixelType> line(f.width, static_cast<GifPixelType>(f.index));
    for (int y = 0; y < f.height; ++y) EGifPutLine(gif, line.data(), f.width);
  }
  // Closing writes the end of the file through the callback, so out is complete only after this
  // call.
  EGifCloseFile(gif, &err);
  return out;
}

TEST(CxImageGif, EveryFrameOfAnAnimationLoadsWithItsDelay) {
  // Frame 0 fills the screen red; frame 1 paints a green 2x2 square at (1, 1) and is
  // then cleared to the background; frame 2 paints blue over the right half.
  std::vector<BYTE> bytes = make_gif({
      {0, 0, 6, 4, 10, DISPOSAL_UNSPECIFIED, -1, 1, false},
      {1, 1, 2, 2, 20, DISPOSE_BACKGROUND, -1, 2, true},
      {3, 0, 3, 4, 30, DISPOSAL_UNSPECIFIED, -1, 3, false},
  });
  ASSERT_FALSE(bytes.empty());
  const std::string path = temp_path("animation.gif");
  ASSERT_TRUE(image_test::write_file(path, bytes));

  // Without SetFrame the first frame is loaded, while the frame count still covers the whole file.
  CxImage first(path.c_str(), CXIMAGE_FORMAT_GIF);
  ASSERT_TRUE(first.IsValid()) << first.GetLastError();
  EXPECT_EQ(first.GetNumFrames(), 3);
  EXPECT_EQ(first.GetWidth(), 6u);
  EXPECT_EQ(first.GetHeight(), 4u);
  EXPECT_EQ(first.GetFrameDelay(), 10u);

  CxImage frames[3];
  for (int i = 0; i < 3; ++i) {
    // The frame has to be chosen before Load, which composes the picture up to that frame.
    frames[i].SetFrame(i);
    ASSERT_TRUE(frames[i].Load(path.c_str(), CXIMAGE_FORMAT_GIF)) << i;
    EXPECT_EQ(frames[i].GetNumFrames(), 3);
    EXPECT_EQ(frames[i].GetFrameDelay(), static_cast<DWORD>(10 * (i + 1)));
  }
  // (x, y from the top) -> colour.
  auto at = [](const CxImage& img, long x, long ytop) { return img.GetPixelColor(x, 3 - ytop); };
  EXPECT_EQ(at(frames[0], 2, 2).rgbRed, 255);
  EXPECT_EQ(at(frames[1], 1, 1).rgbGreen, 255) << dump("gif_frame1", frames[1]);
  EXPECT_EQ(at(frames[1], 2, 2).rgbGreen, 255);
  // A pixel outside the small square stays red, which shows that frame 1 was drawn over frame 0.
  EXPECT_EQ(at(frames[1], 0, 0).rgbRed, 255);
  // Frame 1 was disposed to the background: its square is clear in frame 2.
  ASSERT_TRUE(frames[2].AlphaIsValid()) << dump("gif_frame2", frames[2]);
  // Row 1 from the top is row 3 - 1 = 2 from the bottom. The square covers columns 1 and 2 and the
  // blue starts at 3, so nothing paints over the cleared pixels.
  EXPECT_EQ(frames[2].AlphaGet(1, 3 - 1), 0);
  EXPECT_EQ(frames[2].AlphaGet(0, 3), 255);
  EXPECT_EQ(at(frames[2], 0, 0).rgbRed, 255);
  EXPECT_EQ(at(frames[2], 4, 2).rgbBlue, 255) << dump("gif_frame2", frames[2]);
  EXPECT_FALSE(frames[0].AlphaIsValid());

  CxImage beyond;
  // Three frames are numbered 0 to 2, so 3 is the first number out of range.
  beyond.SetFrame(3);
  EXPECT_FALSE(beyond.Load(path.c_str(), CXIMAGE_FORMAT_GIF));
  EXPECT_EQ(beyond.GetDIB(), nullptr);
}

TEST(CxImageGif, RestoreToPreviousBringsBackTheEarlierCanvas) {
  std::vector<BYTE> bytes = make_gif({
      {0, 0, 6, 4, 0, DISPOSAL_UNSPECIFIED, -1, 1, false},
      {1, 1, 2, 2, 0, DISPOSE_PREVIOUS, -1, 2, false},
      {5, 3, 1, 1, 0, DISPOSAL_UNSPECIFIED, -1, 3, false},
  });
  CxImage img;
  img.SetFrame(2);
  ASSERT_TRUE(img.Decode(bytes.data(), static_cast<DWORD>(bytes.size()), CXIMAGE_FORMAT_GIF));
  // Frame 1 painted this pixel green, and DISPOSE_PREVIOUS must bring back the red of frame 0
  // before frame 2 is drawn.
  EXPECT_EQ(img.GetPixelColor(1, 3 - 1).rgbRed, 255) << dump("gif_restore", img);  // square gone
  EXPECT_EQ(img.GetPixelColor(1, 3 - 1).rgbGreen, 0);
  // Frame 2 is one pixel at column 5 and row 3 from the top, which is row 0 from the bottom.
  EXPECT_EQ(img.GetPixelColor(5, 0).rgbBlue, 255);
  // Restoring differs from clearing: the canvas stays opaque throughout.
  EXPECT_FALSE(img.AlphaIsValid());
}

TEST(CxImageGif, TransparentIndexLeavesThePreviousFrameVisible) {
  std::vector<BYTE> bytes = make_gif({
      {0, 0, 6, 4, 0, DISPOSAL_UNSPECIFIED, -1, 1, false},
      {0, 0, 6, 4, 0, DISPOSAL_UNSPECIFIED, 2, 2, false},  // every pixel transparent
  });
  CxImage img;
  img.SetFrame(1);
  ASSERT_TRUE(img.Decode(bytes.data(), static_cast<DWORD>(bytes.size()), CXIMAGE_FORMAT_GIF));
  // Index 2 is both the fill and the transparent index, so frame 1 paints nothing and the red
  // shows through.
  EXPECT_EQ(img.GetPixelColor(3, 2).rgbRed, 255) << dump("gif_transparent", img);
  // Transparent pixels over an opaque canvas leave no holes.
  EXPECT_FALSE(img.AlphaIsValid());
  EXPECT_EQ(img.GetFrameDelay(), 0u);
}

}  // namespace

namespace {

TEST(CxImageCodec, PngIsWrittenAtTheFastestDeflateLevelAndStaysExact) {
  // A picture like an exported drawing: a flat background with a few lines, wide enough
  // for many deflate blocks.
  CxImage src = make_pattern(1, 1);
  // Create replaces the 1 x 1 picture in the same object.
  ASSERT_TRUE(src.Create(640, 300, 24, CXIMAGE_FORMAT_BMP));
  for (long y = 0; y < 300; ++y)
    for (long x = 0; x < 640; ++x) {
      const bool ink = x == y || x == 2 * y || y == 150;
      src.SetPixelColor(x, y, ink ? RGB(10, 200, 30) : RGB(255, 255, 255));
    }
  std::vector<BYTE> png = encode(src, CXIMAGE_FORMAT_PNG);
  // The signature has 8 bytes and the IHDR chunk 25, so anything useful must be longer.
  ASSERT_GT(png.size(), 8u + 25u);
  // The first IDAT chunk's zlib header: FLEVEL (the top two bits of FLG) 0 is "fastest".
  const BYTE idat[] = {'I', 'D', 'A', 'T'};
  // The search finds the chunk's type letters. Its data starts four bytes later, so at[4] and
  // at[5] are the two bytes of the zlib header.
  auto at = std::search(png.begin(), png.end(), std::begin(idat), std::end(idat));
  ASSERT_TRUE(at != png.end() && png.end() - at > 6);
  // The low four bits name the compression method, and 8 is deflate.
  EXPECT_EQ(at[4] & 0x0F, 8) << "deflate";
  EXPECT_EQ(at[5] >> 6, 0) << "fastest level";
  CxImage back(png.data(), static_cast<DWORD>(png.size()), CXIMAGE_FORMAT_PNG);
  ASSERT_TRUE(back.IsValid());
  EXPECT_EQ(max_diff(back, src), 0) << dump("png_fast", back);
}

// Metafiles (format WMF, both kinds) are played onto a white bitmap of their frame at 96
// dots per inch; huge frames are scaled down to fit; there is no metafile encoder.
TEST(CxImageCodec, MetafilesDecodeByPlaying) {
  using darvo_test::EmfWriter;
  using darvo_test::WmfWriter;
  WmfWriter w(96, 48, 96, 0);                    // 1 x 0.5 inch
  // A WMF rectangle stores its corners in reverse, as bottom, right, top, left, so this one runs
  // from (0, 0) to (48, 48).
  w.rec(WmfWriter::kRectangle, {48, 48, 0, 0});  // the left half framed in black
  std::vector<BYTE> wmf = w.finish();
  CxImage img(wmf.data(), static_cast<DWORD>(wmf.size()), CXIMAGE_FORMAT_WMF);
  ASSERT_TRUE(img.IsValid());
  EXPECT_EQ(img.GetWidth(), 96u);
  EXPECT_EQ(img.GetHeight(), 48u);
  EXPECT_EQ(img.GetXDPI(), 96);
  EXPECT_EQ(img.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_WMF));
  // Rows from the bottom: the frame's top edge is row 47.
  const RGBQUAD edge = img.GetPixelColor(10, 47, false), inside = img.GetPixelColor(10, 20, false),
                outside = img.GetPixelColor(70, 20, false);
  // The frame line is black, while the inside and the area right of column 48 are white.
  EXPECT_EQ(edge.rgbRed, 0);
  EXPECT_EQ(inside.rgbRed, 255);
  EXPECT_EQ(outside.rgbRed, 255);
  // An enhanced metafile found by its signature, of a frame 200 m wide: scaled to 2048.
  EmfWriter e(200000, 1000, 0);
  std::vector<BYTE> emf = e.finish();
  CxImage big(emf.data(), static_cast<DWORD>(emf.size()), CXIMAGE_FORMAT_UNKNOWN);
  ASSERT_TRUE(big.IsValid());
  EXPECT_EQ(big.GetWidth(), 2048u);
  // The frame is 200 times as wide as it is high: 2048 / 200 is 10.24, which gives 10 rows. Both
  // sides shrink by the same factor.
  EXPECT_EQ(big.GetHeight(), 10u);
  EXPECT_FALSE(big.Save(temp_path("metafile_out.wmf").c_str(), CXIMAGE_FORMAT_WMF));
  // A broken metafile is no picture.
  std::vector<BYTE> cut(wmf.begin(), wmf.end() - 6);
  // The last six bytes are missing, and a metafile that stops early must give an empty image
  // instead of a partly drawn one.
  CxImage none(cut.data(), static_cast<DWORD>(cut.size()), CXIMAGE_FORMAT_WMF);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.GetWidth(), 0u);
}

}  // namespace

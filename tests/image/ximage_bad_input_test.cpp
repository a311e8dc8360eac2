// CxImage on bad input: missing, empty, truncated, corrupt and oversized files fail
// cleanly (empty image, false) in every codec, without reading out of bounds (the
// sanitizers watch) and without allocating for sizes over the limits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image/ximage.h"
#include "tests/image/support_image.h"

using image_test::make_pattern;
using image_test::temp_path;

namespace {

// Encodes a fresh pattern picture and copies the result into a vector. Encode allocates the buffer
// and leaves it to the caller, hence std::free, which also accepts the null left by a failure. A
// failed encode gives an empty vector.
std::vector<BYTE> encode(DWORD format, long w = 9, long h = 7) {
  CxImage img = make_pattern(w, h);
  img.SetXDPI(200);
  img.SetYDPI(200);
  BYTE* buf = nullptr;
  long size = 0;
  std::vector<BYTE> out;
  if (img.Encode(buf, size, format)) out.assign(buf, buf + size);
  std::free(buf);
  return out;
}

// The result is consistent: true exactly when there are pixels, and a failure leaves
// nothing behind.
::testing::AssertionResult decode_is_clean(const std::vector<BYTE>& bytes, DWORD format,
                                           bool* ok_out) {
  CxImage img;
  img.Create(2, 2);  // a previous picture must not survive a failed decode
  // Empty input is passed as an explicit null pointer, because data() of an empty vector may or
  // may not be null.
  bool ok =
      img.Decode(bytes.empty() ? nullptr : bytes.data(), static_cast<DWORD>(bytes.size()), format);
  // Stored before the checks, so the caller learns the decoder's answer even when an assertion
  // below fails.
  if (ok_out) *ok_out = ok;
  if (ok != img.IsValid())
    return ::testing::AssertionFailure() << "result " << ok << " but valid " << img.IsValid();
  // The 2 x 2 picture created above would show up here if a failed decode left its size or alpha
  // behind.
  if (!ok && (img.GetWidth() != 0 || img.GetHeight() != 0 || img.AlphaIsValid()))
    return ::testing::AssertionFailure() << "failed decode left a picture";
  if (ok && (img.GetWidth() == 0 || img.GetHeight() == 0))
    return ::testing::AssertionFailure() << "empty success";
  return ::testing::AssertionSuccess();
}

// The CRC-32 that PNG chunks carry, computed bit by bit with the reflected polynomial: it starts
// from all ones and the result is inverted.
std::uint32_t crc32(const BYTE* p, size_t n) {
  std::uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Overwrites four existing bytes, most significant first: 900 becomes 00 00 03 84. The vector is
// not grown, so at + 4 must not exceed its size.
void put_be32(std::vector<BYTE>& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (24 - 8 * i));
}
// The same with the least significant byte first: 900 becomes 84 03 00 00.
void put_le32(std::vector<BYTE>& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}
// Keeps the low 16 bits of v; the vector must already reach at + 2.
void put_le16(std::vector<BYTE>& b, size_t at, unsigned v) {
  b[at] = v & 255, b[at + 1] = (v >> 8) & 255;
}

// A real PNG whose IHDR declares w x h (with a correct CRC).
std::vector<BYTE> png_with_size(std::uint32_t w, std::uint32_t h) {
  // The signature takes 8 bytes and the chunk length 4, so the IHDR type starts at 12, the width
  // at 16 and the height at 20. The CRC at 29 covers the type and 13 data bytes, 17 in all, and
  // has to be computed after both sizes are in place. With a stale CRC the file could be refused
  // for the checksum instead of its size.
  std::vector<BYTE> b = encode(CXIMAGE_FORMAT_PNG);
  put_be32(b, 16, w);
  put_be32(b, 20, h);
  put_be32(b, 29, crc32(b.data() + 12, 17));
  return b;
}

// Patches the size in the baseline frame header, found by its FF C0 marker. Two length bytes and
// one precision byte follow the marker, then the height and the width, both big-endian and in that
// order. The scan starts after the two-byte start marker; if no FF C0 turns up, the file comes
// back unchanged.
std::vector<BYTE> jpeg_with_size(unsigned w, unsigned h) {
  std::vector<BYTE> b = encode(CXIMAGE_FORMAT_JPG);
  for (size_t i = 2; i + 9 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      b[i + 5] = static_cast<BYTE>(h >> 8), b[i + 6] = static_cast<BYTE>(h);
      b[i + 7] = static_cast<BYTE>(w >> 8), b[i + 8] = static_cast<BYTE>(w);
      break;
    }
  return b;
}

std::vector<BYTE> gif_with_size(unsigned w, unsigned h) {
  // The screen size follows the 6-byte signature. It is changed together with the frame size
  // below, so that the frame still fills the screen.
  std::vector<BYTE> b = encode(CXIMAGE_FORMAT_GIF);
  put_le16(b, 6, w);
  put_le16(b, 8, h);
  // The single image descriptor follows the screen, its colour table and extensions.
  for (size_t i = 13; i + 9 < b.size(); ++i)
    if (b[i] == 0x2C && b[i + 1] == 0 && b[i + 2] == 0 && b[i + 3] == 0 && b[i + 4] == 0) {
      // After the 0x2C separator come four bytes of left and top, then width and height. Asking
      // for zero left and top makes a chance match on a 0x2C in the colour table less likely.
      put_le16(b, i + 5, w);
      put_le16(b, i + 7, h);
      break;
    }
  return b;
}

// Width and height sit behind the 14-byte file header and the 4-byte header size, at 18 and 22.
// Negative values keep their two's complement bits, so -9 is stored as F7 FF FF FF. The pixel rows
// stay those of the 9 x 7 picture.
std::vector<BYTE> bmp_with_size(std::int32_t w, std::int32_t h) {
  std::vector<BYTE> b = encode(CXIMAGE_FORMAT_BMP);
  put_le32(b, 18, static_cast<std::uint32_t>(w));
  put_le32(b, 22, static_cast<std::uint32_t>(h));
  return b;
}

// A grey TIFF whose directory declares w x h and one 10-byte strip.
std::vector<BYTE> tiff_with_size(std::uint32_t w, std::uint32_t h) {
  // Little-endian byte order, the TIFF number 42, and the directory at offset 8.
  std::vector<BYTE> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
  // One directory entry holding a single value; type 3 is a 16-bit number, type 4 a 32-bit one.
  // TIFF wants entries in ascending tag order. Rows per strip equals h, which makes the whole
  // picture one strip.
  struct Tag {
    unsigned tag, type;
    std::uint32_t value;
  } tags[] = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
              {273, 4, 0}, {277, 3, 1}, {278, 4, h}, {279, 4, 10}};
  const unsigned n = sizeof(tags) / sizeof(tags[0]);
  // With nine entries this is 8 + 2 + 108 + 4 + 10 = 132 bytes. The zero fill also supplies the
  // next-directory offset, where 0 means there is none, and the ten pixel bytes.
  b.resize(8 + 2 + 12 * n + 4 + 10, 0);
  put_le16(b, 8, n);
  for (unsigned i = 0; i < n; ++i) {
    size_t at = 10 + 12 * i;
    put_le16(b, at, tags[i].tag);
    put_le16(b, at + 2, tags[i].type);
    put_le32(b, at + 4, 1);
    // A 16-bit value occupies the first two bytes of the four-byte value field; the other two stay
    // zero from the resize.
    if (tags[i].type == 3)
      put_le16(b, at + 8, tags[i].value);
    else
      put_le32(b, at + 8, tags[i].value);
  }
  // Entry 5 was given 0 in the table because its value depends on n. Its value field is at 10 + 60
  // + 8 = 78 and receives 122, the offset where the ten strip bytes begin.
  put_le32(b, 10 + 12 * 5 + 8, static_cast<std::uint32_t>(8 + 2 + 12 * n + 4));  // strip offset
  return b;
}

// The first n bytes of an encoded picture, or the whole file if it is no longer than n. For PNG, 8
// bytes are the signature, and 33 add the 25-byte IHDR chunk.
std::vector<BYTE> prefix(DWORD format, size_t n) {
  std::vector<BYTE> b = encode(format);
  if (b.size() > n) b.resize(n);
  return b;
}

// Leaves out the terminating zero, so the bytes are just the visible characters.
std::vector<BYTE> text(const char* s) {
  return std::vector<BYTE>(s, s + std::strlen(s));
}

// Each row must both fail and leave an empty image. The PNG rows close in on the pixel limit from
// two sides: 16000 x 16000 is 256,000,000 pixels and counts as within it, 16384 x 16385 is
// 268,451,840 and counts as over. Rows within the limits must fail because their data runs out.
TEST(CxImageBadInput, MalformedFilesFailCleanly) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    DWORD format;
  } cases[] = {
      {"empty with a known code", {}, CXIMAGE_FORMAT_PNG},
      {"empty with no code", {}, CXIMAGE_FORMAT_UNKNOWN},
      {"text as unknown", text("hello, world"), CXIMAGE_FORMAT_UNKNOWN},
      {"text as BMP", text("hello, world"), CXIMAGE_FORMAT_BMP},
      {"BMP magic only", text("BM"), CXIMAGE_FORMAT_BMP},
      {"BMP over the side limit", bmp_with_size(100000, 10), CXIMAGE_FORMAT_BMP},
      {"BMP over the pixel limit", bmp_with_size(30000, 30000), CXIMAGE_FORMAT_BMP},
      {"BMP negative width", bmp_with_size(-9, 7), CXIMAGE_FORMAT_BMP},
      {"BMP rows missing", bmp_with_size(9, 700), CXIMAGE_FORMAT_BMP},
      {"BMP top-down huge", bmp_with_size(9, -70000), CXIMAGE_FORMAT_BMP},
      {"PNG signature only", prefix(CXIMAGE_FORMAT_PNG, 8), CXIMAGE_FORMAT_PNG},
      {"PNG header chunk only", prefix(CXIMAGE_FORMAT_PNG, 33), CXIMAGE_FORMAT_PNG},
      {"JPEG half", prefix(CXIMAGE_FORMAT_JPG, 300), CXIMAGE_FORMAT_JPG},
      {"PNG over the side limit", png_with_size(70000, 70000), CXIMAGE_FORMAT_PNG},
      {"PNG over the pixel limit", png_with_size(16384, 16385), CXIMAGE_FORMAT_PNG},
      {"PNG larger than its data", png_with_size(900, 700), CXIMAGE_FORMAT_PNG},
      {"PNG within the limits, far larger than its data", png_with_size(16000, 16000),
       CXIMAGE_FORMAT_PNG},
      {"JPEG markers only", {0xFF, 0xD8, 0xFF, 0xD9}, CXIMAGE_FORMAT_JPG},
      {"JPEG over the pixel limit", jpeg_with_size(65000, 65000), CXIMAGE_FORMAT_JPG},
      {"JPEG larger than its data", jpeg_with_size(900, 700), CXIMAGE_FORMAT_JPG},
      {"JPEG within the limits, far larger than its data", jpeg_with_size(16000, 16000),
       CXIMAGE_FORMAT_JPG},
      {"GIF signature only", text("GIF89a"), CXIMAGE_FORMAT_GIF},
      {"GIF over the pixel limit", gif_with_size(65535, 65535), CXIMAGE_FORMAT_GIF},
      {"GIF larger than its data", gif_with_size(900, 700), CXIMAGE_FORMAT_GIF},
      {"TIFF header only", {'I', 'I', 42, 0}, CXIMAGE_FORMAT_TIF},
      {"TIFF directory past the end", {'M', 'M', 0, 42, 0x7f, 0, 0, 0}, CXIMAGE_FORMAT_TIF},
      {"TIFF over the side limit", tiff_with_size(100000, 100000), CXIMAGE_FORMAT_TIF},
      {"TIFF over the pixel limit", tiff_with_size(30000, 30000), CXIMAGE_FORMAT_TIF},
      {"TIFF larger than its data", tiff_with_size(300, 200), CXIMAGE_FORMAT_TIF},
  };
  for (const Case& c : cases) {
    // Starts as the wrong answer, so that a result which was not stored would be noticed.
    bool ok = true;
    EXPECT_TRUE(decode_is_clean(c.bytes, c.format, &ok)) << c.name;
    EXPECT_FALSE(ok) << c.name;
  }
  // The cast gives the null its byte pointer type. The claimed 100 bytes do not exist, so the
  // constructor has to notice the null before reading.
  CxImage null_buffer(static_cast<BYTE*>(nullptr), 100, CXIMAGE_FORMAT_PNG);
  EXPECT_EQ(null_buffer.GetDIB(), nullptr);
}

TEST(CxImageBadInput, MissingEmptyAndUnreadablePathsFail) {
  const std::string empty = temp_path("zero_bytes.png");
  // The file must really exist with no bytes in it, or this case would repeat the missing one.
  ASSERT_TRUE(image_test::write_file(empty, {}));
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {{"missing", temp_path("no_such_file.png")},
               {"zero bytes", empty},
               {"a folder", temp_path("")}};
  for (const Case& c : cases) {
    // Starts with a picture so that the checks below prove a failed Load clears it, frame count
    // included.
    CxImage img = make_pattern(3, 3);
    EXPECT_FALSE(img.Load(c.path.c_str(), CXIMAGE_FORMAT_PNG)) << c.name;
    EXPECT_EQ(img.GetDIB(), nullptr) << c.name;
    EXPECT_EQ(img.GetNumFrames(), 0) << c.name;
    // A constructor has no result to return, so its failure shows as an empty image.
    CxImage ctor(c.path.c_str(), CXIMAGE_FORMAT_PNG);
    EXPECT_EQ(ctor.GetWidth(), 0u) << c.name;
  }
  // Here the cast picks the constructor that takes a path.
  CxImage none(static_cast<const char*>(nullptr), CXIMAGE_FORMAT_PNG);
  EXPECT_EQ(none.GetDIB(), nullptr);
  CxImage img = make_pattern(2, 2);
  EXPECT_FALSE(img.Save(temp_path("no_such_folder/x.png").c_str(), CXIMAGE_FORMAT_PNG));
}

const DWORD kCodecs[] = {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_GIF, CXIMAGE_FORMAT_JPG,
                         CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_TIF};

TEST(CxImageBadInput, EveryTruncationFailsOrDecodesCleanly) {
  for (DWORD format : kCodecs) {
    std::vector<BYTE> full = encode(format);
    ASSERT_FALSE(full.empty()) << format;
    // Covers each length from 0 up to one byte less than the file. Every step decodes again from
    // the start, which stays affordable because the picture is just 9 x 7.
    for (size_t len = 0; len < full.size(); ++len) {
      std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<long>(len));
      bool ok = false;
      // ASSERT stops at the first inconsistent length, as later ones would mostly repeat the
      // report.
      ASSERT_TRUE(decode_is_clean(cut, format, &ok)) << "format " << format << " length " << len;
      // Up to half the file the pixels cannot all be there.
      if (len <= full.size() / 2) EXPECT_FALSE(ok) << "format " << format << " length " << len;
    }
  }
}

// Does not ask whether the decode succeeds: a changed pixel byte may still give a valid picture.
// What must hold is that the result and the image agree.
TEST(CxImageBadInput, EveryFlippedByteFailsOrDecodesCleanly) {
  for (DWORD format : kCodecs) {
    const std::vector<BYTE> full = encode(format);
    for (size_t i = 0; i < full.size(); ++i) {
      // 0xFF inverts the whole byte and 0x80 just its top bit, so 0x02 becomes 0xFD and then 0x82.
      // Small sizes turn into large ones this way.
      for (BYTE mask : {0xFF, 0x80}) {
        // A fresh copy each time keeps it to one damaged byte per decode.
        std::vector<BYTE> bad = full;
        bad[i] ^= mask;
        ASSERT_TRUE(decode_is_clean(bad, format, nullptr)) << "format " << format << " byte " << i;
      }
    }
  }
}

TEST(CxImageBadInput, AnimatedFrameRequestsOutOfRangeFail) {
  std::vector<BYTE> gif = encode(CXIMAGE_FORMAT_GIF);
  CxImage img;
  // The encoded GIF has one frame, number 0, so asking for 1 is already past the end.
  img.SetFrame(1);
  EXPECT_FALSE(img.Decode(gif.data(), static_cast<DWORD>(gif.size()), CXIMAGE_FORMAT_GIF));
  EXPECT_EQ(img.GetDIB(), nullptr);
  img.SetFrame(-3);  // taken as 0
  // The same object decodes after its failure, so an earlier error must not stick.
  EXPECT_TRUE(img.Decode(gif.data(), static_cast<DWORD>(gif.size()), CXIMAGE_FORMAT_GIF));
  for (DWORD format :
       {CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_TIF}) {
    std::vector<BYTE> still = encode(format);
    CxImage s;
    // A still format has just frame 0, and a higher request must fail instead of falling back to
    // it.
    s.SetFrame(1);
    EXPECT_FALSE(s.Decode(still.data(), static_cast<DWORD>(still.size()), format)) << format;
  }
}

}  // namespace

namespace {

// An 8-bit RLE bitmap of w x h with one colour and the given pixel data.
std::vector<BYTE> bmp_rle8_with(std::int32_t w, std::int32_t h, const std::vector<BYTE>& data) {
  // 14 bytes of file header, 40 of info header and one 4-byte palette entry: 58 bytes before the
  // pixel data.
  std::vector<BYTE> b(54 + 4, 0);
  b[0] = 'B', b[1] = 'M';
  // The total is taken before the data is appended, so both lengths are added; the next line
  // stores 58 as the offset of the pixel data.
  put_le32(b, 2, static_cast<std::uint32_t>(b.size() + data.size()));
  put_le32(b, 10, static_cast<std::uint32_t>(b.size()));
  put_le32(b, 14, 40);
  put_le32(b, 18, static_cast<std::uint32_t>(w));
  put_le32(b, 22, static_cast<std::uint32_t>(h));
  put_le16(b, 26, 1);
  put_le16(b, 28, 8);
  put_le32(b, 30, 1);  // RLE8
  put_le32(b, 46, 1);  // one colour
  // Palette entries are stored blue, green, red, so this colour has red 0xC0 and blue 0x40.
  b[54] = 0x40, b[55] = 0x80, b[56] = 0xC0;
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Compressed files whose declared size, within the pixel limit, is far more than their
// data can fill are refused for that before any pixel memory is taken.
TEST(CxImageBadInput, CompressedSizeIsBelievedOnlyAsFarAsTheDataFillsIt) {
  // In RLE8, 0 2 dx dy moves the position without painting and 0 1 ends the bitmap. Three moves
  // and the end make 14 bytes that paint nothing, although the header declares 34,771,464 pixels.
  const std::vector<BYTE> skips = {0, 2, 255, 255, 0, 2, 255, 255, 0, 2, 255, 255, 0, 1};
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
    DWORD format;
  } cases[] = {
      {"72-byte RLE8 bitmap of 13572 x 2562", bmp_rle8_with(13572, 2562, skips),
       CXIMAGE_FORMAT_BMP},
      {"GIF of 4000 x 4000", gif_with_size(4000, 4000), CXIMAGE_FORMAT_GIF},
      {"uncompressed TIFF of 4000 x 4000", tiff_with_size(4000, 4000), CXIMAGE_FORMAT_TIF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.format == CXIMAGE_FORMAT_BMP) {
      // 58 header bytes plus 14 of data; this keeps the fixture in step with its name.
      EXPECT_EQ(c.bytes.size(), 72u);
    }
    CxImage img;
    EXPECT_FALSE(img.Decode(c.bytes.data(), static_cast<DWORD>(c.bytes.size()), c.format));
    EXPECT_FALSE(img.IsValid());
    // The message is checked because other errors would also return false. Rewording it in the
    // decoder means changing this text too.
    EXPECT_NE(std::strstr(img.GetLastError(), "too short for its size"), nullptr)
        << img.GetLastError();
  }

  // Runs that do paint a picture above the always-believed size still decode it.
  std::vector<BYTE> runs;
  // Each row is four runs of 250 pixels with index 0, which gives 1000, then 0 0 to end the line.
  // With the final 0 1 the data is 100 * 10 + 2 = 1002 bytes for 100,000 pixels.
  for (int y = 0; y < 100; ++y) {
    for (int i = 0; i < 4; ++i) runs.push_back(250), runs.push_back(0);
    runs.push_back(0), runs.push_back(0);
  }
  runs.push_back(0), runs.push_back(1);
  const std::vector<BYTE> painted = bmp_rle8_with(1000, 100, runs);
  CxImage img;
  ASSERT_TRUE(img.Decode(painted.data(), static_cast<DWORD>(painted.size()), CXIMAGE_FORMAT_BMP))
      << img.GetLastError();
  EXPECT_EQ(img.GetWidth(), 1000u);
  // The last pixel of the last row, reached only if the runs filled the whole picture.
  const RGBQUAD c = img.GetPixelColor(999, 99);
  EXPECT_EQ(c.rgbRed, 0xC0);
  EXPECT_EQ(c.rgbGreen, 0x80);
  EXPECT_EQ(c.rgbBlue, 0x40);
}

}  // namespace

// Inputs the fuzz targets found, kept as regression cases.
TEST(CxImageBadInput, FuzzFindingsDecodeCleanly) {
  struct Finding {
    const char* what;
    DWORD format;
    std::vector<BYTE> bytes;
  };
  const Finding findings[] = {
      // 1 x 1 RGB strip of three samples per pixel that also declares an associated alpha
      // sample: the plain-row path read a fourth sample past the row.
      {"tiff_three_samples_declaring_alpha",
       CXIMAGE_FORMAT_TIF,
       {0x49, 0x49, 0x2a, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x08, 0x08, 0x08, 0x0b,
        0x00, 0x00, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01,
        0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x03, 0x00, 0x03,
        0x00, 0x00, 0x00, 0x98, 0x00, 0x00, 0x00, 0x03, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x05, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
        0x00, 0x11, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x52, 0x01,
        0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x15, 0x01, 0x03, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x16, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x55, 0x55, 0x00, 0x00, 0x17, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00,
        0x00, 0x1c, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00}},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.what);
    // Either outcome is accepted as long as result and image agree. The second call leaves the
    // format open, so the bytes also go through signature detection.
    EXPECT_TRUE(decode_is_clean(f.bytes, f.format, nullptr));
    EXPECT_TRUE(decode_is_clean(f.bytes, CXIMAGE_FORMAT_UNKNOWN, nullptr));
  }
}

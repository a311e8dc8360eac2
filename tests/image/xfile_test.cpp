// The byte streams: growable memory and stdio files.
#include "platform/image/xfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/image/support_image.h"

namespace {

TEST(CxMemFile, GrowsOnWriteAndReadsBack) {
  CxMemFile f;
  EXPECT_EQ(f.Size(), 0);
  std::string big(10000, 'x');
  ASSERT_EQ(f.Write(big.data(), 1, big.size()), big.size());
  ASSERT_EQ(f.Write("abc", 1, 3), 3u);
  EXPECT_EQ(f.Size(), 10003);
  // Three bytes back from 10003 is offset 10000, where the second write began.
  EXPECT_TRUE(f.Seek(-3, SEEK_END));
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 1, 8), 3u);  // short read at the end
  EXPECT_STREQ(buf, "abc");
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.GetC(), EOF);
  EXPECT_FALSE(f.Seek(-1, SEEK_SET));
  // Writing past the end fills the gap with zeros.
  ASSERT_TRUE(f.Seek(10005, SEEK_SET));
  // The 'z' lands at 10005, so the size becomes 10006 and bytes 10003 and 10004 are the gap.
  ASSERT_TRUE(f.PutC('z'));
  EXPECT_EQ(f.Size(), 10006);
  ASSERT_TRUE(f.Seek(10003, SEEK_SET));
  EXPECT_EQ(f.GetC(), 0);
  // GetBuffer(true) hands the block to the caller, who must release it with std::free; the file is
  // empty afterwards.
  unsigned char* owned = f.GetBuffer(true);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned[10005], 'z');
  std::free(owned);
  EXPECT_EQ(f.Size(), 0);
}

TEST(CxMemFile, WrapsACallerBufferWithoutFreeingIt) {
  unsigned char mine[4] = {1, 2, 3, 4};
  {
    CxMemFile f(mine, sizeof(mine));
    EXPECT_EQ(f.Size(), 4);
    EXPECT_EQ(f.GetC(), 1);
    // GetC moved the position, which reads and writes share, to 1, so this write replaces the 2.
    ASSERT_EQ(f.Write("\x09", 1, 1), 1u);  // in place
    EXPECT_EQ(mine[1], 9);
    ASSERT_TRUE(f.Seek(0, SEEK_END));
    ASSERT_EQ(f.Write("\x05\x06", 1, 2), 2u);  // grows into its own copy
    EXPECT_EQ(f.Size(), 6);
    unsigned char* copy = f.GetBuffer(true);
    EXPECT_EQ(copy[5], 6);
    std::free(copy);
  }
  // After the growth and the destructor the caller's array still holds its last byte.
  EXPECT_EQ(mine[3], 4);
}

TEST(CxIOFile, WritesAndReadsAFile) {
  const std::string path = image_test::temp_path("xfile_test.bin");
  {
    CxIOFile f;
    ASSERT_TRUE(f.Open(path.c_str(), "wb"));
    EXPECT_FALSE(f.Open(path.c_str(), "wb"));  // already open
    EXPECT_EQ(f.Write("hello", 1, 5), 5u);
    // Closing flushes the five bytes before the file is opened again for reading.
    EXPECT_TRUE(f.Close());
  }
  CxIOFile f;
  ASSERT_TRUE(f.Open(path.c_str(), "rb"));
  EXPECT_EQ(f.Size(), 5);
  ASSERT_TRUE(f.Seek(1, SEEK_SET));
  EXPECT_EQ(f.GetC(), 'e');
  EXPECT_EQ(f.Tell(), 2);
  CxIOFile missing;
  EXPECT_FALSE(missing.Open(image_test::temp_path("no_such_dir/x").c_str(), "rb"));
  // A file that failed to open reads nothing, even with a null buffer, and reports -1 as its size.
  EXPECT_EQ(missing.Read(nullptr, 1, 1), 0u);
  EXPECT_EQ(missing.Size(), -1);
}

}  // namespace

// Font-file lookup over the installed-font tables: legacy face names, prefix and case-blind
// matches, the second table, values too long for the working buffers, the enumerator's
// walk, and the tables scanned from the Debian fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fonts/ym_font_filename.h"
#include "platform/win/host_fonts.h"
#include "tests/support/engine_fixture.h"

namespace {

using ym_win::FontTableEntry;

// GBK texts.
const std::string kSong = "\xCB\xCE\xCC\xE5";                // song ti
// Ends with the four bytes of kSong but does not start with them, so the two names are no prefixes
// of each other.
const std::string kXinSong = "\xD0\xC2\xCB\xCE\xCC\xE5";     // xin song ti
const std::string kKai = "\xBF\xAC\xCC\xE5";                 // kai ti
const std::string kFangSongTi = "\xB7\xC2\xCB\xCE\xCC\xE5";  // fang song ti
const std::string kWqyGbk =
    "\xCE\xC4\xC8\xAA\xE6\xE4\xCE\xA2\xC3\xD7\xBA\xDA";  // wen quan yi wei mi hei

class FontFilename : public darvo_test::Engine_Fixture {
 protected:
  void SetUp() override {
    Engine_Fixture::SetUp();
    // The first list is the table searched first. The order of its entries matters: each oversized
    // entry stands before a shorter one that begins with the same letters, so a lookup has to pass
    // over the first to reach the second.
    ym_win::set_font_tables(
        {
            {"Arial (TrueType)", "arial.ttf"},
            {std::string(300, 'L') + " (TrueType)", "long-name.ttf"},  // name past 255
            {"Long File (TrueType)", std::string(300, 'f') + ".ttf"},  // data past 255
            {kSong + " & " + kXinSong + " (TrueType)", "simsun.ttc"},
            {kKai + " (TrueType)", "simkai.ttf"},
            {kFangSongTi + " (TrueType)", "simfang.ttf"},
            {"Long File Two (TrueType)", "long2.ttf"},
            {"LLLL (TrueType)", "after-long.ttf"},
        },
        {
            {"Only Second (TrueType)", "second.ttf"},
            {"Arial (TrueType)", "arial-second.ttf"},
        });
  }
};

// When found is false, file is not used; the buffer must then keep its old text.
struct Case {
  const char* what;
  std::string face;
  bool found;
  const char* file;
};

TEST_F(FontFilename, FindsTheFileOfAFace) {
  // A face matches when it is the start of a table name. The GB2312 faces and xin song ti start no
  // name in the tables, so only their aliases lead to a file. "arial" stands in both tables and
  // must give the first one's file. The lone byte 0xCB starts kSong but is half a character, so it
  // must not match, and 256 times L is refused although the 300-letter name begins with it.
  const Case cases[] = {
      {"alias kai ti GB2312", kKai + "_GB2312", true, "simkai.ttf"},
      {"prefix of a joined name", kSong, true, "simsun.ttc"},
      {"alias xin song ti", kXinSong, true, "simsun.ttc"},
      {"alias fang song GB2312", "\xB7\xC2\xCB\xCE_GB2312", true, "simfang.ttf"},
      {"lower case", "arial", true, "arial.ttf"},
      {"upper case", "ARIAL", true, "arial.ttf"},
      {"second table only", "only second", true, "second.ttf"},
      {"after a name too long for the buffer", "LLLL", true, "after-long.ttf"},
      {"after data too long for the buffer", "Long File", true, "long2.ttf"},
      {"no such face", "Courier", false, ""},
      {"longer than every name", "Arial (TrueType) Bold", false, ""},
      {"empty face", "", false, ""},
      {"half a two-byte character", "\xCB", false, ""},
      {"face of 256 bytes", std::string(256, 'L'), false, ""},
      {"face of 300 bytes", std::string(300, 'L'), false, ""},
  };
  for (const Case& c : cases) {
    // The marker text shows that a failed lookup writes nothing to the buffer.
    char file[256] = "untouched";
    EXPECT_EQ(api_ym_get_font_filename(c.face.c_str(), file), c.found) << c.what;
    EXPECT_STREQ(file, c.found ? c.file : "untouched") << c.what;
  }
  // Without a buffer the call only tells whether the face is known.
  EXPECT_TRUE(api_ym_get_font_filename("Arial", nullptr)) << "no file buffer";
  EXPECT_FALSE(api_ym_get_font_filename(nullptr, nullptr));
}

TEST_F(FontFilename, EnumeratorWalksOpensAndCloses) {
  char name[256], data[256];
  const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
  // The enumerator keeps its key and position between calls, so their order matters. A key path
  // opens that table and reads its first entry, an empty or null path reads the next one, and four
  // nulls close it.
  EXPECT_EQ(GetNextNameValueEX(HKEY_LOCAL_MACHINE, key, name, data), 0);
  EXPECT_STREQ(name, "Only Second (TrueType)");
  EXPECT_STREQ(data, "second.ttf");
  EXPECT_EQ(GetNextNameValueEX(HKEY_LOCAL_MACHINE, "", name, data), 0);
  EXPECT_STREQ(data, "arial-second.ttf");
  // Both entries have been read by now, so this call runs off the end of the table.
  EXPECT_EQ(GetNextNameValueEX(HKEY_LOCAL_MACHINE, nullptr, name, data), ERROR_NO_MORE_ITEMS);
  EXPECT_STREQ(name, "") << "emptied before the read";
  EXPECT_EQ(GetNextNameValueEX(nullptr, nullptr, nullptr, nullptr), 0);

  // Values too long for the buffers answer ERROR_MORE_DATA with both left empty.
  EXPECT_EQ(
      GetNextNameValueEX(HKEY_LOCAL_MACHINE,
                         "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", name, data),
      0);
  // The entry with the 300-letter name. The position moves on in spite of the error, so the next
  // call meets the entry with the long file name and the one after it the fourth entry.
  EXPECT_EQ(GetNextNameValueEX(HKEY_LOCAL_MACHINE, "", name, data), ERROR_MORE_DATA);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(data, "");
  EXPECT_EQ(GetNextNameValueEX(HKEY_LOCAL_MACHINE, "", name, data), ERROR_MORE_DATA);
  // The name buffer may be null when only the file is wanted.
  EXPECT_EQ(GetNextNameValueEX(HKEY_LOCAL_MACHINE, "", nullptr, data), 0);
  EXPECT_STREQ(data, "simsun.ttc");
  EXPECT_EQ(GetNextNameValueEX(nullptr, nullptr, nullptr, nullptr), 0);

  EXPECT_EQ(GetNextNameValueEX(HKEY_LOCAL_MACHINE, "Software\\No Such Key", name, data),
            ERROR_FILE_NOT_FOUND);
  // A failed open leaves nothing to continue from. Closing afterwards still answers 0.
  EXPECT_NE(GetNextNameValueEX(HKEY_LOCAL_MACHINE, "", name, data), 0) << "no key is open";
  EXPECT_EQ(GetNextNameValueEX(nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(FontFilename, EmptyTablesFindNothing) {
  // Replaces the tables filled by SetUp, in which this face is found.
  ym_win::set_font_tables({}, {});
  char file[256] = "";
  EXPECT_FALSE(api_ym_get_font_filename("Arial", file));
}

// The tables scanned from the fonts folder name WenQuanYi by its English and its GBK
// names.
class FontFilenameScanned : public darvo_test::Engine_Fixture {};

TEST_F(FontFilenameScanned, FindsWenQuanYiByEnglishAndGbkNames) {
  const char* path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  if (!std::ifstream(path)) GTEST_SKIP() << "Debian font file " << path << " is absent";
  // Fills the tables from the fonts under this folder, in place of a fixed list.
  ym_win::set_font_folders({"/usr/share/fonts"});
  // The GBK name is a separate name of the same font, so all three spellings must lead to one
  // file, given without its folder.
  for (const std::string& face :
       {std::string("WenQuanYi Micro Hei"), std::string("wenquanyi micro hei"), kWqyGbk}) {
    char file[256] = "";
    EXPECT_TRUE(api_ym_get_font_filename(face.c_str(), file)) << face;
    EXPECT_STREQ(file, "wqy-microhei.ttc") << face;
  }
  char file[256] = "";
  EXPECT_TRUE(api_ym_get_font_filename("DejaVu Sans", file));
  // Searching backwards from position 0 tests only the start of the text. "DejaVu Sans" also
  // begins the names of its bold and other styles, so the exact file depends on which entry comes
  // first.
  EXPECT_EQ(std::string(file).rfind("DejaVuSans", 0), 0u) << file;
}

}  // namespace

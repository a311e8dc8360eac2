// The resource record: folders from the geometry layer, the font cache (name rules,
// look-ups, SHX/SHP/TrueType kinds, failures), line-type look-up and ownership.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ym_line_type.h"
#include "core/ym_system_resource.h"
#include "fonts/ym_font_library.h"
#include "fonts/ym_shp_library.h"
#include "fonts/ym_shx_library.h"
#include "platform/gx/gx_env.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Points the three folders at a fresh temporary tree and makes g_system_resource read
// them; restores the defaults and empties the cache afterwards.
class Resource_Fixture : public ::testing::Test {
 protected:
  // The variables must be set before init_dir(), because that call reads the three folders from
  // the environment. A failed ASSERT here stops the test before its body runs.
  void SetUp() override {
    // mkdtemp writes the unique suffix over the six X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char tmpl[] = "/tmp/core_res_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    fonts_ = root_ / "fonts";
    fs::create_directories(fonts_);
    fs::create_directories(root_ / "support");
    // The last argument, 1, overwrites a value already in the environment, so the folders of the
    // machine running the tests cannot leak in.
    setenv("DARVO_SYSTEM_DIR", root_.c_str(), 1);
    setenv("DARVO_SUPPORT_DIR", (root_ / "support").c_str(), 1);
    setenv("DARVO_FONTS_DIR", fonts_.c_str(), 1);
    ASSERT_TRUE(g_system_resource.init_dir());
  }
  // g_system_resource outlives each test, so fonts and line types left in it would change the
  // counts seen by the next one. The cache is emptied first, then the folders are put back.
  void TearDown() override {
    g_system_resource.free();
    unsetenv("DARVO_SYSTEM_DIR");
    unsetenv("DARVO_SUPPORT_DIR");
    unsetenv("DARVO_FONTS_DIR");
    // Has to follow the unsetenv calls; any earlier and the global record would read the temporary
    // folders again just before they are removed.
    g_system_resource.init_dir();
    // With an error_code, remove_all reports a failure instead of throwing, so a leftover folder
    // does not fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Binary mode keeps the CR, LF and 0x1A bytes of the signatures as given. The temporary stream
  // closes at the end of the statement, so the file is complete before load_font opens it.
  void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(fonts_ / name, std::ios::binary) << bytes;
  }
  // Copies a file of the outside test data into the fonts folder under another name;
  // false when the test data folder is absent.
  bool copy_testdata(const std::string& from, const std::string& to) {
    const std::string dir = darvo_test::testdata_dir();
    if (dir.empty() || !fs::exists(fs::path(dir) / from)) return false;
    fs::copy_file(fs::path(dir) / from, fonts_ / to, fs::copy_options::overwrite_existing);
    return true;
  }
  int cached() { return g_system_resource.fontlib_list().count; }

  fs::path root_, fonts_;
};

// A shapes-file header: signature, first/last code, n index entries (code, length) and
// the definitions.
std::string shapes_file(const std::string& signature, int glyphs) {
  // Adds three bytes to the signature. "AutoCAD-86 shapes 1.0" has 21 characters and so comes to
  // exactly 24.
  std::string s = signature + "\r\n\x1A";
  // Pads shorter signatures so that the fields below start at offset 24: "FCAD-Font 1.0" with its
  // three bytes is 16 long and gets 8 zeros. A signature of more than 21 characters would be cut.
  s.resize(24, '\0');
  // The explicit length is needed because a plain literal would end at its first zero byte.
  s += std::string("\0\0\0\0", 4);
  // The entry count includes the information record, so 3 glyphs are written as 4. Just the low
  // byte is filled in and the high byte stays 0, which limits the helper to 254 glyphs.
  s += char(glyphs + 1);
  s += '\0';
  // Low byte first: 65 becomes 0x41 0x00.
  auto u16 = [&](int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
  };
  u16(0), u16(6);  // information record
  // Codes run up from 65, so 3 glyphs get 65, 66 and 67. The length 4 must match the four bytes
  // per glyph appended at the end.
  for (int i = 0; i < glyphs; ++i) u16(65 + i), u16(4);
  s += std::string("name\0\x08\x02\x00", 8) + std::string(6, '\0');
  for (int i = 0; i < glyphs; ++i) s += std::string("A\0\x01\x00", 4);
  return s;
}

// ---- folders ---------------------------------------------------------------------------

TEST_F(Resource_Fixture, FoldersComeFromTheGeometryLayer) {
  // The variables are set without a trailing slash; the record adds it, so callers can append a
  // file name directly.
  EXPECT_EQ(std::string(g_system_resource.system_dir()), root_.string() + "/");
  EXPECT_EQ(std::string(g_system_resource.support_dir()), (root_ / "support").string() + "/");
  EXPECT_EQ(std::string(g_system_resource.fonts_dir()), fonts_.string() + "/");
  YM_System_Resource local;  // the constructor reads them too
  EXPECT_EQ(std::string(local.fonts_dir()), fonts_.string() + "/");
  EXPECT_EQ(local.fontlib_list().count, 0);
  EXPECT_EQ(local.text_style_list().count(), 0);
}

// One folder that does not fit makes init_dir() return false, yet the others are still filled in.
// The path here is 305 characters long.
TEST_F(Resource_Fixture, TooLongFolderIsLeftEmpty) {
  const std::string long_dir = "/tmp/" + std::string(300, 'x');
  setenv("DARVO_FONTS_DIR", long_dir.c_str(), 1);
  YM_System_Resource local;
  EXPECT_FALSE(local.init_dir());
  EXPECT_STREQ(local.fonts_dir(), "");
  EXPECT_EQ(std::string(local.system_dir()), root_.string() + "/");
}

// ---- name rules and kinds -------------------------------------------------------------

TEST_F(Resource_Fixture, RefusedNamesCacheNothing) {
  // Covers the empty name, names that begin with a dot, a wildcard, a slash or two backslashes,
  // and a path with nothing after its last separator.
  for (const char* name :
       {"", ".hidden.shx", "*.shx", "/abs/font.ttf", "?x.ttf", "\\\\srv\\a.shx", "dir/"}) {
    EXPECT_EQ(g_system_resource.load_font(name), nullptr) << '"' << name << '"';
  }
  EXPECT_EQ(g_system_resource.load_font(nullptr), nullptr);
  // A file part of 256 characters or more would be cut into another name.
  EXPECT_EQ(g_system_resource.load_font((std::string(300, 'a') + ".ttf").c_str()), nullptr);
  // 252 + 4 = 256 characters, one more than the longest name accepted below.
  EXPECT_EQ(g_system_resource.load_font((std::string(252, 'b') + ".shp").c_str()), nullptr);
  EXPECT_EQ(cached(), 0);
  const std::string longest = std::string(251, 'c') + ".ttf";  // 255 characters: fits
  // The limit applies to the file part alone: with "dir/" in front the whole text has 259
  // characters and still loads.
  YM_Font_Library* lib = g_system_resource.load_font(("dir/" + longest).c_str());
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->file_name(), longest);
}

TEST_F(Resource_Fixture, TrueTypeKindsAndFaceNames) {
  // No font file is written for these cases, so a TrueType entry is made from the name alone. A
  // name without an extension is taken as a face name and kept whole, spaces included.
  struct Case {
    const char* name;
    const char* file_name;
  } cases[] = {
      {"simsun.ttc", "simsun.ttc"},           {"C:\\Windows\\Fonts\\Arial.TTF", "Arial.TTF"},
      {"fonts/sub/mono.ttf", "mono.ttf"},     {"Arial", "Arial"},
      {"Microsoft YaHei", "Microsoft YaHei"}, {"font.otf", "font.otf"}};
  int n = 0;
  for (const Case& c : cases) {
    YM_Font_Library* lib = g_system_resource.load_font(c.name);
    ASSERT_NE(lib, nullptr) << c.name;
    EXPECT_EQ(lib->font_type(), YM_Font_Library::kTtfFont) << c.name;
    EXPECT_TRUE(lib->is_ttf_font());
    EXPECT_EQ(static_cast<int>(lib->object_id()), 39);
    EXPECT_STREQ(lib->file_name(), c.file_name);
    // Each load adds exactly one entry, even for a name close to an earlier one, such as "Arial"
    // after "Arial.TTF".
    EXPECT_EQ(cached(), ++n);
    // The look-up uses the file part, not the path that was loaded. The file parts in the table
    // must differ by more than case, since the first match would otherwise return an earlier
    // entry.
    EXPECT_EQ(g_system_resource.get_fontlib(c.file_name), lib);
  }
}

TEST_F(Resource_Fixture, FullPathToGbcbigShxCachesItUnderItsFileName) {
  if (!copy_testdata("fonts/kst32b.shx", "gbcbig.shx"))
    GTEST_SKIP() << "../shared/testdata/fonts/kst32b.shx is absent";
  // The folders in this path do not exist here. The file is found because its last part,
  // gbcbig.shx, is looked for in the fonts folder.
  const char* full = "C:\\Program Files\\cad\\fonts\\gbcbig.shx";
  YM_Font_Library* lib = g_system_resource.load_font(full);
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->font_type(), YM_Font_Library::kShxFont);
  EXPECT_FALSE(lib->is_ttf_font());
  EXPECT_STREQ(lib->file_name(), "gbcbig.shx");
  // The downcast relies on the kShxFont kind checked above.
  EXPECT_GT(static_cast<YM_Shx_Library*>(lib)->glyph_count(), 1000);
  EXPECT_EQ(cached(), 1);
  // Look-up ignores case but needs the extension: "GBCBIG.SHX" matches, "gbcbig" does not.
  EXPECT_EQ(g_system_resource.get_fontlib("GBCBIG.SHX"), lib);
  EXPECT_EQ(g_system_resource.get_fontlib("gbcbig.shx"), lib);
  EXPECT_EQ(g_system_resource.get_fontlib(full), nullptr) << "the text is used as given";
  EXPECT_EQ(g_system_resource.get_fontlib("gbcbig"), nullptr);

  // A relative path with forward separators works the same way.
  YM_Font_Library* again = g_system_resource.load_font("cad/fonts/gbcbig.shx");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, lib) << "load_font always makes a new entry; callers look up first";
  EXPECT_EQ(g_system_resource.get_fontlib("GBCBIG.SHX"), lib) << "the first match wins";
}

TEST_F(Resource_Fixture, ShxFileNameCaseIsFoundOnDisk) {
  if (!copy_testdata("fonts/kst32b.shx", "KST32B.SHX"))
    GTEST_SKIP() << "../shared/testdata/fonts/kst32b.shx is absent";
  YM_Font_Library* lib = g_system_resource.load_font("kst32b.shx");
  ASSERT_NE(lib, nullptr);
  // The entry keeps the spelling that was asked for, not the upper-case name on disk, so later
  // look-ups do not depend on how the file is stored.
  EXPECT_STREQ(lib->file_name(), "kst32b.shx");
}

TEST_F(Resource_Fixture, UnusableShxAndShpGiveNullAndCacheNothing) {
  // Each file fails at a different stage; this one is long enough for the signature read but holds
  // no known signature.
  write_file("notfont.shx", "just some text that is long enough to fill 34 bytes\n");
  // A known signature, but the file ends after 23 bytes.
  write_file("short.shx", "AutoCAD-86 shapes 1.0\r\n");
  // get_shx_header_type knows this signature as kind 2, but load_font still refuses the file.
  write_file("fcad.shx", shapes_file("FCAD-Font 1.0", 2));
  // The header is well formed, but its index holds just the information record and no glyph.
  write_file("empty.shx", shapes_file("AutoCAD-86 shapes 1.0", 0));
  std::string bad_big = "AutoCAD-86 bigfont 1.0\r\n\x1A";
  bad_big += std::string("\x07\x00\x01\x00\x00\x00", 6) + std::string(40, '\0');
  write_file("badbig.shx", bad_big);
  for (const char* name : {"missing.shx", "notfont.shx", "short.shx", "fcad.shx", "empty.shx",
                           "badbig.shx", "missing.shp"}) {
    EXPECT_EQ(g_system_resource.load_font(name), nullptr) << name;
  }
  // A failed load must leave no entry behind, or a later get_fontlib would hand out a library
  // without usable data.
  EXPECT_EQ(cached(), 0);
}

TEST_F(Resource_Fixture, WorkingShxAndShpFilesAreCached) {
  // The signature is matched without regard to case. The header says 4 entries, and glyph_count()
  // below gives 3 because the information record is not a glyph.
  write_file("tiny.shx", shapes_file("autocad-86 SHAPES 1.1", 3));
  // The *BIGFONT line makes is_bigfont() true, the *UNIFONT line supplies the description, and the
  // numbers 8 and 2 after it become above() and below().
  write_file("tiny.shp",
             "*BIGFONT 10,1,081,09F\n*UNIFONT,6,Tiny font\n8,2,0,0\n*00041,3,A\n1,8,(1,1),0\n");
  YM_Font_Library* shx = g_system_resource.load_font("tiny.shx");
  ASSERT_NE(shx, nullptr);
  EXPECT_EQ(static_cast<YM_Shx_Library*>(shx)->glyph_count(), 3);
  EXPECT_EQ(std::string(shx->name().ascii()), "tiny.shx");
  // The file on disk is tiny.shp, so the search ignores case for SHP files too, and the name is
  // stored as asked for.
  YM_Font_Library* shp = g_system_resource.load_font("TINY.SHP");
  ASSERT_NE(shp, nullptr);
  EXPECT_EQ(shp->font_type(), YM_Font_Library::kShpFont);
  auto* s = static_cast<YM_Shp_Library*>(shp);
  EXPECT_TRUE(s->is_bigfont());
  EXPECT_EQ(std::string(shp->desc().ascii()), "Tiny font");
  EXPECT_EQ(s->above(), 8);
  EXPECT_EQ(s->below(), 2);
  EXPECT_EQ(std::string(shp->name().ascii()), "TINY.SHP");
  EXPECT_EQ(cached(), 2);
  EXPECT_EQ(g_system_resource.get_fontlib("tiny.shp"), shp);
}

TEST_F(Resource_Fixture, RealShpSourceIsReadable) {
  if (!copy_testdata("fonts/kst32b.shp", "kst32b.shp"))
    GTEST_SKIP() << "../shared/testdata/fonts/kst32b.shp is absent";
  YM_Font_Library* lib = g_system_resource.load_font("kst32b.shp");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->font_type(), YM_Font_Library::kShpFont);
}

TEST_F(Resource_Fixture, GetFontlibMatchesFileNameThenName) {
  EXPECT_EQ(g_system_resource.get_fontlib(nullptr), nullptr);
  EXPECT_EQ(g_system_resource.get_fontlib("x"), nullptr);
  YM_Font_Library* a = g_system_resource.load_font("a.ttf");
  YM_Font_Library* b = g_system_resource.load_font("b.ttf");
  ASSERT_TRUE(a && b);
  // name() returns a reference, so a host can give an entry a second key; the file name stays as
  // it was.
  b->name() = "Alias";
  EXPECT_EQ(g_system_resource.get_fontlib("ALIAS"), b);
  EXPECT_EQ(g_system_resource.get_fontlib("A.TTF"), a);
  a->name() = "B.TTF";  // a's name equals b's file name: a comes first in the cache
  // Both keys of an entry are tried before the next entry is looked at. For "b.ttf", a's file name
  // fails but its name "B.TTF" matches, so b, whose file name fits, is never reached.
  EXPECT_EQ(g_system_resource.get_fontlib("b.ttf"), a);
}

// ---- SHX signatures -----------------------------------------------------------------

TEST(ShxSignature, Kinds) {
  // Kind -1 means no known signature. Case is ignored, but the rest must fit exactly: version 1.2
  // is refused where 1.1 is taken, and the QUICKCAD form needs both spaces before 1.0.
  struct Case {
    std::string head;
    int kind;
  } cases[] = {
      {"AutoCAD-86 unifont 1.0\r\n\x1A", 3},
      {"AutoCAD-86 shapes 1.1\r\n\x1A", 0},
      {"autocad-86 SHAPES 1.0\r\n\x1A", 0},
      {"QCAD-Font 1.0\r\n", 0},
      {"AutoCAD-86 bigfont 1.0\r\n\x1A", 1},
      {"QUICKCAD BigFonts  1.0\r\n", 1},
      {"QUICKCAD BigFonts 1.0\r\n", -1},
      {"FCAD-Font 1.0\r\n", 2},
      {"AutoCAD-86 shapes 1.2\r\n", -1},
      {std::string(40, 'A'), -1},  // no control byte in the first 34
      {"AutoCAD-86 \x81shapes 1.0\r\n", -1},
  };
  for (const Case& c : cases) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::string bytes = c.head;
    // Padding to 40 bytes gets every case past the 34-byte minimum, so the signature text alone
    // decides the result.
    bytes.resize(std::max<std::size_t>(bytes.size(), 40), '\0');
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // The position is at the end after writing, and C requires a reposition between writing to and
    // reading from the same stream.
    std::rewind(f);
    EXPECT_EQ(get_shx_header_type(f), c.kind) << c.head;
    std::fclose(f);
  }
  FILE* f = std::tmpfile();
  std::fwrite("AutoCAD-86 shapes 1.0\r\n", 1, 23, f);  // shorter than 34 bytes
  std::rewind(f);
  EXPECT_EQ(get_shx_header_type(f), -1);
  std::fclose(f);
  EXPECT_EQ(get_shx_header_type(nullptr), -1);
  // Unlike the header check, which answers -1 for a null stream, this function answers 0 for a
  // null, empty or unknown name.
  EXPECT_EQ(get_shx_font_type(nullptr), 0);
  EXPECT_EQ(get_shx_font_type(""), 0);
  EXPECT_EQ(get_shx_font_type("no-such-font.shx"), 0);
}

// ---- line types and ownership ------------------------------------------------------

TEST_F(Resource_Fixture, FindLineType) {
  // An empty list gives null, not a default line type.
  EXPECT_EQ(g_system_resource.find_line_type("DASHED"), nullptr);
  // Allocated with new because the record takes ownership once the object is in its list.
  auto* dashed = new YM_Line_Type;
  dashed->name("Dashed");
  auto* center = new YM_Line_Type;
  center->name("CENTER");
  // The list accepts a second name that differs just in case; it stays hidden behind the first
  // one.
  auto* dashed2 = new YM_Line_Type;
  dashed2->name("DASHED");
  g_system_resource.linetype_list().add(dashed);
  g_system_resource.linetype_list().add(center);
  g_system_resource.linetype_list().add(dashed2);
  EXPECT_EQ(g_system_resource.find_line_type("dashed"), dashed) << "first match wins";
  EXPECT_EQ(g_system_resource.find_line_type("Center"), center);
  EXPECT_EQ(g_system_resource.find_line_type("hidden"), nullptr);
  EXPECT_EQ(g_system_resource.find_line_type(nullptr), nullptr);
  g_system_resource.free();  // deletes them (the leak checker proves it)
  // TearDown calls free() again, so the call has to work on a record that is already empty.
  EXPECT_EQ(g_system_resource.linetype_list().count, 0);
}

int g_styles_alive = 0;
// Counts its live instances, so a missing delete leaves the counter above 0 and a second one takes
// it below.
class Counting_Style : public YM_Attribute {
 public:
  Counting_Style() { ++g_styles_alive; }
  ~Counting_Style() override { --g_styles_alive; }
  YM_ID object_id() const override { return kIdTextStyle; }
};

TEST_F(Resource_Fixture, DestructorDeletesWhatItOwnsAndCopiesOwnNothing) {
  g_styles_alive = 0;
  // The address of a local variable stands in for a hatch type; deleting it would be invalid, so
  // the test depends on the record leaving this list's items alone.
  int hatch_placeholder = 0;
  {
    // The inner scope makes the destructor run before the final count is checked.
    YM_System_Resource res;
    ASSERT_NE(res.load_font("a.ttf"), nullptr);
    res.linetype_list().add(new YM_Line_Type);
    res.text_style_list().add_tail(new Counting_Style);
    res.text_style_list().add_tail(new Counting_Style);
    res.hatchtype_list().add(&hatch_placeholder);  // never deleted by the record
    {
      // The copy holds the same pointers as res. If its destructor deleted them, both styles would
      // be gone while res still listed them.
      YM_System_Resource copy(res);
      EXPECT_EQ(copy.fontlib_list().count, 1);
      EXPECT_EQ(copy.text_style_list().count(), 2);
      // Built first and assigned afterwards, so that operator= is tested and not the copy
      // constructor again.
      YM_System_Resource assigned;
      assigned = res;
      EXPECT_EQ(assigned.linetype_list().count, 1);
    }
    EXPECT_EQ(g_styles_alive, 2) << "copies delete nothing";
    EXPECT_NE(res.get_fontlib("a.ttf"), nullptr);
  }
  EXPECT_EQ(g_styles_alive, 0);
}

}  // namespace

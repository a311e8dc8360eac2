// Face resolution: matching face names (English and GBK zh-CN names, TTC faces), the
// fallback by charset and pitch/family, injected tables, the folder scan, and font
// files FreeType rejects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/win/win_bridge_p.h"
#include "tests/win/font_test_support.h"

using namespace font_test;
namespace fs = std::filesystem;

namespace {

// Checks how a requested LOGFONTA is resolved to a font file and a face index, and how text calls
// behave when the font is missing or damaged. The parameterised suite resolves names against the
// fonts installed on the machine. The other tests first inject font tables or choose the folders
// to scan, then resolve a face or ask for layouts, metrics and outlines. Tables and folders are
// shared state of ym_win, so each setup call must come before the requests it is meant to affect,
// and reset_fonts drops injected tables.
const char* const kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

// One request with the face it must give. The name, charset, weight, italic flag and pitch_family
// go into the LOGFONTA; file, index and fallback are compared with the result.
struct FaceCase {
  const char* name;
  const char* face;  // GBK bytes
  BYTE charset;
  LONG weight;
  BYTE italic;
  BYTE pitch_family;
  const char* file;  // expected path
  // The face's number within the file; it is above 0 only for a later face of a collection.
  int index;
  // True when the requested name matched no installed face and another one was chosen in its
  // place.
  bool fallback;
};
// Tests are named by the case, not by its bytes.
void PrintTo(const FaceCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins adjacent string literals at compile time, so the argument must itself be a literal.
#define DEJAVU(f) "/usr/share/fonts/truetype/dejavu/" f
#define WQY "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

// Neighbouring rows isolate one rule each. "DejaVu Sans Bold" gives the bold file even at
// FW_NORMAL, because a full name matches by itself. With DEFAULT_CHARSET, a GBK name leads to the
// CJK font but "txt.shx" to DejaVu Sans; "gbcbig.shx" gets the CJK font through GB2312_CHARSET.
// FIXED_PITCH selects a monospaced face with or without FF_MODERN, which for CJK is index 1 of the
// same collection.
const FaceCase kFaces[] = {
    // Found by name.
    {"Family", "DejaVu Sans", ANSI_CHARSET, FW_NORMAL, 0, 0, DEJAVU("DejaVuSans.ttf"), 0, false},
    {"FamilyAnyCase", "dejavu SANS", ANSI_CHARSET, FW_NORMAL, 0, 0, DEJAVU("DejaVuSans.ttf"), 0,
     false},
    {"BoldOfFamily", "DejaVu Sans", ANSI_CHARSET, FW_BOLD, 0, 0, DEJAVU("DejaVuSans-Bold.ttf"), 0,
     false},
    {"ItalicOfFamily", "DejaVu Sans", ANSI_CHARSET, FW_NORMAL, 1, 0,
     DEJAVU("DejaVuSans-Oblique.ttf"), 0, false},
    {"BoldItalicOfFamily", "DejaVu Sans", ANSI_CHARSET, FW_BOLD, 1, 0,
     DEJAVU("DejaVuSans-BoldOblique.ttf"), 0, false},
    {"FullName", "DejaVu Sans Bold", ANSI_CHARSET, FW_NORMAL, 0, 0, DEJAVU("DejaVuSans-Bold.ttf"),
     0, false},
    {"MonoFamily", "DejaVu Sans Mono", ANSI_CHARSET, FW_NORMAL, 0, 0, DEJAVU("DejaVuSansMono.ttf"),
     0, false},
    {"TtcFirstFace", "WenQuanYi Micro Hei", GB2312_CHARSET, FW_NORMAL, 0, 0, WQY, 0, false},
    {"TtcSecondFace", "wenquanyi micro hei MONO", DEFAULT_CHARSET, FW_NORMAL, 0, 0, WQY, 1, false},
    // GBK "文泉驿微米黑" and "文泉驿等宽微米黑": the zh-CN family names of the two faces.
    {"GbkFirstFace", "\xCE\xC4\xC8\xAA\xE6\xE4\xCE\xA2\xC3\xD7\xBA\xDA", GB2312_CHARSET, FW_NORMAL,
     0, 0, WQY, 0, false},
    {"GbkSecondFace", "\xCE\xC4\xC8\xAA\xE6\xE4\xB5\xC8\xBF\xED\xCE\xA2\xC3\xD7\xBA\xDA",
     DEFAULT_CHARSET, FW_NORMAL, 0, 0, WQY, 1, false},
    // Fallbacks.
    {"GbkUnknownCjk", "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA" /* 微软雅黑 */, GB2312_CHARSET, FW_NORMAL,
     0, 0, WQY, 0, true},
    {"GbkNameMeansCjk", "\xCB\xCE\xCC\xE5" /* 宋体 */, DEFAULT_CHARSET, FW_NORMAL, 0, 0, WQY, 0,
     true},
    {"GbkNameFixedPitch", "\xCB\xCE\xCC\xE5" /* 宋体 */, DEFAULT_CHARSET, FW_NORMAL, 0,
     FF_MODERN | FIXED_PITCH, WQY, 1, true},
    {"BigFontFileName", "gbcbig.shx", GB2312_CHARSET, FW_NORMAL, 0, FF_SWISS, WQY, 0, true},
    {"LatinFileName", "txt.shx", DEFAULT_CHARSET, FW_NORMAL, 0, FF_SWISS, DEJAVU("DejaVuSans.ttf"),
     0, true},
    {"EmptyName", "", DEFAULT_CHARSET, FW_DONTCARE, 0, 0, DEJAVU("DejaVuSans.ttf"), 0, true},
    {"ModernFixed", "Times New Roman", DEFAULT_CHARSET, FW_NORMAL, 0, FF_MODERN | FIXED_PITCH,
     DEJAVU("DejaVuSansMono.ttf"), 0, true},
    {"FixedPitchOnly", "Courier New", ANSI_CHARSET, FW_NORMAL, 0, FIXED_PITCH,
     DEJAVU("DejaVuSansMono.ttf"), 0, true},
    {"Roman", "Times New Roman", ANSI_CHARSET, FW_NORMAL, 0, FF_ROMAN, DEJAVU("DejaVuSerif.ttf"), 0,
     true},
    {"RomanBold", "Times New Roman", ANSI_CHARSET, FW_BOLD, 0, FF_ROMAN | VARIABLE_PITCH,
     DEJAVU("DejaVuSerif-Bold.ttf"), 0, true},
    {"SwissBold", "Arial", ANSI_CHARSET, FW_BOLD, 0, FF_SWISS, DEJAVU("DejaVuSans-Bold.ttf"), 0,
     true},
};

class FaceMatching : public FontTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceMatching, ResolvesToTheExpectedFace) {
  const FaceCase& c = GetParam();
  FONT_TEST_REQUIRE(kDejaVuSans);
  FONT_TEST_REQUIRE(kWqyMicroHei);
  FONT_TEST_REQUIRE(c.file);
  // A negative height asks for a character height of 16 instead of a cell height; it plays no part
  // in the expected face.
  ym_win::ResolvedFont r =
      ym_win::resolve_font(logfont(c.face, -16, c.charset, c.weight, c.italic, c.pitch_family));
  EXPECT_EQ(r.path, c.file);
  EXPECT_EQ(r.face_index, c.index);
  EXPECT_EQ(r.fallback, c.fallback);
}

// The generator supplies the test names, which must be unique and free of spaces and punctuation;
// that is why the rows are named like "TtcFirstFace".
INSTANTIATE_TEST_SUITE_P(RealScan, FaceMatching, ::testing::ValuesIn(kFaces),
                         [](const auto& info) { return std::string(info.param.name); });

class FaceTables : public FontTest {};

TEST_F(FaceTables, InjectedTablesDecideWhichFacesExist) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  FONT_TEST_REQUIRE(kWqyMicroHei);
  // Only DejaVu Sans installed (by bare file name): CJK requests fall back to it.
  ym_win::set_font_tables({{"DejaVu Sans (TrueType)", "DejaVuSans.ttf"}}, {});
  ym_win::ResolvedFont r =
      ym_win::resolve_font(logfont("WenQuanYi Micro Hei", -16, GB2312_CHARSET));
  // The CJK file is still on disk, but no table lists it. A face that lacks the requested charset
  // is preferred to failing.
  EXPECT_EQ(r.path, kDejaVuSans);
  EXPECT_TRUE(r.fallback);
  // A face listed only in the second table, by absolute path, is found.
  ym_win::set_font_tables({{"DejaVu Sans (TrueType)", "dejavusans.TTF"}},
                          {{"Anything (TrueType)", kWqyMicroHei}});
  // The table labels this file "Anything", so the match must come from the names inside the font
  // file, which also give face 1.
  r = ym_win::resolve_font(logfont("WenQuanYi Micro Hei Mono", -16));
  EXPECT_EQ(r.path, kWqyMicroHei);
  EXPECT_EQ(r.face_index, 1);
  EXPECT_FALSE(r.fallback);
  r = ym_win::resolve_font(logfont("DejaVu Sans", -16));
  EXPECT_EQ(r.path, kDejaVuSans) << "bare file names are found without regard to ASCII case";
  // Back to the scan.
  ym_win::reset_fonts();
  // The injected tables did not list the bold file, so finding it below proves that the scan is in
  // use again.
  ym_win::set_font_folders({"/usr/share/fonts"});
  EXPECT_EQ(ym_win::resolve_font(logfont("DejaVu Sans Bold", -16)).path,
            DEJAVU("DejaVuSans-Bold.ttf"));
}

TEST_F(FaceTables, NoLoadableFaceFailsEveryTextCall) {
  // One bare name and one absolute path, neither leading to a file, so there is not even a face to
  // fall back to.
  ym_win::set_font_tables(
      {{"Missing (TrueType)", "no-such-file.ttf"}, {"Nowhere (TrueType)", "/nonexistent/x.ttf"}},
      {});
  LOGFONTA lf = logfont("DejaVu Sans", -16);
  EXPECT_EQ(ym_win::resolve_font(lf).path, "");
  ym_win::detail::TextLayout lay;
  EXPECT_FALSE(ym_win::detail::layout_text(lf, "A", 1, lay));
  TEXTMETRICA tm{};
  EXPECT_FALSE(ym_win::detail::text_metrics(lf, tm));
  MAT2 m = identity();
  GLYPHMETRICS gm{};
  EXPECT_EQ(ym_win::detail::glyph_outline(lf, 'A', GGO_NATIVE, &gm, 0, nullptr, &m), GDI_ERROR);
  // GGO_METRICS needs no outline buffer, so this failure cannot be blamed on the null buffer.
  // GDI_ERROR also differs from 0, which a glyph without contours may return.
  EXPECT_EQ(ym_win::detail::glyph_outline(lf, 'A', GGO_METRICS, &gm, 0, nullptr, &m), GDI_ERROR);
}

TEST_F(FaceTables, FoldersComeFromTheEnvironmentOrTheDefaults) {
  // Stays empty when the variable was not set, so the end of the test can tell "unset" from "set
  // to nothing". The value is copied because changing the environment can invalidate getenv's
  // pointer.
  std::optional<std::string> saved;
  if (const char* v = std::getenv("DARVO_FONT_DIRS")) saved = v;
  const char* home = std::getenv("HOME");

  unsetenv("DARVO_FONT_DIRS");
  // The reset follows the change of the environment, so folders derived from the earlier value
  // cannot answer.
  ym_win::reset_fonts();
  std::vector<std::string> expected = {"/usr/share/fonts", "/usr/local/share/fonts"};
  // Without a usable HOME only the two system folders are expected.
  if (home && *home) {
    expected.push_back(std::string(home) + "/.fonts");
    expected.push_back(std::string(home) + "/.local/share/fonts");
  }
  EXPECT_EQ(ym_win::font_folders(), expected);

  // The double colon makes an empty middle part, which is dropped: three parts give two folders.
  setenv("DARVO_FONT_DIRS", "/first/fonts::/second", 1);
  ym_win::reset_fonts();
  EXPECT_EQ(ym_win::font_folders(), (std::vector<std::string>{"/first/fonts", "/second"}));
  // The variable is still set here, so this shows that folders given explicitly win over it.
  ym_win::set_font_folders({"/third"});
  EXPECT_EQ(ym_win::font_folders(), (std::vector<std::string>{"/third"}));

  // The environment outlives this test. The checks above are EXPECTs because a failing ASSERT
  // would return before this restoration.
  if (saved) {
    setenv("DARVO_FONT_DIRS", saved->c_str(), 1);
  } else {
    unsetenv("DARVO_FONT_DIRS");
  }
}

// A temporary font folder, removed afterwards.
class TempFolder {
 public:
  // The process id and test name keep parallel runs apart, and leftovers under the same path are
  // cleared first. It must be created inside a running test, since current_test_info() is null
  // elsewhere.
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("darvo_font_test_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_ / "sub");
  }
  ~TempFolder() {
    // The overload taking an error code does not throw on a failed removal, which a destructor
    // must not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string path() const { return path_.string(); }
  // The name may start with "sub/", which the constructor created. The temporary stream is closed
  // at the end of its statement, so the file is complete before its path is returned.
  std::string write(const std::string& name, const std::string& bytes) const {
    fs::path p = path_ / name;
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

 private:
  fs::path path_;
};

// Reads raw bytes without skipping whitespace; a file that cannot be opened gives an empty string.
std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FaceTables, RejectedFontFilesAreSkippedByTheScan) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  TempFolder dir;
  std::string good = read_file(kDejaVuSans);
  // Makes sure that the 300-byte piece written below is a real cut and not the whole file.
  ASSERT_GT(good.size(), 10000u);
  std::string garbage(4096, '\0');
  // Gives the same bytes on each run. They begin 0, 221, 187, 153 (for i = 1, 7919 >> 3 is 989,
  // whose low byte is 221), which is no font signature.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919u) >> 3);
  dir.write("garbage.ttf", garbage);
  dir.write("empty.ttc", "");
  dir.write("header-only.otf", good.substr(0, 300));
  // The subfolder and the capital extension make this file prove that the scan descends and
  // ignores the case of extensions.
  dir.write("sub/good.TTF", good);
  dir.write("notes.txt", "not a font");
  ym_win::set_font_folders({dir.path()});

  std::vector<ym_win::FontTableEntry> table = ym_win::font_table(ym_win::FontTableKey::windows_nt);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].name, "DejaVu Sans (TrueType)");
  EXPECT_EQ(table[0].file, "good.TTF");
  // The scan fills the windows_nt table alone.
  EXPECT_TRUE(ym_win::font_table(ym_win::FontTableKey::windows).empty());
  ym_win::ResolvedFont r = ym_win::resolve_font(logfont("Anything", -16, GB2312_CHARSET));
  // The table holds just "good.TTF", so resolving has to find the subfolder again.
  EXPECT_EQ(r.path, dir.path() + "/sub/good.TTF");

  // The rejected files named directly in a table give no face either.
  ym_win::set_font_tables({{"Garbage (TrueType)", dir.path() + "/garbage.ttf"},
                           {"Header (TrueType)", "header-only.otf"},
                           {"Empty (TrueType)", "empty.ttc"}},
                          {});
  // The intact font is still in the folder, but injected tables replace the scan, so even its
  // exact name finds nothing.
  EXPECT_EQ(ym_win::resolve_font(logfont("DejaVu Sans", -16)).path, "");
}

TEST_F(FaceTables, DamagedGlyphDataNeverCrashes) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  TempFolder dir;
  std::string bytes = read_file(kDejaVuSans);
  // Overwrite the second half (glyph data and more) with a pattern, and make a second
  // copy cut short in the middle.
  std::string damaged = bytes;
  // The first half stays intact because the font's table directory is at the front; the file can
  // then get past opening and fail deeper, in the glyph data.
  for (std::size_t i = damaged.size() / 2; i < damaged.size(); ++i)
    damaged[i] = static_cast<char>(i * 131u);
  std::string damaged_path = dir.write("damaged.ttf", damaged);
  std::string cut_path = dir.write("cut.ttf", bytes.substr(0, bytes.size() / 2));
  for (const std::string& path : {damaged_path, cut_path}) {
    ym_win::set_font_tables({{"Damaged (TrueType)", path}}, {});
    LOGFONTA lf = logfont("DejaVu Sans", -24);
    MAT2 m = identity();
    // Covers the 95 printable ASCII characters, 0x20 to 0x7E, for both files.
    for (UINT code = 0x20; code < 0x7F; ++code) {
      GLYPHMETRICS gm{};
      // With no buffer the call returns the number of bytes needed. An error or an empty outline
      // is an acceptable answer here, and skipping GDI_ERROR also keeps it from being used as a
      // huge buffer size.
      DWORD size = ym_win::detail::glyph_outline(lf, code, GGO_NATIVE, &gm, 0, nullptr, &m);
      if (size == GDI_ERROR || size == 0) continue;
      std::vector<unsigned char> buf(size);
      // The buffer has exactly the announced size, so the second call must arrive at the same
      // number.
      ASSERT_EQ(ym_win::detail::glyph_outline(lf, code, GGO_NATIVE, &gm, size, buf.data(), &m),
                size);
      std::vector<Contour> contours;
      // Damaged data may give wrong shapes, but the records returned must still form a readable
      // outline.
      EXPECT_EQ(parse_outline(buf.data(), buf.size(), contours), "") << path << " code " << code;
    }
    ym_win::detail::TextLayout lay;
    const char text[] = "The quick brown fox";
    // The length leaves out the terminating zero. The results of this call and of text_metrics are
    // not checked, as either may fail on such a font; what counts is that they return.
    ym_win::detail::layout_text(lf, text, sizeof text - 1, lay);
    TEXTMETRICA tm{};
    ym_win::detail::text_metrics(lf, tm);
  }
}

}  // namespace

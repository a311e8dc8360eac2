// Text styles: defaults and the value constructor, resolving the main and big fonts
// through the resource record's font cache (fallbacks, sharing, bad names), the default
// reset, copies, and the named reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ym_drawing.h"
#include "core/ym_globals.h"
#include "core/ym_system_resource.h"
#include "fonts/ym_font_library.h"
#include "fonts/ym_shx_library.h"
#include "tests/fonts/support_shape_fonts.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_support.h"
#include "text/ym_text_style.h"

namespace fs = std::filesystem;
using namespace shape_fonts;

namespace {

// A compiled font of the kind with one glyph (a single vector) at code.
std::string one_glyph_font(Kind kind, unsigned code) {
  // The shape's command list is the vector byte and the zero that ends it. The caller picks the
  // code, so each kind can get one that suits it: 0x41 for the shape and Unicode fonts, two-byte
  // codes such as 0x8140 for the big ones.
  Font f;
  f.kind = kind;
  f.shapes.push_back({code, "", {{0x10, Field::kCmd}, {0, Field::kCmd}}});
  return write_shx(f);
}

// A temporary fonts folder read by g_system_resource, holding the two default fonts
// ("txt.shx", "gbcbig.shx") and two others ("other.shx", "alt_big.shx"); the cache is
// emptied and the folders are put back afterwards.
class Style_Test : public darvo_test::Engine_Fixture {
 protected:
  void SetUp() override {
    Engine_Fixture::SetUp();
    char tmpl[] = "/tmp/text_style_XXXXXX";
    // mkdtemp writes the unique suffix into tmpl itself, which is why tmpl is a writable array and
    // not a pointer to a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fonts_ = tmpl;
    write("txt.shx", one_glyph_font(Kind::kShapes, 0x41));
    write("other.shx", one_glyph_font(Kind::kUnicode, 0x41));
    write("gbcbig.shx", one_glyph_font(Kind::kBig, 0x8140));
    write("alt_big.shx", one_glyph_font(Kind::kBig, 0xB0A1));
    // The variable has to be set before init_dir, which takes the fonts folder from it.
    setenv("DARVO_FONTS_DIR", fonts_.c_str(), 1);
    ASSERT_TRUE(g_system_resource.init_dir());
  }
  void TearDown() override {
    // The order matters: the cache is emptied while the folder still exists, and the variable is
    // cleared before init_dir runs again, so that the resource record stops pointing at the folder
    // about to be deleted.
    g_system_resource.free();
    unsetenv("DARVO_FONTS_DIR");
    g_system_resource.init_dir();
    // With an error_code, remove_all reports trouble through ec instead of throwing, so a failed
    // cleanup cannot break the teardown.
    std::error_code ec;
    fs::remove_all(fonts_, ec);
    Engine_Fixture::TearDown();
  }
  void write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read as soon as write returns.
    std::ofstream(fonts_ / name, std::ios::binary) << bytes;
  }
  int cached() { return g_system_resource.fontlib_list().count; }
  // A null library becomes "(none)", which lets the tables state a missing library as an ordinary
  // expected string.
  static std::string file_of(const YM_Font_Library* lib) {
    return lib ? lib->file_name() : "(none)";
  }

  fs::path fonts_;
};

}  // namespace

TEST_F(Style_Test, DefaultsAndTheValueConstructor) {
  const YM_Text_Style d;
  EXPECT_EQ(static_cast<int>(d.object_id()), 91);
  EXPECT_EQ(static_cast<int>(d.object_type()), 1);
  EXPECT_STREQ(d.name().ascii(), "*no name");
  EXPECT_EQ(d.font_lib(), nullptr);
  EXPECT_EQ(d.big_font_lib(), nullptr);
  // In the order of reals(): height 10, width scale 1, angle 0, oblique angle 0, row and column
  // distance 1.
  const double defaults[6] = {10.0, 1.0, 0.0, 0.0, 1.0, 1.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.reals()[i], defaults[i]) << i;
  EXPECT_EQ(d.font_style(), 0);
  EXPECT_EQ(d.ali_flag(), 0);
  for (int b = 0; b < 2; ++b) {
    // ASSERT stops at the first non-zero character instead of reporting a failure for each one in
    // the buffer.
    for (int i = 0; i < YM_Text_Style::kTextBufferSize; ++i) ASSERT_EQ(d.text_buffer(b)[i], 0);
  }
  EXPECT_EQ(cached(), 0) << "a default style loads no font";

  // The numbers are height, width scale, oblique angle, angle, the two long arguments (7 and 9),
  // then row and column distance. All six stored values differ, so two swapped members would show.
  YM_Text_Style v("Romans", "other.shx", "alt_big.shx", 2.5, 0.8, 0.2, 0.5, 7, 9, 1.5, 2.0);
  EXPECT_STREQ(v.name().ascii(), "Romans");
  EXPECT_EQ(v.height(), 2.5);
  EXPECT_EQ(v.width_scale(), 0.8);
  EXPECT_EQ(v.oblique_angle(), 0.2);
  EXPECT_EQ(v.angle(), 0.5);
  EXPECT_EQ(v.row_dist(), 1.5);
  EXPECT_EQ(v.column_dist(), 2.0);
  EXPECT_EQ(v.font_style(), 0) << "the long arguments are not stored";
  EXPECT_EQ(v.ali_flag(), 0);
  // reals() gives the six in their documented order, angle before oblique angle.
  const double order[6] = {2.5, 0.8, 0.5, 0.2, 1.5, 2.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v.reals()[i], order[i]) << i;
  EXPECT_EQ(file_of(v.font_lib()), "other.shx");
  EXPECT_EQ(file_of(v.big_font_lib()), "alt_big.shx");

  // Null names resolve nothing and a null style name is empty.
  const YM_Text_Style n(nullptr, nullptr, nullptr, 1, 1, 0, 0, 0, 0, 1, 1);
  // A null name skips the fallback too: the pointers stay null although "txt.shx" and "gbcbig.shx"
  // are both in the folder.
  EXPECT_EQ(n.font_lib(), nullptr);
  EXPECT_EQ(n.big_font_lib(), nullptr);
  EXPECT_EQ(n.name().length(), 0);
}

// Each name given to font_lib and big_font_lib and the file of the library it ends at.
TEST_F(Style_Test, NamesResolveOrFallBack) {
  // 304 characters with the extension. The string must outlive cases, because the table keeps only
  // its c_str() pointer.
  const std::string long_name = std::string(300, 'x') + ".shx";
  struct Case {
    const char* what;
    const char* name;
    const char* big_default;  // g_default_big_fname at that moment
    const char* main_file;    // font_lib(name)
    const char* big_file;     // big_font_lib(name)
  } cases[] = {
      {"present file", "other.shx", "gbcbig.shx", "other.shx", "other.shx"},
      {"any letter case", "OTHER.SHX", "gbcbig.shx", "other.shx", "other.shx"},
      {"with a folder", "some/dir/alt_big.shx", "gbcbig.shx", "alt_big.shx", "alt_big.shx"},
      {"missing SHX", "missing.shx", "gbcbig.shx", "txt.shx", "gbcbig.shx"},
      {"missing SHX, other big default", "missing.shx", "alt_big.shx", "txt.shx", "alt_big.shx"},
      {"missing SHP", "missing.shp", "gbcbig.shx", "txt.shx", "gbcbig.shx"},
      {"not a font", "garbage.shx", "gbcbig.shx", "txt.shx", "gbcbig.shx"},
      {"empty", "", "gbcbig.shx", "txt.shx", "gbcbig.shx"},
      {"refused by the cache", ".hidden.shx", "gbcbig.shx", "txt.shx", "gbcbig.shx"},
      {"absolute path", "/abs/other.shx", "gbcbig.shx", "txt.shx", "gbcbig.shx"},
      {"too long", long_name.c_str(), "gbcbig.shx", "txt.shx", "gbcbig.shx"},
      {"big default missing too", "missing.shx", "nothere.shx", "txt.shx", "(none)"},
      {"face name", "Sans", "gbcbig.shx", "Sans", "Sans"},
  };
  // This file exists but cannot be loaded, so its row tests a failed load, where the "missing"
  // rows test a failed lookup.
  write("garbage.shx", "not a compiled font at all, though long enough");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The big default is read when big_font_lib is called, so it has to be in place before the
    // setters run.
    std::strcpy(g_default_big_fname, c.big_default);
    // A fresh style for each row starts with null pointers, so no result can be left over from the
    // row before.
    YM_Text_Style s;
    s.font_lib(c.name);
    // Both setters get the same name. Neither checks the kind of font: "other.shx" is accepted as
    // a big font and "alt_big.shx" as a main one.
    s.big_font_lib(c.name);
    EXPECT_EQ(file_of(s.font_lib()), c.main_file);
    EXPECT_EQ(file_of(s.big_font_lib()), c.big_file);
  }
  // Libraries are cached once each whatever the spelling: four SHX files, one face.
  EXPECT_EQ(cached(), 5);
}

TEST_F(Style_Test, NullNameKeepsThePointerAndDirectSettersTakeAnyLibrary) {
  YM_Text_Style s;
  s.font_lib("other.shx");
  s.big_font_lib("gbcbig.shx");
  YM_Font_Library* main = s.font_lib();
  YM_Font_Library* big = s.big_font_lib();
  // Without this check, two null pointers would satisfy the comparisons below and prove nothing.
  ASSERT_TRUE(main && big);
  // The cast picks the overload that takes a name; a bare nullptr would be ambiguous between the
  // name and the library pointer.
  s.font_lib(static_cast<const char*>(nullptr));
  s.big_font_lib(static_cast<const char*>(nullptr));
  EXPECT_EQ(s.font_lib(), main);
  EXPECT_EQ(s.big_font_lib(), big);
  s.font_lib(big);
  // A null library clears the pointer, unlike the null name above, which leaves it alone.
  s.big_font_lib(static_cast<YM_Font_Library*>(nullptr));
  EXPECT_EQ(s.font_lib(), big);
  EXPECT_EQ(s.big_font_lib(), nullptr);
}

TEST_F(Style_Test, WithoutTheFallbackFontTheMainFontStaysNull) {
  // Nothing is cached yet at this point, so removing the file really takes the fallback away.
  fs::remove(fonts_ / "txt.shx");
  std::strcpy(g_default_fname, "other.shx");  // the main fallback is "txt.shx" regardless
  YM_Text_Style s("s", "missing.shx", "missing.shx", 1, 1, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(s.font_lib(), nullptr);
  EXPECT_EQ(file_of(s.big_font_lib()), "gbcbig.shx");
  // Only "gbcbig.shx" was loaded; the failed tries for "missing.shx" and "txt.shx" add nothing to
  // the cache.
  EXPECT_EQ(cached(), 1);
}

TEST_F(Style_Test, StylesShareLibrariesAndNeverOwnThem) {
  auto* a = new YM_Text_Style("a", "other.shx", "gbcbig.shx", 1, 1, 0, 0, 0, 0, 1, 1);
  // Another letter case and a folder prefix still lead to the same two cache entries, so the
  // pointers match and not just the file names.
  auto* b = new YM_Text_Style("b", "Other.Shx", "fonts/GBCBIG.SHX", 1, 1, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(a->font_lib(), b->font_lib());
  EXPECT_EQ(a->big_font_lib(), b->big_font_lib());
  EXPECT_EQ(cached(), 2);
  YM_Font_Library* lib = a->font_lib();
  delete a;
  delete b;
  // The cache still holds (and later frees) both libraries: ASan reports a style that
  // deleted one.
  EXPECT_EQ(cached(), 2);
  // The same address shows that the library comes from the cache and was not loaded again.
  EXPECT_EQ(g_system_resource.get_fontlib("other.shx"), lib);
  // Reading through the pointer touches the library's memory, so one freed with a style would be
  // caught here. The one glyph is the one written by one_glyph_font.
  EXPECT_EQ(static_cast<YM_Shx_Library*>(lib)->glyph_count(), 1);
}

TEST_F(Style_Test, LoadDefaultResetsValuesAndResolvesTheDefaultNames) {
  // All six numbers differ from the defaults (3 against 10, 2 against 1 and so on), so a value
  // that load_default skipped would show.
  YM_Text_Style s("keep?", "alt_big.shx", "alt_big.shx", 3, 2, 0.1, 0.2, 0, 0, 4, 5);
  s.font_style(YM_Text_Style::kVertical);
  s.ali_flag(6);
  std::strcpy(s.text_buffer(0), "buffer");
  // A default other than "txt.shx" tells the configured name apart from the fixed fallback.
  std::strcpy(g_default_fname, "other.shx");
  s.load_default();
  EXPECT_STREQ(s.name().ascii(), "*default");
  const double defaults[6] = {10.0, 1.0, 0.0, 0.0, 1.0, 1.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.reals()[i], defaults[i]) << i;
  EXPECT_EQ(s.font_style(), 0);
  EXPECT_EQ(s.ali_flag(), 0);
  EXPECT_EQ(file_of(s.font_lib()), "other.shx");
  EXPECT_EQ(file_of(s.big_font_lib()), "gbcbig.shx");

  // Missing defaults: the main font falls back to "txt.shx"; the big font has no other
  // fallback than its own name.
  std::strcpy(g_default_fname, "gone.shx");
  std::strcpy(g_default_big_fname, "gone.shx");
  s.load_default();
  EXPECT_EQ(file_of(s.font_lib()), "txt.shx");
  // The style held "gbcbig.shx" from the first load_default. A name that fails to resolve clears
  // that pointer, whereas a null name would have kept it.
  EXPECT_EQ(s.big_font_lib(), nullptr);
  // A default name the host left without its NUL is read within its 52 bytes (here a
  // face name of 51 characters).
  std::memset(g_default_big_fname, 'g', kDefaultFontNameSize);
  s.load_default();
  EXPECT_EQ(file_of(s.big_font_lib()), std::string(kDefaultFontNameSize - 1, 'g'));
}

TEST_F(Style_Test, CopiesShareLibrariesAndKeepTheirOwnName) {
  YM_Text_Style src("src", "other.shx", "gbcbig.shx", 2.5, 0.8, 0.2, 0.5, 0, 0, 1.5, 2.0);
  src.font_style(YM_Text_Style::kUpsideDown | YM_Text_Style::kBackwards);
  src.ali_flag(3);
  std::strcpy(src.text_buffer(0), "one");
  std::strcpy(src.text_buffer(1), "two");
  // These fields get values unlike those of a new object, so the blocks below can tell a copied
  // field from one left alone.
  src.spare_word(0xABCD);
  src.host_tags[3] = 7;

  // Holds what each kind of copy between styles must carry over. Text buffers, spare words and
  // host tags are left out because the copies treat them differently.
  auto same_values = [](const YM_Text_Style& a, const YM_Text_Style& b) {
    EXPECT_EQ(std::memcmp(a.reals(), b.reals(), 6 * sizeof(double)), 0);
    EXPECT_EQ(a.font_style(), b.font_style());
    EXPECT_EQ(a.ali_flag(), b.ali_flag());
    EXPECT_EQ(a.font_lib(), b.font_lib());
    EXPECT_EQ(a.big_font_lib(), b.big_font_lib());
    EXPECT_STREQ(a.name().ascii(), b.name().ascii());
  };
  {
    SCOPED_TRACE("copy constructor and assignment: every field");
    YM_Text_Style c(src);
    YM_Text_Style d;
    // The style is declared first and assigned here on purpose; initialising it from src would
    // call the copy constructor again.
    d = src;
    for (const YM_Text_Style* t : {&c, &d}) {
      same_values(*t, src);
      EXPECT_STREQ(t->text_buffer(0), "one");
      EXPECT_STREQ(t->text_buffer(1), "two");
      EXPECT_EQ(t->spare_word(), 0xABCDu);
      EXPECT_EQ(t->host_tags[3], 7);
    }
    c.name() = "changed";  // the name is the copy's own
    EXPECT_STREQ(src.name().ascii(), "src");
  }
  {
    SCOPED_TRACE("copy_to into a style: values, libraries and name; the rest stays");
    YM_Text_Style t("target");
    std::strcpy(t.text_buffer(0), "mine");
    t.spare_word(5);
    t.host_tags[3] = -1;
    t.spare_word1 = 9;
    // A style argument selects the copy_to overload for styles, not the one taking an object
    // pointer that is used in the next block.
    src.copy_to(t);
    same_values(t, src);
    EXPECT_STREQ(t.text_buffer(0), "mine");
    EXPECT_STREQ(t.text_buffer(1), "");
    EXPECT_EQ(t.spare_word(), 5u);
    EXPECT_EQ(t.host_tags[3], -1);
    EXPECT_EQ(t.spare_word1, 9);
    src.copy_to(src);  // onto itself: unchanged
    EXPECT_STREQ(src.name().ascii(), "src");
  }
  {
    SCOPED_TRACE("the object copy: a clone, an existing style, another kind");
    // A null pointer asks copy_to for a new object. It is passed by reference, so the clone comes
    // back in it, and this test deletes it at the end.
    YM_Object* clone = nullptr;
    ASSERT_TRUE(src.copy_to(clone));
    ASSERT_NE(clone, nullptr);
    // The kind is checked before the static_cast below, which would be invalid for any other
    // object.
    ASSERT_EQ(clone->object_id(), YM_Object::kIdTextStyle);
    auto* c = static_cast<YM_Text_Style*>(clone);
    same_values(*c, src);
    EXPECT_STREQ(c->text_buffer(1), "two");
    EXPECT_EQ(c->spare_word(), 0xABCDu);
    EXPECT_EQ(c->host_tags[3], 7);
    EXPECT_FALSE(c->is_linked());

    YM_Text_Style existing("existing");
    std::strcpy(existing.text_buffer(1), "kept");
    YM_Object* target = &existing;
    ASSERT_TRUE(src.copy_to(target));
    // A pointer that already refers to a style is filled in place and not replaced by a new
    // object.
    EXPECT_EQ(target, &existing);
    same_values(existing, src);
    EXPECT_STREQ(existing.text_buffer(1), "kept");
    EXPECT_EQ(existing.host_tags[3], 7) << "the object copy carries the root fields";

    YM_Text_Style_Name other;
    YM_Object* other_target = &other;
    // For an object of another kind the call still returns true, but neither the name nor the host
    // tags change.
    ASSERT_TRUE(src.copy_to(other_target));
    EXPECT_STREQ(other.name().ascii(), "Text Style");
    EXPECT_EQ(other.host_tags[3], -1);
    delete clone;
  }
}

TEST_F(Style_Test, StyleNamesFindTheirStyle) {
  const YM_Text_Style_Name plain;
  EXPECT_EQ(static_cast<int>(plain.object_id()), 92);
  EXPECT_EQ(plain.text_style(), nullptr);
  EXPECT_STREQ(plain.name().ascii(), "Text Style");

  YM_Object_List& styles = g_system_resource.text_style_list();
  auto* standard = new YM_Text_Style("Standard");
  styles.add_tail(standard);
  YM_Text_Style shared("DEFAULT_STYLE");
  // This style is not added to the list, so the "Default_Style" row has to find it through
  // g_text_style.
  g_text_style = &shared;
  YM_Drawing drawing;
  struct Case {
    const char* name;
    YM_Text_Style* expect;
  } cases[] = {{"standard", standard}, {"Default_Style", &shared}, {"none", nullptr}};
  for (const Case& c : cases) {
    const YM_Text_Style_Name n(c.name, drawing);
    EXPECT_EQ(n.text_style(), c.expect) << c.name;
    // The lookup ignores letter case, but the reference keeps the spelling it was given:
    // "standard" finds "Standard" and stays "standard".
    EXPECT_STREQ(n.name().ascii(), c.name);
  }
  const YM_Text_Style_Name none(nullptr, drawing);
  EXPECT_EQ(none.text_style(), nullptr);
  YM_Text_Style_Name copy = YM_Text_Style_Name("standard", drawing);
  EXPECT_EQ(copy.text_style(), standard);
  styles.kill_object(standard);
}

// The outside test font, compiled and in source, as a style's main font.
TEST_F(Style_Test, RealFontsResolve) {
  const std::string dir = darvo_test::testdata_dir();
  if (dir.empty() || !fs::exists(fs::path(dir) / "fonts/kst32b.shx"))
    GTEST_SKIP() << "../shared/testdata/fonts/kst32b.shx is absent";
  // The file arrives after init_dir has run and is still found, so fonts may be added to the
  // folder during a test.
  fs::copy_file(fs::path(dir) / "fonts/kst32b.shx", fonts_ / "kst32b.shx");
  YM_Text_Style s("k", "kst32b.shx", "gbcbig.shx", 1, 1, 0, 0, 0, 0, 1, 1);
  // This must hold first: a fallback to "txt.shx" would also give an SHX library, but with one
  // glyph.
  ASSERT_EQ(file_of(s.font_lib()), "kst32b.shx");
  EXPECT_EQ(static_cast<YM_Shx_Library*>(s.font_lib())->glyph_count(), 6721);
  if (fs::exists(fs::path(dir) / "fonts/kst32b.shp")) {
    fs::copy_file(fs::path(dir) / "fonts/kst32b.shp", fonts_ / "kst32b.shp");
    s.font_lib("kst32b.shp");
    ASSERT_NE(s.font_lib(), nullptr);
    // The type proves that the source file was loaded, and that the style neither kept the
    // compiled font nor fell back to "txt.shx".
    EXPECT_EQ(s.font_lib()->font_type(), YM_Font_Library::kShpFont);
  }
}

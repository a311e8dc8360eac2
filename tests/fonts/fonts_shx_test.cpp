// Compiled stroke fonts: the record layouts of the three kinds (lengths, names, the
// information record), placing strokes at the pen, and files cut or lying about their
// sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ym_system_resource.h"
#include "fonts/ym_shx_library.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"
#include "tests/fonts/support_shape_fonts.h"
#include "tests/support/engine_fixture.h"

using namespace shape_fonts;

namespace {

bool load(YM_Shx_Library& lib, const std::string& bytes) {
  return lib.load_shx_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

Value C(long v) {
  return {v, Field::kCmd};
}

// A font of the kind with one glyph per definition given (codes from base).
Font small_font(Kind kind, const std::vector<std::vector<Value>>& defs, unsigned base = 0x41) {
  Font f;
  f.kind = kind;
  for (std::size_t i = 0; i < defs.size(); ++i)
    f.shapes.push_back({base + unsigned(i), i == 1 ? "named" : "", defs[i]});
  return f;
}

void free_all(Gx_Void_List& out) {
  for (void* p : out) delete static_cast<Gx_Pt_List*>(p);
  out.remove_all();
}

class Shx_Font : public darvo_test::Engine_Fixture {};

}  // namespace

TEST_F(Shx_Font, UnicodeLengthsAreSixteenBitsAndNamesOfAnyLengthAreSkipped) {
  // A definition of 300 bytes, then one with a name, then a plain one.
  std::vector<Value> longdef;
  for (int i = 0; i < 299; ++i) longdef.push_back(C(i % 2 ? 0x12 : 0x1E));
  longdef.push_back(C(0));
  Font f = small_font(Kind::kUnicode, {longdef, {C(0x14), C(0)}, {C(0x10), C(0)}});
  YM_Shx_Library lib;
  ASSERT_TRUE(load(lib, write_shx(f)));
  ASSERT_EQ(lib.glyph_count(), 3);
  EXPECT_EQ(lib.char_list().find(0x41)->length(), 300);
  EXPECT_EQ(lib.char_list().find(0x42)->length(), 2);  // "named" and its NUL dropped
  for (unsigned code : {0x41u, 0x42u, 0x43u}) {
    Strokes st;
    Gx_Pt end;
    ASSERT_TRUE(shx_strokes(lib, code, st, end));
    EXPECT_EQ(st.size(), 1u) << code;
  }
}

TEST_F(Shx_Font, BigFontGlyphsHoldTheBytesAfterTheirNameAndNeedANul) {
  Font f = small_font(Kind::kBig, {{C(0x10), C(0)}, {C(0x14), C(0x10), C(0)}}, 0x8140);
  f.above = 12;
  f.below = 3;
  f.modes = 2;
  std::string bytes = write_shx(f);
  YM_Shx_Library lib;
  ASSERT_TRUE(load(lib, bytes));
  EXPECT_EQ(lib.glyph_count(), 2);  // the information record of code 0 is no glyph
  EXPECT_EQ(lib.above(), 12);
  EXPECT_EQ(lib.below(), 3);
  EXPECT_EQ(lib.modes(), 2);
  const Gx_Shx_Char* g = lib.char_list().find(0x8141);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->length(), 3);
  EXPECT_EQ(g->bytes()[0], 0x14);
  EXPECT_EQ(g->bytes()[2], 0);
  // The last record loses its NUL and its end code: it is no glyph.
  const std::size_t name_nul = bytes.size() - 3 - 1;
  ASSERT_EQ(bytes[name_nul], '\0');
  bytes[name_nul] = 'x';
  bytes[bytes.size() - 1] = 'x';
  YM_Shx_Library lib2;
  ASSERT_TRUE(load(lib2, bytes));
  EXPECT_EQ(lib2.char_list().find(0x8141), nullptr);
  EXPECT_NE(lib2.char_list().find(0x8140), nullptr);
}

TEST_F(Shx_Font, BigFontFirstRecordWithACodeIsAlsoAGlyph) {
  // No information record: the first record supplies the metrics and is a glyph too.
  std::string s = std::string("AutoCAD-86 bigfont 1.0\r\n\x1A", 25);
  auto u16 = [&](unsigned v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
  };
  u16(8), u16(1), u16(0);
  const std::string rec = std::string("n\0\x20\x05\x00", 5);  // name, then 0x20 0x05 0
  u16(0x8140), u16(rec.size()), u16(31 + 8), u16(0);
  s += rec;
  YM_Shx_Library lib;
  ASSERT_TRUE(load(lib, s));
  EXPECT_EQ(lib.above(), 0x20);
  EXPECT_EQ(lib.below(), 5);
  EXPECT_EQ(lib.glyph_count(), 1);
  // A first record outside the file gives no metrics, and the next record is a glyph
  // only.
  std::string two = s;
  two[27] = 2;  // n := 2 entries: the one outside, then the record
  two.insert(31, std::string("\x41\x81\x05\0\xFF\xFF\0\0", 8));
  two[31 + 8 + 4] = char(31 + 16);  // the record moved by the inserted entry
  YM_Shx_Library lib3;
  ASSERT_TRUE(load(lib3, two));
  EXPECT_EQ(lib3.above(), 1);
  EXPECT_EQ(lib3.glyph_count(), 1);
  EXPECT_NE(lib3.char_list().find(0x8140), nullptr);
  // A format word other than 8 is no big font.
  s[25] = 9;
  EXPECT_FALSE(load(lib, s));
  EXPECT_EQ(lib.glyph_count(), 0);
}

TEST_F(Shx_Font, ShapesFileReadsItsInformationRecordAndKeepsNames) {
  Font f = small_font(Kind::kShapes, {{C(0x10), C(0)}, {C(0x14), C(0)}});
  f.above = 21;
  f.below = 7;
  f.modes = 0;
  YM_Shx_Library lib;
  ASSERT_TRUE(load(lib, write_shx(f)));
  EXPECT_EQ(lib.glyph_count(), 2);
  EXPECT_EQ(lib.above(), 21);
  EXPECT_EQ(lib.below(), 7);
  EXPECT_EQ(lib.char_list().find(0x42)->length(), 8);  // "named", NUL, two shape bytes
  Strokes st;
  Gx_Pt end;
  ASSERT_TRUE(shx_strokes(lib, 0x42, st, end));
  EXPECT_EQ(end, Gx_Pt(0, 1));
}

TEST_F(Shx_Font, StrokesArePlacedAtThePenAndThePenAdvances) {
  Font f = small_font(Kind::kUnicode, {{C(0x40), C(0x24), C(0)},
                                       {C(2), C(8), {6, Field::kS8}, {0, Field::kS8}, C(0)}});
  f.above = 8;
  f.below = 2;
  YM_Shx_Library lib;
  ASSERT_TRUE(load(lib, write_shx(f)));
  Gx_Void_List out;
  Gx_Pt pen(10, 5);
  ASSERT_TRUE(lib.char_2_ptlist(0x41, out, pen, 16.0, 0.5, false));  // s = 2, x by 0.5
  ASSERT_EQ(out.count, 1);
  const Gx_Pt_List* l = static_cast<Gx_Pt_List*>(out.head->data);
  EXPECT_EQ(l->get(0), Gx_Pt(10, 5));
  EXPECT_EQ(l->get(1), Gx_Pt(14, 5));
  EXPECT_EQ(l->get(2), Gx_Pt(14, 9));
  EXPECT_EQ(pen, Gx_Pt(14, 5));
  free_all(out);
  // Vertical text moves down by 1.2 x height after strokes.
  pen = Gx_Pt(0, 0);
  ASSERT_TRUE(lib.char_2_ptlist(0x41, out, pen, 10.0, 1.0, true));
  EXPECT_DOUBLE_EQ(pen.y, -12.0);
  free_all(out);
  // A blank: height x width factor across, or height down.
  pen = Gx_Pt(0, 0);
  ASSERT_TRUE(lib.char_2_ptlist(0x42, out, pen, 2.5, 0.8, false));
  EXPECT_EQ(out.count, 0);
  EXPECT_DOUBLE_EQ(pen.x, 2.0);
  ASSERT_TRUE(lib.char_2_ptlist(0x42, out, pen, 2.5, 0.8, true));
  EXPECT_DOUBLE_EQ(pen.y, -2.5);
  // A code without a glyph changes nothing.
  pen = Gx_Pt(1, 1);
  EXPECT_FALSE(lib.char_2_ptlist(0x99, out, pen, 2.5, 0.8, false));
  EXPECT_EQ(pen, Gx_Pt(1, 1));
  EXPECT_EQ(out.count, 0);
}

TEST_F(Shx_Font, AboveAndBelowBothZeroGiveNoStrokes) {
  Font f = small_font(Kind::kUnicode, {{C(0x40), C(0)}});
  f.above = 0;
  f.below = 0;
  YM_Shx_Library lib;
  ASSERT_TRUE(load(lib, write_shx(f)));
  EXPECT_EQ(lib.height(), 0.0);
  Gx_Void_List out;
  Gx_Pt pen(3, 4);
  EXPECT_FALSE(lib.char_2_ptlist(0x41, out, pen, 10.0, 1.0, false));
  EXPECT_EQ(out.count, 0);
  EXPECT_EQ(pen, Gx_Pt(3, 4));
  // below alone is the height.
  f.below = 4;
  ASSERT_TRUE(load(lib, write_shx(f)));
  EXPECT_EQ(lib.height(), 4.0);
}

TEST_F(Shx_Font, GbcbigNamesChangeHeightAndScale) {
  Font f = small_font(Kind::kBig, {{C(0x10), C(0)}}, 0x8140);
  f.above = 10;
  YM_Shx_Library lib;
  ASSERT_TRUE(load(lib, write_shx(f)));
  lib.file_name("gbcbig.shx");
  EXPECT_DOUBLE_EQ(lib.height(), 10 * 1.4140625);
  lib.file_name("GBCBIG.SHX");
  lib.name() = "GBCBIG.SHX";
  EXPECT_DOUBLE_EQ(lib.height(), 10.0);
  Gx_Void_List out;
  Gx_Pt pen;
  ASSERT_TRUE(lib.char_2_ptlist(0x8140, out, pen, 10.0, 1.0, false));
  EXPECT_NEAR(pen.x, 11.3, 1e-12);
  free_all(out);
}

TEST_F(Shx_Font, UnicodeInformationRecordsOfAnyLength) {
  for (unsigned info : {0u, 3u, 5u, 6u, 127u, 128u, 300u}) {
    std::string s = std::string("AutoCAD-86 unifont 1.0\r\n\x1A", 25) + std::string("\2\0\0\0", 4);
    s += char(info & 0xFF);
    s += char(info >> 8);
    std::string rec(info, '\0');
    if (info >= 6) rec[info - 6] = 9, rec[info - 5] = 4, rec[info - 4] = 2;
    s += rec;
    s += std::string("\x41\0\3\0\0\x10\0", 7);
    YM_Shx_Library lib;
    ASSERT_TRUE(load(lib, s)) << info;
    EXPECT_EQ(lib.glyph_count(), 1) << info;
    EXPECT_EQ(lib.above(), info >= 6 ? 9 : 1) << info;
    EXPECT_EQ(lib.below(), info >= 6 ? 4 : 1) << info;
  }
}

// Every kind cut at every byte, and with counts, lengths and offsets that point past the
// file: the records before the damage stay, nothing is read outside the file (the
// sanitizer build checks), and every glyph left can be stroked.
class Damaged_Files : public darvo_test::Engine_Fixture,
                      public ::testing::WithParamInterface<Kind> {};

TEST_P(Damaged_Files, CutAtAnyByteKeepTheRecordsBefore) {
  const std::string full = write_shx(every_code_font(GetParam()));
  YM_Shx_Library whole;
  ASSERT_TRUE(load(whole, full));
  for (std::size_t n = 0; n <= full.size(); ++n) {
    YM_Shx_Library lib;
    load(lib, full.substr(0, n));
    ASSERT_LE(lib.glyph_count(), whole.glyph_count()) << n;
    for (const Gx_Shx_Char* g = lib.char_list().head(); g; g = g->next) {
      Strokes st;
      Gx_Pt end;
      shx_strokes(lib, g->code(), st, end);
      ASSERT_TRUE(std::isfinite(end.x) && std::isfinite(end.y));
    }
  }
}

TEST_P(Damaged_Files, SizesPastTheFileAreNotBelieved) {
  const std::string full = write_shx(every_code_font(GetParam()));
  // Raise every 16-bit count, length and offset field of the header and index in turn.
  const std::size_t header_end = std::min<std::size_t>(full.size(), 400);
  for (std::size_t at = 24; at + 1 < header_end; ++at) {
    std::string bad = full;
    bad[at] = char(0xFF);
    bad[at + 1] = char(0xFF);
    YM_Shx_Library lib;
    load(lib, bad);
    for (const Gx_Shx_Char* g = lib.char_list().head(); g; g = g->next) {
      Strokes st;
      Gx_Pt end;
      shx_strokes(lib, g->code(), st, end);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Damaged_Files,
                         ::testing::Values(Kind::kShapes, Kind::kBig, Kind::kUnicode),
                         [](const ::testing::TestParamInfo<Kind>& i) {
                           return i.param == Kind::kShapes ? std::string("Shapes")
                                  : i.param == Kind::kBig  ? std::string("Big")
                                                           : std::string("Unicode");
                         });

// Font files are found by their name in any letter case: as given, upper-cased,
// lower-cased, or through the folder's listing for names in mixed case.
TEST_F(Shx_Font, FilesAreFoundWhateverTheirLetterCase) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/fonts_case_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const std::string bytes = write_shx(small_font(Kind::kUnicode, {{C(0x10), C(0)}}));
  std::ofstream(dir / "MiXed.ShX", std::ios::binary) << bytes;
  std::ofstream(dir / "UPPER.SHX", std::ios::binary) << bytes;
  setenv("DARVO_FONTS_DIR", dir.c_str(), 1);
  g_system_resource.init_dir();
  for (const char* name : {"mixed.shx", "MIXED.SHX", "MiXed.ShX", "upper.shx"}) {
    YM_Shx_Library lib(name);
    EXPECT_EQ(lib.glyph_count(), 1) << name;
  }
  // A file added later is found too: the kept listing follows the folder.
  std::ofstream(dir / "LaTer.shx", std::ios::binary) << bytes;
  EXPECT_EQ(YM_Shx_Library("later.SHX").glyph_count(), 1);
  EXPECT_EQ(YM_Shx_Library("absent.shx").glyph_count(), 0);
  unsetenv("DARVO_FONTS_DIR");
  g_system_resource.init_dir();
  fs::remove_all(dir);
}

namespace {

// The flat strokes of a glyph must match its polyline lists: the same points in the same
// runs, the same answer and the same pen, for every command of every kind of font, across
// and down, and appended after what the arrays already hold.
class Shx_Flat_Strokes : public darvo_test::Engine_Fixture,
                         public ::testing::WithParamInterface<Kind> {};

TEST_P(Shx_Flat_Strokes, MatchThePolylineLists) {
  const Font f = every_code_font(GetParam());
  YM_Shx_Library lib;
  ASSERT_TRUE(load(lib, write_shx(f)));
  struct Mode {
    double height, width;
    bool vertical;
  } modes[] = {{2.5, 1.0, false}, {16.0, 0.5, false}, {10.0, 0.8, true}};
  std::vector<unsigned long> codes;
  for (const Shape& s : f.shapes) codes.push_back(s.code);
  codes.push_back(0xFEFE);  // no such glyph
  for (const Mode& m : modes)
    for (unsigned long code : codes) {
      SCOPED_TRACE(testing::Message() << "code " << code << " height " << m.height);
      Gx_Void_List lists;
      Gx_Pt list_pen(3, -7, 0);
      const bool list_ok = lib.char_2_ptlist(code, lists, list_pen, m.height, m.width, m.vertical);
      std::vector<Gx_Pt> want_points{Gx_Pt(9, 9, 9)};
      std::vector<int> want_counts{1};
      for (void* p : lists) {
        const auto* l = static_cast<const Gx_Pt_List*>(p);
        want_counts.push_back(l->count);
        for (Gx_Pt_Node* n = l->head; n; n = n->next) want_points.push_back(n->pt);
      }
      free_all(lists);
      std::vector<Gx_Pt> points{Gx_Pt(9, 9, 9)};
      std::vector<int> counts{1};
      Gx_Pt pen(3, -7, 0);
      EXPECT_EQ(lib.char_2_points(code, points, counts, pen, m.height, m.width, m.vertical),
                list_ok);
      EXPECT_EQ(pen, list_pen);
      EXPECT_EQ(counts, want_counts);
      ASSERT_EQ(points.size(), want_points.size());
      for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i], want_points[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Shx_Flat_Strokes,
                         ::testing::Values(Kind::kShapes, Kind::kBig, Kind::kUnicode));

}  // namespace

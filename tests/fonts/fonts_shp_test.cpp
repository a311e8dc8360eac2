// Shape-source fonts: the header lines, numbers in both bases, line ends and comments,
// pairs, subshapes, the position stack of each shape, and text past every limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ym_system_resource.h"
#include "fonts/ym_shp_library.h"
#include "platform/gx/gx_env.h"
#include "tests/fonts/support_shape_fonts.h"
#include "tests/support/engine_fixture.h"

namespace {

using shape_fonts::Strokes;

class Shp_Font : public darvo_test::Engine_Fixture {
 protected:
  // Loads a source made of the header lines and body.
  YM_Shp_Library& load(const std::string& body,
                       const std::string& head = "*UNIFONT,6,test\n10,2,0,0,0,0\n") {
    const std::string text = head + body;
    lib_.reset(new YM_Shp_Library);
    EXPECT_TRUE(lib_->load_text(text.data(), text.size()));
    return *lib_;
  }
  // The strokes and end of code's glyph.
  Strokes strokes(unsigned short code, Gx_Pt* end = nullptr) {
    YM_Font_Char* g = lib_->font_char_set(code);
    EXPECT_NE(g, nullptr) << code;
    if (!g) return {};
    if (end) *end = g->end_pos();
    return shape_fonts::shp_strokes(*g);
  }
  std::unique_ptr<YM_Shp_Library> lib_;
};

}  // namespace

TEST_F(Shp_Font, HeaderLinesAfterCommentsAndTheBigFontLine) {
  YM_Shp_Library& lib = load("", ";; a comment\r\n\r\n*UNIFONT,6,My font\r\n32,4,2,0,0,0\r\n");
  EXPECT_EQ(lib.above(), 32);
  EXPECT_EQ(lib.below(), 4);
  EXPECT_EQ(lib.modes(), 2);
  EXPECT_EQ(std::string(lib.desc().ascii()), "My font");
  EXPECT_FALSE(lib.is_bigfont());
  YM_Shp_Library& big = load("*08140,2,a\n014,0\n", "*BIGFONT 1,1,081,0FE\n*0,4,Big\n9,3,0,0\n");
  EXPECT_TRUE(big.is_bigfont());
  EXPECT_EQ(big.above(), 9);
  EXPECT_EQ(big.below(), 3);
  EXPECT_EQ(big.height(), 9.0);
  EXPECT_NE(big.font_char_set(0x8140), nullptr);
  // above 0: below is the height.
  EXPECT_EQ(load("", "*0,4,x\n0,6,0,0\n").height(), 6.0);
  // Missing header lines: no font.
  YM_Shp_Library empty;
  EXPECT_FALSE(empty.load_text(";; only a comment\n", 18));
  EXPECT_FALSE(empty.is_loaded());
}

TEST_F(Shp_Font, NumbersWithALeadingZeroAreHexadecimal) {
  load("*0000A,2,lf\n014,0\n*66,2,e\n12,(0,10,0),0\n*041,1,a\n0A0,0\n*00041,1,again\n010,0\n");
  Gx_Pt end;
  strokes(10, &end);
  EXPECT_EQ(end, Gx_Pt(0, 1));  // vector 0x14
  strokes(66, &end);
  EXPECT_EQ(end, Gx_Pt(0, 10));  // 12 is the decimal code of a bulge arc
  strokes(0x41, &end);
  EXPECT_EQ(end, Gx_Pt(10, 0));  // the first definition of 0x41: vector 0xA0
}

TEST_F(Shp_Font, LineEndsSeparateValuesAndCommentsAreNoData) {
  // "2" and "14" on two lines are two values; the comment's digits are not data; CR LF
  // and LF alike; a trailing comma before the line end adds nothing.
  load("*00041,9,a\r\n2\r\n14\n8,(5,5)  ; 8,(1,1)\n\n; 014\n8,\n(3,0),\n0\n");
  Gx_Pt end;
  EXPECT_TRUE(strokes(0x41, &end).empty());
  EXPECT_EQ(end, Gx_Pt(3, 0));  // 2 pen up, 14 skips the first displacement
}

TEST_F(Shp_Font, PairsWithAndWithoutParentheses) {
  load("*00041,1,a\n9,(1,1),(2,0),(0,0),8,(0,3),0\n*00042,1,b\n9\n1,1\n2,0\n0,0\n8,0,3\n0\n");
  Gx_Pt a, b;
  const Strokes sa = strokes(0x41, &a), sb = strokes(0x42, &b);
  EXPECT_EQ(a, Gx_Pt(3, 4));
  EXPECT_EQ(b, Gx_Pt(3, 4));
  EXPECT_EQ(shape_fonts::compare(sa, a, sb, b), "");
}

TEST_F(Shp_Font, TextBeforeTheFirstHeaderIsIgnored) {
  YM_Shp_Library& lib = load("2,014,8,(3,3),0\n*00041,1,a\n010,0\n");
  EXPECT_EQ(lib.glyph_count(), 1);
  Gx_Pt end;
  strokes(0x41, &end);
  EXPECT_EQ(end, Gx_Pt(1, 0));
}

TEST_F(Shp_Font, SubshapesAreUnsignedAndResolvedAgainstEveryDefinition) {
  load("*09000,2,early\n014,0\n*00041,5,a\n7,09000,7,0A000,0\n*0A000,2,late\n020,0\n");
  Gx_Pt end;
  const Strokes s = strokes(0x41, &end);
  EXPECT_EQ(end, Gx_Pt(2, 1));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].size(), 3u);
}

TEST_F(Shp_Font, ThePositionStackBelongsToOneShape) {
  load("*00041,4,a\n5,5,040,0\n*00042,3,b\n020,6,014,0\n");
  Gx_Pt end;
  strokes(0x42, &end);
  EXPECT_EQ(end, Gx_Pt(2, 1));  // the pop finds nothing: a's pushes are gone
}

TEST_F(Shp_Font, ACodeDefinedTwiceAnswersTheFirstDefinition) {
  YM_Shp_Library& lib = load("*00041,2,a\n014,0\n*00041,2,b\n010,0\n");
  EXPECT_EQ(lib.glyph_count(), 2);
  Gx_Pt end;
  strokes(0x41, &end);
  EXPECT_EQ(end, Gx_Pt(0, 1));
  EXPECT_EQ(lib.font_char_set(0x42), nullptr);
}

TEST_F(Shp_Font, LongLinesFieldsBodiesAndNumbersPastSixteenBits) {
  std::string longline(300, '1');  // a 300-digit number: no value
  std::string body = "*00041,1," + std::string(100, 'n') + "\n" + longline + ",014\n";
  for (int i = 0; i < 1500; ++i) body += "010,";  // a body of 6,000 characters and more
  body += "\n8,(70000,0),0\n*999999,1,x\n014,0\n*0,1,z\n0\n";
  YM_Shp_Library& lib = load(body);
  Gx_Pt end;
  strokes(0x41, &end);
  // 70000 is no value: 8 takes 0 and 0, and the end code follows.
  EXPECT_EQ(end, Gx_Pt(1500, 1));
  EXPECT_EQ(lib.glyph_count(), 2);  // *999999 is no 16-bit number; *0 is a glyph
}

TEST_F(Shp_Font, AMissingFileReportsItsPath) {
  setenv("DARVO_FONTS_DIR", "/nonexistent-fonts", 1);
  g_system_resource.init_dir();
  std::string seen;
  auto sink = [](const char* line, bool, void* user) { *static_cast<std::string*>(user) += line; };
  Gx_Message_Sink old = set_message_sink(sink, &seen);
  YM_Shp_Library lib("missing.shp");
  set_message_sink(old);
  unsetenv("DARVO_FONTS_DIR");
  g_system_resource.init_dir();
  EXPECT_FALSE(lib.is_loaded());
  EXPECT_EQ(lib.glyph_count(), 0);
  EXPECT_NE(seen.find("Error open the shp file:"), std::string::npos) << seen;
  EXPECT_NE(seen.find("missing.shp"), std::string::npos) << seen;
  EXPECT_EQ(std::string(lib.name().ascii()), "missing.shp");
}

TEST_F(Shp_Font, DealWithStrRunsABodyIntoTheCurrentGlyph) {
  YM_Shp_Library& lib = load("");
  YM_Font_Char* g = lib.new_font_char(0x30);
  lib.deal_with_str("2,8,(4,0),1,\n014,0");
  EXPECT_EQ(g->end_pos(), Gx_Pt(4, 1));
  EXPECT_EQ(lib.font_char_set(0x30), g);
}

// Codes in any order, repeated codes (the first glyph in file order answers) and glyphs a
// host appends after loading.
TEST_F(Shp_Font, GlyphsAreFoundByCodeWhateverTheirOrder) {
  YM_Shp_Library& lib =
      load("*090,1,z\n010,0\n*041,1,a\n020,0\n*050,1,p\n030,0\n*041,1,b\n040,0\n");
  ASSERT_EQ(lib.glyph_count(), 4);
  const YM_Font_Char* a = lib.font_char_set(0x41);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->end_pos(), Gx_Pt(2, 0));
  EXPECT_EQ(lib.font_char_set(0x90)->end_pos(), Gx_Pt(1, 0));
  EXPECT_EQ(lib.font_char_set(0x50)->end_pos(), Gx_Pt(3, 0));
  EXPECT_EQ(lib.font_char_set(0x42), nullptr);
  YM_Font_Char* later = lib.new_font_char(0x45);
  EXPECT_NE(lib.new_font_char(0x41), a);
  EXPECT_EQ(lib.font_char_set(0x45), later);
  EXPECT_EQ(lib.font_char_set(0x41), a) << "a later glyph of a known code is not found";
  EXPECT_EQ(lib.glyph_count(), 6);
}

// Sources of every kind cut at every character, and with characters replaced: loading
// stays bounded and keeps the definitions before the damage.
TEST_F(Shp_Font, DamagedSourcesLoadWhatTheyHold) {
  for (shape_fonts::Kind kind :
       {shape_fonts::Kind::kShapes, shape_fonts::Kind::kBig, shape_fonts::Kind::kUnicode}) {
    const std::string full = shape_fonts::write_shp(shape_fonts::every_code_font(kind));
    YM_Shp_Library whole;
    ASSERT_TRUE(whole.load_text(full.data(), full.size()));
    int before = 0;
    for (std::size_t n = 0; n <= full.size(); n += 3) {
      YM_Shp_Library lib;
      lib.load_text(full.data(), n);
      EXPECT_LE(lib.glyph_count(), whole.glyph_count());
      EXPECT_GE(lib.glyph_count() + 1, before);  // a cut header line may drop the last one
      before = lib.glyph_count();
    }
    unsigned seed = 12345;
    const char noise[] = "*,;()-0123456789ABCDEFx\n\r ";
    for (int i = 0; i < 300; ++i) {
      std::string bad = full;
      for (int k = 0; k < 8; ++k) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t at = (seed >> 8) % bad.size();
        bad[at] = noise[(seed >> 4) % (sizeof noise - 1)];
      }
      YM_Shp_Library lib;
      lib.load_text(bad.data(), bad.size());
      for (YM_Object* o = lib.char_list().get_head(); o; o = o->next()) {
        const Gx_Pt& e = static_cast<YM_Font_Char*>(o)->end_pos();
        ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));
      }
    }
  }
}

// Octant digits 8 and 9 wrap their 22.5-degree index to 0..15; wide vectors name their
// direction in two digits, and directions above 15 are ignored.
TEST_F(Shp_Font, OctantDigitsWrapAndWideVectorsAreBounded) {
  load("*00041,1,a\n10,(2,098),0\n*00042,1,b\n10,(2,018),0\n*00043,1,c\n00A04,00114,0\n");
  Gx_Pt a, b, c;
  const Strokes sa = strokes(0x41, &a), sb = strokes(0x42, &b);
  EXPECT_EQ(shape_fonts::compare(sa, a, sb, b), "");
  EXPECT_EQ(sa.size(), 1u);
  strokes(0x43, &c);
  EXPECT_EQ(c, Gx_Pt(0, 10));  // length 0x0A, direction 4; direction 0x14 is no direction
}

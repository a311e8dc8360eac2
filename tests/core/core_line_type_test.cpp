// Line types: definition parsing, the pattern ring, copies and the dash walk.
//
// The dash walk is checked three ways: hand-computed cases, the faults it must not have
// (closed polylines, far from the origin, bad factors), and agreement with a literal
// reference walk (each step searches its start from the first segment) on random open
// polylines, where both must give the same dashes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ym_globals.h"
#include "core/ym_line_type.h"
#include "core/ym_setting_keys.h"
#include "interaction/ym_operation.h"
#include "platform/gx/gx_env.h"
#include "platform/gx/gx_geom.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_pt_sets.h"
#include "tests/support/test_support.h"

namespace {

// Tolerance for coordinates near the origin. The far zigzag test passes 1e-6 instead, because
// doubles near 4e8 are about 6e-8 apart.
constexpr double kEps = 1e-9;

using Dash = std::vector<Gx_Pt>;
using Dashes = std::vector<Dash>;

// The buffer stores its dashes end to end in points, with counts giving the size of each, so off
// is the sum of the counts already read. Counts of 2 and 1 give the ranges [0,2) and [2,3).
Dashes to_dashes(const YM_Dash_Buffer& b) {
  Dashes out;
  std::size_t off = 0;
  for (int c : b.counts) {
    out.emplace_back(
        b.points.begin() + static_cast<std::ptrdiff_t>(off),
        b.points.begin() + static_cast<std::ptrdiff_t>(off + static_cast<std::size_t>(c)));
    off += static_cast<std::size_t>(c);
  }
  return out;
}

// Copies the point sets into the same nested form as the buffer overload, so one comparison serves
// both output forms of the walk.
Dashes to_dashes(Gx_Pt_Sets& s) {
  Dashes out;
  for (auto item : s) out.emplace_back(item.pts, item.pts + item.count);
  return out;
}

std::string show(const Dashes& d) {
  std::string s;
  for (const auto& dash : d) {
    s += "[";
    for (const auto& p : dash) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    s += "]";
  }
  return s;
}

::testing::AssertionResult same_dashes(const Dashes& got, const Dashes& want, double eps = kEps,
                                       Gx_Pt offset = Gx_Pt()) {
  // ok ends both loops at the first mismatch, and the size checks come before any indexing, so a
  // shorter want is not read past its end. The offset is taken off got, not want. A NaN coordinate
  // fails, since its comparison with eps is false.
  bool ok = got.size() == want.size();
  for (std::size_t i = 0; ok && i < got.size(); ++i) {
    ok = got[i].size() == want[i].size();
    for (std::size_t j = 0; ok && j < got[i].size(); ++j)
      ok = std::fabs(got[i][j].x - offset.x - want[i][j].x) <= eps &&
           std::fabs(got[i][j].y - offset.y - want[i][j].y) <= eps &&
           std::fabs(got[i][j].z - offset.z - want[i][j].z) <= eps;
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got  " << show(got) << "\nwant " << show(want);
}

// A line type with the given definition and repetition limit.
YM_Line_Type make_type(const char* def, double max_persize = 1.0e9) {
  YM_Line_Type lt;
  lt.init_data(def);
  // The default limit of 1e9 repetitions keeps the ratio check out of the way. With a small limit
  // a long polyline would come back solid and the test would not reach the walk.
  lt.max_persize(max_persize);
  return lt;
}

// Goes round the ring once from the head. A ring of two or more stops when the next node is the
// head again; a ring of one has a null next and ends through the loop condition. An empty ring
// gives an empty vector.
std::vector<double> node_values(const YM_Line_Type& lt) {
  std::vector<double> v;
  const YM_Linetype_Node* h = lt.linetype_loop().head();
  for (const YM_Linetype_Node* p = h; p; p = p->next()) {
    v.push_back(p->val());
    if (p->next() == h) break;
  }
  return v;
}

// Follows i links from the head. The ring is closed, so an index past the end wraps round, except
// in a ring of one, where any index above 0 gives null. Callers keep i below the node count.
const YM_Linetype_Node* node_at(const YM_Line_Type& lt, int i) {
  const YM_Linetype_Node* p = lt.linetype_loop().head();
  while (p && i-- > 0) p = p->next();
  return p;
}

// ---- reference walk ---------------------------------------------------------------------
// The walk as first written: every step looks for its start from segment 0, with an
// absolute tolerance. Valid for open polylines near the origin that do not touch
// themselves.

bool ref_step(const std::vector<Gx_Pt>& pts, const Gx_Pt& from, double d, Dash& out) {
  // out receives the start, the vertices passed and the end point of the step. The return value
  // tells the walk whether to go on, not whether the full distance d was covered.
  out.assign(1, from);
  const Gx_Pt& last = pts.back();
  // Length covered so far; 0 also means the start is not settled yet. A start lying on the end of
  // a segment has rem 0, so run stays 0 and the next segment finds the same start again. That is
  // why such a dash holds its vertex twice, as in (4,2), (4,2), (4,7).
  double run = 0.0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Gx_Pt& a = pts[i];
    const Gx_Pt& b = pts[i + 1];
    if (run == 0.0) {
      const bool in_box = from.x >= std::fmin(a.x, b.x) && from.x <= std::fmax(a.x, b.x) &&
                          from.y >= std::fmin(a.y, b.y) && from.y <= std::fmax(a.y, b.y);
      // The cross product is twice the area of the triangle a, b, from, so it grows with the
      // segment length as well as with the distance from the line. The box test is needed too,
      // because a point on the line's extension also gives 0.
      const double cross = (b.y - a.y) * (from.x - a.x) - (from.y - a.y) * (b.x - a.x);
      if (in_box && std::fabs(cross) < 0.00001) {
        const double rem = distance(b, from);
        // The step ends inside its start segment, or exactly on its far vertex. From (0.5,0) with
        // d 1 towards (2,0), rem is 1.5 and the end is (1.5,0).
        if (rem >= d) {
          out.push_back(from + (b - from) / rem * d);
          return true;
        }
        out.push_back(b);
        run = rem;
        // Running out of polyline in the start segment ends the walk at once. Running out in a
        // later segment falls through to the last return instead, which reports true.
        if (distance(b, last) <= resabs) return false;
      }
    } else if (run > 0.0 && run < d) {
      out.push_back(b);
      // The vertex is added first and pulled back if the step overshoots. From (1,0) with d 2
      // along (2,0), (2,2), run goes from 1 to 3, so the end moves back by 1 from (2,2) to (2,1).
      run += distance(a, b);
      if (run > d) {
        out.back() = b + (a - b) / distance(a, b) * (run - d);
        return true;
      }
      // A step ending exactly on a later vertex goes on unless that vertex is the end of the
      // polyline.
      if (run == d) return distance(b, last) > resabs;
    }
  }
  // True if anything was added after the start, so the step following a run past the end is the
  // one that reports it. A start found on no segment leaves one point and gives false.
  return out.size() > 1;
}

// Walks the whole polyline with the pattern values. Returns false, with the polyline itself as the
// one entry of out, when the pattern has no length or is longer than the polyline. It knows no
// repetition limit, so it can be compared only with a line type whose limit is out of reach.
bool ref_walk(const std::vector<double>& pattern, const std::vector<Gx_Pt>& pts, double factor,
              Dashes& out) {
  out.clear();
  double perimeter = 0.0, plen = 0.0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) perimeter += distance(pts[i], pts[i + 1]);
  for (double v : pattern) plen += std::fabs(v);
  const double len = factor * plen;
  if (plen == 0.0 || perimeter < len) {
    out.push_back(pts);
    return false;
  }
  // Caps the number of elements so the loop ends even if the steps stop advancing. For 1,-1 on a
  // line of 10 the ratio is 5 and the cap is 2 * 6 = 12; the walk itself ends sooner, after ten
  // steps and the dash that finds itself at the end.
  const double limit = static_cast<double>(pattern.size()) * std::trunc(perimeter / len + 1.0);
  Gx_Pt cur = pts[0];
  double steps = 0.0;
  for (std::size_t e = 0;; e = (e + 1) % pattern.size()) {
    const double d = factor * pattern[e];
    Dash dash;
    // The sign selects the action: positive draws, zero puts one point at the current position
    // without moving, negative moves and drops its points. A dash is stored before the end check,
    // so one cut short by the end of the polyline is kept.
    if (d > 0.0) {
      const bool more = ref_step(pts, cur, d, dash);
      out.push_back(dash);
      cur = dash.back();
      if (!more) break;
    } else if (d == 0.0) {
      out.push_back(Dash{cur});
    } else {
      const bool more = ref_step(pts, cur, -d, dash);
      cur = dash.back();
      if (!more) break;
    }
    steps += 1.0;
    if (steps > limit) break;
  }
  return true;
}

// ---- parsing ------------------------------------------------------------------------------

struct Parse_Case {
  // Also the source of the test name, so it must stay unique once its punctuation has become
  // underscores.
  const char* what;
  const char* def;
  std::vector<double> values;
  // Sum of the absolute values, gaps included: 0.5 and -0.25 give 0.75.
  double pattern_length;
};
// Tests are named by the case, not by its bytes.
void PrintTo(const Parse_Case& c, std::ostream* os) {
  *os << c.what;
}

class Line_Type_Parse : public ::testing::TestWithParam<Parse_Case> {};

// Node values are compared exactly, so the parser must round a decimal text to the same double as
// the compiler does. The length gets a tolerance because it is a sum of rounded fractions. The
// stored definition must be the text as given, blanks and empty pieces included.
TEST_P(Line_Type_Parse, NodesAndPatternLength) {
  const Parse_Case& c = GetParam();
  YM_Line_Type lt;
  EXPECT_TRUE(lt.init_data(c.def));
  EXPECT_EQ(node_values(lt), c.values);
  EXPECT_EQ(lt.linetype_loop().count(), static_cast<int>(c.values.size()));
  EXPECT_NEAR(lt.pattern_length(), c.pattern_length, 1e-12);
  EXPECT_STREQ(lt.definition(), c.def);
}

// An upper-case A makes no node. Any other piece that does not start with a number becomes a 0,
// which is a dot, so bad text lengthens the pattern ring without failing the parse. Even an empty
// text returns true and leaves no nodes and a length of 0.
INSTANTIATE_TEST_SUITE_P(
    Definitions, Line_Type_Parse,
    ::testing::Values(
        Parse_Case{"simple with alignment", "A,0.5,-0.25", {0.5, -0.25}, 0.75},
        Parse_Case{"leading dots", "A,.5,-.2,0", {0.5, -0.2, 0.0}, 0.7},
        Parse_Case{"no alignment mark", "1,-1", {1.0, -1.0}, 2.0},
        Parse_Case{"lower-case a is a dot", "a,1", {0.0, 1.0}, 1.0},
        Parse_Case{"empty pieces skipped", ",A,,0.5,,,-0.5,", {0.5, -0.5}, 1.0},
        Parse_Case{"blanks around tokens", " A , 1 ,\t-1 \r\n", {1.0, -1.0}, 2.0},
        Parse_Case{"non-numbers read as dots", "A,abc,-,.,e5", {0.0, 0.0, 0.0, 0.0}, 0.0},
        Parse_Case{"numeric prefix", "A,1x,-2.5abc,+3", {1.0, -2.5, 3.0}, 6.5},
        Parse_Case{"exponents", "A,1e-1,-2E1", {0.1, -20.0}, 20.1},
        Parse_Case{
            "no hex, inf, nan or overflow", "A,0x10,inf,-nan,1e999", {0.0, 0.0, 0.0, 0.0}, 0.0},
        Parse_Case{"empty text", "", {}, 0.0}, Parse_Case{"commas only", ",,,", {}, 0.0}),
    [](const ::testing::TestParamInfo<Parse_Case>& i) {
      // Test names may hold only letters, digits and underscores, so "numeric prefix" becomes
      // numeric_prefix. The cast matters because isalnum is undefined for negative char values.
      std::string s = i.param.what;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

struct Complex_Case {
  const char* what;
  const char* def;
  std::vector<double> values;  // node values in order; NaN marks the complex node
  // Expected values of the complex node. They are not looked at when values holds no NaN.
  double scale, rotang, xoffset, yoffset;
  double pattern_length;
};
// Tests are named by the case, not by its bytes.
void PrintTo(const Complex_Case& c, std::ostream* os) {
  *os << c.what;
}

class Line_Type_Complex : public ::testing::TestWithParam<Complex_Case> {};

TEST_P(Line_Type_Complex, ElementNode) {
  const Complex_Case& c = GetParam();
  YM_Line_Type lt;
  ASSERT_TRUE(lt.init_data(c.def));
  const std::vector<double> got = node_values(lt);
  // Must stop the test on a mismatch, since the loop below uses one index for both lists and for
  // the ring.
  ASSERT_EQ(got.size(), c.values.size());
  int complex_nodes = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const YM_Linetype_Node* n = node_at(lt, static_cast<int>(i));
    if (std::isnan(c.values[i])) {
      ++complex_nodes;
      // The element takes up no length, so it adds nothing to the pattern: in the full case 0.5 +
      // 0.2 + 0.25 gives 0.95.
      EXPECT_EQ(n->val(), 0.0);
      EXPECT_EQ(n->complexshapecode(), 2.0);
      EXPECT_EQ(n->shape_flag(), 1);
      EXPECT_DOUBLE_EQ(n->scale(), c.scale);
      EXPECT_DOUBLE_EQ(n->rotang(), c.rotang);
      EXPECT_DOUBLE_EQ(n->xoffset(), c.xoffset);
      EXPECT_DOUBLE_EQ(n->yoffset(), c.yoffset);
    } else {
      EXPECT_DOUBLE_EQ(n->val(), c.values[i]) << "node " << i;
      EXPECT_EQ(n->complexshapecode(), 0.0);
      EXPECT_EQ(n->shape_flag(), 0);
      EXPECT_EQ(n->scale(), 1.0);
      EXPECT_EQ(n->xoffset(), 0.0);
    }
  }
  // None is allowed as well, for the case whose element is dropped for lack of a style token.
  EXPECT_LE(complex_nodes, 1);
  EXPECT_NEAR(lt.pattern_length(), c.pattern_length, 1e-12);
}

// NaN can serve as the marker because no parsed value is expected to be NaN; the text "-nan" reads
// as a dot.
constexpr double kCx = std::numeric_limits<double>::quiet_NaN();

// Option letters work in either case and unknown ones are skipped. Options not given keep scale 1,
// rotation 0 and offsets 1, but an option given without a value reads as 0, so a bare S sets the
// scale to 0. Missing the closing bracket still yields the node; missing the style token yields
// none and ends the definition.
INSTANTIATE_TEST_SUITE_P(
    Definitions, Line_Type_Complex,
    ::testing::Values(
        Complex_Case{"full element",
                     "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25",
                     {0.5, -0.2, kCx, -0.25},
                     0.1,
                     0.0,
                     -0.1,
                     -0.05,
                     0.95},
        Complex_Case{"lower-case options",
                     "A,1,[X,ST,s=2,r=1.5,x=3,y=4],-1",
                     {1.0, kCx, -1.0},
                     2.0,
                     1.5,
                     3.0,
                     4.0,
                     2.0},
        Complex_Case{"defaults", "A,1,[X,ST,Q=9],-1", {1.0, kCx, -1.0}, 1.0, 0.0, 1.0, 1.0, 2.0},
        // The closing bracket on the name or style token ends the element there: the
        // values after it stay dash values.
        Complex_Case{"bracket on the name",
                     "A,1,[\"GAS\"],-2,3",
                     {1.0, kCx, -2.0, 3.0},
                     1.0,
                     0.0,
                     1.0,
                     1.0,
                     6.0},
        Complex_Case{"bracket on the style",
                     "A,1,[\"GAS\",STANDARD],-2,3",
                     {1.0, kCx, -2.0, 3.0},
                     1.0,
                     0.0,
                     1.0,
                     1.0,
                     6.0},
        Complex_Case{
            "unterminated options", "A,1,[GAS,ST,S=2", {1.0, kCx}, 2.0, 0.0, 1.0, 1.0, 1.0},
        Complex_Case{"no style token ends the definition", "A,1,[GAS", {1.0}, 0, 0, 0, 0, 1.0},
        Complex_Case{"option values of 19 characters",
                     "A,[G,S,S=1.00000000000000000009],1",
                     {kCx, 1.0},
                     1.0,
                     0.0,
                     1.0,
                     1.0,
                     1.0},
        Complex_Case{"short options", "A,[G,S,S,R=],1", {kCx, 1.0}, 0.0, 0.0, 1.0, 1.0, 1.0}));

// A conversion that follows the process locale would stop at the point where the decimal sign is a
// comma, and read 1.5 as 1. The locale is put back straight after the parse, before the values are
// checked.
TEST(LineType, ParsesInTheCLocaleWhateverTheProcessLocale) {
  darvo_test::Decimal_Comma_Numbers comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma (localedef missing?)";
  YM_Line_Type lt;
  lt.init_data("A,1.5,-0.25");
  comma.restore();
  EXPECT_EQ(node_values(lt), (std::vector<double>{1.5, -0.25}));
}

// The length must restart as well as the ring: 2 + 3 gives 5, while adding to the first pattern's
// 2.5 would give 7.5.
TEST(LineType, SecondParseReplacesThePattern) {
  YM_Line_Type lt;
  lt.init_data("A,1,-1,0.5");
  lt.init_data("A,2,-3");
  EXPECT_EQ(node_values(lt), (std::vector<double>{2.0, -3.0}));
  EXPECT_EQ(lt.pattern_length(), 5.0);
  EXPECT_STREQ(lt.definition(), "A,2,-3");
}

// The argument may point into the text that the call is about to overwrite, so the parser must not
// clear or replace that text before it has read it.
TEST(LineType, ParsingItsOwnDefinitionAgainKeepsIt) {
  YM_Line_Type lt;
  lt.init_data("A,1,-1");
  lt.init_data(lt.definition());
  EXPECT_EQ(node_values(lt), (std::vector<double>{1.0, -1.0}));
  EXPECT_STREQ(lt.definition(), "A,1,-1");
}

// Null must be rejected before the old nodes and length are dropped.
TEST(LineType, NullDefinitionChangesNothing) {
  YM_Line_Type lt;
  lt.init_data("A,1,-1");
  EXPECT_FALSE(lt.init_data(nullptr));
  EXPECT_EQ(node_values(lt), (std::vector<double>{1.0, -1.0}));
  EXPECT_EQ(lt.pattern_length(), 2.0);
}

TEST(LineType, LongDefinitionIsStoredCutButParsedWhole) {
  std::string def = "A";
  for (int i = 0; i < 100; ++i) def += ",1,-1";  // 501 characters
  YM_Line_Type lt;
  lt.init_data(def.c_str());
  // The first 255 characters hold the A, fifty pairs and ",1,-", which would parse to 102 nodes.
  // The 200 nodes below therefore show that the parse reads the argument and not the stored copy.
  EXPECT_EQ(std::string(lt.definition()), def.substr(0, 255));
  EXPECT_EQ(lt.linetype_loop().count(), 200);
  EXPECT_EQ(lt.pattern_length(), 200.0);
}

// name and desc are what the line type must hold after the call, having started as "old" and "old
// desc".
struct Dec_Case {
  const char* text;
  bool ok;
  const char* name;
  const char* desc;
};

// Empty pieces are skipped; the first real piece is the name, the second the description, and the
// rest is ignored. A name alone leaves the old description in place. With no piece at all the call
// returns false and changes nothing.
TEST(LineType, InitDec) {
  const Dec_Case cases[] = {
      {"DASHED,Dashed __ __", true, "DASHED", "Dashed __ __"},
      {",,NAME,,DESC,MORE", true, "NAME", "DESC"},
      {"NOCOMMA", true, "NOCOMMA", "old desc"},
      {",,,", false, "old", "old desc"},
      {nullptr, false, "old", "old desc"},
  };
  for (const auto& c : cases) {
    YM_Line_Type lt;
    lt.name("old");
    lt.desc("old desc");
    EXPECT_EQ(lt.init_dec(c.text), c.ok) << (c.text ? c.text : "(null)");
    EXPECT_STREQ(lt.name(), c.name);
    EXPECT_STREQ(lt.desc(), c.desc);
  }
}

TEST(LineType, TextsAreEmptyAtFirstAndCutAt255) {
  YM_Line_Type lt;
  EXPECT_STREQ(lt.name(), "");
  EXPECT_STREQ(lt.desc(), "");
  EXPECT_STREQ(lt.definition(), "");
  EXPECT_EQ(lt.index(), 0);
  // A new line type has length 1 although its ring is empty, unlike one that parsed an empty text,
  // which has length 0. The walk therefore cannot tell an empty ring from the length.
  EXPECT_EQ(lt.pattern_length(), 1.0);
  EXPECT_EQ(lt.scale(), 1.0);
  EXPECT_EQ(lt.object_id(), YM_Object::kIdLineType);
  EXPECT_EQ(lt.object_type(), YM_Object::kTypeAttribute);

  const std::string long_text(400, 'x');
  lt.name(long_text.c_str());
  lt.desc(long_text.c_str());
  EXPECT_EQ(std::string(lt.name()), long_text.substr(0, 255));
  EXPECT_EQ(std::string(lt.desc()), long_text.substr(0, 255));
  lt.init_dec((long_text + ",d").c_str());
  EXPECT_EQ(std::string(lt.name()), long_text.substr(0, 255));
  lt.name(nullptr);
  EXPECT_STREQ(lt.name(), "");

  YM_Linetype_Node node;
  EXPECT_STREQ(node.string(), "");
  node.string(long_text.c_str());
  EXPECT_EQ(std::string(node.string()), long_text.substr(0, 31));
}

// Bytes above 0x7F must match exactly, so a fold that just flips bit 5, or one that follows the
// locale, would be wrong here. A shorter name and null match nothing.
TEST(LineType, NameMatchingFoldsAsciiOnly) {
  YM_Line_Type lt;
  lt.name("Dashed\xC4\xE3");
  EXPECT_TRUE(lt.name_matches("DASHED\xC4\xE3"));
  EXPECT_TRUE(lt.name_matches("dashed\xC4\xE3"));
  EXPECT_FALSE(lt.name_matches("dashed\xE4\xE3"));  // 0xC4 and 0xE4 differ only in bit 5
  EXPECT_FALSE(lt.name_matches("Dashed"));
  EXPECT_FALSE(lt.name_matches(nullptr));
}

// ---- ring and copies ------------------------------------------------------------------------

TEST(LinetypeLoop, RingLinks) {
  YM_Linetype_Loop loop;
  EXPECT_EQ(loop.count(), 0);
  loop.add(nullptr);
  EXPECT_EQ(loop.count(), 0);

  // Nodes are made with new and not deleted in this test, because the ring owns what it is given.
  auto* a = new YM_Linetype_Node(1, 1, 0, 0, 0, 0, 0);
  loop.add(a);
  EXPECT_EQ(loop.head(), a);
  EXPECT_EQ(a->next(), nullptr);  // a ring of one is not linked to itself
  EXPECT_EQ(a->prev(), nullptr);
  EXPECT_EQ(loop.count(), 1);

  auto* b = new YM_Linetype_Node(2, 1, 0, 0, 0, 0, 0);
  // The second node turns the unlinked single node into a ring, so both links of both nodes have
  // to be set.
  loop.add(b);
  EXPECT_EQ(a->next(), b);
  EXPECT_EQ(a->prev(), b);
  EXPECT_EQ(b->next(), a);
  EXPECT_EQ(b->prev(), a);

  auto* c = new YM_Linetype_Node(3, 1, 0, 0, 0, 0, 0);
  // add puts the node before the head, which is the tail of the ring, and leaves the head where it
  // was.
  loop.add(c);
  EXPECT_EQ(b->next(), c);
  EXPECT_EQ(c->next(), a);
  EXPECT_EQ(a->prev(), c);
  EXPECT_EQ(loop.count(), 3);

  // Making each new node the head reverses the order, as the hatch pattern builder does.
  YM_Linetype_Loop rev;
  for (double v : {1.0, 2.0, 3.0}) {
    auto* n = new YM_Linetype_Node(v, 1, 0, 0, 0, 0, 0);
    rev.add(n);
    // After 1 and 2 the ring reads 2, 1. Adding 3 puts it before the head, giving 2, 1, 3, and
    // moving the head to it gives 3, 2, 1.
    rev.head(n);
  }
  std::vector<double> order;
  const YM_Linetype_Node* p = rev.head();
  for (int i = 0; i < 3; ++i, p = p->next()) order.push_back(p->val());
  EXPECT_EQ(order, (std::vector<double>{3.0, 2.0, 1.0}));
  // Three links from the head lead back to it, so the ring is still closed after the head has
  // moved.
  EXPECT_EQ(p, rev.head());

  EXPECT_TRUE(loop.remove_all());
  EXPECT_EQ(loop.head(), nullptr);
  EXPECT_EQ(loop.count(), 0);
}

TEST(LineType, CopiesOwnTheirNodes) {
  // On the heap so that it can be destroyed while the copies are still in use.
  auto* src = new YM_Line_Type;
  src->name("DASH");
  src->desc("d");
  src->init_data("A,1,[G,S,S=2],-0.5");
  src->index(7);
  src->scale(3.0);
  src->max_persize(42.0);

  YM_Line_Type copy(*src);
  YM_Line_Type assigned;
  // Gives the target a pattern of its own, so that assignment has to replace nodes and not just
  // fill an empty ring.
  assigned.init_data("A,9");
  assigned = *src;
  assigned = assigned;  // self-assignment keeps the pattern
  for (const YM_Line_Type* c : {&copy, &assigned}) {
    EXPECT_STREQ(c->name(), "DASH");
    EXPECT_STREQ(c->desc(), "d");
    EXPECT_STREQ(c->definition(), "A,1,[G,S,S=2],-0.5");
    EXPECT_EQ(c->index(), 7);
    EXPECT_EQ(c->scale(), 3.0);
    EXPECT_EQ(c->max_persize(), 42.0);
    EXPECT_EQ(c->pattern_length(), 1.5);
    EXPECT_EQ(node_values(*c), (std::vector<double>{1.0, 0.0, -0.5}));
    // Different head nodes show that the ring was duplicated. A shared ring would pass the value
    // checks above and fail once the source is deleted.
    EXPECT_NE(c->linetype_loop().head(), src->linetype_loop().head());
    EXPECT_EQ(node_at(*c, 1)->scale(), 2.0);
  }
  delete src;  // the copies' nodes stay valid (the sanitizer build checks)
  EXPECT_EQ(node_values(copy), (std::vector<double>{1.0, 0.0, -0.5}));
  EXPECT_EQ(node_values(assigned), (std::vector<double>{1.0, 0.0, -0.5}));
}

// ---- repetition limit from the settings -------------------------------------------------------

TEST(LineType, MaxPersizeFromSetting43) {
  // The limit comes from the active operation, so one left over from another test would spoil the
  // check without an operation.
  ASSERT_EQ(g_active_operation, nullptr);
  EXPECT_EQ(YM_Line_Type().max_persize(), 100.0);  // no operation
  struct Case {
    long setting;
    double expect;
  };
  // A setting below 1 is not used as a limit; it gives the same 100 as having no operation.
  const Case cases[] = {{250, 250.0}, {7, 7.0}, {1, 1.0}, {0, 100.0}, {-5, 100.0}};
  {
    // While it lives, this object is the active operation. Its scope ends before the last check,
    // which expects the global pointer to be null again.
    YM_Operation op;
    EXPECT_EQ(YM_Line_Type().max_persize(), 250.0);  // the default setting
    for (const auto& c : cases) {
      op.system_setting()->set_long_val(ym_long_key::kLineTypeMaxRepeats, c.setting);
      EXPECT_EQ(YM_Line_Type().max_persize(), c.expect) << c.setting;
    }
  }
  EXPECT_EQ(g_active_operation, nullptr);
}

// ---- the dash walk --------------------------------------------------------------------------

struct Walk_Case {
  const char* what;
  const char* def;
  std::vector<Gx_Pt> pts;
  double factor;
  double max_persize;
  // Expected return value. When it is false, want is the undivided polyline, or nothing if there
  // are no points.
  bool dashed;
  Dashes want;
};
// Tests are named by the case, not by its bytes.
void PrintTo(const Walk_Case& c, std::ostream* os) {
  *os << c.what;
}

class Dash_Walk : public ::testing::TestWithParam<Walk_Case> {};

// Runs both output forms on the same case, so a change to one that the other does not follow shows
// up here.
TEST_P(Dash_Walk, Dashes) {
  const Walk_Case& c = GetParam();
  const YM_Line_Type lt = make_type(c.def, c.max_persize);
  YM_Dash_Buffer buf;
  EXPECT_EQ(lt.render_line_type(c.pts.data(), static_cast<int>(c.pts.size()), c.factor, buf),
            c.dashed);
  EXPECT_TRUE(same_dashes(to_dashes(buf), c.want));

  // The point-set form gives the same, replacing what out held.
  Gx_Pt_Sets sets;
  // Old content that must be gone afterwards; if the walk appended to it, the number of dashes
  // would differ.
  const Gx_Pt junk[2] = {{9, 9}, {8, 8}};
  sets.init(junk, 2);
  EXPECT_EQ(lt.render_line_type(c.pts.data(), static_cast<int>(c.pts.size()), c.factor, sets),
            c.dashed);
  EXPECT_TRUE(same_dashes(to_dashes(sets), c.want));
}

const std::vector<Gx_Pt> kLine10 = {{0, 0}, {10, 0}};
// Closed by repeating its first point, which makes the start and the end of the walk the same
// place.
const std::vector<Gx_Pt> kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
// Pattern "A,1,-1" at factor 1 on kLine10: unit dashes, then a two-point dash at the end.
const Dashes kUnitDashes10 = {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, {{4, 0}, {5, 0}},
                              {{6, 0}, {7, 0}}, {{8, 0}, {9, 0}}, {{10, 0}, {10, 0}}};

// The ratio is the polyline length over factor times pattern length: 10 / 2 = 5 is still dashed at
// a limit of 5 and solid at 4. On the square, of length 16, ten patterns of 1.5 use up 15, so the
// eleventh dash runs from (0,1) to (0,0) and the walk must stop there, although that point also
// lies on the first segment.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dash_Walk,
    ::testing::Values(
        // A gap ending exactly at the end is followed by a two-point dash there.
        Walk_Case{"line_1_gap_1", "A,1,-1", kLine10, 1.0, 250, true, kUnitDashes10},
        // The same when the gap crosses a vertex first.
        Walk_Case{"gap_across_a_vertex_to_the_end",
                  "A,1,-3",
                  {{0, 0}, {2, 0}, {2, 2}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {1, 0}}, {{2, 2}, {2, 2}}}},
        Walk_Case{"ratio_above_max_persize", "A,1,-1", kLine10, 1.0, 4, false, {kLine10}},
        Walk_Case{"ratio_at_max_persize", "A,1,-1", kLine10, 1.0, 5, true, kUnitDashes10},
        Walk_Case{"factor_scales_the_pattern", "A,0.5,-0.5", kLine10, 2.0, 250, true,
                  kUnitDashes10},
        Walk_Case{"dots",
                  "A,0,-1",
                  {{0, 0}, {3, 0}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}}, {{1, 0}}, {{2, 0}}, {{3, 0}}}},
        Walk_Case{"complex_element_is_a_dot",
                  "A,1,[G,S,S=2],-1",
                  {{0, 0}, {4, 0}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {1, 0}}, {{1, 0}}, {{2, 0}, {3, 0}}, {{3, 0}}, {{4, 0}, {4, 0}}}},
        // A dash across a vertex holds the vertex; one ending at a vertex leaves the
        // next dash starting there with the vertex repeated, as the walk passes it.
        Walk_Case{"dash_across_vertex",
                  "A,3,-1",
                  {{0, 0}, {2, 0}, {2, 2}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {2, 0}, {2, 1}}, {{2, 2}, {2, 2}}}},
        Walk_Case{"dash_over_two_vertices",
                  "A,5,-1",
                  {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 9}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {2, 0}, {2, 2}, {3, 2}}, {{4, 2}, {4, 2}, {4, 7}}, {{4, 8}, {4, 9}}}},
        Walk_Case{"dash_reaching_the_end_in_its_start_segment",
                  "A,3,-0.5",
                  {{0, 0}, {1, 0}, {1, 3}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {1, 0}, {1, 2}}, {{1, 2.5}, {1, 3}}}},
        // Past the end in a later segment: the dash stops at the last point, and the
        // next step (a gap) reports the end.
        Walk_Case{"dash_running_past_the_end",
                  "A,3,-0.5",
                  {{0, 0}, {4, 0}, {4, 0.5}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {3, 0}}, {{3.5, 0}, {4, 0}, {4, 0.5}}}},
        // Closed square, pattern 1,-0.5: eleven dashes and no dash drawn again over the
        // first gap when the walk comes round to the start.
        Walk_Case{"closed_square",
                  "A,1,-0.5",
                  kSquare,
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {1, 0}},
                   {{1.5, 0}, {2.5, 0}},
                   {{3, 0}, {4, 0}},
                   {{4, 0.5}, {4, 1.5}},
                   {{4, 2}, {4, 3}},
                   {{4, 3.5}, {4, 4}, {3.5, 4}},
                   {{3, 4}, {2, 4}},
                   {{1.5, 4}, {0.5, 4}},
                   {{0, 4}, {0, 4}, {0, 3}},
                   {{0, 2.5}, {0, 1.5}},
                   {{0, 1}, {0, 0}}}},
        // Points repeated at the end: reaching the first of them is reaching the end.
        Walk_Case{"trailing_duplicate_points",
                  "A,1,-1",
                  {{0, 0}, {3, 0}, {3, 0}, {3, 0}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
        // One element repeats.
        Walk_Case{"single_dash_repeats",
                  "2",
                  {{0, 0}, {5, 0}},
                  1.0,
                  250,
                  true,
                  {{{0, 0}, {2, 0}}, {{2, 0}, {4, 0}}, {{4, 0}, {5, 0}}}},
        Walk_Case{"single_gap_draws_nothing", "-1", {{0, 0}, {5, 0}}, 1.0, 250, true, {}},
        // Not dashed: the polyline as it is.
        Walk_Case{"shorter_than_one_pattern",
                  "A,1,-1",
                  {{0, 0}, {1.5, 0}},
                  1.0,
                  250,
                  false,
                  {{{0, 0}, {1.5, 0}}}},
        Walk_Case{"pattern_of_length_0", "A,0,0", kLine10, 1.0, 250, false, {kLine10}},
        Walk_Case{"factor_0", "A,1,-1", kLine10, 0.0, 250, false, {kLine10}},
        Walk_Case{"negative_factor", "A,1,-1", kLine10, -1.0, 250, false, {kLine10}},
        Walk_Case{"nan_factor", "A,1,-1", kLine10, std::nan(""), 250, false, {kLine10}},
        Walk_Case{"zero_length_polyline",
                  "A,1,-1",
                  {{3, 3}, {3, 3}, {3, 3}},
                  1.0,
                  250,
                  false,
                  {{{3, 3}, {3, 3}, {3, 3}}}},
        Walk_Case{"one_point", "A,1,-1", {{3, 3}}, 1.0, 250, false, {{{3, 3}}}},
        Walk_Case{"no_points", "A,1,-1", {}, 1.0, 250, false, {}}),
    [](const ::testing::TestParamInfo<Walk_Case>& i) { return std::string(i.param.what); });

// The length of 1 passes the checks on length and ratio, here 10 repetitions, so the empty ring
// needs a check of its own. The high limit makes sure that the ratio is not what turns the line
// solid.
TEST(DashWalk, EmptyRingIsNotDashed) {
  YM_Line_Type lt;  // pattern length 1.0 but no nodes yet
  lt.max_persize(1e9);
  YM_Dash_Buffer buf;
  EXPECT_FALSE(lt.render_line_type(kLine10.data(), 2, 1.0, buf));
  EXPECT_TRUE(same_dashes(to_dashes(buf), {kLine10}));
}

TEST(DashWalk, RatioAtTheDefaultLimit) {
  // 250 repetitions of a pattern of length 2 along a line of 500 are still dashed; 250.5
  // are not.
  const YM_Line_Type lt = make_type("A,1,-1", 250.0);
  const Gx_Pt at[2] = {{0, 0}, {500, 0}};
  const Gx_Pt over[2] = {{0, 0}, {501, 0}};
  YM_Dash_Buffer buf;
  EXPECT_TRUE(lt.render_line_type(at, 2, 1.0, buf));
  // One dash for each of the 250 patterns, and the two-point dash at (500,0) after the last gap.
  EXPECT_EQ(buf.counts.size(), 251u);
  EXPECT_FALSE(lt.render_line_type(over, 2, 1.0, buf));
  EXPECT_EQ(buf.counts.size(), 1u);
}

TEST(DashWalk, ClosedCircleDrawsNoExtraDash) {
  // Dashes of a closed polygon never come back over the start: after the last whole
  // pattern only the end marker (a two-point dash at the last point, as on any polyline
  // whose last gap runs past the end) follows.
  std::vector<Gx_Pt> pts;
  const int n = 200;
  for (int i = 0; i <= n; ++i) {
    // The remainder makes the last point identical to the first; computing the angle 2 pi would
    // leave a tiny rounding gap.
    const double a = 2.0 * M_PI * (i % n) / n;
    pts.emplace_back(10.0 * std::cos(a), 10.0 * std::sin(a));
  }
  const YM_Line_Type lt = make_type("A,1,-0.5");
  YM_Dash_Buffer buf;
  ASSERT_TRUE(lt.render_line_type(pts.data(), n + 1, 1.0, buf));
  const Dashes d = to_dashes(buf);
  double perimeter = 0.0;
  for (int i = 0; i < n; ++i) perimeter += distance(pts[i], pts[i + 1]);
  // The perimeter is about 62.83, so 41 whole patterns fit and a 42nd dash runs from 61.5 to 62.5.
  // Its gap of 0.5 then passes the end, which adds the marker as dash 43.
  const std::size_t whole = static_cast<std::size_t>(std::floor(perimeter / 1.5)) + 1;  // 42
  ASSERT_EQ(d.size(), whole + 1);
  EXPECT_TRUE(same_dashes({d.back()}, {{pts[n], pts[n]}}));
  // Dash 0 is left out since it begins at the start. The last whole dash begins about 1.33 before
  // the end, so it still clears the distance of 1.
  for (std::size_t i = 1; i < whole; ++i)
    EXPECT_GT(distance(d[i].front(), pts[0]), 1.0) << "dash " << i << " starts near the start";
}

TEST(DashWalk, FarFromTheOriginDashesLikeNearIt) {
  const Gx_Pt off(4.0e8, -4.0e8);
  // A diagonal zigzag: its dash points are not exactly representable, so the far copy
  // carries rounding of the size of its coordinates' last place.
  const std::vector<Gx_Pt> near = {{0, 0}, {3, 4}, {6, 0}, {9, 4}, {12.5, 1}};
  std::vector<Gx_Pt> far;
  for (const auto& p : near) far.push_back(p + Gx_Vec(off));
  const YM_Line_Type lt = make_type("A,0.75,-0.25,0");
  YM_Dash_Buffer a, b;
  ASSERT_TRUE(lt.render_line_type(near.data(), 5, 1.0, a));
  ASSERT_TRUE(lt.render_line_type(far.data(), 5, 1.0, b));
  // Guards against a comparison of two solid lines: about 19.6 units of length, with a dash and a
  // dot per unit, give well over 30 entries.
  EXPECT_GT(a.counts.size(), 30u);
  EXPECT_TRUE(same_dashes(to_dashes(b), to_dashes(a), 1e-6, off));

  // Exactly representable positions far away: exact to 1e-9.
  const Gx_Pt line[2] = {{4e8, 4e8}, {4e8 + 10, 4e8}};
  const YM_Line_Type unit = make_type("A,1,-1");
  ASSERT_TRUE(unit.render_line_type(line, 2, 1.0, b));
  EXPECT_TRUE(same_dashes(to_dashes(b), kUnitDashes10, kEps, Gx_Pt(4e8, 4e8)));
}

TEST(DashWalk, AgreesWithTheReferenceWalkOnRandomOpenPolylines) {
  // A fixed seed repeats the same polylines on every run, so a failing trial can be found again.
  // It must not be 0, because this shift generator would then stay at 0.
  std::uint64_t s = 88172645463325252ull;
  auto uniform = [&s] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // Keeps the top 53 bits, as many as a double holds, and scales them to the range from 0 up to
    // but not including 1.
    return static_cast<double>(s >> 11) * 0x1.0p-53;
  };
  int dashed_cases = 0;
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<Gx_Pt> pts(2 + static_cast<int>(uniform() * 30));
    Gx_Pt p(uniform() * 100 - 50, uniform() * 100 - 50);
    // A random path of 2 to 31 points, with each step at most 10 in x and in y.
    for (auto& q : pts) {
      q = p;
      p = p + Gx_Vec(uniform() * 20 - 10, uniform() * 20 - 10);
    }
    const int count = 1 + static_cast<int>(uniform() * 6);
    std::vector<double> pattern;
    std::string def = "A";
    for (int i = 0; i < count; ++i) {
      const double r = uniform();
      // About 15 in 100 elements are dots. The others are rounded to three decimals, which
      // to_string, with its six, writes without further loss.
      const double v = r < 0.15 ? 0.0 : std::round((uniform() * 6 - 3) * 1000) / 1000;
      pattern.push_back(v);
      def += "," + std::to_string(v);
    }
    const double factor = 0.2 + uniform() * 2;
    const YM_Line_Type lt = make_type(def.c_str());
    YM_Dash_Buffer got;
    Dashes want;
    // The reference gets the values as parsed, so a difference can come only from the walk and not
    // from the text conversion.
    const bool ref = ref_walk(node_values(lt), pts, factor, want);
    EXPECT_EQ(lt.render_line_type(pts.data(), static_cast<int>(pts.size()), factor, got), ref)
        << def;
    EXPECT_TRUE(same_dashes(to_dashes(got), want)) << "trial " << trial << " " << def;
    dashed_cases += ref;
  }
  // Solid results agree trivially, so more than half of the 400 trials must really have been
  // dashed for the test to mean something.
  EXPECT_GT(dashed_cases, 200);
}

// ---- one step -------------------------------------------------------------------------------

TEST(GetPointOfPts, Steps) {
  // A step depends on the points, the start and the distance alone, so a line type without a
  // pattern will do.
  const YM_Line_Type lt;
  const std::vector<Gx_Pt> pl = {{0, 0}, {2, 0}, {2, 2}};
  struct Case {
    Gx_Pt from;
    double d;
    // False ends the walk: the step ran out inside its start segment, or its start lies on no
    // segment.
    bool result;
    Dash want;
  };
  const Case cases[] = {
      {{0.5, 0}, 1.0, true, {{0.5, 0}, {1.5, 0}}},
      {{1, 0}, 2.0, true, {{1, 0}, {2, 0}, {2, 1}}},
      {{2, 1}, 1.0, true, {{2, 1}, {2, 2}}},          // reaches the end inside its start segment
      {{2, 1}, 5.0, false, {{2, 1}, {2, 2}}},         // runs past the end inside its start segment
      {{1, 0}, 9.0, true, {{1, 0}, {2, 0}, {2, 2}}},  // past the end in a later segment
      {{2, 2}, 1.0, false, {{2, 2}, {2, 2}}},
      {{5, 5}, 1.0, false, {{5, 5}}},  // on no segment
  };
  for (const auto& c : cases) {
    Gx_Pt_List out;
    out.add(Gx_Pt(7, 7));  // replaced
    EXPECT_EQ(lt.get_point_of_pts(pl.data(), 3, c.from, c.d, out), c.result)
        << c.from.x << "," << c.from.y;
    // to_array writes into the caller's memory, so the vector needs its full size first.
    Dash got(static_cast<std::size_t>(out.get_count()));
    out.to_array(got.data());
    EXPECT_TRUE(same_dashes({got}, {c.want}));
  }

  // Far from the origin the start is still found on a diagonal segment.
  const Gx_Pt far[2] = {{4e8, 4e8}, {4e8 + 3000, 4e8 + 4000}};
  // (0.6, 0.8) is the unit direction of this segment, so the step ends at 1234.5 + 10 = 1244.5
  // from its first point. Rounding near 4e8 is up to about 3e-8, and multiplied by a side of 4000
  // it can move the cross product by 1e-4, beyond the fixed 0.00001 of the reference walk. The
  // tolerance in the tested step has to allow for that.
  const Gx_Pt from = far[0] + Gx_Vec(0.6, 0.8) * 1234.5;
  Gx_Pt_List out;
  EXPECT_TRUE(lt.get_point_of_pts(far, 2, from, 10.0, out));
  ASSERT_EQ(out.get_count(), 2);
  EXPECT_NEAR(distance(out.get(1), far[0]), 1244.5, 1e-6);
}

}  // namespace

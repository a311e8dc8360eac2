// TrueType outline conversion on hand-made native buffers: the fixed-point helpers, the
// cubic segments of each run kind, the bounded walk over damaged buffers, the samplers of
// the TrueType builder and the point lists handed to the host.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fonts/ym_ttf_outline.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"

namespace {

// Reads a FIXED as one signed number in units of 1/65536, so tests can compare exact bits. For
// example, 1.5 reads as 98304.
std::int32_t raw(FIXED f) {
  std::int32_t v;
  // Guards the memcpy below: both types must have the same size, or part of the value would be
  // lost or left unset.
  static_assert(sizeof v == sizeof f);
  std::memcpy(&v, &f, sizeof v);  // fract is the low half, value the high one
  return v;
}
FIXED fx(double v) {
  return FloatToFixed(v);
}
POINTFX pfx(double x, double y) {
  return POINTFX{fx(x), fx(y)};
}

// Writes native outline buffers: polygons of runs, with byte counts patched in.
class NativeBuffer {
 public:
  // Begins a polygon by remembering its offset and writing a 16-byte header: byte count, type and
  // start point. The count is a placeholder until patch() sets it to 16, and each later run()
  // raises it.
  NativeBuffer& polygon(double x, double y, DWORD type = TT_POLYGON_TYPE) {
    at_ = bytes_.size();
    put(DWORD{0});
    put(type);
    put(pfx(x, y));
    patch();
    return *this;
  }
  // Appends a 4-byte run header and 8 bytes per point, then patches the count of the polygon begun
  // last. A polygon must therefore come first, or the patch would land on the run itself.
  NativeBuffer& run(WORD type, std::vector<POINTFX> pts) {
    put(type);
    put(static_cast<WORD>(pts.size()));
    for (const POINTFX& p : pts) put(p);
    patch();
    return *this;
  }
  // Overwrites the byte count of the polygon begun last.
  NativeBuffer& byte_count(DWORD cb) {
    std::memcpy(bytes_.data() + at_, &cb, sizeof cb);
    return *this;
  }
  // Leaves the polygon's byte count as it is, so the added bytes lie outside the polygon until
  // byte_count() takes them in.
  NativeBuffer& raw_bytes(std::vector<unsigned char> b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  // The pointer goes stale when more is appended, because the vector may move its storage.
  const TTPOLYGONHEADER* data() const {
    return reinterpret_cast<const TTPOLYGONHEADER*>(bytes_.data());
  }
  unsigned long size() const { return static_cast<unsigned long>(bytes_.size()); }

 private:
  template <class T>
  void put(const T& v) {
    // Copies the object's bytes as they lie in memory, which suits the plain DWORD, WORD and
    // POINTFX values written here.
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    bytes_.insert(bytes_.end(), b, b + sizeof v);
  }
  void patch() {
    auto cb = static_cast<DWORD>(bytes_.size() - at_);
    std::memcpy(bytes_.data() + at_, &cb, sizeof cb);
  }
  std::vector<unsigned char> bytes_;
  std::size_t at_ = 0;
};

// A contour index out of range gives an empty list, so a failed comparison reports a difference
// instead of reading through null.
std::vector<std::pair<int, int>> points_of(const YM_TTF_Outline& o, int i) {
  std::vector<std::pair<int, int>> v;
  const YM_TTF_Contour* c = o.GetContour(i);
  if (!c) return v;
  for (const POINT& p : c->points) v.emplace_back(p.x, p.y);
  return v;
}
using Pts = std::vector<std::pair<int, int>>;

TEST(TtfFixed, RoundingAndConversion) {
  EXPECT_EQ(raw(fx(1.0)), 65536);
  EXPECT_EQ(mapFXY(fx(1.0)), 1.0);
  EXPECT_EQ(mapFXY(fx(-2.25)), -2.25);
  // Scaled by 65536 this is 1.9 units, which becomes 1; the negative one becomes -1, where
  // rounding down would give -2.
  EXPECT_EQ(raw(fx(1.0 / 65536 * 1.9)), 1) << "truncated towards zero";
  EXPECT_EQ(raw(fx(-1.0 / 65536 * 1.9)), -1);
  EXPECT_EQ(RoundFixed(fx(1.5)), 2);
  FIXED below;
  // The largest value below 1.5: 98304 - 1 = 98303 units. It must round to 1 although it is one
  // unit away from the half.
  const std::int32_t r = raw(fx(1.5)) - 1;
  std::memcpy(&below, &r, sizeof below);
  EXPECT_EQ(RoundFixed(below), 1);
  EXPECT_EQ(RoundFixed(fx(-1.5)), -1) << "halves round up";
  EXPECT_EQ(RoundFixed(fx(-1.75)), -2);
  // The result does not fit the signed 16-bit whole part of a FIXED, so the rounding must be done
  // in a wider type.
  EXPECT_EQ(RoundFixed(fx(32767.9)), 32768) << "the top of the range rounds without overflow";
}

TEST(TtfFixed, OutOfRangeValuesSaturateAndMidpointsDoNotOverflow) {
  EXPECT_EQ(raw(fx(1e12)), INT_MAX);
  EXPECT_EQ(raw(fx(-1e12)), INT_MIN);
  EXPECT_EQ(raw(fx(std::numeric_limits<double>::infinity())), INT_MAX);
  // Converting NaN to an integer is undefined in C++, so it needs a case of its own apart from
  // saturation.
  EXPECT_EQ(raw(fx(std::numeric_limits<double>::quiet_NaN())), 0);
  // Halves are dropped towards zero: 3.5 gives 3 and -3.5 gives -3.
  EXPECT_EQ(MidpointFixed(3, 4), 3);
  EXPECT_EQ(MidpointFixed(-3, -4), -3);
  // The sum of these two does not fit 32 bits, so adding them as plain ints would overflow before
  // the halving.
  EXPECT_EQ(MidpointFixed(INT_MAX, INT_MAX), INT_MAX);
  EXPECT_EQ(MidpointFixed(INT_MIN, INT_MIN), INT_MIN);
  EXPECT_EQ(MidpointFixed(INT_MAX, INT_MIN), 0);
}

TEST(TtfBezier, SegmentsOfEachRunKind) {
  POINT out[16] = {};
  // A line becomes a cubic of start, end, start, end. The controls are swapped but lie on the
  // line, so the curve stays straight and within its ends.
  EXPECT_EQ(MakeBezierFromLine(out, POINT{1, 2}, POINT{5, 6}), 4);
  EXPECT_EQ(
      (Pts{{out[0].x, out[0].y}, {out[1].x, out[1].y}, {out[2].x, out[2].y}, {out[3].x, out[3].y}}),
      (Pts{{1, 2}, {5, 6}, {1, 2}, {5, 6}}));

  // One control and the end: inner controls two thirds of the way towards the control.
  const POINTFX abc[3] = {pfx(0, 0), pfx(30, 60), pfx(90, 0)};
  // From (0, 0) two thirds of the way to (30, 60) is (20, 40), and from (90, 0) it is (50, 40).
  EXPECT_EQ(MakeBezierFromQBSpline(out, abc), 4);
  EXPECT_EQ((Pts{{out[1].x, out[1].y}, {out[2].x, out[2].y}, {out[3].x, out[3].y}}),
            (Pts{{20, 40}, {50, 40}, {90, 0}}));

  // TTPOLYCURVE declares one point at its end, with the others following in memory. `more`
  // supplies two, so `cpfx` may go up to 3 here.
  struct Run {
    TTPOLYCURVE head;
    POINTFX more[2];
  } run{};
  run.head.wType = TT_PRIM_QSPLINE;
  run.head.cpfx = 2;
  run.head.apfx[0] = pfx(30, 60);
  run.more[0] = pfx(90, 0);
  // The Append functions leave out the start, which the contour already holds. They return 3 per
  // segment, and out[0] is the first control.
  EXPECT_EQ(AppendQuadBSplineToBezier(out, pfx(0, 0), &run.head), 3);
  EXPECT_EQ(out[0].x, 20);
  EXPECT_EQ(out[0].y, 40);

  // Three points: two segments joined at the midpoint of the first two.
  run.head.cpfx = 3;
  run.head.apfx[0] = pfx(0, 60);
  run.more[0] = pfx(60, 60);
  run.more[1] = pfx(60, 0);
  // The joint is the midpoint of (0, 60) and (60, 60), that is (30, 60). The first segment's
  // controls are two thirds towards (0, 60): (0, 40) from the start and (10, 60) from the joint.
  EXPECT_EQ(AppendQuadBSplineToBezier(out, pfx(0, 0), &run.head), 6);
  EXPECT_EQ((Pts{{out[2].x, out[2].y}, {out[5].x, out[5].y}}), (Pts{{30, 60}, {60, 0}}));
  EXPECT_EQ((Pts{{out[0].x, out[0].y}, {out[1].x, out[1].y}}), (Pts{{0, 40}, {10, 60}}));

  // One point is no quadratic segment: a straight one to it.
  run.head.cpfx = 1;
  run.head.apfx[0] = pfx(7, 8);
  EXPECT_EQ(AppendQuadBSplineToBezier(out, pfx(1, 1), &run.head), 3);
  EXPECT_EQ((Pts{{out[0].x, out[0].y}, {out[1].x, out[1].y}, {out[2].x, out[2].y}}),
            (Pts{{7, 8}, {1, 1}, {7, 8}}));

  // A straight run: p, start, p per point.
  run.head.wType = TT_PRIM_LINE;
  run.head.cpfx = 2;
  run.head.apfx[0] = pfx(10, 0);
  run.more[0] = pfx(10, 10);
  // The second segment starts at the run's first point (10, 0), so that point returns as its
  // second control.
  EXPECT_EQ(AppendPolyLineToBezier(out, pfx(0, 0), &run.head), 6);
  EXPECT_EQ((Pts{{out[3].x, out[3].y}, {out[4].x, out[4].y}, {out[5].x, out[5].y}}),
            (Pts{{10, 10}, {10, 0}, {10, 10}}));

  POINT ring[8] = {{0, 0}, {4, 0}, {4, 4}};
  // The return value is the number of points added, not the new total. The ring ends on (4, 4) and
  // not on its start, so one segment of three goes in behind it; the array must have room for
  // that.
  EXPECT_EQ(CloseContour(ring, 3), 3);
  EXPECT_EQ((Pts{{ring[3].x, ring[3].y}, {ring[4].x, ring[4].y}, {ring[5].x, ring[5].y}}),
            (Pts{{0, 0}, {4, 4}, {0, 0}}));
  // An empty contour has no start to return to and gets nothing.
  EXPECT_EQ(CloseContour(ring, 0), 0);
}

TEST(TtfOutline, ContoursOfEachRunKindYDown) {
  NativeBuffer b;
  b.polygon(0, 0).run(TT_PRIM_LINE, {pfx(10, 0), pfx(10, 10)});
  // The quadratic run ends at (90, 0), and the line run must pick up from there: 1 + 3 + 3 = 7
  // points.
  b.polygon(0, 0).run(TT_PRIM_QSPLINE, {pfx(30, 60), pfx(90, 0)}).run(TT_PRIM_LINE, {pfx(0, 0)});
  // A CFF face's cubic run goes in as it stands.
  b.polygon(0, 0).run(TT_PRIM_CSPLINE, {pfx(0, 30), pfx(40, 30), pfx(40, 0)});
  YM_TTF_Outline o;
  // Returns 1 for this intact buffer, and the damage tests expect the same from broken ones. The
  // number of contours, not the return value, tells what was read.
  EXPECT_EQ(o.Create(b.data(), b.size()), 1);
  ASSERT_EQ(o.GetContourCount(), 3);
  // Open at its end: a closing segment back to the start.
  EXPECT_EQ(points_of(o, 0), (Pts{{0, 0},
                                  {10, 0},
                                  {0, 0},
                                  {10, 0},
                                  {10, -10},
                                  {10, 0},
                                  {10, -10},
                                  {0, 0},
                                  {10, -10},
                                  {0, 0}}));
  // Ends on its start: no closing segment.
  EXPECT_EQ(points_of(o, 1), (Pts{{0, 0}, {20, -40}, {50, -40}, {90, 0}, {0, 0}, {90, 0}, {0, 0}}));
  // The cubic ends at (40, 0), away from the start, so a closing segment adds three points to the
  // first four.
  EXPECT_EQ(points_of(o, 2), (Pts{{0, 0}, {0, -30}, {40, -30}, {40, 0}, {0, 0}, {40, 0}, {0, 0}}));
  EXPECT_EQ(o.GetContour(3), nullptr);
  EXPECT_EQ(o.GetContour(-1), nullptr);

  YM_TTF_Outline copy(o);
  // Destroying the source before looking at the copy exposes shared contours.
  o.Destroy();
  EXPECT_EQ(o.GetContourCount(), 0);
  EXPECT_EQ(copy.GetContourCount(), 3) << "a copy holds contours of its own";
}

TEST(TtfOutline, CubicRunsLeaveNoPointBehind) {
  // Four points: one triple, then a straight segment to the fourth.
  NativeBuffer b;
  // The fourth point is also the start, so the straight segment closes the contour and no further
  // one follows: 1 + 3 + 3 = 7.
  b.polygon(0, 0).run(TT_PRIM_CSPLINE, {pfx(0, 3), pfx(3, 3), pfx(3, 0), pfx(0, 0)});
  YM_TTF_Outline o;
  o.Create(b.data(), b.size());
  EXPECT_EQ(points_of(o, 0), (Pts{{0, 0}, {0, -3}, {3, -3}, {3, 0}, {0, 0}, {3, 0}, {0, 0}}));
}

// Damaged buffers end the walk cleanly: every test here must finish, read nothing
// outside the buffer (the sanitizers watch) and keep the contours before the damage.
struct DamageCase {
  const char* name;
  // Held by value, so each case keeps its bytes alive for as long as the test parameter lives.
  NativeBuffer buffer;
  int contours;      // contours kept
  int first_points;  // points of the first contour, -1: not checked
};

std::vector<DamageCase> make_damage_cases() {
  std::vector<DamageCase> v;
  // An intact contour for the damage to follow: a start and four lines of three points each, 13 in
  // all, ending on the start.
  auto square = [](NativeBuffer& b) {
    b.polygon(0, 0).run(TT_PRIM_LINE, {pfx(4, 0), pfx(4, 4), pfx(0, 4), pfx(0, 0)});
  };
  {
    NativeBuffer b;
    square(b);
    // The walk steps ahead by the byte count, so a count of zero would stay on this polygon for
    // good. It is not kept although its run is readable.
    b.polygon(0, 0).run(TT_PRIM_LINE, {pfx(1, 1)}).byte_count(0);
    v.push_back({"ZeroByteCountEndsTheWalk", b, 1, 13});
  }
  {
    NativeBuffer b;
    square(b);
    // A count of 8 does not even cover the 16-byte header.
    b.byte_count(8);
    v.push_back({"ByteCountBelowAHeader", b, 0, -1});
  }
  {
    NativeBuffer b;
    square(b);
    // Larger than the bytes available, so trusting it would read behind the buffer. The polygon is
    // dropped whole.
    b.byte_count(b.size() + 8);
    v.push_back({"ByteCountPastTheBuffer", b, 0, -1});
  }
  {
    NativeBuffer b;
    square(b);
    // Neither this polygon nor a later one is read once the type is not TT_POLYGON_TYPE.
    b.polygon(0, 0, 25).run(TT_PRIM_LINE, {pfx(1, 1)});
    v.push_back({"OtherPolygonTypeStops", b, 1, 13});
  }
  {
    // The second run claims three points, only one lies inside its polygon.
    NativeBuffer c;
    c.polygon(0, 0).run(TT_PRIM_LINE, {pfx(4, 0)});
    // A run header with its two WORDs in little-endian order, a line of 3 points, and then the 8
    // bytes of a single point.
    c.raw_bytes({TT_PRIM_LINE, 0, 3, 0}).raw_bytes(std::vector<unsigned char>(8, 0));
    // 16 for the header, 12 for the first run, and 12 for the second with its one point. The two
    // points it lacks would come out of the next polygon, still inside the buffer, so runs must be
    // bounded by their polygon.
    c.byte_count(16 + 12 + 12);
    c.polygon(0, 0).run(TT_PRIM_LINE, {pfx(9, 9)});
    // Start, one segment, the closing segment; nothing after the damage.
    v.push_back({"RunPastItsPolygon", c, 1, 7});
  }
  {
    NativeBuffer b;
    b.polygon(0, 0).run(TT_PRIM_LINE, {pfx(4, 0)}).raw_bytes({1, 0});
    // The two extra bytes hold a run type without its count, so the walk must check for a full run
    // header before reading one.
    b.byte_count(16 + 12 + 2);
    v.push_back({"TruncatedRunHeader", b, 1, 7});
  }
  {
    NativeBuffer b;
    square(b);
    // Seven bytes that begin like a polygon of size 24, too few for the 16-byte header.
    b.raw_bytes({24, 0, 0, 0, 24, 0, 0});
    v.push_back({"TruncatedPolygonHeader", b, 1, 13});
  }
  {
    NativeBuffer b;
    // The unknown run still has to be stepped over by its own size, or the quadratic run behind it
    // would be missed. The line to (4, 4) and the closing segment give 1 + 3 + 3 = 7 points.
    b.polygon(0, 0).run(TT_PRIM_LINE, {}).run(7, {pfx(50, 50)}).run(TT_PRIM_QSPLINE, {pfx(4, 4)});
    // The empty and the unknown run add nothing; the one-point quadratic run is straight.
    v.push_back({"EmptyUnknownAndOnePointRuns", b, 1, 7});
  }
  {
    NativeBuffer b;
    b.polygon(0, 0);
    // The lone start point is kept as a contour. It ends where it starts, so no closing segment is
    // added.
    v.push_back({"PolygonWithoutRuns", b, 1, 1});
  }
  return v;
}

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class TtfOutlineDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(TtfOutlineDamage, KeepsWhatCameBefore) {
  const DamageCase& c = GetParam();
  YM_TTF_Outline o;
  EXPECT_EQ(o.Create(c.buffer.data(), c.buffer.size()), 1);
  ASSERT_EQ(o.GetContourCount(), c.contours);
  // Cases that keep no contour carry -1, as there is no first contour to look at.
  if (c.first_points >= 0) {
    const YM_TTF_Contour* k = o.GetContour(0);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(static_cast<int>(k->point_count()), c.first_points);
    EXPECT_EQ(k->points.front().x, k->points.back().x) << "closed";
    EXPECT_EQ(k->points.front().y, k->points.back().y) << "closed";
  }
}

INSTANTIATE_TEST_SUITE_P(Buffers, TtfOutlineDamage, ::testing::ValuesIn(make_damage_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TtfOutline, EveryCutOfARealisticBufferEndsCleanly) {
  NativeBuffer b;
  b.polygon(0, 0)
      .run(TT_PRIM_QSPLINE, {pfx(1, 5), pfx(5, 5), pfx(6, 0)})
      .run(TT_PRIM_CSPLINE, {pfx(6, -2), pfx(2, -2), pfx(0, 0)});
  b.polygon(2, 2).run(TT_PRIM_LINE, {pfx(3, 2), pfx(3, 3), pfx(2, 2)});
  // The two polygons take 72 and 44 bytes, so the cuts run from 0 to 116 and fall inside headers,
  // run headers and points as well as between them.
  for (unsigned long n = 0; n <= b.size(); ++n) {
    // The cut bytes get a vector of their own. Within the full buffer a read past `n` would still
    // hit valid memory and go unnoticed.
    std::vector<unsigned char> cut(reinterpret_cast<const unsigned char*>(b.data()),
                                   reinterpret_cast<const unsigned char*>(b.data()) + n);
    YM_TTF_Outline o;
    o.Create(reinterpret_cast<const TTPOLYGONHEADER*>(cut.data()), n);
    EXPECT_LE(o.GetContourCount(), 2) << n;
  }
  YM_TTF_Outline none;
  // A null buffer gives no contours, whatever length is claimed with it.
  EXPECT_EQ(none.Create(nullptr, 100), 1);
  EXPECT_EQ(none.GetContourCount(), 0);
}

TEST(TtfRender, PointListsYUpAndExtent) {
  NativeBuffer b;
  b.polygon(-5, -5).run(TT_PRIM_LINE, {pfx(20, -5), pfx(20, 30), pfx(-5, -5)});
  YM_TTF_Outline o;
  o.Create(b.data(), b.size());
  Gx_Void_List out;
  // Filled with values beforehand to show which fields the call sets: x and y are replaced and z
  // stays.
  Gx_Pt extent(7, 7, 3);
  ttfrender_to_ptsets(nullptr, &o, out, extent);
  ASSERT_EQ(out.count, 1);
  auto* list = static_cast<Gx_Pt_List*>(out.get(0));
  ASSERT_EQ(list->count, 10);
  EXPECT_EQ(list->get(0).x, -5);
  // The y is turned down in the outline and up again in the list, so it comes back as it was
  // given.
  EXPECT_EQ(list->get(0).y, -5);
  // Index 0 is the start and 1 to 3 are the first line. Index 4 is the first point of the second
  // line, which for a straight segment is its end.
  EXPECT_EQ(list->get(4).x, 20);
  EXPECT_EQ(list->get(4).y, 30);
  EXPECT_EQ(extent.x, 20);
  EXPECT_EQ(extent.y, 30);
  EXPECT_EQ(extent.z, 3) << "z is the caller's";
  delete list;

  Gx_Void_List none;
  YM_TTF_Outline empty;
  ttfrender_to_ptsets(nullptr, &empty, none, extent);
  EXPECT_EQ(none.count, 0);
  // An empty outline resets x and y to 0 instead of leaving the extent of the glyph before it.
  EXPECT_EQ(extent.x, 0);
  EXPECT_EQ(extent.y, 0);
  extent = Gx_Pt(1, 2, 3);
  ttfrender_to_ptsets(nullptr, nullptr, none, extent);
  EXPECT_EQ(extent.x, 1) << "a null outline changes nothing";
}

TEST(TtfSamplers, LineRunsMapToDrawingUnits) {
  const POINTFX pts[2] = {pfx(1.5, 2), pfx(-1, -0.25)};
  Gx_Pt_List out;
  GetTTPrimLine(0, Gx_Pt(), 10, 20, pts, 2, &out);
  ASSERT_EQ(out.count, 2);
  // The x is added to the origin, 10 + 1.5 = 11.5, and the y is taken from it, 20 - 2 = 18. A
  // negative y therefore lands beyond the origin: 20 + 0.25 = 20.25.
  EXPECT_EQ(out.get(0).x, 11.5);
  EXPECT_EQ(out.get(0).y, 18);
  EXPECT_EQ(out.get(1).y, 20.25);
  // A count of zero or less appends nothing and leaves the points already in the list.
  GetTTPrimLine(0, Gx_Pt(), 0, 0, pts, 0, &out);
  GetTTPrimLine(0, Gx_Pt(), 0, 0, pts, -3, &out);
  EXPECT_EQ(out.count, 2);
}

struct SampleCase {
  const char* name;
  std::vector<POINTFX> pts;
  // One less than the number of samples in the case name, since the sample on the run's start is
  // not appended: five samples append four points.
  int appended;
};
void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.name;
}

class TtfSampleCount : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TtfSampleCount, FiveSamplesPerUnitBetweenTwicePointsAndTwenty) {
  const SampleCase& c = GetParam();
  Gx_Pt_List out;
  const Gx_Pt start(0, 0);
  // The start is passed apart from the points, since the run holds just what follows it. For the
  // empty case data() may be null and must not be read.
  GetTTPrimQSPLine(0, Gx_Pt(), 0, 0, c.pts.data(), static_cast<int>(c.pts.size()), &out, start);
  EXPECT_EQ(out.count, c.appended);
  for (int i = 0; i < out.count; ++i) {
    // A bad sample count or an overflow in the curve arithmetic would show up here as infinity or
    // NaN.
    EXPECT_TRUE(std::isfinite(out.get(i).x) && std::isfinite(out.get(i).y));
  }
  // Also keeps back() from being called on the empty case's vector.
  if (out.count > 0) {
    // The last sample is the run's end (mapped with y turned down).
    EXPECT_NEAR(out.get(out.count - 1).x, mapFXY(c.pts.back().x), 1e-9);
    EXPECT_NEAR(out.get(out.count - 1).y, -mapFXY(c.pts.back().y), 1e-9);
  }
}

// At five samples per unit a length of 1 gives 5, and a length of 100 would give 500 but stops at
// 20. With eleven points, twice their number is already above 20, and the upper limit still wins.
INSTANTIATE_TEST_SUITE_P(
    Runs, TtfSampleCount,
    ::testing::Values(SampleCase{"HalfUnitSamplesFour", {pfx(0.5, 0)}, 3},
                      SampleCase{"OneUnitSamplesFive", {pfx(1, 0)}, 4},
                      SampleCase{"LongRunSamplesTwenty", {pfx(100, 0)}, 19},
                      SampleCase{
                          "ManyPointsLongRunStillTwenty",
                          {pfx(10, 0), pfx(20, 0), pfx(30, 0), pfx(40, 0), pfx(50, 0), pfx(60, 0),
                           pfx(70, 0), pfx(80, 0), pfx(90, 0), pfx(100, 0), pfx(110, 0)},
                          19},
                      SampleCase{"HugeCoordinates", {pfx(32767, 32767), pfx(-32768, -32768)}, 19},
                      SampleCase{"Empty", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

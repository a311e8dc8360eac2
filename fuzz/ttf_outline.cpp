// Feeds arbitrary bytes as a native glyph outline (GGO_NATIVE records) to
// YM_TTF_Outline::Create, and the same bytes as the points of a quadratic run to the
// TrueType builder's sampler. Checks that every contour is closed and made of the start
// point and whole cubic segments, that no coordinate leaves the range 16.16 values round
// to, that contours never outnumber the polygon headers the bytes can hold, that the
// point lists and their extent agree, and that the sampler appends a bounded number of
// finite points.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fonts/ym_ttf_outline.h"
#include "fuzz_support.h"
#include "platform/gx/gx_pt_list.h"
#include "platform/gx/gx_void_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  // The records are read from an aligned copy, as GetGlyphOutlineA's buffers are.
  std::vector<std::uint32_t> aligned((size + 3) / 4);
  if (size) std::memcpy(aligned.data(), data, size);
  const auto* buffer = reinterpret_cast<const TTPOLYGONHEADER*>(aligned.data());

  YM_TTF_Outline outline;
  FUZZ_CHECK(outline.Create(buffer, static_cast<unsigned long>(size)) == 1, "Create answered 0");
  const int contours = outline.GetContourCount();
  FUZZ_CHECK(static_cast<std::size_t>(contours) <= size / sizeof(TTPOLYGONHEADER),
             "%d contours from %zu bytes", contours, size);
  std::size_t points = 0;
  for (int i = 0; i < contours; ++i) {
    const YM_TTF_Contour* c = outline.GetContour(i);
    FUZZ_CHECK(c && !c->points.empty(), "contour %d is empty", i);
    FUZZ_CHECK((c->point_count() - 1) % 3 == 0, "contour %d has %u points", i, c->point_count());
    FUZZ_CHECK(
        c->points.front().x == c->points.back().x && c->points.front().y == c->points.back().y,
        "contour %d is open", i);
    for (const POINT& p : c->points) {
      FUZZ_CHECK(p.x >= -32768 && p.x <= 32768 && p.y >= -32768 && p.y <= 32768,
                 "point (%d, %d) out of range", p.x, p.y);
    }
    points += c->points.size();
  }
  FUZZ_CHECK(outline.GetContour(contours) == nullptr, "a contour past the count");

  YM_TTF_Outline copy(outline);
  FUZZ_CHECK(copy.GetContourCount() == contours, "the copy lost contours");

  Gx_Void_List lists;
  Gx_Pt extent(0, 0, 5);
  ttfrender_to_ptsets(nullptr, &outline, lists, extent);
  FUZZ_CHECK(lists.count == contours, "%d lists for %d contours", lists.count, contours);
  std::size_t listed = 0;
  double right = 0, top = 0;
  for (void* p : lists) {
    auto* l = static_cast<Gx_Pt_List*>(p);
    for (Gx_Pt_Node* n = l->head; n; n = n->next) {
      right = std::fmax(right, n->pt.x);
      top = std::fmax(top, n->pt.y);
      ++listed;
    }
    delete l;
  }
  FUZZ_CHECK(listed == points, "%zu listed points for %zu", listed, points);
  FUZZ_CHECK(extent.x == right && extent.y == top && extent.z == 5, "extent (%g, %g, %g)", extent.x,
             extent.y, extent.z);

  // The bytes as a quadratic run of the builder (whole points only, at most 64).
  const int count = static_cast<int>(std::min<std::size_t>(size / sizeof(POINTFX), 64));
  if (count > 0) {
    std::vector<POINTFX> run(static_cast<std::size_t>(count));
    std::memcpy(run.data(), data, run.size() * sizeof(POINTFX));
    Gx_Pt_List out;
    GetTTPrimQSPLine(0, Gx_Pt(), 1.5, -2.5, run.data(), count, &out, Gx_Pt(3, 4));
    // m samples: twice the control points, or up to twenty; the first is not appended.
    FUZZ_CHECK(out.count >= 1 && out.count <= std::max(2 * (count + 1), 20) - 1,
               "%d samples of %d points", out.count, count);
    for (Gx_Pt_Node* n = out.head; n; n = n->next) {
      FUZZ_CHECK(std::isfinite(n->pt.x) && std::isfinite(n->pt.y), "sample (%g, %g)", n->pt.x,
                 n->pt.y);
    }
  }
  return 0;
}

// Parses arbitrary text as a line-type definition, then cuts a fixed polyline with it.
// Checks that the dash walk stays on the polyline and that its output is bounded by the
// pattern (elements per repetition) and the polyline (repetitions, vertices).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ym_line_type.h"
#include "fuzz_support.h"
#include "platform/gx/gx_pt_sets.h"

namespace {

// Closed-ish outline with a repeated vertex (a zero-length segment) and a turn back.
const Gx_Pt kPolyline[] = {{0, 0, 0},    {10, 0, 0},   {10, 0, 0},
                           {10, 7.5, 0}, {-3, 7.5, 0}, {-3, -2, 0}};
constexpr int kVertices = static_cast<int>(sizeof kPolyline / sizeof kPolyline[0]);
constexpr double kLength = 10 + 0 + 7.5 + 13 + 9.5;
constexpr double kFactors[] = {1.0, 0.25, 3.0, 1e-3, 0.0, -1.0, 1e6, 0.1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const double factor = kFactors[data[0] & 7];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  YM_Line_Type lt;
  FUZZ_CHECK(lt.init_data(text.c_str()), "init_data refused a text");
  const int nodes = lt.linetype_loop().count();
  double sum = 0.0;
  bool gaps_only = true;  // a pattern of gaps alone draws nothing
  const YM_Linetype_Node* head = lt.linetype_loop().head();
  const YM_Linetype_Node* n = head;
  for (int i = 0; i < nodes && n; ++i, n = n->next()) {
    sum += std::fabs(n->val());
    gaps_only = gaps_only && n->val() < 0;
  }
  FUZZ_CHECK(std::fabs(lt.pattern_length() - sum) <= 1e-12 * sum || lt.pattern_length() == sum,
             "pattern length %.17g, nodes sum to %.17g", lt.pattern_length(), sum);

  YM_Dash_Buffer buf;
  const bool dashed = lt.render_line_type(kPolyline, kVertices, factor, buf);
  FUZZ_CHECK(!buf.counts.empty() || (dashed && gaps_only), "no output (dashed %d)", dashed);
  std::size_t total = 0;
  for (int c : buf.counts) {
    FUZZ_CHECK(c >= 1, "a dash of %d points", c);
    total += static_cast<std::size_t>(c);
  }
  FUZZ_CHECK(total == buf.points.size(), "counts sum to %zu, %zu points", total, buf.points.size());
  if (!dashed) {
    FUZZ_CHECK(buf.counts.size() == 1 && buf.counts[0] == kVertices, "solid output of %zu sets",
               buf.counts.size());
  } else {
    const double reps = kLength / (lt.pattern_length() * factor);
    FUZZ_CHECK(std::isfinite(reps) && reps > 0 && reps <= lt.max_persize(),
               "dashed with %.17g repetitions", reps);
    const double bound = static_cast<double>(nodes) * (std::trunc(reps) + 1.0) + 1.0;
    FUZZ_CHECK(static_cast<double>(buf.counts.size()) <= bound,
               "%zu dashes from %d elements over %.17g repetitions", buf.counts.size(), nodes,
               reps);
    FUZZ_CHECK(buf.points.size() <= 2 * buf.counts.size() + kVertices, "%zu points in %zu dashes",
               buf.points.size(), buf.counts.size());
  }
  for (const Gx_Pt& p : buf.points) {
    FUZZ_CHECK(p.x >= -3 - 1e-9 && p.x <= 10 + 1e-9 && p.y >= -2 - 1e-9 && p.y <= 7.5 + 1e-9,
               "point (%.17g, %.17g) off the polyline's box", p.x, p.y);
  }

  // The set form walks the same way.
  Gx_Pt_Sets sets;
  FUZZ_CHECK(lt.render_line_type(kPolyline, kVertices, factor, sets) == dashed,
             "the two forms disagree");
  FUZZ_CHECK(sets.get_count() == static_cast<int>(buf.counts.size()) &&
                 sets.total() == static_cast<int>(buf.points.size()),
             "sets %d/%d, buffer %zu/%zu", sets.get_count(), sets.total(), buf.counts.size(),
             buf.points.size());

  // A copy owns an equal pattern.
  YM_Line_Type copy(lt);
  FUZZ_CHECK(copy.linetype_loop().count() == nodes, "copy has %d of %d elements",
             copy.linetype_loop().count(), nodes);
  return 0;
}

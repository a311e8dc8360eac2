// Parses arbitrary text as a hatch pattern definition text, reads every definition line's
// numbers, then fills a fixed square with a hole with the pattern's scan-line fill at a
// scale and angle taken from the text, and with its pattern-line fill. Checks that the definition
// lines are exactly the text's non-empty ";" pieces, that every line reads without leaving its
// bytes, and that both fills' output is bounded and stays within the loops' box.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "hatch/ym_hatch_type.h"
#include "platform/gx/gx_loop.h"
#include "platform/gx/gx_pt_sets.h"

namespace {

constexpr double kScales[] = {1.0, 0.5, 0.0, -1.0, 2.0, 1e300, 3.0, 1e-300};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 8192) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  YM_Hatch_Type t;
  t.add_define_string("0,0,0,0,1");
  t.set_definition_text(text.c_str());
  const std::string nul_free = text.substr(0, text.find('\0'));
  if (YM_Hatch_Type::is_special_name(nul_free.c_str())) {
    FUZZ_CHECK(t.string_list().get_count() == 1, "a special name changed the lines");
  } else {
    int pieces = 0;
    std::size_t start = 0;
    while (start <= nul_free.size()) {
      std::size_t stop = nul_free.find(';', start);
      if (stop == std::string::npos) stop = nul_free.size();
      if (stop > start) ++pieces;
      start = stop + 1;
    }
    FUZZ_CHECK(t.string_list().get_count() == pieces, "%d lines from %d pieces",
               t.string_list().get_count(), pieces);
  }
  double angle = 0.0;
  for (void* p : t.string_list()) {
    const auto* line = static_cast<const YM_String*>(p);
    const auto v = ym_hatch_line_numbers(line->ascii(), line->length());
    FUZZ_CHECK(v.size() <= (static_cast<std::size_t>(line->length()) + 1) / 2, "%zu numbers",
               v.size());
    for (double x : v) FUZZ_CHECK(std::isfinite(x), "a non-finite number");
    if (!v.empty()) angle = v[0];
  }

  const Gx_Pt outer[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
  const Gx_Pt inner[] = {{10, 10}, {20, 10}, {15, 20}};
  t.loop_list().add(new Gx_Loop(outer, 4));
  t.loop_list().add(new Gx_Loop(inner, 3));
  t.scale(kScales[data[0] & 7]);
  t.angle(angle);
  FUZZ_CHECK(t.build_draw(), "build_draw failed");
  FUZZ_CHECK(t.fill_list().get_count() <= 51, "%d scan lines", t.fill_list().get_count());
  for (void* p : t.fill_list()) {
    const auto* sets = static_cast<const Gx_Pt_Sets*>(p);
    FUZZ_CHECK(sets->get_count() == 1 && sets->get_pt_count(0) >= 2, "a line of %d points",
               sets->get_count() ? sets->get_pt_count(0) : 0);
    FUZZ_CHECK(sets->get_pt_count(0) <= 8 && sets->get_pt_count(0) % 2 == 0, "%d crossings",
               sets->get_pt_count(0));
    for (int i = 0; i < sets->get_pt_count(0); ++i) {
      const Gx_Pt& q = sets->get_pts(0)[i];
      FUZZ_CHECK(q.x >= -1e-3 && q.x <= 40 + 1e-3 && q.y >= -1e-3 && q.y <= 30 + 1e-3,
                 "crossing (%.17g, %.17g) off the box", q.x, q.y);
    }
  }
  // The pattern-line fill of the same loops: every definition line a family.
  // (At most four families, so that one input stays within the time limit at the cap.)
  Gx_Void_List scratch, lines;
  if (t.string_list().get_count() <= 4)
    t.render_loops_to_ptsets_list(t.loop_list(), scratch, lines);
  FUZZ_CHECK(scratch.is_empty(), "scratch kept %d sets", scratch.get_count());
  FUZZ_CHECK(static_cast<long long>(lines.get_count()) <=
                 kMaxHatchLines * static_cast<long long>(t.string_list().get_count()),
             "%d family lines", lines.get_count());
  for (void* p : lines) {
    auto* sets = static_cast<Gx_Pt_Sets*>(p);
    const int n = sets->get_pt_count(0);
    FUZZ_CHECK(n >= 2 && n % 2 == 0 && n <= 14, "a family line of %d crossings", n);
    for (int i = 0; i < n; ++i) {
      const Gx_Pt& q = sets->get_pts(0)[i];
      FUZZ_CHECK(q.x >= -1e-6 && q.x <= 40 + 1e-6 && q.y >= -1e-6 && q.y <= 30 + 1e-6,
                 "family crossing (%.17g, %.17g) off the box", q.x, q.y);
    }
    delete sets;
  }
  YM_Hatch_Type copy(t);
  FUZZ_CHECK(copy.string_list().get_count() == t.string_list().get_count(), "copy lines");
  return 0;
}

// The drawing's delta coding of points (fo_position encodes, fi_position decodes).
// Mode 0 feeds arbitrary numbers to the decoder alone, as a damaged file would. Mode 1
// encodes a sequence and decodes what was written with a second drawing, checking the
// coder's promises: z passes unchanged, a finite point comes back finite, and a
// coordinate comes back exactly whenever a neighbouring difference (two ulps either way)
// would have given it exactly.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/ym_drawing.h"
#include "fuzz_support.h"

namespace {

// The encoder may answer whether it wrote the point (a refusal writes nothing).
template <typename Drawing>
bool encode(Drawing& d, Gx_Pt& p) {
  if constexpr (std::is_same_v<decltype(d.fo_position(p)), bool>) {
    return d.fo_position(p);
  } else {
    d.fo_position(p);
    return true;
  }
}

bool same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Whether some difference within two ulps of the written one decodes to want exactly.
bool neighbour_hits(double prev, double written, double want) {
  double up = written;
  double down = written;
  for (int k = 0; k < 2; ++k) {
    up = std::nextafter(up, INFINITY);
    down = std::nextafter(down, -INFINITY);
    if (up + prev == want || down + prev == want) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool round_trip = in.ConsumeBool();
  YM_Drawing enc;
  YM_Drawing dec;
  if (!round_trip) {
    while (in.remaining_bytes() > 0) {
      Gx_Pt p(fuzz::any_double(in), fuzz::any_double(in), fuzz::any_double(in));
      dec.fi_position(p);
    }
    return 0;
  }
  Gx_Pt prev(0, 0, 0);     // what the decoder holds
  bool huge_seen = false;  // a finite difference may have overflowed
  while (in.remaining_bytes() > 0) {
    const Gx_Pt p(fuzz::any_double(in), fuzz::any_double(in), fuzz::any_double(in));
    for (double v : {p.x, p.y}) {
      if (std::isfinite(v) && std::fabs(v) > 1e307) huge_seen = true;
    }
    Gx_Pt written = p;
    if (!encode(enc, written)) {
      FUZZ_CHECK(same(written.x, p.x) && same(written.y, p.y) && same(written.z, p.z),
                 "a refused point was changed");
      FUZZ_CHECK(huge_seen || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z),
                 "a finite point (%a, %a, %a) was refused", p.x, p.y, p.z);
      continue;
    }
    Gx_Pt got = written;
    dec.fi_position(got);
    FUZZ_CHECK(same(got.z, p.z), "z %a came back as %a", p.z, got.z);
    const double want[2] = {p.x, p.y};
    const double out[2] = {got.x, got.y};
    const double wrote[2] = {written.x, written.y};
    const double before[2] = {prev.x, prev.y};
    for (int i = 0; i < 2; ++i) {
      if (!std::isfinite(want[i])) continue;
      if (!huge_seen) {
        FUZZ_CHECK(std::isfinite(out[i]), "finite %a came back as %a (previous %a)", want[i],
                   out[i], before[i]);
      }
      if (out[i] != want[i] && std::isfinite(before[i])) {
        FUZZ_CHECK(!neighbour_hits(before[i], wrote[i], want[i]),
                   "%a after %a was written as %a and came back as %a, though a neighbouring "
                   "difference decodes exactly",
                   want[i], before[i], wrote[i], out[i]);
      }
    }
    prev = got;
  }
  return 0;
}

// Face resolution: the face of the tables a LOGFONTA names, nearest in style, with the
// documented fallback faces when none is named.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win/font_catalog_state_p.h"
#include "platform/win/text_codes.h"

namespace ym_win::detail {
namespace {

// Picks a face from the table faces for a LOGFONTA by scoring style mismatches, where the lowest
// score wins and the first face keeps a tie. resolve tries the requested name first, then Chinese
// defaults if the charset or name calls for them, then Latin defaults, then the nearest face of
// any kind. style_distance supplies the style part of each score: weight difference, 10000 per
// width step away from 5, and 100000 for an italic mismatch. For an upright 400 request, an
// upright 700 face scores 300 and beats an italic 400 face at 100000. Results point into the
// vector from active_faces, so they last only as long as its elements.
long style_distance(const FaceInfo& f, const Want& w) {
  long d = std::labs(static_cast<long>(f.weight) - w.weight);
  if (f.italic != w.italic) d += 100000;
  d += 10000L * std::labs(static_cast<long>(f.width_class) - 5);
  return d;
}

// The face of `faces` named `name` (family names first, then full names) nearest to
// the wanted style, or null.
const FaceInfo* find_named(const std::vector<FaceInfo>& faces, std::string_view name,
                           const Want& w) {
  if (name.empty()) return nullptr;
  const FaceInfo* best = nullptr;
  long best_score = 0;
  for (const FaceInfo& f : faces) {
    long kind = -1;
    for (const std::string& n : f.family_names) {
      if (gbk_iequal(n, name)) {
        kind = 0;
        break;
      }
    }
    if (kind < 0) {
      for (const std::string& n : f.full_names) {
        if (gbk_iequal(n, name)) {
          kind = 1;
          break;
        }
      }
    }
    if (kind < 0) continue;
    // The million for a full-name match exceeds the style distances of ordinary weights and
    // widths, so a poorly styled family match still beats a perfect full-name match.
    long score = kind * 1000000L + style_distance(f, w);
    if (!best || score < best_score) {
      best = &f;
      best_score = score;
    }
  }
  return best;
}

const FaceInfo* find_any(const std::vector<FaceInfo>& faces, const Want& w, bool cjk_only,
                         bool fixed) {
  const FaceInfo* best = nullptr;
  long best_score = 0;
  for (const FaceInfo& f : faces) {
    if (cjk_only && !f.cjk) continue;
    // A pitch mismatch costs more than ordinary style differences but does not exclude the face,
    // so a result comes back whenever one face passes the cjk_only filter.
    long score = style_distance(f, w) + (f.fixed != fixed ? 1000000L : 0);
    if (!best || score < best_score) {
      best = &f;
      best_score = score;
    }
  }
  return best;
}

bool wants_cjk(const LOGFONTA& lf) {
  switch (lf.lfCharSet) {
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET:
    case SHIFTJIS_CHARSET:
    case 129:  // HANGUL_CHARSET
      return true;
    default:
      break;
  }
  // strnlen bounds the read because a 32-byte face name may fill the array with no terminator.
  std::size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(lf.lfFaceName[i]) >= 0x80) return true;
  }
  return false;
}

}  // namespace

const FaceInfo* latin_default(const std::vector<FaceInfo>& faces, const Want& w, bool serif,
                              bool mono) {
  static constexpr const char* kSerif[] = {"DejaVu Serif", "Liberation Serif", "Noto Serif"};
  static constexpr const char* kMono[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono",
                                          "Noto Mono"};
  static constexpr const char* kSans[] = {"DejaVu Sans", "Liberation Sans", "Noto Sans"};
  if (serif) {
    // List order outranks style: the first family present wins, even if a later one has a closer
    // weight or slant.
    for (const char* n : kSerif) {
      if (const FaceInfo* f = find_named(faces, n, w)) return f;
    }
  } else if (mono) {
    for (const char* n : kMono) {
      if (const FaceInfo* f = find_named(faces, n, w)) return f;
    }
  }
  for (const char* n : kSans) {
    if (const FaceInfo* f = find_named(faces, n, w)) return f;
  }
  return nullptr;
}

const FaceInfo* cjk_default(const std::vector<FaceInfo>& faces, const Want& w, bool mono) {
  static constexpr const char* kCjk[] = {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
                                         "Noto Sans CJK SC", "Droid Sans Fallback"};
  if (mono) {
    if (const FaceInfo* f = find_named(faces, "WenQuanYi Micro Hei Mono", w)) return f;
  }
  for (const char* n : kCjk) {
    if (const FaceInfo* f = find_named(faces, n, w)) return f;
  }
  return find_any(faces, w, true, mono);
}

// Resolves a font to a face of the tables; null when the tables have no face at all.
const FaceInfo* resolve(Catalog& c, const LOGFONTA& lf, bool& fallback) {
  const std::vector<FaceInfo>& faces = active_faces(c);
  Want w;
  // A weight of zero or less means no preference and becomes 400; anything above 1000 is cut to
  // 1000.
  w.weight = lf.lfWeight <= 0 ? 400 : std::min<int>(lf.lfWeight, 1000);
  w.italic = lf.lfItalic != 0;
  std::string_view name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  fallback = false;
  if (const FaceInfo* f = find_named(faces, name, w)) return f;
  fallback = true;
  int family = lf.lfPitchAndFamily & 0xF0;
  // The low two bits hold the pitch and the high nibble the family, so 0x31 is fixed pitch on both
  // counts.
  bool mono = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN;
  bool serif = family == FF_ROMAN;
  if (wants_cjk(lf)) {
    if (const FaceInfo* f = cjk_default(faces, w, mono)) return f;
  }
  if (const FaceInfo* f = latin_default(faces, w, serif, mono)) return f;
  return find_any(faces, w, false, false);
}

}  // namespace ym_win::detail

// The sized-font cache: a resolved face at the size a LOGFONTA asks for, with GDI's
// text metrics, and the linked face for characters it lacks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win/font_catalog_state_p.h"

namespace ym_win::detail {
namespace {

// Turns a LOGFONTA into a scaled face with pixel metrics and caches the result. sized_font looks
// up the key and, on a miss, resolves a face, opens it and has make_sized compute scale, synthetic
// styles and metrics. link_font builds a companion for characters the base font lacks, at the
// base's em size and width factor. The catalog owns opened faces and sized fonts, and a base font
// owns its link, so callers receive non-owning pointers.
constexpr std::size_t kMaxSizedCached = 512;
constexpr double kMaxEmPixels = 16384;
constexpr double kDefaultCellPixels = 16;
constexpr double kItalicShear = 0.21255656167002213;  // tan(12 degrees)

// Only these fields enter the key, so fonts differing just in underline or escapement share an
// entry. It takes at most 12 + 3 + 32 = 47 bytes.
SizedKey key_of(const LOGFONTA& lf) {
  SizedKey k;
  unsigned char* p = k.bytes.data();
  auto put32 = [&](LONG v) {
    std::memcpy(p, &v, 4);
    p += 4;
  };
  put32(lf.lfHeight);
  put32(lf.lfWidth);
  put32(lf.lfWeight);
  *p++ = lf.lfItalic ? 1 : 0;
  *p++ = lf.lfCharSet;
  *p++ = lf.lfPitchAndFamily;
  std::size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  std::memcpy(p, lf.lfFaceName, n);
  return k;
}

FontFace* open_face(Catalog& c, const FaceInfo& info) {
  auto key = std::make_pair(info.path, info.index);
  auto it = c.open_faces.find(key);
  if (it != c.open_faces.end()) return it->second.get();
  std::unique_ptr<FontFace> face = FontFace::open(info);
  FontFace* raw = face.get();
  c.open_faces.emplace(std::move(key), std::move(face));  // a refused face is kept as null
  return raw;
}

// Sizes `face` for `lf`; with em_override > 0 the em height (and width factor) are
// taken as given instead (for linked faces that must match their base font).
std::unique_ptr<SizedFont> make_sized(FontFace* face, const LOGFONTA& lf, bool fallback,
                                      double em_override, double wf_override) {
  auto s = std::make_unique<SizedFont>();
  s->face = face;
  s->fallback = fallback;
  const double upem = face->units_per_em;
  const double cell = face->ascent + face->descent;
  // Widened so that negating the most negative 32-bit height does not overflow.
  const long long h = lf.lfHeight;
  double em;
  if (em_override > 0) {
    // Negative heights give the em size, positive ones the whole cell. With 1000 units per em and
    // a 1200-unit cell, -20 and 24 both give an em of 20 pixels; 0 gives 13.3 from the default
    // 16-pixel cell.
    em = em_override;
  } else if (h < 0) {
    em = static_cast<double>(-h);
  } else if (h > 0) {
    em = static_cast<double>(h) * upem / cell;
  } else {
    em = kDefaultCellPixels * upem / cell;
  }
  em = std::min(em, kMaxEmPixels);
  s->em_px = em;
  s->sy = em / upem;
  double wf = 1;
  if (wf_override > 0) {
    wf = wf_override;
  } else if (lf.lfWidth != 0) {
    double avg = face->avg_width > 0 ? face->avg_width : upem / 2;
    // The factor is requested average width over natural width: if the natural average is 10
    // pixels, a width of 15 gives 1.5. The sign is ignored.
    wf = std::fabs(static_cast<double>(lf.lfWidth)) / (avg * s->sy);
    wf = std::clamp(wf, 1.0 / 64, 64.0);
  }
  s->width_factor = wf;
  s->sx = s->sy * wf;
  const FaceInfo& info = face->info();
  // Bold is synthesised only when the face is lighter than 600. The amount is in font units, so
  // 1000 units per em gives 31.
  if (lf.lfWeight >= 600 && info.weight < 600) s->embolden = std::max(1, face->units_per_em / 32);
  if (lf.lfItalic && !info.italic) s->shear = kItalicShear;
  // A requested cell height is kept exactly, avoiding rounding drift, unless the em was overridden
  // or reached the cap.
  s->height = (h > 0 && em_override <= 0 && em < kMaxEmPixels)
                  ? static_cast<int>(h)
                  : static_cast<int>(std::lround(cell * s->sy));
  s->descent = static_cast<int>(std::lround(face->descent * s->sy));
  // Taken by subtraction so ascent plus descent equals height; rounding each separately could turn
  // 10.5 + 3.5 into 15 instead of 14.
  s->ascent = s->height - s->descent;
  s->internal_leading = std::max(0, s->height - static_cast<int>(std::lround(em)));
  s->external_leading = std::max(0, static_cast<int>(std::lround(face->line_gap * s->sy)));
  double avg = face->avg_width > 0 ? face->avg_width : upem / 2;
  s->avg_width = static_cast<int>(std::lround(avg * s->sx));
  s->max_width = static_cast<int>(std::lround((face->max_advance + s->embolden) * s->sx));
  s->weight = s->embolden > 0 ? FW_BOLD : info.weight;
  s->italic = info.italic || lf.lfItalic != 0;
  return s;
}

}  // namespace

SizedFont* sized_font(const LOGFONTA& lf) {
  Catalog& c = catalog();
  SizedKey key = key_of(lf);
  auto it = c.sized.find(key);
  if (it != c.sized.end()) return it->second.get();
  if (c.sized.size() >= kMaxSizedCached) c.sized.clear();
  bool fallback = false;
  const FaceInfo* info = resolve(c, lf, fallback);
  FontFace* face = info ? open_face(c, *info) : nullptr;
  if (!face) {
    // The chosen face no longer opens (a file changed since the scan): try the others.
    for (const FaceInfo& other : active_faces(c)) {
      if ((face = open_face(c, other)) != nullptr) break;
    }
    fallback = true;
  }
  // Nothing enters the sized cache on failure, so null is returned only when no active face opens.
  if (!face) return nullptr;
  auto sized = make_sized(face, lf, fallback, 0, 0);
  SizedFont* raw = sized.get();
  c.sized.emplace(key, std::move(sized));
  return raw;
}

SizedFont* link_font(SizedFont& base, char32_t ch) {
  if (!base.link_tried) {
    // Set before the search so that a failed search is not repeated; link then stays null.
    base.link_tried = true;
    Catalog& c = catalog();
    const std::vector<FaceInfo>& faces = active_faces(c);
    Want w;
    w.weight = base.weight;
    w.italic = base.italic;
    const FaceInfo* info = ch >= 0x80 ? cjk_default(faces, w, false) : nullptr;
    if (!info) info = latin_default(faces, w, false, false);
    FontFace* face = info ? open_face(c, *info) : nullptr;
    // Linking a face to itself would add no characters, so no link is made.
    if (face && face != base.face) {
      LOGFONTA lf{};
      lf.lfWeight = base.embolden > 0 ? FW_BOLD : base.weight;
      lf.lfItalic = base.italic ? 1 : 0;
      // Height and width are left zero in lf because the base's em size and width factor override
      // them, keeping linked glyphs at the same scale.
      base.link = make_sized(face, lf, true, base.em_px, base.width_factor);
    }
  }
  return base.link.get();
}

}  // namespace ym_win::detail

// The catalogue of installed faces: the folder scan, the two registry tables, face
// resolution with its fallback, the FreeType faces and the sized-font cache.
//
// Every font file is read by FreeType only; a file or face FreeType refuses, a glyph it
// fails to load, or an outline whose contour table is inconsistent is left out.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "platform/win/font_catalog_p.h"
#include "platform/win/font_codes_p.h"

namespace ym_win::detail {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxScanDepth = 8;
constexpr int kMaxFacesPerFile = 256;
constexpr std::size_t kMaxGlyphsCached = 4096;
constexpr std::size_t kMaxSizedCached = 512;
constexpr double kMaxEmPixels = 16384;
constexpr double kDefaultCellPixels = 16;
constexpr double kItalicShear = 0.21255656167002213;  // tan(12 degrees)

// Owns the FreeType library.
struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

// A raw FT_Face closed on scope exit, for reading names during the scan.
struct ScopedFace {
  FT_Face f = nullptr;
  ~ScopedFace() {
    if (f) FT_Done_Face(f);
  }
};

using Table = std::vector<FontTableEntry>;

// Fixed-size key of the sized-font cache: the LOGFONTA fields that decide the face and
// its size (escapement is applied by the callers).
struct SizedKey {
  std::array<unsigned char, 48> bytes{};
  bool operator==(const SizedKey&) const = default;
};
struct SizedKeyHash {
  std::size_t operator()(const SizedKey& k) const {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char b : k.bytes) h = (h ^ b) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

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

// The process-wide state. Members are destroyed in reverse order: faces before FreeType.
struct Catalog {
  std::mutex mutex;
  Library ft;

  bool folders_set = false;
  std::vector<std::string> folders;

  bool listed = false;
  std::vector<std::string> files;              // every font file found, scan order
  std::map<std::string, std::string> by_name;  // folded bare file name -> path

  std::map<std::string, std::vector<FaceInfo>> face_infos;  // path -> faces read

  bool scanned = false;
  std::shared_ptr<const Table> scanned_tables[2];
  bool injected = false;
  std::shared_ptr<const Table> injected_tables[2];

  bool active_built = false;
  std::vector<FaceInfo> active;  // faces of the files the tables name

  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> open_faces;
  std::unordered_map<SizedKey, std::unique_ptr<SizedFont>, SizedKeyHash> sized;

  // Drops every derived cache (faces first, they point into nothing else).
  void drop_faces() {
    sized.clear();
    open_faces.clear();
    active.clear();
    active_built = false;
  }
  void drop_scan() {
    drop_faces();
    listed = false;
    files.clear();
    by_name.clear();
    face_infos.clear();
    scanned = false;
    scanned_tables[0].reset();
    scanned_tables[1].reset();
  }
};

Catalog& catalog() {
  static Catalog c;
  return c;
}

std::string fold_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return r;
}

bool is_font_file(const fs::path& p) {
  std::string ext = fold_ascii(p.extension().string());
  return ext == ".ttf" || ext == ".ttc" || ext == ".otf" || ext == ".otc";
}

std::vector<std::string> default_folders() {
  std::vector<std::string> out;
  if (const char* env = std::getenv("DARVO_FONT_DIRS"); env && *env) {
    std::string_view s(env);
    while (!s.empty()) {
      std::size_t colon = s.find(':');
      std::string_view part = s.substr(0, colon);
      if (!part.empty()) out.emplace_back(part);
      if (colon == std::string_view::npos) break;
      s.remove_prefix(colon + 1);
    }
    if (!out.empty()) return out;
  }
  out = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME"); home && *home) {
    out.push_back(std::string(home) + "/.fonts");
    out.push_back(std::string(home) + "/.local/share/fonts");
  }
  return out;
}

const std::vector<std::string>& folders_in_use(Catalog& c) {
  if (!c.folders_set) {
    c.folders = default_folders();
    c.folders_set = true;
  }
  return c.folders;
}

void list_files(Catalog& c) {
  if (c.listed) return;
  c.listed = true;
  std::set<std::string> seen;  // canonical paths, so linked folders count once
  for (const std::string& folder : folders_in_use(c)) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    std::vector<std::string> found;
    fs::recursive_directory_iterator it(folder,
                                        fs::directory_options::follow_directory_symlink |
                                            fs::directory_options::skip_permission_denied,
                                        ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it.depth() >= kMaxScanDepth) it.disable_recursion_pending();
      std::error_code fec;
      if (!it->is_regular_file(fec) || !is_font_file(it->path())) continue;
      found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    for (std::string& path : found) {
      std::error_code cec;
      fs::path canon = fs::canonical(path, cec);
      if (!seen.insert(cec ? path : canon.string()).second) continue;
      std::string bare = fold_ascii(fs::path(path).filename().string());
      c.by_name.emplace(bare, path);
      c.files.push_back(std::move(path));
    }
  }
}

// ---- Reading faces -----------------------------------------------------------------

// The best name record per name id, for English (US first) and simplified Chinese.
struct NameSet {
  std::map<int, std::pair<int, std::string>> en;  // id -> (rank, GBK text)
  std::map<int, std::string> zh;
  const std::string* english(int id) const {
    auto it = en.find(id);
    return it == en.end() ? nullptr : &it->second.second;
  }
  const std::string* chinese(int id) const {
    auto it = zh.find(id);
    return it == zh.end() ? nullptr : &it->second;
  }
};

NameSet read_names(FT_Face f) {
  NameSet names;
  FT_UInt count = FT_Get_Sfnt_Name_Count(f);
  for (FT_UInt k = 0; k < count; ++k) {
    FT_SfntName n;
    if (FT_Get_Sfnt_Name(f, k, &n) != 0) continue;
    if (n.platform_id != TT_PLATFORM_MICROSOFT) continue;
    if (n.encoding_id != TT_MS_ID_UNICODE_CS && n.encoding_id != TT_MS_ID_SYMBOL_CS &&
        n.encoding_id != TT_MS_ID_UCS_4)
      continue;
    int id = n.name_id;
    if (id != TT_NAME_ID_FONT_FAMILY && id != TT_NAME_ID_FONT_SUBFAMILY &&
        id != TT_NAME_ID_FULL_NAME && id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
      continue;
    bool english = (n.language_id & 0x3FF) == 0x09;
    bool chinese = n.language_id == TT_MS_LANGID_CHINESE_PRC;
    if (!english && !chinese) continue;
    std::string text;
    if (!utf16be_to_gbk(n.string, n.string_len, text) || text.empty()) continue;
    if (english) {
      int rank = n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 0 : 1;
      auto it = names.en.find(id);
      if (it == names.en.end() || rank < it->second.first) names.en[id] = {rank, std::move(text)};
    } else {
      names.zh.emplace(id, std::move(text));
    }
  }
  return names;
}

bool is_ascii(const char* s) {
  if (!s || !*s) return false;
  for (; *s; ++s) {
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  }
  return true;
}

void add_unique(std::vector<std::string>& v, const std::string* s) {
  if (!s || s->empty()) return;
  for (const std::string& e : v) {
    if (gbk_iequal(e, *s)) return;
  }
  v.push_back(*s);
}

bool regular_style(std::string_view style) {
  std::string f = fold_ascii(style);
  return f.empty() || f == "regular" || f == "normal" || f == "book" || f == "roman";
}

// Fills `info` from an open face; false when the face is not a scalable SFNT face.
bool describe(FT_Face f, const std::string& path, int index, FaceInfo& info) {
  if (!FT_IS_SCALABLE(f) || !FT_IS_SFNT(f) || f->num_glyphs <= 0 || f->units_per_EM == 0)
    return false;
  info.path = path;
  info.index = index;
  NameSet names = read_names(f);
  std::string ft_family = is_ascii(f->family_name) ? f->family_name : "";
  std::string ft_style = is_ascii(f->style_name) ? f->style_name : "";
  const std::string* fam = names.english(TT_NAME_ID_FONT_FAMILY);
  info.family = fam ? *fam : ft_family;
  if (info.family.empty()) {
    const std::string* zh = names.chinese(TT_NAME_ID_FONT_FAMILY);
    if (!zh) return false;  // a face with no usable name cannot be listed
    info.family = *zh;
  }
  add_unique(info.family_names, fam);
  add_unique(info.family_names, names.english(TT_NAME_ID_TYPOGRAPHIC_FAMILY));
  add_unique(info.family_names, ft_family.empty() ? nullptr : &ft_family);
  add_unique(info.family_names, names.chinese(TT_NAME_ID_FONT_FAMILY));
  add_unique(info.family_names, names.chinese(TT_NAME_ID_TYPOGRAPHIC_FAMILY));
  add_unique(info.family_names, &info.family);
  add_unique(info.full_names, names.english(TT_NAME_ID_FULL_NAME));
  add_unique(info.full_names, names.chinese(TT_NAME_ID_FULL_NAME));
  if (const std::string* full = names.english(TT_NAME_ID_FULL_NAME)) {
    info.english_full = *full;
  } else {
    const std::string* sub = names.english(TT_NAME_ID_FONT_SUBFAMILY);
    std::string style = sub ? *sub : ft_style;
    info.english_full = regular_style(style) ? info.family : info.family + " " + style;
  }
  if (const std::string* zh = names.chinese(TT_NAME_ID_FULL_NAME)) {
    info.chinese_full = *zh;
  } else if (const std::string* zhf = names.chinese(TT_NAME_ID_FONT_FAMILY)) {
    info.chinese_full = *zhf;
  }
  info.italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  info.fixed = FT_IS_FIXED_WIDTH(f);
  info.weight = (f->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF) {
    int w = os2->usWeightClass;
    if (w >= 1 && w <= 9) w *= 100;
    if (w >= 1 && w <= 1000) info.weight = w;
    if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) info.width_class = os2->usWidthClass;
    int cls = (os2->sFamilyClass >> 8) & 0xFF;
    if (cls >= 1 && cls <= 7 && cls != 6) {
      info.serif = true;
    } else if (cls == 0 && os2->panose[0] == 2) {
      info.serif = os2->panose[1] >= 2 && os2->panose[1] <= 10;
    }
    if (os2->panose[0] == 2 && os2->panose[3] == 9) info.fixed = true;
  }
  const char* format = FT_Get_Font_Format(f);
  info.cff = format && std::strcmp(format, "CFF") == 0;
  if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0) info.cjk = FT_Get_Char_Index(f, 0x4E2D) != 0;
  return true;
}

// The faces of one file (cached); empty when FreeType refuses the file.
const std::vector<FaceInfo>& face_infos(Catalog& c, const std::string& path) {
  auto it = c.face_infos.find(path);
  if (it != c.face_infos.end()) return it->second;
  std::vector<FaceInfo> faces;
  if (c.ft.lib) {
    ScopedFace first;
    if (FT_New_Face(c.ft.lib, path.c_str(), 0, &first.f) == 0) {
      long n = std::clamp<long>(first.f->num_faces, 1, kMaxFacesPerFile);
      for (long i = 0; i < n; ++i) {
        ScopedFace other;
        FT_Face f = first.f;
        if (i > 0) {
          if (FT_New_Face(c.ft.lib, path.c_str(), i, &other.f) != 0) continue;
          f = other.f;
        }
        FaceInfo info;
        if (describe(f, path, static_cast<int>(i), info)) faces.push_back(std::move(info));
      }
    }
  }
  return c.face_infos.emplace(path, std::move(faces)).first->second;
}

// ---- Tables ----------------------------------------------------------------------

void sort_table(Table& t) {
  std::stable_sort(t.begin(), t.end(), [](const FontTableEntry& a, const FontTableEntry& b) {
    return gbk_iless(a.name, b.name);
  });
  Table out;
  out.reserve(t.size());
  for (FontTableEntry& e : t) {
    if (!out.empty() && gbk_iequal(out.back().name, e.name)) continue;
    out.push_back(std::move(e));
  }
  t = std::move(out);
}

void scan(Catalog& c) {
  if (c.scanned) return;
  c.scanned = true;
  list_files(c);
  Table nt;
  for (const std::string& path : c.files) {
    const std::vector<FaceInfo>& faces = face_infos(c, path);
    if (faces.empty()) continue;
    std::string bare = fs::path(path).filename().string();
    std::string en, zh;
    bool any_zh = false, any_cff = false;
    for (const FaceInfo& f : faces) {
      if (!en.empty()) {
        en += " & ";
        zh += " & ";
      }
      en += f.english_full;
      zh += f.chinese_full.empty() ? f.english_full : f.chinese_full;
      any_zh = any_zh || !f.chinese_full.empty();
      any_cff = any_cff || f.cff;
    }
    const char* suffix = any_cff ? " (OpenType)" : " (TrueType)";
    nt.push_back({en + suffix, bare});
    if (any_zh && zh != en) nt.push_back({zh + suffix, bare});
  }
  sort_table(nt);
  c.scanned_tables[0] = std::make_shared<const Table>(std::move(nt));
  c.scanned_tables[1] = std::make_shared<const Table>();
}

std::shared_ptr<const Table> table_of(Catalog& c, int which) {
  if (c.injected) return c.injected_tables[which];
  scan(c);
  return c.scanned_tables[which];
}

// The path a table's data names: an absolute path as it stands, otherwise its file
// part looked up among the scanned files.
std::string path_of(Catalog& c, const std::string& data) {
  if (data.empty()) return {};
  if (data.front() == '/') return data;
  std::size_t cut = data.find_last_of("/\\");
  std::string bare = cut == std::string::npos ? data : data.substr(cut + 1);
  list_files(c);
  auto it = c.by_name.find(fold_ascii(bare));
  return it == c.by_name.end() ? std::string() : it->second;
}

const std::vector<FaceInfo>& active_faces(Catalog& c) {
  if (c.active_built) return c.active;
  c.active_built = true;
  std::set<std::string> done;
  for (int which = 0; which < 2; ++which) {
    std::shared_ptr<const Table> t = table_of(c, which);
    if (!t) continue;
    for (const FontTableEntry& e : *t) {
      std::string path = path_of(c, e.file);
      if (path.empty() || !done.insert(path).second) continue;
      const std::vector<FaceInfo>& faces = face_infos(c, path);
      c.active.insert(c.active.end(), faces.begin(), faces.end());
    }
  }
  return c.active;
}

// ---- Resolution ------------------------------------------------------------------

struct Want {
  int weight = 400;
  bool italic = false;
};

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
  std::size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(lf.lfFaceName[i]) >= 0x80) return true;
  }
  return false;
}

const FaceInfo* latin_default(const std::vector<FaceInfo>& faces, const Want& w, bool serif,
                              bool mono) {
  static constexpr const char* kSerif[] = {"DejaVu Serif", "Liberation Serif", "Noto Serif"};
  static constexpr const char* kMono[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono",
                                          "Noto Mono"};
  static constexpr const char* kSans[] = {"DejaVu Sans", "Liberation Sans", "Noto Sans"};
  if (serif) {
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
  w.weight = lf.lfWeight <= 0 ? 400 : std::min<int>(lf.lfWeight, 1000);
  w.italic = lf.lfItalic != 0;
  std::string_view name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  fallback = false;
  if (const FaceInfo* f = find_named(faces, name, w)) return f;
  fallback = true;
  int family = lf.lfPitchAndFamily & 0xF0;
  bool mono = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN;
  bool serif = family == FF_ROMAN;
  if (wants_cjk(lf)) {
    if (const FaceInfo* f = cjk_default(faces, w, mono)) return f;
  }
  if (const FaceInfo* f = latin_default(faces, w, serif, mono)) return f;
  return find_any(faces, w, false, false);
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
  const long long h = lf.lfHeight;
  double em;
  if (em_override > 0) {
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
    wf = std::fabs(static_cast<double>(lf.lfWidth)) / (avg * s->sy);
    wf = std::clamp(wf, 1.0 / 64, 64.0);
  }
  s->width_factor = wf;
  s->sx = s->sy * wf;
  const FaceInfo& info = face->info();
  if (lf.lfWeight >= 600 && info.weight < 600) s->embolden = std::max(1, face->units_per_em / 32);
  if (lf.lfItalic && !info.italic) s->shear = kItalicShear;
  s->height = (h > 0 && em_override <= 0 && em < kMaxEmPixels)
                  ? static_cast<int>(h)
                  : static_cast<int>(std::lround(cell * s->sy));
  s->descent = static_cast<int>(std::lround(face->descent * s->sy));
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

std::unique_lock<std::mutex> font_lock() {
  return std::unique_lock<std::mutex>(catalog().mutex);
}

// ---- FontFace --------------------------------------------------------------------

void FontFace::FaceDeleter::operator()(void* f) const {
  if (f) FT_Done_Face(static_cast<FT_Face>(f));
}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const FaceInfo& info) {
  Catalog& c = catalog();
  if (!c.ft.lib) return nullptr;
  FT_Face f = nullptr;
  if (FT_New_Face(c.ft.lib, info.path.c_str(), info.index, &f) != 0) return nullptr;
  std::unique_ptr<FontFace> face(new FontFace());
  face->face_.reset(f);
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0 || f->num_glyphs <= 0) return nullptr;
  face->info_ = info;
  face->glyph_count_ = static_cast<unsigned>(f->num_glyphs);
  if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
    if (FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0) face->symbol_map_ = true;
  }
  face->units_per_em = f->units_per_EM;
  int hhea_asc = f->ascender, hhea_desc = -f->descender, hhea_gap = 0;
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA))) {
    hhea_asc = hhea->Ascender;
    hhea_desc = -hhea->Descender;
    hhea_gap = hhea->Line_Gap;
  }
  face->ascent = hhea_asc;
  face->descent = hhea_desc;
  face->max_advance = f->max_advance_width;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      face->ascent = os2->usWinAscent;
      face->descent = os2->usWinDescent;
    }
    face->avg_width = os2->xAvgCharWidth;
    face->first_char = std::min<int>(os2->usFirstCharIndex, 0xFF);
    face->last_char = std::min<int>(os2->usLastCharIndex, 0xFF);
  }
  if (face->ascent + face->descent <= 0) {
    face->ascent = face->units_per_em * 4 / 5;
    face->descent = face->units_per_em - face->ascent;
  }
  // GDI's external leading: what the hhea line spacing adds beyond the cell.
  face->line_gap =
      std::max(0, hhea_gap - ((face->ascent + face->descent) - (hhea_asc + hhea_desc)));
  return face;
}

unsigned FontFace::glyph_index(char32_t ch) const {
  FT_Face f = static_cast<FT_Face>(face_.get());
  if (symbol_map_) {
    if (ch > 0xFF) return 0;
    return FT_Get_Char_Index(f, 0xF000 + ch);
  }
  return FT_Get_Char_Index(f, ch);
}

const GlyphData* FontFace::glyph(unsigned index, int embolden) {
  std::uint64_t key = static_cast<std::uint64_t>(index) | static_cast<std::uint64_t>(embolden)
                                                              << 32;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.valid ? &it->second : nullptr;
  if (glyphs_.size() >= kMaxGlyphsCached) glyphs_.clear();
  GlyphData& g = glyphs_[key];
  g.valid = false;
  FT_Face f = static_cast<FT_Face>(face_.get());
  if (index >= glyph_count_) return nullptr;
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return nullptr;
  FT_GlyphSlot slot = f->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
  FT_Outline& o = slot->outline;
  if (o.n_points < 0 || o.n_contours < 0) return nullptr;
  int prev = -1;
  for (int i = 0; i < o.n_contours; ++i) {
    int end = o.contours[i];
    if (end <= prev || end >= o.n_points) return nullptr;
    prev = end;
  }
  if (o.n_contours > 0 && prev != o.n_points - 1) return nullptr;
  if (embolden > 0 && o.n_contours > 0 && FT_Outline_Embolden(&o, embolden) != 0) return nullptr;
  g.points.resize(static_cast<std::size_t>(o.n_points));
  g.tags.resize(static_cast<std::size_t>(o.n_points));
  for (int i = 0; i < o.n_points; ++i) {
    g.points[i] = {static_cast<double>(o.points[i].x), static_cast<double>(o.points[i].y)};
    g.tags[i] = static_cast<unsigned char>(FT_CURVE_TAG(o.tags[i]));
  }
  g.ends.assign(o.contours, o.contours + o.n_contours);
  g.advance = static_cast<double>(slot->metrics.horiAdvance) + embolden;
  g.valid = true;
  return &g;
}

// ---- Catalogue seams ---------------------------------------------------------------

std::shared_ptr<const std::vector<FontTableEntry>> table_snapshot(FontTableKey key) {
  Catalog& c = catalog();
  std::shared_ptr<const Table> t = table_of(c, key == FontTableKey::windows_nt ? 0 : 1);
  return t ? t : std::make_shared<const Table>();
}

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
  if (!face) return nullptr;
  auto sized = make_sized(face, lf, fallback, 0, 0);
  SizedFont* raw = sized.get();
  c.sized.emplace(key, std::move(sized));
  return raw;
}

SizedFont* link_font(SizedFont& base, char32_t ch) {
  if (!base.link_tried) {
    base.link_tried = true;
    Catalog& c = catalog();
    const std::vector<FaceInfo>& faces = active_faces(c);
    Want w;
    w.weight = base.weight;
    w.italic = base.italic;
    const FaceInfo* info = ch >= 0x80 ? cjk_default(faces, w, false) : nullptr;
    if (!info) info = latin_default(faces, w, false, false);
    FontFace* face = info ? open_face(c, *info) : nullptr;
    if (face && face != base.face) {
      LOGFONTA lf{};
      lf.lfWeight = base.embolden > 0 ? FW_BOLD : base.weight;
      lf.lfItalic = base.italic ? 1 : 0;
      base.link = make_sized(face, lf, true, base.em_px, base.width_factor);
    }
  }
  return base.link.get();
}

void inject_tables(std::vector<FontTableEntry> windows_nt, std::vector<FontTableEntry> windows) {
  Catalog& c = catalog();
  c.injected = true;
  c.injected_tables[0] = std::make_shared<const Table>(std::move(windows_nt));
  c.injected_tables[1] = std::make_shared<const Table>(std::move(windows));
  c.drop_faces();
}

void use_folders(std::vector<std::string> folders) {
  Catalog& c = catalog();
  c.drop_scan();
  c.folders = std::move(folders);
  c.folders_set = true;
}

std::vector<std::string> folders_now() {
  return folders_in_use(catalog());
}

void reset_catalog() {
  Catalog& c = catalog();
  c.drop_scan();
  c.injected = false;
  c.injected_tables[0].reset();
  c.injected_tables[1].reset();
  c.folders_set = false;
  c.folders.clear();
}
}  // namespace ym_win::detail

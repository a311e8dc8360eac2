// The folder scan: the font files of the fonts folders and the faces FreeType reads
// from them (names, style, coverage). A file or face FreeType refuses is left out.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/win/font_catalog_state_p.h"
#include "platform/win/font_codes_p.h"
#include "platform/win/text_codes.h"

namespace ym_win::detail {
namespace {

namespace fs = std::filesystem;

// Finds the fonts folders, lists their font files once, and turns each file into cached face
// descriptions. list_files gets its folders from folders_in_use and fills the catalog's file list
// and name index. face_infos then opens a file on first request and hands each face to describe,
// which takes its names from read_names and its style from FreeType flags and the OS/2 table.
// Results live in the Catalog, and names are kept as GBK text so they can be compared with the
// names callers pass.
constexpr int kMaxScanDepth = 8;
constexpr int kMaxFacesPerFile = 256;

// A raw FT_Face closed on scope exit, for reading names during the scan.
struct ScopedFace {
  FT_Face f = nullptr;
  ~ScopedFace() {
    if (f) FT_Done_Face(f);
  }
};

// The extension is lowered before the comparison, so FOO.TTF is accepted like foo.ttf.
bool is_font_file(const fs::path& p) {
  std::string ext = gbk_lower(p.extension().string());
  return ext == ".ttf" || ext == ".ttc" || ext == ".otf" || ext == ".otc";
}

std::vector<std::string> default_folders() {
  std::vector<std::string> out;
  // The variable replaces the standard folders only if it yields a non-empty part: "/a::/b" gives
  // two folders, while ":" gives none and falls through to the defaults.
  if (const char* env = std::getenv("DARVO_FONT_DIRS"); env && *env) {
    std::string_view s(env);
    while (!s.empty()) {
      std::size_t colon = s.find(':');
      std::string_view part = s.substr(0, colon);
      if (!part.empty()) out.emplace_back(part);
      // Without this exit, npos + 1 would wrap to 0, nothing would be removed, and the loop would
      // never end.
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

}  // namespace

const std::vector<std::string>& folders_in_use(Catalog& c) {
  // The flag, not an empty vector, marks the list as chosen, so an explicitly empty list from
  // use_folders does not bring the defaults back.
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
    // The error_code overloads make a missing or unreadable folder a skipped one instead of an
    // exception.
    if (!fs::is_directory(folder, ec)) continue;
    std::vector<std::string> found;
    fs::recursive_directory_iterator it(folder,
                                        fs::directory_options::follow_directory_symlink |
                                            fs::directory_options::skip_permission_denied,
                                        ec);
    // An iteration error ends this folder's walk, but files already found are still used.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // Entries directly in the folder have depth 0, so files down to depth 8 are listed and
      // nothing below. The limit also stops a cycle of followed directory links.
      if (it.depth() >= kMaxScanDepth) it.disable_recursion_pending();
      std::error_code fec;
      if (!it->is_regular_file(fec) || !is_font_file(it->path())) continue;
      found.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes it repeatable which of several paths to the
    // same file is kept.
    std::sort(found.begin(), found.end());
    for (std::string& path : found) {
      std::error_code cec;
      fs::path canon = fs::canonical(path, cec);
      // If the canonical path cannot be found, the plain path serves as the key, so the file is
      // still listed.
      if (!seen.insert(cec ? path : canon.string()).second) continue;
      std::string bare = gbk_lower(fs::path(path).filename().string());
      // The index must take its copy of path before the next line moves the string away.
      c.by_name.emplace(bare, path);
      c.files.push_back(std::move(path));
    }
  }
}

namespace {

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
    // Records in these encodings hold big-endian UTF-16, the form utf16be_to_gbk reads; other
    // Microsoft encodings are passed over.
    if (n.encoding_id != TT_MS_ID_UNICODE_CS && n.encoding_id != TT_MS_ID_SYMBOL_CS &&
        n.encoding_id != TT_MS_ID_UCS_4)
      continue;
    int id = n.name_id;
    if (id != TT_NAME_ID_FONT_FAMILY && id != TT_NAME_ID_FONT_SUBFAMILY &&
        id != TT_NAME_ID_FULL_NAME && id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
      continue;
    // The low ten bits are the primary language, so US 0x0409 and UK 0x0809 both give 0x09.
    bool english = (n.language_id & 0x3FF) == 0x09;
    bool chinese = n.language_id == TT_MS_LANGID_CHINESE_PRC;
    if (!english && !chinese) continue;
    std::string text;
    // A record that fails conversion or is empty claims no slot, leaving it open for a later
    // record with the same id.
    if (!utf16be_to_gbk(n.string, n.string_len, text) || text.empty()) continue;
    if (english) {
      int rank = n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 0 : 1;
      auto it = names.en.find(id);
      // A UK name stored at rank 1 is replaced by a US one at rank 0; between equal ranks the
      // first record stays.
      if (it == names.en.end() || rank < it->second.first) names.en[id] = {rank, std::move(text)};
    } else {
      names.zh.emplace(id, std::move(text));
    }
  }
  return names;
}

// Null and empty strings give false, so describe treats a missing FreeType name like an unusable
// one.
bool is_ascii(const char* s) {
  if (!s || !*s) return false;
  for (; *s; ++s) {
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  }
  return true;
}

// Accepts null so that failed name lookups can be passed straight in; names differing only in case
// are stored once.
void add_unique(std::vector<std::string>& v, const std::string* s) {
  if (!s || s->empty()) return;
  for (const std::string& e : v) {
    if (gbk_iequal(e, *s)) return;
  }
  v.push_back(*s);
}

bool regular_style(std::string_view style) {
  std::string f = gbk_lower(style);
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
  // The family name comes from the English record, then FreeType's ASCII name, then the Chinese
  // record.
  info.family = fam ? *fam : ft_family;
  if (info.family.empty()) {
    const std::string* zh = names.chinese(TT_NAME_ID_FONT_FAMILY);
    if (!zh) return false;  // a face with no usable name cannot be listed
    info.family = *zh;
  }
  // Every known alias is kept because find_named compares a request with all of them, so either
  // the English or the Chinese name finds the face.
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
    // Family "Foo" with style "Bold" becomes "Foo Bold", while "Regular" or an empty style leaves
    // just "Foo".
    info.english_full = regular_style(style) ? info.family : info.family + " " + style;
  }
  if (const std::string* zh = names.chinese(TT_NAME_ID_FULL_NAME)) {
    info.chinese_full = *zh;
  } else if (const std::string* zhf = names.chinese(TT_NAME_ID_FONT_FAMILY)) {
    // With neither Chinese record this stays empty, which scan takes to mean that the face has no
    // Chinese name.
    info.chinese_full = *zhf;
  }
  info.italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  info.fixed = FT_IS_FIXED_WIDTH(f);
  info.weight = (f->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  // FreeType marks an absent OS/2 table with version 0xFFFF; the values from the style flags then
  // stand.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF) {
    int w = os2->usWeightClass;
    // Some fonts store weight on a 1 to 9 scale, so 7 becomes 700. Zero or a value above 1000
    // keeps the weight from the bold flag.
    if (w >= 1 && w <= 9) w *= 100;
    if (w >= 1 && w <= 1000) info.weight = w;
    if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) info.width_class = os2->usWidthClass;
    // The class is in the high byte. Class 0 says nothing about serifs, so PANOSE decides, and
    // only for Latin text faces.
    int cls = (os2->sFamilyClass >> 8) & 0xFF;
    if (cls >= 1 && cls <= 7 && cls != 6) {
      info.serif = true;
    } else if (cls == 0 && os2->panose[0] == 2) {
      info.serif = os2->panose[1] >= 2 && os2->panose[1] <= 10;
    }
    // PANOSE proportion 9 means monospaced, which catches fonts whose fixed-width flag is not set.
    if (os2->panose[0] == 2 && os2->panose[3] == 9) info.fixed = true;
  }
  const char* format = FT_Get_Font_Format(f);
  info.cff = format && std::strcmp(format, "CFF") == 0;
  // U+4E2D, a very common Chinese character, serves as the coverage probe; glyph index 0 means the
  // font lacks it.
  if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0) info.cjk = FT_Get_Char_Index(f, 0x4E2D) != 0;
  return true;
}

}  // namespace

// The faces of one file (cached); empty when FreeType refuses the file.
const std::vector<FaceInfo>& face_infos(Catalog& c, const std::string& path) {
  auto it = c.face_infos.find(path);
  // Empty results are cached too, so a file FreeType refused is not opened again on each request.
  if (it != c.face_infos.end()) return it->second;
  std::vector<FaceInfo> faces;
  if (c.ft.lib) {
    ScopedFace first;
    if (FT_New_Face(c.ft.lib, path.c_str(), 0, &first.f) == 0) {
      // The first handle reports the face count and also serves as face 0; the clamp keeps a
      // file's claimed count from driving an excessive loop.
      long n = std::clamp<long>(first.f->num_faces, 1, kMaxFacesPerFile);
      for (long i = 0; i < n; ++i) {
        ScopedFace other;
        FT_Face f = first.f;
        if (i > 0) {
          // A refused face is skipped without renumbering the rest: if face 1 of 3 fails, the
          // stored indices are 0 and 2, as FreeType needs to reopen them.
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

void use_folders(std::vector<std::string> folders) {
  Catalog& c = catalog();
  c.drop_scan();
  c.folders = std::move(folders);
  c.folders_set = true;
}

// Returns a copy; the first call may settle the default folders but does not scan them.
std::vector<std::string> folders_now() {
  return folders_in_use(catalog());
}

}  // namespace ym_win::detail

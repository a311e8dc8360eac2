// The two registry tables of installed fonts, built from the folder scan (or injected
// by the host), and the faces of the files they name.
#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/win/font_catalog_state_p.h"
#include "platform/win/text_codes.h"

namespace ym_win::detail {
namespace {

namespace fs = std::filesystem;

// Builds the two tables that map font names to files and expands them into the face list that font
// resolution searches. scan joins the face names of each listed file into entries, and sort_table
// orders them by name, keeping the first of equal names. table_of prefers injected tables, and
// active_faces follows the entries of both through path_of to the cached faces. The results are
// kept in the Catalog behind flags, so each stage runs once until its flag is reset.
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
      // A collection with faces A and B gets one entry, "A & B". A face without a Chinese name
      // contributes its English one, keeping both lists in step.
      if (!en.empty()) {
        en += " & ";
        zh += " & ";
      }
      en += f.english_full;
      zh += f.chinese_full.empty() ? f.english_full : f.chinese_full;
      any_zh = any_zh || !f.chinese_full.empty();
      any_cff = any_cff || f.cff;
    }
    // One CFF face is enough to label the whole file OpenType.
    const char* suffix = any_cff ? " (OpenType)" : " (TrueType)";
    nt.push_back({en + suffix, bare});
    // The Chinese name is a second entry for the same file, added only when it differs from the
    // English one.
    if (any_zh && zh != en) nt.push_back({zh + suffix, bare});
  }
  sort_table(nt);
  c.scanned_tables[0] = std::make_shared<const Table>(std::move(nt));
  c.scanned_tables[1] = std::make_shared<const Table>();
}

}  // namespace

std::shared_ptr<const Table> table_of(Catalog& c, int which) {
  // Injected tables bypass the scan entirely, so no folder is read just to answer for them.
  if (c.injected) return c.injected_tables[which];
  scan(c);
  return c.scanned_tables[which];
}

namespace {

// The path a table's data names: an absolute path as it stands, otherwise its file
// part looked up among the scanned files.
std::string path_of(Catalog& c, const std::string& data) {
  // "C:\Fonts\Foo.TTF" is cut to "Foo.TTF" and looked up lowercased, matching the keys list_files
  // stores. Absolute slash paths are not checked here; if FreeType cannot open one, it simply
  // yields no faces.
  if (data.empty()) return {};
  if (data.front() == '/') return data;
  std::size_t cut = data.find_last_of("/\\");
  std::string bare = cut == std::string::npos ? data : data.substr(cut + 1);
  // Needed because with injected tables scan may never have run, leaving the name index empty.
  list_files(c);
  auto it = c.by_name.find(gbk_lower(bare));
  return it == c.by_name.end() ? std::string() : it->second;
}

}  // namespace

const std::vector<FaceInfo>& active_faces(Catalog& c) {
  if (c.active_built) return c.active;
  c.active_built = true;
  std::set<std::string> done;
  for (int which = 0; which < 2; ++which) {
    std::shared_ptr<const Table> t = table_of(c, which);
    if (!t) continue;
    for (const FontTableEntry& e : *t) {
      std::string path = path_of(c, e.file);
      // English and Chinese entries, or both tables, can name the same file; its faces are added
      // only once.
      if (path.empty() || !done.insert(path).second) continue;
      const std::vector<FaceInfo>& faces = face_infos(c, path);
      c.active.insert(c.active.end(), faces.begin(), faces.end());
    }
  }
  return c.active;
}

std::shared_ptr<const std::vector<FontTableEntry>> table_snapshot(FontTableKey key) {
  Catalog& c = catalog();
  std::shared_ptr<const Table> t = table_of(c, key == FontTableKey::windows_nt ? 0 : 1);
  // Callers get an empty table instead of null, and their shared pointer keeps a snapshot alive
  // after new tables are injected.
  return t ? t : std::make_shared<const Table>();
}

void inject_tables(std::vector<FontTableEntry> windows_nt, std::vector<FontTableEntry> windows) {
  Catalog& c = catalog();
  c.injected = true;
  // Host tables are stored in the order given, without the sorting and removal of equal names that
  // scan applies.
  c.injected_tables[0] = std::make_shared<const Table>(std::move(windows_nt));
  c.injected_tables[1] = std::make_shared<const Table>(std::move(windows));
  c.drop_faces();
}

}  // namespace ym_win::detail

#pragma once
// Private to the font catalogue: the process-wide state the folder scan, the tables,
// face resolution, the FreeType faces and the sized-font cache share, and the functions
// they call across files. Every function expects the caller to hold font_lock().
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/win/font_catalog_p.h"

namespace ym_win::detail {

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

// The one catalogue of the process.
Catalog& catalog();

// ---- Folder scan (font_scan.cpp) ---------------------------------------------------
const std::vector<std::string>& folders_in_use(Catalog& c);
// Lists the font files of the folders once (c.files, c.by_name).
void list_files(Catalog& c);
// The faces of one file (cached); empty when FreeType refuses the file.
const std::vector<FaceInfo>& face_infos(Catalog& c, const std::string& path);

// ---- Tables (font_tables.cpp) ------------------------------------------------------
// Table 0 is the Windows NT table, 1 the Windows one; scans first when needed.
std::shared_ptr<const Table> table_of(Catalog& c, int which);
// The faces of the files the tables name.
const std::vector<FaceInfo>& active_faces(Catalog& c);

// ---- Resolution (font_resolve.cpp) -------------------------------------------------
struct Want {
  int weight = 400;
  bool italic = false;
};
const FaceInfo* latin_default(const std::vector<FaceInfo>& faces, const Want& w, bool serif,
                              bool mono);
const FaceInfo* cjk_default(const std::vector<FaceInfo>& faces, const Want& w, bool mono);
// Resolves a font to a face of the tables; null when the tables have no face at all.
const FaceInfo* resolve(Catalog& c, const LOGFONTA& lf, bool& fallback);

}  // namespace ym_win::detail

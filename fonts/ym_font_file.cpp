#include "fonts/ym_font_file_p.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "core/ym_system_resource.h"
#include "platform/win/text_codes.h"

namespace {

// The names in one folder, read once and kept while the folder's time stays the same
// (a name not found reads it again).
struct Listing {
  std::string dir;
  std::filesystem::file_time_type stamp{};
  std::vector<std::string> names;
};

// The file in dir whose name equals name without regard to case; "" when none.
std::string find_case_blind(const std::string& dir, const char* name) {
  static std::mutex lock;
  static Listing kept;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);
  const fs::file_time_type stamp = fs::last_write_time(folder, ec);
  if (ec) return "";
  std::lock_guard<std::mutex> guard(lock);
  const auto read = [&] {
    kept.dir = dir;
    kept.stamp = stamp;
    kept.names.clear();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      kept.names.push_back(it->path().filename().string());
  };
  const auto find = [&]() -> std::string {
    for (const std::string& n : kept.names)
      if (ym_win::gbk_iequal(n.c_str(), name)) return n;
    return "";
  };
  bool fresh = false;
  if (kept.dir != dir || kept.stamp != stamp) {
    read();
    fresh = true;
  }
  std::string found = find();
  // A folder's time may not move for a file added within the same clock tick: a miss
  // in a kept listing reads the folder again.
  if (found.empty() && !fresh) {
    read();
    found = find();
  }
  return found;
}

}  // namespace

FILE* ym_open_font_file(const char* name, std::string* tried_path) {
  if (!name || !*name) return nullptr;
  const std::string dir = g_system_resource.fonts_dir();
  if (tried_path) *tried_path = dir + name;
  // As given, then in upper and in lower case.
  const std::string tries[] = {name, ym_win::gbk_upper(name), ym_win::gbk_lower(name)};
  for (const std::string& file : tries) {
    if (FILE* f = std::fopen((dir + file).c_str(), "rb")) return f;
  }
  // A name in mixed case on disk: one look at the folder's listing.
  if (std::string(name).find('/') != std::string::npos) return nullptr;
  const std::string found = find_case_blind(dir, name);
  return found.empty() ? nullptr : std::fopen((dir + found).c_str(), "rb");
}

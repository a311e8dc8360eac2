// The host API of host_fonts.h over the font catalogue.
#include "platform/win/host_fonts.h"

#include "platform/win/font_catalog_p.h"

namespace ym_win {

// Each call holds the font lock for its whole body and leaves the work to the font catalogue, so a
// change and a lookup cannot interleave. Results go out by value, which keeps them usable after
// the lock is released and the catalogue changes.
void set_font_tables(std::vector<FontTableEntry> windows_nt, std::vector<FontTableEntry> windows) {
  auto lock = detail::font_lock();
  detail::inject_tables(std::move(windows_nt), std::move(windows));
}

std::vector<FontTableEntry> font_table(FontTableKey key) {
  auto lock = detail::font_lock();
  return *detail::table_snapshot(key);
}

void set_font_folders(std::vector<std::string> folders) {
  auto lock = detail::font_lock();
  detail::use_folders(std::move(folders));
}

std::vector<std::string> font_folders() {
  auto lock = detail::font_lock();
  return detail::folders_now();
}

void reset_fonts() {
  auto lock = detail::font_lock();
  detail::reset_catalog();
}

ResolvedFont resolve_font(const LOGFONTA& font) {
  auto lock = detail::font_lock();
  ResolvedFont r;
  detail::SizedFont* s = detail::sized_font(font);
  if (!s) return r;
  // The face belongs to the catalogue, so its details are copied while the lock is held.
  const detail::FaceInfo& info = s->face->info();
  r.path = info.path;
  r.face_index = info.index;
  r.family = info.family;
  r.fallback = s->fallback;
  return r;
}

}  // namespace ym_win

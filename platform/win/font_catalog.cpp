// The catalogue's process-wide state, its lock and its reset.
#include "platform/win/font_catalog_state_p.h"

namespace ym_win::detail {

Catalog& catalog() {
  static Catalog c;
  return c;
}

std::unique_lock<std::mutex> font_lock() {
  return std::unique_lock<std::mutex>(catalog().mutex);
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

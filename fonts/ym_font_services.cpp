// The font-library operations that the resource record's font cache (core/) calls
// through YM_Font_Services: which library class reads a file, deleting a library, and
// the two names a cached library is found by.

#include "core/ym_services_p.h"
#include "fonts/ym_font_library.h"
#include "fonts/ym_shp_library.h"
#include "fonts/ym_shx_library.h"
#include "fonts/ym_ttf_library.h"
#include "platform/gx/gx_env.h"

namespace {

// TTF and TTC files are TrueType libraries; an SHX file a compiled font, an SHP file a
// shape-source font, each only when it loads; anything else a TrueType library taking
// file as face name.
YM_Font_Library* open_font(const char* file) {
  if (is_file_ext(file, "TTF") || is_file_ext(file, "TTC")) return new YM_TTF_Library(file);
  if (is_file_ext(file, "SHX")) {
    YM_Shx_Library* shx = new YM_Shx_Library(file);
    if (shx->glyph_count() == 0) {  // missing file or not a font
      delete shx;
      return nullptr;
    }
    return shx;
  }
  if (is_file_ext(file, "SHP")) {
    YM_Shp_Library* shp = new YM_Shp_Library(file);
    if (!shp->is_loaded()) {  // an unreadable font is no working library either
      delete shp;
      return nullptr;
    }
    return shp;
  }
  return new YM_TTF_Library(file);  // a face name
}

constexpr YM_Font_Services kFontServices{
    open_font,
    [](YM_Font_Library* lib) { delete lib; },
    [](const YM_Font_Library* lib) { return lib->file_name(); },
    [](const YM_Font_Library* lib) -> const YM_String& { return lib->name(); },
};

// Fills in the table while the library loads.
struct Registrar {
  Registrar() { ym_register_font_services(kFontServices); }
};
const Registrar registrar;

}  // namespace

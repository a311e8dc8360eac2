/*
 * Records the process folders and caches fonts. Construction fills the three folder strings
 * through init_dir; load_font later opens a library and appends it to the list that get_fontlib
 * searches. The owns_ flag decides whether release_ deletes what the lists point to or merely
 * empties them, and it is false in a copy.
 */
#include "core/ym_system_resource.h"

#include <cstring>

#include "core/ym_ascii_p.h"
#include "core/ym_line_type.h"
#include "core/ym_services_p.h"
#include "platform/gx/gx_env.h"

namespace {

// At most 255 characters are kept, so the terminator always fits: a 300-character source leaves
// 255 characters and a NUL at index 255.
void copy_dir(char* dst, const char* src) {
  const std::size_t n = strnlen(src, YM_System_Resource::kDirSize - 1);
  std::memmove(dst, src, n);
  dst[n] = '\0';
}

// Runs one folder query into a scratch buffer and keeps a bounded copy ("" on failure).
bool query_dir(bool (*query)(char*, std::size_t), char* dst) {
  char buf[YM_System_Resource::kDirSize] = {};
  const bool ok = query(buf, sizeof buf);
  buf[sizeof buf - 1] = '\0';
  copy_dir(dst, ok ? buf : "");
  return ok;
}

}  // namespace

YM_System_Resource::YM_System_Resource() {
  init_dir();
}

YM_System_Resource::YM_System_Resource(const YM_System_Resource& other)
    : linetype_list_(other.linetype_list_),
      hatchtype_list_(other.hatchtype_list_),
      fontlib_list_(other.fontlib_list_),
      spare_list1_(other.spare_list1_),
      spare_list2_(other.spare_list2_),
      text_style_list_(other.text_style_list_),
      owns_(false) {
  copy_dir(system_dir_, other.system_dir_);
  copy_dir(fonts_dir_, other.fonts_dir_);
  copy_dir(support_dir_, other.support_dir_);
}

YM_System_Resource& YM_System_Resource::operator=(const YM_System_Resource& other) {
  // In an owning record, release_ would otherwise delete the very objects whose pointers are
  // copied below.
  if (this == &other) return *this;
  // Must run before owns_ is cleared, or the old libraries, styles and line types would leak.
  release_();
  copy_dir(system_dir_, other.system_dir_);
  copy_dir(fonts_dir_, other.fonts_dir_);
  copy_dir(support_dir_, other.support_dir_);
  linetype_list_ = other.linetype_list_;
  hatchtype_list_ = other.hatchtype_list_;
  fontlib_list_ = other.fontlib_list_;
  spare_list1_ = other.spare_list1_;
  spare_list2_ = other.spare_list2_;
  text_style_list_ = other.text_style_list_;
  owns_ = false;
  return *this;
}

YM_System_Resource::~YM_System_Resource() {
  release_();
}

void YM_System_Resource::release_() {
  if (owns_) {
    // Libraries go back to the font service that opened them, not through delete.
    for (void* p : fontlib_list_) ym_font_services().destroy(static_cast<YM_Font_Library*>(p));
    fontlib_list_.remove_all();
    text_style_list_.kill_all();
    for (void* p : linetype_list_) delete static_cast<YM_Line_Type*>(p);
    linetype_list_.remove_all();
  } else {
    fontlib_list_.remove_all();
    text_style_list_.remove_all();
    linetype_list_.remove_all();
  }
}

bool YM_System_Resource::init_dir() {
  bool ok = query_dir(get_system_dir, system_dir_);
  // The query stands left of && so that it runs even when an earlier one failed.
  ok = query_dir(get_support_dir, support_dir_) && ok;
  ok = query_dir(get_fonts_dir, fonts_dir_) && ok;
  return ok;
}

YM_Font_Library* YM_System_Resource::get_fontlib(const char* name) const {
  if (!name) return nullptr;
  // Both tests run on one library before the next is tried, so an earlier match by name wins over
  // a later match by file name.
  for (void* p : fontlib_list_) {
    YM_Font_Library* lib = static_cast<YM_Font_Library*>(p);
    if (ym_win::gbk_iequal(ym_font_services().file_name(lib), name)) return lib;
    if (ym_name_matches(ym_font_services().name(lib), name)) return lib;
  }
  return nullptr;
}

YM_Font_Library* YM_System_Resource::load_font(const char* name) {
  if (!name || !*name || std::strchr("*./?\\", name[0])) return nullptr;
  // A file part longer than a file-name field is no font: cutting it would name another
  // file (or lose the extension that picks the library class).
  const char* part = get_fname_by_pathstr(name);
  if (!part || strnlen(part, kDirSize) >= kDirSize) return nullptr;
  char file[YM_System_Resource::kDirSize] = {};
  // Only the file part is opened: fonts/a.shx becomes a.shx, and a path ending in a separator is
  // refused.
  if (!get_fname_by_pathstr(name, file) || !file[0]) return nullptr;

  // The fonts folder chooses the library class by the file's extension.
  YM_Font_Library* lib = ym_font_services().open(file);
  if (!lib) return nullptr;
  fontlib_list_.add(lib);
  return lib;
}

YM_Line_Type* YM_System_Resource::find_line_type(const char* name) const {
  if (!name) return nullptr;
  for (void* p : linetype_list_) {
    YM_Line_Type* lt = static_cast<YM_Line_Type*>(p);
    if (lt && lt->name_matches(name)) return lt;
  }
  return nullptr;
}

// Unlike release_, this leaves the text styles in their list. Emptying the other two lists keeps
// the destructor from deleting the same objects again.
void YM_System_Resource::free() {
  if (owns_) {
    for (void* p : fontlib_list_) ym_font_services().destroy(static_cast<YM_Font_Library*>(p));
    for (void* p : linetype_list_) delete static_cast<YM_Line_Type*>(p);
  }
  fontlib_list_.remove_all();
  linetype_list_.remove_all();
}

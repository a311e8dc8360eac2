#include "fonts/ym_ttf_library.h"

YM_TTF_Library::YM_TTF_Library(const char* name) {
  file_name(name);
}

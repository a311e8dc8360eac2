#pragma once
// Name comparison of table records and cached fonts: ASCII letters compare without
// regard to case outside two-byte GBK characters; every other byte, trail bytes
// included, must be equal (ym_win::gbk_iequal). A null text matches nothing.

#include "core/ym_string.h"
#include "platform/win/text_codes.h"

// True when s is 8-bit text equal to name under the rule above. A widened 8-bit string
// is compared through a narrow copy.
inline bool ym_name_matches(const YM_String& s, const char* name) {
  if (!name || !s.is_ascii()) return false;
  if (const char* bytes = s.ascii()) return ym_win::gbk_iequal(bytes, name);
  const YM_String narrow(s);
  return narrow.ascii() && ym_win::gbk_iequal(narrow.ascii(), name);
}

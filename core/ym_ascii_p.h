#pragma once
// Name comparison of table records and cached fonts: ASCII letters compare without
// regard to case; every other byte (GBK lead and trail bytes from 0x80 up included)
// must be equal. A null text matches nothing.

inline bool ym_ascii_iequal(const char* a, const char* b) {
  if (!a || !b) return false;
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a);
    unsigned char y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
    if (x == 0) return true;
  }
}

#include "core/ym_string.h"

// True when s is 8-bit text equal to name under the rule above. A widened 8-bit string
// is compared through a narrow copy.
inline bool ym_name_matches(const YM_String& s, const char* name) {
  if (!name || !s.is_ascii()) return false;
  if (const char* bytes = s.ascii()) return ym_ascii_iequal(bytes, name);
  const YM_String narrow(s);
  return narrow.ascii() && ym_ascii_iequal(narrow.ascii(), name);
}

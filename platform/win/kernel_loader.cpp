// The run-time loader: it knows msimg32.dll and its GradientFill only.
#include <cstdint>

#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/text_codes.h"

namespace {

struct Module {
  int refs = 0;
};
Module& msimg32() {
  static Module m;
  return m;
}
HMODULE msimg32_handle() {
  return reinterpret_cast<HMODULE>(&msimg32());
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only the base name counts: "C:\Windows\System32\msimg32.dll" is the same library.
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') base = p + 1;
  if (!ym_win::gbk_iequal(base, "msimg32.dll") && !ym_win::gbk_iequal(base, "msimg32")) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ++msimg32().refs;
  return msimg32_handle();
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (module != msimg32_handle() || msimg32().refs <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Values below 0x10000 are ordinals, not names; none is offered.
  if (reinterpret_cast<std::uintptr_t>(name) < 0x10000 ||
      !ym_win::gbk_iequal(name, "GradientFill")) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // Through void(*)(): a cast between unrelated function types via the generic one.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GradientFill));
}

BOOL FreeLibrary(HMODULE module) {
  if (module != msimg32_handle() || msimg32().refs <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  --msimg32().refs;
  return TRUE;
}

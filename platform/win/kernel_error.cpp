// The last-error code, one per thread.
#include "platform/win/kernel.h"

namespace {

thread_local DWORD g_last_error = 0;

}  // namespace

DWORD GetLastError() {
  return g_last_error;
}
void SetLastError(DWORD code) {
  g_last_error = code;
}

// System time: the UTC clock, or a time the host fixed.
#include <ctime>
#include <optional>

#include "platform/win/host_window.h"
#include "platform/win/kernel.h"

namespace {

// One override shared by both functions below; while it is empty, the real clock answers.
std::optional<SYSTEMTIME>& fixed_time() {
  static std::optional<SYSTEMTIME> t;
  return t;
}

}  // namespace

void GetSystemTime(LPSYSTEMTIME out) {
  if (!out) return;
  // A fixed time is returned as stored and does not advance between calls.
  if (fixed_time()) {
    *out = *fixed_time();
    return;
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t secs = ts.tv_sec;
  gmtime_r(&secs, &tm);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);  // no leap second
  // Truncates: 999999999 ns gives 999, never 1000.
  out->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

namespace ym_win {
// Copies the value, so the caller's struct may go afterwards; null clears the override.
void set_system_time(const SYSTEMTIME* fixed) {
  if (fixed)
    fixed_time() = *fixed;
  else
    fixed_time().reset();
}
}  // namespace ym_win

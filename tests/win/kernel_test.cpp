// System services: global memory, system time, code pages, the loader, the last error.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/host_window.h"
#include "platform/win/kernel.h"

namespace {

// ---- Global memory -----------------------------------------------------------------------

TEST(GlobalMemory, FixedBlockLocksToItsOwnHandle) {
  // GPTR is a fixed, zeroed block. Its handle is the address of the memory itself, which is why
  // the bytes can be read through h without the pointer from GlobalLock().
  HGLOBAL h = GlobalAlloc(GPTR, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), h);
  EXPECT_EQ(GlobalSize(h), 16u);
  const auto* p = static_cast<const unsigned char*>(h);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0) << "GMEM_ZEROINIT";
  EXPECT_TRUE(GlobalUnlock(h)) << "fixed blocks have no lock count";
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, MoveableBlockCountsItsLocks) {
  // GHND is a moveable, zeroed block: the handle is not an address, and only GlobalLock() gives
  // the pointer.
  HGLOBAL h = GlobalAlloc(GHND, 8);
  ASSERT_NE(h, nullptr);
  void* p = GlobalLock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, h);
  // This second lock raises the count to 2, so the unlocks below go from 2 to 1 (TRUE), from 1 to
  // 0 (FALSE, no error), and then fail at 0.
  EXPECT_EQ(GlobalLock(h), p) << "the block does not move";
  std::memset(p, 0xAB, 8);
  EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
  // FALSE from GlobalUnlock() has two meanings that only the last error tells apart. The marker
  // value proves that the call itself stores NO_ERROR when the count reaches 0.
  SetLastError(12345);
  EXPECT_FALSE(GlobalUnlock(h)) << "now unlocked";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  // The contents outlast a lock count of 0; the last of the 8 bytes stands for the block.
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(h))[7], 0xAB);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, ZeroByteAndBadHandles) {
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalLock(empty), nullptr) << "a zero-byte moveable block has no memory";
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_EQ(GlobalFree(empty), nullptr);

  HGLOBAL fixed0 = GlobalAlloc(GMEM_FIXED, 0);
  ASSERT_NE(fixed0, nullptr);
  EXPECT_EQ(GlobalFree(fixed0), nullptr);

  // A value that did not come from GlobalAlloc(). Each call has to refuse it without reading
  // memory at that address.
  HGLOBAL bogus = reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(0x4440));
  EXPECT_EQ(GlobalLock(bogus), nullptr);
  EXPECT_FALSE(GlobalUnlock(bogus));
  EXPECT_EQ(GlobalSize(bogus), 0u);
  EXPECT_EQ(GlobalFree(bogus), bogus) << "failure answers the handle";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // GlobalFree() answers null for success and the handle for failure, so a null handle comes back
  // as null either way.
  EXPECT_EQ(GlobalFree(nullptr), nullptr);

  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  GlobalLock(h);
  EXPECT_EQ(GlobalFree(h), nullptr) << "a locked block is freed too";
  EXPECT_EQ(GlobalFree(h), h) << "a second free fails";
  // The largest size there is. Adding even a small header to it would wrap round to a tiny number,
  // so the request has to fail and not yield a short block.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, ~std::size_t(0)), nullptr);
}

// A freed block's handle stays bad while blocks of its kind and size are made again and
// again, however the allocator reuses the memory.
TEST(GlobalMemory, FreedHandleNeverNamesALaterBlock) {
  for (UINT flags : {UINT(GMEM_FIXED), UINT(GMEM_MOVEABLE)}) {
    HGLOBAL dead = GlobalAlloc(flags, 200);
    ASSERT_NE(dead, nullptr);
    ASSERT_EQ(GlobalFree(dead), nullptr);
    std::vector<HGLOBAL> later;
    // Even rounds free their block at once, which invites the allocator to reuse that memory; odd
    // rounds keep theirs, so 100 blocks stay live and push later ones to other places. Neither may
    // bring the dead handle back.
    for (int i = 0; i < 200; ++i) {
      HGLOBAL h = GlobalAlloc(flags, 200);
      ASSERT_NE(h, nullptr);
      EXPECT_NE(h, dead) << "flags " << flags << ", round " << i;
      if (i % 2 == 0)
        GlobalFree(h);  // hands the memory straight back to the allocator
      else
        later.push_back(h);
    }
    // Asked only after all the reuse, when the old memory may well belong to a live block.
    EXPECT_EQ(GlobalSize(dead), 0u);
    EXPECT_EQ(GlobalLock(dead), nullptr);
    EXPECT_EQ(GlobalFree(dead), dead);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    for (HGLOBAL h : later) EXPECT_EQ(GlobalFree(h), nullptr);
  }
}

// ---- System time -----------------------------------------------------------------------------

TEST(SystemTime, RealClockIsUtc) {
  // Null selects the real clock, whatever time was fixed before.
  ym_win::set_system_time(nullptr);
  // Bounds from the same clock: time() may read a coarser clock that lags a tick behind.
  auto now = [] {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
  };
  // Both bounds are whole seconds, like the value rebuilt from SYSTEMTIME, so a call within one
  // second gives three equal numbers and the comparisons must allow equality.
  std::time_t before = now();
  SYSTEMTIME st{};
  GetSystemTime(&st);
  std::time_t after = now();
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, SYSTEMTIME uses the full year and months
  // from 1. timegm() reads the fields as UTC, so a local time would miss the bounds by the zone's
  // offset.
  tm.tm_year = st.wYear - 1900;
  tm.tm_mon = st.wMonth - 1;
  tm.tm_mday = st.wDay;
  tm.tm_hour = st.wHour;
  tm.tm_min = st.wMinute;
  tm.tm_sec = st.wSecond;
  std::time_t t = timegm(&tm);
  EXPECT_GE(t, before);
  EXPECT_LE(t, after);
  // The weekday is worked out from the rebuilt time; both structures count Sunday as 0.
  std::tm check{};
  gmtime_r(&t, &check);
  EXPECT_EQ(st.wDayOfWeek, check.tm_wday);
  EXPECT_LT(st.wMilliseconds, 1000);
  GetSystemTime(nullptr);  // harmless
}

TEST(SystemTime, HostCanFixTheTime) {
  // The weekday comes third, before the day: 5 is Friday and 18 is the day of the month, followed
  // by 19:07:03 and 250 milliseconds.
  SYSTEMTIME fixed{2026, 12, 5, 18, 19, 7, 3, 250};
  ym_win::set_system_time(&fixed);
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wDay, 18);
  EXPECT_EQ(st.wSecond, 3);
  EXPECT_EQ(st.wMilliseconds, 250);
  // The fixed time outlives this test unless it is cleared here.
  ym_win::set_system_time(nullptr);
  GetSystemTime(&st);
  EXPECT_NE(st.wYear, 0);
}

// ---- Code pages -----------------------------------------------------------------------------

std::string to_bytes(UINT cp, const std::u16string& in, const char* def = nullptr,
                     BOOL* used = nullptr) {
  // Converts twice: a null buffer of size 0 only asks for the length, then a buffer of exactly
  // that length is filled and must give the same count. The length is passed explicitly, so no
  // terminator is counted. An empty input also ends as "<fail>", since a count of zero is an
  // error.
  int n = WideCharToMultiByte(cp, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, def, used);
  if (n <= 0) return "<fail>";
  std::string out(static_cast<std::size_t>(n), '\0');
  EXPECT_EQ(
      WideCharToMultiByte(cp, 0, in.data(), static_cast<int>(in.size()), out.data(), n, def, used),
      n);
  return out;
}

std::u16string to_wide(UINT cp, const std::string& in, DWORD flags = 0) {
  int n = MultiByteToWideChar(cp, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
  // Returns straight after the failing call, so the caller can still check that call's last error.
  if (n <= 0) return u"<fail>";
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  EXPECT_EQ(MultiByteToWideChar(cp, flags, in.data(), static_cast<int>(in.size()), out.data(), n),
            n);
  return out;
}

TEST(CodePages, WideToMultiByte) {
  struct Case {
    const char* name;
    UINT cp;
    std::u16string in;
    std::string out;
    bool replaced;
  };
  // CP_ACP and 936 both mean GBK here. A surrogate pair is two units but one character, so it
  // gives one '?', and a lone surrogate gives one of its own. UTF-8 has no default character and
  // writes U+FFFD as three bytes.
  const Case cases[] = {
      {"ascii", CP_ACP, u"abc", "abc", false},
      {"GBK through CP_ACP", CP_ACP, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4", false},  // 中文
      {"GBK through 936", 936, u"\u9009\u62E9", "\xD1\xA1\xD4\xF1", false},        // 选择
      {"euro sign is 0x80", CP_ACP, u"\u20AC", "\x80", false},
      {"unmappable Thai", CP_ACP, u"a\u0E01b", "a?b", true},
      {"emoji pair is one character", CP_ACP, u"\U0001F600x", "?x", true},
      {"lone surrogate", CP_ACP, u"\xD800y", "?y", true},
      {"trailing high surrogate", CP_ACP, u"z\xD800", "z?", true},
      {"UTF-8", CP_UTF8, u"\u4E2D", "\xE4\xB8\xAD", false},
      {"UTF-8 lone surrogate", CP_UTF8, u"\xDC00", "\xEF\xBF\xBD", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither TRUE nor FALSE, so a call that never wrote the flag would show. UTF-8 takes the
    // other branch because passing a flag pointer with it is an error.
    BOOL used = 7;
    if (c.cp == CP_UTF8) {
      EXPECT_EQ(to_bytes(c.cp, c.in), c.out);
    } else {
      EXPECT_EQ(to_bytes(c.cp, c.in, nullptr, &used), c.out);
      EXPECT_EQ(used, c.replaced ? TRUE : FALSE);
    }
  }
  EXPECT_EQ(to_bytes(CP_ACP, u"\u0E01", "#"), "#") << "the caller's default character";
}

TEST(CodePages, WideToMultiByteCountsAndFailures) {
  // In GBK the first character takes two bytes, the '1' one and the terminator one, which makes 4.
  const char16_t* text = u"\u4E2D1";
  // -1 takes the text up to and including its terminator.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr), 4);
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, buf, 8, nullptr, nullptr), 4);
  EXPECT_STREQ(buf,
               "\xD6\xD0"
               "1");
  // Without the terminator the text needs 3 bytes and only 2 are offered. buf[2] still holds the
  // '1' of the conversion before.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 2, buf, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buf[2], '1') << "nothing written past the buffer";
  struct Bad {
    const char* name;
    UINT cp;
    const char16_t* in;
    int count;
    BOOL* used;
  };
  BOOL used;
  // Each row has one argument wrong and the rest valid, so the failure can be put down to that
  // argument.
  const Bad bad[] = {
      {"unknown code page", 1252, text, 2, nullptr},
      {"null input", CP_ACP, nullptr, 2, nullptr},
      {"zero count", CP_ACP, text, 0, nullptr},
      {"negative count", CP_ACP, text, -2, nullptr},
      {"UTF-8 with a default flag", CP_UTF8, text, 2, &used},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(WideCharToMultiByte(b.cp, 0, b.in, b.count, buf, 8, nullptr, b.used), 0) << b.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << b.name;
  }
  // A null buffer asks for the length only when the size is 0 as well.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 2, nullptr, 4, nullptr, nullptr), 0)
      << "a size without a buffer";
  // Without this flag the same lone surrogate becomes U+FFFD, as in the table of the test above.
  EXPECT_EQ(
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, buf, 8, nullptr, nullptr),
      0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePages, MultiByteToWide) {
  struct Case {
    const char* name;
    UINT cp;
    std::string in;
    std::u16string out;
  };
  // A byte that cannot start or finish a character becomes one U+FFFD, and only that byte is used
  // up: in D6 followed by '1' the '1' is still converted, and so is the 'a' after a broken UTF-8
  // lead.
  const Case cases[] = {
      {"GBK", CP_ACP, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
      {"mixed", 936,
       "a\xD1\xA1"
       "b",
       u"a\u9009b"},
      {"0x80", CP_ACP, "\x80", u"\u20AC"},
      {"invalid lead byte", CP_ACP,
       "a\xFF"
       "b",
       u"a\uFFFDb"},
      {"lead byte at the end", CP_ACP, "a\xD6", u"a\uFFFD"},
      {"lead byte before ascii", CP_ACP,
       "\xD6"
       "1",
       u"\uFFFD1"},
      {"UTF-8", CP_UTF8, "\xE4\xB8\xAD", u"\u4E2D"},
      {"bad UTF-8", CP_UTF8,
       "\xC3"
       "a",
       u"\uFFFDa"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_wide(c.cp, c.in), c.out) << c.name;
  EXPECT_EQ(to_wide(CP_ACP, "a\xFF", MB_ERR_INVALID_CHARS), u"<fail>");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // With -1 the terminator counts: two letters and the zero make 3.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, nullptr, 0), 3);
  char16_t one[1];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", 2, one, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab", 2, one, 1), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 2, one, 1), 0);
}

TEST(CodePages, GbkRoundTripsOverASampleOfTheTable) {
  // Every 7th two-byte code that GBK assigns converts to one UTF-16 unit and back.
  int checked = 0;
  // 126 lead bytes with 27 trail bytes each make 3402 codes. The trail starts at 0x40 and its
  // ninth step lands on 0x7F, which is not a GBK trail byte and is left out.
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; trail += 7) {
      if (trail == 0x7F) continue;
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char16_t w[2];
      // The strict flag makes an unassigned code fail with 0; without it the code would turn into
      // U+FFFD and could not convert back.
      int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 2, w, 2);
      if (n == 0) continue;  // unassigned code
      ASSERT_EQ(n, 1) << std::hex << lead << ' ' << trail;
      char back[4];
      ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, w, 1, back, 4, nullptr, nullptr), 2);
      EXPECT_EQ(std::memcmp(back, bytes, 2), 0) << std::hex << lead << ' ' << trail;
      ++checked;
    }
  // Failed conversions are skipped, so without this floor a converter that refused everything
  // would pass.
  EXPECT_GT(checked, 2000);
}

// ---- Loader ------------------------------------------------------------------------------------

TEST(Loader, Msimg32AnswersTheLayersGradientFill) {
  // Case, a missing extension and a leading folder do not matter, but the rest of the name has to
  // match in full: "msimg32.dll.bak" is refused below.
  const char* names[] = {"msimg32.dll", "MSIMG32.DLL", "MsImg32",
                         "C:\\Windows\\System32\\msimg32.dll"};
  for (const char* n : names) {
    HMODULE m = LoadLibraryA(n);
    ASSERT_NE(m, nullptr) << n;
    FARPROC f = GetProcAddress(m, "GradientFill");
    ASSERT_NE(f, nullptr);
    // Going through void (*)() is the form GCC accepts without its warning about casts between
    // unlike function types.
    auto fill = reinterpret_cast<GRADIENTFILLPROC>(reinterpret_cast<void (*)()>(f));
    EXPECT_EQ(fill, &GradientFill);
    EXPECT_NE(GetProcAddress(m, "gradientfill"), nullptr) << "names fold ASCII case";
    EXPECT_EQ(GetProcAddress(m, "AlphaBlend"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // Win32 takes a name pointer below 0x10000 as an ordinal, so the value 1 must not be read as
    // the address of a string.
    EXPECT_EQ(GetProcAddress(m, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(1))), nullptr)
        << "ordinals are not offered";
    EXPECT_EQ(GetProcAddress(m, nullptr), nullptr);
    // Gives back this round's reference, so none is left over for a test that counts them.
    EXPECT_TRUE(FreeLibrary(m));
  }
  EXPECT_EQ(LoadLibraryA("gdi32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryA("msimg32.dll.bak"), nullptr);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "GradientFill"), nullptr);
}

TEST(Loader, FreedModuleNoLongerAnswers) {
  // Two loads give the same handle with two references. The first FreeLibrary() leaves one, the
  // second none, and from then on the unchanged handle value is refused. This works only if no
  // other reference is held when the test starts.
  HMODULE m = LoadLibraryA("msimg32.dll");
  HMODULE again = LoadLibraryA("msimg32.dll");
  EXPECT_EQ(m, again);
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_NE(GetProcAddress(m, "GradientFill"), nullptr) << "one reference left";
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_EQ(GetProcAddress(m, "GradientFill"), nullptr);
  EXPECT_FALSE(FreeLibrary(m));
}

TEST(LastError, KeepsTheLastCode) {
  SetLastError(ERROR_MORE_DATA);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  // Zero is stored like any other code and replaces the one before it.
  SetLastError(0);
  EXPECT_EQ(GetLastError(), 0u);
}

}  // namespace

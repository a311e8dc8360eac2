// The registry calls over the installed-font tables: opening keys, the Win32 size and
// NUL rules of RegEnumValueA / RegQueryValueExA, injected tables and the real scan.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/registry.h"
#include "tests/win/font_test_support.h"

using namespace font_test;

namespace {

// The first list given to set_font_tables is read under this key, the second under kWinKey.
const char* const kNtKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const char* const kWinKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";

// An open key, closed at scope end.
class Key {
 public:
  // Keeps the status instead of asserting on it, so that a test can stop with its own ASSERT; a
  // constructor cannot hold one. The handle is usable only while status() is ERROR_SUCCESS.
  explicit Key(const char* path, HKEY parent = HKEY_LOCAL_MACHINE) {
    status_ = RegOpenKeyExA(parent, path, 0, KEY_READ, &key_);
  }
  ~Key() {
    // A failed open leaves nothing to close. The expectation also catches a test that has already
    // closed the key behind this object's back.
    if (status_ == ERROR_SUCCESS) EXPECT_EQ(RegCloseKey(key_), ERROR_SUCCESS);
  }
  LSTATUS status() const { return status_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LSTATUS status_;
};

struct Value {
  std::string name;
  std::string data;
};

// Every value of a key, read with generous buffers.
std::vector<Value> all_values(HKEY key) {
  std::vector<Value> out;
  // The count is not asked for: the index rises until the call answers ERROR_NO_MORE_ITEMS.
  for (DWORD i = 0;; ++i) {
    char name[512];
    BYTE data[512];
    // Both sizes go in as capacities and come back as lengths, so they are set anew in each round;
    // otherwise a short value would shrink the buffer offered to the next one.
    DWORD name_size = sizeof name, data_size = sizeof data, type = 0;
    LSTATUS s = RegEnumValueA(key, i, name, &name_size, nullptr, &type, data, &data_size);
    if (s == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(s, ERROR_SUCCESS);
    // An unexpected error ends the loop as well, since the same failure could repeat for every
    // index and never reach the end.
    if (s != ERROR_SUCCESS) break;
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The two lengths follow different rules: the name's leaves out the NUL, the data's includes
    // it.
    EXPECT_EQ(name_size, std::strlen(name));
    EXPECT_EQ(data_size, std::strlen(reinterpret_cast<char*>(data)) + 1);
    out.push_back({name, reinterpret_cast<char*>(data)});
  }
  return out;
}

class Registry : public FontTest {
 protected:
  // Has to run before a key is opened, because an open key goes on answering with the values it
  // was opened with. The lists differ in length and content so that a mix-up of the two keys
  // shows.
  void inject() {
    ym_win::set_font_tables(
        {{"Alpha (TrueType)", "alpha.ttf"}, {"Beta & Gamma (TrueType)", "bg.ttc"}},
        {{"Delta (TrueType)", "delta.ttf"}});
  }
};

// The whole path has to match, without regard to case: a parent path or a trailing backslash is
// not found. The root must be HKEY_LOCAL_MACHINE; other predefined roots answer "not found", while
// a parent that is no key at all answers "invalid handle".
TEST_F(Registry, OpensOnlyTheTwoFontTables) {
  inject();
  struct Case {
    HKEY parent;
    const char* path;
    LSTATUS expected;
  } cases[] = {
      {HKEY_LOCAL_MACHINE, kNtKey, ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, kWinKey, ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\microsoft\\WINDOWS NT\\currentversion\\fonts", ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion", ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\\",
       ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, "Software\\Other", ERROR_FILE_NOT_FOUND},
      {HKEY_CURRENT_USER, kNtKey, ERROR_FILE_NOT_FOUND},
      {HKEY_CLASSES_ROOT, kWinKey, ERROR_FILE_NOT_FOUND},
      {reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x1234)), kNtKey, ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    // Starts as a non-null value so that the check for null below proves that the failed call
    // wrote to it.
    HKEY k = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(1));
    EXPECT_EQ(RegOpenKeyExA(c.parent, c.path, 0, KEY_READ, &k), c.expected) << c.path;
    if (c.expected == ERROR_SUCCESS) {
      EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
      EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE) << "a closed key is gone";
    } else {
      EXPECT_EQ(k, nullptr) << "a failed open clears the result";
    }
  }
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNtKey, 0, KEY_READ, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS)
      << "closing a predefined key is harmless";
}

// Opens many keys after closing one and checks that the old handle value does not come back. If it
// did, stale code could read or close somebody else's key without an error.
TEST_F(Registry, ClosedKeyHandleNeverNamesALaterKey) {
  inject();
  HKEY dead = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNtKey, 0, KEY_READ, &dead), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(dead), ERROR_SUCCESS);
  std::vector<HKEY> later;
  // Even rounds close their key at once and odd rounds keep theirs, so the 100 opens meet both
  // reused and newly allocated memory.
  for (int i = 0; i < 100; ++i) {
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, i % 2 ? kNtKey : kWinKey, 0, KEY_READ, &k),
              ERROR_SUCCESS);
    EXPECT_NE(k, dead) << "round " << i;
    if (i % 2 == 0)
      RegCloseKey(k);  // hands the freed record straight back to the allocator
    else
      later.push_back(k);
  }
  char name[64];
  DWORD name_size = sizeof name;
  // The name buffer and its size are valid, which leaves the dead handle as the reason for the
  // failure.
  EXPECT_EQ(RegEnumValueA(dead, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(dead, "Alpha (TrueType)", nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(dead), ERROR_INVALID_HANDLE);
  for (HKEY k : later) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

// Index order is the order of the injected list. The last part replaces both tables with empty
// ones while nt is open: nt still lists two values, and a key opened afterwards lists none.
TEST_F(Registry, EnumeratesInjectedTablesInOrder) {
  inject();
  Key nt(kNtKey), win(kWinKey);
  ASSERT_EQ(nt.status(), ERROR_SUCCESS);
  ASSERT_EQ(win.status(), ERROR_SUCCESS);
  std::vector<Value> v = all_values(nt.get());
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].name, "Alpha (TrueType)");
  EXPECT_EQ(v[0].data, "alpha.ttf");
  EXPECT_EQ(v[1].name, "Beta & Gamma (TrueType)");
  EXPECT_EQ(v[1].data, "bg.ttc");
  std::vector<Value> w = all_values(win.get());
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].name, "Delta (TrueType)");
  // A key keeps the values it was opened with.
  ym_win::set_font_tables({}, {});
  EXPECT_EQ(all_values(nt.get()).size(), 2u);
  Key fresh(kNtKey);
  EXPECT_TRUE(all_values(fresh.get()).empty());
}

TEST_F(Registry, EnumSizesFollowWin32) {
  inject();
  Key nt(kNtKey);
  ASSERT_EQ(nt.status(), ERROR_SUCCESS);
  HKEY k = nt.get();
  const std::string name = "Alpha (TrueType)";  // 16 characters
  char buf[64];
  BYTE data[64];
  DWORD type = 0;

  // Name buffer: room for the NUL is needed; the size answered leaves it out.
  DWORD name_size = static_cast<DWORD>(name.size());
  // The fill makes a partial write visible: if the call copied what fits before failing, the first
  // byte would no longer be 'x'.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(RegEnumValueA(k, 0, buf, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  EXPECT_EQ(buf[0], 'x') << "nothing written on ERROR_MORE_DATA";
  // 16 characters and the NUL need 17 bytes, so one more than the failing size is just enough.
  name_size = static_cast<DWORD>(name.size() + 1);
  EXPECT_EQ(RegEnumValueA(k, 0, buf, &name_size, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(name_size, name.size());
  EXPECT_EQ(std::string(buf), name);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

  // Data: a null buffer asks the size (NUL included); too small answers the size needed.
  DWORD data_size = 0;
  // Reset before the call because the previous one left the length of the name in it.
  name_size = sizeof buf;
  EXPECT_EQ(RegEnumValueA(k, 0, buf, &name_size, nullptr, nullptr, nullptr, &data_size),
            ERROR_SUCCESS);
  EXPECT_EQ(data_size, 10u);  // "alpha.ttf" + NUL
  // Nine bytes hold the text of "alpha.ttf" but not its NUL, the largest size that must still
  // fail.
  data_size = 9;
  name_size = sizeof buf;
  std::memset(data, 'x', sizeof data);
  EXPECT_EQ(RegEnumValueA(k, 0, buf, &name_size, nullptr, nullptr, data, &data_size),
            ERROR_MORE_DATA);
  EXPECT_EQ(data_size, 10u);
  EXPECT_EQ(data[0], 'x');
  data_size = 10;
  name_size = sizeof buf;
  EXPECT_EQ(RegEnumValueA(k, 0, buf, &name_size, nullptr, nullptr, data, &data_size),
            ERROR_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<char*>(data), "alpha.ttf");

  // Past the end, bad arguments, bad keys.
  name_size = sizeof buf;
  // The table has two values, so 2 is the first index past the end. The largest DWORD is tried
  // next, as it would turn into -1 in a signed comparison.
  EXPECT_EQ(RegEnumValueA(k, 2, buf, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegEnumValueA(k, 0xFFFFFFFFu, buf, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  // The reserved argument must be null; a pointer to a zero is refused too.
  DWORD reserved = 0;
  EXPECT_EQ(RegEnumValueA(k, 0, buf, &name_size, &reserved, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumValueA(k, 0, nullptr, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumValueA(k, 0, buf, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  // A data buffer without a size gives the call no capacity to respect, so it is an error, unlike
  // a size without a buffer.
  EXPECT_EQ(RegEnumValueA(k, 0, buf, &name_size, nullptr, nullptr, data, nullptr),
            ERROR_INVALID_PARAMETER);
  HKEY bogus = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x4321));
  EXPECT_EQ(RegEnumValueA(bogus, 0, buf, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

TEST_F(Registry, QueryValueMatchesNamesLikeWindows) {
  // Two GBK names whose trail bytes differ only as ASCII letters would: distinct names.
  ym_win::set_font_tables({{"\x81\x41 (TrueType)", "upper.ttf"},
                           {"\x81\x61 (TrueType)", "lower.ttf"},
                           {"Mixed Case (TrueType)", "mixed.ttf"}},
                          {});
  Key nt(kNtKey);
  ASSERT_EQ(nt.status(), ERROR_SUCCESS);
  // The lookup ignores the case of ASCII letters but needs the full name, including the
  // "(TrueType)" suffix. The trail bytes 0x41 and 0x61 are 'A' and 'a' when read alone; folding
  // them would make the first two names one and return the wrong file.
  struct Case {
    const char* name;
    LSTATUS status;
    const char* data;
  } cases[] = {
      {"\x81\x41 (TrueType)", ERROR_SUCCESS, "upper.ttf"},
      {"\x81\x61 (TrueType)", ERROR_SUCCESS, "lower.ttf"},
      {"mixed CASE (truetype)", ERROR_SUCCESS, "mixed.ttf"},
      {"Mixed Case", ERROR_FILE_NOT_FOUND, nullptr},
      {"", ERROR_FILE_NOT_FOUND, nullptr},
  };
  for (const Case& c : cases) {
    BYTE data[32] = {};
    DWORD size = sizeof data, type = 0;
    EXPECT_EQ(RegQueryValueExA(nt.get(), c.name, nullptr, &type, data, &size), c.status) << c.name;
    // A null data field marks the cases that fail, where there is no text or length to compare.
    if (c.data) {
      EXPECT_STREQ(reinterpret_cast<char*>(data), c.data);
      EXPECT_EQ(size, std::strlen(c.data) + 1);
    }
  }
  // With a null buffer the call succeeds and answers the size needed: nine characters of
  // "mixed.ttf" and the NUL make 10.
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(nt.get(), "Mixed Case (TrueType)", nullptr, nullptr, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 10u);
}

// Nothing is injected here, so the values come from the fonts installed on the machine, and they
// are listed under the NT key alone.
TEST_F(Registry, RealScanListsFacesAsWindowsDoes) {
  FONT_TEST_REQUIRE(kDejaVuSans);
  FONT_TEST_REQUIRE(kWqyMicroHei);
  Key nt(kNtKey), win(kWinKey);
  ASSERT_EQ(nt.status(), ERROR_SUCCESS);
  std::vector<Value> v = all_values(nt.get());
  EXPECT_TRUE(all_values(win.get()).empty());
  // Returns a pointer into v, valid as long as v is not changed, or null when the name is missing.
  auto find = [&](const std::string& name) -> const Value* {
    for (const Value& e : v) {
      if (e.name == name) return &e;
    }
    return nullptr;
  };
  const Value* dejavu = find("DejaVu Sans (TrueType)");
  ASSERT_NE(dejavu, nullptr);
  EXPECT_EQ(dejavu->data, "DejaVuSans.ttf");
  // A collection file gets one value whose name joins its faces with " & ". The Chinese names of
  // the same file form a second value that points to the same data.
  const Value* wqy = find("WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)");
  ASSERT_NE(wqy, nullptr);
  EXPECT_EQ(wqy->data, "wqy-microhei.ttc");
  // GBK "文泉驿微米黑 & 文泉驿等宽微米黑 (TrueType)".
  const Value* zh = find(
      "\xCE\xC4\xC8\xAA\xE6\xE4\xCE\xA2\xC3\xD7\xBA\xDA & "
      "\xCE\xC4\xC8\xAA\xE6\xE4\xB5\xC8\xBF\xED\xCE\xA2\xC3\xD7\xBA\xDA (TrueType)");
  ASSERT_NE(zh, nullptr);
  EXPECT_EQ(zh->data, "wqy-microhei.ttc");
  // Sorted without regard to case: a prefix walk for a family meets the family's own
  // value before its styles.
  for (std::size_t i = 0; i < v.size(); ++i) {
    // rfind with position 0 tests for a prefix. Only the first match counts: '(' sorts before
    // letters, so "DejaVu Sans (TrueType)" comes ahead of a name such as "DejaVu Sans Bold
    // (TrueType)".
    if (v[i].name.rfind("DejaVu Sans", 0) == 0) {
      EXPECT_EQ(v[i].name, "DejaVu Sans (TrueType)");
      break;
    }
  }
}

}  // namespace

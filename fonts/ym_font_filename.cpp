#include "fonts/ym_font_filename.h"

#include <algorithm>
#include <cstring>

#include "platform/win/registry.h"
#include "platform/win/text_codes.h"

namespace {

constexpr std::size_t kBufferSize = 256;  // name and data, NUL included

// The enumerator's state: the key it walks and the value it stands on.
HKEY g_key = nullptr;
DWORD g_index = 0;

void close_key() {
  if (g_key) RegCloseKey(g_key);
  g_key = nullptr;
  g_index = 0;
}

struct Alias {
  const char* face;
  const char* registered;
};
// GBK texts.
constexpr Alias kAliases[] = {
    {"\xD0\xC2\xCB\xCE\xCC\xE5", "\xCB\xCE\xCC\xE5"},         // 新宋体 -> 宋体
    {"\xBF\xAC\xCC\xE5_GB2312", "\xBF\xAC\xCC\xE5"},          // 楷体_GB2312 -> 楷体
    {"\xB7\xC2\xCB\xCE_GB2312", "\xB7\xC2\xCB\xCE\xCC\xE5"},  // 仿宋_GB2312 -> 仿宋体
};

const char* const kFontKeys[] = {
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts",
};

}  // namespace

long GetNextNameValueEX(HKEY root, const char* key_path, char* name, char* data) {
  if (key_path && *key_path) {
    close_key();  // a walk left open is ended, not leaked
    HKEY key = nullptr;
    const LSTATUS rc = RegOpenKeyExA(root, key_path, 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) return rc;
    g_key = key;
    g_index = 0;
  } else if (key_path || name || data) {
    ++g_index;
  } else {
    close_key();
    return ERROR_SUCCESS;
  }
  if (name) name[0] = '\0';
  if (data) data[0] = '\0';

  char value_name[kBufferSize];
  DWORD name_size = kBufferSize;
  unsigned char value_data[kBufferSize + 1];
  DWORD data_size = kBufferSize;
  DWORD type = 0;
  const LSTATUS rc =
      RegEnumValueA(g_key, g_index, value_name, &name_size, nullptr, &type, value_data, &data_size);
  if (rc != ERROR_SUCCESS) return rc;
  // The data need not end with its NUL; it is cut at the buffer either way.
  value_data[std::min<DWORD>(data_size, kBufferSize - 1)] = '\0';
  if (name) std::memcpy(name, value_name, std::min<std::size_t>(name_size, kBufferSize - 1) + 1);
  if (data) std::strcpy(data, reinterpret_cast<const char*>(value_data));
  return ERROR_SUCCESS;
}

bool api_ym_get_font_filename(const char* face, char* file) {
  if (!face || !*face) return false;
  if (strnlen(face, kBufferSize) >= kBufferSize) return false;  // matches no value name
  const char* search = face;
  for (const Alias& a : kAliases) {
    if (std::strcmp(face, a.face) == 0) {
      search = a.registered;
      break;
    }
  }

  char name[kBufferSize];
  char data[kBufferSize];
  for (const char* key : kFontKeys) {
    long rc = GetNextNameValueEX(HKEY_LOCAL_MACHINE, key, name, data);
    // A value too long for the buffers is passed over; any other failure ends the walk.
    while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
      if (rc == ERROR_SUCCESS && ym_win::gbk_istarts_with(name, search)) {
        if (file) std::strcpy(file, data);
        GetNextNameValueEX(nullptr, nullptr, nullptr, nullptr);
        return true;
      }
      rc = GetNextNameValueEX(HKEY_LOCAL_MACHINE, "", name, data);
    }
    GetNextNameValueEX(nullptr, nullptr, nullptr, nullptr);
  }
  return false;
}

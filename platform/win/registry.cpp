// The registry calls over the two installed-font tables (see registry.h and
// host_fonts.h for what the tables hold).
//
// Keys: HKEY_LOCAL_MACHINE with one of the two table paths (ASCII case ignored) opens a
// table; HKEY_LOCAL_MACHINE with a null or empty path opens a key with no values; an
// open table key with a null or empty path opens the same table again. Every other
// key or path answers ERROR_FILE_NOT_FOUND, a null result pointer
// ERROR_INVALID_PARAMETER. A key holds the values the table had when it was opened.
// RegCloseKey frees an opened key; closing a predefined key succeeds and does nothing.
//
// Values are REG_SZ. Sizes follow Win32: a name size is in characters, given with room
// for the terminating NUL and answered without it; a data size is in bytes, NUL
// included. A buffer too small answers ERROR_MORE_DATA and leaves the buffers as they
// were (the data size then tells the size needed); a null data pointer with a data size
// asks for the size only.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include "platform/win/font_catalog_p.h"
#include "platform/win/handle_p.h"
#include "platform/win/registry.h"
#include "platform/win/text_codes.h"

namespace {

using ym_win::FontTableEntry;
using ym_win::FontTableKey;
using Table = std::vector<FontTableEntry>;

constexpr std::string_view kNtFonts = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr std::string_view kWinFonts = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";

// An open key: the table it lists (null for a key with no values).
struct KeyObj {
  std::shared_ptr<const Table> table;
};

// Open keys by handle; they are freed by RegCloseKey or at exit. A handle is a serial
// number that only grows (see handle_p.h), so a closed key's handle never names a key
// opened later.
std::map<HKEY, std::unique_ptr<KeyObj>>& open_keys() {
  static std::map<HKEY, std::unique_ptr<KeyObj>> keys;
  return keys;
}
std::uint64_t next_key_serial = 1;

KeyObj* find_key(HKEY key) {
  auto& keys = open_keys();
  auto it = keys.find(key);
  return it == keys.end() ? nullptr : it->second.get();
}

HKEY add_key(std::shared_ptr<const Table> table) {
  auto obj = std::make_unique<KeyObj>();
  obj->table = std::move(table);
  auto h = static_cast<HKEY>(
      ym_win::detail::serial_handle(ym_win::detail::HandleTag::registry_key, next_key_serial++));
  open_keys().emplace(h, std::move(obj));
  return h;
}

bool predefined(HKEY key) {
  auto v = reinterpret_cast<std::uintptr_t>(key);
  return v >= 0x80000000u && v <= 0x80000006u;
}

// Copies a value out under the Win32 size rules.
LSTATUS read_value(const FontTableEntry* e, LPSTR name, LPDWORD name_size, LPDWORD type,
                   LPBYTE data, LPDWORD data_size) {
  const DWORD need_data = static_cast<DWORD>(e->file.size() + 1);
  bool short_name = name && name_size && *name_size < e->name.size() + 1;
  bool short_data = data && data_size && *data_size < need_data;
  if (type) *type = REG_SZ;
  if (short_name || short_data) {
    if (short_data) *data_size = need_data;
    return ERROR_MORE_DATA;
  }
  if (name && name_size) {
    std::memcpy(name, e->name.c_str(), e->name.size() + 1);
    *name_size = static_cast<DWORD>(e->name.size());
  }
  if (data) std::memcpy(data, e->file.c_str(), need_data);
  if (data_size) *data_size = need_data;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY parent, LPCSTR sub_key, DWORD /*options*/, REGSAM /*access*/,
                      HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  auto lock = ym_win::detail::font_lock();
  std::string_view path = sub_key ? std::string_view(sub_key) : std::string_view();
  if (parent == HKEY_LOCAL_MACHINE) {
    if (path.empty()) {
      *result = add_key(nullptr);
      return ERROR_SUCCESS;
    }
    if (ym_win::gbk_iequal(path, kNtFonts)) {
      *result = add_key(ym_win::detail::table_snapshot(FontTableKey::windows_nt));
      return ERROR_SUCCESS;
    }
    if (ym_win::gbk_iequal(path, kWinFonts)) {
      *result = add_key(ym_win::detail::table_snapshot(FontTableKey::windows));
      return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
  }
  if (KeyObj* k = find_key(parent)) {
    if (path.empty()) {
      *result = add_key(k->table);
      return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
  }
  return predefined(parent) ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR value_name, LPDWORD value_name_size,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD data_size) {
  auto lock = ym_win::detail::font_lock();
  KeyObj* k = find_key(key);
  if (!k) return predefined(key) ? ERROR_NO_MORE_ITEMS : ERROR_INVALID_HANDLE;
  if (!value_name || !value_name_size || reserved || (data && !data_size))
    return ERROR_INVALID_PARAMETER;
  if (!k->table || index >= k->table->size()) return ERROR_NO_MORE_ITEMS;
  return read_value(&(*k->table)[index], value_name, value_name_size, type, data, data_size);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD data_size) {
  auto lock = ym_win::detail::font_lock();
  KeyObj* k = find_key(key);
  if (!k) return predefined(key) ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
  if (reserved || (data && !data_size)) return ERROR_INVALID_PARAMETER;
  if (!value_name || !*value_name || !k->table) return ERROR_FILE_NOT_FOUND;
  for (const FontTableEntry& e : *k->table) {
    if (ym_win::gbk_iequal(e.name, value_name))
      return read_value(&e, nullptr, nullptr, type, data, data_size);
  }
  return ERROR_FILE_NOT_FOUND;
}

LSTATUS RegCloseKey(HKEY key) {
  auto lock = ym_win::detail::font_lock();
  if (predefined(key)) return ERROR_SUCCESS;
  auto& keys = open_keys();
  auto it = keys.find(key);
  if (it == keys.end()) return ERROR_INVALID_HANDLE;
  keys.erase(it);
  return ERROR_SUCCESS;
}

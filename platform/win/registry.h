#pragma once
// Win32-named registry reads over the two installed-font tables:
//   HKEY_LOCAL_MACHINE "Software\Microsoft\Windows NT\CurrentVersion\Fonts"
//   HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\CurrentVersion\Fonts"
// Each value is named as Windows lists a face ("DejaVu Sans (TrueType)", TTC faces
// joined with " & ") and holds the font file name. The tables are built on first use
// from a scan of the fonts folders; host_fonts.h lets tests inject their own. Key names match
// without regard to ASCII case. Every other key answers ERROR_FILE_NOT_FOUND.

#include "platform/win/win_types.h"

LSTATUS RegOpenKeyExA(HKEY parent, LPCSTR sub_key, DWORD options, REGSAM access, HKEY* result);
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR value_name, LPDWORD value_name_size,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD data_size);
LSTATUS RegQueryValueExA(HKEY key, LPCSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD data_size);
LSTATUS RegCloseKey(HKEY key);

#pragma once
// Win32-named system services: global memory, system time, code-page conversion and the
// run-time library loader (which knows only "msimg32.dll" and its GradientFill).

#include "platform/win/win_types.h"

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);  // null on success, the handle on failure
std::size_t GlobalSize(HGLOBAL memory);

void GetSystemTime(LPSYSTEMTIME time);
DWORD GetTickCount();

// Code pages: CP_ACP is GBK (code page 936), as on a zh-CN system; 936 and CP_UTF8 are
// accepted by name. Conversions go through iconv.
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_count, LPSTR out,
                        int out_size, LPCSTR default_char, BOOL* used_default);
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_count, LPWSTR out,
                        int out_count);

HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
DWORD GetLastError();
void SetLastError(DWORD code);

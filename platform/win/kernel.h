#pragma once
// Win32-named system services: global memory, system time, code-page conversion and the
// run-time library loader (which knows only "msimg32.dll" and its GradientFill).

#include "platform/win/win_types.h"

// Global memory as Win32 keeps it: a GMEM_FIXED handle is the memory's own address; a
// GMEM_MOVEABLE block counts its locks (GlobalUnlock answers FALSE with NO_ERROR when the
// count reaches 0, ERROR_NOT_LOCKED when it was 0 already) and, at 0 bytes, has no memory
// (GlobalLock answers null). GlobalFree frees a locked block too. Bad handles fail with
// ERROR_INVALID_HANDLE, and a freed block's handle stays bad: no later block, fixed or
// moveable, is given the same handle. Blocks above 2 GiB are refused.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);  // null on success, the handle on failure
std::size_t GlobalSize(HGLOBAL memory);

// UTC, or the time the host fixed with ym_win::set_system_time. A null pointer is ignored.
void GetSystemTime(LPSYSTEMTIME time);
// Milliseconds of the host clock (see host_window.h): it moves only when the host pumps
// timers, so that timer-driven behaviour is reproducible.
DWORD GetTickCount();

// Code pages: CP_ACP is GBK (code page 936), as on a zh-CN system; 936 and CP_UTF8 are
// accepted by name. Conversions go through iconv.
// Counts of -1 take the text up to and including its terminator; an output size of 0 asks
// for the size needed; a buffer too small answers 0 with ERROR_INSUFFICIENT_BUFFER and no
// partial result is promised. To GBK, a character it lacks (or a lone surrogate) becomes
// the one-byte default character ("?" unless given) and sets *used_default; a surrogate
// pair counts as one character. To UTF-8, a lone surrogate becomes U+FFFD (or fails with
// WC_ERR_INVALID_CHARS); default_char and used_default must then be null. From bytes, an
// invalid sequence becomes U+FFFD, or fails the call with MB_ERR_INVALID_CHARS
// (ERROR_NO_UNICODE_TRANSLATION). Other code pages: 0 with ERROR_INVALID_PARAMETER.
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_count, LPSTR out,
                        int out_size, LPCSTR default_char, BOOL* used_default);
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_count, LPWSTR out,
                        int out_count);

// The loader knows one library: "msimg32.dll" (also "msimg32", with any folder in front;
// ASCII case ignored), whose "GradientFill" (case ignored too) is the layer's own
// GradientFill. Every other library or name answers null (ERROR_MOD_NOT_FOUND,
// ERROR_PROC_NOT_FOUND). Loads are counted; after the last FreeLibrary the handle is dead.
HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
DWORD GetLastError();
void SetLastError(DWORD code);

// ---- Added constants ------------------------------------------------------------------
#define NO_ERROR 0L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NOT_LOCKED 158L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u
#define WC_ERR_INVALID_CHARS 0x00000080u

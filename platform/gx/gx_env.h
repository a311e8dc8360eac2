#pragma once
// Process-wide settings and services of the geometry library: tolerances, the view
// orientation flags, the folders of the installation, file-name helpers, the last-error
// text, message output and GBK to UTF-16 conversion.
//
// Globals are plain writable variables (the engine and tests may set them); their
// defaults are given on each declaration.

#include <cstddef>

// ---- tolerances ----------------------------------------------------------------------
extern double resabs;  // distances and coincident points, drawing units: 1e-6
extern double resnor;  // parallel directions (|cross| of unit vectors): 1e-10
extern double resmch;  // machine precision in bound tests: 1e-11

// ---- view orientation ----------------------------------------------------------------
extern bool g_x_dir;         // false mirrors X on screen: default true
extern bool g_y_dir;         // true shows drawing Y upward: default true
extern bool g_x_y_jiaohuan;  // true swaps the axes (quarter turn and Y mirror): false
extern bool g_is_rubbering;  // true while XOR feedback is drawn: false

// ---- folders -------------------------------------------------------------------------
// Each query writes a NUL-terminated folder path ending with '/' into out, at most
// size - 1 characters (size is clamped to 256, so at most 255 characters are written),
// and answers true. A null out or a size of 0 answers false and writes nothing. A path
// that would not fit (with its final '/') answers false and leaves out empty.
//
// The folders come from environment variables, read on every call so tests can set
// them with setenv:
//   get_system_dir   DARVO_SYSTEM_DIR   default: the current directory "./"
//   get_support_dir  DARVO_SUPPORT_DIR  default: <system dir>support/
//   get_fonts_dir    DARVO_FONTS_DIR    default: <system dir>fonts/
// An empty variable counts as unset. A missing final '/' is added.
inline constexpr std::size_t kGxMaxPath = 256;
bool get_system_dir(char* out, std::size_t size = kGxMaxPath);
bool get_support_dir(char* out, std::size_t size = kGxMaxPath);
bool get_fonts_dir(char* out, std::size_t size = kGxMaxPath);

// ---- file names ----------------------------------------------------------------------
// The file part of a path: the text after the last '/' or '\\' (the whole text when it
// has neither). Returns a pointer into path; null for a null path.
const char* get_fname_by_pathstr(const char* path);
// Same, copied into out (at most 255 characters and a NUL; longer names are cut).
// False for a null path or out.
bool get_fname_by_pathstr(const char* path, char* out);

// True when the final extension of the file part of file (after its last '.') equals ext,
// ASCII letters compared without regard to case. ext may be given with or without its
// leading dot ("png" or ".png"). A name without a dot, a null file or a null or empty ext
// answer false. Only the final extension counts: "a.tar.gz" has extension "gz".
bool is_file_ext(const char* file, const char* ext);

// ---- errors and messages ---------------------------------------------------------------
// Keeps a copy of text (GBK bytes, at most 255 characters kept) as the last-error text; a
// null text clears it. get_last_error_msg answers the text, "" when none was set.
void set_last_error_msg(const char* text);
const char* get_last_error_msg();

// Sends one message to the message sink: text, then sep and detail when detail is given
// (sep defaults to nothing). error marks a failure report. The default sink writes the
// line to stderr; set_message_sink replaces it (null restores the default) and answers
// the previous one.
typedef void (*Gx_Message_Sink)(const char* line, bool error, void* user);
void message_out(const char* text, const char* detail = nullptr, const char* sep = nullptr,
                 bool error = false);
Gx_Message_Sink set_message_sink(Gx_Message_Sink sink, void* user = nullptr);

// ---- text conversion -----------------------------------------------------------------
// GBK (code page 936) bytes to UTF-16 through the text converter (text_codes.h). Converts len bytes
// of gbk (len < 0: up to the NUL) into out, at most cap - 1 units, and terminates out. Answers the
// number of units written, or -1 for a null argument, cap < 1, a byte sequence that is not GBK, or
// output that does not fit (out then holds "" ).
int char2unicode(const char* gbk, int len, char16_t* out, int cap);
// One character: a code below 0x80 is ASCII; a larger code is the two-byte GBK code
// (lead byte << 8 | trail byte). Answers the UTF-16 unit, or 0 when it is not a GBK
// character.
unsigned int char2unicode(unsigned int gbk_code);

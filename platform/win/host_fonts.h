#pragma once
// Host-side control of the fonts behind CreateFontA, TextOutA, GetGlyphOutlineA and the
// installed-font registry tables, for tests and host programs.
//
// Installed fonts. The two registry tables (registry.h) list the installed fonts. By
// default they are built on first use from a scan of the font folders:
//   - every *.ttf, *.ttc, *.otf and *.otc file below each folder (sub-folders included,
//     eight levels deep at most) that FreeType opens as a scalable face; files FreeType
//     rejects are left out without a message;
//   - one value per file, named as Windows lists a face: the English full name of each
//     face (the family name for regular faces), the faces of a collection joined with
//     " & ", then " (TrueType)", or " (OpenType)" for CFF outlines, for example
//     "WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)";
//   - a second value for a file whose faces carry simplified-Chinese (zh-CN) names: the
//     same form with those names converted to GBK (faces without one keep the English
//     name), for example the GBK bytes of "文泉驿微米黑 & 文泉驿等宽微米黑 (TrueType)";
//   - the data of each value is the bare file name ("wqy-microhei.ttc"), as in the Windows
//     table, whose names are relative to the fonts folder; the file is found again by
//     that name among the scanned files (the first folder, then the first path in sorted
//     order, wins when two folders hold the same name);
//   - all scanned values go to "Software\Microsoft\Windows NT\CurrentVersion\Fonts",
//     sorted by name without regard to ASCII case, duplicates dropped; the table
//     "Software\Microsoft\Windows\CurrentVersion\Fonts" stays empty.
//
// Font folders: set_font_folders, else the colon-separated list in the environment
// variable DARVO_FONT_DIRS (read on first use and after reset_fonts), else /usr/share/fonts,
// /usr/local/share/fonts, ~/.fonts and ~/.local/share/fonts.
//
// Faces. CreateFontA and the text calls only see the faces of the files the two tables
// name, so injected tables also decide which faces exist. A face name matches, without
// regard to ASCII case, a family name or full name of a face (English, and zh-CN in
// GBK); among the faces of a family the one nearest in weight and italic is taken. When
// nothing matches, the fallback goes by what the font asks for:
//   - CJK (GB2312, BIG5, SHIFTJIS or HANGUL charset, or a face name with bytes >= 0x80):
//     "WenQuanYi Micro Hei" ("WenQuanYi Micro Hei Mono" when fixed pitch or FF_MODERN),
//     "WenQuanYi Zen Hei", "Noto Sans CJK SC", "Droid Sans Fallback", then any face with
//     CJK characters, then the Latin defaults;
//   - FF_ROMAN: "DejaVu Serif", "Liberation Serif", "Noto Serif", then the sans list;
//   - FIXED_PITCH or FF_MODERN: "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono",
//     "Noto Mono", then the sans list;
//   - otherwise: "DejaVu Sans", "Liberation Sans", "Noto Sans", then the first face of
//     the tables.
// With no loadable face at all, text calls fail (FALSE, GDI_ERROR).
//
// Lifetime: FreeType and the open faces are owned by one process-wide object created on
// first use and freed at static destruction. Not meant for concurrent use from several
// threads beyond what a mutex around every call gives.

#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace ym_win {

// One value of an installed-font table: its name (GBK) and its data, the font file: a
// bare file name found among the scanned files, or an absolute path used as it stands.
struct FontTableEntry {
  std::string name;
  std::string file;
  bool operator==(const FontTableEntry&) const = default;
};

enum class FontTableKey {
  windows_nt,  // "Software\Microsoft\Windows NT\CurrentVersion\Fonts"
  windows,     // "Software\Microsoft\Windows\CurrentVersion\Fonts"
};

// Replaces both tables with the given values, in the given order, until reset_fonts.
// Keys already open keep the values they were opened with.
void set_font_tables(std::vector<FontTableEntry> windows_nt, std::vector<FontTableEntry> windows);
// The values a key lists now (scans the folders first when needed).
std::vector<FontTableEntry> font_table(FontTableKey key);

// Replaces the folders scanned; the tables are scanned again on next use (injected
// tables stay injected; their bare file names are then looked up in the new folders).
void set_font_folders(std::vector<std::string> folders);
// The folders in use: those set, else those of DARVO_FONT_DIRS, else the defaults.
std::vector<std::string> font_folders();
// Back to the default folders and the scanned tables; every cached face is dropped.
void reset_fonts();

// Which face a font resolves to.
struct ResolvedFont {
  std::string path;       // full path of the font file; empty when no face can be loaded
  int face_index = 0;     // face within a collection (TTC)
  std::string family;     // English family name of the face
  bool fallback = false;  // true when the face name matched no face
};
ResolvedFont resolve_font(const LOGFONTA& font);

}  // namespace ym_win

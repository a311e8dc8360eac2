#pragma once
// The font file behind an installed TrueType face: api_ym_get_font_filename searches the
// installed-font tables of the registry (platform/win/registry.h), in this order:
//   HKEY_LOCAL_MACHINE "Software\Microsoft\Windows NT\CurrentVersion\Fonts"
//   HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\CurrentVersion\Fonts"
// Each value there is named after the faces of one file ("SimSun & NSimSun (TrueType)")
// and holds the file name. Multi-line text asks it for its face codes before handing
// the file name to the font cache.
//
// Texts are GBK. Value names and file names of 256 characters or more do not fit the
// 256-character working buffers: such values are passed over.

#include "platform/win/win_types.h"

// Finds the first value, of the first table and then of the second, whose name begins
// with face (ASCII letters compared without regard to case, the prefix ending on a
// character boundary). Three legacy faces are searched under their registered names:
// "新宋体" as "宋体", "楷体_GB2312" as "楷体", "仿宋_GB2312" as "仿宋体". On a match the
// file name is copied into file (room for 256 characters) unless file is null, and the
// answer is true. False when neither table has a match, and for a null or empty face or
// one of 256 characters or more.
bool api_ym_get_font_filename(const char* face, char* file);

// The registry value enumerator the lookup walks with. One walk at a time (the open key
// and the value index are process-wide):
//   - a non-empty key_path opens that key below root for reading and goes to value 0
//     (an opening error is returned unchanged);
//   - an empty key_path, or a null one with name or data given, goes to the next value;
//   - a null key_path with null name and data closes the open key and answers 0.
// Except when closing, name and data (each room for 256 characters, either may be null)
// are emptied and then receive the current value's name and data; ERROR_NO_MORE_ITEMS
// after the last value, ERROR_MORE_DATA (both left empty) for a value whose name or data
// would not fit.
long GetNextNameValueEX(HKEY root, const char* key_path, char* name, char* data);

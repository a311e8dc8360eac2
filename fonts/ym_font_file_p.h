#pragma once
// Opening a font file of the fonts folder (private to fonts/).
//
// The path is the resource record's fonts folder followed by the name as given; when
// that does not open, the name upper-cased, then lower-cased, is tried; when none of the
// three opens, the folder's listing is searched for a file whose name equals the name
// without regard to case (ASCII letters outside two-byte GBK characters). Font files
// come from systems whose file names ignore case, while this file system tells case
// apart; the folder itself is never changed. The listing is read once per folder and
// kept until the folder changes (its modification time) or a name is not found in it.
// Answers an open binary stream (the caller closes it) or null; the path tried first is
// left in tried_path when given.

#include <cstdio>
#include <string>

FILE* ym_open_font_file(const char* name, std::string* tried_path = nullptr);

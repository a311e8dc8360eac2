#include "text/ym_text_style.h"

YM_Text_Style::YM_Text_Style() : name_("*no name") {}

YM_Text_Style::YM_Text_Style(const char* name) : name_(name) {}

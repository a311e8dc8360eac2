#include "text/ym_text_style.h"

#include "core/ym_services_p.h"

YM_Text_Style::YM_Text_Style() : name_("*no name") {}

YM_Text_Style::YM_Text_Style(const char* name) : name_(name) {}

// ---- the text-style operations the drawing (core/) calls through YM_Text_Style_Services

namespace {

constexpr YM_Text_Style_Services kTextStyleServices{
    [](YM_Object* obj) { return static_cast<YM_Text_Style*>(obj); },
    [](const YM_Text_Style* style) -> const YM_String& { return style->name(); },
};

// Fills in the table while the library loads.
struct Text_Style_Registrar {
  Text_Style_Registrar() { ym_register_text_style_services(kTextStyleServices); }
};
const Text_Style_Registrar text_style_registrar;

}  // namespace

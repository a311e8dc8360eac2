/*
 * Keeps one process-wide table of function pointers for each service group. Registration copies
 * the caller's whole struct, so a repeated call replaces every field, and references handed out
 * earlier by the getters see the new pointers.
 */
#include "core/ym_services_p.h"

namespace {

constinit YM_Entity_Services g_entity_services{};
constinit YM_Text_Style_Services g_text_style_services{};
constinit YM_Font_Services g_font_services{};

}  // namespace

const YM_Entity_Services& ym_entity_services() {
  return g_entity_services;
}
const YM_Text_Style_Services& ym_text_style_services() {
  return g_text_style_services;
}
const YM_Font_Services& ym_font_services() {
  return g_font_services;
}

void ym_register_entity_services(const YM_Entity_Services& s) {
  g_entity_services = s;
}
void ym_register_text_style_services(const YM_Text_Style_Services& s) {
  g_text_style_services = s;
}
void ym_register_font_services(const YM_Font_Services& s) {
  g_font_services = s;
}

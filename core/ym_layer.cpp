/*
 * Constructs layer records and looks up a layer's name by property code.
 */
#include "core/ym_layer.h"

#include "core/ym_globals.h"
#include "core/ym_property_codes.h"

YM_Layer::YM_Layer() : name_(g_default_layer_name), flags_(kVisible) {}

YM_Layer::YM_Layer(const YM_String& name) : name_(name) {}

YM_Layer::~YM_Layer() = default;

const char* YM_Layer::get_string(int code) {
  // A UTF-16 name also gives null, just like an unknown code.
  if (code == ym_layer_code::kName) return name_.ascii();
  return nullptr;
}

YM_Layer_Name::~YM_Layer_Name() = default;

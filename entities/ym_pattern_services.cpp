/*
 * Holds the single pattern function table; registering replaces it whole, and readers share one
 * reference.
 */
#include "entities/ym_pattern_services_p.h"

namespace {

constinit YM_Pattern_Services g_pattern_services{};

}  // namespace

const YM_Pattern_Services& ym_pattern_services() {
  return g_pattern_services;
}

void ym_register_pattern_services(const YM_Pattern_Services& s) {
  g_pattern_services = s;
}

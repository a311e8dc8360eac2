// Lends the hatch pattern type to the entity folder (groups own one) through
// YM_Pattern_Services, filled in while the library loads.

#include "entities/ym_pattern_services_p.h"
#include "hatch/ym_hatch_type.h"

namespace {

constexpr YM_Pattern_Services kPatternServices{
    []() -> YM_Hatch_Type* { return new YM_Hatch_Type(); },
    [](YM_Hatch_Type* t) { delete t; },
    [](const YM_Hatch_Type* t) { return t->scale(); },
    [](YM_Hatch_Type* t, double s) { t->scale(s); },
    [](const YM_Hatch_Type* t) { return t->angle(); },
    [](YM_Hatch_Type* t, double a) { t->angle(a); },
};

struct Registrar {
  Registrar() { ym_register_pattern_services(kPatternServices); }
};
const Registrar registrar;

}  // namespace

#pragma once
// Hatch pattern types as the entity folder sees them.
//
// A group owns a hatch pattern type (YM_Hatch_Type), whose class lives in hatch/, a
// folder above this one. The group never includes hatch/: it makes, destroys and adjusts
// its pattern type through this table, which hatch/ fills in once while the library loads
// (a registrar object there). The table is constant-initialised, so it is in place before
// any engine object exists. Until it is filled in every field is null and a group simply
// has no pattern type (get_hatchtype() answers null).

class YM_Hatch_Type;

struct YM_Pattern_Services {
  // A new default pattern type (owned by the caller), or null.
  YM_Hatch_Type* (*make)() = nullptr;
  void (*destroy)(YM_Hatch_Type* type) = nullptr;
  double (*scale)(const YM_Hatch_Type* type) = nullptr;
  void (*set_scale)(YM_Hatch_Type* type, double scale) = nullptr;
  double (*angle)(const YM_Hatch_Type* type) = nullptr;
  void (*set_angle)(YM_Hatch_Type* type, double angle) = nullptr;
};

const YM_Pattern_Services& ym_pattern_services();
// Called by the registrar in hatch/.
void ym_register_pattern_services(const YM_Pattern_Services& s);

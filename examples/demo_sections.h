#pragma once
// Sections of the demo drawing. Each area of the engine shows its kinds in a file of its
// own, examples/demo_<area>.cpp, which registers one or more sections at start-up:
//
//   static const bool registered = demo_register({"circles and arcs", 20, &build});
//
// The demo gives every section a cell of kDemoCellWidth x kDemoCellHeight drawing units
// (y up), laid out in a grid of four columns around the line showcase in the order of
// `order`, draws the
// cell's frame and calls `build` with the drawing and the cell. A section adds its
// entities to the drawing itself (built, with their attributes set).

#include <vector>

#include "api/ym_api.h"

class YM_Drawing;

constexpr double kDemoCellWidth = 300;
constexpr double kDemoCellHeight = 200;

struct Demo_Section {
  const char* title;  // what the cell shows
  int order;          // cells are laid out by ascending order
  void (*build)(YM_Drawing& drawing, const Gx_Rect& cell);
};

// Adds a section; answers true so that it can initialise a static.
bool demo_register(const Demo_Section& section);
// Every registered section, by ascending order (stable for equal orders).
std::vector<Demo_Section> demo_sections();

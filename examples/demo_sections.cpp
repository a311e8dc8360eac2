#include "examples/demo_sections.h"

#include <algorithm>

namespace {
// Function-local so that registrations from other files' statics find it constructed.
std::vector<Demo_Section>& registry() {
  static std::vector<Demo_Section> sections;
  return sections;
}
}  // namespace

bool demo_register(const Demo_Section& section) {
  registry().push_back(section);
  return true;
}

std::vector<Demo_Section> demo_sections() {
  std::vector<Demo_Section> out = registry();
  std::stable_sort(out.begin(), out.end(),
                   [](const Demo_Section& a, const Demo_Section& b) { return a.order < b.order; });
  return out;
}

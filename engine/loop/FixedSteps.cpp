/*
 * Keeps one shared list of named systems and runs their callbacks in list order; a name occurs at
 * most once, because Add overwrites a match in its slot.
 */
#include "engine/loop/FixedSteps.h"

#include <vector>

namespace engine {

namespace {
std::vector<FixedStepSystem>& Systems() {
  static std::vector<FixedStepSystem> systems;
  return systems;
}
}  // namespace

void FixedSteps::Add(FixedStepSystem system) {
  for (FixedStepSystem& s : Systems())
    if (s.name == system.name) {
      s = std::move(system);
      return;
    }
  Systems().push_back(std::move(system));
}

bool FixedSteps::Has(const std::string& name) {
  for (const FixedStepSystem& s : Systems())
    if (s.name == name) return true;
  return false;
}

// Every system needs a step callback, as calling an empty one throws; clear is optional.
void FixedSteps::StepAll() {
  for (FixedStepSystem& s : Systems()) s.step();
}

void FixedSteps::ClearAll() {
  for (FixedStepSystem& s : Systems())
    if (s.clear) s.clear();
}

}  // namespace engine

#pragma once
#include <functional>
#include <string>

namespace engine {

// A system stepped at every fixed step, after FixedUpdate and the fixed-step routines, in the order
// registered: the trigger contact pass is one, a rigid-body world another. `clear` forgets what it
// holds when a scene is loaded and when the engine is reset.
struct FixedStepSystem {
  std::string name;
  std::function<void()> step;
  std::function<void()> clear;
};

// The systems of the fixed step. Kept here, below the frame loop, so that a system registers itself
// without knowing the loop that steps it.
class FixedSteps {
 public:
  // Adds a system, or replaces the one of the same name in its place.
  static void Add(FixedStepSystem system);
  static bool Has(const std::string& name);
  static void StepAll();
  static void ClearAll();
};

}  // namespace engine

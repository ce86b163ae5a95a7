#pragma once
// A label that counts to a new value one step a frame (the currency counters after a purchase).
// Step: 1 for a change below 100, otherwise a hundredth of it (whole units); the count ends on
// the exact target. A change of 0 or less shows the target at once.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

class CountUp : public Component {
 public:
  Handle<Label> label;

  // The step a count of `amount` moves by each frame.
  static int StepFor(int amount) { return amount < 100 ? 1 : amount / 100; }

  // Counts the label from `from` to `to`; `amount` is the size of the change that sets the step.
  void Count(int from, int to, int amount);
  bool counting() const { return counting_; }
  int shown() const { return shown_; }

  void Update() override;

 private:
  void Show(int value);
  int shown_ = 0, target_ = 0, step_ = 1;
  bool counting_ = false;
};

}  // namespace engine::ui

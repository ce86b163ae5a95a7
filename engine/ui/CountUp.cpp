/*
 * Counts a label's number to a target by a fixed step: Count sets up the run, Update advances it,
 * and Show keeps shown_ and the label's text the same.
 */
#include "engine/ui/CountUp.h"

#include <string>

namespace engine::ui {

void CountUp::Show(int value) {
  shown_ = value;
  if (Label* l = label.get()) l->SetText(std::to_string(value));
}

void CountUp::Count(int from, int to, int amount) {
  if (amount <= 0 || from == to) {
    counting_ = false;
    Show(to);
    return;
  }
  step_ = StepFor(amount);
  target_ = to;
  shown_ = from;
  counting_ = true;
}

void CountUp::Update() {
  if (!counting_) return;
  const int next = shown_ < target_ ? shown_ + step_ : shown_ - step_;
  // An overshoot counts as arrival: 99 with step 2 and target 100 gives 101, so 100 is shown.
  const bool reached = shown_ < target_ ? next >= target_ : next <= target_;
  if (reached) {
    counting_ = false;
    Show(target_);
    return;
  }
  Show(next);
}

}  // namespace engine::ui

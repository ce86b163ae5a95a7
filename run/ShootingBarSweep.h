#pragma once
// The sweep of the shooting bar's handle: back and forth across the bar, faster at the higher
// "Level" of the bar's animator. It runs on real time, so the slow motion of the penalty area and
// of the tackle slows the world, not the handle.
#include <vector>

#include "engine/render/Animator.h"
#include "engine/scene/Component.h"

class ShootingBarSweep : public engine::Component {
 public:
  engine::Handle<engine::Animator> levelSource;  // the bar's animator ("Level" 0, 1, 2)
  float halfRange = 250;                         // bar units each side of the centre
  std::vector<float> crossingSeconds{1.1f, 0.85f, 0.65f};  // one end to the other, by level
  float phase = 0;  // 0..2: 0 left end, 1 right end, back to the left at 2

  void Update() override;
  // Handle x for a phase (a triangle wave over the bar).
  float PositionAt(float p) const;
  float CrossingSeconds() const;
};

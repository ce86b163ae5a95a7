/*
 * Moves the handle by advancing a phase in real time and mapping it to a position on the bar.
 */
#include "run/ShootingBarSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

float ShootingBarSweep::CrossingSeconds() const {
  if (crossingSeconds.empty()) return 1;
  int level = 0;
  if (Animator* a = levelSource.get()) level = a->GetInteger("Level");
  level = std::clamp(level, 0, static_cast<int>(crossingSeconds.size()) - 1);
  const float s = crossingSeconds[level];
  return s > 0 ? s : 1;
}

float ShootingBarSweep::PositionAt(float p) const {
  // Phase 1.5 folds to 0.5, the centre, on the way back.
  const float t = p <= 1 ? p : 2 - p;  // 0..1..0
  return -halfRange + 2 * halfRange * t;
}

void ShootingBarSweep::Update() {
  // One phase unit is one crossing, so a level change alters the pace without making the handle
  // jump.
  phase = std::fmod(phase + Time::unscaledDeltaTime / CrossingSeconds(), 2.0f);
  transform().localPosition.x = PositionAt(phase);
}

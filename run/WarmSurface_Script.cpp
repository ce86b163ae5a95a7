/*
 * Picks a random animation variation at start and, if asked, repeatedly matches the animator's
 * pace to the run's speed.
 */
#include "run/WarmSurface_Script.h"

#include "engine/platform/Random.h"
#include "run/GameLogic.h"

using namespace engine;

void WarmSurface_Script::Start() {
  if (hasAnimVariation)
    if (Animator* a = anim.get()) a->SetInteger("Variation", Random::Range(1, animationCount + 1));
  if (animSpeedControl)
    InvokeRepeating("AnimationSpeedControl", [this] { AnimationSpeedControl(); }, 0.5f, 0.5f);
}

void WarmSurface_Script::AnimationSpeedControl() {
  GameLogic* gl = GameLogic::instance;
  Animator* a = anim.get();
  if (!gl || !a) return;
  // From 19 upward no branch applies, so the animator keeps its last speed.
  const float v = gl->generalSpeed;
  if (v < 12.5f)
    a->speed = 1.2f;
  else if (v < 16)
    a->speed = 1.1f;
  else if (v < 19)
    a->speed = 1.0f;
}

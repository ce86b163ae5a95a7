/*
 * Passes the full-turn or swing choice to the animator once, at start.
 */
#include "run/RotatingObs_Script.h"

using namespace engine;

void RotatingObs_Script::Start() {
  if (Animator* a = animator.get()) a->SetBool("FullRot", fullRotation);
}

/*
 * Scrolls a background layer each frame and can ease its height after the camera; Start records
 * the position that both the height and the wrap refer to.
 */
#include "run/ParalexLayers_Script.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"

using namespace engine;

void ParalexLayers_Script::Start() { startingPos = transform().localPosition; }

void ParalexLayers_Script::Update() {
  GameLogic* gl = GameLogic::instance;
  Transform& t = transform();
  // Speeds of 10 and 2 with a divisor of 4 give 3 units per second.
  mSpeed = gl ? (gl->generalSpeed + gl->dashSpeed) / moveSpeed : 0;
  if (GameObject* c = cam.get()) heightDifference = c->transform().position() * (1.0f / distance);
  if (yAxisAdjust) {
    const float target = startingPos.y + heightDifference.y;
    // The limit of 1 keeps a long frame from overshooting the target.
    const float f = std::clamp(adjustSpeed * Time::deltaTime, 0.0f, 1.0f);
    t.localPosition.y += (target - t.localPosition.y) * f;
  }
  t.localPosition.x -= mSpeed * Time::deltaTime;
  if (loop && t.localPosition.x < -16) t.localPosition.x = startingPos.x;
}

/*
 * Moves the camera's y each frame by a share of the distance left to a height in cameraPos_Y; x
 * and z stay as they are.
 */
#include "run/Camera_Script.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"

using namespace engine;

void Camera_Script::Update() {
  GameLogic* gl = GameLogic::instance;
  // Entry 3, the goal view, also serves when there is no GameLogic.
  int index = 3;
  if (followTarget && gl) index = std::clamp(gl->activeLane, 0, 2);
  Transform& t = transform();
  // Capped at 1 so a long frame lands on the target instead of passing it. At speed 3 and 0.02 s
  // the share is 0.06.
  const float f = std::clamp(speed * Time::deltaTime, 0.0f, 1.0f);
  Vec3 p = t.position();
  p.y += (cameraPos_Y[index] - p.y) * f;
  t.SetPosition(p);
}

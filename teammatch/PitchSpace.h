#pragma once
// The match stands on a pitch of x (along, the player's gate at -x) and z (across), with y the
// height above the grass. The screen is a top view: pitch x is screen x, pitch z is screen y, and
// a ball in the air is drawn raised by part of its height while its shadow stays on the grass.
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace teammatch {

constexpr float kHeightOnScreen = 0.5f;  // screen units a ball is drawn raised per unit of height

inline engine::Vec3 PitchOf(const engine::GameObject* g) {
  const engine::Vec3 p = g->transform().position();
  return {p.x, 0, p.y};
}
inline void PlaceOnPitch(engine::GameObject* g, engine::Vec3 pitch) {
  const float depth = g->transform().position().z;
  g->transform().SetPosition({pitch.x, pitch.z + pitch.y * kHeightOnScreen, depth});
}
// Distance on the grass (heights left out: players stand at 0).
inline float GroundDistance(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
// One straight step from `from` toward `to` of at most `step`, never past it.
inline engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float step) {
  const engine::Vec3 d = to - from;
  const float len = d.Length();
  if (len <= step || len <= 0) return to;
  return from + d * (step / len);
}

}  // namespace teammatch

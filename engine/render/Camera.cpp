/*
 * Maps between world units and screen pixels for an orthographic view and adds a fading shake to
 * what is drawn. ShakeOnce queues a shake; LateUpdate ages the queue, sums its noise into one
 * offset and one rotation, then drops finished entries. Both conversions go through
 * renderPosition, so they follow the shaken picture.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Smooth value noise in [-1, 1].
float Noise(float x) {
  auto hash = [](int i) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h & 0xffff) / 32767.5f - 1.0f;
  };
  int i = static_cast<int>(std::floor(x));
  float f = x - i;
  // Eases between lattice values with zero slope at both ends, so the motion has no kinks: f =
  // 0.25 gives u = 0.15625.
  float u = f * f * (3 - 2 * f);
  return hash(i) * (1 - u) + hash(i + 1) * u;
}
}  // namespace

void Camera::Awake() {
  if (!main) main = this;
}
void Camera::OnDestroy() {
  if (main == this) main = nullptr;
}

float Camera::aspect() const { return Screen::aspect(); }

Vec3 Camera::renderPosition() const { return transform().position() + shakeOffset_; }

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec3 c = renderPosition();
  // Pixels per unit come from the height alone and serve both axes: 592 pixels at size 5 give 592
  // / 10 = 59.2.
  float ppu = Screen::height / (2 * orthographicSize);
  return {(w.x - c.x) * ppu + Screen::width / 2.0f, (w.y - c.y) * ppu + Screen::height / 2.0f};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 s) const {
  Vec3 c = renderPosition();
  float ppu = Screen::height / (2 * orthographicSize);
  return {(s.x - Screen::width / 2.0f) / ppu + c.x, (s.y - Screen::height / 2.0f) / ppu + c.y, 0};
}

int Camera::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  ShakeInstance s{magnitude, roughness, std::max(fadeInTime, 0.0f), std::max(fadeOutTime, 0.0f)};
  // A separate seed per shake keeps shakes started together from moving in step.
  s.seed = static_cast<float>(nextSeed_++) * 17.31f;
  shakes_.push_back(s);
  return static_cast<int>(shakes_.size());
}

void Camera::LateUpdate() {
  shakeOffset_ = {};
  shakeRotation_ = 0;
  float dt = Time::deltaTime;
  for (auto& s : shakes_) {
    s.age += dt;
    float amount;
    if (s.age < s.fadeIn)
      amount = s.fadeIn > 0 ? s.age / s.fadeIn : 1;
    else
      amount = s.fadeOut > 0 ? 1 - (s.age - s.fadeIn) / s.fadeOut : 0;
    // With fades of 0.1 and 0.5 s, age 0.35 gives 1 - 0.25 / 0.5 = 0.5. A frame that oversteps the
    // end goes negative and is held at 0.
    amount = std::clamp(amount, 0.0f, 1.0f);
    float t = s.age * s.roughness;
    float m = s.magnitude * amount;
    shakeOffset_ += Vec3{Noise(t + s.seed) * m * positionInfluence.x,
                         Noise(t + s.seed + 31.7f) * m * positionInfluence.y, 0};
    shakeRotation_ += Noise(t + s.seed + 63.1f) * m * rotationInfluence;
  }
  shakes_.erase(std::remove_if(shakes_.begin(), shakes_.end(),
                               [](const ShakeInstance& s) { return s.age >= s.fadeIn + s.fadeOut; }),
                shakes_.end());
}

}  // namespace engine

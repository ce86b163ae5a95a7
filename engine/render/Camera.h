#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Orthographic camera: sees orthographicSize world units above and below its centre, and
// orthographicSize * aspect to each side. Shakes add an offset on top of its position.
class Camera : public Component {
 public:
  static inline Camera* main = nullptr;
  float orthographicSize = 5;
  engine::Color backgroundColor{0.2f, 0.45f, 0.25f, 1};

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  float aspect() const;
  float halfWidth() const { return orthographicSize * aspect(); }
  Vec3 renderPosition() const;  // position plus the shake
  float renderRotationZ() const { return shakeRotation_; }
  Vec2 WorldToScreenPoint(Vec3 world) const;  // pixels, origin bottom-left
  Vec3 ScreenToWorldPoint(Vec2 screen) const;

  // Additive shake: magnitude in world units, roughness in cycles per second, fades in seconds.
  struct ShakeInstance {
    float magnitude, roughness, fadeIn, fadeOut;
    float age = 0;
    float seed = 0;
    bool sustain = false;
  };
  int ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  void StopShakes() { shakes_.clear(); shakeOffset_ = {}; shakeRotation_ = 0; }
  size_t ActiveShakes() const { return shakes_.size(); }
  Vec3 shakeOffset() const { return shakeOffset_; }
  Vec3 positionInfluence{0.15f, 0.15f, 0};
  float rotationInfluence = 1;

 private:
  std::vector<ShakeInstance> shakes_;
  Vec3 shakeOffset_{};
  float shakeRotation_ = 0;
  int nextSeed_ = 1;
};

}  // namespace engine

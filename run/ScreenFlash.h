#pragma once
// Plays the flash image's two clips without art: on the animator's "Flash" state the image fades
// from full alpha to clear, on "HalfFlash" from half alpha; at rest it is clear.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class ScreenFlash : public engine::Component {
 public:
  float flashLength = 0.3f;
  float halfFlashLength = 0.25f;
  void LateUpdate() override;

 private:
  // Found once; looked for again only while missing.
  engine::Handle<engine::Animator> animator_;
  engine::Handle<engine::Image> image_;
};

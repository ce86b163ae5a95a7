#pragma once
// Warm ground of the snowy field: a random animation variation and an animation that runs faster
// while the run is slow.
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"

class WarmSurface_Script : public engine::Component {
 public:
  bool hasAnimVariation = false;  // scene
  int animationCount = 1;         // scene
  bool animSpeedControl = false;  // scene
  engine::Handle<engine::Animator> anim;

  void Start() override;
  void AnimationSpeedControl();
};

#pragma once
// A rotating obstacle: its animator turns fully or swings.
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"

class RotatingObs_Script : public engine::Component {
 public:
  engine::Handle<engine::Animator> animator;
  bool fullRotation = false;
  void Start() override;
};

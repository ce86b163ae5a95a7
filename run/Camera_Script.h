#pragma once
// The camera's lane-following height: eases toward the active lane's height, or toward the goal
// view height while `followTarget` is off.
#include <array>

#include "engine/scene/Component.h"

class Camera_Script : public engine::Component {
 public:
  bool followTarget = true;
  std::array<float, 4> cameraPos_Y{1.2f, 0.9f, 0.6f, 0.9f};  // lanes 0-2, then the goal view
  float speed = 3;

  void Update() override;
};

#pragma once
// A background layer: scrolls at the run speed divided by `moveSpeed`, follows the camera's
// height, and jumps back to its starting x once past x = -16 (dropping the overshoot).
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class ParalexLayers_Script : public engine::Component {
 public:
  bool yAxisAdjust = false;
  bool loop = true;
  engine::Handle<engine::GameObject> cam;
  float adjustSpeed = 2;
  float moveSpeed = 4;
  float distance = 10;

  engine::Vec3 heightDifference{};
  float mSpeed = 0;
  engine::Vec3 startingPos{};

  void Start() override;
  void Update() override;
};

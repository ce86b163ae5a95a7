#pragma once
// Counts an obstacle jumped over (`above`) or slid under for the missions. Its hit box is live
// while the footballer jumps or slides, and it counts once.

#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"

class JumpSlideDetector_Script : public engine::Component {
 public:
  int laneID = 0;
  bool above = true;  // true: jumps over, false: slides under
  engine::Handle<engine::BoxCollider2D> boxCol;
  bool counted = false;

  void Start() override;
  // Runs after the obstacle's lane switching (children update after their parents).
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  // The hit box follows the jump or slide state.
  void StateObserver();
};

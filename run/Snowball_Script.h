#pragma once
// SEAM (snowy zone issues): the snowball and the snowy zone's state read by the body, the player
// and the gate. The zone itself comes with those issues.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

class Snowball_Script : public engine::Component {
 public:
  std::vector<bool> forbiddenLanes = std::vector<bool>(3, false);  // lanes set burning
  int difficultyLevel = 0;                                          // 0 until the first zone
  std::vector<float> targetSize = {1.0f, 1.0f, 1.0f};
  bool minigameResult = false;

  void UpdateSortingOrder();
  void ShowMinigameStuff();
  engine::Routine MinigameResult(bool result);
};

#pragma once
// The snowball and the snowy zone's state read by the body, the player and the gate. The zone's
// own play (the snowball run, the finish line and its mini-game, the polar bear) is not in this
// build: its entry points log and return.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"

class Snowball_Script : public engine::Component {
 public:
  std::vector<bool> forbiddenLanes = std::vector<bool>(3, false);  // lanes set burning
  int difficultyLevel = 0;                                          // 0 until the first zone
  std::vector<float> targetSize = {1.0f, 1.0f, 1.0f};
  bool minigameResult = false;
  bool snowballImmune = false;  // warm ground and flames do not melt the ball
  engine::Handle<engine::ParticleEffect> snowTrail;
  // What one hit on the polar bear pays (the prompt shows it).
  int bearCoinReward = 0, bearGemReward = 0, bearTokenReward = 0, bearTicketReward = 0;

  void UpdateSortingOrder();
  void ShowMinigameStuff();
  engine::Routine MinigameResult(bool result);
};

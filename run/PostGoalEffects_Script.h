#pragma once
// Goal feedback of the run: the goal and fail animations, the firework of each goal, and the
// talent rewards shown on a badge (coins or score for a goal, coins for a ball won back).
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class PostGoalEffects_Script : public engine::Component {
 public:
  engine::Handle<engine::Animator> uiAnimator;    // integer "Variant", triggers "Goal" and "Fail"
  int testNumber = 1;                             // scene: goal count of the N test key
  std::vector<engine::Prefab> postGoalFireworks;  // scene: 3 firework templates
  engine::Handle<engine::GameObject> spawnedFX;   // the firework in flight
  engine::Handle<engine::GameObject> talentGoalReward, talentCoinIcon, talentScoreIcon;
  engine::Handle<engine::Label> talentRewardAmount;

  void Start() override;
  void Update() override;

  // A goal of the ball phase, with the run's goal count.
  void SpawnPostGoalFX(int amnt);
  void FailedShotUIFX();
  void BonusCoinForRetrievingBall();

 private:
  engine::Routine FireworkRoutine(int amnt);
  engine::Routine MoveFirework(engine::Handle<engine::GameObject> fx);
  engine::Routine TalentReward(int coins, float score);
};

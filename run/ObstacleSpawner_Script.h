#pragma once
// SEAM (track spawner issue): the spawner. The run core tells it when a difficulty level is
// reached; obstacles, coins, boosters and key items come with that issue. Templates it places are
// described in data/run/templates.json and built by RunTemplates.
#include "engine/scene/Component.h"

class ObstacleSpawner_Script : public engine::Component {
 public:
  bool difficultyIncreaseAllowed = false;  // set by the tutorial check
  int obstacleIndexMin = 0;
  int obstacleIndexMax = 1;
  float keyItemTimer = 0;

  // A difficulty level was reached: widen the obstacle range.
  void ObstacleDifficultyLevel();
};

#pragma once
// The track spawner: fills the three lanes with obstacles (in the snowy field also cold and warm
// ground), coin batches, power-up boosters, the key items that open the ball phase or the snowy
// zone, rivals that run in with the ball and sliding rivals announced by danger signs.
//
// Its timers run every frame; the run controller owns the tuning it reads at each decision
// (spawn time, chances, the tutorial's control level, the ball and key state).

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/World.h"

class Snowball_Script;

class ObstacleSpawner_Script : public engine::Component {
 public:
  static constexpr float kRivalEntryX = -14;         // rivals come in from behind the player
  static constexpr int kSingleLaneAttackBelow = 55;  // a draw 0..100 below this: one lane
  static constexpr float kAttackCooldown = 2;
  static constexpr float kKeyBypassTime = 4;  // key B

  // Scene values.
  int flameHolesChance = 40;
  int snowyCredit = 1;
  int snowballChance = 30;
  engine::Handle<Snowball_Script> snowScript;
  std::vector<engine::Prefab> coinBatches;
  int coldSurfChance = 30;
  int warmSurfChance = 65;
  std::vector<int> dangerSignsRepeats{2, 3};
  std::vector<float> dangerSignsDuration{0.4f, 0.5f};
  std::vector<engine::Handle<engine::GameObject>> dangerSigns;  // one per lane
  std::vector<engine::Prefab> obstacles;  // stadium; the range grows from index 0
  std::vector<engine::Prefab> snowyFieldObstacles;
  std::vector<engine::Prefab> coldSurfaces;
  std::vector<engine::Prefab> warmSurfaces;  // 0 plain, 1 and 2 with flame holes
  std::vector<engine::Prefab> keyItems;      // 0 the ball, 1 the snowy key item
  engine::Prefab rivalPrefab;
  std::vector<engine::Prefab> boosters;
  float threeObsDelay = 0.4f;                        // pause after index 2 in a three-lane wave
  std::vector<int> rivalChance{2, 3, 4, 5};          // by run goals 0, 1, 2, 3+
  std::vector<int> matchEventRivalChance{5, 8, 10};  // by goals 0, 1, 2+
  std::vector<int> slidingRivalChance{0, 5, 8, 10};
  std::vector<int> matchEventSlidingRivalChance{5, 8, 10};

  // Run state.
  int flameHolesDice = 0;
  int groupId = 0;
  std::string selectedKey;
  int laneID = 1;
  std::vector<engine::Vec3> spawnPoints{{30, 0, 0}, {30, 0, 0}, {30, 0, 0}};
  float timer = 0, keyItemTimer = 0, boosterTimer = 0;
  int boosterChance = 0, keyChance = 0;
  bool rivalPresent = false;
  int obstacleSpawnMethod = 1;
  int obstacleIndexMin = 0, obstacleIndexMax = 1;
  int randomObsID = 0;
  bool difficultyIncreaseAllowed = false;

  // What the later parts of the run attach to the pieces this spawner places. Each is called right
  // after the piece is placed, before it starts.
  // A rival placed with the ball (`withBall`) or as a sliding rival.
  std::function<void(engine::GameObject* rival, bool withBall, bool sliding)> onRivalPlaced;
  // A cold ground piece and the lane it was placed for.
  std::function<void(engine::GameObject* piece, int lane)> onColdSurfacePlaced;
  // The lanes visited so far, for spawn method 4 (the tutorial keeps them).
  std::vector<bool>* lanesAlreadyVisited = nullptr;

  void Start() override;
  void Update() override;

  void SpawnObstacle();
  void KeyDiceRoll();
  void BoosterDiceRoll();
  void SpawnObstacleOrPowerupOrSlidingrivel();
  void SpawnKeyItem();
  void SpawnBallKeyItem();
  void SpawnSnowballKeyItem();
  engine::Routine SpawnObstacles();
  engine::Routine SpawnSlidingRival();
  void FabricateObstacles(bool random, bool limitedRandom, int lane, int obsID);
  void SpawnOnNonActiveLane();
  void SpawnOnNotVisitedLane();
  void ObstacleDifficultyLevel();
  void RivalWithBallDiffLevel();

  // Places a template at the spawn point of `lane` with its layer lane set to `layerLane`.
  engine::GameObject* PlaceInLane(const engine::Prefab& prefab, int lane, int layerLane);
  engine::GameObject* PlaceInLane(const engine::Prefab& prefab, int lane) {
    return PlaceInLane(prefab, lane, lane);
  }

 private:
  engine::GameObject* PlaceRival(int lane, bool withBall, bool sliding);
  bool InSnowyField() const;
  std::vector<bool> ownVisited_ = std::vector<bool>(3, false);
};

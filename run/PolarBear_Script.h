#pragma once
// The polar bear in its vehicle (one at a time, placed by the snowball at half time of a snowy
// zone of level 2 or 3): its own placements in the lanes, the flame throwers with their warning,
// its clock, the hits of the snowball's bombs with their rewards, and its defeat or departure.
#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/World.h"

class Snowball_Script;

class PolarBear_Script : public engine::Component {
 public:
  engine::Handle<Snowball_Script> snowballScript;
  bool active = false;
  int health = 1;
  int hits = 0;
  float bearTime = 0;
  bool bearTimerActive = false;
  float spawnTimer = 1.5f, spawnTime = 1.4f;  // scene
  int powerupChance = 8, obsChance = 45, coldSurfChance = 70, warmSurfChance = 95;  // scene
  int thrdLnRwrdChnc = 40;                                                          // scene
  int spawnTypeChance = 0, rwrdChnc = 0;
  std::vector<engine::Prefab> obsPrefabs;  // scene: 0 the ice cube
  std::vector<engine::Prefab> coldSurfaces, warmSurfaces, powerupPefabs;  // scene
  float spawnPointX = 4;                                                  // scene
  std::array<engine::Vec3, 3> spawnPoints{};
  int obsID = 0, secondObsID = 0, thirdObsID = 0;
  int laneID = 0, secondLaneID = 0, thirdLaneID = 0;
  bool iceCubeAllowed = false, iceCubeTimerAllowed = false;
  float iceTimer = 0;
  float iceCubeSpeed = 1;  // scene
  bool throwersAvailable = false, throwersActive = false;
  float thrwSwitchClock = 0, thrwTimeMin = 3, thrwTimeMax = 5;  // scene: range
  float flamesClock = 0, flamesTimeMin = 4, flamesTimeMax = 6;  // scene: range
  bool doubleFlames = false;
  int doubleFlameChance = 0;
  std::vector<engine::Handle<engine::GameObject>> flameThrowers;            // per lane
  std::vector<engine::Handle<engine::ParticleEffect>> flmThrwParticles;     // per lane
  std::vector<engine::Handle<engine::GameObject>> flamesAlerts;             // per lane
  engine::Handle<engine::GameObject> flamesSFX;
  float customIceEffect = 1, customFireEffect = 1.5f;  // scene
  float previousIceEffect = 1, previousFireEffect = 1;
  engine::Handle<engine::Animator> vehicleAnim, bearAnim;
  engine::Prefab explosion;  // scene
  engine::Vec3 finalDestination{20, -0.8f, 0};

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetSpawnPoints();
  void SetBearHealth();
  engine::Routine SpawnObstacles();
  void SpawnPowerup();
  void SpawnObstacle();
  void SpawnColdSurface();
  void SpawnWarmSurface();
  void SingleLaneWarmSurface();
  void TwoLanesWarmSurface();
  // A random lane that does not burn into `laneID`; false (the placement is skipped) when every
  // lane burns.
  bool ChooseingCleanLane();
  void AppearEffect(engine::GameObject* obj, float duration, int type);
  engine::Routine SwitchThrowersOn();
  engine::Routine TurnThrowersOff();
  engine::Routine GetHit(engine::Vec3 at);
  void HitReward();
  engine::Routine Death();
  engine::Routine GoingAway();
  engine::Routine IceCubePermission();

  // The full time of this bear's level (for the log of how long it stayed).
  float fullTime = 0;

 private:
  engine::Routine Leave(bool defeated);
  engine::GameObject* Place(const engine::Prefab& prefab, int lane);
  int PickObstacle();  // an index into obsPrefabs by the ice-cube rule
  void PlaceObstacle(int lane, int id);
  bool Burning(int lane) const;
  bool defeatCounted_ = false;
};

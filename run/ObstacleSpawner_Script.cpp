/*
 * Decides when and where obstacles, boosters, key items and rivals enter the run. Update counts
 * down to SpawnObstacle, which picks a lane by `obstacleSpawnMethod` and then what to put there;
 * separate timers roll `keyChance` and `boosterChance`, which wait in those fields until a spawn
 * turn spends them. Pieces are placed through PlaceInLane and rivals through PlaceRival. Waves and
 * sliding attacks are coroutines that run over several frames, and `rivalPresent` keeps a second
 * attack from starting during the first. Start has to run before any spawn, as it fills the spawn
 * points and timers.
 */
#include "run/ObstacleSpawner_Script.h"
#include "run/RunShared.h"

#include <algorithm>
#include <string>

#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "run/CoinBatchScript.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/Penalty_Script.h"
#include "run/RunEconomyHelpers.h"
#include "run/Snowball_Script.h"

using engine::GameObject;
using engine::Prefab;
using engine::Random;
using runeco::Ptr;
using runeco::RollInclusive;

using runshared::GL;

namespace {

// An entry of a scene table, or `fallback` when the table is too short.
template <class T>
T Entry(const std::vector<T>& table, int index, T fallback) {
  if (index < 0 || index >= static_cast<int>(table.size())) return fallback;
  return table[index];
}

const Prefab* RandomOf(const std::vector<Prefab>& list) {
  if (list.empty()) return nullptr;
  return &list[Random::Range(0, static_cast<int>(list.size()))];
}

bool IsEvent(const char* name) {
  const auto& e = SaveSystem::saveData->activeEventName;
  return e && *e == name;
}

}  // namespace

bool ObstacleSpawner_Script::InSnowyField() const {
  GameLogic* gl = GL();
  return gl && gl->keyId == "Snowball";
}

void ObstacleSpawner_Script::Start() {
  GameLogic* gl = GL();
  if (gl) {
    for (int i = 0; i < 3 && i < static_cast<int>(gl->lanesPos.size()); ++i) {
      if (static_cast<int>(spawnPoints.size()) <= i) spawnPoints.push_back({30, 0, 0});
      spawnPoints[i].y = gl->lanesPos[i].y;
    }
    // Each lane's danger sign stands on that lane's row.
    for (int i = 0; i < 3 && i < static_cast<int>(dangerSigns.size()); ++i)
      if (auto* sign = dangerSigns[i].get()) {
        engine::Vec3 p = sign->transform().position();
        sign->transform().SetPosition({p.x, spawnPoints[i].y + 1.0f, p.z});
      }
    // Both timers start full, so the first obstacle waits one whole interval, whereas the booster
    // timer starts at 0 and rolls on the first playing frame.
    timer = gl->obstacleSpawnTime;
    keyItemTimer = gl->keySpawnTime;
    gl->obsSpawnerScript = this;
  }
  boosterTimer = 0;
  InvokeRepeating(
      "RivalWithBallDiffLevel", [this] { RivalWithBallDiffLevel(); }, 1, 1);
}

void ObstacleSpawner_Script::Update() {
  GameLogic* gl = GL();
  if (!gl) return;
  // This timer also runs outside play; SpawnObstacle turns such a call away, so the turn is simply
  // spent.
  if (timer > 0) {
    timer -= engine::Time::deltaTime;
  } else {
    timer = gl->obstacleSpawnTime;
    SpawnObstacle();
  }
  if (gl->gameState == GameState::Playing) {
    KeyDiceRoll();
    BoosterDiceRoll();
  }
  // Test keys, only with the developer tools on.
  if (!SaveSystem::saveData2->developerTools) return;
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::B)) {
    gl->keySpawnTime = kKeyBypassTime;
    gl->keyItemAppearChance = 100;
    engine::Log::Info(
        "key item time and chance bypassed: Time: " + std::to_string(gl->keySpawnTime) +
        " - Chance: " + std::to_string(gl->keyItemAppearChance));
  }
  if (Input::GetKeyDown(KeyCode::H)) gl->ShieldPowerup();
  if (Input::GetKeyDown(KeyCode::K)) SpawnSnowballKeyItem();
}

void ObstacleSpawner_Script::KeyDiceRoll() {
  GameLogic* gl = GL();
  if (!gl || gl->hasTheBall || gl->rivalHasTheBall) return;
  if (keyItemTimer > 0) {
    keyItemTimer -= engine::Time::deltaTime;
  } else {
    keyItemTimer = gl->keySpawnTime;
    // The roll waits in `keyChance` until SpawnObstacle compares it; the countdown above stands
    // still while either side has the ball.
    keyChance = RollInclusive(0, 100);
  }
}

void ObstacleSpawner_Script::BoosterDiceRoll() {
  GameLogic* gl = GL();
  if (!gl) return;
  if (boosterTimer > 0) {
    boosterTimer -= engine::Time::deltaTime;
  } else {
    boosterTimer = gl->boosterSpawnTime;
    boosterChance = RollInclusive(0, 100);
  }
}

// The control level opens the kinds step by step: 0 spawns nothing, 1 obstacles, 2 adds boosters,
// 3 key items and 4 sliding rivals.
void ObstacleSpawner_Script::SpawnObstacle() {
  GameLogic* gl = GL();
  if (!gl || gl->gameState != GameState::Playing || !gl->obstaclesSwitch ||
      gl->obstacleControlLevel <= 0)
    return;
  switch (obstacleSpawnMethod) {
    case 0:
      laneID = gl->activeLane;
      break;
    case 1:
      laneID = Random::Range(0, 3);
      break;
    // `laneID` keeps its last value here, and a booster, key item or sliding rival chosen on this
    // turn still uses it.
    case 2:
      break;  // the wave fills all three lanes
    case 3:
      SpawnOnNonActiveLane();
      break;
    case 4:
      SpawnOnNotVisitedLane();
      break;
    default:
      break;
  }
  // Key items are tested before boosters. With an appear chance of 20, a stored roll of 80 to 100
  // passes.
  if (!gl->hasTheKey && keyChance >= 100 - gl->keyItemAppearChance && gl->obstacleControlLevel >= 3)
    SpawnKeyItem();
  else
    SpawnObstacleOrPowerupOrSlidingrivel();
}

void ObstacleSpawner_Script::SpawnOnNonActiveLane() {
  GameLogic* gl = GL();
  int active = gl ? gl->activeLane : 1;
  int lane = active;
  while (lane == active) lane = Random::Range(0, 3);
  laneID = lane;
}

// The flags record lanes the player was in at spawn time, not lanes spawned on. When all three are
// set, they are cleared except for the active one, so a free lane exists and the drawing loop
// below can end. Moving through lanes 0, 1 and 2 offers first 1 or 2, then 2, then 0 or 1.
void ObstacleSpawner_Script::SpawnOnNotVisitedLane() {
  GameLogic* gl = GL();
  std::vector<bool>& visited = lanesAlreadyVisited ? *lanesAlreadyVisited : ownVisited_;
  if (visited.size() < 3) visited.resize(3, false);
  int active = gl ? std::clamp(gl->activeLane, 0, 2) : 1;
  visited[active] = true;
  if (visited[0] && visited[1] && visited[2])
    for (int i = 0; i < 3; ++i) visited[i] = (i == active);
  int lane = active;
  while (visited[lane]) lane = Random::Range(0, 3);
  laneID = lane;
}

void ObstacleSpawner_Script::SpawnObstacleOrPowerupOrSlidingrivel() {
  GameLogic* gl = GL();
  if (!gl) return;
  if (boosterChance >= 100 - gl->boosterAppearChance && gl->obstacleControlLevel >= 2) {
    // Spent even when the booster list is empty; left alone, the same roll would pass again on the
    // next turn.
    boosterChance = 0;
    if (const Prefab* b = RandomOf(boosters)) PlaceInLane(*b, laneID);
    return;
  }
  if (gl->keyId == "Ball") {
    int draw = RollInclusive(0, 100);
    if (draw <= gl->slidingRivalChance && gl->hasTheBall && !rivalPresent &&
        gl->obstacleControlLevel >= 4) {
      StartCoroutine(SpawnSlidingRival(), "SpawnSlidingRival");
      return;
    }
  }
  StartCoroutine(SpawnObstacles(), "SpawnObstacles");
}

void ObstacleSpawner_Script::SpawnKeyItem() {
  GameLogic* gl = GL();
  if (!gl) return;
  keyChance = 0;
  const GameData& g = *SaveSystem::saveData;
  std::string key = "Ball";
  if (!g.snowyPermited && !g.snowyTest) {
    key = "Ball";
  } else if (!g.snowyIntroduced) {
    key = IsEvent("Daily") ? "Snowball" : "Ball";
  } else if (gl->goals >= 1 && snowyCredit > 0 && RollInclusive(0, 99) <= snowballChance &&
             IsEvent("Daily")) {
    // Needs a goal, remaining credit, a lucky roll and the Daily event. The roll is out of 0 to
    // 99, so a `snowballChance` of 30 passes 31 values.
    key = "Snowball";
  }
  selectedKey = key;
  if (key == "Ball")
    SpawnBallKeyItem();
  else
    SpawnSnowballKeyItem();
}

void ObstacleSpawner_Script::SpawnSnowballKeyItem() {
  if (keyItems.size() > 1 && keyItems[1]) PlaceInLane(keyItems[1], laneID);
}

void ObstacleSpawner_Script::SpawnBallKeyItem() {
  GameLogic* gl = GL();
  if (!gl || gl->hasTheBall || gl->rivalHasTheBall) return;
  int draw = RollInclusive(1, 100);
  // The draw runs from 1 to 100, so a chance of 25 gives the loose ball 75 times in 100, and 0
  // rules the rival out.
  if (draw > gl->rivalWithBallChance) {
    if (!keyItems.empty() && keyItems[0]) PlaceInLane(keyItems[0], laneID);
    return;
  }
  // A rival brings the ball in from behind instead.
  if (auto* p = Ptr(gl->penalty_Script)) {
    p->alreadyHadTheBall = false;
    p->distanceBeforeLosingBall = 0;
  }
  PlaceRival(laneID, true, false);
  if (IsEvent("Match")) {
    if (auto* ev = Ptr(gl->eventManager)) ev->matchTime += 25;
    engine::Log::Info("Extra Time Added");
  }
}

// Puts a rival on the lane's row at its own entry x. `withBall` and `sliding` are not applied here
// but passed to `onRivalPlaced`, which runs after the layer's lane is set.
GameObject* ObstacleSpawner_Script::PlaceRival(int lane, bool withBall, bool sliding) {
  if (!rivalPrefab) return nullptr;
  lane = std::clamp(lane, 0, 2);
  engine::Vec3 at{kRivalEntryX, spawnPoints[lane].y, 0};
  GameObject* rival = engine::Instantiate(rivalPrefab, at);
  if (!rival) return nullptr;
  if (auto* layer = rival->GetComponent<LayerOrder_Script>()) layer->laneID = lane;
  if (onRivalPlaced) onRivalPlaced(rival, withBall, sliding);
  return rival;
}

// `lane` picks the spawn point and `layerLane` is what the layer script receives, so the two can
// differ. `spawnPoints` must not be empty, or the clamp has no valid range.
GameObject* ObstacleSpawner_Script::PlaceInLane(const Prefab& prefab, int lane, int layerLane) {
  if (!prefab) return nullptr;
  lane = std::clamp(lane, 0, static_cast<int>(spawnPoints.size()) - 1);
  GameObject* obj = engine::Instantiate(prefab, spawnPoints[lane]);
  if (!obj) return nullptr;
  obj->transform().localRotationZ = transform().localRotationZ;
  if (auto* layer = obj->GetComponent<LayerOrder_Script>()) layer->laneID = layerLane;
  return obj;
}

engine::Routine ObstacleSpawner_Script::SpawnObstacles() {
  if (obstacleSpawnMethod != 2) {
    FabricateObstacles(true, true, laneID, 0);
    co_return;
  }
  for (int lane = 0; lane < 3; ++lane) {
    if (InSnowyField())
      randomObsID = Random::Range(0, static_cast<int>(snowyFieldObstacles.size()));
    else
      randomObsID = Random::Range(obstacleIndexMin, obstacleIndexMax);
    FabricateObstacles(false, false, lane, 0);
    if (randomObsID == 2 && lane < 2) co_await engine::WaitForSeconds(threeObsDelay);
  }
}

void ObstacleSpawner_Script::FabricateObstacles(bool random, bool limitedRandom, int lane,
                                                int /*obsID*/) {
  GameLogic* gl = GL();
  if (!gl) return;
  bool snowy = InSnowyField();
  const std::vector<Prefab>& field = snowy ? snowyFieldObstacles : obstacles;
  int index = 0;
  // With both flags the index is drawn between the current minimum and maximum, with `random`
  // alone from the entire field, and with neither it is the `randomObsID` the wave has just set.
  if (random && limitedRandom) {
    if (snowy)
      groupId = RollInclusive(0, 100);
    else
      index = Random::Range(obstacleIndexMin, obstacleIndexMax);
  } else if (random) {
    index = Random::Range(0, static_cast<int>(field.size()));
  } else {
    index = randomObsID;
  }
  int a = Random::Range(0, 3);
  int b = Random::Range(0, 100);

  if (!snowy) {
    if (index >= 0 && index < static_cast<int>(obstacles.size()))
      PlaceInLane(obstacles[index], lane);
    else
      engine::Log::Warning("spawner: no stadium obstacle at index " + std::to_string(index));
    return;
  }

  // `groupId` falls into three bands. With a cold limit of 30 and a warm limit of 70, 0 to 30
  // gives cold ground, 31 to 70 warm ground and 71 to 100 a field obstacle.
  if (groupId <= coldSurfChance) {
    if (const Prefab* p = RandomOf(coldSurfaces)) {
      GameObject* piece = PlaceInLane(*p, lane);
      if (piece && onColdSurfacePlaced) onColdSurfacePlaced(piece, lane);
    }
    return;
  }
  if (groupId > warmSurfChance) {
    if (const Prefab* p = RandomOf(snowyFieldObstacles)) PlaceInLane(*p, lane);
    return;
  }
  // Warm ground, maybe with flame holes.
  flameHolesDice = Random::Range(0, 100);
  auto* snow = snowScript.get();
  if (!snow) snow = Ptr(gl->snowballScript);
  int level = snow ? snow->difficultyLevel : 0;
  int piece = 0;
  // Piece 0 is plain ground. Up to level 2 a hit gives piece 1, above it 1 or 2, the upper bound
  // being left out.
  if (flameHolesDice <= flameHolesChance) piece = level <= 2 ? 1 : Random::Range(1, 3);
  if (piece >= static_cast<int>(warmSurfaces.size())) piece = 0;
  if (warmSurfaces.empty()) return;
  if (piece != 0) {
    // A piece with holes goes to the middle point whatever `lane` says, and takes the place of the
    // plain pieces and coins below.
    PlaceInLane(warmSurfaces[piece], 1, 0);
    return;
  }
  PlaceInLane(warmSurfaces[0], lane);
  while (a == lane) a = Random::Range(0, 3);
  PlaceInLane(warmSurfaces[0], a);
  if (b <= gl->obstacleRewardChance) {
    int third = 0;
    while (third == lane || third == a) third = Random::Range(0, 3);
    if (const Prefab* batch = RandomOf(coinBatches)) {
      GameObject* obj = PlaceInLane(*batch, third);
      if (obj)
        if (auto* c = obj->GetComponent<CoinBatchScript>()) c->SetCoinsLane(third);
    }
  }
}

void ObstacleSpawner_Script::ObstacleDifficultyLevel() {
  GameLogic* gl = GL();
  int count = static_cast<int>(obstacles.size());
  if (!difficultyIncreaseAllowed || obstacleIndexMax >= count) return;
  int grow = (gl && gl->speedDifficultyLevel > 2) ? 2 : 1;
  // The maximum is an exclusive bound, so it may reach the list size itself: 9 of 10 growing by 2
  // stops at 10.
  obstacleIndexMax = std::min(obstacleIndexMax + grow, count);
  engine::Log::Info("Obstacle Numbers Reached: " + std::to_string(obstacleIndexMax));
}

void ObstacleSpawner_Script::RivalWithBallDiffLevel() {
  GameLogic* gl = GL();
  if (!gl) return;
  int g = std::max(gl->goals, 0);
  if (IsEvent("Match")) {
    int i = std::min(g, 2);
    // Past the last index further goals change nothing: 5 goals read entry 2 here and entry 3
    // below. A table that is too short keeps the current chance.
    gl->rivalWithBallChance = Entry(matchEventRivalChance, i, gl->rivalWithBallChance);
    gl->slidingRivalChance = Entry(matchEventSlidingRivalChance, i, gl->slidingRivalChance);
  } else {
    int i = std::min(g, 3);
    gl->rivalWithBallChance = Entry(rivalChance, i, gl->rivalWithBallChance);
    gl->slidingRivalChance = Entry(slidingRivalChance, i, gl->slidingRivalChance);
  }
}

engine::Routine ObstacleSpawner_Script::SpawnSlidingRival() {
  // Copied because `laneID` can change while this coroutine waits.
  int lane = std::clamp(laneID, 0, 2);
  rivalPresent = true;
  // Either one rival attacks the chosen lane or two attack the others; the signs mark the lanes
  // that will be hit.
  bool single = RollInclusive(0, 100) < kSingleLaneAttackBelow;
  auto showSign = [this](int i, bool on) {
    if (i < static_cast<int>(dangerSigns.size()))
      if (auto* s = dangerSigns[i].get()) s->SetActive(on);
  };
  for (int i = 0; i < 3; ++i)
    if (single ? i == lane : i != lane) showSign(i, true);

  int given = 0;
  for (;;) {
    // The count is drawn anew on each pass: with repeats of 2 and 3, after two signals a 2 ends
    // the warning and a 3 adds another. An empty table skips the warning wait.
    int count =
        dangerSignsRepeats.empty()
            ? 0
            : dangerSignsRepeats[Random::Range(0, static_cast<int>(dangerSignsRepeats.size()))];
    if (given >= count) break;
    runeco::PlaySound("Ding1");
    float wait =
        dangerSignsDuration.empty()
            ? 0.5f
            : dangerSignsDuration[Random::Range(0, static_cast<int>(dangerSignsDuration.size()))];
    ++given;
    co_await engine::WaitForSeconds(wait);
  }

  if (single) {
    showSign(lane, false);
    PlaceRival(lane, false, true);
  } else {
    for (int i = 0; i < 3; ++i) showSign(i, false);
    for (int i = 0; i < 3; ++i)
      if (i != lane) PlaceRival(i, false, true);
  }
  // `rivalPresent` stays set through the cooldown, which keeps
  // SpawnObstacleOrPowerupOrSlidingrivel from starting another attack.
  co_await engine::WaitForSeconds(kAttackCooldown);
  rivalPresent = false;
}

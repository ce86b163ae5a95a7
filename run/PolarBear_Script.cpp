/*
 * Runs a fight with a bear that drops obstacles, powerups and surfaces into three lanes and sets
 * lanes on fire. SetSpawnPoints opens the fight; from then on Update counts down the clocks and
 * starts a coroutine when one runs out. Burning lanes are kept in the snowball script's
 * forbiddenLanes, which the flame coroutines write and the spawning methods read to choose lanes.
 * GetHit takes health and pays rewards, and both defeat and running out of time end in Leave,
 * which stops the fight, drives the bear off, saves and destroys it.
 */
#include "run/PolarBear_Script.h"
#include "run/RunShared.h"

#include <algorithm>
#include <string>

#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/Penalty_ScriptLinks.h"
#include "run/RunSound.h"
#include "run/Snowball_Script.h"
#include "run/UI_Manager.h"

using namespace engine;

using runshared::RunOverOrGone;

namespace {

// Equal or reversed bounds give lo instead of reaching Random::Range.
float Draw(float lo, float hi) { return hi > lo ? Random::Range(lo, hi) : lo; }

void Prompt(int id) {
  if (GameLogic* gl = GameLogic::instance)
    if (UI_Manager* ui = gl->uiManager.get()) ui->PromptBoxShowsUp(id);
}

}  // namespace

// The ice cube starts locked, and with iceCubeTimerAllowed false Update leaves iceTimer to
// IceCubePermission, so the first wait is not counted down twice.
void PolarBear_Script::Start() {
  hits = 0;
  iceCubeAllowed = false;
  iceCubeTimerAllowed = false;
  StartCoroutine(IceCubePermission(), "IceCubePermission");
}

// A missing snowball script or a lane outside the list counts as not burning.
bool PolarBear_Script::Burning(int lane) const {
  const Snowball_Script* s = snowballScript.get();
  return s && lane >= 0 && lane < static_cast<int>(s->forbiddenLanes.size()) && s->forbiddenLanes[lane];
}

void PolarBear_Script::Update() {
  const float dt = Time::deltaTime;
  // The bear's clocks stand while the run is ending, as the zone's clock does.
  if (RunOverOrGone()) return;
  // The flag drops before GoingAway starts, so the departure is requested once. It is raised only
  // when the save has timedBear set.
  if (bearTimerActive) {
    bearTime -= dt;
    if (bearTime <= 0) {
      bearTimerActive = false;
      StartCoroutine(GoingAway(), "GoingAway");
    }
  }
  if (active) {
    spawnTimer -= dt;
    if (spawnTimer <= 0) {
      spawnTimer = spawnTime;
      StartCoroutine(SpawnObstacles(), "SpawnObstacles");
    }
  }
  // This is the recharge after a cube has been placed; the first unlock comes from
  // IceCubePermission.
  if (!iceCubeAllowed && iceCubeTimerAllowed) {
    iceTimer -= dt;
    if (iceTimer <= 0) {
      iceCubeAllowed = true;
      iceCubeTimerAllowed = false;
    }
  }
  // Two clocks take turns: thrwSwitchClock measures the pause and flamesClock the lit period. Each
  // is redrawn as it runs out, ready for its next turn. The lit period includes the 1.5 second
  // warning, so a flamesClock of 5 burns for about 3.5 seconds.
  if (active && throwersAvailable) {
    if (throwersActive) {
      flamesClock -= dt;
      if (flamesClock <= 0) {
        flamesClock = Draw(flamesTimeMin, flamesTimeMax);
        throwersActive = false;
        StartCoroutine(TurnThrowersOff(), "TurnThrowersOff");
      }
    } else {
      thrwSwitchClock -= dt;
      if (thrwSwitchClock <= 0) {
        thrwSwitchClock = Draw(thrwTimeMin, thrwTimeMax);
        throwersActive = true;
        StartCoroutine(SwitchThrowersOn(), "SwitchThrowersOn");
      }
    }
  }
}

// Call this once the bear stands at its fighting position and bearDifficulty is set, because both
// are read here. The spawner's lane heights are preferred to GameLogic's.
void PolarBear_Script::SetSpawnPoints() {
  GameLogic* gl = GameLogic::instance;
  ObstacleSpawner_Script* sp = gl ? gl->obsSpawnerScript.get() : nullptr;
  const float x = transform().position().x - spawnPointX;
  for (int i = 0; i < 3; ++i) {
    float y = gl ? gl->lanesPos[i].y : 0;
    if (sp && i < static_cast<int>(sp->spawnPoints.size())) y = sp->spawnPoints[i].y;
    spawnPoints[i] = {x, y, spawnPoints[i].z};
  }
  active = true;
  thrwSwitchClock = Draw(thrwTimeMin, thrwTimeMax);
  flamesClock = Draw(flamesTimeMin, flamesTimeMax);
  if (Snowball_Script* s = snowballScript.get()) {
    // Leave puts these effects back. A second call during the fight would save the bear's own
    // effects as the previous ones.
    previousIceEffect = s->iceEffect;
    previousFireEffect = s->fireEffect;
    s->iceEffect = customIceEffect;
    s->fireEffect = customFireEffect;
    if (s->bearDifficulty > 0) throwersAvailable = true;
    flamesAlerts = s->dangerSigns;
  }
  if (SaveSystem::saveData->timedBear) bearTimerActive = true;
}

// Level 1 or lower, or no snowball script, gives a bear that falls to one hit; higher levels take
// two and get the long time.
void PolarBear_Script::SetBearHealth() {
  const Snowball_Script* s = snowballScript.get();
  const int level = s ? s->bearDifficulty : 1;
  const StableGameData& sd = *SaveSystem::saveData2;
  if (level <= 1) {
    health = 1;
    bearTime = sd.bearTimeShort;
  } else {
    health = 2;
    bearTime = sd.bearTimeLong;
  }
  // Kept whole so that Leave can log the time used: 30 at the start and 12 left gives 18 seconds.
  fullTime = bearTime;
}

// ---------------------------------------------------------------- placements

GameObject* PolarBear_Script::Place(const Prefab& prefab, int lane) {
  if (!prefab) return nullptr;
  // The lane indexes spawnPoints, which is filled for three lanes.
  lane = std::clamp(lane, 0, 2);
  GameObject* obj = Instantiate(prefab, spawnPoints[lane]);
  if (!obj) return nullptr;
  AppearEffect(obj, 0.3f, 1);
  if (auto* layer = obj->GetComponent<LayerOrder_Script>()) layer->laneID = lane;
  return obj;
}

void PolarBear_Script::AppearEffect(GameObject* obj, float duration, int type) {
  if (!obj) return;
  if (type != 1 && type != 2) return;
  // The prefab's own scale has to be read before it is zeroed, as it is the tween's end value.
  const Vec3 full = obj->transform().localScale;
  obj->transform().localScale = {0, 0, 0};
  Tween::Scale(obj, full, duration).SetEase(type == 1 ? Ease::OutBack : Ease::OutElastic);
}

bool PolarBear_Script::ChooseingCleanLane() {
  // With every lane burning the draw below would never end, so the caller is told to spawn
  // nothing. Otherwise the chosen lane is left in laneID.
  if (Burning(0) && Burning(1) && Burning(2)) return false;
  do laneID = Random::Range(0, 3);
  while (Burning(laneID));
  return true;
}

// Entry 0 is the ice cube, offered only when it is unlocked and the player can dash. Without it
// the draw starts at 1, and -1 means there is nothing to place.
int PolarBear_Script::PickObstacle() {
  const int n = static_cast<int>(obsPrefabs.size());
  if (n <= 0) return -1;
  GameLogic* gl = GameLogic::instance;
  const bool cube = iceCubeAllowed && gl && gl->canDash;
  if (cube) return Random::Range(0, n);
  return n > 1 ? Random::Range(1, n) : -1;
}

void PolarBear_Script::PlaceObstacle(int lane, int id) {
  if (id < 0 || id >= static_cast<int>(obsPrefabs.size())) return;
  GameObject* obj = Place(obsPrefabs[id], lane);
  if (!obj || id != 0) return;
  // Only the cube gets here. Placing it locks it again and starts the 4 second recharge in Update.
  if (auto* layer = obj->GetComponent<LayerOrder_Script>()) layer->speed = iceCubeSpeed;
  iceCubeAllowed = false;
  iceTimer = 4;
  iceCubeTimerAllowed = true;
}

Routine PolarBear_Script::SpawnObstacles() {
  if (RunOverOrGone() || !active) co_return;
  // Warm surfaces have no valid layout when two lanes or the middle one burn, so the draw is then
  // capped at coldSurfChance and cannot reach the last branch.
  const int M = (doubleFlames || Burning(1)) ? coldSurfChance : 100;
  spawnTypeChance = Random::Range(0, std::max(1, M));
  // The chances are cumulative limits, not separate shares. With 10, 50, 75 and 100, a roll of 30
  // gives an obstacle and 80 a warm surface; a roll above the last limit spawns nothing.
  const int r = spawnTypeChance;
  if (r <= powerupChance)
    SpawnPowerup();
  else if (r <= obsChance)
    SpawnObstacle();
  else if (r <= coldSurfChance)
    SpawnColdSurface();
  else if (r <= warmSurfChance)
    SpawnWarmSurface();
}

void PolarBear_Script::SpawnPowerup() {
  if (powerupPefabs.empty() || !ChooseingCleanLane()) return;
  Place(powerupPefabs[Random::Range(0, static_cast<int>(powerupPefabs.size()))], laneID);
}

void PolarBear_Script::SpawnObstacle() {
  if (!ChooseingCleanLane()) return;
  obsID = PickObstacle();
  PlaceObstacle(laneID, obsID);
  // A cube is the only obstacle that comes with a tip; an obsID of -1 placed nothing.
  if (obsID == 0)
    if (Snowball_Script* s = snowballScript.get()) s->BombTip();
}

void PolarBear_Script::SpawnColdSurface() {
  if (coldSurfaces.empty() || !ChooseingCleanLane()) return;
  Place(coldSurfaces[Random::Range(0, static_cast<int>(coldSurfaces.size()))], laneID);
}

// An outer lane on fire leaves two lanes to fill, and no fire allows two warm lanes. Fire in the
// middle alone matches neither case.
void PolarBear_Script::SpawnWarmSurface() {
  if (Burning(0) || Burning(2))
    SingleLaneWarmSurface();
  else if (!Burning(1))
    TwoLanesWarmSurface();
}

void PolarBear_Script::SingleLaneWarmSurface() {
  if (warmSurfaces.empty()) return;
  int freeLanes[2], n = 0;
  for (int i = 0; i < 3 && n < 2; ++i)
    if (!Burning(i)) freeLanes[n++] = i;
  // Two free lanes are needed, one for the warm surface and one for the obstacle.
  if (n < 2) return;
  rwrdChnc = Random::Range(0, 100);
  // With lane 0 burning the free lanes are 1 and 2: a roll of 30 puts the surface in 1 and the
  // obstacle in 2, and a roll of 70 swaps them.
  const int warmLane = rwrdChnc <= 50 ? freeLanes[0] : freeLanes[1];
  const int obsLane = rwrdChnc <= 50 ? freeLanes[1] : freeLanes[0];
  Place(warmSurfaces[Random::Range(0, static_cast<int>(warmSurfaces.size()))], warmLane);
  secondObsID = PickObstacle();
  PlaceObstacle(obsLane, secondObsID);
}

void PolarBear_Script::TwoLanesWarmSurface() {
  if (warmSurfaces.empty()) return;
  const int w = static_cast<int>(warmSurfaces.size());
  laneID = Random::Range(0, 3);
  Place(warmSurfaces[Random::Range(0, w)], laneID);
  while (secondLaneID == laneID) secondLaneID = Random::Range(0, 3);
  Place(warmSurfaces[Random::Range(0, w)], secondLaneID);
  rwrdChnc = Random::Range(0, 100);
  if (rwrdChnc <= thrdLnRwrdChnc) {
    // Lane numbers sum to 3, so the remaining lane is the difference: 0 and 2 leave 1.
    thirdLaneID = 3 - laneID - secondLaneID;
    thirdObsID = PickObstacle();
    PlaceObstacle(thirdLaneID, thirdObsID);
  }
}

// ---------------------------------------------------------------- flames

Routine PolarBear_Script::SwitchThrowersOn() {
  // An easy bear lights one lane, and always lane 0 until the bomb tutorial is done. Harder ones
  // may light two neighbouring lanes, so the lane left free is an outer one.
  const Snowball_Script* s = snowballScript.get();
  const int level = s ? s->bearDifficulty : 1;
  std::vector<int> lanes;
  if (level <= 1) {
    lanes.push_back(SaveSystem::saveData->bombTutorialDone ? Random::Range(0, 3) : 0);
  } else if (Random::Range(0, 100) <= doubleFlameChance) {
    if (Random::Range(0, 100) <= 50)
      lanes = {0, 1};
    else
      lanes = {1, 2};
  } else {
    lanes.push_back(Random::Range(0, 3));
  }
  for (int l : lanes) Show(flamesAlerts.size() > static_cast<size_t>(l) ? flamesAlerts[l] : Handle<GameObject>(), true);
  // Three dings half a second apart give the player 1.5 seconds to leave the marked lanes.
  for (int i = 0; i < 3; ++i) {
    runsound::Play("Ding1", 1, 1);
    co_await WaitForSeconds(0.5f);
  }
  for (auto& a : flamesAlerts) Show(a, false);
  // Flames light only while their period is still on: a clock that ran out during the warning
  // (or a bear that stopped fighting) fires nothing.
  if (!active || !throwersActive) co_return;
  // Looked up again because the snowball script may have gone during the warning.
  Snowball_Script* snow = snowballScript.get();
  for (int l : lanes) {
    if (l < static_cast<int>(flameThrowers.size())) Show(flameThrowers[l], true);
    if (l < static_cast<int>(flmThrwParticles.size()))
      if (ParticleEffect* p = flmThrwParticles[l].get()) p->Play();
    // From here Burning reports the lane, so new spawns avoid it.
    if (snow && l < static_cast<int>(snow->forbiddenLanes.size())) snow->forbiddenLanes[l] = true;
  }
  doubleFlames = lanes.size() == 2;
  runsound::Play("FlamePilot", 1, 1);
  co_await WaitForSeconds(0.25f);
  // The period may have ended during the short wait, and the sound would then start after
  // TurnThrowersOff had silenced it.
  if (active && throwersActive) Show(flamesSFX, true);
}

// Puts out one lane per frame, so lane 2 stops burning two frames after lane 0. The thrower
// objects stay a second longer, which gives particles already in the air time to fade.
Routine PolarBear_Script::TurnThrowersOff() {
  for (int i = 0; i < 3; ++i) {
    if (i < static_cast<int>(flmThrwParticles.size()))
      if (ParticleEffect* p = flmThrwParticles[i].get()) p->Stop();
    if (Snowball_Script* s = snowballScript.get())
      if (i < static_cast<int>(s->forbiddenLanes.size())) s->forbiddenLanes[i] = false;
    doubleFlames = false;
    co_await NextFrame{};
  }
  Show(flamesSFX, false);
  co_await WaitForSeconds(1);
  if (throwersActive && active) co_return;  // a new period lit them meanwhile
  for (auto& f : flameThrowers) Show(f, false);
}

// ---------------------------------------------------------------- hits and rewards

Routine PolarBear_Script::GetHit(Vec3 at) {
  if (explosion)
    if (GameObject* fx = Instantiate(explosion, at)) Destroy(fx, 2);
  if (GameLogic* gl = GameLogic::instance) gl->CameraShake("Obstacle");
  runsound::Play("Break1", 1, 0.45f);
  if (Animator* a = vehicleAnim.get()) a->SetTrigger("Hit");
  if (Animator* a = bearAnim.get()) a->SetTrigger("Hurt");
  MissionManager_Script* missions = MissionManager_Script::instance;
  if (missions) missions->BearHitTriggeredMissions();
  health -= 1;
  // HitReward picks its odds by this count, so it has to rise first.
  hits += 1;
  Log::Info("--<< O U C H >>--");
  HitReward();
  // The defeat counts once, also when a late bomb lands on a bear already beaten.
  if (health <= 0 && !defeatCounted_) {
    defeatCounted_ = true;
    if (missions) missions->BearDefeatTriggeredMissions();
    StartCoroutine(Death(), "Death");
  }
  // Nothing above waits, so the whole hit is handled in one step.
  co_return;
}

void PolarBear_Script::HitReward() {
  Snowball_Script* s = snowballScript.get();
  GameLogic* gl = GameLogic::instance;
  // Only the first two hits pay; later bombs still take health and count for missions.
  if (!s || hits < 1 || hits > 2) return;
  rwrdChnc = Random::Range(0, 100);
  const int r = rwrdChnc;
  const bool first = hits == 1;
  StableGameData& sd = *SaveSystem::saveData2;
  // Rolls run from 0 to 99. On the first hit 0 to 79 gives coins, 80 to 86 gems, 87 to 93 tokens
  // and 94 to 99 tickets. The second hit moves the limits to 66, 76 and 86, which makes coins
  // rarer.
  if (r <= (first ? 79 : 66)) {
    if (gl) {
      // Coins join the run's count directly, while the other rewards go to a pending amount and to
      // a separate bear tally.
      gl->coinsCollected += s->bearCoinReward;
      gl->UpdateCoinsUI();
    }
    Prompt(6);
  } else if (r <= (first ? 86 : 76)) {
    s->KelvorisTalentEffect();
    sd.gemsToAdd += s->bearGemReward;
    sd.bearGemReward += s->bearGemReward;
    Prompt(7);
  } else if (r <= (first ? 93 : 86)) {
    sd.characterTokenToAdd += s->bearTokenReward;
    sd.bearTokenReward += s->bearTokenReward;
    Prompt(8);
  } else {
    sd.ticketToAdd += s->bearTicketReward;
    sd.bearTicketReward += s->bearTicketReward;
    Prompt(9);
  }
}

// ---------------------------------------------------------------- defeat and departure

Routine PolarBear_Script::Death() { co_await Leave(true); }
Routine PolarBear_Script::GoingAway() { co_await Leave(false); }

Routine PolarBear_Script::Leave(bool defeated) {
  // Defeat and time-out can both ask for this; the first to arrive clears active before any wait,
  // and the other stops here.
  if (!active) co_return;
  bearTimerActive = false;
  Log::Info("Time To Take Out The Bears: " + std::to_string(fullTime - bearTime) + " Seconds");
  bearTime = 0;
  active = false;
  Snowball_Script* s = snowballScript.get();
  if (s) {
    s->iceEffect = previousIceEffect;
    s->fireEffect = previousFireEffect;
  }
  if (Animator* a = bearAnim.get()) a->SetTrigger(defeated ? "Death" : "Laugh2");
  // It runs after active is cleared, so a warning still in progress lights nothing when it ends.
  StartCoroutine(TurnThrowersOff(), "TurnThrowersOff");
  // The footballer and the snowball cannot be hurt while the beaten or laughing bear is still on
  // screen.
  BallLinks::BodyVulnerable(false);
  if (s) s->snowballImmune = true;
  BallLinks::ChaseMeterRun(false);
  co_await WaitForSeconds(defeated ? 3.0f : 2.0f);

  if ((s = snowballScript.get())) co_await s->Drive(gameObject(), finalDestination, 8);
  // Fetched again after the drive, as the pointer taken before a wait may no longer be valid.
  s = snowballScript.get();
  if (s) s->AfterBearMethod();
  GameData& d = *SaveSystem::saveData;
  // The level indexes a list of three, so it is kept within 1 to 3; a missing snowball script
  // counts as 1.
  const int level = std::clamp(s ? s->bearDifficulty : 1, 1, 3);
  if (!d.bearIntroComplete) {
    // A save may hold a shorter list, which is grown before it is indexed.
    if (d.bearLevelsIntroduced.size() < 3) d.bearLevelsIntroduced.resize(3, false);
    // Meeting the bear is enough, whether or not it was beaten.
    d.bearLevelsIntroduced[level - 1] = true;
    if (d.bearLevelsIntroduced[0] && d.bearLevelsIntroduced[1] && d.bearLevelsIntroduced[2])
      d.bearIntroComplete = true;
  }
  if (defeated) {
    if (s) s->BallSizeBonus(level == 1 ? 5 : (level == 2 ? 7 : 10));
    d.bearDefeats += 1;
  } else if (s) {
    s->BallSizeBonus(3);
  }
  // Saved after the introduction flags and the defeat count have been updated, so both are
  // included.
  SaveSystem::SaveTheGame();
  co_await NextFrame{};
  // Comes last because this coroutine runs on the object being destroyed.
  Destroy(gameObject());
}

Routine PolarBear_Script::IceCubePermission() {
  // The first cube can come 15 seconds after Start at the earliest, against 4 seconds for later
  // ones.
  iceTimer = 15;
  while (iceTimer > 0) {
    iceTimer -= Time::deltaTime;
    co_await NextFrame{};
  }
  iceCubeAllowed = true;
}

// Covers a bear removed by any route, including one destroyed before TurnThrowersOff has cleared
// its lanes.
void PolarBear_Script::OnDestroy() {
  // No flame outlives its bear.
  if (Snowball_Script* s = snowballScript.get())
    std::fill(s->forbiddenLanes.begin(), s->forbiddenLanes.end(), false);
}

// The snowball's part of the polar bear: its arrival, its level, the bomb thrown from a broken ice
// cube, the clean-up after it and the talent that changes its rewards.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "run/ChasingDanger_Script.h"
#include "run/RunShared.h"
#include "run/GameLogic.h"
#include "run/Penalty_ScriptLinks.h"
#include "run/PolarBear_Script.h"
#include "run/Snowball_Script.h"
#include "run/Snowball_ScriptShared.h"

using namespace engine;

using runshared::RunOverOrGone;

namespace {

}  // namespace

// The handle is resolved again on each pass, so an object destroyed between two frames ends the
// drive quietly instead of being written to. The caller's co_await then returns as if the object
// had arrived, and must check the object itself.
Routine Snowball_Script::Drive(Handle<GameObject> obj, Vec3 to, float speed) {
  for (;;) {
    GameObject* g = obj.get();
    if (!g) co_return;
    const Vec3 p = g->transform().position();
    const Vec3 d{to.x - p.x, to.y - p.y, to.z - p.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = speed * Time::deltaTime;
    // The last step lands exactly on the target instead of passing it: at speed 6 and a 0.02 s
    // frame the step is 0.12, so a remaining 0.1 snaps. A length of zero also ends here, which
    // keeps the division below off zero.
    if (len <= step) {
      g->transform().SetPosition(to);
      co_return;
    }
    if (step > 0) g->transform().SetPosition({p.x + d.x / len * step, p.y + d.y / len * step, p.z + d.z / len * step});
    co_await NextFrame{};
  }
}

Routine Snowball_Script::SpawnPolarBear() {
  co_await NextFrame{};
  GameLogic* gl = GameLogic::instance;
  if (!gl || !polarBearPrefab || thePolarBear) co_return;
  // Stays set for the whole bear encounter; AfterBearMethod clears it.
  pauseTheTime = true;
  gl->SwitchingObstacles();
  BallLinks::ChaseMeterRun(false);
  BallLinks::BodyVulnerable(false);
  snowballImmune = false;
  // Remembers whether the dash was really taken, so a player who had none is not handed one at the
  // end.
  dashTakenForBear_ = gl->canDash;
  if (dashTakenForBear_) gl->canDash = false;
  GameObject* bear = Instantiate(polarBearPrefab, {-15, -2.4f, 0});
  if (!bear) co_return;
  thePolarBear = bear;
  PolarBear_Script* bs = bear->GetComponent<PolarBear_Script>();
  bearScript = bs;
  if (bs) bs->snowballScript = this;
  Log::Info("Polar bear spawned");
  if (auto* m = MissionManager_Script::instance) m->bearPresent = true;

  co_await Drive(thePolarBear, destinationA, bearMoveSpeed);
  co_await NextFrame{};
  co_await Drive(thePolarBear, destinationB, bearMoveSpeed / 2);
  // The bear may have gone during the drives, so its script is fetched again through the handle.
  if ((bs = bearScript.get()))
    if (Animator* a = bs->bearAnim.get()) a->SetTrigger("Laugh");
  Log::Info("POLAR BEARS LAUGHS!!!");
  co_await WaitForSeconds(1.5f);
  co_await Drive(thePolarBear, destinationC, bearMoveSpeed);
  SetBearDifficulty();
  co_await WaitForSeconds(1);

  if (!(bs = bearScript.get()) || !(gl = GameLogic::instance)) co_return;
  bs->SetSpawnPoints();
  bs->SetBearHealth();
  if (ChasingDanger_Script* m = Meter()) {
    // A cap, not a reset: with 30, a meter at 80 drops to 30 and one at 20 stays at 20.
    if (m->chaseMeterAmount > chasingDangerAdvantage) m->chaseMeterAmount = chasingDangerAdvantage;
    m->meterDecreaseRate -= polarBearChaseAdv;
    // Set only when the rate was really lowered, so GiveBackChaseAdvantage adds back exactly what
    // was taken.
    chaseAdvTaken_ = true;
  }
  // A death meanwhile keeps the player down: the revive gives back what the death took.
  if (!gl->gameOver) {
    BallLinks::ChaseMeterRun(true);
    BallLinks::BodyVulnerable(true);
    snowballImmune = false;
  }
  if (dashTakenForBear_) {
    gl->canDash = true;
    dashTakenForBear_ = false;
  }
}

// Picks the level from the goals of this run. No goals gives 1, unless the test flag forces the
// saved level.
void Snowball_Script::SetBearDifficulty() {
  GameLogic* gl = GameLogic::instance;
  GameData& d = *SaveSystem::saveData;
  const int g = gl ? gl->goals : 0;
  const int r = Random::Range(0, 100);
  int level = 1;
  // Every level introduced counts as complete, so a record that missed the flag still gets a level.
  const bool allIntroduced = d.bearLevelsIntroduced.size() >= 3 && d.bearLevelsIntroduced[0] &&
                             d.bearLevelsIntroduced[1] && d.bearLevelsIntroduced[2];
  const bool introDone = d.bearIntroComplete || allIntroduced;
  if (d.snowyTest) {
    level = std::clamp(d.bearDiffLevel, 1, 3);
  } else if (!introDone && g >= 1) {
    level = 3;
    // The first level not yet introduced wins, and a missing entry counts as not introduced:
    // {true, false, false} gives level 2, an empty list level 1.
    for (int i = 0; i < 3; ++i)
      if (i >= static_cast<int>(d.bearLevelsIntroduced.size()) || !d.bearLevelsIntroduced[i]) {
        level = i + 1;
        break;
      }
  } else if (introDone && (g == 1 || g == 2)) {
    // Rolls below 25 give level 1, 25 to 84 level 2, and 85 upward level 3.
    level = r < 25 ? 1 : (r < 85 ? 2 : 3);
  } else if (introDone && g >= 3) {
    level = 3;
  }
  bearDifficulty = level;
  BearDifficultyLevelManager();
  Log::Info("Polar bear level: " + std::to_string(level));
}

void Snowball_Script::BearDifficultyLevelManager() {
  if (PolarBear_Script* bs = bearScript.get())
    bs->doubleFlameChance = bearDifficulty == 2 ? 35 : (bearDifficulty == 3 ? 50 : 0);
}

// Quadratic curve: t = 0 gives p0, t = 1 gives p2, and p1 only pulls the path toward itself. At t
// = 0.5 the weights are 0.25, 0.5 and 0.25, so heights 0, 4 and 0.5 give 2.125.
Vec3 Snowball_Script::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
  const float u = 1 - t;
  return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
          u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y,
          u * u * p0.z + 2 * u * t * p1.z + t * t * p2.z};
}

Routine Snowball_Script::BombMethod() {
  GameLogic* gl = GameLogic::instance;
  if (bombInFlight_ || !gl || !bombPrefab) co_return;
  bombInFlight_ = true;
  t = 0;
  // Evaluated every frame, so the start of the curve follows the player's lane during the flight.
  // Its weight (1 - t)² fades, so a late lane change hardly moves the bomb.
  auto start = [this] {
    GameLogic* g = GameLogic::instance;
    return bomSpwnPnts[std::clamp(g ? g->activeLane : 1, 0, 2)];
  };
  GameObject* bomb = Instantiate(bombPrefab, start());
  theBomb = bomb;
  const Vec3 end{10.5f, 0.5f, 0};
  while (t < 1) {
    t += Time::deltaTime;
    const Vec3 mid = controlPoint ? controlPoint->transform().position() : Vec3{0, 4, 0};
    // The flight lasts one second of game time. The last frame can push t past 1, and the clamp
    // makes the bomb end exactly on the end point.
    if (GameObject* b = theBomb.get()) b->transform().SetPosition(CalculateBezierPoint(std::min(t, 1.0f), start(), mid, end));
    co_await NextFrame{};
  }
  Vec3 at = end;
  if (GameObject* b = theBomb.get()) {
    at = b->transform().position();
    Tween::Scale(b, {0, 0, 0}, 0.3f);
  }
  // Runs on the bear's own script and is not awaited, so the bomb's removal below keeps its own
  // timing.
  if (PolarBear_Script* bs = bearScript.get()) bs->StartCoroutine(bs->GetHit(at), "GetHit");
  // Outlasts the 0.3 s shrink, so the bomb has vanished before it is destroyed.
  co_await WaitForSeconds(0.5f);
  if (GameObject* b = theBomb.get()) Destroy(b);
  theBomb = Handle<GameObject>();
  SaveSystem::saveData->bombTutorialDone = true;
  // Cleared last: a new throw is refused until this bomb is gone and theBomb is empty.
  bombInFlight_ = false;
}

// The flag drops before the meter is touched, so a second call adds nothing.
void Snowball_Script::GiveBackChaseAdvantage() {
  if (!chaseAdvTaken_) return;
  chaseAdvTaken_ = false;
  if (ChasingDanger_Script* m = Meter()) m->meterDecreaseRate += polarBearChaseAdv;
}

void Snowball_Script::AfterBearMethod() {
  GameLogic* gl = GameLogic::instance;
  // While the run is ending nothing is handed back: the revive does that, and a meter switched on
  // here at full would end the run a second time.
  if (!RunOverOrGone()) {
    BallLinks::BodyVulnerable(true);
    snowballImmune = false;
    BallLinks::ChaseMeterRun(true);
  }
  // Done even while the run is ending, because this undoes a change to the rate and does not start
  // the meter.
  GiveBackChaseAdvantage();
  pauseTheTime = false;
  if (gl) gl->SwitchingObstacles();
  if (auto* m = MissionManager_Script::instance) m->bearPresent = false;
}

void Snowball_Script::KelvorisTalentEffect() {
  if (!SaveSystem::saveData || SaveSystem::saveData->talentID != 16) return;
  bearCoinReward = 40;
  bearTokenReward = 3;
  // Rolls up to and including 30 pay two gems, higher ones pay one.
  bearGemReward = Random::Range(0, 100) <= 30 ? 2 : 1;
}

// Stays silent once a bomb has completed its flight, since BombMethod sets the saved flag.
void Snowball_Script::BombTip() {
  if (RunOverOrGone() || SaveSystem::saveData->bombTutorialDone) return;
  ShowTipPage(bombTip.get());
}

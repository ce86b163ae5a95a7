/*
 * Plays the feedback for goals and missed shots and pays the talent rewards. A goal starts
 * FireworkRoutine, which triggers the goal animation, launches a firework that moves in a routine
 * of its own, and then waits on TalentReward. A ball won back goes straight to TalentReward. Start
 * writes the badge's icon and amount from the saved talent, and TalentReward merely shows and
 * hides that badge, so amounts paid and amounts written must be kept in step.
 */
#include "engine/text/NumberText.h"
#include "run/PostGoalEffects_Script.h"

#include <cstdio>

#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "run/EmojiBubble_Script.h"
#include "run/GameLogic.h"
#include "run/Player_Script.h"

using namespace engine;

namespace {

// These three are ids compared with saveData->talentID, while kBallRetrieveCoins is an amount of
// coins.
constexpr int kTalentGoalCoins = 6, kTalentGoalScore = 11, kTalentBallCoins = 17;
constexpr int kBallRetrieveCoins = 35;


void ShowEmoji(const char* mood) {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  if (auto* p = gl->player_Script.get())
    if (auto* e = p->emojiScript.get()) e->StartCoroutine(e->ShowEmoji(mood, 0, 0));
}

std::string Whole(float v) {
  char buf[32];
  // %g drops trailing zeros, so 50.0 becomes "50" while 2.5 stays "2.5".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

void PostGoalEffects_Script::Start() {
  const int talent = SaveSystem::saveData->talentID;
  const StableGameData& s = *SaveSystem::saveData2;
  auto prepare = [this](bool coinIcon, const std::string& amount) {
    Show(talentCoinIcon, coinIcon);
    Show(talentScoreIcon, !coinIcon);
    if (Label* l = talentRewardAmount.get()) l->SetText(engine::LeftToRightUnit("+" + amount));
  };
  if (talent == kTalentGoalCoins)
    prepare(true, std::to_string(s.talentGoalRewardAmount));
  else if (talent == kTalentGoalScore)
    prepare(false, Whole(s.talentGoalScoreReward));
  else if (talent == kTalentBallCoins)
    prepare(true, std::to_string(kBallRetrieveCoins));
}

void PostGoalEffects_Script::Update() {
  // A test firework also pays the goal talents: a test key, live only with the developer tools.
  if (SaveSystem::saveData2->developerTools && Input::GetKeyDown(KeyCode::N))
    SpawnPostGoalFX(testNumber);
}

void PostGoalEffects_Script::SpawnPostGoalFX(int amnt) {
  StartCoroutine(FireworkRoutine(amnt), "Firework");
}

Routine PostGoalEffects_Script::FireworkRoutine(int amnt) {
  if (Animator* a = uiAnimator.get()) {
    // Flipping the variant before the trigger makes successive goals alternate between two
    // animations.
    a->SetInteger("Variant", a->GetInteger("Variant") == 0 ? 1 : 0);
    a->SetTrigger("Goal");
  }
  ShowEmoji("Happy");
  if (amnt > 0) {
    // One goal picks template 0, two pick 1 and three or more pick 2, so a count of 5 still gives
    // 2. A count of 0 or less skips the firework but not the reward below.
    const size_t kind = amnt == 1 ? 0 : amnt == 2 ? 1 : 2;
    if (kind < postGoalFireworks.size() && postGoalFireworks[kind]) {
      GameObject* fx = Instantiate(postGoalFireworks[kind], {0, 0, 0});
      spawnedFX = fx;
      StartCoroutine(MoveFirework(Handle<GameObject>(fx)), "MoveFirework");
    }
  }
  const int talent = SaveSystem::saveData->talentID;
  const StableGameData& s = *SaveSystem::saveData2;
  if (talent == kTalentGoalCoins)
    co_await TalentReward(s.talentGoalRewardAmount, 0);
  else if (talent == kTalentGoalScore)
    co_await TalentReward(0, s.talentGoalScoreReward);
}

Routine PostGoalEffects_Script::MoveFirework(Handle<GameObject> fx) {
  for (;;) {
    // The handle is resolved again each frame because the firework may have been destroyed during
    // the wait.
    GameObject* g = fx.get();
    if (!g) co_return;
    if (g->transform().position().x <= -40) {
      Destroy(g);
      co_return;
    }
    const float speed = GameLogic::instance ? GameLogic::instance->generalSpeed : 0;
    g->transform().Translate({-speed * Time::deltaTime, 0, 0});
    co_await NextFrame{};
  }
}

Routine PostGoalEffects_Script::TalentReward(int coins, float score) {
  co_await WaitForSeconds(1);
  Show(talentGoalReward, true);
  if (GameLogic* gl = GameLogic::instance) {
    gl->coinsCollected += coins;
    gl->rawScore += score;
    // A reward of score alone leaves the coin display untouched.
    if (coins) gl->UpdateCoinsUI();
  }
  co_await WaitForSeconds(2);
  Show(talentGoalReward, false);
}

void PostGoalEffects_Script::FailedShotUIFX() {
  if (Animator* a = uiAnimator.get()) a->SetTrigger("Fail");
  ShowEmoji("Sad");
}

void PostGoalEffects_Script::BonusCoinForRetrievingBall() {
  // The talent is not checked here, so the caller decides whether the bonus is due.
  StartCoroutine(TalentReward(kBallRetrieveCoins, 0), "BallRetrieveBonus");
}

// The shooting bar (penalty and tackle form), its target, presses and marks, and the shot shown
// at the shoot point.
#include <algorithm>

#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "run/GameLogic.h"
#include "run/RunShared.h"
#include "run/Penalty_Script.h"
#include "run/Penalty_ScriptLinks.h"

using namespace engine;

using runshared::At;

namespace {

void SetSprite(Image* img, const std::string& sprite) {
  if (img) img->sprite = sprite;
}

// Horizontal position of `obj` in the bar's own space.
float BarLocalX(GameObject* bar, GameObject* obj) {
  // Without an object the position falls back to 0, the middle of the bar's own space.
  if (!obj) return 0;
  if (!bar) return obj->transform().localPosition.x;
  // A direct child already stores its position in bar units. Anything nested deeper goes through
  // world space, so that handle and target can be compared on one scale.
  if (obj->transform().parent() == &bar->transform()) return obj->transform().localPosition.x;
  return bar->transform().InverseTransformPoint(obj->transform().position()).x;
}

}  // namespace

// ---------------------------------------------------------------- showing the bar

void Penalty_Script::ShowingShootingBar(bool penalty) {
  Show(shootingBar, true);
  Show(miniGameButton, true);
  shootingBarActive = true;
  // The penalty form takes its target size from the goals scored so far, while the tackle form
  // uses full size. The mark setters called here read requiredScore and tries, so both must be set
  // before the bar is shown.
  if (penalty) {
    Show(sweetspotImages[0], true);
    Show(sweetspotImages[1], false);
    SettingScoreMarksOnAndOff(false, false);
    SettingXmarksOnAndOff(false, false);
    const int goals = GameLogic::instance ? GameLogic::instance->goals : 0;
    // With no goals yet, level stays -1, and neither the target size nor the animator's level is
    // changed.
    int level = -1;
    if (goals == 1) {
      gateIconSize = 0.9f;
      level = 1;
    } else if (goals == 2) {
      gateIconSize = 0.7f;
      level = 2;
    } else if (goals >= 3) {
      gateIconSize = 0.6f;
      level = 2;
    }
    if (level > 0) {
      if (Animator* a = penaltyBarAnim.get()) a->SetInteger("Level", level);
      Log::Info("Difficulty level: " + std::to_string(level));
    }
  } else {
    Show(sweetspotImages[0], false);
    Show(sweetspotImages[1], true);
    SettingScoreMarksOnAndOff(false, true);
    SettingXmarksOnAndOff(false, true);
    SettingYellowCardsOnAndOff(false);
    gateIconSize = 1;
  }
  // The extra 0.1 only makes the icon taller; the hit test uses gateIconSize alone.
  if (GameObject* icon = gateIcon.get())
    icon->transform().localScale = {gateIconSize, gateIconSize + 0.1f, gateIconSize};
}

void Penalty_Script::BarMiniGameButton() { buttonPressed = true; }

// Must run before a press is judged, because HandleInTarget compares the stored handlePos and
// greenArea. With gateIconSize 0.7 and the target at 120, the interval is 85 to 155, so a handle
// at 100 hits and one at exactly 155 misses.
void Penalty_Script::BarGeometry() {
  GameObject* bar = shootingBar.get();
  if (Image* h = handle.get()) handlePos = BarLocalX(bar, h->gameObject());
  const float t = triggers.empty() ? 0 : BarLocalX(bar, triggers[0].get());
  greenArea = {t - 50 * gateIconSize, t + 50 * gateIconSize};
}

void Penalty_Script::TriggerPositionChange() {
  // Exactly one section holds the target, so the draw always finds another one.
  int a = Random::Range(0, 3);
  while (availableSpace[a]) a = Random::Range(0, 3);
  spaceID = a;
  if (GameObject* target = triggers.empty() ? nullptr : triggers[0].get()) {
    const Vec2 s = barSections[a];
    // The target lands at a random point of the drawn section; section 0, for example, gives an x
    // from -190 to -100.
    target->transform().localPosition.x = Random::Range(s.x, s.y);
  }
  // Marks the new section as the only taken one, which the next draw relies on to move the target
  // elsewhere.
  for (int i = 0; i < 3; ++i) availableSpace[i] = (i == a);
}

// ---------------------------------------------------------------- presses

void Penalty_Script::CheckingRequiredScore(int reqScore) {
  // A required score of 1 is shared by the single shot and the tackle, so the tackle flag decides
  // between them. Zero or less does nothing.
  if (reqScore == 2) {
    TwoScoreShot();
  } else if (reqScore == 1) {
    if (tackle)
      ProcessingTheTackle();
    else
      OneScoreShot();
  } else if (reqScore >= 3) {
    ThreeScoreShot();
  }
}

void Penalty_Script::OneScoreShot() {
  // One press settles this form whether it hits or misses, so the bar closes before the test.
  shootingBarActive = false;
  if (HandleInTarget()) {
    score += 1;
    // The marks are drawn from score, so it has to be raised first.
    SettingScoreMarksOnAndOff(true, false);
    StartCoroutine(WrappingMinigame(true), "WrappingMinigame");
    KickSFX();
  } else {
    if (GameLogic* gl = GameLogic::instance) gl->FlashingScreen(0, true);
    tries -= 1;
    missedShots += 1;
    SettingXmarksOnAndOff(true, false);
    StartCoroutine(WrappingMinigame(false), "WrappingMinigame");
    WrongKick();
  }
}

void Penalty_Script::TwoScoreShot() { HitShot(false); }
void Penalty_Script::ThreeScoreShot() { HitShot(true); }

// The two-hit and the multi-hit rules are the same rule.
void Penalty_Script::HitShot(bool /*multiHit*/) {
  if (HandleInTarget()) {
    score += 1;
    SettingScoreMarksOnAndOff(true, false);
    KickSFX();
    // With requiredScore 2 and tries 3, a first hit moves the target, a miss then leaves it in
    // place with two tries remaining, and a second hit brings score to 2 and ends the game as a
    // goal.
    if (score < requiredScore) {
      TriggerPositionChange();
    } else {
      shootingBarActive = false;
      StartCoroutine(WrappingMinigame(true), "WrappingMinigame");
    }
  } else {
    if (GameLogic* gl = GameLogic::instance) gl->FlashingScreen(0, true);
    tries -= 1;
    missedShots += 1;
    SettingXmarksOnAndOff(true, false);
    WrongKick();
    // A miss closes the bar only once the tries are used up; until then the player can press
    // again.
    if (tries <= 0) {
      shootingBarActive = false;
      StartCoroutine(WrappingMinigame(false), "WrappingMinigame");
    }
  }
}

void Penalty_Script::KickSFX() {
  soundFxId = Random::Range(1, 10);
  soundFxName = "KickHooray" + std::to_string(soundFxId);
  BallLinks::Play(soundFxName, Random::Range(0.95f, 1.05f), 1);
  if (GameObject* bar = shootingBar.get()) {
    // A hit starts the bar at half size and a miss at 1.2, and both spring back to full size.
    bar->transform().localScale = {0.5f, 0.5f, 0.5f};
    Tween::Scale(bar, {1, 1, 1}, 0.1f).SetEase(Ease::OutElastic);
  }
  if (GameLogic* gl = GameLogic::instance) {
    gl->FlashingScreen(1, true);
    gl->CameraShake("Score");
  }
}

void Penalty_Script::WrongKick() {
  BallLinks::Play("Error1");
  if (GameLogic* gl = GameLogic::instance) gl->CameraShake("Score");
  if (GameObject* bar = shootingBar.get()) {
    bar->transform().localScale = {1.2f, 1.2f, 1.2f};
    Tween::Scale(bar, {1, 1, 1}, 0.1f).SetEase(Ease::OutElastic);
  }
}

Routine Penalty_Script::WrappingMinigame(bool shootRes) {
  // This field carries the outcome to PenaltyResult, which reads it instead of its own argument.
  shootResult = shootRes;
  if (Image* h = handle.get()) h->gameObject()->SetActive(false);
  if (shootRes) {
    // The goal is counted here, before the shot is shown, so CharacterCheering later reads a total
    // that already includes it.
    if (GameLogic* gl = GameLogic::instance) gl->goals += 1;
    BallLinks::MissionsGoal();
    GameData& g = *SaveSystem::saveData;
    if (g.goalFestStarted) {
      g.goalFestNewGoals += 1;
      // The main menu counter stops growing once goalFestAlertRewardsUnlocked reaches 30, while
      // goalFestNewGoals goes on counting.
      if (g.goalFestAlertRewardsUnlocked < 30) g.goalFestMainMenuGoalCounter += 1;
    }
  }
  co_await WaitForSeconds(0.15f);
  Show(shootingBar, false);
  Show(miniGameButton, false);
  // The handle was hidden at once, while the bar stayed up for 0.15 seconds. It is switched on
  // again only after the bar is gone, ready for the next opening.
  if (Image* h = handle.get()) h->gameObject()->SetActive(true);
  co_await NextFrame{};
}

// ---------------------------------------------------------------- marks

void Penalty_Script::SettingScoreMarksOnAndOff(bool counting, bool tackleForm) {
  const int n = static_cast<int>(scoresMarks.size());
  // Counting redraws the marks after a hit; otherwise they are reset for a new bar. With score 2
  // and three marks, the first two turn full and the third stays empty.
  if (counting) {
    for (int i = 0; i < n; ++i)
      SetSprite(At(scoresRenderers, i), scoresSprites[i < score ? 1 : 0]);
    if (GameObject* m = At(scoresMarks, score - 1)) {
      // The newest mark jumps to double size in 0.01 seconds, and the delay of 0.02 lets that
      // finish before it shrinks back.
      Tween::Scale(m, {2, 2, 2}, 0.01f).SetEase(Ease::OutElastic);
      Tween::Scale(m, {1, 1, 1}, 0.01f).SetDelay(0.02f);
    }
    return;
  }
  for (int i = 0; i < n; ++i) SetSprite(At(scoresRenderers, i), scoresSprites[0]);
  if (tackleForm) {
    Show(scoresMarksObj, false);
    return;
  }
  Show(scoresMarksObj, true);
  // Only as many marks as hits are needed stay visible.
  for (int i = 0; i < n; ++i)
    if (GameObject* m = At(scoresMarks, i)) m->SetActive(i < requiredScore);
}

void Penalty_Script::SettingXmarksOnAndOff(bool counting, bool tackleForm) {
  const int n = static_cast<int>(triesMarks.size());
  // Crosses follow missedShots, which counts up, and not tries, which counts down. The number of
  // visible marks is taken from tries when the penalty bar opens.
  if (counting) {
    for (int i = 0; i < n; ++i)
      SetSprite(At(triesRenderers, i), triesSprites[i < missedShots ? 1 : 0]);
    if (GameObject* m = At(triesMarks, missedShots - 1)) {
      Tween::Scale(m, {1.5f, 1.5f, 1.5f}, 0.03f).SetEase(Ease::InElastic);
      Tween::Scale(m, {1, 1, 1}, 0.03f).SetDelay(0.03f);
    }
    return;
  }
  for (int i = 0; i < n; ++i) SetSprite(At(triesRenderers, i), triesSprites[0]);
  // In a tackle the yellow cards take the place of the miss marks.
  if (tackleForm) {
    Show(triesSignsObj, false);
    Show(yellowCardsSignsObj, true);
    return;
  }
  Show(triesSignsObj, true);
  Show(yellowCardsSignsObj, false);
  for (int i = 0; i < n; ++i)
    if (GameObject* m = At(triesMarks, i)) m->SetActive(i < tries);
}

// ---------------------------------------------------------------- the shot at the shoot point

Routine Penalty_Script::PenaltyResult(bool /*result*/) {
  Show(shootingBar, false);
  Show(miniGameButton, false);
  shootingBarActive = false;
  // The ball and the key are given up for a goal and a miss alike.
  if (GameLogic* gl = GameLogic::instance) {
    gl->hasTheBall = false;
    gl->keyId = "none";
    gl->hasTheKey = false;
    gl->ShowTheBall(false);
  }
  BallLinks::MissionsHasTheBall(false);
  BallLinks::CharacterTrigger("Shoot");
  // Copied so that a change to shootResult during the waits below cannot turn a goal into a miss
  // halfway through.
  const bool goal = shootResult;
  if (!goal) BallLinks::MissionsMissedShot();
  co_await WaitForSeconds(0.01f);

  if (Animator* a = gateAnimator.get()) a->SetInteger("ShootResult", goal ? 1 : -1);
  if (goal)
    IncreaseTheAmbience(0.7f, 0.1f);
  else
    IncreaseTheAmbience(0.2f, 0.05f);
  if (GameLogic* gl = GameLogic::instance) gl->StartCoroutine(gl->SlowMotionOff(), "SlowMotionOff");
  co_await WaitForSeconds(1);

  if (BallLinks::IsMatchRun()) {
    // The match goal is added before UpdateMatchGoals is called, and that call is made after a
    // miss too.
    if (goal) SaveSystem::saveData->matchEventTemporaryGoals += 1;
    BallLinks::UpdateMatchGoals();
  }
  if (goal)
    CharacterCheering();
  else
    BallLinks::FailedShotFX();
  BallLinks::SetNoRivalAllowed(false);
  co_await WaitForSeconds(1);

  // GameLogic runs the repositioning as its own routine, so this one does not wait for it to end.
  if (GameLogic* gl = GameLogic::instance)
    gl->StartCoroutine(gl->RepositioningAfterEventEnds(currentRunSpeed, speedDecreaseRate, "Penalty"),
                       "RepositioningAfterEventEnds");
  co_await WaitForSeconds(2);
  // Reached about four seconds after the shot began: 0.01 + 1 + 1 + 2.
  DecreaseTheAmbience(0.2f, 0.1f);
}

void Penalty_Script::CharacterCheering() {
  // The variant is switched before the trigger fires, so that successive goals alternate between
  // the two cheers.
  BallLinks::CharacterFlipCheerVariant();
  BallLinks::CharacterTrigger("Cheer");
  GameLogic* gl = GameLogic::instance;
  const int goals = gl ? gl->goals : 0;
  BallLinks::PostGoalFX(goals);
  if (gl)
    if (Label* l = gl->goalsText.get()) {
      GameObject* go = l->gameObject();
      // The label is shrunk to nothing before its text changes, so the new total grows into view.
      go->transform().localScale = {0, 0, 0};
      l->SetText(std::to_string(goals));
      Tween::Scale(go, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
    }
}

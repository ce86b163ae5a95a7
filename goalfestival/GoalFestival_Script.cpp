// The goal-festival track: the scene's start, the counting of pending goals into steps and the
// unlocking of their slots, the two repairs of a track whose unlock flags fell behind the
// recorded steps, the scroll to the newest steps, the timers, navigation, the developer panel and
// the keys.
#include <algorithm>
#include <charconv>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/GoalFestRewards.h"
#include "core/SaveSystem.h"
#include "core/TimeWords.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Singletons.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "goalfestival/GoalFestival_Script.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;

namespace {

constexpr engine::Color kRewardYellow{255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1};

using records::D;
using records::S;

void SetFill(const engine::Handle<engine::Image>& h, float fill) {
  if (engine::Image* i = h.get()) i->SetFill(fill);
}
float FillOf(const engine::Handle<engine::Image>& h) {
  const engine::Image* i = h.get();
  return i ? i->fillAmount : 0;
}
using records::At;

std::string Ratio(int a, int b) { return engine::FractionText(a, b); }

// A developer field's whole number; false (and the value left alone) for anything else.
bool WholeNumber(const engine::Handle<engine::InputField>& field, int& out) {
  const engine::InputField* f = field.get();
  if (!f) return false;
  const std::string& t = f->text;
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    Log::Warning("Goal festival developer field does not hold a whole number: \"" + t + "\"");
    return false;
  }
  out = v;
  return true;
}

}  // namespace

float GoalFestival_Script::Fraction(int amount, int need) {
  if (need <= 0) {
    Log::Warning("Goal festival bar over a need of " + std::to_string(need) + ": shown full");
    return 1;
  }
  return std::clamp(static_cast<float>(amount) / static_cast<float>(need), 0.0f, 1.0f);
}

std::string GoalFestival_Script::IconOf(int kind) const {
  if (kind >= 0 && kind < static_cast<int>(rewardTypeIcon.size())) return rewardTypeIcon[kind];
  Log::Warning("Goal festival: no icon for reward kind " + std::to_string(kind));
  return "";
}

int GoalFestival_Script::CountUnlockedSlots() const {
  const auto& u = D().goalFestNormalRewardUnlocked;
  return static_cast<int>(std::count(u.begin(), u.end(), true));
}

void GoalFestival_Script::SetSlotLook(const engine::Handle<engine::Image>& button, int sprite) {
  if (engine::Image* b = button.get()) b->sprite = rewardButtonsSprites[sprite];
}

void GoalFestival_Script::PopSlot(const engine::Handle<engine::Image>& button, int sprite) {
  engine::Image* b = button.get();
  if (!b) return;
  GameObject* g = b->gameObject();
  g->transform().localScale = {0, 0, 0};
  Tween::Scale(g, {0.7f, 0.7f, 0.7f}, 0.4f).SetEase(engine::Ease::OutElastic);
  b->sprite = rewardButtonsSprites[sprite];
}

// ------------------------------------------------------------------------------ start

void GoalFestival_Script::Awake() {
  if (!instance) engine::SetSingleton(instance, this);
}

void GoalFestival_Script::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GoalFestival_Script::Start() {
  SaveSystem::LoadTheGame();
  // A data folder that never went through the start scene (the scene opened directly) holds
  // empty records, without the track's amounts and kinds.
  if (!S().stableDataIsSet) {
    Log::Warning("No start-up records in this data folder: writing the first-run values");
    SaveSystem::ResetAllData2();
    S().stableDataIsSet = true;
    SaveSystem::ResetAllData();
    SaveSystem::SaveTheGame();
  }
  GameData& d = D();

  if (d.finalPrizeType == 0) {
    engine::Show(vipCharacterDisplay, true);
    engine::Show(specialChestDisplay, false);
  } else if (d.finalPrizeType == 1) {
    engine::Show(vipCharacterDisplay, false);
    engine::Show(specialChestDisplay, true);
  }
  if (engine::Animator* a = vipTicketAnim.get()) a->SetBool("VipActive", d.goalFestVIPaccess);
  for (int i = 0; i < kSteps; ++i) {
    SetSlotLook(normalRewardButtons[i], 0);
    SetSlotLook(vipRewardButtons[i], 0);
  }
  StartCoroutine(UpdateRewardsStateAndValues(), "UpdateRewardsStateAndValues");

  if (d.goalFestCompleted) {
    Log::Info("ACTUAL UNLOCKS: << " + std::to_string(CountUnlockedSlots()) +
              " >>   RECORDED UNLOCKS: << " + std::to_string(d.goalFestUnlockingLimit) + " >>");
    StartCoroutine(ReconcileUnlocks(), "ReconcileUnlocks");
    Log::Info("Goal fest completed");
  } else {
    PossibleMissedUnlocks();
    StartCoroutine(UpdateTheScores(), "UpdateTheScores");
    Log::Info("Goal fest not completed yet");
  }

  auto spin = [](const engine::Handle<GameObject>& h) {
    if (GameObject* g = h.get())
      Tween::RotateAround(g, -360, 5).SetEase(engine::Ease::Linear).SetLoops(-1);
  };
  spin(promptGlow);
  for (const auto& glow : prizeScreenGlows) spin(glow);

  UpdateCurrencies();
  InvokeRepeating("GoalFestivalTimerDisplay", [this] { GoalFestivalTimerDisplay(); }, 0.3f, 1);
  if (!D().goalFestTutorial) engine::Show(introScreen, true);
  D().goalFestAlerts = 0;
  ShowFinalPrizeScreen();
  const bool tools = S().developerTools;
  engine::Show(developerButton, tools);
  engine::Show(blocker, !tools);
}

// ------------------------------------------------------------------------------ track display

engine::Routine GoalFestival_Script::UpdateRewardsStateAndValues() {
  const GameData& d = D();
  const StableGameData& s = S();
  for (size_t i = 0; i < chestInfoTexts.size(); ++i) {
    const std::string amount = std::to_string(At(s.specialChestContent, static_cast<int>(i), 0));
    engine::SetText(chestInfoTexts[i], amount);
    engine::SetText(chestReceiveTexts[i], amount);
  }
  SetFill(finalPrizeBar, Fraction(d.goalFestFinalPrizeScore, s.goalFestFinalPrizeReqScore));
  engine::SetText(finalPrizeText, Ratio(d.goalFestFinalPrizeScore, s.goalFestFinalPrizeReqScore));

  for (int i = 0; i < kSteps; ++i) {
    const bool nClaimable = At(d.goalFestNormalRewardUnlocked, i, false) &&
                            !At(d.goalFestNormalRewardReceived, i, false);
    const bool vClaimable =
        At(d.goalFestVipRewardUnlocked, i, false) && !At(d.goalFestVipRewardReceived, i, false);
    SetSlotLook(normalRewardButtons[i], nClaimable ? 1 : 0);
    SetSlotLook(vipRewardButtons[i], vClaimable ? 1 : 0);
    if (engine::Image* icon = normalRewardIcons[i].get())
      icon->sprite = IconOf(At(s.goalFestNormalRewardID, i, -1));
    if (engine::Image* icon = vipRewardIcons[i].get())
      icon->sprite = IconOf(At(s.goalFestVipRewardID, i, -1));
    engine::SetText(normalRewardAmounts[i], std::to_string(At(d.goalFestNormalRewardAmount, i, 0)));
    engine::SetText(vipRewardAmounts[i], std::to_string(At(d.goalFestVipRewardAmount, i, 0)));
  }

  const int need = d.goalFestCurrentTrgtReqScore;
  if (d.goalFestCompleted) {
    engine::SetText(circularBarText, Ratio(need, need));
    SetFill(circularBar, 1);
    Log::Info("event completed. circular bar looks filled");
  } else {
    engine::SetText(circularBarText, Ratio(d.goalFestCurrentTrgtAmnt, need));
    SetFill(circularBar, Fraction(d.goalFestCurrentTrgtAmnt, need));
    Log::Info("event still not completed.");
  }
  SetFill(totalProgressBar, Fraction(d.goalFestUnlockedRewards, kSteps));
  if (d.goalFestUnlockedRewards > 2)
    if (engine::ScrollView* v = scroll.get())
      v->SetHorizontalNormalizedPosition(scrollMoveAmount *
                                         static_cast<float>(d.goalFestUnlockedRewards - 2));
  co_await engine::NextFrame{};
}

// ------------------------------------------------------------------------------ counting

void GoalFestival_Script::BookCircularTarget() {
  GameData& e = D();
  e.goalFestCurrentTrgtAmnt = 0;
  SetFill(circularBar, 0);
  e.goalFestProgressCredit += 1;
  e.goalFestUnlockingLimit += 1;
  Log::Info("Unlocked Rewards: " + std::to_string(e.goalFestUnlockingLimit));
  if (GameObject* ball = ballIcon.get()) {
    ball->transform().localScale = {0, 0, 0};
    Tween::Scale(ball, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  }
  Sfx("DoublePop");
  e.goalFestCurrentTrgtReqScore = goalfest::StepNeed(e.goalFestUnlockingLimit);
}

bool GoalFestival_Script::UnlockStep(int j) {
  // Saved flags fewer than the unlocked count would carry the unlocking past the track's end.
  if (j < 0 || j >= kSteps) {
    Log::Warning("Goal festival unlock past the last step skipped: " + std::to_string(j + 1));
    return false;
  }
  PopSlot(normalRewardButtons[j], 1);
  PopSlot(vipRewardButtons[j], 1);
  GameData& d = D();
  if (j < static_cast<int>(d.goalFestNormalRewardUnlocked.size()))
    d.goalFestNormalRewardUnlocked[j] = true;
  if (j < static_cast<int>(d.goalFestVipRewardUnlocked.size()))
    d.goalFestVipRewardUnlocked[j] = true;
  Sfx("Pop1");
  return true;
}

engine::Routine GoalFestival_Script::UpdateTheScores() {
  canSave = false;
  engine::Show(secondBlocker, true);
  engine::SetText(circularBarText, Ratio(D().goalFestCurrentTrgtAmnt, D().goalFestCurrentTrgtReqScore));
  co_await engine::WaitForSeconds(0.25f);

  while (D().goalFestNewGoals > 0) {
    GameData& d = D();
    const int pending = d.goalFestNewGoals;
    const float speed = pending < 5 ? 0.02f : pending <= 8 ? 0.05f : 0.1f;
    d.goalFestCurrentTrgtAmnt += 1;
    d.goalFestNewGoals -= 1;
    engine::SetText(circularBarText, Ratio(d.goalFestCurrentTrgtAmnt, d.goalFestCurrentTrgtReqScore));
    const float target = Fraction(d.goalFestCurrentTrgtAmnt, d.goalFestCurrentTrgtReqScore);
    while (circularBar.get() && FillOf(circularBar) < target) {
      SetFill(circularBar, FillOf(circularBar) + speed);
      co_await engine::NextFrame{};
    }
    SetFill(circularBar, target);

    GameData& e = D();
    if (e.goalFestCurrentTrgtAmnt >= e.goalFestCurrentTrgtReqScore) BookCircularTarget();
    engine::SetText(circularBarText, Ratio(e.goalFestCurrentTrgtAmnt, e.goalFestCurrentTrgtReqScore));
    if (e.goalFestUnlockingLimit >= kSteps) {
      // Goals still pending stay for the season's end; the track is full.
      e.goalFestCompleted = true;
      break;
    }
  }

  canSave = true;
  if (D().goalFestProgressCredit <= 0) engine::Show(secondBlocker, false);
  co_await engine::WaitForSeconds(0.3f);

  const int credit = D().goalFestProgressCredit;
  const float barTarget =
      std::min(1.0f, FillOf(totalProgressBar) + 0.033f * static_cast<float>(credit));
  const float barSpeed = credit <= 3 ? 0.0015f : credit <= 6 ? 0.003f : 0.007f;
  while (totalProgressBar.get() && FillOf(totalProgressBar) < barTarget) {
    SetFill(totalProgressBar, FillOf(totalProgressBar) + barSpeed);
    co_await engine::NextFrame{};
  }

  canSave = false;
  engine::Show(secondBlocker, true);
  const int first = D().goalFestUnlockedRewards;
  for (int i = 0; i < credit; ++i) {
    if (!UnlockStep(first + i)) break;
    co_await engine::WaitForSeconds(0.1f);
  }

  SetFill(totalProgressBar, barTarget);
  GameData& d = D();
  d.goalFestUnlockedRewards = std::clamp(d.goalFestUnlockedRewards + credit, 0, kSteps);
  if (d.goalFestUnlockedRewards <= 2) engine::Show(secondBlocker, false);
  StartCoroutine(MoveTheScorll(), "MoveTheScorll");
  d.goalFestProgressCredit = 0;
  canSave = true;
  co_await engine::NextFrame{};
  if (canSave) SaveSystem::SaveTheGame();
}

engine::Routine GoalFestival_Script::MoveTheScorll() {
  co_await engine::WaitForSeconds(0.1f);
  engine::Show(secondBlocker, true);
  const int unlocked = D().goalFestUnlockedRewards;
  if (unlocked < 3) {
    engine::Show(secondBlocker, false);
    co_return;
  }
  // The view's position never passes its end, so the goal is kept within it.
  const float goal = std::min(1.0f, scrollMoveAmount * static_cast<float>(unlocked - 2));
  const float near = goal - goal / 50;
  float p = scroll.get() ? scroll->horizontalNormalizedPosition() : goal;
  while (p < goal) {
    const float gap = goal - p;
    const float step = gap <= 0.07f ? 0.0015f : gap <= 0.14f ? 0.0027f : gap <= 0.3f ? 0.004f : 0.0065f;
    p += step;
    if (p >= near) p = goal;
    if (engine::ScrollView* v = scroll.get()) v->SetHorizontalNormalizedPosition(p);
    if (p >= goal) break;
    co_await engine::NextFrame{};
  }
  engine::Show(secondBlocker, false);
}

void GoalFestival_Script::PossibleMissedUnlocks() {
  GameData& d = D();
  const int actual = CountUnlockedSlots();
  if (actual < d.goalFestUnlockingLimit) d.goalFestProgressCredit = d.goalFestUnlockingLimit - actual;
  Log::Info("ACTUAL UNLOCKS: << " + std::to_string(actual) + " >>   RECORDED UNLOCKS: << " +
            std::to_string(d.goalFestUnlockingLimit) + " >>");
}

engine::Routine GoalFestival_Script::ReconcileUnlocks() {
  GameData& d = D();
  const int actual = CountUnlockedSlots();
  if (actual < d.goalFestUnlockingLimit) {
    d.goalFestUnlockedRewards = actual;
    d.goalFestNewGoals = 0;  // goals scored after the track was full count for nothing
    d.goalFestProgressCredit = d.goalFestUnlockingLimit - actual;
    StartCoroutine(UpdateTheScores(), "UpdateTheScores");
  } else {
    Log::Info("actual unlocks and recorded number match");
    // No count runs on a full track: claims made now are saved at once.
    canSave = true;
  }
  co_await engine::NextFrame{};
}

void GoalFestival_Script::SceneRestart() {
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

// ------------------------------------------------------------------------------ timers

void GoalFestival_Script::GoalFestivalTimerDisplay() {
  const GameData& d = D();
  const engine::DateTime now = engine::DeviceClock::Now();
  const goalfest::SpanParts t = goalfest::PartsOf(d.goalFestivalClock.TotalSecondsSince(now));
  const double restartLeft = d.goalFestivalRestartTime.TotalSecondsSince(now);
  timeElements = {t.days, t.hours, t.minutes, t.seconds};

  // The restart countdown is shown only while a restart is pending.
  if (engine::Label* l = restartTimerText.get()) l->gameObject()->SetActive(restartLeft >= 1);
  if (restartLeft < 1) {
    engine::SetText(restartTimerText, "00:00:00");
  } else {
    const goalfest::SpanParts r = goalfest::PartsOf(restartLeft);
    engine::SetText(restartTimerText,
             timewords::One(r.minutes, timewords::kMinutes) + " " +
                 timewords::One(r.seconds, timewords::kSeconds));
  }

  engine::Label* label = seasonTimerText.get();
  if (!label) return;
  std::string text;
  if (goalfest::SeasonTimeText(t, text)) {
    label->SetText(text);
  } else if (d.goalFestFinished && d.goalFestUnclaimedReward) {
    label->color = kRewardYellow;
    label->SetText("دریافت جایزه");
  } else if (d.goalFestFinished) {
    label->SetText("شروع مجدد");
  }
}

// ------------------------------------------------------------------------------ navigation

void GoalFestival_Script::GoToSceneButton(const std::string& sceneName) {
  Sfx("Button1");
  if (canSave) SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(sceneName);
}

void GoalFestival_Script::StoreQuickButton(int scrollTo) {
  S().storeScorll = scrollTo;
  GoToSceneButton("ShopScene");
}

void GoalFestival_Script::CloseIntroScreenButton() {
  if (D().goalFestTutorial) return;
  D().goalFestTutorial = true;
  SaveSystem::SaveTheGame();
}

// ------------------------------------------------------------------------------ developer panel

void GoalFestival_Script::Pulse(const engine::Handle<GameObject>& button, float size) {
  GameObject* g = button.get();
  if (!g) return;
  Tween::Scale(g, {0.5f, 0.5f, 0.5f}, 0.05f);
  Tween::Scale(g, {size, size, size}, 0.4f).SetDelay(0.05f).SetEase(engine::Ease::OutElastic);
}

void GoalFestival_Script::ByPassGoal(int amount) {
  D().goalFestNewGoals += amount;
  engine::SetText(developerGoalsText, std::to_string(D().goalFestNewGoals));
  Pulse(bypassButtons[amount == 5 ? 1 : 0], 1);
}

void GoalFestival_Script::SaveButton() {
  SaveSystem::SaveTheGame();
  Pulse(saveButton, 1.4f);
  PromptMessagePopup(false, "تغییرات ذخیره شد");
}

void GoalFestival_Script::SetEventTime() {
  GameData& d = D();
  int v = 0;
  if (WholeNumber(eventTimeFields[0], v)) d.goalFestivalTimeDay = v;
  if (WholeNumber(eventTimeFields[1], v)) d.goalFestivalTimeHour = v;
  if (WholeNumber(eventTimeFields[2], v)) d.goalFestivalTimeMinute = v;
  Pulse(eventTimeButton, 1);
  PromptMessagePopup(false, "مدت زمان ایونت تعیین شد");
}

void GoalFestival_Script::SetRestartTime() {
  GameData& d = D();
  int v = 0;
  if (WholeNumber(restartTimeFields[0], v)) d.goalFestRestartMinute = v;
  if (WholeNumber(restartTimeFields[1], v)) d.goalFestRestartSecond = v;
  Pulse(restartTimeButton, 1);
  PromptMessagePopup(false, "زمان ریست تعیین شد");
}

void GoalFestival_Script::GoalFestFastForward() {
  D().goalFestivalClock = engine::DeviceClock::Now().AddSeconds(15);
  Pulse(fastForwardButton, 1.3f);
  PromptMessagePopup(false, "دور زدن زمان ایونت");
}

// ------------------------------------------------------------------------------ keys

void GoalFestival_Script::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::R)) SceneRestart();
  if (Input::GetKeyDown(KeyCode::V))
    Log::Info("total goals of the event: " + std::to_string(D().goalFestNewGoals));
  if (Input::GetKeyDown(KeyCode::G)) {
    D().goalFestNewGoals += 5;
    Log::Info("New Goals: <<" + std::to_string(D().goalFestNewGoals) + ">>");
  }
  if (Input::GetKeyDown(KeyCode::L)) {
    SaveSystem::SaveTheGame();
    Log::Info(">> GAME SAVED <<");
  }
  if (Input::GetKeyDown(KeyCode::X) && S().developerTools) {
    SaveSystem::ResetAllData();
    Log::Info(">> ALL DATA RESET <<");
  }
}

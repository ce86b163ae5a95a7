/*
 * Runs the events screen: it loads the save, opens the tab named in the record, animates the daily
 * roadmap and keeps the clocks and alert signs current. Start loads the record first, since its
 * later steps read Data(), and ends by opening a tab through EventButtons. For the daily tab
 * SetBarValues works out the bar limits, then the UpdateBars coroutine raises startingValue
 * towards the round's score, and CheckingGoalsReach lights the level marks from that same value.
 * Two one-second repeats drive the pulsing marks and the countdowns. While the bars climb,
 * canPressButton is false and the back button does nothing.
 */
#include "engine/text/NumberText.h"
#include "eventsscene/EventsScene_Script.h"
#include "eventsscene/EventsScene_ScriptShared.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/MenuEventsLink.h"
#include "core/SaveSystem.h"
#include "core/Sfx.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Singletons.h"
#include "engine/tween/Tween.h"

using engine::GameObject;
using engine::Log;
using engine::Vec3;

namespace {

void Fill(const engine::Handle<engine::Image>& h, float amount) {
  // A handle whose image is gone gives null and is passed over, so the loops over the bars need no
  // check of their own.
  if (engine::Image* i = h.get()) i->SetFill(amount);
}

// A span left, hours " : " minutes " : " seconds without leading zeros (days vanish).
std::string SpanText(double seconds) {
  // The cast drops the fraction and the floor of 0 catches a moment already past: 3725.9 becomes
  // 3725 and -4.2 becomes 0.
  const long long total = std::max(0LL, static_cast<long long>(seconds));
  return engine::ClockText(total, {.separator = " : "});
}


// The daily level's score (levels 0-9) from the record, 0 when the record lacks it.
int LevelScoreOf(int level) {
  const auto& scores = Data().dailyEventLevelsScore;
  return level >= 0 && level < static_cast<int>(scores.size()) ? scores[level] : 0;
}

}  // namespace

void EventsScene_Script::Awake() { engine::SetSingleton(instance, this); }

void EventsScene_Script::OnDestroy() {
  // The slot is cleared only if it still points here, so an instance that has registered since
  // keeps its place.
  if (instance == this) instance = nullptr;
}

void EventsScene_Script::Start() {
  // 1.
  SaveSystem::LoadTheGame();
  // 2.
  for (auto& h : playerPrifilePics)
    if (ProfilePic_Script* pic = h.get()) pic->UpdateProfilePic(0);
  engine::SetText(playerNameText, Data().playerName.value_or(""));
  // 3.
  InvokeRepeating("PulsingGoalIcon", [this] { PulsingGoalIcon(); }, 1, 1);
  // 4.
  UpdateCurrencies();
  // 5.
  if (GameObject* g = promptGlow.get())
    engine::Tween::RotateAround(g, -360, 5).SetLoops(-1).SetEase(engine::Ease::Linear);
  for (auto& h : trophyGlow)
    if (GameObject* g = h.get())
      engine::Tween::RotateAround(g, -360, 15).SetLoops(-1).SetEase(engine::Ease::Linear);
  // 6.
  UpdateAlerts();
  // Set before the tab opens below, because the daily tab's UpdateBars locks the buttons again
  // while the bars climb.
  canPressButton = true;
  InvokeRepeating("TimerUpdate", [this] { TimerUpdate(); }, 1, 1);
  // 7.
  SetMatchEventTrophyIcon();
  // 8.
  EventButtons(Data().selectedEvent.value_or(""));
}

void EventsScene_Script::Update() {
  const float dt = engine::Time::deltaTime;
  // Multiplying by the frame time keeps the turning speed the same at any frame rate.
  if (GameObject* g = doubleRewardShine.get()) g->transform().RotateZ(-35 * dt);
  if (GameObject* g = matchEventRotatingGlow.get()) g->transform().RotateZ(-70 * dt);

  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::R)) {
    engine::SceneManager::ReloadScene();
  }
  if (Input::GetKeyDown(KeyCode::P) && Data2().developerTools) {
    Data().matchEventNewRoundTime = engine::DeviceClock::Now().AddSeconds(10);
  }
  if (Input::GetKeyDown(KeyCode::K)) {
    Data().matchEventClock = engine::DeviceClock::Now().AddSeconds(10);
    Log::Info("Match event ends at: " + Data().matchEventClock.ToIso8601());
  }
}

// ------------------------------------------------------------------------------ tabs

void EventsScene_Script::EventButtons(const std::string& eventName) {
  // Stored first: SetBarValues, CheckingGoalsReach and the timer choose their data by this name.
  selectedEventName = eventName;
  if (firstVisit) {
    firstVisit = false;
    engine::Show(roadmapDefaultMessage, false);
  }
  ShowOrHideEventsRoadmap(eventName);
  UpdatingEventsName(eventName);
  if (eventName == kDailyEventName) {
    engine::Show(selectBtn, false);
    // The limits must be set before the coroutine starts, since SegmentOf and SegmentFill work
    // from them.
    SetBarValues();
    // Stopped by name before the restart, so pressing the tab again does not leave two climbs
    // moving startingValue at once.
    StopCoroutine("UpdateBars");
    StartCoroutine(UpdateBars(), "UpdateBars");
    UpdateRewardsInfo();
    StopCoroutine("PaperGlow");
    StartCoroutine(PaperGlow(), "PaperGlow");
  }
}

void EventsScene_Script::UpdatingEventsName(const std::string& eventName) {
  // Stays empty for a name that is neither event, which leaves both title labels blank.
  std::string title;
  if (eventName == kDailyEventName)
    title = "چالش روزانه";
  else if (eventName == kMatchEventName)
    title = "مسابقه";
  for (auto& t : eventTitle) engine::SetText(t, title);
}

// ------------------------------------------------------------------------------ roadmap

void EventsScene_Script::SetBarValues() {
  oneTenth = 0;
  if (selectedEventName == kDailyEventName) {
    const int required = Data2().dailyEventRequiredScore;
    // Integer division: 1000 gives tenths of 100 and bars ending at 300, 400, 700, 800 and 1000.
    // With 1005 a tenth is still 100, but the last bar's limit is 1005.
    oneTenth = static_cast<float>(required / 10);
    roadmapBarsMaxAmount[4] = static_cast<float>(required);
    // Falls to zero or below once the target is passed; the label then shows 0 rather than a
    // negative number.
    const int left = Data().targetScore - Data().dailyEventTotalScore;
    engine::SetText(scoreToNextReward, left > 0 ? std::to_string(left) : "0");
  }
  roadmapBarsMaxAmount[0] = 3 * oneTenth;
  roadmapBarsMaxAmount[1] = 4 * oneTenth;
  roadmapBarsMaxAmount[2] = 7 * oneTenth;
  roadmapBarsMaxAmount[3] = 8 * oneTenth;
  roadmapBarsMinAmount[0] = 0;
  // Each bar begins where the one before it ends, so the segments leave no gap and do not overlap.
  for (int i = 1; i < 5; ++i) roadmapBarsMinAmount[i] = roadmapBarsMaxAmount[i - 1];
  for (auto& bar : roadmapBars) Fill(bar, 0);
}

int EventsScene_Script::SegmentOf(float score) const {
  // A limit belongs to the next bar: with limits 300, 400, 700 and 800, a score of 299 lies in bar
  // 0, while 300 lies in bar 1 with a fill of 0.
  for (int i = 0; i < 4; ++i)
    if (score < roadmapBarsMaxAmount[i]) return i;
  return 4;
}

float EventsScene_Script::SegmentFill(int bar, float score) const {
  // Bar lengths in tenths of the required score, adding up to ten. They mirror the limits in
  // SetBarValues, so a change to one needs the same change in the other.
  static constexpr float kTenths[5] = {3, 1, 3, 1, 2};
  // Bar 0 fills by its maximum, the others by their share of tenths above their start.
  const float divisor = bar == 0 ? roadmapBarsMaxAmount[0] : kTenths[bar] * oneTenth;
  // A required score below 10 makes oneTenth 0, and the division further down would then have no
  // valid divisor.
  if (divisor <= 0) {
    Log::Warning("Roadmap bar " + std::to_string(bar) + " has no length; shown full");
    return 1;
  }
  const float from = bar == 0 ? 0 : roadmapBarsMinAmount[bar];
  // With tenths of 100, a score of 350 in bar 1 gives (350 - 300) / 100 = 0.5.
  return std::clamp((score - from) / divisor, 0.0f, 1.0f);
}

engine::Routine EventsScene_Script::UpdateBars() {
  co_await engine::WaitForSeconds(delay);
  canPressButton = false;
  skipBarAnimation = false;
  startingValue = Data().dailyEventBarStartingValue;
  currentScore = static_cast<float>(Data().dailyEventTotalScore);
  float divisor = fillingSpeed;
  if (divisor <= 0) {
    Log::Warning("Roadmap filling speed is not positive: the bars are shown at once");
    divisor = 1;
  }
  // One step is the whole score divided by the speed, not the distance left: a score of 500 at
  // speed 100 moves by 5, so a climb from 0 takes 100 steps and one from 450 takes 10.
  const float rate = currentScore / divisor;
  // There is nothing to climb, or the score is 0 and the loop could not advance, so the bars are
  // drawn in one go.
  if (startingValue >= currentScore || rate <= 0) {
    InstantBarsUpdate();
    UpdatingStartingValue();
    UpdateAlerts();
    co_await engine::NextFrame{};
    co_return;
  }
  while (startingValue < currentScore) {
    // The cap makes the last step land exactly on currentScore, which ends the loop without
    // overshooting.
    startingValue = std::min(startingValue + rate, currentScore);
    engine::SetText(eventTotalScoreText, std::to_string(static_cast<int>(startingValue)));
    const int seg = SegmentOf(startingValue);
    Fill(roadmapBars[seg], SegmentFill(seg, startingValue));
    if (seg > 0) Fill(roadmapBars[seg - 1], 1);
    if (skipBarAnimation) {
      UpdatingStartingValue();
      break;
    }
    // Checked on every step so that a level mark lights up as the bar passes it, not when the
    // climb ends.
    CheckingGoalsReach();
    co_await engine::WaitForSeconds(delay);
  }
  canPressButton = true;
  if (canSave) SaveSystem::SaveTheGame();
  UpdatingStartingValue();
  UpdateAlerts();
  co_await engine::NextFrame{};
}

void EventsScene_Script::InstantBarsUpdate() {
  const int seg = SegmentOf(startingValue);
  // A score above level 10 changes nothing: the last bar then stands as the segment rule left it.
  if (startingValue <= roadmapBarsMaxAmount[4] || seg < 4)
    Fill(roadmapBars[seg], SegmentFill(seg, startingValue));
  for (int i = 0; i < seg; ++i) Fill(roadmapBars[i], 1);
  // The total shown here stops at the last bar's limit: with a limit of 1000, a value of 1200
  // reads 1000.
  engine::SetText(eventTotalScoreText,
          std::to_string(static_cast<int>(std::min(startingValue, roadmapBarsMaxAmount[4]))));
  CheckingGoalsReach();
  // UpdateBars returns right after this call and skips its own unlock, so the buttons are released
  // here.
  canPressButton = true;
}

void EventsScene_Script::UpdatingStartingValue() {
  if (startingValue >= roadmapBarsMaxAmount[4])
    for (auto& bar : roadmapBars) Fill(bar, 1);
  // Keeping the score already shown lets the next climb start from it instead of from 0.
  if (selectedEventName == kDailyEventName)
    Data().dailyEventBarStartingValue = static_cast<float>(Data().dailyEventTotalScore);
}

void EventsScene_Script::CheckingGoalsReach() {
  if (selectedEventName == kDailyEventName) {
    const auto& received = Data().dailyEventLevelRewardReceived;
    for (int i = 0; i < 10; ++i) {
      // Compares the animated value, not the final score. A level missing from the record has a
      // score of 0 and so counts as reached; RewardButton checks the completion record before it
      // pays.
      goalReached[i] = startingValue >= static_cast<float>(LevelScoreOf(i));
      rewardReceived[i] = i < static_cast<int>(received.size()) && received[i];
    }
  }
  for (int i = 0; i < 10; ++i) {
    engine::Image* mark = roadmapGoals[i].get();
    if (!mark) continue;
    // Index into roadmapGoalsSprites: 0 locked, 1 reached, 2 claimed. A claimed level that is not
    // reached still shows as locked.
    const int sprite = goalReached[i] ? (rewardReceived[i] ? 2 : 1) : 0;
    mark->sprite = roadmapGoalsSprites[sprite];
  }
}

void EventsScene_Script::UpdateRewardsInfo() {
  const StableGameData& s = Data2();
  for (int i = 0; i < 10; ++i) {
    // A level without an entry gets kind -1, which fails the range check below: its icon keeps the
    // old sprite and a warning is logged.
    const int kind = i < static_cast<int>(s.dailyEventRewardsID.size()) ? s.dailyEventRewardsID[i]
                                                                          : -1;
    const int amount =
        i < static_cast<int>(s.dailyEventRewardsAmount.size()) ? s.dailyEventRewardsAmount[i] : 0;
    rewardsID[i] = kind;
    rewardsAmount[i] = amount;
    if (engine::Image* icon = rewardsIcons[i].get()) {
      if (kind >= 0 && kind < static_cast<int>(rewardsSprites.size())) {
        icon->sprite = rewardsSprites[kind];
        icon->SetNativeSize();
      } else {
        Log::Warning("Daily level " + std::to_string(i + 1) + ": no icon for reward kind " +
                     std::to_string(kind));
      }
    }
    engine::SetText(rewardsAmountsText[i], std::to_string(amount));
  }
  for (int i = 0; i < 10; ++i) {
    engine::Image* icon = rewardsIcons[i].get();
    if (!icon) continue;
    GameObject* g = icon->gameObject();
    // Icons start at size zero and pop up in turn, 0.07 seconds apart: the first at once, the
    // tenth after 0.63 seconds.
    g->transform().localScale = {0, 0, 0};
    engine::Tween::Scale(g, {1, 1, 1}, 0.4f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(static_cast<float>(i) * 0.07f);
  }
}

engine::Routine EventsScene_Script::PaperGlow() {
  engine::Image* glow = paperGlowImage.get();
  if (!glow) co_return;
  glow->color = {1, 1, 1, 0};
  // The handle is looked up again after each wait, because the image can be destroyed while the
  // coroutine sleeps. Steps of 0.04 pass 0.5 on the thirteenth, at about 0.52.
  while (paperGlowImage.get() && paperGlowImage->color.a < 0.5f) {
    paperGlowImage->color.a += 0.04f;
    co_await engine::WaitForSeconds(0.01f);
  }
  co_await engine::NextFrame{};
  while (paperGlowImage.get() && paperGlowImage->color.a > 0) {
    paperGlowImage->color.a -= 0.04f;
    co_await engine::WaitForSeconds(0.01f);
  }
  // The last subtraction can leave the alpha slightly below zero, so it is set to exactly 0.
  if (engine::Image* g = paperGlowImage.get()) g->color.a = 0;
}

void EventsScene_Script::PulsingGoalIcon() {
  for (int i = 0; i < 10; ++i) {
    engine::Image* mark = roadmapGoals[i].get();
    if (!mark) continue;
    GameObject* g = mark->gameObject();
    if (!goalReached[i]) {
      g->transform().localScale = {0.5f, 0.5f, 0.5f};
      mark->sprite = roadmapGoalsSprites[0];
    } else if (selectedEventName == kDailyEventName && !rewardReceived[i]) {
      // Shrinking first gives the tween something to grow from. It lasts 0.5 seconds, so it is
      // over before the next one-second pulse.
      g->transform().localScale = {0.4f, 0.4f, 0.4f};
      engine::Tween::Scale(g, {0.75f, 0.75f, 0.75f}, 0.5f).SetEase(engine::Ease::OutElastic);
    }
  }
  PulsingAlertSigns();
}

void EventsScene_Script::PulsingAlertSigns() {
  for (auto& sign : eventAlertSign) {
    GameObject* g = sign.get();
    // Hidden signs are skipped; UpdateAlerts decides which ones are visible.
    if (!g || !g->activeSelf()) continue;
    g->transform().localScale = {0, 0, 0};
    engine::Tween::Scale(g, {1.3f, 1.3f, 1.3f}, 0.4f).SetEase(engine::Ease::OutElastic);
  }
}

void EventsScene_Script::UpdateAlerts() {
  GameData& d = Data();
  int daily = 0;
  // The two lists can differ in length, so the count stops at the shorter one.
  const size_t levels =
      std::min(d.dailyEventLevelCompleted.size(), d.dailyEventLevelRewardReceived.size());
  for (size_t i = 0; i < levels; ++i)
    daily += d.dailyEventLevelCompleted[i] && !d.dailyEventLevelRewardReceived[i];
  d.dailyEventAlerts = daily;
  // Either 1 or 0, not a count: a match event can be started, or one is over with its end ceremony
  // or its reward still outstanding.
  d.matchEventAlerts = (d.matchEventCanStart || ((d.matchEventFinished || d.matchEventCompleted) &&
                                                 (!d.matchEventEndCeremonyFinished ||
                                                  d.matchEventUnclaimedReward)))
                           ? 1
                           : 0;
  const int counts[2] = {d.dailyEventAlerts, d.matchEventAlerts};
  for (int i = 0; i < 2; ++i) {
    engine::Show(eventAlertSign[i], counts[i] > 0);
    if (counts[i] > 0) engine::SetText(eventAlertNumber[i], std::to_string(counts[i]));
  }
}

void EventsScene_Script::UpdateCurrencies() {
  const GameData& d = Data();
  engine::SetText(coinCounter, std::to_string(d.totalCoin));
  engine::SetText(gemCounter, std::to_string(d.totalGem));
  engine::SetText(characterTokenCounter, std::to_string(d.totalCharacterToken));
  engine::SetText(adTokenCounter, std::to_string(d.adToken));
}

void EventsScene_Script::UpdateTargetScore() {
  GameData& d = Data();
  const size_t levels = std::min(d.dailyEventLevelsScore.size(), d.dailyEventLevelCompleted.size());
  for (size_t i = 0; i < levels; ++i) {
    // The target is the first level not yet completed: with scores 100, 200, 300 and two levels
    // done it becomes 300. When all are completed, the old target stays.
    if (!d.dailyEventLevelCompleted[i]) {
      d.targetScore = d.dailyEventLevelsScore[i];
      break;
    }
  }
}

// ------------------------------------------------------------------------------ timers

void EventsScene_Script::TimerUpdate() {
  GameData& d = Data();
  const engine::DateTime now = engine::DeviceClock::Now();
  if (selectedEventName == kDailyEventName) {
    engine::SetText(timerText, now <= d.dailyEventClock ? SpanText(d.dailyEventClock.TotalSecondsSince(now))
                                                : "0 : 0 : 0");
  } else if (selectedEventName == kMatchEventName) {
    engine::SetText(timerText, d.matchEventStarted && now <= d.matchEventClock
                           ? SpanText(d.matchEventClock.TotalSecondsSince(now))
                           : "0 : 0 : 0");
  }
  // Once a match event can start there is no wait left to count down, so the next-round label is
  // left alone.
  if (d.matchEventCanStart) return;
  if (d.nextRoundClockActivated) {
    if (now >= d.matchEventNewRoundTime) {
      engine::SetText(nextRoundTimeText, "0 : 0 : 0");
      // Setting this makes later ticks return above, so the change is made and logged once per
      // wait.
      d.matchEventCanStart = true;
      Log::Info("can start set to T R U E");
      return;
    }
    if (engine::Label* l = nextRoundTimeText.get()) {
      l->fontSize = 113;
      l->SetText(SpanText(d.matchEventNewRoundTime.TotalSecondsSince(now)));
    }
  } else {
    engine::SetText(nextRoundTimeText, "0 : 0 : 0");
  }
}

// ------------------------------------------------------------------------------ navigation

void EventsScene_Script::BackButton() {
  // Ignored while UpdateBars is climbing, so the scene is not left by this button halfway through
  // the animation.
  if (!canPressButton) return;
  Sfx("Button1");
  if (canSave) SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene("MainMenu_Scene");
}

void EventsScene_Script::GoToSceneButton(const std::string& sceneName) {
  Sfx("Button1");
  if (canSave) SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(sceneName);
}

void EventsScene_Script::StoreQuickButton(int scroll) {
  // Written before the scene change, since GoToSceneButton starts loading the shop at once.
  Data2().storeScorll = scroll;
  GoToSceneButton("ShopScene");
}

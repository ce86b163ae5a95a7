/*
 * Carries the daily round from its end to the next start, working on two shared records: the
 * player's save (saveData) and the balancing values (saveData2). When the menu opens, an ended
 * round's uncollected level rewards are added to the save's unclaimed amounts, a message box or
 * the announcement is shown, and a new round starts if the flags allow it. The next run's target
 * is then taken from the first uncompleted level. Pressing the box's button moves the unclaimed
 * amounts into the player's totals. State passes between these steps through the save, so their
 * order matters.
 */
#include "events/EventsManager_Script.h"
#include "core/Sfx.h"

#include <algorithm>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/scene/Singletons.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Log;
using engine::Vec3;

namespace {



// One daily reward kind: where an unclaimed amount waits, and its analytics names.
struct DailyRewardKind {
  // A pointer to member lets the wrap-up add to the right save field without a switch over the
  // kinds.
  int GameData::*unclaimed;
  const char* currency;
  const char* itemId;
};

// Indexed by the kind code of StableGameData::dailyEventRewardsID.
constexpr DailyRewardKind kDailyKinds[] = {
    {&GameData::unclaimedCoin, "Coin", "CoinReward"},
    {&GameData::unclaimedGem, "Gem", "GemReward"},
    {&GameData::unclaimedWatch, "Watch", "WatchReward"},
    {&GameData::unclaimedMultiplier, "Multiplier", "MultiplierReward"},
    {&GameData::unclaimedHeart, "Heart", "HeartReward"},
    {&GameData::unclaimedToken, "ChToken", "TokenReward"},
    {&GameData::unclaimedTicket, "Ticket", "TicketReward"},
};
// Bounds the kind code read from the balancing data before it indexes the table.
constexpr int kDailyKindCount = static_cast<int>(std::size(kDailyKinds));

// The message box's icons, in their order, with the amount each shows and its grown size.
struct UnclaimedIconInfo {
  int GameData::*amount;
  Vec3 scale;
};
// Rows must follow the UnclaimedIcon enum, since the message box uses one index for this table and
// for its icon and label arrays. The order differs from kDailyKinds: here the ticket is 5 and the
// token 6, there the token is 5 and the ticket 6, so an index of one table must not be used in the
// other.
constexpr UnclaimedIconInfo kIcons[EventsManager_Script::kUnclaimedIconCount] = {
    {&GameData::unclaimedCoin, {1.4f, 1.4f, 1.4f}},
    {&GameData::unclaimedGem, {1.1f, 1.02f, 1.1f}},
    {&GameData::unclaimedWatch, {1.1f, 1.18f, 1.1f}},
    {&GameData::unclaimedMultiplier, {1.1f, 1.1f, 1.1f}},
    {&GameData::unclaimedHeart, {1.1f, 1.1f, 1.1f}},
    {&GameData::unclaimedTicket, {1.1f, 1.1f, 1.1f}},
    {&GameData::unclaimedToken, {1.1f, 1.1f, 1.1f}},
};

struct PlayTimeMark {
  int seconds;
  const char* event;
};
constexpr PlayTimeMark kPlayTimeMarks[] = {
    {20, "Gameplay:Time:20_Seconds"}, {40, "Gameplay:Time:40_Seconds"},
    {60, "Gameplay:Time:1_Minute"},   {120, "Gameplay:Time:2_Minutes"},
    {180, "Gameplay:Time:3_Minutes"}, {240, "Gameplay:Time:4_Minutes"},
    {300, "Gameplay:Time:5_Minutes"},
};

}  // namespace

// Matches the exact second only: 40 gives the 40-second event, while 41 gives an empty string. A
// caller that steps over a mark gets no event for it.
const char* EventsManager_Script::PlayTimeEvent(int seconds) {
  for (const PlayTimeMark& m : kPlayTimeMarks)
    if (m.seconds == seconds) return m.event;
  return "";
}

void EventsManager_Script::Awake() {
  // The first component to wake keeps the slot; a later one leaves it alone while it is taken.
  if (!instance) engine::SetSingleton(instance, this);
}

void EventsManager_Script::OnDestroy() {
  // Only the registered component clears the slot, so destroying a duplicate does not unregister
  // the live one.
  if (instance == this) instance = nullptr;
}

void EventsManager_Script::Start() {
  InvokeRepeating("MatchEventMatchTimer", [this] { MatchEventMatchTimer(); }, 1, 1);
  InvokeRepeating("GoalFestivalTimerDisplay", [this] { GoalFestivalTimerDisplay(); }, 0.3f, 1);
  InvokeRepeating("PlantedKickTimerDisplay", [this] { PlantedKickTimerDisplay(); }, 0.3f, 1);
  if (engine::SceneManager::activeSceneName() == "MainScene")
    InvokeRepeating("TemporaryTimeCounter", [this] { TemporaryTimeCounter(); }, 0.3f, 1);
  if (engine::Label* l = tempTimerText.get())
    l->gameObject()->SetActive(SaveSystem::saveData2->developerTools);
  for (int& c : rivalDefaultOutfitColors) c = engine::Random::Range(0, 5);  // 0 to 4
}

// ------------------------------------------------------------------------------ daily round

void EventsManager_Script::SetLevelScores() {
  // The step is divided in whole numbers before it is multiplied: a required score of 1005 gives
  // 100, 200, 300 and so on, reaching 1000 at the tenth level.
  GameData& d = *SaveSystem::saveData;
  const int required = SaveSystem::saveData2->dailyEventRequiredScore;
  for (int i = 0; i < static_cast<int>(d.dailyEventLevelsScore.size()); ++i)
    d.dailyEventLevelsScore[i] = LevelScore(required, i);
}

void EventsManager_Script::SettingEventsLevelsScore() { SetLevelScores(); }

void EventsManager_Script::ActivateDailyEvent() {
  // Must run before the resets below, which clear the completed and received flags the wrap-up
  // reads.
  UnclaimedRewardsWrapup();
  GameData& d = *SaveSystem::saveData;
  if (d.DailyEventUnclaimedRewards) {
    // Ends a message still playing from an earlier opening, so that two copies do not animate the
    // same icons.
    StopCoroutine("UnclaimedRewardsMessage");
    StartCoroutine(UnclaimedRewardsMessage(), "UnclaimedRewardsMessage");
  } else {
    Show(dailyEventIntroScreen, true);
  }
  // Placed after the screens, so the message or announcement still appears when a round is already
  // running or none may start yet.
  if (d.dailyEventStarted || !d.dailyEventCanStart) return;

  SetLevelScores();
  for (size_t i = 0; i < d.dailyEventLevelCompleted.size(); ++i) d.dailyEventLevelCompleted[i] = false;
  for (size_t i = 0; i < d.dailyEventLevelRewardReceived.size(); ++i)
    d.dailyEventLevelRewardReceived[i] = false;
  SetDailyEventTimer();
  d.dailyEventTotalScore = 0;
  d.dailyEventAlerts = 0;
  d.dailyEventFinished = false;
  d.dailyEventCompleted = false;
  d.dailyEventStarted = true;
  d.dailyEventCanStart = false;
  d.dailyEventBarStartingValue = 0;
  Log::Info("Daily event started, ends " + d.dailyEventClock.ToIso8601());
  SaveSystem::SaveTheGame();
}

void EventsManager_Script::SetDailyEventTimer() {
  GameData& d = *SaveSystem::saveData;
  StableGameData& s = *SaveSystem::saveData2;
  const engine::DateTime now = engine::DeviceClock::Now();
  dailyEventStartTime = now;
  // The leading 0 is the days part. Lengths of 1 hour, 30 minutes and 5 seconds total 5405
  // seconds, which set the end time on the device clock.
  dailyEventWaitingTime = {0, s.dailyEventTimeHour, s.dailyEventTimeMinute, s.dailyEventTimeSecond};
  d.dailyEventClock = now.AddSeconds(dailyEventWaitingTime.TotalSeconds());
  // Each round brings its own advert allowances.
  s.dailyEventAdLimit = 3;
  s.dailyEventRewardDoubler = 5;
  s.finishSceneAdLimit = 4;
  s.goalFestAdLimit = 3;
}

void EventsManager_Script::UnclaimedRewardsWrapup() {
  GameData& d = *SaveSystem::saveData;
  const StableGameData& s = *SaveSystem::saveData2;
  if (!d.dailyEventFinished) {
    Log::Info("NO UNCLAIMED REWARDS");
    return;
  }
  int count = 0;
  // The flags come from the save and the rewards from the balancing record, so their lengths may
  // differ; the shortest of the four keeps every index below in range.
  const size_t levels = std::min({d.dailyEventLevelCompleted.size(),
                                  d.dailyEventLevelRewardReceived.size(),
                                  s.dailyEventRewardsID.size(), s.dailyEventRewardsAmount.size()});
  for (size_t i = 0; i < levels; ++i) {
    // Levels never completed, and those whose reward was already collected, add nothing.
    if (!d.dailyEventLevelCompleted[i] || d.dailyEventLevelRewardReceived[i]) {
      Log::Debug("Daily level " + std::to_string(i + 1) + ": nothing to wrap up");
      continue;
    }
    const int kind = s.dailyEventRewardsID[i];
    const int amount = s.dailyEventRewardsAmount[i];
    if (kind >= 0 && kind < kDailyKindCount) {
      const DailyRewardKind& k = kDailyKinds[kind];
      // Adds rather than assigns, so amounts still waiting from an earlier round are kept. Kind 1
      // with amount 5 raises unclaimedGem by 5.
      d.*(k.unclaimed) += amount;
      analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, k.currency,
                                           static_cast<float>(amount), "DailyReward", k.itemId);
      Log::Debug("Daily level " + std::to_string(i + 1) + ": " + std::to_string(amount) + " " +
                 k.currency + " left unclaimed");
    } else {
      Log::Warning("Daily level " + std::to_string(i + 1) + ": unknown reward kind " +
                   std::to_string(kind));
    }
    ++count;
  }
  if (count == 0) {
    Log::Info("NO UNCLAIMED REWARDS");
    return;
  }
  // Saved with the amounts, this flag makes ActivateDailyEvent open the message box instead of the
  // announcement.
  d.DailyEventUnclaimedRewards = true;
  SaveSystem::SaveTheGame();
}

engine::Routine EventsManager_Script::UnclaimedRewardsMessage() {
  Show(messageBox, true);
  // Only the kinds waiting now are shown: hide what an earlier opening left up.
  for (const auto& icon : unclaimedRewards) Show(icon, false);
  // Hidden until every waiting reward has appeared.
  Show(ReceiveButton, false);
  for (int i = 0; i < kUnclaimedIconCount; ++i) {
    // The record is read afresh at each step: a scene load replaces it.
    const int amount = SaveSystem::saveData.get()->*(kIcons[i].amount);
    // A kind with nothing waiting takes no sound and no pause, so the sequence lasts only as long
    // as there are rewards to show.
    if (amount <= 0) continue;
    if (GameObject* icon = unclaimedRewards[i].get()) {
      // Shrunk before it is activated, so the icon does not show at full size before the tween
      // grows it.
      icon->transform().localScale = {0, 0, 0};
      icon->SetActive(true);
      if (engine::Label* l = unclaimedRewardsAmount[i].get()) l->SetText(std::to_string(amount));
      engine::Tween::Scale(icon, kIcons[i].scale, 0.3f).SetEase(engine::Ease::OutBack);
    }
    Sfx("Pop1");
    co_await engine::WaitForSeconds(0.2f);
  }
  // With three kinds waiting, the button appears after about 1.6 seconds: three pauses of 0.2 and
  // this one.
  co_await engine::WaitForSeconds(1);
  if (GameObject* button = ReceiveButton.get()) {
    button->transform().localScale = {0, 0, 0};
    button->SetActive(true);
    engine::Tween::Scale(button, {1.5f, 1.5f, 1.5f}, 0.3f).SetEase(engine::Ease::OutBack);
  }
  Sfx("Pop1");
}

void EventsManager_Script::ReceiveUnlaimedRewards() {
  GameData& d = *SaveSystem::saveData;
  d.totalCoin += d.unclaimedCoin;
  d.totalGem += d.unclaimedGem;
  // The consumable slots are fixed by position: 0 watch, 1 multiplier, 2 heart.
  d.consumableAmount[0] += d.unclaimedWatch;
  d.consumableAmount[1] += d.unclaimedMultiplier;
  d.consumableAmount[2] += d.unclaimedHeart;
  d.plantedKickTicket += d.unclaimedTicket;
  d.totalCharacterToken += d.unclaimedToken;
  // Has to come before the amounts are zeroed, because it passes them to the menu. The link may be
  // unset, hence the test.
  if (menu.UpdateCurrencies) menu.UpdateCurrencies(d.unclaimedCoin, d.unclaimedGem);
  d.DailyEventUnclaimedRewards = false;
  // Zeroing in the same call as the payout means a second press adds nothing, and the save below
  // stores the totals and the cleared amounts together.
  d.unclaimedCoin = d.unclaimedGem = d.unclaimedWatch = d.unclaimedMultiplier = d.unclaimedHeart =
      d.unclaimedTicket = d.unclaimedToken = 0;
  Sfx("Upgrade1");
  Show(messageBox, false);
  Show(dailyEventIntroScreen, true);
  SaveSystem::SaveTheGame();
}

// A name that matches neither event changes nothing.
void EventsManager_Script::SetupSelectedEvent(const std::string& eventName) {
  if (eventName == kDailyEventName) {
    SelectDailyEvent();
  } else if (eventName == kMatchEventName) {
    SelectMatchEvent();
  }
}

void EventsManager_Script::SelectDailyEvent() {
  GameData& d = *SaveSystem::saveData;
  // A finished or completed round has no level left to aim at: noTargetScore is raised and
  // targetScore keeps its old value.
  if (d.dailyEventFinished) {
    Log::Info("--- DAILY EVENT IS FINISHED ---");
    d.noTargetScore = true;
    SaveSystem::SaveTheGame();
    return;
  }
  if (d.dailyEventCompleted) {
    Log::Info("--- DAILY EVENT COMPLETED ---");
    d.noTargetScore = true;
    SaveSystem::SaveTheGame();
    return;
  }
  d.noTargetScore = false;
  SetLevelScores();
  const size_t levels = std::min(d.dailyEventLevelsScore.size(), d.dailyEventLevelCompleted.size());
  // Takes the lowest uncompleted level. With a required score of 1000 and the first two levels
  // done, i stops at 2 and the target is 300.
  for (size_t i = 0; i < levels; ++i) {
    if (!d.dailyEventLevelCompleted[i]) {
      d.targetScore = d.dailyEventLevelsScore[i];
      break;
    }
  }
  d.activeEventCurrentScore = d.dailyEventTotalScore;
  SaveSystem::SaveTheGame();
}

void EventsManager_Script::DailyEventIntroButton() {
  SaveSystem::saveData->selectedEvent = std::string(kDailyEventName);
  SaveSystem::SaveTheGame();
  Sfx("Button1");
  OpenScene("EventsScene");
}

void EventsManager_Script::OpenScene(const std::string& sceneName) {
  // When the menu has supplied its own scene change, that is used alone; otherwise the game is
  // saved here before the scene is loaded directly.
  if (menu.GoToSceneButton) {
    menu.GoToSceneButton(sceneName);
    return;
  }
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(sceneName);
}

// ------------------------------------------------------------------------------ main menu

void EventsManager_Script::MainMenuOpened() {
  // Each step reads the current record: a step may reload it.
  SaveSystem::saveData->scoreLastChance = false;
  StartCoroutine(CheckGoalFestivalAvailability(), "CheckGoalFestivalAvailability");
  const GameData* d = SaveSystem::saveData.get();
  // Players still in onboarding need at least 4 sessions and 3 goals before this check starts;
  // others get it at once.
  if (!d->onboarding || (d->gameSessions > 3 && d->totalGoals > 2))
    StartCoroutine(CheckPlantedKickAvailability(), "CheckPlantedKickAvailability");
  // Fetched again because the coroutines started above may have replaced the record, which would
  // leave the earlier pointer stale.
  d = SaveSystem::saveData.get();
  // During onboarding a playingTime of 44 still holds the round back and 45 lets it through.
  if (!d->dailyEventStarted && !(d->onboarding && d->playingTime <= 44)) ActivateDailyEvent();
  SaveSystem::saveData->activeEventName = std::string(kDailyEventName);
  SetupSelectedEvent(kDailyEventName);
  SettingEventsLevelsScore();
  CheckMatchEventStatus();
}

void EventsManager_Script::MainMenuFrame(bool& canRestartDailyEvent) {
  const GameData& d = *SaveSystem::saveData;
  if (!canRestartDailyEvent || d.dailyEventStarted) return;
  // Cleared in the caller's variable before the onboarding test, so the attempt is used up even
  // when that test holds the round back.
  canRestartDailyEvent = false;
  if (!(d.onboarding && d.playingTime <= 44)) ActivateDailyEvent();
  Log::Info("DAILY EVENT JUST GOT STARTED");
}

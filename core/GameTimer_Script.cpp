/*
 * Runs seven repeating one-second clocks. Six of them work on the save records held by SaveSystem
 * and skip a tick while a record they need is not loaded; the seventh counts down leaderboard
 * delays in PlayerPrefs. Event ends are stored as absolute times and compared with the device
 * clock, so an end that passed while the game was closed is noticed on the first tick with a
 * record. Awake settles which copy survives, and Start schedules the clocks.
 */
#include "core/GameTimer_Script.h"

#include <string>

#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/scene/Singletons.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"

using engine::PlayerPrefs;

namespace {
// Borrowed pointer, fetched anew on every tick and never kept, so a record replaced by a load is
// picked up by the next tick.
GameData* PlayerOrNull() {
  return SaveSystem::saveData.get();
}
StableGameData* StableOrNull() {
  return SaveSystem::saveData2.get();
}
}  // namespace

void GameTimer_Script::Awake() {
  if (instance && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  engine::SetSingleton(instance, this);
  engine::DontDestroyOnLoad(gameObject());
}

void GameTimer_Script::OnDestroy() {
  // A later copy that destroys itself also comes through here; the check keeps it from clearing
  // the survivor's pointer.
  if (instance == this) instance = nullptr;
}

void GameTimer_Script::Start() {
  serverTimeTimer = serverTimeRefreshTicks;
  InvokeRepeating(
      "DailyEventTimer", [this] { DailyEventTimer(); }, 0.1f, 1);
  InvokeRepeating(
      "MatchEventTimer", [this] { MatchEventTimer(); }, 0.1f, 1);
  InvokeRepeating(
      "GoalFestivalTimer", [this] { GoalFestivalTimer(); }, 0.1f, 1);
  InvokeRepeating(
      "PlantedKickTimer", [this] { PlantedKickTimer(); }, 0.1f, 1);
  InvokeRepeating(
      "LuckyWheelTimer", [this] { LuckyWheelTimer(); }, 0.1f, 1);
  InvokeRepeating(
      "AdLimitTimer", [this] { AdLimitTimer(); }, 0.1f, 1);
  InvokeRepeating(
      "LeaderboardsTimers", [this] { LeaderboardsTimers(); }, 1, 1);
}

void GameTimer_Script::Update() {
  // Developer trace of the leaderboard cache state.
  const StableGameData* s = StableOrNull();
  if (s && s->developerTools && engine::Input::GetKeyDown(engine::KeyCode::Space)) {
    engine::Log::Info("DG Data: " + std::to_string(PlayerPrefs::GetInt("GotDGData")) +
                      "  DB Data: " + std::to_string(PlayerPrefs::GetInt("GotDBData")) +
                      "  WM Data: " + std::to_string(PlayerPrefs::GetInt("GotWMData")));
  }
}

void GameTimer_Script::DailyEventTimer() {
  GameData* d = PlayerOrNull();
  if (!d) return;
  // The end takes two ticks to show in full: the first one past the clock swaps the flags, and the
  // next finds no started event and sets eventTimeup.
  if (d->dailyEventStarted) {
    if (d->dailyEventClock <= engine::DeviceClock::Now()) {
      d->dailyEventStarted = false;
      d->dailyEventCanStart = true;
      d->dailyEventFinished = true;
    }
  } else {
    d->eventTimeup = true;
  }

  // The cool-down runs only while cloudSaveComplete is set. At 0 it clears the flag and stays at 0
  // until an upload sets savingTimer again.
  if (d->cloudSaveComplete && savingTimer > 0) {
    --savingTimer;
    if (savingTimer == 0) d->cloudSaveComplete = false;  // the next main menu may upload again
  }

  if (serverTimeTimer > 0) {
    --serverTimeTimer;
    if (serverTimeTimer == 0) {
      // Cleared before the request so that the flag speaks only for the answer to come. The
      // countdown restarts even without a backend, which makes the next try 300 ticks later.
      serverTimeUpdated = false;
      serverTimeTimer = serverTimeRefreshTicks;
      if (auto* backend = PlayFab_Login_Script::instance) backend->UpdateServerTime();
    }
  }
}

void GameTimer_Script::MatchEventTimer() {
  GameData* d = PlayerOrNull();
  if (!d) return;
  const engine::DateTime now = engine::DeviceClock::Now();
  if (d->matchEventClock <= now) {
    // Must read matchEventStarted before it is cleared below. That way the ceremony is made due
    // once, on the first tick after the end, and only if at least one round was finished.
    if (d->matchEventRoundsFinished > 0 && d->matchEventStarted)
      d->matchEventEndCeremonyFinished = false;
    d->matchEventStarted = false;
    d->matchEventFinished = true;
  }
  // Separate from the event's end: nextRoundClockActivated arms this wait, and clearing it makes
  // the new round open a single time.
  if (d->nextRoundClockActivated && d->matchEventNewRoundTime <= now) {
    d->matchEventIntroduced = false;
    d->matchEventCanStart = true;
    d->nextRoundClockActivated = false;
  }
}

void GameTimer_Script::GoalFestivalTimer() {
  GameData* d = PlayerOrNull();
  if (!d || !d->goalFestStarted) return;
  if (d->goalFestivalClock <= engine::DeviceClock::Now()) {
    d->goalFestStarted = false;
    // With a reward still unclaimed, goalFestCanStart is left as it was, so this tick does not
    // allow a new festival.
    if (!d->goalFestUnclaimedReward) d->goalFestCanStart = true;
    d->goalFestFinished = true;
  }
}

void GameTimer_Script::PlantedKickTimer() {
  GameData* d = PlayerOrNull();
  if (!d || !d->plantedKickStarted) return;
  if (d->plantedKickClock <= engine::DeviceClock::Now()) {
    d->plantedKickStarted = false;
    d->plantedKickCanStart = true;
    d->plantedKickFinished = true;
  }
}

void GameTimer_Script::LuckyWheelTimer() {
  GameData* d = PlayerOrNull();
  // An open wheel ends the check here, so luckyWheelAdPoints is set to 1 once per opening and not
  // on every tick.
  if (!d || d->luckyWheelOpen) return;
  if (d->luckyWheelClock <= engine::DeviceClock::Now()) {
    d->luckyWheelOpen = true;
    d->luckyWheelAdPoints = 1;
    engine::Log::Info("Lucky Wheel Available");
  }
}

void GameTimer_Script::AdLimitTimer() {
  GameData* d = PlayerOrNull();
  StableGameData* s = StableOrNull();
  if (!d || !s) return;
  if (s->adLimit < s->adLimitMax && d->adLimitClock <= engine::DeviceClock::Now() &&
      engine::SceneManager::activeSceneName() == "MainMenu_Scene") {
    s->adLimit += 1;
    // The clock moves on from its own old value, not from now, so time away is paid back at one
    // point per tick. With a lapse of 10 minutes and a clock 35 minutes overdue, four ticks add
    // four points, if adLimitMax allows, and leave the clock 5 minutes ahead.
    d->adLimitClock = d->adLimitClock.AddMinutes(s->adLimitTimeLapse);
    SaveSystem::SaveTheGame();
  }
}

void GameTimer_Script::LeaderboardsTimers() {
  static constexpr const char* updateKeys[] = {"UpdateTimeDG", "UpdateTimeDB", "UpdateTimeWM"};
  static constexpr const char* dataKeys[] = {"GotDGData", "GotDBData", "GotWMData"};
  for (const char* key : updateKeys) {
    float v = PlayerPrefs::GetFloat(key);
    if (v > 0) PlayerPrefs::SetFloat(key, v - 1);
  }
  for (int board = 0; board < 3; ++board) {
    // The delay was already lowered above, so a stored 300 drops the flag on the 300th tick, when
    // it reaches 0. The check for 1 keeps the flag from being written again on later ticks.
    if (PlayerPrefs::GetFloat(updateKeys[board]) < 1 && PlayerPrefs::GetInt(dataKeys[board]) == 1) {
      PlayerPrefs::SetInt(dataKeys[board], 0);
      if (board == 0)
        engine::Log::Info("DG data state: " + std::to_string(PlayerPrefs::GetInt("GotDGData")));
    }
  }
}

engine::GameObject* GameTimer_Script::CreateObject() {
  engine::GameObject* go = engine::GameObject::Create("GameTimer");
  go->AddComponent<GameTimer_Script>();
  return go;
}

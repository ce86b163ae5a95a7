#pragma once

#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// The clock keeper: lives for the whole process (the first copy survives, a later copy destroys
// itself) and ticks once a second in every scene. Its clocks only set flags and counters in the
// current save records; the next save of any scene stores them. Reach it through `instance`,
// which is null until its object wakes.
class GameTimer_Script : public engine::Component {
 public:
  static inline GameTimer_Script* instance = nullptr;

  static constexpr int cloudSaveCooldown = 300;       // seconds a successful upload waits
  static constexpr int serverTimeRefreshTicks = 300;  // ticks between server-time requests

  int savingTimer = cloudSaveCooldown;  // cloud-save cool-down left, s; uploads set it to 300
  engine::DateTime serverTime;          // the last server time received
  int serverTimeTimer = serverTimeRefreshTicks;
  bool serverTimeUpdated = false;  // a server time has arrived since the last request

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The once-a-second clocks, each its own repeating call.
  void DailyEventTimer();  // daily round end, cloud-save cool-down, server-time refresh
  void MatchEventTimer();
  void GoalFestivalTimer();
  void PlantedKickTimer();
  void LuckyWheelTimer();
  void AdLimitTimer();
  void LeaderboardsTimers();  // leaderboard refresh delays in the preference store

  // Builds the clock keeper object (scenes that hold one call this).
  static engine::GameObject* CreateObject();
};

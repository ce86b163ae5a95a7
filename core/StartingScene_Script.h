#pragma once

#include <string>
#include <vector>

#include "core/PlayFab_Login_Script.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

// Controller of the first scene: makes sure both save records exist, writes the balancing
// defaults the first time, forces the per-launch values, creates a new player's first-run data,
// applies each data migration once, starts the analytics and advertising clients, offers the
// hidden developer gesture, fills the loading bar, saves and opens "MainMenu_Scene".
class StartingScene_Script : public engine::Component {
 public:
  static constexpr float loadingStep = 0.0025f;  // loading-bar fill added per frame

  // Scene data.
  std::vector<float> charLevelIncreaseRate;  // at least 51 entries
  int dailyPrizeId = 0, weeklyPrizeId = 0, dailyBPrizeId = 0, weeklyMeterPrizeId = 0;
  bool hasDailyP = false, hasWeeklyP = false, hasDailyBP = false, hasWeeklyMP = false;
  int gameVersion = 0;
  std::string shopLockKeyPrefix;  // 5 lower-case letters
  std::string shopLockKeySuffix;  // 4 characters
  std::string adZoneID_A, adZoneID_B;
  engine::Handle<engine::Image> loadingBarJuice;
  engine::Handle<engine::Image> centerBall;
  std::vector<engine::Handle<engine::GameObject>>
      testButtons;  // shown while developer tools are on

  // State.
  engine::Handle<PlayFab_Login_Script> playfabLoginScript;
  bool lock_A = false, lock_B = false, lock_C = false, lock_D = false, lock_E = false;
  std::string _responseId;
  float loadingValue = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Buttons.
  void GoToSceneButton(const std::string& sceneName);
  void LockAButtonDown();
  void LockBButtonDown();
  void LockCButtonDown();
  void LockAButtonUp();
  void LockBButtonUp();
  void LockCButtonUp();
  void LockDButtonDown();
  void LockEButtonDown();
  void TemporaryLeaderboardPrize();
  void AnalyticsTestButton();
  void Request();
  void Show();

  void SwitchOffDeveloperTools();
  void SetUpdateNo1Variables();
  void SetUpdateNo2Variables();
  void SetUpdateNo3Variables();
  void SetUpdateNo4Variables();
  void CheckVipCharAndTokens();
  engine::Routine EstablishInitialData();
  engine::Routine LoadingBar();
  void establishSaveFileID();
  static std::string GenerateRandomUppercaseString(int length);

  // The local default access code: prefix, a five-digit number drawn now, suffix.
  std::string BuildLocalShopLockKey() const;

 private:
  void ApplyLaunchPlayerValues();
  void ApplyLaunchStableValues();

  std::string applicationKey_;    // configuration; never logged
  std::string localShopLockKey_;  // built once per launch, as its salted hash
};

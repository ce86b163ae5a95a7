#pragma once
// The developer control panel ("ControlPanelScene"): the run's balancing values read and changed
// in play, currencies handed out, test flags switched and the event, mission and ban clocks
// pushed forward. It works on the two save records directly and only while the developer tools
// are on: otherwise a full-screen blocker covers it and every handler refuses.
//
// None of the handlers saves unless it says so; their changes reach the save file with the save
// button or when the panel is left (both only with canSave).
#include <array>
#include <string>
#include <vector>

#include "controlpanel/PanelEntries.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIElement.h"

class ControlPanel_Script : public engine::Component {
 public:
  static inline ControlPanel_Script* instance = nullptr;

  // Scene references (the builder binds them from data/controlpanel/control_panel.json).
  std::array<engine::Handle<engine::Label>, 3> currencies;  // coins, gems, character tokens
  std::array<engine::Handle<engine::Label>, 3> dailyEventTimeSetting;  // hours, minutes, seconds
  engine::Handle<engine::Label> dailyEventTimer;
  engine::Handle<engine::Label> chasingDangerSpeed;
  engine::Handle<engine::Label> chaseDangerIncrease;
  engine::Handle<engine::Label> playingTime;
  engine::Handle<engine::Label> sessions;
  engine::Handle<engine::Image> testModeBtn;
  engine::Handle<engine::Label> testModeText;
  std::array<std::string, 2> testModeSprites;  // 0 off, 1 on
  engine::Handle<engine::Image> tutorialBtn;
  engine::Handle<engine::Image> onboardingBtn;
  engine::Handle<engine::Image> fullSwipeBtn;
  engine::Handle<engine::Image> snowyTestBtn;
  engine::Handle<engine::Image> timedBearBtn;
  std::array<engine::Handle<engine::Image>, 3> snowyDiffBtns;
  std::array<engine::Handle<engine::Image>, 3> bearDiffBtns;
  engine::Handle<engine::InputField> shortTimeInput;
  engine::Handle<engine::InputField> longTimeInput;
  engine::Handle<engine::GameObject> blocker;
  engine::Handle<engine::GameObject> saveBtn;
  engine::Handle<engine::GameObject> resetBtn;
  engine::Handle<engine::GameObject> restartBtn;
  // One text field and one label per tuning value, in kTuningValues' order.
  std::array<engine::Handle<engine::InputField>, kTuningValues.size()> tuningFields;
  std::array<engine::Handle<engine::Label>, kTuningValues.size()> tuningTexts;
  // Each row's Persian caption; a refusal names the row by it.
  std::array<engine::Handle<engine::Label>, kTuningValues.size()> tuningCaptions;
  // Why the last entry was refused (or that it was applied).
  engine::Handle<engine::Label> statusText;
  bool canSave = true;

  // Parsed copies of the entries of the last apply.
  int yellowCardLimit_ = 0, keyItemAppearChance_ = 0, rivalWithBallChance_ = 0,
      boosterAppearChance_ = 0, obstacleRewardChance_ = 0, health_ = 0, reviveChance_ = 0,
      dashMeterMax_ = 0;
  float keyItemSpawnTime_ = 0, boosterSpawnTime_ = 0, generalSpeedMax_ = 0, generalSpeedMin_ = 0,
        speedIncraseInterval_ = 0, diffLevelSpeedIncrease_ = 0, speedIncreaseAmount_ = 0,
        laneSwitchSpeed_ = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Handlers bound to the scene's controls.
  void SyncSavedVariablesWithInputfileds();
  void SaveButton();
  void GoToSceneButton(const std::string& sceneName);
  void ResetDataButton();
  void ResetBalancingButton();
  void SceneRestartButton();
  void FreeCoin();
  void FreeGem();
  void FreeCT();
  void FreeVIPtoken();
  void ChasingDangerSpeedButton(int addOrRemove);
  void DangerIncreaseRate(int id);
  void ChangeJumpPauseDuration(int effect);
  void TimeControlButton(int hourMinSec);
  void ResetDailyEvent();
  void BypassMatchEventTimer();
  void FastforwardMissionsTimer();
  void ResetMissionsData();
  void MissionsTestModeButton();
  void BanBypassButton();
  void TestModeButton();
  void TutorialSwitch();
  void OnboardingButton();
  void FullSwipeControlButton();
  void SwitchSnowyTestMode();
  void SnowyDiffLvlSwitch(int buttonID);
  void BearDiffLvlSwitch(int buttonID);
  void SwithBearTimeLimit();
  void PlantedKickTries(int amount);
  // The blocker's way out while the tools are off: back to the main menu, nothing saved.
  void LeaveLocked();

  // Display refreshers.
  void UpdateCurrenciesUI();
  void UpdateTimeSettingNumbers();
  void UpdateFinalizedValuesTexts();
  void ZeroOutTheFields();
  void TestModeButtonState();
  void FullSwipeBtnCkeck();
  void SnowyLandControlsUpdate();
  void TimerUpdate();

 private:
  // True while the developer tools are on; otherwise logs the refusal of `handler`.
  bool Allowed(const char* handler);
  void Status(const std::string& text);
  void PopCurrency(int index);
  // The chosen snowy and bear difficulty buttons green, the others white.
  void DifficultyColours();
};

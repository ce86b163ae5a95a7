#pragma once
// The goal-festival track ("GoalFestivalScene"): the season's 30 reward steps in a horizontal
// scroll, each with a normal slot and a VIP slot. Goals scored in runs wait in
// GameData::goalFestNewGoals; each visit takes them one at a time into the ring of the current
// step, completes steps by the step-need rule (1, then 2, 3 and 4 goals) and unlocks both slots of
// every completed step. Claims pay a slot's reward; the VIP row pays freely with the season's VIP
// ticket, and without it (except the slots listed in starButtonsID) for a rewarded advert or an
// ad token. Stars fill the final-prize bar; a full bar earns the season's final prize.
//
// Bodies: GoalFestival_Script.cpp (start, counting and unlocking, repairs, scrolling, timers,
// navigation, developer panel and keys), GoalFestival_ScriptClaims.cpp (claims, VIP row, adverts,
// prompt, count-ups, stars and the final prize).
#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class GoalFestival_Script : public engine::Component {
 public:
  static constexpr int kSteps = 30;
  static inline GoalFestival_Script* instance = nullptr;

  // --- scene values ---
  bool canSave = true;
  float scrollMoveAmount = 1.0f / 28;  // normalised scroll per step
  std::array<std::string, 2> rewardButtonsSprites{"GfSlotLocked", "GfSlotClaimable"};
  std::vector<std::string> rewardTypeIcon;  // kinds 0-7, then 8 the VIP character token
  std::vector<int> starButtonsID;           // VIP slots only the VIP ticket claims
  std::string adZoneId;

  // --- the track ---
  std::array<engine::Handle<engine::Image>, kSteps> normalRewardButtons, vipRewardButtons;
  std::array<engine::Handle<engine::Image>, kSteps> normalRewardIcons, vipRewardIcons;
  std::array<engine::Handle<engine::Label>, kSteps> normalRewardAmounts, vipRewardAmounts;
  engine::Handle<engine::ScrollView> scroll;
  engine::Handle<engine::GameObject> secondBlocker;
  engine::Handle<engine::Image> circularBar;  // the current step's ring
  engine::Handle<engine::Label> circularBarText;
  engine::Handle<engine::GameObject> ballIcon;
  engine::Handle<engine::Image> totalProgressBar;
  engine::Handle<engine::Image> finalPrizeBar;
  engine::Handle<engine::Label> finalPrizeText;
  std::array<engine::Handle<engine::Label>, 5> chestInfoTexts, chestReceiveTexts;
  engine::Handle<engine::GameObject> promptGlow;
  std::vector<engine::Handle<engine::GameObject>> prizeScreenGlows;
  engine::Handle<engine::GameObject> introScreen;
  engine::Handle<engine::GameObject> vipCharacterDisplay, specialChestDisplay;
  engine::Handle<engine::Animator> vipTicketAnim;
  engine::Handle<engine::Label> seasonTimerText, restartTimerText;
  engine::Handle<engine::GameObject> developerPanel, developerButton, blocker;
  engine::Handle<engine::Label> developerGoalsText;
  std::array<engine::Handle<engine::GameObject>, 2> bypassButtons;
  engine::Handle<engine::GameObject> saveButton, eventTimeButton, restartTimeButton,
      fastForwardButton;
  std::array<engine::Handle<engine::InputField>, 3> eventTimeFields;    // days, hours, minutes
  std::array<engine::Handle<engine::InputField>, 2> restartTimeFields;  // minutes, seconds

  // --- claims ---
  int selectedVipRewardID = 0;
  bool vipStarButtonSelected = false;
  int tempCoin = 0, tempGem = 0;
  std::string responseId;
  engine::Handle<engine::Label> coinText, gemText, adTokenText;
  engine::Handle<engine::GameObject> coinIcon, gemIcon;
  std::array<engine::Handle<engine::GameObject>, 2> uiFX;  // coins, gems
  engine::Handle<engine::GameObject> optionsScreen, optionsTable, adRequestWaitingScreen;
  engine::Handle<engine::GameObject> vipInfoScreen;
  engine::Handle<engine::GameObject> promptMessageBox, promptRewardGlow;
  engine::Handle<engine::Label> promptMessage, promptRewardAmount;
  engine::Handle<engine::Image> promptRewardIcon;
  engine::Handle<engine::GameObject> finalPrizeScreen;
  engine::Handle<engine::Animator> finalPrizeAnim;  // "PrizeType"
  engine::Handle<engine::GameObject> starSpawnPoint, starTarget, prizeFX;
  engine::Prefab starObject, starEffect;

  std::array<int, 4> timeElements{};  // season time left: d, h, min, s

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- track (GoalFestival_Script.cpp) ---
  engine::Routine UpdateRewardsStateAndValues();
  engine::Routine UpdateTheScores();
  engine::Routine MoveTheScorll();
  engine::Routine ReconcileUnlocks();
  void PossibleMissedUnlocks();
  void SceneRestart();
  void GoalFestivalTimerDisplay();
  // Unlocked normal slots (the actual unlocks the repairs compare with the recorded count).
  int CountUnlockedSlots() const;

  // --- buttons ---
  void GoToSceneButton(const std::string& sceneName);
  void StoreQuickButton(int scrollTo);
  void CloseIntroScreenButton();
  void ByPassGoal(int amount);
  void SaveButton();
  void SetEventTime();
  void SetRestartTime();
  void GoalFestFastForward();

  // --- claims (GoalFestival_ScriptClaims.cpp) ---
  void NormalRewardButton(int rewardID);
  void VIPRewardButton(int rewardID);
  void AdButton();
  void AdTokenButton();
  void VipTicketButton();
  void ReceiveVipCharacterToken();
  void PromptMessagePopup(bool fixedMessage, const std::string& message);
  void ReceiveReward(int rewardType, int rewardAmount, int spawnPointID, bool vip);
  void UpdateCurrencies();
  void ShowFinalPrizeScreen();
  void OpenOptionsTable();
  void Request();
  void Show();
  // The advert was refused or failed: the waiting screen closes and a popup says so.
  void AdvertFailed();
  engine::Routine VipRewardAlternateMethod(int rewardID);
  engine::Routine CoinAnimatedUpdate(int amount);
  engine::Routine GemAnimatedUpdate(int amount);
  engine::Routine PlayCoinParticleEffect();
  engine::Routine PlayGemParticleEffect();
  void SpawnObject(engine::GameObject* parent);
  engine::Routine PrizeTokenParticleFX(float delay);

  // The icon sprite of a reward kind (0-8), or "" for a kind without one.
  std::string IconOf(int kind) const;
  // Fill of `amount` over `need`; a need of 0 or less reads as a full bar.
  static float Fraction(int amount, int need);

 private:
  // UpdateTheScores' pieces: the circular bar's target reached (a step booked), and step `j`
  // unlocked on both rows (false past the track's end).
  void BookCircularTarget();
  bool UnlockStep(int j);
  void Pulse(const engine::Handle<engine::GameObject>& button, float size);
  void SetSlotLook(const engine::Handle<engine::Image>& button, int sprite);
  void PopSlot(const engine::Handle<engine::Image>& button, int sprite);
  void ShowSlotReward(int kind, int amount);
  bool claimRunning_ = false;  // a VIP slot is being paid for an advert or a token
};

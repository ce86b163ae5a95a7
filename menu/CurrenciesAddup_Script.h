#pragma once
// The main menu's companion: the prompt box, the fly-ins that bring the coins, gems, character
// tokens and tickets won since the last visit into the counters (with the per-frame count-up),
// the next-character poll, the choice between this device's save and the cloud copy, the
// cloud-saving circle and the late reveal of the profile and leaderboards buttons. The menu's
// missions clock and prize stash live here too (CurrenciesAddup_ScriptMissions.cpp).
//
// Records are read through SaveSystem at each use: a load replaces them.

#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class MainMenu_Script;

class CurrenciesAddup_Script : public engine::Component {
 public:
  static constexpr int coinIcons = 5, gemIcons = 3, characterTokenIcons = 3, ticketIcons = 1;
  static constexpr float iconSpread = 50;  // random offset of a flying icon, each axis
  static constexpr float promptInTime = 0.5f, promptStayTime = 2.0f, promptOutTime = 0.5f;
  static constexpr float circleHoldTime = 3.0f;  // the cloud circle stays this long once full
  static constexpr int pollPicks = 3;

  engine::Handle<MainMenu_Script> mainMenu;

  engine::Handle<engine::GameObject> profileButton, leaderboardsBTN;
  std::array<engine::Handle<engine::GameObject>, 4> newSigns;

  // Fly-ins.
  engine::Prefab coin, gem, characterToken, ticket;
  engine::Handle<engine::GameObject> coinSpawnPoint, gemSpawnPoint, characterTokenSpawnPoint,
      ticketSpawnPoint;
  engine::Handle<engine::GameObject> coinTarget, gemTarget, characterTokenTarget, ticketTarget;
  engine::Handle<engine::Label> coinNumber, gemNumber, characterTokenNumber, ticketNumber;
  engine::Handle<engine::Label> coinCounter, gemCounter;
  std::vector<engine::Prefab> particleFX;
  float timeA = 0.4f, timeB = 0.6f, timeC = 0.5f, timeD = 1.8f;

  // Prompt.
  engine::Handle<engine::GameObject> promptBox;
  engine::Handle<engine::Label> promptMessage;

  // Poll.
  engine::Handle<engine::GameObject> pollingScreen, pollingTable;
  std::array<engine::Handle<engine::Image>, 6> candidateBtns;
  std::array<engine::Handle<engine::Label>, 6> candidatesNamesTxt, candidatesNamesTxtB;
  engine::Handle<engine::Image> confirmBtn;
  engine::Handle<engine::GameObject> closeBtn;
  std::array<std::string, 2> buttonsSprites;  // 0 unselected, 1 selected
  std::array<bool, 6> selectedCandidates{};
  int selectLimit = 0;

  // Save-file choice: table 0 the cloud copy, 1 this device's.
  engine::Handle<engine::GameObject> saveFilesScreen;
  std::array<engine::Handle<engine::GameObject>, 2> tables;
  std::array<engine::Handle<engine::Label>, 6> previousVariables, currentVariables;

  // Cloud-saving circle.
  engine::Handle<engine::GameObject> cloudsavingScreen;
  engine::Handle<engine::Image> savingCircle;
  float fillingspeed = 0.5f;
  bool circleComplete = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Shows `message` in the prompt box: in over 0.5 s, out over 0.5 s after 2 s; "Error1" for a
  // refusal, "Upgrade1" otherwise.
  void PromptMessagePopup(const std::string& message, bool error);

  // Fly-ins and count-ups.
  engine::Routine SpawnCoin(int coinAmount);
  engine::Routine SpawnGem();
  engine::Routine SpawnCharacterToken();
  engine::Routine SpawnTicket();
  engine::Routine UpdateCoins();
  engine::Routine UpdateGems();
  // After `delay`, effect fxID shows under `location` (local position 0, scale 50) for 1 s.
  engine::Routine ParticleFX(int fxID, float delay, engine::Handle<engine::GameObject> location);

  // Poll.
  void CheckForPollAvailability();
  void ShowPollingScreen();
  void CandidateButton(int buttonID);
  void PollConfirmButton();
  void SendPollResult();
  void ClosePollingScreen();

  // Save-file choice.
  engine::Routine ConflictingProfile();
  void PresentOldSaveFileData();
  void PresentCurrentSaveFileData();
  void ChoosePreviousFile();
  void ChooseCurrentFile();

  // Cloud circle.
  engine::Routine CloudSavingProcess();

  void CheckForPlrofileAndLBButtons();

  // Missions clock and stash (CurrenciesAddup_ScriptMissions.cpp).
  engine::Handle<engine::Label> missionsTimer;  // the clock label
  std::vector<engine::Handle<engine::GameObject>> unclaimedScrLmnts;  // 0 root, others pop in
  std::array<engine::Handle<engine::GameObject>, 3> msnRewardsObjs;
  std::array<engine::Handle<engine::Label>, 3> unclaimedAmounts;
  std::array<engine::Handle<engine::Image>, 3> unclaimedIcons;
  bool unclaimedRewardNoticed = false;
  void CheckMissionsTimer();
  void ShowUnclaimedMissionsReward();
  void ClaimMissionsRewards();
  void GiveSelectedTeward(int type, int amount);
  void NewMissionsNoticed();
  void PulsatingStars();
  void FastforwardMissionsTimer();

  // The six lines of a save table for `record`, in table order.
  static std::array<std::string, 6> SaveTableLines(const struct GameData& record);

 private:
  engine::GameObject* FlyIcon(const engine::Prefab& prefab, engine::GameObject* spawnPoint,
                              engine::GameObject* target, int k, float life, bool moveOut);
  void PlusLabel(engine::Label* label, int amount);
  void FillSaveTable(const std::array<engine::Handle<engine::Label>, 6>& labels,
                     const struct GameData& record);
};

#pragma once
// The main menu ("MainMenu_Scene"), the hub every scene returns to. When the scene starts the
// controller reloads the records and runs its start-up checks in a fixed order (report purge,
// cloud upload, update screens, achievements and ban lift, board prizes, save-file conflict,
// currency fly-ins, music, the figure, the events, badges and the goal-festival bar); it gates
// the buttons for new players, shows the ban notice, and carries the menu's keys. The profile
// panel, the name change and the scene buttons are its handlers too (MainMenu_ScriptProfile.cpp).
//
// One controller per visit: `instance` points to it from its creation until the scene is left.

#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class CurrenciesAddup_Script;
class LeaderboardList_Script;
class MenuEventsLink;

class MainMenu_Script : public engine::Component {
 public:
  static inline MainMenu_Script* instance = nullptr;

  // Seconds the touch blocker swallows taps after the scene opens.
  static constexpr float blockerTime = 0.6f;
  // Seconds of left Shift (in all, per visit) that switch the developer tools.
  static constexpr float devSwitchTime = 3.0f;
  static constexpr int goalFestSteps = 30;
  static constexpr float goalFestFillPerFrame = 0.03f;

  // ---- Scene objects and values (set by the scene builder) ----
  engine::Handle<CurrenciesAddup_Script> currencyScript;
  engine::Handle<MenuEventsLink> eventManager;
  engine::Handle<engine::Component> profileManager;  // a ProfilePicEditor (menu/MenuLinks.h)
  std::array<engine::Handle<engine::Component>, 2> playerProfilepics;  // ProfilePicViews
  engine::Handle<engine::Component> mailbox;  // a MailboxLink (core/MenuSocialLink.h)

  std::array<engine::Handle<engine::Label>, 2> currencies;  // 0 coins, 1 gems
  engine::Handle<engine::Label> adTokenCounter, characterTokenCounter, specialMessage;
  engine::Handle<engine::GameObject> mailButton;

  // The figure of the selected character.
  engine::Handle<engine::GameObject> characterTemplate;
  std::vector<engine::Prefab> charactersA, charactersB, charactersC;  // by character id
  engine::Handle<engine::GameObject> theCharacter;
  engine::Handle<engine::Animator> charAnim;
  engine::Handle<engine::GameObject> floorImage;

  // Buttons gated for new players; the play button is never gated.
  engine::Handle<engine::GameObject> dailyEventButton, matchEventButton, goalFestEventButton,
      shopButton, upgradeMenuButton, plantedKickButton, characterButton, leaderboardButton,
      missionsButton, playButton;

  // Badges: 0 daily event, 1 goal festival, 2 match event, 3 lucky wheel, 5 board prizes (4 is
  // another screen's); numbers 0-3 for badges 0-3 and 4 for badge 5.
  std::array<engine::Handle<engine::GameObject>, 6> alertSigns;
  std::array<engine::Handle<engine::Label>, 5> alertNumbers;
  engine::Handle<engine::GameObject> missionsAlert;

  // Board-prize screen: elements daily goals, weekly goals, daily breaks, weekly meters, closing.
  engine::Handle<engine::GameObject> lbPrizeScreen, lbPrizeTable;
  std::array<engine::Handle<engine::GameObject>, 5> lbScreenElements;
  // The four board rows' places on the table, top first: the prized boards take them in turn.
  std::array<engine::Vec3, 4> lbPrizeSlots{};
  bool lbPrizeSlotsRead = false;
  bool hasPrize = false, dailyGPrize = false, weeklyGPrize = false, dailyBPrize = false,
       weeklyMPrize = false;

  // Update and what's-new screens.
  engine::Handle<engine::GameObject> updateScreen, updateTable, closeUpdateScreenBtn;
  std::array<engine::Handle<engine::Label>, 2> updateDetails;
  engine::Handle<engine::GameObject> newVersionScreen, newVersionTable, newVersionCloseBtn;

  // Goal-festival bar.
  engine::Handle<engine::Image> goalFestBar;
  engine::Handle<engine::Label> goalsNumberText;
  engine::Handle<engine::GameObject> textTarget, goalFestBallIcon;
  engine::Prefab particleFX;
  std::array<engine::Handle<engine::GameObject>, 2> ballSpawnAndTargetPoints;
  std::vector<engine::Prefab> onscreenSpawnedObjs;  // 0: the flying ball
  bool goalFestAllowed = true;

  // Ban notice and label.
  engine::Handle<engine::GameObject> banNotice;
  engine::Handle<engine::Label> banTimer;

  engine::Handle<engine::GameObject> touchBlocker;
  std::vector<std::string> musicNames;
  std::vector<engine::Handle<engine::GameObject>> developingTools;
  float devUnlockBar = 0;
  bool devlock = false;
  bool canRestartDailyEvent = true;
  std::vector<std::string> firstNames, lastNames;
  std::vector<std::string> threads = std::vector<std::string>(7);
  std::string adZoneID_A;

  // ---- Profile panel, name change and navigation ----
  engine::Handle<engine::GameObject> profilePanel;  // holds both pages
  engine::Handle<engine::GameObject> profileMenu, statsMenu;
  std::vector<engine::Handle<engine::GameObject>> profileMenuElements, fields;
  std::array<engine::Handle<engine::Image>, 2> sideButtons;
  std::array<std::string, 2> sideBtnsSprites;  // 0 active tab, 1 inactive tab
  std::array<engine::Handle<engine::Label>, 2> titleText;
  engine::Handle<engine::Label> playerName;
  engine::Handle<engine::Label> goalCounter, snowyGoalCounter, totalPlayTime, sessionsCounter,
      highestGoal, longestRunTime, playfabID;
  std::array<engine::Handle<engine::Label>, 3> trophies, medals;  // gold, silver, bronze
  engine::Handle<engine::GameObject> nameChangingScreen;
  engine::Handle<engine::InputField> nameInputfield;
  engine::Handle<engine::Label> namePriceTex;
  std::vector<int> nameChangePrice;
  int nameChangeTimesMax = 0;
  std::vector<std::string> wrongWords;
  std::string firstStoreHost, secondStoreHost, storePagePath;

  // ---- Life ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Start-up steps (in their order) ----
  void UpdateProfilePics();
  void PurgeReportList();
  void MissionsRelatedStuff();  // the missions table (MainMenu_ScriptMissions.cpp)
  void CloudSaveButton();
  engine::Routine CheckForUpdates();
  void ShowNewVersionInfo();
  void CheckForAchievementsUpdate();
  void CheckForLeaderboardPrizes();
  void SnowyLandAvailability();
  void CheckCurrenciesToAdd();
  void MusicManager();
  void BanLiftSafety();
  void SetSelectedCharacter(int charID, int sknID);
  void CheckOnboardingStatus();
  void BlockingInteraction();
  void CheckDailyEventStatus();
  void UpdateAlerts();
  void PulsingAlertSigns();
  engine::Routine UpdateGoalFestBar();
  void ButtonsAvailabilityCheck();
  void EventsAvailability();
  void DevToolsMethod();
  void BanNoticeButton(int id);

  // ---- Every frame ----
  void DailyEventTimeChecker();

  // ---- Developer tools ----
  void SceneRestart();
  void RandomLeaderboardData();
  std::vector<int> GenerateUniqueRandomNumbers(int count, int min, int max);
  static std::string CompressString(const std::string& text);
  static std::string DecompressString(const std::string& compressedBase64);

  // ---- Count-up after rewards paid in the menu (the totals already hold them) ----
  engine::Routine UpdateCurrencies(int coin, int gem);

  // ---- Profile panel, name change, navigation (MainMenu_ScriptProfile.cpp) ----
  void OpenProfilePanel();
  void CloseProfilePanel();
  void ShowProfileInfo();
  void UpdatePlayerStats();
  void OpenNameChangeScreen();
  void CloseNameChangeScreen();
  void UpdateNameChangePrice();
  void ConfirmNameChange();
  void PlayButton();
  void GoToSceneButton(const std::string& sceneName);
  void StoreQuickButton(int scroll);
  void OpenGameStorePage(int storeID);

  // ---- Missions table (MainMenu_ScriptMissions.cpp; its screen is data/menu/screens/missions.json) ----
  std::array<int, 3> msnIds{}, storageId{};
  std::array<engine::Handle<engine::Label>, 2> missionOneDetails, missionTwoDetails,
      missionThreeDetails;
  engine::Handle<engine::Label> missionOneProg, missionTwoProg, missionThreeProg;
  engine::Handle<engine::Image> missionOneBar, missionTwoBar, missionThreeBar;
  engine::Handle<engine::Image> prizeIconA, prizeIconB, prizeIconC;
  engine::Handle<engine::Label> prizeAmountA, prizeAmountB, prizeAmountC;
  engine::Handle<engine::GameObject> prizeButtonA, prizeButtonB, prizeButtonC;
  std::array<engine::Handle<engine::GameObject>, 3> switchButtons, bars;
  std::array<engine::Handle<engine::Image>, 3> msnBgs;
  std::array<std::string, 2> msnBgSprites{"MissionBgOpen", "MissionBgWon"};
  std::array<std::string, 3> tokensSprites{"RewardIconCoin", "RewardIconGem", "RewardIconToken"};
  std::string checkMark = "MissionCheckMark";
  engine::Handle<engine::Label> msnAlertTxt;
  std::vector<engine::Handle<engine::GameObject>> missionScrLmnts;
  std::array<engine::Handle<engine::GameObject>, 2> adMessageObjs;  // 0 root, 1 box
  std::array<engine::Handle<engine::Label>, 2> adMessageTxt;
  bool blocked = false;  // an advert request or video is under way
  std::string responseId;
  int adButtonId = 0;

  void OpenMissionsTable();
  void CloseMissionsTable();
  void UpdateMissionsScreen();
  void ReceiveMissionPrize(int id);
  void AdButton(int id);
  void ChangeMissionButton(int id);
  void CloseAdScreen();
  void SetNewMissions();
  // Builds the table, the stash screen and the advert screen from data/menu/screens/missions.json when
  // the scene builder has not set them.
  void BuildMissionsScreens();

  // ---- Screens' close buttons ----
  void CloseUpdateScreen();
  void CloseNewVersionScreen();
  void CloseLeaderboardPrizeScreen();
  void OpenMailbox();
  // The coin, gem and character-token counters show the totals.
  void ShowCurrencyTotals();

  // The name of each start-up step as it ran, in order (developer trace; tests read it).
  const std::vector<std::string>& startupTrace() const { return startupTrace_; }

 private:
  void Step(const char* name);
  // Start's four stretches, in order: the records and what they feed, the checks a visit
  // makes, the player and the events, the screen's counters and notices.
  void StartWithRecords();
  void StartChecks();
  void StartPlayerAndEvents();
  void StartScreen();
  // UpdateGoalFestBar's pieces: the "+n" label flown in, one goal's ball flown to the bar, a
  // completed step celebrated, the festival's badge.
  void ShowGoalsPlus(int goals, int step);
  void FlyGoalBall();
  void CelebrateGoalFestStep();
  void ShowGoalFestBadge();
  // RandomLeaderboardData's pieces: a made-up name, one made-up row of the three boards, and
  // its team's formation string.
  std::string RandomName() const;
  void FillRandomRow(LeaderboardList_Script& board, size_t i);
  std::string RandomFormation();
  int NameChangePriceIndex() const;
  void ShowBadge(int sign, int numberLabel, int count);
  engine::Routine StatsPops();
  engine::Routine GoalFestFill(float target);

  std::vector<std::string> startupTrace_;
};

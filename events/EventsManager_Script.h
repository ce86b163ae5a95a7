#pragma once
// The events component of the main menu ("MainMenu_Scene") and of the run ("MainScene"). For the
// daily event it wraps up the rewards a finished round left unclaimed, shows them in a message
// box and pays them out, starts the next round, and sets the target of the next run. In the run
// it also counts the seconds played for analytics.
//
// The menu reaches it as MainMenu_Script::eventManager, the run as GameLogic::eventManager. Scene
// builders create it with AddMenuEventsManager / AddRunEventsManager (events/EventsScenes.h).
//
// The match event's duties (the in-run match clock and scoreboard, the rival's goals, the stored
// result, the menu's announcement) live in EventsManager_ScriptOtherEvents.cpp with the
// seasons of the goal festival and the planted-kick event in EventsManager_ScriptSeasons.cpp.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/UIElement.h"
#include "core/MenuEventsLink.h"
#include "core/RunEventsLink.h"


// A length of time in parts, as the round lengths of the balancing record give it.
struct EventTimeSpan {
  int days = 0, hours = 0, minutes = 0, seconds = 0;
  double TotalSeconds() const {
    return ((days * 24.0 + hours) * 60.0 + minutes) * 60.0 + seconds;
  }
};

class EventsManager_Script : public engine::Component,
                             public RunEventsLink,
                             public MenuEventsLink {
 public:
  static inline EventsManager_Script* instance = nullptr;  // the scene's component

  // Order of the unclaimed-reward icons of the message box (not the order of the kind codes).
  enum UnclaimedIcon { kIconCoin, kIconGem, kIconWatch, kIconMultiplier, kIconHeart, kIconTicket,
                       kIconToken, kUnclaimedIconCount };

  // Calls into the main menu (MenuEventsLink::MenuLink).
  MenuLink menu;

  // --- play time (run scene) ---
  int temporaryTimer = 0;
  engine::Handle<engine::Label> tempTimerText;

  // --- daily round screens (scene objects; the run scene may lack them) ---
  engine::Handle<engine::GameObject> messageBox;
  engine::Handle<engine::GameObject> ReceiveButton;
  std::array<engine::Handle<engine::GameObject>, kUnclaimedIconCount> unclaimedRewards;
  std::array<engine::Handle<engine::Label>, kUnclaimedIconCount> unclaimedRewardsAmount;
  engine::Handle<engine::GameObject> dailyEventIntroScreen;

  engine::DateTime dailyEventStartTime;
  EventTimeSpan dailyEventWaitingTime;

  std::array<int, 4> timeElements{};  // festival time left: d, h, min, s

  // --- goal-festival and planted-kick seasons (the menu's buttons and announcements) ---
  int vipCharactersMax = 3;  // VIP characters a final prize of type 0 can unlock
  engine::Handle<engine::GameObject> goalFestEventButton, plantedKickEventButton;
  engine::Handle<engine::Label> goalFestTimerTex, plantedKickTimerText;
  engine::Handle<engine::GameObject> goalFestWelcomeScreen, plantedKickIntroScreen;
  engine::Handle<engine::GameObject> goalFestOutroScreen, plantedKickOutroScreen;
  // "Result" 1 rewards to collect, 2 nothing to collect; "FinalPrize"; "PrizeType".
  engine::Handle<engine::Animator> goalFestOutroAnim;
  std::array<engine::Handle<engine::Label>, 8> goalFestUnlaimedRewardsTxt;  // by festival kind
  std::array<engine::Handle<engine::Label>, 5> specialChestAmounts;

  // --- match event (scene objects of the run's match panel and the menu's announcement) ---
  std::array<int, 3> matchTimes{180, 180, 180};  // length of each match, seconds
  engine::Handle<engine::GameObject> matchEventIntroScreen;
  // The in-run match clock runs (the component's own flag, not the record's of the same name).
  bool matchEventStarted = false;
  engine::Handle<engine::GameObject> matchInfo;
  engine::Handle<engine::Label> matchTimer, teamsGoals;
  engine::Handle<engine::Image> playerFlag, rivalFlag, playerFlagResultScreen,
      rivalFlagResultScreen;
  engine::Handle<engine::Label> playerTeamName, rivalTeamName;
  std::vector<std::string> countriesFlags, countriesNames;  // 31: rivals 0-29, the player 30
  engine::Handle<engine::Label> playerGoalsResScreen, rivalGoalsResScreen;

  // What the run reads (match distances and rival kits) are RunEventsLink's fields; they and the
  // country tables come from the match event's data.
  EventsManager_Script();

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  // --- daily round ---
  // Wraps up an ended round, shows its unclaimed rewards or the round's announcement, and starts
  // a new round when none runs and one may start.
  void ActivateDailyEvent() override;
  void UnclaimedRewardsWrapup();
  engine::Routine UnclaimedRewardsMessage();
  void ReceiveUnlaimedRewards();  // the message box's receive button
  void SetDailyEventTimer();
  void SetupSelectedEvent(const std::string& eventName) override;
  void SelectDailyEvent();
  void SettingEventsLevelsScore() override;
  void DailyEventIntroButton() override;  // the announcement's button and the menu's daily button

  // --- play time (run scene) ---
  void TemporaryTimeCounter();

  // The event calls of the main menu's opening, in the menu's order: the last-chance flag, the
  // festival and planted-kick checks, the round start, then the event name and the next run's
  // target (so the target is taken from the round just started).
  void MainMenuOpened();
  // The menu's per-frame check: starts a round at most once per visit while none runs.
  void MainMenuFrame(bool& canRestartDailyEvent);

  // Level i (0-9) of a round needs (required / 10) * (i + 1).
  static int LevelScore(int requiredScore, int level) { return (requiredScore / 10) * (level + 1); }
  // The play-time design event due at this many seconds, or "".
  static const char* PlayTimeEvent(int seconds);

  // --- other events (bodies in EventsManager_ScriptOtherEvents.cpp) ---
  void SelectMatchEvent();
  void CheckMatchEventStatus() override;
  void StartGoalFestivalCheck() override {
    StartCoroutine(CheckGoalFestivalAvailability(), "CheckGoalFestivalAvailability");
  }
  void StartPlantedKickCheck() override {
    StartCoroutine(CheckPlantedKickAvailability(), "CheckPlantedKickAvailability");
  }
  engine::Routine CheckGoalFestivalAvailability();
  engine::Routine CheckPlantedKickAvailability();
  void MatchEventMatchTimer();

  // --- goal-festival and planted-kick seasons (EventsManager_ScriptSeasons.cpp) ---
  void GoalFestFinalVisitCheck();
  void GoalFestUnclaimedRewardCheck();
  void GoalFestAnnouncements(int announceID);
  void PlantedKickAnnouncement();
  void ActivateGoalFestivalEvent();
  void SetGoalFestivalTimer();
  void ActivatePlantedKickEvent();
  void SetPlantedKickTimer();
  void GoalFestFinishButton();     // the festival outro's button
  void PlantedKickFinishButton();  // the planted-kick outro's button
  void EventIntroCompleted(int eventID);  // 0 the festival's welcome, 1 the planted-kick intro
  void GoalFestivalTimerDisplay();
  void PlantedKickTimerDisplay();
  void StartTheMatch() override;
  void UpdateMatchGoals() override;
  void RivalScoresAGoal() override;
  void SaveTheMatchResult() override;
  void MatchEventTimeAndDistance();
  engine::Routine RivalGoal();
  // The announcement's buttons (1: take part now) and the menu's other match buttons.
  void MatchEventIntroButton(int intro) override;
  // The announcement's close: seen for this opening, so the check does not bring it back.
  void CloseMatchEventIntro();

 private:
  void SetLevelScores();
  void OpenScene(const std::string& sceneName);
  bool matchResultSaved_ = false;  // one result per match run, whatever ends it
};

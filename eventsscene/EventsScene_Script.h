#pragma once
// The events scene ("EventsScene"): two tabs, the daily event with its roadmap of ten levels and
// their claims (plain, or doubled by an advert or an ad token), and the match event with its
// three-match table, the start ceremony that opens an event, the end ceremony that places the
// player first to fourth, the reward page and the waiting page.
//
// Bodies: EventsScene_Script.cpp (start, tabs, roadmap bars, timers, navigation, keys),
// EventsScene_ScriptClaims.cpp (claims, doubling, adverts, prompt, count-ups),
// EventsScene_ScriptMatch.cpp (match tab, ceremonies, the event's start, end and reward).
#include <array>
#include <string>
#include <vector>

#include "core/MatchEventData.h"
#include "core/ProfilePic_Script.h"
#include "engine/loop/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class EventsScene_Script : public engine::Component {
 public:
  static inline EventsScene_Script* instance = nullptr;

  // --- screen (4.107) ---
  engine::Handle<engine::Label> playerNameText;
  std::vector<engine::Handle<ProfilePic_Script>> playerPrifilePics;
  engine::Handle<engine::Label> coinCounter, gemCounter, characterTokenCounter, adTokenCounter;
  std::array<engine::Handle<engine::Label>, 2> eventTitle;
  engine::Handle<engine::GameObject> selectBtn;
  engine::Handle<engine::GameObject> dailyEventRoadmap, eventInfoPaper, roadmapDefaultMessage;
  engine::Handle<engine::Label> eventTotalScoreText, scoreToNextReward;
  std::array<engine::Handle<engine::Image>, 10> rewardsIcons;
  std::array<engine::Handle<engine::Label>, 10> rewardsAmountsText;
  std::vector<std::string> rewardsSprites;  // by daily kind 0-6
  std::array<int, 10> rewardsID{}, rewardsAmount{};
  std::array<engine::Handle<engine::Image>, 10> roadmapGoals;
  std::array<std::string, 3> roadmapGoalsSprites{"RoadmapGoalLocked", "RoadmapGoalReached",
                                                 "RoadmapGoalClaimed"};
  std::array<bool, 10> goalReached{}, rewardReceived{};
  std::array<engine::Handle<engine::Image>, 5> roadmapBars;
  std::array<float, 5> roadmapBarsMaxAmount{}, roadmapBarsMinAmount{};
  float oneTenth = 0;
  float startingValue = 0, currentScore = 0;
  float fillingSpeed = 100, delay = 0.01f;
  bool skipBarAnimation = false;
  engine::Handle<engine::Image> paperGlowImage;
  std::array<engine::Handle<engine::GameObject>, 2> eventAlertSign;
  std::array<engine::Handle<engine::Label>, 2> eventAlertNumber;
  engine::Handle<engine::Label> timerText, nextRoundTimeText;
  std::string selectedEventName;
  bool canPressButton = false;
  bool canSave = true;
  bool firstVisit = true;  // no tab opened yet in this visit
  engine::Handle<engine::GameObject> doubleRewardShine, matchEventRotatingGlow, promptGlow;
  std::vector<engine::Handle<engine::GameObject>> trophyGlow;
  std::string adZoneId;

  // --- claims (4.108) ---
  int selectedRewardID = 0;
  engine::Handle<engine::GameObject> doubleRewardScreen, doubleRewardTable, doubleSection;
  std::array<engine::Handle<engine::Image>, 3> doubleRewardIcons;
  engine::Handle<engine::Label> rewardAmount, doubleRewardAmount;
  engine::Handle<engine::GameObject> adTokenField, adRequestWaitingScreen;
  std::string _responseId;
  engine::Handle<engine::GameObject> promptMessageBox;
  engine::Handle<engine::Label> promptMessage, promptRewardAmount;
  engine::Handle<engine::Image> promptRewardIcon;
  int tempCoin = 0, tempGem = 0;
  engine::Handle<engine::GameObject> coinIcon, gemIcon;
  std::array<engine::Handle<engine::GameObject>, 2> uiFX;  // coins, gems

  // --- match tab (4.109) ---
  std::vector<std::string> countriesFlags, countriesNames;
  std::array<engine::Handle<engine::Label>, 3> rivalsNamesText;
  std::array<engine::Handle<engine::Image>, 3> startCeremonyFlags, endCeremonyFlags, rivalsFlags,
      playerFlags;
  std::array<engine::Handle<engine::Image>, 3> trophies;
  std::array<engine::Handle<engine::Label>, 3> matchResults, matchGoals;
  std::array<engine::Handle<engine::Label>, 2> matchDescriptionText;
  std::array<std::string, 4> matchDescription;
  engine::Handle<engine::Image> matchPointBar;
  engine::Handle<engine::Label> matchPointText;
  engine::Handle<engine::GameObject> matchEventRoadmap, waitingPage, rewardPage,
      matchEventNextMatchInfo;
  engine::Handle<engine::GameObject> matchEventCeremony, matchEventEndCeremony;
  engine::Handle<engine::Label> playersRankText;
  engine::Handle<engine::GameObject> rewardsScreen;
  engine::Handle<engine::Label> rewardsScreenTitle;
  std::array<engine::Handle<engine::Label>, 4> matchEventRewardsText;
  std::array<int, 4> firstPlaceRewards{}, secondPlaceRewards{}, thirdPlaceRewards{};
  engine::Handle<engine::Image> matchEventFinalTrophy;
  std::array<std::string, 3> finalTrophySprites;
  engine::Handle<engine::GameObject> matchEventGuide;
  engine::DateTime matchEventStartTime;
  double matchEventWaitingTime = 0;  // seconds

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- screen and roadmap ---
  void EventButtons(const std::string& eventName);
  void BackButton();
  void GoToSceneButton(const std::string& sceneName);
  void StoreQuickButton(int scroll);
  void UpdateTargetScore();
  void UpdateAlerts();
  void UpdateCurrencies();
  void CheckingGoalsReach();
  void UpdatingEventsName(const std::string& eventName);
  void SetBarValues();
  engine::Routine UpdateBars();
  void InstantBarsUpdate();
  void UpdatingStartingValue();
  void UpdateRewardsInfo();
  engine::Routine PaperGlow();
  void PulsingGoalIcon();
  void PulsingAlertSigns();
  void TimerUpdate();
  // Fill of bar `bar` for `score` when its segment holds the score (0 divisor: full).
  float SegmentFill(int bar, float score) const;
  // The bar whose segment holds `score` (0-4; 4 above level 10).
  int SegmentOf(float score) const;

  // --- claims ---
  void RewardButton(int rewardID);
  void ShowDoubleRewardScreen(int rewardID);
  void UpdateDoubleRewardScreenInfo(int rewardID);
  void ReceiveReward(int doubled);
  void ReceiveDailyReward(int rewardType, int amount, bool doubled);
  void ReceiveWeeklyReward(int rewardType, int amount);
  // fixedMessage 0: `message` is the text itself, or "RewardInfo"; otherwise `message` is a key
  // of the fixed prompts.
  void PromptMessagePopup(int fixedMessage, const std::string& message);
  void AdTokenButton();
  void WatchAdButton();
  void Request();
  void Show();
  // The advert was refused or failed: the waiting screen closes and a popup says so.
  void AdvertFailed();
  engine::Routine CoinAnimatedUpdate(int amount);
  engine::Routine GemAnimatedUpdate(int amount);
  engine::Routine PlayCoinParticleEffect();
  engine::Routine PlayGemParticleEffect();

  // --- match event ---
  void ActivateMatchEvent();
  void SetMatchEventTimer();
  void SelectEventButton();
  void EndMatchEventCeremony();
  void ReceiveMatchEventRewardsButton();
  void ShowOrHideEventsRoadmap(const std::string& eventName);
  void ActivatematchEventButton();
  void OpenRewardsScreenButton();
  void UpdateRivalTeamsFlags();
  void SetMatchEventTrophyIcon();
  void UpdateMatchEventMatchResults();
  engine::Routine MatchEventStartCeremony();
  engine::Routine UpdateMatchEventInfo();
  engine::Routine MatchEventElementsPopup();
  engine::Routine OpeningSFX(std::string eventName);
  // The place reward table of a place 1-3 (zeros otherwise).
  std::array<int, 4> PlaceRewards(int place) const;
  bool ceremonyRunning() const { return ceremonyRunning_; }

 private:
  bool ceremonyRunning_ = false;  // the start ceremony runs: its button is ignored
};

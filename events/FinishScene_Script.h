#pragma once
// Controller of the results scene "FinishScene". When the scene starts it commits the run that
// just ended to the save records (coins, goals, the selected character's goals, the three board
// requests, the daily goals and the daily event's total and levels), then leads through the
// pages: scores (coins, goals and score counting up against the daily target), missions, and the
// gift page; the last page's button returns to the main menu, through "Loading_Scene" once the
// player has played more than one session.
//
// The run writes its results to the save records and hands them over with the scene load (a
// FinishedRun); the commit takes the hand-over, so loading the scene again (the developer key R)
// shows the results without committing them a second time.
//
// The gift chest (its contents, the unlock by advert or ad token, the grant) lives in
// FinishScene_ScriptGift.cpp, the gift page's two presentations (a bar, a dial) in
// FinishScene_ScriptGiftPages.cpp.

#include <array>
#include <string>
#include <vector>

#include "core/AudioManager_Script.h"
#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "events/GiftChestTable.h"

class FinishScene_Script : public engine::Component {
 public:
  // --- scene values ---
  bool canSave = true;
  bool missionsAvailable = true;
  bool giftSecondMethod = false;

  // --- state ---
  int gainedScore = 0;
  int gainedGoal = 0;
  int activePageID = 0;
  bool canPressButton = false;
  int currentEventScore = 0;
  bool committed = false;  // this visit committed a run

  // --- scene objects ---
  engine::Handle<engine::GameObject> nextPageBTN;
  // Element 0 is the page's root; the others pop in one by one. Element 4 is the target meter's
  // panel.
  std::vector<engine::Handle<engine::GameObject>> scoresPageElements;
  // 0 coins, 1 goals, 4 run score, 5 target or remaining score.
  std::vector<engine::Handle<engine::Label>> scoresPageTexts;
  engine::Handle<engine::GameObject> scoreMeter;
  engine::Handle<engine::Image> scoreMeterImage;
  engine::Handle<engine::GameObject> scoreRewardMessage;
  std::vector<engine::Handle<engine::GameObject>> missionsPageElements;
  std::array<engine::Handle<engine::Label>, 2> currencies;  // coin total, gem total
  engine::Handle<engine::Label> adTokenCounter;
  AudioSource coinSFX;  // looping ticks while a number counts up; the pitch rises
  AudioSource scoreSFX;
  std::array<engine::Handle<engine::GameObject>, 3> glitterElements;  // sparkle, start, end
  engine::Handle<engine::GameObject> chestGlow;
  std::vector<engine::Handle<engine::GameObject>> chestsShines;
  // Character models by id, one list per skin 0, 1, 2.
  std::vector<engine::Prefab> charactersA, charactersB, charactersC;
  engine::Handle<engine::GameObject> theCharacter;
  engine::Handle<engine::GameObject> characterSpot;  // scene: where the model stands, left of the pages
  engine::Handle<engine::GameObject> characterTransform;
  engine::Handle<engine::Animator> characterAnim;

  // --- gift chest: scene values ---
  std::array<int, 5> chestReqScore{};  // run-score thresholds of chests 1 to 5, ascending
  int maxReqScore = 0;                 // the score that fills the dial
  std::string adZoneID_A;              // rewarded-advert zone of this scene
  std::string adZoneName;              // the zone's name, for log lines
  GiftChestTable chestTable;           // contents by chest and goals

  // --- gift chest: state ---
  int chestToUnlock = 0;  // 0 no chest, 1 to 5 chests A to E
  int coinBaseReward = 0;
  int gemBaseReward = 0;
  int characterTokenBaseReward = 0;
  int ticketBaseReward = 0;
  std::string _responseId;
  float addedScore = 0;  // the dial's offset for the current band

  // --- gift chest: scene objects ---
  engine::Handle<engine::GameObject> adScreen;  // overlay while an advert loads
  engine::Handle<engine::GameObject> requestErrorScreen;
  std::array<engine::Handle<engine::Label>, 2> adScreenMessage;
  engine::Handle<engine::GameObject> promptBox;
  std::array<engine::Handle<engine::Label>, 2> promptMessageText;
  engine::Handle<engine::GameObject> rewardScreenBG;
  // Coins, gems, character tokens, tickets.
  std::array<engine::Handle<engine::GameObject>, 4> chestItems;
  std::array<engine::Handle<engine::Label>, 4> chestItemsAmounts;
  engine::Handle<engine::GameObject> rewardScreenCloseBTN;

  // --- first presentation: the bar ---
  // Element 0 the page's root, 2 the chest picture, 3 the bar.
  std::vector<engine::Handle<engine::GameObject>> offersPageElements;
  engine::Handle<engine::Image> chestRewardBar;
  engine::Handle<engine::Label> barScoreCounter;
  engine::Handle<engine::Label> barText;
  engine::Handle<engine::Image> chestBarIcon;
  engine::Handle<engine::Image> chestIcon;
  // Chest pictures: index level-1 is chest 1 to 5, then the bar's end after chest 5.
  std::vector<std::string> chestSprites;
  engine::Prefab particleFX;
  engine::Handle<engine::GameObject> ballIcon;
  engine::Handle<engine::Label> numberOnBall;
  engine::Handle<engine::Image> chestRankImage;
  std::vector<std::string> chestRankSprites;  // rank badges for 0 to 5 goals
  std::vector<engine::Handle<engine::GameObject>> receiveOptionsElements;  // 0 their root

  // --- second presentation: the dial ---
  std::vector<engine::Handle<engine::GameObject>> offerPageElementsB;  // 0 the page's root
  engine::Handle<engine::Label> offerPageScoreCounter;
  engine::Handle<engine::Image> radialBarJuice;
  std::vector<engine::Handle<engine::GameObject>> giftIcons;  // one per chest
  engine::Handle<engine::GameObject> theRadialBar;
  engine::Handle<engine::Image> unlockedChestIcon;
  engine::Handle<engine::GameObject> theBall;
  engine::Handle<engine::Label> numberOnTheBall;
  engine::Handle<engine::Image> chestStars;
  std::vector<engine::Handle<engine::GameObject>> receiveSectionElements;  // 5
  // Coins, gems, character tokens, tickets.
  std::array<engine::Handle<engine::GameObject>, 4> rewardsIcons;
  std::array<engine::Handle<engine::Label>, 4> rewardsAmnts;
  std::array<engine::Handle<engine::GameObject>, 4> iconsDestination;

  void Start() override;
  void Update() override;

  // --- handlers ---
  void NextPageButton();
  void GoToSceneButton();
  // Adds the polar bear's rewards of the run to the totals and clears them (paid once).
  void PayBearRewards();

  // --- operations ---
  void DataSafety();
  void SceneRestart();
  void SendLeaderboardData();
  void CheckingActiveEventLevels(const std::string& eventName);
  void AddingRunScoreToTheEventTotalScore(const std::string& eventName);
  void SetSelectedCharacter(int charID, int sknID);
  void ScoreRewardGlitter();
  void AnalyticsGoalsTracker();
  void AnalyticsTotalGoalsTracker();
  void AnalyticsTotalSnowyGoalsTracker();

  engine::Routine PresentPageElements(int pageID);
  engine::Routine ShowScoresPage(int pageID);
  engine::Routine ShowMissionsPage(int pageID);
  engine::Routine UpdateCoinsInfo();
  engine::Routine UpdateGoalsInfo();
  engine::Routine UpdateScoreInfo();
  engine::Routine UpdateCurrencies(int coin, int gem);
  // When the daily-goal board's reply finds a new period, it starts the period's count at zero;
  // the run just committed was played in that period, so its goals go back in and are submitted.
  engine::Routine KeepRunGoalsInNewPeriod(int versionAtCommit, int goals);

  // --- gift chest (FinishScene_ScriptGift.cpp) ---
  void AdButton();
  void AdTokenButton();
  // Hides the reward screen (its close button).
  void RewardScreenCloseButton();
  // Hides the advert error screen (its close button).
  void RequestErrorCloseButton();
  void SelectTheChest();
  void OpenChestA();
  void OpenChestB();
  void OpenChestC();
  void OpenChestD();
  void OpenChestE();
  void Request();
  void Show();
  // The advert was refused or failed: its screen closes and the error screen says so.
  void AdvertFailed();
  // method 0: the first presentation (rolls first); 1: the second (already rolled).
  engine::Routine ShowChestContent(int method);
  engine::Routine PromptMessage(std::string message);
  ChestContents HeldContents() const;

  // --- gift page (FinishScene_ScriptGiftPages.cpp) ---
  engine::Routine ShowOffersPage(int pageID);
  engine::Routine ChestPageMethod();
  engine::Routine ChestRankUp();
  engine::Routine ChestReceiveOptions();
  engine::Routine ShowOffersPageB(int pageID);
  engine::Routine CalculateScoreMethod();
  engine::Routine PresentUnlockedChest();
  engine::Routine ShowOffTheRewards();

  // The run-goal design event for this many goals, or "" for none.
  static std::string RunGoalEvent(int goals);

 private:
  // Pops elements 1.. of a page in, then enables the next-page button.
  engine::Routine PopInElements(std::vector<engine::Handle<engine::GameObject>> elements);
  void EnableNextPageButton();
  void RollChest(int level);
  // The chest picture at `index` of chestSprites, or "" (logged) when there is none.
  std::string ChestSprite(int index) const;
  std::string RankSprite(int goals) const;
  void Burst(engine::GameObject* at);
  void Play(const std::string& name, float pitch = 1);
  void SetText(size_t index, const std::string& text);
};

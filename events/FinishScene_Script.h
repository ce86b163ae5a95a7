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
// The gift chest and the gift page's presentations are declared with the rest of the component;
// their bodies live in FinishScene_ScriptGift.cpp.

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
  AudioSource coinSFX;   // looping ticks while a number counts up; the pitch rises
  AudioSource scoreSFX;
  std::array<engine::Handle<engine::GameObject>, 3> glitterElements;  // sparkle, start, end
  engine::Handle<engine::GameObject> chestGlow;
  std::vector<engine::Handle<engine::GameObject>> chestsShines;
  // Character models by id, one list per skin 0, 1, 2.
  std::vector<engine::Prefab> charactersA, charactersB, charactersC;
  engine::Handle<engine::GameObject> theCharacter;
  engine::Handle<engine::GameObject> characterTransform;
  engine::Handle<engine::Animator> characterAnim;
  // The gift page's root (filled by the gift chest's presentation).
  std::vector<engine::Handle<engine::GameObject>> offersPageElements;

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

  // --- gift page (FinishScene_ScriptGift.cpp) ---
  engine::Routine ShowOffersPage(int pageID);
  engine::Routine ShowOffersPageB(int pageID);
  engine::Routine ShowChestContent(bool secondMethod);

  // The run-goal design event for this many goals, or "" for none.
  static std::string RunGoalEvent(int goals);

 private:
  // Pops elements 1.. of a page in, then enables the next-page button.
  engine::Routine PopInElements(std::vector<engine::Handle<engine::GameObject>> elements);
  void EnableNextPageButton();
  void Play(const std::string& name, float pitch = 1);
  void SetText(size_t index, const std::string& text);
};

// The main road of a run, headless through the real scenes: start scene and login, the menu
// opening a daily round, the run played to its end, the results scene committing it and its
// board submissions reaching the embedded backend, and the way back to the menu.
#include "engine/platform/Files.h"
#include "EventsTestSupport.h"
#include "core/FinishedRun.h"
#include "core/PlayFab_Login_Script.h"
#include "core/StartupScenes.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "events/FinishScene_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/ObstacleSpawner_Script.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/support/Frames.h"

using test_support::InScene;
using test_support::Until;

namespace {

engine::DateTime ServiceStart() {
  return engine::DateTime::FromParts(2026, 3, 10, 6, 0, 0, 0, engine::DateTimeKind::Utc);
}

}  // namespace

class RunToResultsTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    RegisterGameScenes();  // the game's own main menu, not the test's stand-in
    service_ = std::make_shared<backend::BackendService>(
        backend::BackendOptions{":memory:", backend::DefaultSeedFolder(), ServiceStart()});
    client_ = std::make_unique<backend::EmbeddedBackend>(service_);
    backend::EmbeddedBackend::Install(client_.get());
    // A data folder that never saw the start scene.
    engine::FileWriter::Wait();  // nothing still being written there
    std::filesystem::remove(dir_ / "save.json");
    ResetRecords();
  }
  void TearDown() override {
    EventsTest::TearDown();  // uninstalls the client before it goes
    GameLogic::instance = nullptr;
    client_.reset();
    service_.reset();
  }

  // Runs frames until `done` holds; false when it never does within `limit` frames.
  void Settle() {
    for (int i = 0; i < 60 && client_->PendingCount() > 0; ++i) Frames(1);
  }
  int Statistic(const std::string& name) {
    auto details = service_->GetPlayerDetails(client_->LoggedInPlayerId());
    if (!details.Ok()) return -1;
    auto it = details.Value().statistics.find(name);
    return it == details.Value().statistics.end() ? 0 : it->second;
  }

  // From the start scene to the menu, logged in.
  void LaunchToMenu() {
    engine::SceneManager::LoadSceneNow(kStartingSceneName);
    ASSERT_TRUE(Until([] { return InScene("MainMenu_Scene"); }, 2000));
    Frames(2);
    Settle();
    ASSERT_TRUE(client_->IsClientLoggedIn());
  }

  // The menu's play button, then the run until it plays.
  GameLogic* PlayFromMenu() {
    GameData& d = Data();
    StableGameData& s = Data2();
    s.autoPlay = true;
    d.gameIsRunning = true;
    s.coinsToAdd = s.gemsToAdd = s.characterTokenToAdd = s.ticketToAdd = 0;
    s.bearGemReward = s.bearTokenReward = s.bearTicketReward = 0;
    s.destinationScene = std::string("MainScene");
    SaveSystem::SaveTheGame();
    engine::SceneManager::LoadScene("Loading_Scene");
    EXPECT_TRUE(Until([] { return InScene("MainScene") && GameLogic::instance; }, 1500));
    GameLogic* run = GameLogic::instance;
    if (!run) return nullptr;
    Frames(1);
    // Nothing reaches the player: the run goes on until it is ended.
    if (auto* c = run->chasingDanger_Script.get()) c->SetEnabled(false);
    if (auto* sp = run->obsSpawnerScript.get()) sp->SetEnabled(false);
    EXPECT_TRUE(Until([run] { return run->gameState == GameState::Playing; }, 600));
    return run;
  }

  std::shared_ptr<backend::BackendService> service_;
  std::unique_ptr<backend::EmbeddedBackend> client_;
};

TEST_F(RunToResultsTest, ARunEndsOnTheResultsSceneCommitsOnceAndReturnsToTheMenu) {
  LaunchToMenu();
  EXPECT_FALSE(Data().dailyEventStarted);  // a new player's first menu holds the round back
  // A player past the first minute of play: the menu opens the round.
  EditStored([](GameData& d, StableGameData&) {
    d.playingTime = 60;
    d.tutorialPassed = true;
  });
  OpenMenu();
  ASSERT_TRUE(Data().dailyEventStarted);
  const GameData before = Stored();

  GameLogic* run = PlayFromMenu();
  ASSERT_NE(run, nullptr);
  Frames(6 * 60);
  run->coinsCollected = 45;
  run->goals = 2;
  run->EndTheRunButton();
  ASSERT_TRUE(Until([] { return InScene("FinishScene"); }, 1200));
  Frames(1);
  Settle();

  FinishScene_Script* results = engine::World::Get().FindObjectOfType<FinishScene_Script>();
  ASSERT_NE(results, nullptr);
  const int score = results->gainedScore;
  EXPECT_GT(score, 0);
  GameData stored = Stored();
  EXPECT_EQ(stored.totalCoin, before.totalCoin + 45);
  EXPECT_EQ(stored.lastCoinAmount, before.totalCoin);
  EXPECT_EQ(stored.totalGoals, before.totalGoals + 2);
  EXPECT_EQ(stored.dailyGoal, 2);
  EXPECT_EQ(stored.dailyEventTotalScore, score);
  EXPECT_EQ(stored.dailyEventLevelCompleted[0], score >= 3500);
  // The three board requests reached the backend and submitted what the record holds.
  EXPECT_EQ(Statistic("DailyGoalScores"), 2);
  EXPECT_GT(stored.weeklyMetersScore, 0);
  EXPECT_EQ(Statistic("WeeklyMetersScores"), stored.weeklyMetersScore);
  EXPECT_TRUE(Logged("DailyGoalScores submitted: 2"));

  // A reload of the scene shows the run again and commits nothing.
  Data2().developerTools = true;
  engine::Input::QueueKey(engine::KeyCode::R, true);
  Frames(1);
  engine::Input::QueueKey(engine::KeyCode::R, false);
  Frames(3);
  Settle();
  stored = Stored();
  EXPECT_EQ(stored.totalCoin, before.totalCoin + 45);
  EXPECT_EQ(stored.totalGoals, before.totalGoals + 2);
  EXPECT_EQ(stored.dailyGoal, 2);
  EXPECT_EQ(stored.dailyEventTotalScore, score);
  EXPECT_EQ(Statistic("DailyGoalScores"), 2);
  Data2().developerTools = false;

  EXPECT_EQ(Data2().coinsToAdd, 45);  // the menu counts these up

  // Through the pages and back to the menu.
  for (int page = 0; page < 4 && InScene("FinishScene"); ++page) {
    results = engine::World::Get().FindObjectOfType<FinishScene_Script>();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(Until([results] { return results->canPressButton; }, 2000));
    results->nextPageBTN->GetComponent<engine::Button>()->Click();
    Frames(1);
  }
  EXPECT_TRUE(Until([] { return InScene("MainMenu_Scene"); }, 1500));
  stored = Stored();
  EXPECT_FALSE(stored.gameIsRunning);
  EXPECT_EQ(stored.totalCoin, before.totalCoin + 45);
  EXPECT_EQ(StoredStable().collectedCoin, 0);
}

TEST_F(RunToResultsTest, ARunThatOpensANewDailyPeriodKeepsItsGoals) {
  LaunchToMenu();
  // Goals of the period that is about to end, submitted.
  Data().dailyGoal = 5;
  SaveSystem::SaveTheGame();
  PlayFab_Login_Script::instance->SendDailyGoalLeaderboard();
  Settle();
  ASSERT_EQ(Statistic("DailyGoalScores"), 5);
  const int version = Data().dailyLeaderboardVersion;

  // The day's board closes while the player runs.
  ASSERT_TRUE(service_->RollPeriodNow("DailyGoalScores").Ok());
  EditStored([](GameData& d, StableGameData& s) {
    d.currentRunScore = 800;
    s.collectedCoin = 10;
    s.currentRunGoals = 2;
  });
  engine::SceneManager::SetNextHandOver(FinishedRun::FromRecords());
  engine::SceneManager::LoadSceneNow("FinishScene");
  Frames(1);
  Settle();
  Frames(2);
  Settle();

  EXPECT_NE(Data().dailyLeaderboardVersion, version);
  EXPECT_EQ(Data().dailyGoal, 2);
  EXPECT_EQ(Stored().dailyGoal, 2);
  EXPECT_EQ(Statistic("DailyGoalScores"), 2);
}

TEST_F(RunToResultsTest, ARunReachesTheGiftChestInBothPresentations) {
  LaunchToMenu();
  for (const bool dial : {false, true}) {
    SCOPED_TRACE(dial ? "dial" : "bar");
    GameLogic* run = PlayFromMenu();
    ASSERT_NE(run, nullptr);
    Frames(60);
    run->score = 5200;  // past the third chest's threshold (5000)
    run->goals = 1;
    run->EndTheRunButton();
    ASSERT_TRUE(Until([] { return InScene("FinishScene"); }, 1200));
    Frames(1);
    FinishScene_Script* results = engine::World::Get().FindObjectOfType<FinishScene_Script>();
    ASSERT_NE(results, nullptr);
    results->giftSecondMethod = dial;
    results->missionsAvailable = false;
    ASSERT_GE(results->gainedScore, 5000);
    ASSERT_TRUE(Until([results] { return results->canPressButton; }, 2000));
    results->NextPageButton();
    ASSERT_TRUE(Until([results] { return results->canPressButton; }, 3000));
    EXPECT_EQ(results->chestToUnlock, results->gainedScore >= 8000 ? 4 : 3);
    const auto& root =
        dial ? results->receiveSectionElements[0] : results->receiveOptionsElements[0];
    EXPECT_TRUE(root && root->activeInHierarchy());
    // Rolled when shown on the dial, at the unlock on the bar.
    EXPECT_EQ(results->coinBaseReward > 0, dial);
    results->NextPageButton();
    ASSERT_TRUE(Until([] { return InScene("MainMenu_Scene"); }, 1500));
    Frames(2);
  }
}

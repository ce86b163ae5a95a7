// The clock keeper's once-a-second duties, run through the engine's repeating calls.
#include "StartupTestSupport.h"
#include "core/GameTimer_Script.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"

namespace {

using engine::PlayerPrefs;

// The clocks first fire 0.1 s after the keeper starts, then every second (60 frames).
constexpr int kStartFrame = 1;
constexpr int kFirstTickFrame = kStartFrame + 6;
int TickFrame(int tick) {
  return kFirstTickFrame + (tick - 1) * 60;
}

class GameTimerTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    engine::SceneManager::LoadSceneNow("Empty");
    GameTimer_Script::CreateObject();
  }
  // Runs until the given tick has just happened.
  void RunToTick(int tick) {
    engine::Engine::RunFrames(TickFrame(tick) - engine::Time::frameCount);
  }
  GameTimer_Script& Timer() { return *GameTimer_Script::instance; }
  GameData& Player() { return *SaveSystem::saveData; }
};

}  // namespace

TEST_F(GameTimerTest, ServerTimeCountsAsNotArrivedEveryThreeHundredTicks) {
  ASSERT_NE(GameTimer_Script::instance, nullptr);
  engine::Engine::Step();
  EXPECT_EQ(Timer().serverTimeTimer, 300);
  Timer().serverTimeUpdated = true;  // a reply arrived
  RunToTick(299);
  EXPECT_TRUE(Timer().serverTimeUpdated);
  EXPECT_EQ(Timer().serverTimeTimer, 1);
  RunToTick(300);
  EXPECT_FALSE(Timer().serverTimeUpdated);  // asked again; no backend connection to ask
  EXPECT_EQ(Timer().serverTimeTimer, 300);
  Timer().serverTimeUpdated = true;
  RunToTick(599);
  EXPECT_TRUE(Timer().serverTimeUpdated);
  RunToTick(600);
  EXPECT_FALSE(Timer().serverTimeUpdated);
}

TEST_F(GameTimerTest, CloudSaveCooldownReleasesTheUploadAfterThreeHundredTicks) {
  engine::Engine::Step();
  Player().cloudSaveComplete = true;  // an upload just succeeded
  Timer().savingTimer = 300;
  RunToTick(299);
  EXPECT_TRUE(Player().cloudSaveComplete);
  EXPECT_EQ(Timer().savingTimer, 1);
  RunToTick(300);
  EXPECT_FALSE(Player().cloudSaveComplete);
  EXPECT_EQ(Timer().savingTimer, 0);

  // A failed upload sets the flag and leaves the counter at 0: no release in this launch.
  Player().cloudSaveComplete = true;
  RunToTick(310);
  EXPECT_TRUE(Player().cloudSaveComplete);
  EXPECT_EQ(Timer().savingTimer, 0);

  // The counter stands still while no upload is done.
  Player().cloudSaveComplete = false;
  Timer().savingTimer = 50;
  RunToTick(320);
  EXPECT_EQ(Timer().savingTimer, 50);
}

TEST_F(GameTimerTest, LeaderboardRefreshDelaysCountDownInThePreferenceStore) {
  PlayerPrefs::SetFloat("UpdateTimeDG", 3);
  PlayerPrefs::SetInt("GotDGData", 1);
  PlayerPrefs::SetFloat("UpdateTimeDB", 0.5f);
  PlayerPrefs::SetInt("GotDBData", 1);
  PlayerPrefs::SetFloat("UpdateTimeWM", 100);
  PlayerPrefs::SetInt("GotWMData", 1);
  // The board clock runs 1 s after start, then every second.
  engine::Engine::RunFrames(kStartFrame + 60);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpdateTimeDG"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("GotDGData"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpdateTimeDB"), -0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("GotDBData"), 0);
  EXPECT_FALSE(engine::Log::Contains("DG data state"));
  engine::Engine::RunFrames(120);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpdateTimeDG"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("GotDGData"), 0);
  EXPECT_TRUE(engine::Log::Contains("DG data state: 0"));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpdateTimeDB"), -0.5f);  // not below 0 by the clock
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpdateTimeWM"), 97);
  EXPECT_EQ(PlayerPrefs::GetInt("GotWMData"), 1);
}

TEST_F(GameTimerTest, EventAndWheelClocksEndWhenTheirTimePasses) {
  const engine::DateTime now = engine::DeviceClock::Now();
  GameData& d = Player();
  d.dailyEventStarted = true;
  d.dailyEventCanStart = false;
  d.dailyEventClock = now.AddSeconds(5);
  d.luckyWheelOpen = false;
  d.luckyWheelAdPoints = 0;
  d.luckyWheelClock = now.AddSeconds(3);
  d.goalFestStarted = true;
  d.goalFestUnclaimedReward = true;
  d.goalFestCanStart = false;
  d.goalFestFinished = false;
  d.goalFestivalClock = now.AddSeconds(2);
  d.plantedKickStarted = true;
  d.plantedKickCanStart = false;
  d.plantedKickFinished = false;
  d.plantedKickClock = now.AddSeconds(2);
  d.matchEventStarted = true;
  d.matchEventRoundsFinished = 1;
  d.matchEventEndCeremonyFinished = true;
  d.matchEventClock = now.AddSeconds(2);
  d.nextRoundClockActivated = true;
  d.matchEventIntroduced = true;
  d.matchEventCanStart = false;
  d.matchEventNewRoundTime = now.AddHours(1);

  RunToTick(2);
  EXPECT_TRUE(d.dailyEventStarted);
  EXPECT_FALSE(d.luckyWheelOpen);
  EXPECT_TRUE(d.goalFestStarted);
  RunToTick(4);
  EXPECT_TRUE(d.luckyWheelOpen);
  EXPECT_EQ(d.luckyWheelAdPoints, 1);
  EXPECT_EQ(engine::Log::Count("Lucky Wheel Available"), 1u);
  EXPECT_FALSE(d.goalFestStarted);
  EXPECT_FALSE(d.goalFestCanStart);  // a festival reward is still unclaimed
  EXPECT_TRUE(d.goalFestFinished);
  EXPECT_FALSE(d.plantedKickStarted);
  EXPECT_TRUE(d.plantedKickCanStart);
  EXPECT_TRUE(d.plantedKickFinished);
  EXPECT_FALSE(d.matchEventStarted);
  EXPECT_TRUE(d.matchEventFinished);
  EXPECT_FALSE(d.matchEventEndCeremonyFinished);  // the end ceremony is due
  EXPECT_TRUE(d.nextRoundClockActivated);         // the next round's time lies ahead
  RunToTick(5);
  EXPECT_TRUE(d.dailyEventStarted);
  RunToTick(6);  // 5.1 s after the start
  EXPECT_FALSE(d.dailyEventStarted);
  EXPECT_TRUE(d.dailyEventCanStart);
  EXPECT_TRUE(d.dailyEventFinished);
  EXPECT_FALSE(d.eventTimeup);
  RunToTick(7);
  EXPECT_TRUE(d.eventTimeup);  // no round runs

  engine::DeviceClock::Jump(3600);
  RunToTick(9);
  EXPECT_FALSE(d.nextRoundClockActivated);
  EXPECT_TRUE(d.matchEventCanStart);
  EXPECT_FALSE(d.matchEventIntroduced);
}

TEST_F(GameTimerTest, AdvertAllowanceRefillsOnlyInTheMainMenu) {
  StableGameData& s = *SaveSystem::saveData2;
  s.adLimit = 8;
  s.adLimitMax = 10;
  s.adLimitTimeLapse = 2;
  Player().adLimitClock = engine::DeviceClock::Now().AddSeconds(-1);
  RunToTick(3);
  EXPECT_EQ(s.adLimit, 8);  // not in the main menu

  engine::SceneManager::LoadSceneNow("MainMenu_Scene");
  const engine::DateTime clock = Player().adLimitClock;
  RunToTick(4);
  EXPECT_EQ(s.adLimit, 9);
  EXPECT_EQ(Player().adLimitClock, clock.AddMinutes(2));
  RunToTick(10);
  EXPECT_EQ(s.adLimit, 9);  // the next refill is two minutes on
  SaveSystem::LoadTheGame();
  EXPECT_EQ(SaveSystem::saveData2->adLimit, 9);  // stored
}

TEST_F(GameTimerTest, ALaterCopyDestroysItselfAndTheFirstSurvivesSceneLoads) {
  GameTimer_Script* first = GameTimer_Script::instance;
  engine::SceneManager::LoadSceneNow("Empty");
  GameTimer_Script::CreateObject();  // a later scene holds another copy
  engine::Engine::Step();
  EXPECT_EQ(GameTimer_Script::instance, first);
  EXPECT_EQ(engine::World::Get().FindObjectsOfType<GameTimer_Script>().size(), 1u);

  Player().cloudSaveComplete = true;
  first->savingTimer = 100;
  RunToTick(11);
  EXPECT_EQ(first->savingTimer, 100 - 11);  // one tick a second, not two
}

TEST_F(GameTimerTest, InstanceIsNullOnceTheKeeperIsGone) {
  engine::Engine::Reset();
  EXPECT_EQ(GameTimer_Script::instance, nullptr);
}

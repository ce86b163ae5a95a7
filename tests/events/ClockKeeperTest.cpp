// The clock keeper's once-a-second duties on the device clock: the event rounds it ends, the
// lucky wheel, the general advert allowance, the leaderboard refresh delays, the cloud-save
// cool-down and the server-time refresh.
#include <functional>

#include "EventsTestSupport.h"
#include "engine/loop/Time.h"
#include "engine/platform/Prefs.h"

using engine::PlayerPrefs;

// Runs the clock keeper in a scene that holds nothing else, steps the engine 60 frames to the
// second, and checks what its ticks do to the shared records, the preferences and its own
// counters. A test arms its state in memory, calls Run to load the scene, then reads the same
// records back. The scene does not reload the records, so what was armed is what the keeper sees.
// The keeper outlives the scene that made it, so a later Run in the same test goes on with the
// first one.
class ClockKeeperTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    engine::SceneManager::Register("ClockScene", [] { GameTimer_Script::CreateObject(); });
    // The base SetUp has just stored the first-run records; loading them gives Data() and Data2()
    // their starting values.
    SaveSystem::LoadTheGame();
  }
  // Opens a scene holding a clock keeper and lets it run `frames`.
  static void Run(int frames, const char* scene = "ClockScene") {
    engine::SceneManager::LoadSceneNow(scene);
    Frames(frames);
  }
};

// Runs one script over six kinds of clock: arm it to end in 10 s, check at 8 s that nothing has
// changed, and check at 11 s that the end was handled.
TEST_F(ClockKeeperTest, EachRoundEndsAtTheFirstTickPastItsEndTime) {
  struct Case {
    const char* name;
    std::function<void(GameData&, engine::DateTime end)> arm;
    std::function<void(const GameData&)> ended;
    std::function<void(const GameData&)> running;
  };
  const Case cases[] = {
      {"match event",
       [](GameData& d, engine::DateTime end) {
         d.matchEventStarted = true;
         d.matchEventRoundsFinished = 1;
         // Starts as true so that the reset to false at the end of the event can be seen.
         d.matchEventEndCeremonyFinished = true;
         d.matchEventClock = end;
       },
       [](const GameData& d) {
         EXPECT_FALSE(d.matchEventStarted);
         EXPECT_TRUE(d.matchEventFinished);
         EXPECT_FALSE(d.matchEventEndCeremonyFinished);  // the end ceremony is due
       },
       [](const GameData& d) { EXPECT_TRUE(d.matchEventStarted); }},
      {"next match round",
       [](GameData& d, engine::DateTime end) {
         // The match clock is set a day past the new round's time, so it cannot run out within
         // these 11 s and blur the result.
         d.matchEventClock = end.AddDays(1);
         d.nextRoundClockActivated = true;
         d.matchEventIntroduced = true;
         d.matchEventCanStart = false;
         d.matchEventNewRoundTime = end;
       },
       [](const GameData& d) {
         EXPECT_TRUE(d.matchEventCanStart);
         EXPECT_FALSE(d.matchEventIntroduced);
         EXPECT_FALSE(d.nextRoundClockActivated);
       },
       [](const GameData& d) { EXPECT_FALSE(d.matchEventCanStart); }},
      {"goal festival",
       [](GameData& d, engine::DateTime end) {
         d.goalFestStarted = true;
         d.goalFestCanStart = false;
         d.goalFestFinished = false;
         d.goalFestivalClock = end;
       },
       [](const GameData& d) {
         EXPECT_FALSE(d.goalFestStarted);
         EXPECT_TRUE(d.goalFestCanStart);
         EXPECT_TRUE(d.goalFestFinished);
       },
       [](const GameData& d) { EXPECT_TRUE(d.goalFestStarted); }},
      {"goal festival with a reward unclaimed",
       [](GameData& d, engine::DateTime end) {
         d.goalFestStarted = true;
         d.goalFestCanStart = false;
         // The one difference from the case before: with a reward still unclaimed the festival
         // ends, but goalFestCanStart stays false.
         d.goalFestUnclaimedReward = true;
         d.goalFestivalClock = end;
       },
       [](const GameData& d) {
         EXPECT_FALSE(d.goalFestStarted);
         EXPECT_FALSE(d.goalFestCanStart);
         EXPECT_TRUE(d.goalFestFinished);
       },
       [](const GameData& d) { EXPECT_TRUE(d.goalFestStarted); }},
      {"planted kick",
       [](GameData& d, engine::DateTime end) {
         d.plantedKickStarted = true;
         d.plantedKickCanStart = false;
         d.plantedKickFinished = false;
         d.plantedKickClock = end;
       },
       [](const GameData& d) {
         EXPECT_FALSE(d.plantedKickStarted);
         EXPECT_TRUE(d.plantedKickCanStart);
         EXPECT_TRUE(d.plantedKickFinished);
       },
       [](const GameData& d) { EXPECT_TRUE(d.plantedKickStarted); }},
      {"lucky wheel",
       [](GameData& d, engine::DateTime end) {
         d.luckyWheelOpen = false;
         d.luckyWheelAdPoints = 0;
         d.luckyWheelClock = end;
       },
       [](const GameData& d) {
         EXPECT_TRUE(d.luckyWheelOpen);
         EXPECT_EQ(d.luckyWheelAdPoints, 1);
       },
       [](const GameData& d) { EXPECT_FALSE(d.luckyWheelOpen); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back the first-run records, or the flags one case leaves behind would leak into the
    // next.
    FirstRunRecords();
    SaveSystem::LoadTheGame();
    const engine::DateTime end = Now().AddSeconds(10);
    c.arm(Data(), end);
    // The keeper carries its tick phase over from the case before, so the checks keep clear of the
    // end: 2 s ahead of it here and 1 s, a whole tick, after it below.
    Run(8 * 60);  // 8 s: still before the end
    c.running(Data());
    Frames(3 * 60);  // the end passes; the next tick sees it
    c.ended(Data());
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

TEST_F(ClockKeeperTest, TheAdvertAllowanceRefillsOnlyInTheMainMenu) {
  Data2().adLimit = 7;
  // Already due by a second, so being outside the menu is all that holds the refill back.
  Data().adLimitClock = Now().AddSeconds(-1);
  Run(61);
  EXPECT_EQ(Data2().adLimit, 7);  // not the menu

  // The menu reloads the records when it opens; without this save the 7 and the expired clock
  // would be lost.
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadSceneNow("Empty");
  OpenMenu(61);
  EXPECT_EQ(Data2().adLimit, 8);
  EXPECT_EQ(StoredStable().adLimit, 8);  // this clock saves
  Frames(60);
  EXPECT_EQ(Data2().adLimit, 8);  // the next refill is two minutes on
}

TEST_F(ClockKeeperTest, LeaderboardRefreshDelaysCountDownAndReleaseTheCache) {
  // The delays differ so that two ticks show each stage: DG goes 2, 1, 0, DB reaches 0 on the
  // first tick, and WM still has 8 left. A flag drops to 0 on the tick that brings its own delay
  // to 0.
  PlayerPrefs::SetFloat("UpdateTimeDG", 2);
  PlayerPrefs::SetFloat("UpdateTimeDB", 1);
  PlayerPrefs::SetFloat("UpdateTimeWM", 10);
  for (const char* key : {"GotDGData", "GotDBData", "GotWMData"}) PlayerPrefs::SetInt(key, 1);
  Run(61);  // first tick after 1 s
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpdateTimeDG"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GotDGData"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GotDBData"), 0);
  Frames(60);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpdateTimeDG"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("GotDGData"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("GotWMData"), 1);
  EXPECT_TRUE(Logged("DG data state: 0"));
}

TEST_F(ClockKeeperTest, CloudCoolDownAndServerTimeCountTicks) {
  Data().cloudSaveComplete = true;
  // One frame is enough to create the keeper, whose counters can then be set by hand before its
  // first tick.
  Run(1);
  GameTimer_Script* timer = GameTimer_Script::instance;
  ASSERT_NE(timer, nullptr);
  timer->savingTimer = 3;
  timer->serverTimeUpdated = true;
  // Three ticks take savingTimer from 3 to 0, and reaching 0 also clears cloudSaveComplete.
  Frames(3 * 60);
  EXPECT_EQ(timer->savingTimer, 0);
  EXPECT_FALSE(Data().cloudSaveComplete);
  EXPECT_TRUE(timer->serverTimeUpdated);
  EXPECT_GT(timer->serverTimeTimer, 290);
  // With the three ticks above this makes 3 + 297 = 300, where the counter starts over at 300 and
  // the updated flag falls.
  Frames(297 * 60);  // the 300th tick asks again
  EXPECT_FALSE(timer->serverTimeUpdated);
  EXPECT_EQ(timer->serverTimeTimer, 300);
}

TEST_F(ClockKeeperTest, TicksHoldWhileTheGameIsPausedAndASecondKeeperStandsDown) {
  Run(1);
  GameTimer_Script* first = GameTimer_Script::instance;
  const int left = first->serverTimeTimer;
  engine::Time::timeScale = 0;
  // 120 frames would be two ticks at normal speed; with the time scale at 0 the counter must not
  // move.
  Frames(120);
  EXPECT_EQ(first->serverTimeTimer, left);
  // The scale is global to the engine, so it has to go back to 1 before the next Run or no tick
  // would come.
  engine::Time::timeScale = 1;

  Run(120);  // the scene again: its new keeper goes, the first keeps ticking once a second
  EXPECT_EQ(GameTimer_Script::instance, first);
  EXPECT_EQ(engine::World::Get().FindObjectsOfType<GameTimer_Script>().size(), 1u);
  // Down by two for the 120 frames since the pause; the paused frames are not made up afterwards.
  EXPECT_EQ(first->serverTimeTimer, left - 2);
}

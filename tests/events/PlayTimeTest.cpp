// The run's play-time counter: whole seconds of play, its design events at fixed seconds, and
// the moments it holds (pause, critical moments, a run before the tutorial is passed).
#include "EventsTestSupport.h"
#include "engine/render/Screen.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/ObstacleSpawner_Script.h"

// Plays the real run scene with its dangers switched off and reads the events component's second
// counter as frames pass, taking 60 frames as one second. StartRun hands back that component once
// the run is playing, or null after recording a failure, so tests assert on it first. The last
// test asks the static lookup directly and needs no scene.
class PlayTimeTest : public EventsTest {
 protected:
  void TearDown() override {
    GameLogic::instance = nullptr;
    EventsTest::TearDown();
  }

  // Opens the run with its events component and starts play with nothing on the track.
  EventsManager_Script* StartRun(bool tutorialPassed = true) {
    // Stored before the scene loads, so the run starts with it.
    EditStored([&](GameData& d, StableGameData&) { d.tutorialPassed = tutorialPassed; });
    engine::Screen::SetResolution(1280, 592);
    engine::SceneManager::LoadSceneNow("MainScene");
    GameLogic* run = GameLogic::instance;
    // EXPECT is used because ASSERT cannot return from a function with a return value; the
    // explicit null checks do the stopping.
    EXPECT_NE(run, nullptr);
    if (!run) return nullptr;
    auto* events = dynamic_cast<EventsManager_Script*>(run->eventManager);
    EXPECT_NE(events, nullptr) << "the run scene holds the events component";
    if (!events) return nullptr;
    Frames(1);
    // Keeps the chaser and the obstacles from ending the run while seconds are counted.
    if (auto* c = run->chasingDanger_Script.get()) c->SetEnabled(false);
    if (auto* s = run->obsSpawnerScript.get()) s->SetEnabled(false);
    run->StartButton();
    for (int i = 0; i < 600 && run->gameState != GameState::Playing; ++i) Frames(1);
    EXPECT_EQ(run->gameState, GameState::Playing);
    return events;
  }
};

TEST_F(PlayTimeTest, DesignEventsFireAtTheirSecondsOfPlay) {
  EventsManager_Script* events = StartRun();
  ASSERT_NE(events, nullptr);
  const int start = events->temporaryTimer;
  // Allows for seconds already counted. From 0 this is 1230 frames, or 20.5 seconds, so the check
  // falls mid-second, away from the tick.
  Frames((20 - start) * 60 + 30);
  EXPECT_EQ(events->temporaryTimer, 20);
  EXPECT_EQ(CountAnalytics("design:Gameplay:Time:20_Seconds"), 1);
  EXPECT_EQ(CountAnalytics("design:Gameplay:Time:40_Seconds"), 0);
  EXPECT_EQ(events->tempTimerText->text(),
            "Time: 20-- Diff Level: <" + std::to_string(GameLogic::instance->speedDifficultyLevel) +
                ">");
  Frames(20 * 60);
  EXPECT_EQ(CountAnalytics("design:Gameplay:Time:40_Seconds"), 1);
}

TEST_F(PlayTimeTest, CountingHoldsInCriticalMomentsAndPauses) {
  EventsManager_Script* events = StartRun();
  ASSERT_NE(events, nullptr);
  Frames(3 * 60);
  const int counted = events->temporaryTimer;
  // Three seconds were run; asking for two leaves room for a part second.
  EXPECT_GE(counted, 2);
  events->criticalMoment = true;
  Frames(3 * 60);
  EXPECT_EQ(events->temporaryTimer, counted);
  events->criticalMoment = false;
  GameLogic::instance->gameState = GameState::Pause;
  Frames(3 * 60);
  EXPECT_EQ(events->temporaryTimer, counted);
}

TEST_F(PlayTimeTest, TheTableOfMarks) {
  // Only exact seconds have a name; 30, 301 and 0 give an empty one.
  const std::pair<int, const char*> marks[] = {
      {20, "Gameplay:Time:20_Seconds"}, {40, "Gameplay:Time:40_Seconds"},
      {60, "Gameplay:Time:1_Minute"},   {120, "Gameplay:Time:2_Minutes"},
      {180, "Gameplay:Time:3_Minutes"}, {240, "Gameplay:Time:4_Minutes"},
      {300, "Gameplay:Time:5_Minutes"}, {30, ""}, {301, ""}, {0, ""}};
  for (const auto& [seconds, name] : marks)
    EXPECT_STREQ(EventsManager_Script::PlayTimeEvent(seconds), name) << seconds;
}

// The run controller through the real scene: scene start, camera fit, the consumables window, the
// speed law and its levels, the score, pause, and the start button.
#include <cmath>
#include <vector>

#include "tests/support/UiTaps.h"
#include "engine/runtime/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "run/TutorialManager_Script.h"
#include "tests/run/RunSceneFixture.h"

using engine::Engine;
using engine::KeyCode;
using engine::Time;

namespace {
// Waits below are counted in frames, and the expected times hold only at 60 frames to the second.
constexpr int kFramesPerSecond = 60;
}

// ---------------------------------------------------------------- scene start

struct AspectCase {
  // Only the ratio of the two picks the expected sizes: 1280 by 592 is about 2.16.
  int width, height;
  // Camera sizes expected after scene start. A row that repeats the seeded 1.25 and 0.75 expects
  // no change at all.
  float play, menu;
};

class AspectTest : public RunSceneTest, public testing::WithParamInterface<AspectCase> {};

TEST_P(AspectTest, CameraSizesFollowTheAspectTableAndAreSaved) {
  const AspectCase c = GetParam();
  // Set before the scene opens, because the sizes are fitted during scene start.
  engine::Screen::SetResolution(c.width, c.height);
  GameLogic& gl = OpenRun([](GameData&, StableGameData& s) {
    s.cameraPlaySize = 1.25f;  // marks "left as it was"
    s.cameraMenuSize = 0.75f;
  });
  (void)gl;
  EXPECT_FLOAT_EQ(SaveSystem::saveData2->cameraPlaySize, c.play);
  EXPECT_FLOAT_EQ(SaveSystem::saveData2->cameraMenuSize, c.menu);
  // Written to the save file, not only to the record in memory.
  SaveSystem::LoadTheGame();
  EXPECT_FLOAT_EQ(SaveSystem::saveData2->cameraPlaySize, c.play);
  EXPECT_FLOAT_EQ(SaveSystem::saveData2->cameraMenuSize, c.menu);
}

INSTANTIATE_TEST_SUITE_P(Rows, AspectTest,
                         testing::Values(AspectCase{1920, 1080, 7.5f, 3.3f},   // 1.78
                                         AspectCase{1200, 600, 6.5f, 3.3f},    // exactly 2.0
                                         AspectCase{1280, 592, 6.1f, 3.2f},    // 2.16
                                         AspectCase{2560, 1000, 5.5f, 3.0f},   // 2.56
                                         AspectCase{1450, 1000, 9.0f, 4.5f},   // exactly 1.45
                                         AspectCase{1000, 800, 1.25f, 0.75f}   // below the table
                                         ));

TEST_F(RunSceneTest, SceneStartWaitsOnThePreRunMenu) {
  GameLogic& gl = OpenRun([](GameData& g, StableGameData&) { g.totalCoin = 340; });
  EXPECT_EQ(gl.gameState, GameState::Pause);
  EXPECT_EQ(gl.sceneName, "MainScene");
  EXPECT_EQ(*SaveSystem::saveData->activeEventName, "Daily");
  EXPECT_FLOAT_EQ(gl.timer, 30);
  // Still 0 although the minimum is already 11: the run takes on its minimum speed only when play
  // begins.
  EXPECT_FLOAT_EQ(gl.generalSpeed, 0);
  // Run tuning copied from the balancing record.
  EXPECT_FLOAT_EQ(gl.generalSpeedMin, 11);
  EXPECT_EQ(gl.health, 2);
  EXPECT_EQ(gl.dashMeterMax, 18);
  EXPECT_EQ(gl.totalCoinText->text(), "340");
  EXPECT_TRUE(gl.touchBlocker->activeSelf());
  // 36 frames are 0.6 s, by which time the blocker must have let go of the menu.
  Engine::RunFrames(36);
  EXPECT_FALSE(gl.touchBlocker->activeSelf());
  // Nothing moves before the start.
  Engine::RunFrames(120);
  EXPECT_EQ(gl.gameState, GameState::Pause);
  EXPECT_EQ(gl.score, 0);
}

TEST_F(RunSceneTest, TalentTwoShortensTheDashMeter) {
  // The only change from the default records is the talent, which takes the meter from 18 to 15.
  GameLogic& gl = OpenRun([](GameData& g, StableGameData&) { g.talentID = 2; });
  EXPECT_EQ(gl.dashMeterMax, 15);
}

// ---------------------------------------------------------------- the consumables window

TEST_F(RunSceneTest, ConsumablesWindowLasts445SecondsWithThreePopIns) {
  GameLogic& gl = OpenRun();
  RunSceneTest::Quiet(gl);
  // Cleared right before the start, so that the exact count of pop sounds below covers this window
  // alone.
  engine::Audio::ClearRecorded();
  gl.StartButton();
  EXPECT_FALSE(gl.mainMenuElements[0]->activeSelf());  // the start button leaves
  EXPECT_TRUE(gl.mainMenuElements[4]->activeSelf());   // the run's display comes in
  // The pop-in buttons begin at scale zero and have grown to full size by the time play begins.
  EXPECT_EQ(gl.consumablesButtons[1]->transform().localScale.x, 0);
  Engine::RunFrames(9);  // 0.15 s
  EXPECT_TRUE(gl.consumablesButtons[0]->activeSelf());
  // Counts from the end of the nine frames already run, which is why they are added back: 3 x 9 +
  // 240 = 267 frames, or 4.45 s, leaves 258 for this wait.
  const int frames = RunUntil([&] { return gl.gameState == GameState::Playing; }, 400);
  // 0.15 s three times, then 4 s: 267 frames in all.
  EXPECT_EQ(frames + 9, 267);
  EXPECT_EQ(engine::Audio::PlayCount("Pop1"), 3);
  EXPECT_FALSE(gl.consumablesButtons[0]->activeSelf());
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(gl.consumablesButtons[i]->transform().localScale.x, 1, 1e-3);
  EXPECT_FLOAT_EQ(gl.generalSpeed, 11);
  EXPECT_TRUE(gl.obstaclesSwitch);
  EXPECT_TRUE(gl.speedIncreaseAllowed);
  EXPECT_TRUE(gl.player_Script->inputAllowed);
  EXPECT_TRUE(gl.livesDisplay->activeSelf());
}

TEST_F(RunSceneTest, BeforeTheTutorialNoWindowShowsAndPlayBeginsAfter44Seconds) {
  GameLogic& gl = OpenRun([](GameData& g, StableGameData&) { g.tutorialPassed = false; });
  RunSceneTest::Quiet(gl);
  engine::Audio::ClearRecorded();
  gl.StartButton();
  const int frames = RunUntil([&] { return gl.gameState == GameState::Playing; }, 400);
  // 4.4 s at 60 frames, three frames fewer than with the window: the three 0.15 s steps are absent
  // here, so this wait is not simply the window's last 4 s.
  EXPECT_EQ(frames, 264);
  EXPECT_EQ(engine::Audio::PlayCount("Pop1"), 0);
  EXPECT_FALSE(gl.consumablesButtons[0]->activeSelf());
}

TEST_F(RunSceneTest, StartButtonStartsTheRunOnceWhateverAsks) {
  // Auto-play starts the run during scene start; a tap and a second call change nothing.
  GameLogic& gl = OpenRun([](GameData&, StableGameData& s) { s.autoPlay = true; });
  RunSceneTest::Quiet(gl);
  engine::Audio::ClearRecorded();
  // The run is already under way when the scene is open, so both calls below arrive late. A second
  // window would bring its own three pops and raise the count to six.
  EXPECT_TRUE(gl.runStarted());
  gl.StartButton();
  gl.StartButton();
  RunUntil([&] { return gl.gameState == GameState::Playing; }, 400);
  Engine::RunFrames(30);
  EXPECT_EQ(engine::Audio::PlayCount("Pop1"), 3);  // one window
  EXPECT_TRUE(engine::Log::Contains("StartButton: the run has already started"));
}

TEST_F(RunSceneTest, MatchCreditIsSpentWhenTheWindowEnds) {
  GameLogic& gl = OpenRun([](GameData& g, StableGameData&) {
    g.matchEventCredit = 1;
    g.matchEventStarted = true;  // the credit of an event that runs
  });
  EXPECT_EQ(*SaveSystem::saveData->activeEventName, "Match");
  EXPECT_FALSE(gl.instantExitBTN->activeSelf());
  // A valid match credit starts the run with no call to the start button.
  EXPECT_TRUE(gl.runStarted());
  // Opening the scene does not use up the credit. It is still there while the window is open and
  // reaches 0 only once play has begun.
  EXPECT_EQ(SaveSystem::saveData->matchEventCredit, 1);
  RunUntil([&] { return gl.gameState == GameState::Playing; }, 400);
  EXPECT_EQ(SaveSystem::saveData->matchEventCredit, 0);
  // Reloading replaces the record in memory, so the second check proves that the spent credit
  // reached the save file.
  SaveSystem::LoadTheGame();
  EXPECT_EQ(SaveSystem::saveData->matchEventCredit, 0);
}

TEST_F(RunSceneTest, AStaleMatchCreditPlaysAnOrdinaryRunAndIsCleared) {
  struct Case {
    bool started;
    int matchesFinished;
  };
  // Two ways for a credit to be stale: the event never started, or it started and its three
  // matches are already finished. Both fall back to the daily run.
  for (const Case c : {Case{false, 0}, Case{true, 3}}) {
    SCOPED_TRACE(c.matchesFinished);
    GameLogic& gl = OpenRun([&](GameData& g, StableGameData&) {
      g.matchEventCredit = 1;
      g.matchEventStarted = c.started;
      g.matchEventMatchesFinished = c.matchesFinished;
    });
    EXPECT_EQ(*SaveSystem::saveData->activeEventName, "Daily");
    EXPECT_TRUE(gl.instantExitBTN->activeSelf());
    // Cleared during scene start, before any run begins, unlike a valid credit, which waits for
    // the end of the window.
    EXPECT_EQ(SaveSystem::saveData->matchEventCredit, 0);
    SaveSystem::LoadTheGame();
    EXPECT_EQ(SaveSystem::saveData->matchEventCredit, 0);
    EXPECT_TRUE(engine::Log::Contains("Stale match credit cleared: the event is not running"));
  }
}

// ---------------------------------------------------------------- speed law

struct LevelCase {
  // Selects the quicker first step. In the two rows below each level of an experienced player
  // comes 26 s earlier (30 against 4, 250 against 224), while the gaps of 40, 50, 60 and 70 s
  // between levels stay the same.
  bool experienced;
  std::vector<float> seconds;  // after play began
};

class LevelTest : public RunSceneTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTest, FiveLevelsAtTheirTimesEndOnTheirSpeeds) {
  const LevelCase c = GetParam();
  GameLogic& gl = StartRun([&](GameData& g, StableGameData&) {
    if (c.experienced) {
      g.gameSessions = 16;
      g.playingTime = 601;
    }
  });
  // Equal steps of 1.6 up from the starting speed of 11; the fifth lands on the maximum of 19.
  const float speeds[] = {12.6f, 14.2f, 15.8f, 17.4f, 19.0f};
  // Includes the ramp and settling frames as well as the waits, because the expected times run
  // from the start of play and not from the previous level.
  int elapsed = 0;
  for (int level = 1; level <= 5; ++level) {
    const int frames = RunUntil([&] { return gl.speedDifficultyLevel == level; }, 300 * kFramesPerSecond);
    ASSERT_GT(frames, 0) << "level " << level;
    elapsed += frames;
    // Each step's timer counts down in frame-time floats: at most a frame late per level.
    EXPECT_GE(elapsed / 60.0, c.seconds[level - 1] - 1e-9) << "level " << level;
    // The allowance grows with the level since lateness adds up: level 3, due at 120 s, may come
    // as late as 120.05 s.
    EXPECT_LE(elapsed / 60.0, c.seconds[level - 1] + level / 60.0 + 1e-9) << "level " << level;
    // The ramp takes 2 s; the speed then stands exactly on the level's value.
    const int ramp = RunUntil([&] { return gl.generalSpeed >= speeds[level - 1] - 1e-5f; }, 200);
    ASSERT_GT(ramp, 0) << "level " << level;
    elapsed += ramp;
    EXPECT_NEAR(ramp / 60.0, 2.0, 0.12) << "level " << level;
    // Half a second more at the target shows that the ramp stops there and does not overshoot.
    Engine::RunFrames(30);
    elapsed += 30;
    EXPECT_FLOAT_EQ(gl.generalSpeed, speeds[level - 1]) << "level " << level;
    EXPECT_LE(gl.generalSpeed, gl.generalSpeedMax);
  }
  // After level 5 the clock stops.
  Engine::RunFrames(120 * kFramesPerSecond);
  EXPECT_EQ(gl.speedDifficultyLevel, 5);
  EXPECT_EQ(gl.generalSpeed, 19.0f);
  EXPECT_FLOAT_EQ(gl.obstacleSpawnTime, 1.1f);  // 1.6 less 0.1 for each of the five ramps
  // Counting by prefix catches a level reported twice, which looking for the last name alone would
  // miss.
  EXPECT_EQ(SentWithPrefix("Gameplay:Difficulty:Level_"), 5);
  EXPECT_TRUE(Sent("Gameplay:Difficulty:Level_5"));
}

INSTANTIATE_TEST_SUITE_P(Players, LevelTest,
                         testing::Values(LevelCase{false, {30, 70, 120, 180, 250}},
                                         LevelCase{true, {4, 44, 94, 154, 224}}));

TEST_F(RunSceneTest, ALevelAtTheMaximumSpeedChangesNeitherSpeedNorSpawnTime) {
  GameLogic& gl = StartRun();
  gl.generalSpeed = gl.generalSpeedMax;
  // Less than one frame of about 0.0167 s, so the level falls due at once.
  gl.timer = 0.01f;
  // Over three seconds, longer than a 2 s ramp, so any change of speed or spawn time would be
  // complete.
  Engine::RunFrames(200);
  // The level still counts and the next interval is still set, although the ramp is skipped.
  EXPECT_EQ(gl.speedDifficultyLevel, 1);
  EXPECT_EQ(gl.generalSpeed, 19.0f);
  EXPECT_FLOAT_EQ(gl.obstacleSpawnTime, 1.6f);
  EXPECT_FLOAT_EQ(gl.speedIncraseInterval, 40);
}

// ---------------------------------------------------------------- score

TEST_F(RunSceneTest, TenSecondsAtSpeedElevenScore110) {
  GameLogic& gl = StartRun();
  Engine::RunFrames(10 * kFramesPerSecond);
  // 11 a second for 10 s. Both stretches of this test end at 20 s, before the first level at 30 s,
  // so the speed stays at 11 throughout.
  EXPECT_NEAR(gl.rawScore, 110, 0.01);
  // The shown score drops the fraction: a raw 109.99 reads 109.
  EXPECT_EQ(gl.score, static_cast<int>(gl.rawScore));
  EXPECT_EQ(gl.scoreText->text(), std::to_string(gl.score));
  // The multiplier adds its percentage.
  gl.multiplierPercentage = 50;
  const float before = gl.rawScore;
  Engine::RunFrames(10 * kFramesPerSecond);
  // 110 plus its half. Only the difference is checked, so points earned before the multiplier stay
  // as they were.
  EXPECT_NEAR(gl.rawScore - before, 165, 0.02);
}

TEST_F(RunSceneTest, NoScoreDuringTheTutorial) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) { g.tutorialPassed = false; });
  // Set once play has begun, so that the frames below are spent inside a tutorial step.
  gl.tutorialManager->tutorialStep = 3;  // inside the tutorial's steps
  Engine::RunFrames(5 * kFramesPerSecond);
  EXPECT_EQ(gl.rawScore, 0);
  EXPECT_EQ(SaveSystem::saveData->playingTime, 0);
}

TEST_F(RunSceneTest, PlayingTimeAndSessionCountAfterFiveSeconds) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) { g.gameSessions = 9; });
  (void)gl;
  Engine::RunFrames(5 * kFramesPerSecond);
  // Seeded with 9, so this run is the tenth session, the one whose event is expected.
  EXPECT_EQ(SaveSystem::saveData->gameSessions, 10);
  EXPECT_TRUE(Sent("Gameplay:Sessions:10_Sessions"));
}

// ---------------------------------------------------------------- pause

TEST_F(RunSceneTest, PauseHoldsScoreSpeedStepsWorldAndMetres) {
  GameLogic& gl = StartRun();
  // Three frames to the level, leaving about 27 of the 30 for the ramp: roughly 11 + 1.6 x 27 /
  // 120 = 11.36 when the pause comes.
  gl.timer = 0.05f;
  Engine::RunFrames(30);  // mid-ramp
  // These guard the setup: unless the pause falls inside a ramp, the checks below would not show
  // that a step is held.
  ASSERT_EQ(gl.speedDifficultyLevel, 1);
  ASSERT_GT(gl.generalSpeed, 11);
  ASSERT_LT(gl.generalSpeed, 12.6f);
  auto* tile = engine::World::Get().Find("GroundTile");
  const float x = tile->transform().localPosition.x;
  const float speed = gl.generalSpeed, score = gl.rawScore, metres = gl.player_Script->rawMetersRun;
  const float timer = gl.timer;

  // Goes through the real button, so the scene's wiring is tested along with the pause.
  gl.pauseBtn->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(gl.pauseMenu->activeSelf());
  Engine::RunFrames(600);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(gl.gameState, GameState::Pause);
  // Compared exactly, here and below, because a paused run must not creep by even one frame's
  // worth.
  EXPECT_EQ(gl.generalSpeed, speed);
  EXPECT_EQ(gl.rawScore, score);
  EXPECT_EQ(gl.player_Script->rawMetersRun, metres);
  EXPECT_EQ(gl.timer, timer);
  EXPECT_EQ(tile->transform().localPosition.x, x);

  engine::World::Get().Find("ResumeButton")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(gl.pauseMenu->activeSelf());
  RunUntil([&] { return gl.generalSpeed >= 12.6f; }, 300);
  EXPECT_FLOAT_EQ(gl.generalSpeed, 12.6f);  // the held step reaches the same target
  EXPECT_GT(gl.rawScore, score);
}

TEST_F(RunSceneTest, ASecondPauseWhilePausedDoesNotFreezeTheRun) {
  GameLogic& gl = StartRun();
  gl.PauseTheGame();
  // The time scale is already 0 here. If this call stored it as the value to return to, resuming
  // would leave the game frozen.
  gl.PauseTheGame();  // a tip page over the pause menu
  gl.ResumeTheGame();
  // One resume undoes both pauses, and the further resume below changes nothing.
  EXPECT_EQ(Time::timeScale, 1);
  gl.ResumeTheGame();
  EXPECT_EQ(Time::timeScale, 1);
  const float score = gl.rawScore;
  Engine::RunFrames(60);
  EXPECT_GT(gl.rawScore, score);
}

TEST_F(RunSceneTest, PauseDuringTheReturnFromSlowMotionHoldsItAndResumeFinishesIt) {
  GameLogic& gl = StartRun();
  Time::timeScale = 0.15f;
  gl.StartCoroutine(gl.SlowMotionOff());
  // At 0.01 a frame the scale is near 0.35 by now, clear of both ends of the range asserted below.
  Engine::RunFrames(20);
  const float mid = Time::timeScale;
  ASSERT_GT(mid, 0.3f);
  ASSERT_LT(mid, 1);
  gl.PauseTheGame();
  // More frames than the whole return needs, so one that ignored the pause would have brought the
  // scale back to 1.
  Engine::RunFrames(200);
  EXPECT_EQ(Time::timeScale, 0);  // the return does not unfreeze a paused run
  gl.ResumeTheGame();
  // Resuming restores the scale at the moment of the pause, not full speed; the remaining 65 or so
  // steps then fit in the 100 frames.
  EXPECT_FLOAT_EQ(Time::timeScale, mid);
  Engine::RunFrames(100);
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(RunSceneTest, SlowMotionReturnsInHundredthSteps) {
  GameLogic& gl = StartRun();
  Time::timeScale = 0.15f;
  gl.StartCoroutine(gl.SlowMotionOff());
  int frames = RunUntil([] { return Time::timeScale >= 1; }, 200);
  // 85 steps of 0.01 in exact arithmetic; single precision needs one more.
  EXPECT_GE(frames, 84);
  EXPECT_LE(frames, 86);
  // Exactly 1, although repeated 0.01 steps do not add up exactly in single precision.
  EXPECT_EQ(Time::timeScale, 1);
}

// ---------------------------------------------------------------- keys and sweep

TEST_F(RunSceneTest, TestKeysActOnlyWithDeveloperTools) {
  GameLogic& gl = StartRun();
  RunSceneTest::Press(KeyCode::G);
  // The same key is pressed twice, so only the developer switch can explain the different result.
  EXPECT_EQ(gl.goals, 0);
  SaveSystem::saveData2->developerTools = true;
  RunSceneTest::Press(KeyCode::G);
  EXPECT_EQ(gl.goals, 1);
  // One goal moves the run's own count and both saved counters.
  EXPECT_EQ(SaveSystem::saveData->goalFestNewGoals, 1);
  EXPECT_EQ(SaveSystem::saveData->goalFestMainMenuGoalCounter, 1);
  RunSceneTest::Press(KeyCode::Q);
  EXPECT_FALSE(gl.obstaclesSwitch);
}

// ---------------------------------------------------------------- a scripted run

TEST_F(RunSceneTest, AScriptedRunTapsStartAndPlaysThroughTheShippedDemo) {
  WriteRecords();
  auto script = std::make_unique<engine::InputScript>();
  ASSERT_TRUE(script->LoadFile(Engine::DataPath("run/demo_input.txt")));
  // Checked before the script is handed over, since the move below leaves this pointer empty.
  EXPECT_EQ(script->errors(), 0);
  Engine::SetInputScript(std::move(script));
  engine::SceneManager::LoadSceneNow("MainScene");
  Engine::RunFrames(450);
  GameLogic& gl = *GameLogic::instance;
  EXPECT_EQ(gl.gameState, GameState::Playing);
  EXPECT_EQ(gl.player_Script->laneID, 0);  // W at frame 400
  Engine::RunFrames(450);
  EXPECT_GT(gl.score, 100);
  // S raises the lane index and W lowers it: from 0 the keys lead to 1, 2 and back to 1.
  EXPECT_EQ(gl.player_Script->laneID, 1);  // S, S, then W
}

TEST_F(RunSceneTest, TheTouchBlockerSwallowsAnEarlyTap) {
  WriteRecords();
  auto script = std::make_unique<engine::InputScript>();
  // Frame 10 falls well inside the time the blocker is up, which ends by frame 36.
  script->Parse("10 click StartButton\n");
  Engine::SetInputScript(std::move(script));
  // Created before the scene loads, so that it is in place when the tap is refused.
  test_support::ExpectRefusedTaps refused;
  engine::SceneManager::LoadSceneNow("MainScene");
  // Runs on past the blocker's end, which shows that the refused tap is dropped and not delivered
  // later.
  Engine::RunFrames(60);
  EXPECT_FALSE(GameLogic::instance->runStarted());
  ASSERT_EQ(refused.lines().size(), 1u);
  EXPECT_NE(refused.lines()[0].find("covered by \"TouchBlocker\""), std::string::npos) << refused.lines()[0];
}

TEST_F(RunSceneTest, WithoutFinalizedDataTheScenesOwnTuningStands) {
  WriteRecords([](GameData& g, StableGameData& s) {
    // The records differ from the scene values set below, 11 against 9 and 18 against 12, so a
    // copy made by mistake would show.
    s.generalSpeedMin = 11;
    g.dashMeterMax = 18;
  });
  engine::SceneManager::LoadSceneNow("MainScene");
  GameLogic& gl = *GameLogic::instance;
  // Must be set after the load and before the first frame, because scene start is where the
  // records would be copied over the tuning.
  gl.useFinalizedData = false;
  gl.generalSpeedMin = 9;
  gl.dashMeterMax = 12;
  Engine::RunFrames(1);
  EXPECT_FLOAT_EQ(gl.generalSpeedMin, 9);
  EXPECT_EQ(gl.dashMeterMax, 12);
  RunSceneTest::Quiet(gl);
  gl.StartButton();
  RunUntil([&] { return gl.gameState == GameState::Playing; }, 400);
  // The scene's own minimum also becomes the actual speed when play begins.
  EXPECT_FLOAT_EQ(gl.generalSpeed, 9);
}

// The shooting bar at the goal: slow motion, presses by Space or button, the hit rules, the
// target's sections, goals counted and reported, and the shot shown at the shoot point.
#include <algorithm>

#include "BallSceneFixture.h"
#include "events/EventsManager_Script.h"
#include "run/PostGoalEffects_Script.h"

using namespace engine;

// The first shot of a run, with no goals yet. The bar appears in its penalty form: the first sweet
// spot picture and the tries signs are on, while the second picture and the yellow card signs stay
// off.
TEST_F(BallSceneTest, PenaltyAreaSlowsTimeAndShowsTheBarInPenaltyForm) {
  GameLogic& gl = StartRun();
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  Penalty_Script& p = Pen();
  EXPECT_FLOAT_EQ(Time::timeScale, 0.15f);
  EXPECT_TRUE(gl.eventManager->criticalMoment);
  EXPECT_FLOAT_EQ(gl.generalSpeed, 10);
  EXPECT_TRUE(p.shootingBar->activeSelf());
  EXPECT_TRUE(p.miniGameButton->activeSelf());
  EXPECT_TRUE(p.sweetspotImages[0]->activeSelf());
  EXPECT_FALSE(p.sweetspotImages[1]->activeSelf());
  EXPECT_TRUE(p.triesSignsObj->activeSelf());
  EXPECT_FALSE(p.yellowCardsSignsObj->activeSelf());
  EXPECT_FLOAT_EQ(p.greenArea.y - p.greenArea.x, 100);  // first goal: width factor 1
}

// One goal count and the bar it must lead to: the target's width factor, the handle animation's
// level and the time scale while the bar is up.
struct WidthCase {
  int goals;
  float width;
  int level;
  float timeScale;
};

class BarByGoals : public BallSceneTest, public testing::WithParamInterface<WidthCase> {};

// The goals are set before the approach, because the bar takes its difficulty from them when it is
// set up.
TEST_P(BarByGoals, TargetNarrowsAndTheHandleSpeedsUp) {
  const WidthCase c = GetParam();
  GameLogic& gl = StartRun();
  gl.goals = c.goals;
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  Penalty_Script& p = Pen();
  EXPECT_FLOAT_EQ(p.gateIconSize, c.width);
  EXPECT_EQ(p.penaltyBarAnim->GetInteger("Level"), c.level);
  EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
  // The full target is 100 wide, so factors 0.9, 0.7 and 0.6 give 90, 70 and 60. The small
  // tolerance allows for rounding in the subtraction of the two bounds.
  EXPECT_NEAR(p.greenArea.y - p.greenArea.x, 100 * c.width, 1e-3f);
  const Vec3 icon = p.gateIcon->transform().localScale;
  // The icon is drawn a little larger than the target's factor: for 0.9 its scale is 1.0.
  EXPECT_FLOAT_EQ(icon.y, c.width + 0.1f);
  EXPECT_TRUE(Log::Contains("Difficulty level: " + std::to_string(c.level)));
}

// Three and seven goals expect the same bar, which pins the narrowest width at 0.6 and the level
// at 2 for later shots.
INSTANTIATE_TEST_SUITE_P(Goals, BarByGoals,
                         testing::Values(WidthCase{1, 0.9f, 1, 0.15f}, WidthCase{2, 0.7f, 2, 0.1f},
                                         WidthCase{3, 0.6f, 2, 0.1f}, WidthCase{7, 0.6f, 2, 0.1f}));

// Follows one goal from press to result. The press itself counts the goal, advances the mission
// and saves it; the ball phase, the gate animation and the goals text follow at the shoot point;
// at the end the run gets its speed, obstacles, input and camera back.
TEST_F(BallSceneTest, PressInsideTheTargetScoresAndTheShotIsAGoal) {
  GameLogic& gl = StartRun();
  ActivateMission(0, 0, 5);  // total goals
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  Penalty_Script& p = Pen();
  HoldHandleInTarget();
  ASSERT_TRUE(p.HandleInTarget());
  // The number of sounds played so far, so the loop below looks just at those the press added.
  const int kicks = Audio::Recorded().size();
  Press(KeyCode::Space);
  EXPECT_FALSE(p.shootingBarActive);
  EXPECT_TRUE(p.shootResult);
  EXPECT_EQ(p.score, 1);
  EXPECT_EQ(gl.goals, 1);
  EXPECT_EQ(tracker->goalCount, 1);
  EXPECT_EQ(tracker->goalMissionsCount, 1);
  EXPECT_EQ(SaveSystem::saveData2->firstInt[0], 1);
  EXPECT_EQ(p.scoresRenderers[0]->sprite, p.scoresSprites[1]);
  // The cheer's name ends in a number that can differ, so the names are compared by their
  // beginning.
  bool cheered = false;
  for (size_t i = kicks; i < Audio::Recorded().size(); ++i)
    cheered |= Audio::Recorded()[i].name.rfind("KickHooray", 0) == 0;
  EXPECT_TRUE(cheered);
  EXPECT_EQ(p.soundFxName, "KickHooray" + std::to_string(p.soundFxId));
  // Further presses before the shoot point change nothing.
  Press(KeyCode::Space);
  EXPECT_EQ(gl.goals, 1);

  // The shot at the shoot point.
  ASSERT_GT(RunUntil([&] { return gl.keyId == "none"; }, 60 * 10), 0);
  EXPECT_FALSE(gl.hasTheBall);
  EXPECT_FALSE(tracker->hasTheBall);
  // The animator's value stays 0 until the shot is shown, then becomes 1 for a goal or -1 for a
  // miss.
  ASSERT_GT(RunUntil([&] { return p.gateAnimator->GetInteger("ShootResult") != 0; }, 60), 0);
  EXPECT_EQ(p.gateAnimator->GetInteger("ShootResult"), 1);
  EXPECT_FLOAT_EQ(p.ambienceMax, 0.7f);
  // The text trails the count: gl.goals was already 1 at the press, while the display changes
  // after the shot.
  ASSERT_GT(RunUntil([&] { return gl.goalsText->text() == "1"; }, 60 * 3), 0);
  EXPECT_FALSE(gl.eventManager->noRivalAllowed);
  ASSERT_NE(p.postGoalFX_Script.get(), nullptr);
  // The effects may have no animator, in which case the trigger is not checked.
  if (Animator* a = p.postGoalFX_Script->uiAnimator.get()) {
    const auto& t = a->triggerHistory();
    EXPECT_NE(std::find(t.begin(), t.end(), "Goal"), t.end());
  }
  // Back to running: speed restored, obstacles and rivals back, shot cleared.
  ASSERT_GT(RunUntil([&] { return gl.speedIncreaseAllowed; }, 60 * 20), 0);
  // Compared with at least and not equal, because the speed may grow again as soon as increases
  // are allowed.
  EXPECT_GE(gl.generalSpeed, p.currentRunSpeed);
  EXPECT_TRUE(gl.obstaclesSwitch);
  EXPECT_FALSE(p.shootResult);
  EXPECT_FALSE(gl.eventManager->criticalMoment);
  EXPECT_TRUE(gl.player_Script->inputAllowed);
  EXPECT_TRUE(gl.camera_Script->followTarget);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

// The target's bounds do not belong to it: a handle exactly on the left bound is a miss. In this
// shot, where one hit is needed, the first miss also ends the bar.
TEST_F(BallSceneTest, PressOnTheTargetsBoundMissesAndTheMissIsReportedOnce) {
  GameLogic& gl = StartRun();
  ActivateMission(5, 1, 5);  // total missed shots
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  Penalty_Script& p = Pen();
  HoldHandleAt(p.greenArea.x);
  // Makes sure the handle really stands on the bound; otherwise the miss below would prove nothing
  // about the edge.
  ASSERT_FLOAT_EQ(p.handlePos, p.greenArea.x);
  Press(KeyCode::Space);
  EXPECT_FALSE(p.shootResult);
  // The miss that ends the shot goes into missedShots and leaves tries at 0.
  EXPECT_EQ(p.tries, 0);
  EXPECT_EQ(p.missedShots, 1);
  EXPECT_FALSE(p.shootingBarActive);
  EXPECT_EQ(gl.goals, 0);
  EXPECT_EQ(p.triesRenderers[0]->sprite, p.triesSprites[1]);
  EXPECT_GE(Audio::PlayCount("Error1"), 1);
  // The miss reaches the missions at the shoot point, once.
  EXPECT_EQ(SaveSystem::saveData2->firstInt[1], 0);
  ASSERT_GT(RunUntil([&] { return gl.keyId == "none"; }, 60 * 10), 0);
  EXPECT_EQ(SaveSystem::saveData2->firstInt[1], 1);
  ASSERT_GT(RunUntil([&] { return p.gateAnimator->GetInteger("ShootResult") != 0; }, 60), 0);
  EXPECT_EQ(p.gateAnimator->GetInteger("ShootResult"), -1);
  ASSERT_GT(RunUntil([&] { return gl.speedIncreaseAllowed; }, 60 * 20), 0);
  // Read again after the whole result has played out, to show the miss was not counted a second
  // time.
  EXPECT_EQ(SaveSystem::saveData2->firstInt[1], 1);
  ASSERT_NE(p.postGoalFX_Script.get(), nullptr);
  if (Animator* a = p.postGoalFX_Script->uiAnimator.get()) {
    const auto& t = a->triggerHistory();
    EXPECT_NE(std::find(t.begin(), t.end(), "Fail"), t.end());
  }
}

// Letting the bar pass without a press must end like a failed press: the animation shows -1, the
// mission gets one miss and no goal is added.
TEST_F(BallSceneTest, NoPressAtAllIsAMissAtTheShootPoint) {
  GameLogic& gl = StartRun();
  ActivateMission(5, 1, 5);
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  ASSERT_GT(RunUntil([&] { return gl.keyId == "none"; }, 60 * 10), 0);
  ASSERT_GT(RunUntil([&] { return Pen().gateAnimator->GetInteger("ShootResult") != 0; }, 60), 0);
  EXPECT_EQ(Pen().gateAnimator->GetInteger("ShootResult"), -1);
  EXPECT_EQ(SaveSystem::saveData2->firstInt[1], 1);
  EXPECT_EQ(gl.goals, 0);
}

TEST_F(BallSceneTest, HitMovesTheTargetToAnotherSectionAndAMissWithTriesLeftKeepsIt) {
  GameLogic& gl = StartRun();
  gl.goals = 1;  // two hits needed, two misses allowed
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  Penalty_Script& p = Pen();
  const int section = p.spaceID;
  HoldHandleInTarget();
  Press(KeyCode::Space);
  EXPECT_EQ(p.score, 1);
  EXPECT_TRUE(p.shootingBarActive);
  EXPECT_NE(p.spaceID, section);
  // The new target must lie within the section it moved to, whose x and y are its left and right
  // limits.
  const Vec2 s = p.barSections[p.spaceID];
  EXPECT_GE(TargetX(), s.x);
  EXPECT_LE(TargetX(), s.y);
  // The flag is true for the section the target now stands in and false for the other two.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.availableSpace[i], i == p.spaceID);

  const float targetBefore = TargetX();
  // Thirty past the right bound is a clear miss. The bounds are read after the hit, since the hit
  // moved them.
  HoldHandleAt(p.greenArea.y + 30);
  Press(KeyCode::Space);
  EXPECT_EQ(p.tries, 1);
  EXPECT_TRUE(p.shootingBarActive);
  EXPECT_FLOAT_EQ(TargetX(), targetBefore);

  // The shoot button counts as a press.
  HoldHandleInTarget();
  // The click is followed by a step because the bar takes a waiting press in its frame update.
  p.miniGameButton->GetComponent<Button>()->Click();
  Engine::Step();
  EXPECT_EQ(p.score, 2);
  EXPECT_TRUE(p.shootResult);
  // Two hits make one goal: the count goes from 1 to 2 when the last needed hit lands.
  EXPECT_EQ(gl.goals, 2);
}

// One hit and then two misses: score stays at 1 of 4, missedShots reaches 2 and the bar closes
// without a goal, so the count remains 3.
TEST_F(BallSceneTest, MultiHitShotEndsAsAMissWhenTheTriesRunOut) {
  GameLogic& gl = StartRun();
  gl.goals = 3;  // four hits, two misses
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  Penalty_Script& p = Pen();
  HoldHandleInTarget();
  Press(KeyCode::Space);
  // One unit left of the target, measured from its place after the hit. A miss does not move the
  // target, so the next press from the same spot misses as well.
  HoldHandleAt(p.greenArea.x - 1);
  Press(KeyCode::Space);
  EXPECT_TRUE(p.shootingBarActive);
  Press(KeyCode::Space);
  EXPECT_FALSE(p.shootingBarActive);
  EXPECT_FALSE(p.shootResult);
  EXPECT_EQ(p.score, 1);
  EXPECT_EQ(p.missedShots, 2);
  EXPECT_EQ(gl.goals, 3);
}

TEST_F(BallSceneTest, ButtonPressedWhileTheBarIsOffDecidesTheNextBar) {
  GameLogic& gl = StartRun();
  Penalty_Script& p = Pen();
  p.BarMiniGameButton();
  // The press must outlast frames in which there is no bar to take it.
  Engine::RunFrames(3);
  EXPECT_TRUE(p.buttonPressed);
  ToTheFinishLine(gl);
  ASSERT_GT(RunUntil([&] { return p.shootingBar->activeSelf(); }, 60 * 12), 0);
  // The bar's first frame takes the waiting press; one hit needed, so it decides the shot.
  EXPECT_FALSE(p.buttonPressed);
  EXPECT_FALSE(p.shootingBarActive);
  // Where the handle stands in the first frame is left open, so a hit and a miss are both
  // accepted, but exactly one of them must be counted.
  EXPECT_EQ(p.score + p.missedShots, 1);
}

TEST_F(BallSceneTest, GoalFestivalCountsOnlyWhileItRuns) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) {
    g.goalFestStarted = true;
    g.goalFestAlertRewardsUnlocked = 30;
  });
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  HoldHandleInTarget();
  // Both counters are read before the press, so the checks compare changes and do not depend on
  // the starting records.
  const int newGoals = SaveSystem::saveData->goalFestNewGoals;
  const int menuGoals = SaveSystem::saveData->goalFestMainMenuGoalCounter;
  Press(KeyCode::Space);
  EXPECT_EQ(SaveSystem::saveData->goalFestNewGoals, newGoals + 1);
  EXPECT_EQ(SaveSystem::saveData->goalFestMainMenuGoalCounter, menuGoals);  // 30 rewards unlocked
}

// The match score follows another moment than the run's own goals: it is unchanged right after the
// press and goes up by one when the result is shown.
TEST_F(BallSceneTest, MatchRunAddsTheGoalToTheMatchScore) {
  GameLogic& gl = StartRun();
  SaveSystem::saveData->activeEventName = "Match";
  const int before = SaveSystem::saveData->matchEventTemporaryGoals;
  ToTheFinishLine(gl);
  ASSERT_TRUE(ToTheBar());
  HoldHandleInTarget();
  Press(KeyCode::Space);
  EXPECT_EQ(SaveSystem::saveData->matchEventTemporaryGoals, before);  // counted at the result
  ASSERT_GT(RunUntil([&] { return SaveSystem::saveData->matchEventTemporaryGoals > before; },
                     60 * 12),
            0);
  EXPECT_EQ(SaveSystem::saveData->matchEventTemporaryGoals, before + 1);
  // Outside a match the match score is left alone.
  SaveSystem::saveData->activeEventName = "Daily";
  ToTheFinishLine(gl);
  Engine::RunFrames(60 * 25);
  EXPECT_EQ(SaveSystem::saveData->matchEventTemporaryGoals, before + 1);
}

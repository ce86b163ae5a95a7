// A new player's first real run: after the tutorial, a run from the menu's play button in which
// the player takes the ball's key item, carries the ball down the distance meter to the goal
// (its meter clear of the run's score) and scores by stopping the shooting bar's handle in its green area; the run ended from its
// pause menu, the goal stands in the records and on the results' scores page.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, ShootButton, PauseButton,
// EndRunButton, NextPageButton.

#include "RunRoadPlay.h"

class RunRoad : public RunRoadTest {
 public:
  RunRoad() : RunRoadTest(23) {}
};

TEST_F(RunRoad, ARunWithTheBallEndsInAGoalOnTheShootingBar) {
  Launch();
  ASSERT_TRUE(ToMenu());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);
  ASSERT_TRUE(PlayTheTutorial());
  ASSERT_EQ(Saved("totalGoals"), 0);

  ASSERT_TRUE(StartARun());
  GameLogic* gl = GameLogic::instance;
  // The ball's key item: the ball phase with its distance meter.
  ASSERT_TRUE(Play([&] { return gl->hasTheBall; }, 60 * 120)) << "the ball's key item was taken";
  EXPECT_EQ(gl->keyId, "Ball");
  // The meter comes in and takes its place under the top row, clear of the run's score and of
  // every other counter there.
  Play([] { return false; }, 150);
  {
    auto rect = [](const char* name) {
      engine::GameObject* g = Find(name);
      engine::UIElement* e = g ? g->GetComponent<engine::UIElement>() : nullptr;
      return e ? e->CanvasRect() : engine::UIElement::Rect{0, 0, 0, 0};
    };
    const engine::UIElement::Rect meter = rect("DistanceMeter");
    ASSERT_FALSE(meter.Empty());
    for (const char* counter : {"ScoreBacking", "ScoreText", "PauseButton", "PlayerNameBacking", "InstantExitButton"}) {
      SCOPED_TRACE(counter);
      if (!Shown(counter)) continue;
      EXPECT_TRUE(meter.Intersect(rect(counter)).Empty()) << "the distance meter covers it";
    }
  }
  Shot("run");
  // Down the meter to the goal's shooting bar, and the shot.
  bool sawTheBar = false;
  ASSERT_TRUE(Play(
      [&] {
        if (Penalty_Script* pen = gl->penalty_Script.get(); pen && pen->shootingBarActive) sawTheBar = true;
        return gl->goals >= 1 || gl->gameOver;
      },
      60 * 60 * 3));
  ASSERT_TRUE(sawTheBar) << "the shooting bar came";
  ASSERT_EQ(gl->goals, 1) << "the shot on the shooting bar went in";
  ASSERT_TRUE(Play([&] { return gl->obstaclesSwitch && !gl->hasTheBall; }, 60 * 20)) << "the run goes on";

  ASSERT_TRUE(PauseWhenAllowed());
  ASSERT_TRUE(Press("EndRunButton"));
  ASSERT_TRUE(WaitForScene("FinishScene", 60 * 60));
  // The scores page counts the run's goal up.
  ASSERT_TRUE(Until([] { return Text("GoalsText") == "1"; }, 60 * 10)) << Text("GoalsText");
  ASSERT_TRUE(ResultsToTheMenu());
  EXPECT_EQ(Saved("totalGoals"), 1);
  EXPECT_EQ(Saved("dailyGoal"), 1);
  EXPECT_EQ(SaveSystem::saveData->charactersGoals[SaveSystem::saveData->selectedChID], 1);
}

// A new player's first road: the start scene on an empty data folder, the menu, its what's-new
// dialog closed, Play, the tutorial's steps on the play keys, the run ended from its pause menu,
// the results pages and the menu again, with the tutorial saved as passed.
// Buttons pressed: NewVersionCloseBtn, PlayButton, PauseButton, EndRunButton, NextPageButton.

#include "RoadSupport.h"
#include "events/FinishScene_Script.h"
#include "run/TutorialManager_Script.h"

class TutorialRoad : public RoadTest {};

TEST_F(TutorialRoad, ANewPlayerPlaysTheTutorialToTheResultsAndBackToTheMenu) {
  Launch();
  ASSERT_TRUE(ToMenu());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);
  ASSERT_TRUE(Press("PlayButton"));
  ASSERT_TRUE(Until(Playing, 1800)) << engine::SceneManager::activeSceneName();

  std::vector<int> steps;
  ASSERT_TRUE(Drive(
      [&] {
        if (GameLogic* gl = GameLogic::instance)
          if (auto* t = gl->tutorialManager.get())
            if (steps.empty() || steps.back() != t->tutorialStep) steps.push_back(t->tutorialStep);
        return Logged("Tutorial: passed and saved");
      },
      60 * 240));
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

  Frames(30);
  ASSERT_TRUE(Press("PauseButton"));
  ASSERT_TRUE(Press("EndRunButton"));
  ASSERT_TRUE(WaitForScene("FinishScene"));
  // Each page takes the button once its numbers have counted up; a tap before that does nothing.
  for (int tap = 0; tap < 40 && InScene("FinishScene"); ++tap) {
    ASSERT_TRUE(Press("NextPageButton", 1200));
    Frames(30);
  }
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
  Frames(120);
  Shot("menu");

  EXPECT_EQ(Saved("tutorialPassed"), true);
  EXPECT_GE(Saved("totalCoin").get<int>(), 9) << "the coins of the tutorial's coin step";
  std::vector<std::string> completed;
  for (const std::string& e : DesignEvents("Tutorial:"))
    if (e.find(":Completed") != std::string::npos) completed.push_back(e);
  EXPECT_EQ(completed.size(), 6u);
}

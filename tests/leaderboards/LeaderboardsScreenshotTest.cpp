// Draws the scene's tabs, the winners page, the viewer and the prize tables on the software
// surface and writes them to the temporary folder, to be looked at; the test checks that each
// screen draws and that the labels carry their texts.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "tests/leaderboards/LeaderboardsTestSupport.h"
#include "tests/support/LookedAtSurface.h"

TEST_F(LeaderboardsTest, ScreensDrawWithTheirLabelsAndPictures) {
  auto surface = std::make_unique<test_support::LookedAtSurface>(1280, 592);
  engine::Engine::SetRenderer(surface.get());
  SaveSystem::saveData->dailyGoal = 30;
  SaveSystem::saveData->weeklyGoalPrize = {0, 1, 0};
  SaveSystem::SaveTheGame();
  LogIn();
  ASSERT_TRUE(service->RollPeriodNow("DailyGoalScores").Ok());
  OpenBoards(40);
  const auto dir = std::filesystem::temp_directory_path();
  auto shot = [&](const std::string& name) {
    engine::Engine::RunFrames(1);
    EXPECT_TRUE(
        engine::SaveScreenshot(surface.get(), (dir / ("velkara-lb-" + name + ".png")).string()));
  };
  LeaderboardsScene_Script& lb = Scene();
  engine::Engine::RunFrames(150);
  shot("prizes");
  lb.ReceiveWG_Prize();
  const char* tabs[3] = {"dg", "db", "wm"};
  for (int i = 0; i < 3; ++i) {
    if (i == 0) lb.DailygoalsEventButton();
    if (i == 1) lb.DailybreaksEventButton();
    if (i == 2) lb.WeeklyMetersEventButton();
    engine::Engine::RunFrames(150);
    // The daily-goal board was just closed: its new period is empty.
    if (i > 0) {
      EXPECT_FALSE(lb.playersName[19]->text().empty());
    }
    shot(tabs[i]);
  }
  lb.DailygoalsEventButton();
  engine::Engine::RunFrames(60);
  lb.SideButtonsMethod(1);
  engine::Engine::RunFrames(60);
  shot("winners");
  lb.DailybreaksEventButton();
  engine::Engine::RunFrames(60);
  lb.ViewProfileButton(3);
  engine::Engine::RunFrames(90);
  EXPECT_FALSE(lb.sp_Name[0]->text().empty());
  shot("viewer");
  lb.ReportButton();
  engine::Engine::RunFrames(40);
  shot("report");
  engine::Engine::SetRenderer(nullptr);
}

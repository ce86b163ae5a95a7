// The boards as a player sees them, drawn: each tab, the winners page and a player's profile. No
// sprite's note, only Persian or numbers, no two buttons over each other, every label readable on
// what lies behind it.
#include "tests/leaderboards/LeaderboardsTestSupport.h"
#include "tests/support/LookChecks.h"

TEST_F(LeaderboardsTest, EveryPageAsDrawn) {
  test_support::LookSurface look;
  // The seeded players' names are theirs.
  test_support::PlayersOwnText names({"Name", "NameOutline", "ViewerName", "ViewerNameOutline"});
  SaveSystem::saveData->dailyGoal = 30;
  SaveSystem::SaveTheGame();
  LogIn();
  OpenBoards(40);
  LeaderboardsScene_Script& lb = Scene();
  engine::Engine::RunFrames(150);
  const char* tabs[3] = {"goals", "breaks", "meters"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(tabs[i]);
    if (i == 0) lb.DailygoalsEventButton();
    if (i == 1) lb.DailybreaksEventButton();
    if (i == 2) lb.WeeklyMetersEventButton();
    engine::Engine::RunFrames(150);
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 3u);
    look.Keep(std::string("leaderboards-") + tabs[i]);
  }
  lb.DailygoalsEventButton();
  engine::Engine::RunFrames(60);
  lb.SideButtonsMethod(1);
  engine::Engine::RunFrames(60);
  {
    SCOPED_TRACE("the winners");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep("leaderboards-winners");
  }
  lb.DailybreaksEventButton();
  engine::Engine::RunFrames(60);
  lb.ViewProfileButton(3);
  engine::Engine::RunFrames(90);
  {
    SCOPED_TRACE("a player's profile");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 0u);
    look.Keep("leaderboards-viewer");
  }
}

// A name as long as the backend allows (25 characters), with the Persian half-space in it, on
// the player's own row: drawn whole inside its row, the half-space kept.
TEST_F(LeaderboardsTest, ALongNameWithAHalfSpaceFitsItsRow) {
  test_support::LookSurface look;
  test_support::PlayersOwnText names({"Name", "NameOutline", "ViewerName", "ViewerNameOutline"});
  const std::string name = "علی\u200Cرضا محمدی\u200Cنژاد کرمانی";  // 25 code points
  SaveSystem::saveData->playerName = name;
  SaveSystem::saveData->dailyGoal = 99;  // the first row
  SaveSystem::SaveTheGame();
  LogIn();
  OpenBoards(40);
  LeaderboardsScene_Script& lb = Scene();
  lb.DailygoalsEventButton();
  engine::Engine::RunFrames(150);
  ASSERT_EQ(Record().dlyGlPlyrID[0], PlayerId());
  EXPECT_EQ(lb.playersName[0]->text(), name);
  for (int row = 0; row < 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(test_support::DrawnInsideItsBox(look.drawer(), *lb.playersName[row].get()));
  }
  test_support::ExpectThePlayersLook(look.drawer());
  look.Keep("leaderboards-long-name");
}

// Names as long as the backend allows, with the half-space between letters, on every kind of
// row a name stands in: the player's own top-20 row, another player's top-20 row, the previous
// winners' rows and the profile viewer. Each is drawn whole inside its box, the half-space kept,
// and clear of the row's picture and score.
TEST_F(LeaderboardsTest, LongNamesWithAHalfSpaceFitEveryKindOfRow) {
  test_support::LookSurface look;
  test_support::PlayersOwnText names({"Name", "NameOutline", "ViewerName", "ViewerNameOutline"});
  const std::string mine = "علی\u200Cرضا محمدی\u200Cنژاد کرمانی";     // 25 code points
  const std::string theirs = "زهرا\u200Cسادات شاه\u200Cمرادی یزدی";  // 25 code points
  ASSERT_TRUE(service->UpdateUserTitleDisplayName(others[0], theirs).Ok());
  ASSERT_TRUE(service->SetStatistic(others[0], "DailyBreaksScores", 500).Ok());
  ASSERT_TRUE(service->SetStatistic(others[0], "DailyGoalScores", 98).Ok());
  SaveSystem::saveData->playerName = mine;
  SaveSystem::saveData->dailyGoal = 99;
  SaveSystem::saveData->brokenObs = 600;
  SaveSystem::SaveTheGame();
  LogIn();
  // The daily-goal period closes with both players on top: its winners' rows carry the names.
  ASSERT_TRUE(service->RollPeriodNow("DailyGoalScores").Ok());
  OpenBoards(40);
  LeaderboardsScene_Script& lb = Scene();

  auto expectFits = [&](engine::Label& name, const std::string& text, int row) {
    EXPECT_EQ(name.text(), text);
    EXPECT_TRUE(test_support::DrawnInsideItsBox(look.drawer(), name));
    if (row < 0) return;
    const auto box = name.CanvasRect();
    EXPECT_FALSE(test_support::Overlap(box, lb.profilePics[row]->frame->CanvasRect()))
        << "the name runs under the row's picture";
    EXPECT_FALSE(test_support::Overlap(box, lb.numberOfGoals[row]->CanvasRect()))
        << "the name runs under the row's score";
  };

  lb.DailybreaksEventButton();
  engine::Engine::RunFrames(150);
  ASSERT_EQ(Record().dlyBrkPlyrID[0], PlayerId());
  ASSERT_EQ(Record().dlyBrkPlyrID[1], others[0]);
  {
    SCOPED_TRACE("top-20 rows");
    expectFits(*lb.playersName[0].get(), mine, 0);
    expectFits(*lb.playersName[1].get(), theirs, 1);
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("leaderboards-long-names-top");
  }

  lb.DailygoalsEventButton();
  engine::Engine::RunFrames(30);
  lb.SideButtonsMethod(1);
  engine::Engine::RunFrames(90);
  {
    SCOPED_TRACE("winners rows");
    expectFits(*lb.playersName[20].get(), mine, 20);
    expectFits(*lb.playersName[21].get(), theirs, 21);
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("leaderboards-long-names-winners");
  }

  lb.ViewProfileButton(21);
  engine::Engine::RunFrames(90);
  {
    SCOPED_TRACE("the profile viewer");
    expectFits(*lb.sp_Name[0].get(), theirs, -1);
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("leaderboards-long-names-viewer");
  }
}

// The prize tables of all four kinds side by side, each for first place (its burst playing
// behind the place), as the player meets them: read right to left, every label clear.
TEST_F(LeaderboardsTest, EveryPrizeTableAsDrawn) {
  test_support::LookSurface look;
  test_support::PlayersOwnText names({"Name", "NameOutline", "ViewerName", "ViewerNameOutline"});
  SaveSystem::saveData->dailyGoalPrize = {1, 0, 0};
  SaveSystem::saveData->weeklyGoalPrize = {1, 0, 0};
  SaveSystem::saveData->dailyBreaksPrize = {1, 0, 0};
  SaveSystem::saveData->weeklyMetersPrize = {1, 0, 0};
  SaveSystem::SaveTheGame();
  LogIn();
  OpenBoards(40);
  LeaderboardsScene_Script& lb = Scene();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    for (int f = 0; f < 300 && !lb.canReceive[k]; ++f) engine::Engine::RunFrames(1);
    ASSERT_TRUE(lb.canReceive[k]) << "the table never came up";
  }
  engine::Engine::RunFrames(10);
  EXPECT_EQ(lb.dg_Rank[0]->text(), "مقام اول");
  EXPECT_GE(test_support::ExpectThePlayersLook(look.drawer()), 4u) << "four claim buttons";
  look.Keep("leaderboards-prizes-first");
  // The tables run right to left in kind order: daily goals rightmost.
  float x = 1e9f;
  for (int k = 0; k < 4; ++k) {
    const float at = lb.prizeTables[k]->transform().position().x;
    EXPECT_LT(at, x) << k;
    x = at;
  }
}

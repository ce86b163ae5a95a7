// A new player's boards, from an empty data folder with visible taps only: the tutorial's run
// puts the player on the weekly-meters board beside two other players; the boards show the
// player's own row highlighted, the own profile without a report button, and a second visit
// inside the refresh window draws every row's picture from what the first one stored. The
// operator closes the periods (`velkara backend roll`); the next launch brings the third place's
// prize: the menu announces it, the boards bring up its table, the claim pays it once, and the
// previous winners show the player in third place.
// Buttons pressed: PlayButton, PauseButton, EndRunButton, NextPageButton (the tutorial's run),
// LeaderboardButton, WMTab, Bg (the own row), ViewerCloseButton, BackButton,
// LbPrizeCloseElement, ClaimButton, WinnersButton.

#include "RunRoadPlay.h"
#include "core/LeaderboardGroups.h"
#include "engine/scene/Transform.h"
#include "leaderboards/LeaderboardsScene_Script.h"

namespace {

// The cached board record the scenes hold (each scene start replaces it by the stored copy).
const LeaderboardList_Script& Record() {
  return *SaveSystem::dailyGoalBoardList;
}

LeaderboardsScene_Script* Boards() {
  return engine::World::Get().FindObjectOfType<LeaderboardsScene_Script>();
}

// The row's own button: the player taps the row to see its profile.
engine::UIElement* RowButton(int row) {
  LeaderboardsScene_Script* lb = Boards();
  engine::GameObject* entry = lb ? lb->listEntries[row].get() : nullptr;
  return entry ? entry->GetComponentInChildren<engine::UIElement>(true) : nullptr;
}

}  // namespace

class LeaderboardRoad : public RunRoadTest {
 protected:
  // The weekly board's rows as the record holds them and as the scene draws them.
  void ExpectEveryWeeklyRowDrawnFromTheRecord(int rows) {
    LeaderboardsScene_Script* lb = Boards();
    ASSERT_NE(lb, nullptr);
    const LeaderboardList_Script& r = Record();
    for (int row = 0; row < rows; ++row) {
      SCOPED_TRACE(row);
      ASSERT_TRUE(r.wklyMtrProfileString[row].has_value()) << "the row's profile was never stored";
      ProfilePic_Script* pic = lb->profilePics[row].get();
      ASSERT_NE(pic, nullptr);
      EXPECT_EQ(pic->frame->sprite, pic->frameSprites[r.wklyMtrPpFrm[row]]);
      EXPECT_EQ(pic->centerSign->sprite, pic->centerSignSprites[r.wklyMtrCntrSgn[row]]);
      EXPECT_EQ(lb->playersName[row]->text(), r.wklyMtrRnkNms[row].value_or("?"));
      EXPECT_FLOAT_EQ(lb->listEntries[row]->transform().localScale.x, 1);
    }
  }
};

TEST_F(LeaderboardRoad, TheOwnRowOnTheBoardsAndAThirdPlacePrizeClaimedAfterTheRoll) {
  Launch();
  // Two other players with their scores, as `velkara backend seed` adds them.
  backend::BackendService::SeedOptions seed;
  seed.count = 2;
  seed.randomSeed = 3;
  ASSERT_TRUE(Backend().Service().SeedPlayers(seed).Ok());
  ASSERT_TRUE(ToMenu());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);
  ASSERT_TRUE(PlayTheTutorial());
  const std::string me = Saved("playersPlayfabID").get<std::string>();
  const int meters = Saved("weeklyMetersScore").get<int>();
  ASSERT_GT(meters, 0) << "the tutorial's run covers some ground";

  // ---- The boards: the own row on the weekly board.
  ASSERT_TRUE(MenuClearFor("LeaderboardButton"));
  ASSERT_TRUE(Press("LeaderboardButton"));
  ASSERT_TRUE(WaitForScene("LeaderboardsScene"));
  ASSERT_TRUE(Press("WMTab", 900));
  Frames(120);
  LeaderboardsScene_Script* lb = Boards();
  ASSERT_EQ(lb->wm_ListEntriesCount, 3);
  int own = -1;
  for (int row = 0; row < 3; ++row)
    if (Record().wklyMtrPlyrID[row] == me) own = row;
  ASSERT_EQ(own, 2) << "two seeded players run further than a tutorial";
  EXPECT_EQ(lb->numberOfGoals[own]->text(), std::to_string(meters));
  EXPECT_EQ(lb->playersName[own]->text(), Saved("playerName").get<std::string>());
  for (int row = 0; row < 20; ++row)
    EXPECT_EQ(lb->entriesBg[row]->sprite, lb->entryBgSprites[row == own ? 1 : 0]) << row;
  EXPECT_EQ(lb->playerScore->text(), std::to_string(meters));
  ExpectEveryWeeklyRowDrawnFromTheRecord(3);
  Shot("leaderboards");

  // The own profile: no report button on it.
  engine::UIElement* ownRow = RowButton(own);
  ASSERT_NE(ownRow, nullptr);
  ASSERT_TRUE(Until([&] { return test_support::TapBlocker(*ownRow).empty(); }, 300))
      << test_support::TapBlocker(*ownRow);
  ASSERT_TRUE(test_support::Tap(*ownRow, "Bg (the own row)"));
  Frames(90);
  EXPECT_TRUE(Shown("ProfileViewer"));
  EXPECT_EQ(lb->sp_Name[0]->text(), Saved("playerName").get<std::string>());
  EXPECT_FALSE(CanPress("ReportPlayerButton"));
  ASSERT_TRUE(Press("ViewerCloseButton"));
  Frames(30);
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
  Frames(60);

  // ---- A revisit inside the refresh window: nothing fetched, every row's picture drawn from
  // the stored record (the weekly board has no previous winners yet).
  engine::Log::ClearCaptured();
  ASSERT_TRUE(MenuClearFor("LeaderboardButton"));
  ASSERT_TRUE(Press("LeaderboardButton"));
  ASSERT_TRUE(WaitForScene("LeaderboardsScene"));
  Frames(30);
  EXPECT_TRUE(Logged("WM Timer not zero yet"));
  EXPECT_FALSE(Logged("WM List Received"));
  ASSERT_TRUE(Press("WMTab", 900));
  Frames(120);
  ExpectEveryWeeklyRowDrawnFromTheRecord(3);
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
  Frames(60);

  // ---- The operator closes the periods (`velkara backend roll` on each board).
  for (const char* statistic : {"DailyGoalScores", "DailyBreaksScores", "WeeklyMetersScores"})
    ASSERT_TRUE(Backend().Service().RollPeriodNow(statistic).Ok()) << statistic;

  // The next launch's login brings the prize; the menu announces it.
  LaunchLater(0, 1);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Until([] { return Shown("LbPrizeScreen"); }, 600)) << "no prize announced";
  EXPECT_EQ(Saved("weeklyMetersPrize"), engine::Json::parse("[0,0,1]"));
  Frames(120);  // its rows come in one after another
  Shot("menu-board-prize");
  ASSERT_TRUE(Press("LbPrizeCloseElement", 600));
  Frames(30);
  const int coins = Saved("totalCoin").get<int>();
  const int gems = Saved("totalGem").get<int>();
  const int tokens = Saved("totalCharacterToken").get<int>();

  ASSERT_TRUE(MenuClearFor("LeaderboardButton"));
  ASSERT_TRUE(Press("LeaderboardButton"));
  ASSERT_TRUE(WaitForScene("LeaderboardsScene"));
  lb = Boards();
  const std::array<int, 3> third = *lb->Kind(3).amounts[2];
  ASSERT_TRUE(Until([&] { return Boards()->canReceive[3]; }, 600)) << "the table never came up";
  EXPECT_EQ(lb->wm_Rank[0]->text(), "مقام سوم");
  Shot("leaderboards-prize");
  ASSERT_TRUE(Press("ClaimButton"));
  Frames(30);
  EXPECT_EQ(Saved("weeklyMetersPrize"), engine::Json::parse("[0,0,0]"));
  EXPECT_EQ(Saved("totalCoin").get<int>(), coins + third[0]);
  EXPECT_EQ(Saved("totalGem").get<int>(), gems + third[1]);
  EXPECT_EQ(Saved("totalCharacterToken").get<int>(), tokens + third[2]);
  EXPECT_FALSE(Shown("PrizeScreen"));

  // The previous winners of the weekly board: the player in third place.
  ASSERT_TRUE(Press("WMTab", 600));
  Frames(60);
  EXPECT_TRUE(Shown("WMAlert")) << "a new period of the weekly board";
  ASSERT_TRUE(Press("WinnersButton"));
  Frames(120);
  EXPECT_EQ(Record().wklyMtrPlyrID[22], me);
  EXPECT_EQ(lb->playersName[22]->text(), Saved("playerName").get<std::string>());
  EXPECT_EQ(lb->numberOfGoals[22]->text(), std::to_string(meters));
  EXPECT_FALSE(Shown("WMAlert"));
  Shot("leaderboards-winners");
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));

  // Paid once: the next launch announces nothing.
  LaunchLater(0, 1);
  ASSERT_TRUE(ToMenu());
  Frames(120);
  EXPECT_FALSE(Shown("LbPrizeScreen"));
  EXPECT_EQ(Saved("totalCoin").get<int>(), coins + third[0]);
}

// A daily mission's prize, as a player wins it: after the tutorial the menu rolls the day's three
// missions (shown on its missions table); runs are played until one of them is done (the run
// shows its completion banner), and its prize is claimed with the table's prize button: the
// amount lands in the records and on the menu, the row shows its check mark, and the next day's
// launch rolls three new missions.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, ShootButton, PauseButton,
// EndRunButton, NextPageButton, PlantedKickIntroButton (the menu's dialogs), MissionsButton,
// PrizeButton0-2, CloseMissionsButton.

#include "RunRoadPlay.h"

class MissionRoad : public RunRoadTest {
 public:
  MissionRoad() : RunRoadTest(23) {}

 protected:
  static StableGameData& Stable() { return *SaveSystem::saveData2; }
  // The slot of today's missions that is won (-1 when none).
  static int WonSlot() {
    for (int s = 0; s < 3; ++s)
      if (Stable().missionWon[Stable().currentDayMissions[s]]) return s;
    return -1;
  }
  // The records' total of a mission prize's kind: 0 coins, 1 gems, 2 character tokens.
  static int Total(int kind) {
    const GameData& d = *SaveSystem::saveData;
    return kind == 0 ? d.totalCoin : kind == 1 ? d.totalGem : d.totalCharacterToken;
  }
};

TEST_F(MissionRoad, ADailyMissionDoneInARunPaysItsPrizeFromTheMenusTable) {
  Launch();
  ASSERT_TRUE(ToMenu());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);
  ASSERT_TRUE(PlayTheTutorial());

  // The day's missions, on the table.
  ASSERT_TRUE(MenuClearFor("MissionsButton"));
  ASSERT_TRUE(Press("MissionsButton"));
  ASSERT_TRUE(Until([] { return Shown("MissionsScreen") && FullSize("MissionRow2"); }, 120));
  const std::vector<int> today(Stable().currentDayMissions.begin(), Stable().currentDayMissions.begin() + 3);
  EXPECT_EQ(today, (std::vector<int>{0, 1, 2})) << "the first day's missions";
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Text("MissionText" + std::to_string(s)), Stable().firstString[s].value_or(""));
    EXPECT_FALSE(Shown("PrizeButton" + std::to_string(s))) << "nothing to claim yet";
  }
  ASSERT_TRUE(Press("CloseMissionsButton"));
  Frames(30);

  // Runs until one of the missions is done; its banner shows in the run.
  bool banner = false;
  for (int run = 0; run < 8 && WonSlot() < 0; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    ASSERT_TRUE(StartARun());
    Play(
        [&] {
          if (Shown("MissionMessage")) banner = true;
          return !InScene("MainScene") || (WonSlot() >= 0 && banner);
        },
        60 * 60 * 6);
    // The banner has its seconds before the run is ended.
    Play([] { return false; }, 60 * 3);
    ASSERT_TRUE(EndTheRunToTheMenu());
  }
  const int slot = WonSlot();
  ASSERT_GE(slot, 0) << "a mission was done";
  EXPECT_TRUE(banner) << "the completion banner showed in the run";
  const int kind = Stable().missionPrizeType[slot];
  const int amount = Stable().missionPrizeAmount[slot];
  ASSERT_GT(amount, 0);
  EXPECT_EQ(Saved("missionsDone"), 1);

  // The prize, from the table's button.
  ASSERT_TRUE(MenuClearFor("MissionsButton"));
  ASSERT_TRUE(Press("MissionsButton"));
  const std::string prize = "PrizeButton" + std::to_string(slot);
  ASSERT_TRUE(Until([&] { return CanPress(prize); }, 120)) << TapBlocker(prize);
  const int before = Total(kind);
  ASSERT_TRUE(Press(prize));
  EXPECT_EQ(Total(kind), before + amount);
  const engine::Json saved = SaveFile();
  const char* field = kind == 0 ? "totalCoin" : kind == 1 ? "totalGem" : "totalCharacterToken";
  EXPECT_EQ(saved["Data"][field], before + amount) << "saved at once";
  EXPECT_EQ(saved["Data2"]["missionPrizeReceived"][slot], true);
  Frames(2);
  EXPECT_FALSE(Shown(prize)) << "a paid prize has no button";
  Frames(150);  // the success popup has gone again
  Shot("missions");
  ASSERT_TRUE(Press("CloseMissionsButton", 300));

  // The next day (a day and an hour after this launch, past the day the roll gave) the menu rolls
  // the next three missions.
  LaunchLater(1, 1);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Until([] { return Stable().currentDayMissions[0] != 0; }, 600)) << "a new day's roll";
  const std::vector<int> next(Stable().currentDayMissions.begin(), Stable().currentDayMissions.begin() + 3);
  EXPECT_EQ(next, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Total(kind), before + amount);
}

// The new-missions badge, as a player meets it: after the tutorial's run the menu rolls the day's
// missions and marks its missions button with the new-missions stars; the player opens the
// table (a dimmer over the menu, so its side buttons cannot be pressed behind it) and leaves the
// game with it open. An hour later the game starts again with no badge: seen once, seen for good.
// Buttons pressed: PlayButton, PauseButton, EndRunButton, NextPageButton (the tutorial's run),
// the menu's dialogs' close buttons, MissionsButton.

#include "RunRoadPlay.h"

class MissionsBadgeRoad : public RunRoadTest {
 protected:
  static bool AnyBadge() {
    for (int i = 0; i < 4; ++i)
      if (Shown("NewMissionSign" + std::to_string(i))) return true;
    return false;
  }
};

TEST_F(MissionsBadgeRoad, TheNewMissionsBadgeSeenOnceStaysAwayAfterARelaunch) {
  Launch();
  ASSERT_TRUE(ToMenu());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);
  ASSERT_TRUE(PlayTheTutorial());
  ASSERT_TRUE(MenuClearFor("MissionsButton"));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shown("NewMissionSign" + std::to_string(i))) << i;

  ASSERT_TRUE(Press("MissionsButton"));
  ASSERT_TRUE(Until([] { return Shown("MissionsScreen") && FullSize("MissionRow2"); }, 120));
  EXPECT_FALSE(AnyBadge());
  // The table's dimmer stands between the player and the menu's buttons.
  for (const char* behind : {"ShopButton", "LeaderboardButton", "PlayButton", "ProfileButton"})
    EXPECT_NE(TapBlocker(behind), "") << behind << " can be pressed behind the table";
  Frames(30);  // the rows settle after their pop
  Shot("missions-table");

  // The game is left with the table still open, and started again an hour later.
  LaunchLater(0, 1);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(MenuClearFor("MissionsButton"));
  Frames(60);
  EXPECT_FALSE(AnyBadge());
  const engine::Json signs = Saved("newMissionSigns", "Data2");
  ASSERT_TRUE(signs.is_array());
  for (const auto& sign : signs) EXPECT_EQ(sign, false);
}

// A new player's road to the daily event's first reward: the tutorial, runs until 45 seconds of
// play open the daily round and its button in the menu, runs until the round's total reaches its
// first level, the menu's daily button into the daily tab, the first level's mark, the plain
// claim on the double-reward screen, and the coins in the save; five seconds later nothing of the
// claim's burst is left over the counters.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, PauseButton, EndRunButton,
// NextPageButton, ShootButton, the menu's dialog buttons, DailyEventButton, RoadmapGoal0,
// PlainClaimButton, BackButton.

#include "EventsRoadPlay.h"
#include "eventsscene/EventsScene_Script.h"

class EventsDailyClaimRoad : public EventsRoad {};

TEST_F(EventsDailyClaimRoad, TheFirstLevelOfADailyRoundReachedInRunsAndClaimedInTheDailyTab) {
  ASSERT_TRUE(PastTheTutorial());
  // The daily round starts once the player has 45 seconds of play; its button then shows.
  ASSERT_TRUE(RunsUntil([] { return SaveSystem::saveData->dailyEventStarted && CanPress("DailyEventButton"); }, 6));
  // Its first level is reached by the runs' scores.
  const int level1 = SaveSystem::saveData->dailyEventLevelsScore[0];
  ASSERT_GT(level1, 0);
  ASSERT_TRUE(RunsUntil([&] { return SaveSystem::saveData->dailyEventTotalScore >= level1; }, 12, 60))
      << SaveSystem::saveData->dailyEventTotalScore << " of " << level1;
  EXPECT_TRUE(SaveSystem::saveData->dailyEventLevelCompleted[0]);

  ASSERT_TRUE(MenuButtonFree("DailyEventButton"));
  ASSERT_TRUE(Press("DailyEventButton"));
  ASSERT_TRUE(WaitForScene("EventsScene"));
  EventsScene_Script* e = EventsScene_Script::instance;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->selectedEventName, "Daily");
  Shot("events-daily");
  const int coins = SaveSystem::saveData->totalCoin;
  const int reward = SaveSystem::saveData2->dailyEventRewardsAmount[0];
  ASSERT_EQ(SaveSystem::saveData2->dailyEventRewardsID[0], 0) << "the first level pays coins";
  // The bars fill up to the level; its mark then turns claimable and takes the tap.
  ASSERT_TRUE(Until([e] { return e->goalReached[0] && e->canPressButton; }, 60 * 20));
  Frames(30);
  ASSERT_TRUE(Press("RoadmapGoal0"));
  ASSERT_TRUE(Press("PlainClaimButton", 300));
  Frames(10);
  EXPECT_EQ(Saved("totalCoin").get<int>(), coins + reward);
  EXPECT_EQ(Saved("dailyEventLevelRewardReceived")[0], true);
  // Five seconds later the counters read the new total, and nothing of the burst covers them.
  Frames(5 * 60);
  Shot("events-daily-claimed");
  EXPECT_EQ(Text("CoinCounter"), std::to_string(coins + reward));
  EXPECT_TRUE(CanPress("CoinStoreButton")) << TapBlocker("CoinStoreButton");
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
}

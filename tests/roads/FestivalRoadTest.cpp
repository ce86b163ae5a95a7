// A new player's road to the goal festival: the tutorial and ordinary runs until the menu opens
// the festival's first season (its welcome answered), runs that score goals while it runs, the
// menu's festival button into the festival, where the goals are counted one by one on the
// current step's ring, the first steps unlock on the track, and the first step's normal reward
// is claimed into the save; the track and its VIP row are looked at.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, PauseButton, EndRunButton,
// NextPageButton, ShootButton, the menu's dialog buttons (GoalFestWelcomeButton among them),
// GoalFestEventButton, CloseIntroButton, Step1/NormalRewardButton, BackButton.

#include "EventsRoadPlay.h"
#include "goalfestival/GoalFestival_Script.h"

class FestivalRoad : public EventsRoad {};

TEST_F(FestivalRoad, GoalsOfRunsCountedOnTheFestivalTrackAndTheFirstStepClaimed) {
  ASSERT_TRUE(PastTheTutorial());
  // The first season opens after two runs with two goals; its welcome is answered by the menu's
  // dialog loop.
  ASSERT_TRUE(RunsUntil([] { return SaveSystem::saveData->goalFestStarted; }, 12))
      << Goals() << " goals in " << Sessions() << " runs";
  // Goals scored while it runs wait to be counted in the festival.
  ASSERT_TRUE(RunsUntil([] { return SaveSystem::saveData->goalFestNewGoals >= 2; }, 12));
  const int pending = SaveSystem::saveData->goalFestNewGoals;

  ASSERT_TRUE(MenuButtonFree("GoalFestEventButton"));
  ASSERT_TRUE(Press("GoalFestEventButton"));
  ASSERT_TRUE(WaitForScene("GoalFestivalScene"));
  // The season's intro comes on the first visit and is closed with its button.
  if (Until([] { return Shown("IntroScreen") || CanPress("CloseIntroButton"); }, 60)) {
    Shot("festival-intro");
    ASSERT_TRUE(Press("CloseIntroButton"));
  }
  // The counting: every pending goal goes into the ring, the completed steps unlock.
  ASSERT_TRUE(Until([] { return SaveSystem::saveData->goalFestNewGoals == 0; }, 60 * 30));
  Frames(60 * 3);
  GoalFestival_Script* g = engine::World::Get().FindObjectOfType<GoalFestival_Script>();
  ASSERT_NE(g, nullptr);
  const engine::Json unlocked = Saved("goalFestNormalRewardUnlocked");
  EXPECT_EQ(Saved("goalFestNewGoals"), 0);
  EXPECT_GE(Saved("goalFestUnlockingLimit").get<int>(), pending >= 3 ? 2 : 1) << pending << " goals";
  EXPECT_EQ(unlocked[0], true);
  Shot("festival-track");

  // The first step's normal reward, claimed with a tap on its slot.
  engine::Image* slot = g->normalRewardButtons[0].get();
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(Until([&] { return test_support::TapBlocker(*slot).empty(); }, 600))
      << test_support::TapBlocker(*slot);
  const int kind = SaveSystem::saveData2->goalFestNormalRewardID[0];
  const int amount = SaveSystem::saveData->goalFestNormalRewardAmount[0];
  const int coins = SaveSystem::saveData->totalCoin, gems = SaveSystem::saveData->totalGem;
  ASSERT_TRUE(test_support::Tap(*slot, "Step1/NormalRewardButton"));
  Frames(60);
  EXPECT_EQ(Saved("goalFestNormalRewardReceived")[0], true);
  if (kind == 0) {
    EXPECT_EQ(Saved("totalCoin").get<int>(), coins + amount);
  } else if (kind == 1) {
    EXPECT_EQ(Saved("totalGem").get<int>(), gems + amount);
  }
  Frames(60 * 5);
  Shot("festival-claimed");
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
}

// The daily round on the device clock: its start at the menu, its end by the clock keeper, the
// wrap-up of the rewards left unclaimed and their message box, and the next run's target.
#include "EventsTestSupport.h"

namespace {

// Marks levels (1-based) reached, and some of them claimed, in the stored records.
void ReachLevels(GameData& d, std::initializer_list<int> reached,
                 std::initializer_list<int> claimed = {}) {
  // Levels count from 1 and the arrays from 0, so level 6 sets index 5. Passing 0 would write in
  // front of the array.
  for (int level : reached) d.dailyEventLevelCompleted[level - 1] = true;
  for (int level : claimed) d.dailyEventLevelRewardReceived[level - 1] = true;
}

}  // namespace

TEST_F(EventsTest, FirstMenuOpensARoundOfADayWithItsLevelsAndAllowances) {
  // Empties the four allowances so that their refill shows. The edit goes to the stored records
  // because the menu loads those on opening.
  EditStored([](GameData&, StableGameData& s) {
    s.dailyEventAdLimit = s.dailyEventRewardDoubler = s.finishSceneAdLimit = s.goalFestAdLimit = 0;
  });
  // Taken before the menu opens. The round starts within the two frames that follow, about 0.03 s,
  // which the 0.1 s tolerance below covers.
  const engine::DateTime opened = Now();
  OpenMenu();

  const GameData stored = Stored();
  EXPECT_TRUE(stored.dailyEventStarted);
  EXPECT_FALSE(stored.dailyEventCanStart);
  EXPECT_FALSE(stored.dailyEventFinished);
  EXPECT_NEAR(stored.dailyEventClock.TotalSecondsSince(opened), 24 * 3600.0, 0.1);
  // Ten equal steps: index 0 needs 3500 and index 9 needs 35000.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(stored.dailyEventLevelsScore[i], 3500 * (i + 1)) << i;
  const StableGameData stable = StoredStable();
  EXPECT_EQ(stable.dailyEventAdLimit, 3);
  EXPECT_EQ(stable.dailyEventRewardDoubler, 5);
  EXPECT_EQ(stable.finishSceneAdLimit, 4);
  EXPECT_EQ(stable.goalFestAdLimit, 3);
  // The next run aims at the first level of the round just started.
  EXPECT_FALSE(stored.noTargetScore);
  EXPECT_EQ(stored.targetScore, 3500);
  EXPECT_EQ(stored.activeEventCurrentScore, 0);
  EXPECT_EQ(stored.activeEventName, std::optional<std::string>("Daily"));

  EXPECT_NE(Find("DailyEventIntroScreen"), nullptr);
  EXPECT_EQ(Find("DailyRewardsMessageBox"), nullptr);
  // Logged on this path because no earlier round left anything to pay out.
  EXPECT_TRUE(Logged("NO UNCLAIMED REWARDS"));
}

TEST_F(EventsTest, OnboardingHoldsTheFirstRoundUntil45SecondsOfPlay) {
  struct Case {
    int playingTime;
    bool onboarding;
    bool starts;
  };
  // 44 and 45 sit on either side of the limit while onboarding is on; the last case shows that
  // with onboarding off even 0 seconds of play will do.
  for (const Case& c : {Case{44, true, false}, Case{45, true, true}, Case{0, false, true}}) {
    SCOPED_TRACE(c.playingTime);
    FirstRunRecords();
    EditStored([&](GameData& d, StableGameData&) {
      d.playingTime = c.playingTime;
      d.onboarding = c.onboarding;
    });
    OpenMenu(3);  // the per-frame check holds back the same way
    EXPECT_EQ(Stored().dailyEventStarted, c.starts);
  }
}

TEST_F(EventsTest, ARoundEndsByTheClockWithinATick) {
  OpenMenu();
  // A copy of the end time, which both jumps below are measured from.
  const engine::DateTime end = Data().dailyEventClock;
  engine::SceneManager::LoadSceneNow("Empty");  // the menu would start the next round at once

  // Leaves 2 s to go, so the 60 frames that follow use up one and the round must still be running.
  engine::DeviceClock::Jump(end.TotalSecondsSince(Now()) - 2);
  Frames(60);  // a whole tick before the end
  EXPECT_TRUE(Data().dailyEventStarted);

  engine::DeviceClock::Jump(end.TotalSecondsSince(Now()));  // the end is now
  int frames = 0;
  // Counts the frames until the round ends. The cap of 120 stops the loop if it never does, and
  // the check after it then fails.
  while (Data().dailyEventStarted && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_LE(frames, 60);
  EXPECT_FALSE(Data().dailyEventStarted);
  EXPECT_TRUE(Data().dailyEventCanStart);
  EXPECT_TRUE(Data().dailyEventFinished);

  // With no round running, every tick marks the time up.
  EXPECT_FALSE(Data().eventTimeup);
  // The tick that ended the round left eventTimeup false; it takes the next one, with no round
  // running, to set it.
  Frames(60);
  EXPECT_TRUE(Data().eventTimeup);
}

TEST_F(EventsTest, AnEndedRoundIsWrappedUpOnceAtTheNextMenuAndANewRoundStarts) {
  OpenMenu();
  // Levels 1 and 6 (coins 150 and 250) reached and unclaimed, level 2 reached and claimed,
  // level 3 (a ticket) reached and unclaimed.
  EditStored([](GameData& d, StableGameData&) { ReachLevels(d, {1, 2, 3, 6}, {2}); });
  // Leaves the menu first, since its per-frame check would restart the round as soon as the keeper
  // ended it.
  engine::SceneManager::LoadSceneNow("Empty");
  engine::DeviceClock::Jump(Data().dailyEventClock.TotalSecondsSince(Now()) + 10);
  Frames(60);
  ASSERT_TRUE(Data().dailyEventFinished);
  // The keeper's changes are in memory so far. The menu starts by loading the records, and without
  // this save it would find the old round still running.
  SaveSystem::SaveTheGame();

  OpenMenu();
  GameData stored = Stored();
  EXPECT_TRUE(stored.DailyEventUnclaimedRewards);
  // 150 for level 1 plus 250 for level 6. Level 2 was claimed and level 3 pays a ticket, so
  // neither adds coins.
  EXPECT_EQ(stored.unclaimedCoin, 400);
  EXPECT_EQ(stored.unclaimedGem, 0);
  EXPECT_EQ(stored.unclaimedTicket, 1);
  // The two coin rewards are reported one by one, not as a single sum of 400.
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:150:DailyReward:CoinReward"), 1);
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:250:DailyReward:CoinReward"), 1);
  EXPECT_EQ(CountAnalytics("resource:Source:Ticket:1:DailyReward:TicketReward"), 1);
  // The new round: a day from now, its levels cleared.
  EXPECT_TRUE(stored.dailyEventStarted);
  EXPECT_FALSE(stored.dailyEventFinished);
  EXPECT_NEAR(stored.dailyEventClock.TotalSecondsSince(Now()), 24 * 3600.0, 1);
  // The flags are cleared for the new round, so the wrap-up has to read them before the start
  // wipes them.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(stored.dailyEventLevelCompleted[i]);
  EXPECT_EQ(stored.dailyEventTotalScore, 0);
  // The round is started before the next run's target is taken, so the run has one.
  EXPECT_FALSE(stored.noTargetScore);
  EXPECT_EQ(stored.targetScore, 3500);

  // Opening the menu again adds nothing more.
  OpenMenu();
  stored = Stored();
  // Still 400 and not 800: the second opening finds a running round with no level reached, so
  // there is nothing to wrap up.
  EXPECT_EQ(stored.unclaimedCoin, 400);
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:150:DailyReward:CoinReward"), 1);
}

// Three days pass in one jump, yet one round is wrapped up and one new round begins; the days
// between are not played through.
TEST_F(EventsTest, AJumpForwardOfDaysWrapsUpOnce) {
  OpenMenu();
  EditStored([](GameData& d, StableGameData&) { ReachLevels(d, {1, 2}); });
  engine::SceneManager::LoadSceneNow("Empty");
  engine::DeviceClock::Jump(3 * 24 * 3600.0);
  Frames(5 * 60);  // several ticks, each past the end
  SaveSystem::SaveTheGame();

  // The second opening is there to show that the rewards are not added twice.
  OpenMenu();
  OpenMenu();
  const GameData stored = Stored();
  // Level 1 pays 150 coins and level 2 pays 2 gems, once each.
  EXPECT_EQ(stored.unclaimedCoin, 150);
  EXPECT_EQ(stored.unclaimedGem, 2);
  EXPECT_EQ(CountAnalytics("resource:Source:Gem:2:DailyReward:GemReward"), 1);
  // The new end is counted from the present. A day added to the old end would lie two days in the
  // past.
  EXPECT_NEAR(stored.dailyEventClock.TotalSecondsSince(Now()), 24 * 3600.0, 30);
}

TEST_F(EventsTest, AnEndedRoundWithEverythingClaimedOpensTheAnnouncementInstead) {
  OpenMenu();
  EditStored([](GameData& d, StableGameData&) { ReachLevels(d, {1, 2}, {1, 2}); });
  engine::SceneManager::LoadSceneNow("Empty");
  // An hour more than the round's 24, so the next tick ends it.
  engine::DeviceClock::Jump(25 * 3600.0);
  Frames(60);
  SaveSystem::SaveTheGame();
  OpenMenu();
  EXPECT_FALSE(Stored().DailyEventUnclaimedRewards);
  EXPECT_EQ(Find("DailyRewardsMessageBox"), nullptr);
  EXPECT_NE(Find("DailyEventIntroScreen"), nullptr);
  EXPECT_TRUE(Logged("NO UNCLAIMED REWARDS"));
}

TEST_F(EventsTest, UnknownRewardKindCountsTheLevelButAddsNothing) {
  OpenMenu();
  EditStored([](GameData& d, StableGameData& s) {
    ReachLevels(d, {4});
    // Index 3 is level 4, the level marked as reached; 9 is a kind the wrap-up does not know.
    s.dailyEventRewardsID[3] = 9;
  });
  engine::SceneManager::LoadSceneNow("Empty");
  engine::DeviceClock::Jump(25 * 3600.0);
  Frames(60);
  SaveSystem::SaveTheGame();
  OpenMenu();
  const GameData stored = Stored();
  // The flag follows from an unclaimed level being found, not from an amount, so it is set
  // although nothing was added.
  EXPECT_TRUE(stored.DailyEventUnclaimedRewards);
  EXPECT_EQ(stored.unclaimedToken + stored.unclaimedCoin + stored.unclaimedGem, 0);
  EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(EventsTest, MessageBoxPopsEachWaitingKindThenTheReceiveButton) {
  OpenMenu();
  EditStored([](GameData& d, StableGameData&) {
    d.dailyEventStarted = false;  // no round runs: the menu activates the daily event
    d.dailyEventCanStart = true;
    d.DailyEventUnclaimedRewards = true;
    d.unclaimedCoin = 400;
    d.unclaimedGem = 3;
    d.unclaimedToken = 6;
  });
  // The sounds counted below must start from zero, without those of the first opening.
  engine::Audio::ClearRecorded();
  // A single frame, to catch the message box while its icons are still popping up.
  OpenMenu(1);
  EventsManager_Script* events = MenuEvents();
  ASSERT_NE(events, nullptr);
  ASSERT_NE(Find("DailyRewardsMessageBox"), nullptr);

  // The slots have a fixed order, with coins at 0, gems at 1 and tokens at 6; the four between
  // have nothing waiting and stay hidden.
  const std::array<bool, 7> shown{true, true, false, false, false, false, true};
  // Icons pop 0.2 s apart: after 3 × 12 frames all three are up.
  Frames(40);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(events->unclaimedRewards[i]->activeSelf(), shown[i]) << i;
  EXPECT_EQ(events->unclaimedRewardsAmount[0]->text(), "400");
  EXPECT_EQ(events->unclaimedRewardsAmount[6]->text(), "6");
  // The icons do not share one final size: coins grow to 1.4 and gems to 1.02.
  EXPECT_NEAR(events->unclaimedRewards[0]->transform().localScale.x, 1.4f, 0.01f);
  EXPECT_NEAR(events->unclaimedRewards[1]->transform().localScale.y, 1.02f, 0.01f);
  EXPECT_FALSE(events->ReceiveButton->activeSelf());
  // The button needs 60 frames of waiting and 18 of growing, 78 in all, so 85 leaves a few to
  // spare.
  Frames(60 + 25);  // the wait of 1 s, then the button's 0.3 s
  ASSERT_TRUE(events->ReceiveButton->activeSelf());
  EXPECT_NEAR(events->ReceiveButton->transform().localScale.x, 1.5f, 0.01f);
  // Three icons and the button, one sound each.
  EXPECT_EQ(engine::Audio::PlayCount("Pop1"), 4);

  // Read before the click, because the click pays straight into these totals.
  const int coins = Data().totalCoin, gems = Data().totalGem, tokens = Data().totalCharacterToken;
  events->ReceiveButton->GetComponent<engine::Button>()->Click();
  const GameData stored = Stored();
  EXPECT_EQ(stored.totalCoin, coins + 400);
  EXPECT_EQ(stored.totalGem, gems + 3);
  EXPECT_EQ(stored.totalCharacterToken, tokens + 6);
  EXPECT_FALSE(stored.DailyEventUnclaimedRewards);
  EXPECT_EQ(stored.unclaimedCoin + stored.unclaimedGem + stored.unclaimedToken, 0);
  EXPECT_EQ(engine::Audio::PlayCount("Upgrade1"), 1);
  ASSERT_EQ(TestMenu_Script::instance->countUps.size(), 1u);
  // The menu's count-up is given coins and gems; the 6 tokens are paid without it.
  EXPECT_EQ(TestMenu_Script::instance->countUps[0], std::make_pair(400, 3));
  Frames(1);
  // The box is gone one frame after the click, and the announcement takes its place.
  EXPECT_EQ(Find("DailyRewardsMessageBox"), nullptr);
  EXPECT_NE(Find("DailyEventIntroScreen"), nullptr);

  // A later opening with only gems waiting shows only the gem icon.
  Data().DailyEventUnclaimedRewards = true;
  Data().unclaimedGem = 1;
  // Called directly, without reopening the menu, so the two values set in memory are not
  // overwritten by a load.
  events->ActivateDailyEvent();
  Frames(30);
  // The coin and token icons from the first showing must be hidden again, which leaves index 1
  // alone.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(events->unclaimedRewards[i]->activeSelf(), i == 1) << i;
  // 30 frames are less than the 1 s wait, so the button from the first showing must have been
  // hidden too.
  EXPECT_FALSE(events->ReceiveButton->activeSelf());
}

TEST_F(EventsTest, ReceivingPaysEveryKindToItsTotalAndClearsAllSeven) {
  OpenMenu();
  EventsManager_Script* events = MenuEvents();
  GameData& d = Data();
  d.DailyEventUnclaimedRewards = true;
  // Seven different amounts, so a reward paid into the wrong total would show up as a wrong sum.
  d.unclaimedCoin = 1, d.unclaimedGem = 2, d.unclaimedWatch = 3, d.unclaimedMultiplier = 4,
  d.unclaimedHeart = 5, d.unclaimedTicket = 6, d.unclaimedToken = 7;
  // A copy by value. d refers to the live records, which the call below changes.
  const GameData before = d;
  events->ReceiveUnlaimedRewards();
  const GameData& after = Data();
  EXPECT_EQ(after.totalCoin, before.totalCoin + 1);
  EXPECT_EQ(after.totalGem, before.totalGem + 2);
  // Watches, multipliers and hearts share one array, at indexes 0, 1 and 2.
  EXPECT_EQ(after.consumableAmount[0], before.consumableAmount[0] + 3);
  EXPECT_EQ(after.consumableAmount[1], before.consumableAmount[1] + 4);
  EXPECT_EQ(after.consumableAmount[2], before.consumableAmount[2] + 5);
  EXPECT_EQ(after.plantedKickTicket, before.plantedKickTicket + 6);
  EXPECT_EQ(after.totalCharacterToken, before.totalCharacterToken + 7);
  EXPECT_EQ(after.unclaimedCoin + after.unclaimedGem + after.unclaimedWatch +
                after.unclaimedMultiplier + after.unclaimedHeart + after.unclaimedTicket +
                after.unclaimedToken,
            0);
}

TEST_F(EventsTest, NextRunTargetFollowsTheRound) {
  OpenMenu();
  EventsManager_Script* events = MenuEvents();
  GameData& d = Data();

  // With levels 1 to 3 reached the target is that of level 4, 4 × 3500 = 14000. The total of 12000
  // is passed on as the current score and does not choose the level.
  ReachLevels(d, {1, 2, 3});
  d.dailyEventTotalScore = 12000;
  events->SetupSelectedEvent("Daily");
  EXPECT_FALSE(d.noTargetScore);
  EXPECT_EQ(d.targetScore, 14000);
  EXPECT_EQ(d.activeEventCurrentScore, 12000);

  ReachLevels(d, {4, 5, 6, 7, 8, 9, 10});
  events->SetupSelectedEvent("Daily");
  EXPECT_EQ(d.targetScore, 14000);  // all reached: the target stays

  // Reaching all ten levels did not remove the target; this flag does.
  d.dailyEventCompleted = true;
  events->SetupSelectedEvent("Daily");
  EXPECT_TRUE(d.noTargetScore);
  EXPECT_TRUE(Logged("--- DAILY EVENT COMPLETED ---"));

  // Cleared so that the finished flag alone accounts for the next result.
  d.dailyEventCompleted = false;
  d.dailyEventFinished = true;
  events->SetupSelectedEvent("Daily");
  EXPECT_TRUE(d.noTargetScore);
  EXPECT_TRUE(Logged("--- DAILY EVENT IS FINISHED ---"));

  // The round is still marked finished, so \"Daily\" would set this back to true. Staying false
  // proves that the unknown name was ignored.
  d.noTargetScore = false;
  events->SetupSelectedEvent("Weekly");  // not an event: nothing happens
  EXPECT_FALSE(d.noTargetScore);
}

// The required score is cut to a whole tenth before it is multiplied: 35009 gives 3500 and then
// 35000, not 35009, and 9 gives 0 for every level. The second argument is the level's index from
// 0.
TEST_F(EventsTest, LevelScoresFollowTheRequiredScore) {
  struct Case {
    int required;
    int level1, level10;
  };
  for (const Case& c : {Case{35000, 3500, 35000}, Case{35009, 3500, 35000}, Case{9, 0, 0}}) {
    EXPECT_EQ(EventsManager_Script::LevelScore(c.required, 0), c.level1) << c.required;
    EXPECT_EQ(EventsManager_Script::LevelScore(c.required, 9), c.level10) << c.required;
  }
}

TEST_F(EventsTest, AnnouncementButtonOpensTheEventsSceneOnTheDailyTab) {
  OpenMenu();
  ASSERT_NE(Find("DailyEventIntroButton"), nullptr);
  Find("DailyEventIntroButton")->GetComponent<engine::Button>()->Click();
  // The chosen tab is passed on through the stored records, so it has to be saved by the time the
  // events scene opens.
  EXPECT_EQ(Stored().selectedEvent, std::optional<std::string>("Daily"));
  EXPECT_EQ(engine::Audio::PlayCount("Button1"), 1);
  // The test menu notes the scene name and does not load it, so the menu is still there to be
  // asked.
  ASSERT_EQ(TestMenu_Script::instance->scenesOpened.size(), 1u);
  EXPECT_EQ(TestMenu_Script::instance->scenesOpened[0], "EventsScene");
}

TEST_F(EventsTest, TheMenuFrameStartsARoundAtMostOncePerVisit) {
  OpenMenu();
  // The round ends while the menu is open; the frame check restarts it once.
  engine::DeviceClock::Jump(25 * 3600.0);
  // Long enough for a tick to end the round and for a menu frame after it to start the next.
  Frames(61);
  EXPECT_TRUE(Data().dailyEventStarted);
  // The menu hands this flag to the frame check, which clears it when it starts a round.
  EXPECT_FALSE(TestMenu_Script::instance->canRestartDailyEvent);
  // The round started by the opening itself does not write this line, so the count is that of the
  // restart alone.
  EXPECT_EQ(LogCount("DAILY EVENT JUST GOT STARTED"), 1);
  engine::DeviceClock::Jump(25 * 3600.0);
  Frames(61);
  // The flag belongs to the menu object and starts as true, so another restart has to wait until
  // the menu is opened anew.
  EXPECT_FALSE(Data().dailyEventStarted);  // no second start in this visit
}

// The main menu's side of the goal festival and the planted-kick event: the first season behind
// the onboarding gate, a season ended by the device clock with its last visit, its stash, outro
// and payment, the restart pause and the next season, the final prize paid once, and the time
// left on the two event buttons.
#include "core/GoalFestRewards.h"
#include "tests/events/EventsTestSupport.h"

namespace {

bool Active(const engine::Handle<engine::GameObject>& h) { return h.get() && h->activeSelf(); }

}  // namespace

class SeasonsTest : public EventsTest {
 protected:
  // Past both onboarding gates.
  static void Veteran(GameData& d) {
    d.onboarding = false;
    d.totalGoals = 10;
    d.gameSessions = 10;
  }
  // Opens the menu and lets the announcements' 0.5 s waits pass.
  static EventsManager_Script* Menu() {
    OpenMenu(45);
    return MenuEvents();
  }
  // Ends the running seasons by the device clock and lets the clock keeper see it.
  static void EndSeasons() {
    engine::DeviceClock::Advance(16 * 86400.0);
    Frames(70);
  }
};

TEST_F(SeasonsTest, FirstSeasonsWaitForTheOnboardingGates) {
  struct Case {
    int goals, sessions;
    bool festival, plantedKick;
  };
  const Case cases[] = {
      {1, 5, false, false}, {2, 2, true, false}, {3, 4, true, true}, {2, 4, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.goals) + " goals, " + std::to_string(c.sessions) + " sessions");
    FirstRunRecords();
    EditStored([&](GameData& d, StableGameData&) {
      d.totalGoals = c.goals;
      d.gameSessions = c.sessions;
    });
    EventsManager_Script* e = Menu();
    const GameData& d = Data();
    EXPECT_EQ(d.goalFestStarted, c.festival);
    EXPECT_EQ(d.goalFestSeason, c.festival ? 1 : 0);
    EXPECT_EQ(Active(e->goalFestWelcomeScreen), c.festival);
    EXPECT_EQ(d.plantedKickStarted, c.plantedKick);
    EXPECT_EQ(Active(e->plantedKickIntroScreen), c.plantedKick);
    if (c.festival) {
      EXPECT_NEAR(d.goalFestivalClock.TotalSecondsSince(Now()), (15 * 24 + 6) * 3600.0, 1.0);
      EXPECT_EQ(d.finalPrizeType, 0);
      EXPECT_EQ(Stored().goalFestSeason, 1);
    }
    if (c.plantedKick) {
      EXPECT_EQ(d.minimumScore, 1);
    }
  }
}

TEST_F(SeasonsTest, AnEndedFestivalStashesOffersAndPaysItsRewardsThenRestarts) {
  EditStored([](GameData& d, StableGameData& s) { Veteran(d); (void)s; });
  Menu();  // season 1 starts
  EditStored([](GameData& d, StableGameData& s) {
    // Steps 1-3 unlocked; step 1 claimed; the VIP ticket held; 3 pending goals short of step 4.
    for (int i = 0; i < 3; ++i) {
      d.goalFestNormalRewardUnlocked[i] = d.goalFestVipRewardUnlocked[i] = true;
      s.goalFestNormalRewardID[i] = 0;
      d.goalFestNormalRewardAmount[i] = 40;
      s.goalFestVipRewardID[i] = 2;
      d.goalFestVipRewardAmount[i] = 10;
    }
    d.goalFestNormalRewardReceived[0] = true;
    d.goalFestUnlockedRewards = d.goalFestUnlockingLimit = 3;
    d.goalFestCurrentTrgtReqScore = 2;
    d.goalFestNewGoals = 1;
    d.goalFestCurrentTrgtAmnt = 0;
    d.goalFestVIPaccess = true;
    d.goalFestFinalPrizeScore = 5;
    d.finalPrizeType = 1;
    d.totalCoin = 100;
    d.totalGem = 0;
  });
  OpenMenu(2);
  EndSeasons();
  EXPECT_TRUE(Data().goalFestFinished);
  EventsManager_Script* e = Menu();
  GameData& d = Data();
  // One pending goal cannot finish the step: no last visit, straight to the stash.
  EXPECT_TRUE(d.goalFestFinalVisit);
  EXPECT_TRUE(d.goalFestUnclaimedReward);
  EXPECT_EQ(d.goalFestUnclaimedRewardsStash[0], 80);
  EXPECT_EQ(d.goalFestUnclaimedRewardsStash[2], 30);
  ASSERT_TRUE(Active(e->goalFestOutroScreen));
  // 5 stars + 30 stashed reach the 30 needed: the chest is offered.
  EXPECT_TRUE(d.finalPrizeQualified);
  EXPECT_EQ(e->goalFestOutroAnim->GetInteger("Result"), 1);
  EXPECT_TRUE(e->goalFestOutroAnim->GetBool("FinalPrize"));
  EXPECT_EQ(e->goalFestUnlaimedRewardsTxt[0]->text(), "80");
  EXPECT_EQ(e->specialChestAmounts[0]->text(), "500");
  // The stash is in the save file as soon as it is made, whatever the player presses, and two
  // more openings of the menu still find it there.
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    const GameData saved = Stored();
    EXPECT_EQ(saved.goalFestUnclaimedRewardsStash[0], 80);
    EXPECT_EQ(saved.goalFestUnclaimedRewardsStash[2], 30);
    EXPECT_TRUE(saved.goalFestUnclaimedReward);
    EXPECT_TRUE(saved.goalFestNormalRewardReceived[1]);
    if (opening < 2) e = Menu();
  }

  e->GoalFestFinishButton();
  const GameData s = Stored();
  EXPECT_EQ(s.totalCoin, 100 + 80 + 500);
  EXPECT_EQ(s.totalGem, 10);
  EXPECT_TRUE(s.finalPrizeReceived);
  EXPECT_FALSE(s.goalFestUnclaimedReward);
  EXPECT_EQ(s.goalFestUnclaimedRewardsStash[0], 0);
  EXPECT_EQ(s.goalFestivalRestartTime, Now().AddSeconds(15));
  ASSERT_EQ(TestMenu_Script::instance->countUps.size(), 1u);
  EXPECT_EQ(TestMenu_Script::instance->countUps[0], std::make_pair(580, 10));
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:80:GoalfestReward:CoinReward"), 1);
  EXPECT_EQ(CountAnalytics("resource:Source:Heart:0:GoalfestReward:HeartReward"), 1);
  // A second press pays nothing more.
  e->GoalFestFinishButton();
  EXPECT_EQ(Data().totalCoin, 680);

  // During the restart pause nothing starts; after it the next season does.
  Menu();
  EXPECT_EQ(Data().goalFestSeason, 1);
  engine::DeviceClock::Advance(20);
  e = Menu();
  EXPECT_EQ(Data().goalFestSeason, 2);
  EXPECT_TRUE(Data().goalFestStarted);
  EXPECT_FALSE(Data().goalFestVIPaccess);
  EXPECT_FALSE(Data().goalFestNormalRewardUnlocked[1]);
  EXPECT_TRUE(Active(e->goalFestWelcomeScreen));
}

TEST_F(SeasonsTest, EnoughPendingGoalsSendThePlayerToTheFestivalFirst) {
  EditStored([](GameData& d, StableGameData&) { Veteran(d); });
  Menu();
  EditStored([](GameData& d, StableGameData&) {
    d.goalFestNewGoals = 4;
    d.goalFestCurrentTrgtReqScore = 3;
    d.goalFestCurrentTrgtAmnt = 0;
  });
  OpenMenu(2);
  EndSeasons();
  Menu();
  EXPECT_FALSE(Data().goalFestFinalVisit);
  EXPECT_EQ(TestMenu_Script::instance->scenesOpened,
            std::vector<std::string>{"GoalFestivalScene"});
}

TEST_F(SeasonsTest, NothingToCollectShowsTheOutroOnce) {
  EditStored([](GameData& d, StableGameData&) { Veteran(d); });
  Menu();
  OpenMenu(2);
  EndSeasons();
  EventsManager_Script* e = Menu();
  ASSERT_TRUE(Active(e->goalFestOutroScreen));
  EXPECT_EQ(e->goalFestOutroAnim->GetInteger("Result"), 2);
  EXPECT_FALSE(e->goalFestOutroAnim->GetBool("FinalPrize"));
  e->GoalFestFinishButton();
  EXPECT_EQ(Stored().goalFestivalRestartTime, Now().AddSeconds(15));
  EXPECT_TRUE(Stored().goalFestOutro);
}

TEST_F(SeasonsTest, PlantedKickSeasonEndsWithItsOutroAndRestartsAfterTheButton) {
  EditStored([](GameData& d, StableGameData&) { Veteran(d); });
  Menu();
  EXPECT_EQ(Data().plantedKickSeason, 1);
  EditStored([](GameData& d, StableGameData&) {
    d.missionID = 7;
    d.plantedKickLevelCompleted[1] = true;
  });
  OpenMenu(2);
  EndSeasons();
  EventsManager_Script* e = Menu();
  EXPECT_TRUE(Active(e->plantedKickOutroScreen));
  EXPECT_TRUE(Data().plantedKickOutro);
  e->PlantedKickFinishButton();
  EXPECT_EQ(Stored().plantedKickRestartTime, Now().AddSeconds(15));
  Menu();
  EXPECT_EQ(Data().plantedKickSeason, 1);  // the pause
  engine::DeviceClock::Advance(20);
  Menu();
  const GameData s = Stored();
  EXPECT_EQ(s.plantedKickSeason, 2);
  EXPECT_TRUE(s.plantedKickMissionCompleted[7]);
  EXPECT_FALSE(s.plantedKickLevelCompleted[1]);
  EXPECT_EQ(s.missionID, 0);
  EXPECT_NEAR(s.plantedKickClock.TotalSecondsSince(Now()), 3 * 3600.0, 1.0);
}

TEST_F(SeasonsTest, EventButtonsShowTheTimeLeft) {
  EventsManager_Script* e = Menu();
  engine::GameObject* canvas = engine::ui::MakeCanvas("Labels");
  e->goalFestTimerTex = engine::ui::MakeLabel("GoalFestTimerText", canvas, {}, {100, 30}, "", 20);
  e->plantedKickTimerText = engine::ui::MakeLabel("PkTimer", canvas, {}, {100, 30}, "", 20);
  struct Case {
    double left;
    bool finished, stashed;
    std::string text;
  };
  const Case cases[] = {
      {3 * 86400 + 4 * 3600 + 100, false, false, "3 روز و 4 ساعت"},
      {2 * 3600 + 5 * 60 + 10, false, false, "2 ساعت و 5 دقیقه"},
      {7 * 60 + 3, false, false, "7 دقیقه"},
      {40, false, false, "1 دقیقه"},
      {-10, true, false, "شروع مجدد"},
      {-10, true, true, "دریافت جایزه"},
      {-10, false, false, "پایان این دوره"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Data().goalFestivalClock = Now().AddSeconds(c.left);
    Data().goalFestFinished = c.finished;
    Data().goalFestUnclaimedReward = c.stashed;
    e->GoalFestivalTimerDisplay();
    EXPECT_EQ(e->goalFestTimerTex->text(), c.text);
  }
  Data().plantedKickFinished = false;
  Data().plantedKickClock = Now().AddSeconds(2 * 3600 + 61);
  e->PlantedKickTimerDisplay();
  EXPECT_EQ(e->plantedKickTimerText->text(), "2 ساعت و 1 دقیقه");
  Data().plantedKickFinished = true;
  e->PlantedKickTimerDisplay();
  EXPECT_EQ(e->plantedKickTimerText->text(), "00:00:00");
  // Without its label (the run scene) the festival display does nothing.
  e->goalFestTimerTex = nullptr;
  e->GoalFestivalTimerDisplay();
}

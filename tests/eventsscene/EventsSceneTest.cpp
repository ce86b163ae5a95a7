// The events scene headless through the real engine: the daily roadmap's bars and claims with
// their allowances, and a whole match event from the device clock - the start ceremony, three
// match runs in the run scene, the end ceremony's place, the reward and the next event.
#include "tests/events/EventsTestSupport.h"
#include "core/MatchEventData.h"
#include "engine/loop/Time.h"
#include "eventsscene/EventsScene_Script.h"
#include "eventsscene/SelfTurnOff_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/ObstacleSpawner_Script.h"
#include "tests/support/LookChecks.h"
#include "services/ads/AdsConfig.h"
#include "services/ads/LocalAdNetwork.h"
#include "tests/support/Frames.h"

using test_support::InScene;
using test_support::Until;

namespace {


}  // namespace

class EventsSceneTest : public EventsTest {
 protected:
  void TearDown() override {
    engine::Time::timeScale = 1;
    GameLogic::instance = nullptr;
    EventsTest::TearDown();
  }
  EventsScene_Script* Open(const std::string& tab, int frames = 2) {
    EditStored([&](GameData& d, StableGameData&) { d.selectedEvent = tab; });
    engine::SceneManager::LoadSceneNow("EventsScene");
    Frames(frames);
    return EventsScene_Script::instance;
  }
  // Lets the bars finish and leaves the scene ready for presses.
  static void Settle(EventsScene_Script* e) {
    Until([e] { return e->canPressButton; }, 2000);
    Frames(2);
  }
};

// ------------------------------------------------------------------------------ roadmap

TEST_F(EventsSceneTest, RoadmapBarsFillBySegmentsOfTheRoundTotal) {
  struct Case {
    int total;
    std::array<float, 5> fills;
    std::string shown;
  };
  // Bars end at 10,500, 14,000, 24,500, 28,000 and 35,000 with the default 35,000.
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0}, "0"},
      {5250, {0.5f, 0, 0, 0, 0}, "5250"},
      {12250, {1, 0.5f, 0, 0, 0}, "12250"},
      {26250, {1, 1, 1, 0.5f, 0}, "26250"},
      {31500, {1, 1, 1, 1, 0.5f}, "31500"},
      {50000, {1, 1, 1, 1, 1}, "35000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    // No new score since the last visit: the bars stand at once.
    EditStored([&](GameData& d, StableGameData&) {
      d.dailyEventTotalScore = c.total;
      d.dailyEventBarStartingValue = static_cast<float>(c.total);
    });
    EventsScene_Script* e = Open("Daily", 3);
    ASSERT_NE(e, nullptr);
    for (int b = 0; b < 5; ++b) EXPECT_NEAR(e->roadmapBars[b]->fillAmount, c.fills[b], 1e-3) << b;
    EXPECT_EQ(Text(e->eventTotalScoreText), c.shown);
    EXPECT_TRUE(e->canPressButton);
  }
}

TEST_F(EventsSceneTest, NewScoreAnimatesFromTheLastVisitAndIsRememberedForTheNext) {
  EditStored([](GameData& d, StableGameData&) {
    d.dailyEventTotalScore = 8000;
    d.dailyEventBarStartingValue = 2000;
    d.dailyEventLevelCompleted[0] = d.dailyEventLevelCompleted[1] = true;
    for (int i = 0; i < 10; ++i) d.dailyEventLevelsScore[i] = 3500 * (i + 1);
    d.targetScore = 10500;
  });
  EventsScene_Script* e = Open("Daily");
  EXPECT_EQ(Text(e->eventTitle[0]), "چالش روزانه");
  EXPECT_EQ(Text(e->scoreToNextReward), "2500");
  Frames(3);
  EXPECT_FALSE(e->canPressButton);  // the bars run
  e->BackButton();                  // blocked meanwhile
  EXPECT_TRUE(InScene("EventsScene"));
  Settle(e);
  EXPECT_EQ(Text(e->eventTotalScoreText), "8000");
  EXPECT_TRUE(e->goalReached[1]);
  EXPECT_FALSE(e->goalReached[2]);
  EXPECT_EQ(Data().dailyEventAlerts, 2);
  e->BackButton();
  EXPECT_EQ(Stored().dailyEventBarStartingValue, 8000);
}

// ------------------------------------------------------------------------------ claims

TEST_F(EventsSceneTest, ClaimsPayOnlyReachedUnclaimedLevelsWithinTheRoundsAllowances) {
  EditStored([](GameData& d, StableGameData& s) {
    d.dailyEventTotalScore = 35000;
    d.dailyEventBarStartingValue = 35000;
    for (int i = 0; i < 9; ++i) d.dailyEventLevelCompleted[i] = true;  // level 10 not yet
    d.totalCoin = 1000;
    d.adToken = 1;
    s.dailyEventRewardDoubler = 2;
    s.dailyEventAdLimit = 0;
  });
  EventsScene_Script* e = Open("Daily");
  Settle(e);

  // Level 10: the bars reach it, the round's record does not.
  e->RewardButton(9);
  EXPECT_EQ(Text(e->promptMessage), "هنوز امتیاز کافی رو کسب نکردی");
  EXPECT_FALSE(e->doubleRewardScreen->activeSelf());

  // Level 1 (150 coins) doubled by the ad token: the token and one doubling are spent.
  e->RewardButton(0);
  ASSERT_TRUE(e->doubleRewardScreen->activeSelf());
  EXPECT_EQ(Text(e->rewardAmount), "150");
  EXPECT_EQ(Text(e->doubleRewardAmount), "300");
  e->AdTokenButton();
  EXPECT_EQ(Data().totalCoin, 1300);
  EXPECT_EQ(Data().adToken, 0);
  EXPECT_EQ(Data2().dailyEventRewardDoubler, 1);
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:300:DailyReward:CoinReward"), 1);
  // The coin counter counts up by 3 a frame.
  Frames(1);
  const int shown = std::stoi(Text(e->coinCounter));
  EXPECT_GT(shown, 1000);
  EXPECT_LT(shown, 1300);
  Frames(120);
  EXPECT_EQ(Text(e->coinCounter), "1300");

  // A second claim of level 1 pays nothing.
  e->RewardButton(0);
  EXPECT_EQ(Text(e->promptMessage), "جایزه رو قبلا دریافت کردی");
  e->selectedRewardID = 0;
  e->ReceiveReward(1);
  EXPECT_EQ(Data().totalCoin, 1300);

  // Level 2 (2 gems): no token left, the advert allowance is used up.
  e->RewardButton(1);
  e->AdTokenButton();
  EXPECT_EQ(Text(e->promptMessage), "توکن کافی نداری");
  e->WatchAdButton();
  EXPECT_EQ(Text(e->promptMessage), "محدودیت نمایش روزانه تبلیغ");
  EXPECT_FALSE(Data().dailyEventLevelRewardReceived[1]);
  // The plain claim on the screen.
  const int gems = Data().totalGem;
  e->ReceiveReward(0);
  EXPECT_EQ(Data().totalGem, gems + 2);

  // Doubling allowance at 1: level 3 (1 ticket) opens the screen; with it at 0 level 4 pays at once.
  Data2().dailyEventRewardDoubler = 0;
  const int tokens = Data().totalCharacterToken;
  e->RewardButton(3);
  EXPECT_FALSE(e->doubleRewardScreen->activeSelf());
  EXPECT_EQ(Data().totalCharacterToken, tokens + 6);
  EXPECT_TRUE(Logged("Daily Event AD Limit Reached!"));

  const GameData stored = Stored();
  EXPECT_TRUE(stored.dailyEventLevelRewardReceived[0]);
  EXPECT_TRUE(stored.dailyEventLevelRewardReceived[1]);
  EXPECT_TRUE(stored.dailyEventLevelRewardReceived[3]);
  EXPECT_FALSE(stored.dailyEventLevelRewardReceived[9]);
  EXPECT_EQ(stored.totalCoin, 1300);
}

// Doublings paid by adverts as the round gives them: three adverts, then the day's limit; the ad
// token still doubles while the doubling allowance lasts.
class AdvertClaimsTest : public EventsSceneTest {
 protected:
  void SetUp() override {
    EventsSceneTest::SetUp();
    auto network = std::make_unique<ads::LocalAdNetwork>(ads::AdsConfig::Shipped());
    ads_ = network.get();
    ads::SetClient(std::move(network));
    ads_->Initialize(ads::AdsConfig::Shipped().applicationKey, nullptr, nullptr);
    ads_->controls().videoSeconds = 0.5f;
  }
  void TearDown() override {
    ads::SetClient(nullptr);
    EventsSceneTest::TearDown();
  }
  ads::LocalAdNetwork* ads_ = nullptr;
};

TEST_F(AdvertClaimsTest, ThreeAdvertDoublingsUseTheDaysLimitAndTheTokenStillDoubles) {
  EditStored([](GameData& d, StableGameData& s) {
    d.dailyEventTotalScore = 35000;
    d.dailyEventBarStartingValue = 35000;
    for (int i = 0; i < 10; ++i) d.dailyEventLevelCompleted[i] = true;
    d.adToken = 2;
    // The round's allowances as its start gives them.
    s.dailyEventAdLimit = 3;
    s.dailyEventRewardDoubler = 5;
  });
  EventsScene_Script* e = Open("Daily");
  Settle(e);
  const StableGameData& table = Data2();
  struct Claim {
    int level;
    bool advert;  // false: the ad token
    int adLimitAfter, doublerAfter, tokensAfter;
  };
  const Claim claims[] = {
      {0, true, 2, 4, 2}, {1, true, 1, 3, 2}, {2, true, 0, 2, 2}, {3, false, 0, 1, 1},
  };
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.level);
    const GameData before = Data();
    const int kind = table.dailyEventRewardsID[c.level];
    const int amount = table.dailyEventRewardsAmount[c.level];
    e->RewardButton(c.level);
    ASSERT_TRUE(e->doubleRewardScreen->activeSelf());
    if (c.advert) {
      e->WatchAdButton();
      ASSERT_TRUE(Until([&] { return Data().dailyEventLevelRewardReceived[c.level]; }, 600));
      EXPECT_EQ(ads_->showCount(), c.level + 1);
    } else {
      e->AdTokenButton();
    }
    EXPECT_TRUE(Data().dailyEventLevelRewardReceived[c.level]);
    EXPECT_EQ(Data2().dailyEventAdLimit, c.adLimitAfter);
    EXPECT_EQ(Data2().dailyEventRewardDoubler, c.doublerAfter);
    EXPECT_EQ(Data().adToken, c.tokensAfter);
    if (kind == 0) EXPECT_EQ(Data().totalCoin, before.totalCoin + 2 * amount);
    if (kind == 1) EXPECT_EQ(Data().totalGem, before.totalGem + 2 * amount);
    if (kind == 6) EXPECT_EQ(Data().plantedKickTicket, before.plantedKickTicket + 2 * amount);
    if (kind == 5)
      EXPECT_EQ(Data().totalCharacterToken, before.totalCharacterToken + 2 * amount);
    Frames(30);
  }
  // A fourth advert: the day's limit, nothing shown, nothing paid.
  e->RewardButton(4);
  ASSERT_TRUE(e->doubleRewardScreen->activeSelf());
  e->WatchAdButton();
  EXPECT_EQ(Text(e->promptMessage), "محدودیت نمایش روزانه تبلیغ");
  Frames(60);
  EXPECT_EQ(ads_->showCount(), 3);
  EXPECT_FALSE(Data().dailyEventLevelRewardReceived[4]);
  // The ad token still doubles it.
  const int gems = Data().totalGem;
  e->AdTokenButton();
  EXPECT_TRUE(Data().dailyEventLevelRewardReceived[4]);
  EXPECT_EQ(Data().totalGem, gems + 2 * table.dailyEventRewardsAmount[4]);
  const StableGameData stored = StoredStable();
  EXPECT_EQ(stored.dailyEventAdLimit, 0);
  EXPECT_EQ(stored.dailyEventRewardDoubler, 0);
}

// ------------------------------------------------------------------------------ match event

class MatchEventTest : public EventsSceneTest {
 protected:
  // One match run: from the tab's play button through the loading scene into the run, the
  // player's goals and the rival's, then the end button; back in the events scene afterwards.
  void PlayMatch(int playerGoals, int rivalGoals) {
    EventsScene_Script* e = Open("Match");
    ASSERT_NE(e, nullptr);
    e->SelectEventButton();
    ASSERT_TRUE(Until([] { return InScene("MainScene") && GameLogic::instance; }, 1500));
    GameLogic* run = GameLogic::instance;
    Frames(1);
    if (auto* c = run->chasingDanger_Script.get()) c->SetEnabled(false);
    if (auto* s = run->obsSpawnerScript.get()) s->SetEnabled(false);
    ASSERT_TRUE(Until([run] { return run->gameState == GameState::Playing; }, 600));
    EXPECT_EQ(Data().matchEventCredit, 0);
    for (int i = 0; i < playerGoals; ++i) {
      Data().matchEventTemporaryGoals += 1;
      run->eventManager->UpdateMatchGoals();
    }
    for (int i = 0; i < rivalGoals; ++i) {
      run->eventManager->RivalScoresAGoal();
      Frames(4 * 60 + 5);
    }
    run->EndTheRunButton();
    run->EndTheRunButton();  // a second press stores nothing more
    ASSERT_TRUE(Until([] { return InScene("FinishScene"); }, 1500));
    Frames(1);
  }
};

TEST_F(MatchEventTest, AWholeEventFromTheDeviceClock) {
  EditStored([](GameData& d, StableGameData&) {
    d.matchEventAutoActivate = true;  // accepted in the menu
    d.rivalsFlagsIDMultiplier = 9;
  });
  EventsScene_Script* e = Open("Match");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Text(e->eventTitle[1]), "مسابقه");
  e->ActivatematchEventButton();  // a double press during the ceremony starts nothing more
  Frames(9 * 60);
  GameData d = Stored();
  EXPECT_TRUE(d.matchEventStarted);
  EXPECT_FALSE(d.matchEventCanStart);
  EXPECT_EQ(d.matchEventRoundsFinished, 1);
  EXPECT_EQ(d.rivalTeamsFlagID, (std::vector<int>{27, 28, 29}));
  EXPECT_EQ(d.rivalsFlagsIDMultiplier, 0);
  EXPECT_EQ(d.matchEventRivalGoals, (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(d.matchEventClock.TotalSecondsSince(Now()), 3 * 3600.0 - 8, 2);
  EXPECT_TRUE(e->matchEventRoadmap->activeSelf());
  EXPECT_EQ(Text(e->matchGoals[0]), "0 - 0");
  EXPECT_EQ(Text(e->matchResults[0]), "نامشخص");

  PlayMatch(2, 0);  // win 2 - 0
  d = Stored();
  EXPECT_EQ(d.matchEventMatchResult[0], 3);
  EXPECT_EQ(d.matchEventPlayerPoints, 3);
  EXPECT_EQ(d.matchEventMatchesFinished, 1);
  EXPECT_TRUE(d.matchEventMatchNews);
  EXPECT_EQ(CountAnalytics("design:Gameplay:MatchEvent:Match_1:Win"), 1);

  e = Open("Match");
  EXPECT_EQ(Text(e->matchGoals[1]), "1 - 0");  // the next rival's head start
  EXPECT_EQ(Text(e->matchGoals[2]), "0 - 0");
  EXPECT_EQ(Text(e->matchResults[0]), "بُرد");
  EXPECT_FALSE(Data().matchEventMatchNews);

  PlayMatch(1, 0);  // 1 - 1 against a head start of 1: a tie
  PlayMatch(1, 1);  // 1 - 3: a loss
  d = Stored();
  EXPECT_EQ(d.matchEventMatchResult, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(d.matchEventRivalGoals, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(d.matchEventPlayerPoints, 4);
  EXPECT_EQ(d.matchEventMatchesFinished, 3);

  // All three played: the next menu ends the event, the tab plays the end ceremony.
  OpenMenu();
  EXPECT_TRUE(Stored().matchEventCompleted);
  EXPECT_FALSE(Stored().matchEventEndCeremonyFinished);
  const int coins = Stored().totalCoin;
  e = Open("Match");
  EXPECT_TRUE(e->matchEventEndCeremony->activeSelf());
  Frames(7 * 60);
  d = Stored();
  EXPECT_EQ(d.matchEventPlace, 3);
  EXPECT_EQ(d.matchEventPlayersPlaceText, std::optional<std::string>("مقام سوم"));
  EXPECT_TRUE(d.matchEventEndCeremonyFinished);
  EXPECT_TRUE(d.matchEventUnclaimedReward);
  EXPECT_EQ(d.bronzeTrophies, 1);
  EXPECT_EQ(CountAnalytics("design:Gameplay:MatchEvent:FinalPlace:Third"), 1);
  const auto third = MatchEventData::Shipped().placeRewards[2];
  EXPECT_EQ(d.matchEventRewardsAmount, (std::vector<int>(third.begin(), third.end())));
  EXPECT_TRUE(e->rewardPage->activeSelf());

  e->OpenRewardsScreenButton();
  EXPECT_EQ(Text(e->rewardsScreenTitle), "جایزه مقام سوم");
  e->ReceiveMatchEventRewardsButton();
  e->ReceiveMatchEventRewardsButton();  // a double press pays once
  d = Stored();
  EXPECT_EQ(d.totalCoin, coins + third[0]);
  EXPECT_FALSE(d.matchEventUnclaimedReward);
  EXPECT_TRUE(d.nextRoundClockActivated);
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:" + std::to_string(third[0]) +
                           ":MatchReward:CoinReward"),
            1);
  EXPECT_TRUE(e->waitingPage->activeSelf());
  EXPECT_NEAR(d.matchEventNewRoundTime.TotalSecondsSince(Now()), 10 * 3600.0, 2);

  // Ten hours later the next event may start, within a second of the events scene's timer.
  e->ActivatematchEventButton();
  Frames(2);
  EXPECT_EQ(Text(e->promptMessage), "هنوز وقتش نرسیده");
  EXPECT_EQ(Stored().matchEventRoundsFinished, 1);
  engine::DeviceClock::Jump(10 * 3600.0);
  Frames(61);
  EXPECT_TRUE(Data().matchEventCanStart);
}

TEST_F(MatchEventTest, PlacesByPoints) {
  struct Case {
    int points, place;
    const char* text;
  };
  for (const Case c : {Case{9, 1, "مقام اول"}, Case{7, 2, "مقام دوم"}, Case{5, 3, "مقام سوم"},
                       Case{2, 4, "مقام آخر"}, Case{0, 4, "مقام آخر"}}) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(MatchEventData::PlaceForPoints(c.points), c.place);
    EXPECT_STREQ(MatchEventData::PlaceText(c.place), c.text);
  }
}

TEST_F(MatchEventTest, FourthPlaceWaitsTenHoursWithNoReward) {
  EditStored([](GameData& d, StableGameData& s) {
    d.matchEventStarted = false;
    d.matchEventFinished = true;  // the event clock ran out
    d.matchEventEndCeremonyFinished = false;
    d.matchEventPlayerPoints = 2;
    d.matchEventCanStart = false;
    s.matchEventNextRoundTimeHour = 5;  // not used: the next event opens after 10 hours
  });
  EventsScene_Script* e = Open("Match");
  Frames(7 * 60);
  const GameData d = Stored();
  EXPECT_EQ(d.matchEventPlace, 4);
  EXPECT_FALSE(d.matchEventUnclaimedReward);
  EXPECT_EQ(d.matchEventRewardsAmount, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(d.nextRoundClockActivated);
  EXPECT_NEAR(d.matchEventNewRoundTime.TotalSecondsSince(Now()), 10 * 3600.0, 2);
  // No picture of the player's own on the podium (hidden objects are not found by name).
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Find("PodiumPicture" + std::to_string(i)), nullptr);
  EXPECT_TRUE(e->waitingPage->activeSelf());
}

TEST_F(MatchEventTest, OutOfRangeRecordIndexesAreRefusedNotRead) {
  EditStored([](GameData& d, StableGameData&) {
    d.matchEventStarted = true;
    d.matchEventMatchesFinished = 1;
    d.matchEventMatchID = 7;  // a damaged or foreign save
    d.rivalTeamsFlagID = {99, -3, 2};
  });
  EventsScene_Script* e = Open("Match");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->rivalsFlags[2]->sprite, "CountryFlag2");  // the valid entry is still drawn
  // The events component stores nothing for a match id outside 0-2.
  EventsManager_Script events;
  SaveSystem::saveData->matchEventTemporaryGoals = 3;
  events.SaveTheMatchResult();
  EXPECT_EQ(Data().matchEventMatchesFinished, 1);
  EXPECT_EQ(Data().activeEventName, std::optional<std::string>("Daily"));
}

// ------------------------------------------------------------------------------ helper

TEST_F(EventsSceneTest, SlowMotionOutsideTheRunTouchesNoRunAndDoesNotOutliveItsScene) {
  engine::SceneManager::LoadSceneNow("Empty");
  auto* helper = engine::GameObject::Create("Helper")->AddComponent<SelfTurnOff_Script>();
  helper->SlowMotionOn();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.3f);
  engine::SceneManager::LoadSceneNow("Empty");  // the scene goes while slowed
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);

  struct Shake {
    const char* type;
    float magnitude, roughness, in, out;
  };
  for (const Shake s : {Shake{"Small", 3, 3, 0.1f, 0.75f}, Shake{"Medium", 7, 5, 0.1f, 0.75f},
                        Shake{"Large", 15, 2, 0.1f, 1}, Shake{"Tiny", 2.7f, 2.7f, 0.085f, 0.66f},
                        Shake{"Obstacle", 11, 8.5f, 0.1f, 0.4f},
                        Shake{"Score", 8, 20, 0.01f, 0.12f}}) {
    const SelfTurnOff_Script::Shake* p = SelfTurnOff_Script::ShakePreset(s.type);
    ASSERT_NE(p, nullptr) << s.type;
    EXPECT_FLOAT_EQ(p->magnitude, s.magnitude);
    EXPECT_FLOAT_EQ(p->roughness, s.roughness);
    EXPECT_FLOAT_EQ(p->fadeIn, s.in);
    EXPECT_FLOAT_EQ(p->fadeOut, s.out);
  }
  EXPECT_EQ(SelfTurnOff_Script::ShakePreset("Shield"), nullptr);
}

// ------------------------------------------------------------------------------ the look

// Each tab as a player sees it, drawn: no sprite's note, only Persian or numbers, no two buttons
// over each other, every label readable on what lies behind it.
TEST_F(EventsSceneTest, EveryTabAsDrawn) {
  test_support::LookSurface look;
  for (const char* tab : {"Daily", "Match"}) {
    SCOPED_TRACE(tab);
    EventsScene_Script* e = Open(tab);
    ASSERT_NE(e, nullptr);
    Settle(e);
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep(std::string("events-") + tab);
  }
}

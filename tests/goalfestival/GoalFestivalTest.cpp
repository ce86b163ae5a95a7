// The goal-festival track headless through the real engine: pending goals counted into the 30
// steps by the step-need rule, the repairs of unlock flags behind the recorded steps, the claims
// of every reward kind on both rows, the VIP row without the ticket (advert, token, ticket-only
// slots), the stars toward the final prize and the prize paid once, the timers and the keys.
#include <memory>

#include "core/GoalFestRewards.h"
#include "engine/input/Input.h"
#include "engine/text/NumberText.h"
#include "goalfestival/GoalFestival_Script.h"
#include "services/ads/LocalAdNetwork.h"
#include "tests/events/EventsTestSupport.h"
#include "tests/support/LookChecks.h"
#include "tests/support/Frames.h"

using test_support::InScene;
using test_support::Until;

namespace {


}  // namespace

// Each test writes a profile with EditStored, loads the festival scene through Open, usually waits
// in Settle, then presses the scene's handlers directly and compares what it finds. Data() and
// Data2() give the live records, while Stored() gives the saved ones, so a check on Stored() also
// proves that a save took place. The edit has to come before Open when the scene must start from
// it. The pointer Open returns belongs to the loaded scene and has to be fetched again after
// another load. SetUp leaves a season running and a local ad network installed, and TearDown
// removes that network before the base fixture closes.
class GoalFestivalTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    auto network = std::make_unique<ads::LocalAdNetwork>(ads::AdsConfig::Shipped());
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards. It only
    // borrows the network, whose ownership passes to the ads layer, so it must not be used once
    // TearDown has reset the client.
    ads_ = network.get();
    ads::SetClient(std::move(network));
    ads_->Initialize(ads::AdsConfig::Shipped().applicationKey, nullptr, nullptr);
    // Half a second of video keeps the advert tests within their bounded waits.
    ads_->controls().videoSeconds = 0.5f;
    // A running season, as the menu starts it.
    EditStored([](GameData& d, StableGameData&) {
      d.goalFestStarted = true;
      d.goalFestCanStart = false;
      d.goalFestFinished = false;
      d.goalFestSeason = 1;
      d.goalFestTutorial = true;
      // The extra minute is slack: while the test runs the remaining time stays above 3 days 4
      // hours, so the timer text does not slip to 3 hours.
      d.goalFestivalClock = engine::DeviceClock::Now().AddDays(3).AddHours(4).AddMinutes(1);
    });
  }
  void TearDown() override {
    ads::SetClient(nullptr);
    EventsTest::TearDown();
  }

  // The frame count picks the moment a test looks at: 1 catches the count still running, the
  // default 2 suits tests that settle afterwards, and 40 gives the timer texts time to be written.
  GoalFestival_Script* Open(int frames = 2) {
    engine::SceneManager::LoadSceneNow("GoalFestivalScene");
    Frames(frames);
    return GoalFestival_Script::instance;
  }
  // Lets the count, the unlocking and the scroll finish.
  static void Settle(GoalFestival_Script* g) {
    // All three conditions must hold together: saving is allowed again, the touch blocker is gone
    // and no credit is left to hand out. A failed ASSERT here returns from Settle only, so the
    // calling test still runs on with the failure recorded.
    ASSERT_TRUE(Until(
        [g] {
          return g->canSave && !Shown(g->secondBlocker) && Data().goalFestProgressCredit == 0;
        },
        20000));
    // The extra frames come after the state is consistent, for movement such as the scroll that
    // may still be running.
    Frames(30);
  }
  // Every step's slots unlocked (as a finished count leaves them).
  static void UnlockAll(GameData& d, int steps = 30) {
    // Only the first `steps` flags are set; higher ones are not cleared. A test that needs locked
    // slots must therefore start from a profile where they are already false. `steps` may not
    // exceed 30, the length the tests use for these rows.
    for (int i = 0; i < steps; ++i)
      d.goalFestNormalRewardUnlocked[i] = d.goalFestVipRewardUnlocked[i] = true;
    // Count and limit are made equal so that opening the scene finds no unlock outstanding.
    d.goalFestUnlockedRewards = d.goalFestUnlockingLimit = steps;
    d.goalFestCompleted = steps == 30;
  }

  ads::LocalAdNetwork* ads_ = nullptr;
};

// ------------------------------------------------------------------------------ counting

TEST_F(GoalFestivalTest, PendingGoalsCompleteStepsByTheStepNeedRule) {
  // `goals` is the input and the rest is the expected result: finished steps, goals already put
  // into the step in progress, what that step needs, and goals left uncounted. With 8 goals,
  // 1+2+2+2 = 7 finish four steps and the last goal stands as 1 of 3 in the fifth. With 100, 94
  // finish the track and 6 stay pending.
  struct Case {
    int goals;
    int steps, amount, need, pending;
    bool completed;
  };
  // Steps need 1, then 2 (steps 2-4), 3 (steps 5-21) and 4 (steps 22-30): 94 in all.
  const Case cases[] = {
      {0, 0, 0, 1, 0, false},   {1, 1, 0, 2, 0, false},  {3, 2, 0, 2, 0, false},
      {7, 4, 0, 3, 0, false},   {8, 4, 1, 3, 0, false},  {58, 21, 0, 4, 0, false},
      {94, 30, 0, 4, 0, true},  {100, 30, 0, 4, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goals);
    EditStored([&](GameData& d, StableGameData&) {
      // The profile carries over from one case to the next, so flags, counters and the current
      // target all go back to the start of a season; otherwise the 21 steps of one case would
      // count toward the next.
      for (int i = 0; i < 30; ++i)
        d.goalFestNormalRewardUnlocked[i] = d.goalFestVipRewardUnlocked[i] = false;
      d.goalFestUnlockedRewards = d.goalFestUnlockingLimit = d.goalFestProgressCredit = 0;
      d.goalFestCurrentTrgtReqScore = 1;
      d.goalFestCurrentTrgtAmnt = 0;
      d.goalFestCompleted = false;
      d.goalFestNewGoals = c.goals;
    });
    GoalFestival_Script* g = Open();
    ASSERT_NE(g, nullptr);
    Settle(g);
    const GameData s = Stored();
    EXPECT_EQ(s.goalFestUnlockingLimit, c.steps);
    EXPECT_EQ(s.goalFestUnlockedRewards, c.steps);
    EXPECT_EQ(s.goalFestCurrentTrgtAmnt, c.amount);
    EXPECT_EQ(s.goalFestCurrentTrgtReqScore, c.need);
    EXPECT_EQ(s.goalFestNewGoals, c.pending);
    EXPECT_EQ(s.goalFestCompleted, c.completed);
    EXPECT_EQ(s.goalFestProgressCredit, 0);
    // Unlocking must be an unbroken run from slot 0 on both rows: after 4 steps, slots 0 to 3 are
    // open and slot 4 is not.
    for (int i = 0; i < 30; ++i) {
      EXPECT_EQ(s.goalFestNormalRewardUnlocked[i], i < c.steps) << i;
      EXPECT_EQ(s.goalFestVipRewardUnlocked[i], i < c.steps) << i;
    }
    EXPECT_EQ(Text(g->circularBarText), engine::FractionText(c.amount, c.need));
    // Each step adds 0.033, so 21 steps give 0.693 and all 30 give 0.99, which the tolerance
    // accepts as either that or a full bar.
    EXPECT_NEAR(g->totalProgressBar->fillAmount,
                c.steps == 0 ? 0.0f : std::min(1.0f, 0.033f * c.steps), 0.01f);
    // The expected position is counted from two steps behind the last finished one, so it is first
    // above zero at step 3: one scrollMoveAmount there, two at step 4, and no further than 1 at
    // the end.
    if (c.steps >= 3) {
      EXPECT_NEAR(g->scroll->horizontalNormalizedPosition(),
                  std::min(1.0f, g->scrollMoveAmount * (c.steps - 2)), 0.002f);
    }
  }
}

TEST_F(GoalFestivalTest, TheCountHoldsSavesAndTouchesUntilItIsConsistent) {
  EditStored([](GameData& d, StableGameData&) { d.goalFestNewGoals = 12; });
  GoalFestival_Script* g = Open(1);
  EXPECT_FALSE(g->canSave);
  EXPECT_TRUE(Shown(g->secondBlocker));
  // Leaving mid-count saves nothing of it: the goals are counted again next time.
  Frames(40);
  // The scene is left on purpose without Settle, while the count is under way. A partial save here
  // would lose goals or record steps without their flags.
  g->GoToSceneButton("MainMenu_Scene");
  Frames(2);
  EXPECT_EQ(Stored().goalFestNewGoals, 12);
  EXPECT_EQ(Stored().goalFestUnlockingLimit, 0);
}

TEST_F(GoalFestivalTest, RepairsUnlockStepsWhoseFlagsFellBehind) {
  // A completed season with 27 flags: steps 28-30 unlock on both rows, late goals are dropped.
  EditStored([](GameData& d, StableGameData&) {
    UnlockAll(d, 30);
    // Indexes 27 to 29 are steps 28 to 30. The recorded count stays at 30, so only the flags
    // disagree with it.
    for (int i = 27; i < 30; ++i)
      d.goalFestNormalRewardUnlocked[i] = d.goalFestVipRewardUnlocked[i] = false;
    d.goalFestNewGoals = 9;
  });
  GoalFestival_Script* g = Open();
  Settle(g);
  GameData s = Stored();
  EXPECT_EQ(s.goalFestUnlockedRewards, 30);
  EXPECT_EQ(s.goalFestNewGoals, 0);
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(s.goalFestVipRewardUnlocked[i]) << i;

  // A running season whose unlocked count ran ahead of its flags never unlocks past step 30.
  EditStored([](GameData& d, StableGameData&) {
    UnlockAll(d, 30);
    // UnlockAll(30) also marks the season completed, so this has to be undone after it. The result
    // is a count of 30 over 29 true flags, with the gap in the middle of the row rather than at
    // its end.
    d.goalFestCompleted = false;
    d.goalFestNormalRewardUnlocked[5] = false;
    d.goalFestNewGoals = 0;
  });
  g = Open();
  Settle(g);
  s = Stored();
  EXPECT_EQ(s.goalFestUnlockedRewards, 30);
  EXPECT_TRUE(s.goalFestNormalRewardUnlocked[29]);
  EXPECT_TRUE(Logged("unlock past the last step skipped"));
}

// ------------------------------------------------------------------------------ claims

TEST_F(GoalFestivalTest, ClaimsOfEveryKindPayOnBothRowsOnce) {
  // The amounts differ by slot and by row, so paying the wrong slot or the wrong row changes a
  // total. The kinds are shifted by three between the rows: slot 5 pays 15 of kind 5 on the normal
  // row and 105 of kind 0 on the VIP row. Over 30 slots each of the eight kinds turns up on both
  // rows.
  EditStored([](GameData& d, StableGameData& s) {
    UnlockAll(d, 30);
    d.goalFestVIPaccess = true;
    for (int i = 0; i < 30; ++i) {
      d.goalFestNormalRewardAmount[i] = 10 + i;
      d.goalFestVipRewardAmount[i] = 100 + i;
      s.goalFestNormalRewardID[i] = i % 8;
      s.goalFestVipRewardID[i] = (i + 3) % 8;
    }
    s.goalFestFinalPrizeReqScore = 100000;  // stars here only count
  });
  GoalFestival_Script* g = Open();
  Settle(g);
  // Copied by value after Settle, so the differences below hold the claims alone and nothing the
  // opening of the scene may have changed.
  const GameData before = Data();
  std::array<int, 8> paid{};
  for (int i = 0; i < 30; ++i) {
    g->NormalRewardButton(i);
    g->VIPRewardButton(i);
    paid[i % 8] += 10 + i;
    paid[(i + 3) % 8] += 100 + i;
  }
  const GameData& d = Data();
  EXPECT_EQ(d.totalCoin - before.totalCoin, paid[0]);
  EXPECT_EQ(d.totalGem - before.totalGem, paid[1]);
  // Stars are compared as a total, not as a difference, so this relies on the profile starting
  // with none.
  EXPECT_EQ(d.goalFestFinalPrizeScore, paid[2]);
  EXPECT_EQ(d.totalCharacterToken - before.totalCharacterToken, paid[3]);
  EXPECT_EQ(d.plantedKickTicket - before.plantedKickTicket, paid[4]);
  // Kinds 5, 6 and 7 do not follow the order of the consumables: they pay into indexes 1, 0 and 2.
  EXPECT_EQ(d.consumableAmount[1] - before.consumableAmount[1], paid[5]);
  EXPECT_EQ(d.consumableAmount[0] - before.consumableAmount[0], paid[6]);
  EXPECT_EQ(d.consumableAmount[2] - before.consumableAmount[2], paid[7]);
  // Saved at once: the completed season needs no count.
  const GameData s = Stored();
  EXPECT_EQ(s.totalCoin, d.totalCoin);
  for (int i = 0; i < 30; ++i)
    EXPECT_TRUE(s.goalFestNormalRewardReceived[i] && s.goalFestVipRewardReceived[i]) << i;
  // Only normal slot 0 pays exactly 10 coins (10 + 0, kind 0), so one such event means that claim
  // was reported once.
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:10:GoalfestReward:CoinReward"), 1);

  // A second press pays nothing.
  g->NormalRewardButton(0);
  EXPECT_EQ(Text(g->promptMessage), "دریافت شده");
  EXPECT_EQ(Data().totalCoin, d.totalCoin);
}

TEST_F(GoalFestivalTest, LockedSlotsRefuseAndCoinsCountUpByTheirStep) {
  EditStored([](GameData& d, StableGameData& s) {
    UnlockAll(d, 2);
    d.goalFestCompleted = false;
    d.totalCoin = 1000;
    d.goalFestNormalRewardAmount[0] = 250;
    s.goalFestNormalRewardID[0] = 0;
  });
  GoalFestival_Script* g = Open();
  Settle(g);
  g->NormalRewardButton(5);
  EXPECT_EQ(Text(g->promptMessage), "هنوز باز نشده");
  g->VIPRewardButton(5);
  EXPECT_EQ(Text(g->promptMessage), "هنوز باز نشده");
  g->NormalRewardButton(0);
  // The balance is paid in full at once and only the label lags behind. 250 coins at 2 a frame
  // take 125 steps, the first of them within the press itself, so the 200 frames below are enough
  // to reach 1250.
  EXPECT_EQ(Data().totalCoin, 1250);
  EXPECT_EQ(Text(g->coinText), "1002");  // 250 counts by 2 a frame
  Frames(1);
  EXPECT_EQ(Text(g->coinText), "1004");
  Frames(200);
  EXPECT_EQ(Text(g->coinText), "1250");
}

TEST_F(GoalFestivalTest, VipRowWithoutTheTicketByTokenAdvertOrNotAtAll) {
  // One token and an advert allowance of one: each way of paying works a single time and its
  // refusal can be tested right after it.
  EditStored([](GameData& d, StableGameData& s) {
    UnlockAll(d, 30);
    d.goalFestVIPaccess = false;
    d.adToken = 1;
    d.totalGem = 5;
    s.goalFestVipRewardID[0] = 1;
    d.goalFestVipRewardAmount[0] = 4;
    s.goalFestVipRewardID[1] = 0;
    d.goalFestVipRewardAmount[1] = 60;
    s.goalFestAdLimit = 1;
  });
  GoalFestival_Script* g = Open();
  Settle(g);

  // A ticket-only slot.
  g->VIPRewardButton(2);
  EXPECT_EQ(Text(g->promptMessage), "فقط با بلیت ویژه");
  EXPECT_FALSE(Shown(g->optionsScreen));

  // The token: spent at once, the slot paid a second later.
  g->VIPRewardButton(0);
  ASSERT_TRUE(Shown(g->optionsScreen));
  g->AdTokenButton();
  EXPECT_EQ(Data().adToken, 0);
  EXPECT_EQ(Data().totalGem, 5);
  g->AdTokenButton();  // pressed again meanwhile: no second claim
  // Long enough for the delayed payment. The result is 5 + 4 = 9 gems; a second claim from the
  // repeated press would have made it 13.
  Frames(65);
  EXPECT_EQ(Data().totalGem, 9);
  EXPECT_TRUE(Stored().goalFestVipRewardReceived.at(0) == true);
  EXPECT_FALSE(Shown(g->optionsScreen));
  g->VIPRewardButton(1);
  g->AdTokenButton();
  EXPECT_EQ(Text(g->promptMessage), "توکن کافی نداری");

  // The advert: the reward takes one from the allowance and pays the slot.
  const int coins = Data().totalCoin;
  // AdButton takes no slot: it acts on the one chosen by the last VIPRewardButton call, here slot
  // 1, whose choice outlives the refused token.
  g->AdButton();
  EXPECT_TRUE(Shown(g->adRequestWaitingScreen));
  // Polls the saved profile rather than the live one, so the wait ends only when the claim has
  // been written.
  ASSERT_TRUE(Until(
      [] {
        const GameData s = Stored();
        return static_cast<bool>(s.goalFestVipRewardReceived[1]);
      },
      600));
  EXPECT_TRUE(Logged("onReward GoalFestival"));
  EXPECT_EQ(Data().totalCoin, coins + 60);
  EXPECT_EQ(Data2().goalFestAdLimit, 0);
  g->VIPRewardButton(3);
  g->AdButton();
  EXPECT_EQ(Text(g->promptMessage), "محدودیت نمایش روزانه تبلیغ");
}

TEST_F(GoalFestivalTest, AdvertAnswersAfterTheSceneIsGoneAreDropped) {
  EditStored([](GameData& d, StableGameData& s) {
    UnlockAll(d, 30);
    s.goalFestAdLimit = 3;
  });
  GoalFestival_Script* g = Open();
  Settle(g);
  g->VIPRewardButton(0);
  g->AdButton();
  // The scene is replaced while the advert is still outstanding. The frames that follow let its
  // answers arrive with no festival scene to take them; the allowance must stay at 3.
  engine::SceneManager::LoadSceneNow("Empty");
  Frames(120);
  EXPECT_EQ(Data2().goalFestAdLimit, 3);
  EXPECT_TRUE(Logged("the goal festival scene is gone"));
}

TEST_F(GoalFestivalTest, StarsQualifyTheFinalPrizeWhichIsPaidOnce) {
  struct Case {
    int type;
  };
  for (const Case c : {Case{0}, Case{1}}) {
    SCOPED_TRACE(c.type);
    // The second case starts from a profile in which the first has already claimed the slot and
    // the prize, so the received flags and every total checked below are set back. UnlockAll does
    // not touch the received flags.
    EditStored([&](GameData& d, StableGameData& s) {
      UnlockAll(d, 30);
      for (int i = 0; i < 30; ++i) d.goalFestNormalRewardReceived[i] = false;
      d.goalFestFinalPrizeScore = 28;
      d.finalPrizeType = c.type;
      d.finalPrizeQualified = d.finalPrizeReceived = false;
      d.vipCharacterToken = d.vipTicketsWon = 0;
      d.totalCoin = 0;
      d.consumableAmount[2] = 0;
      s.goalFestNormalRewardID[2] = 2;
      d.goalFestNormalRewardAmount[2] = 3;  // past the requirement: capped
    });
    GoalFestival_Script* g = Open();
    Settle(g);
    g->NormalRewardButton(2);
    // 28 + 3 would be 31; the score stops at 30, which is enough to qualify.
    EXPECT_EQ(Data().goalFestFinalPrizeScore, 30);
    EXPECT_TRUE(Data().finalPrizeQualified);
    EXPECT_FALSE(Shown(g->finalPrizeScreen));  // after the star's flight
    Frames(200);
    ASSERT_TRUE(Shown(g->finalPrizeScreen));
    EXPECT_NEAR(g->finalPrizeBar->fillAmount, 1, 1e-4);
    EXPECT_EQ(g->finalPrizeAnim->GetInteger("PrizeType"), c.type);
    // Both prize types are collected through this same handler, whatever its name suggests. The
    // second call must change nothing, which the exact totals below confirm.
    g->ReceiveVipCharacterToken();
    g->ReceiveVipCharacterToken();
    const GameData s = Stored();
    EXPECT_TRUE(s.finalPrizeReceived);
    if (c.type == 0) {
      EXPECT_EQ(s.vipCharacterToken, 1);
      EXPECT_EQ(s.vipTicketsWon, 1);
    } else {
      EXPECT_EQ(s.totalCoin, 500);
      EXPECT_EQ(s.consumableAmount[2], 3);
      EXPECT_EQ(CountAnalytics("resource:Source:Coin:500:GoalfestReward:ChestCoin"), 1);
    }
    EXPECT_FALSE(Shown(g->finalPrizeScreen));
  }
}

TEST_F(GoalFestivalTest, VipTicketButtonAndTimers) {
  EditStored([](GameData& d, StableGameData&) {
    d.goalFestVIPaccess = true;
    d.goalFestivalRestartTime = engine::DeviceClock::Now().AddMinutes(2).AddSeconds(5.5);
  });
  GoalFestival_Script* g = Open(40);
  EXPECT_TRUE(g->vipTicketAnim->GetBool("VipActive"));
  g->VipTicketButton();
  EXPECT_EQ(Text(g->promptMessage), "بلیت این دوره رو داری");
  // Only the two largest units are shown, so the spare minute in the season clock does not appear.
  EXPECT_EQ(Text(g->seasonTimerText), "3 روز و 4 ساعت");
  EXPECT_EQ(Text(g->restartTimerText), "2 دقیقه 5 ثانیه");
  EXPECT_TRUE(Shown(engine::Handle<engine::GameObject>(g->restartTimerText->gameObject())));
  EXPECT_EQ(g->timeElements[0], 3);

  // The live data is changed under the open scene, without a reload, so the timers have to pick it
  // up themselves. Forty seconds left read as 1 minute, not 0.
  Data().goalFestivalClock = engine::DeviceClock::Now().AddSeconds(40);
  Data().goalFestivalRestartTime = engine::DeviceClock::Now().AddSeconds(-5);
  Frames(60);
  EXPECT_EQ(Text(g->seasonTimerText), "1 دقیقه");
  EXPECT_EQ(Text(g->restartTimerText), "00:00:00");
  // No restart pending: its countdown is not shown under the season's time.
  EXPECT_FALSE(Shown(engine::Handle<engine::GameObject>(g->restartTimerText->gameObject())));
  // Once the season is over with a reward unclaimed, the timer label turns into a call to collect
  // the prize.
  Data().goalFestivalClock = engine::DeviceClock::Now().AddSeconds(-5);
  Data().goalFestFinished = true;
  Data().goalFestUnclaimedReward = true;
  Frames(60);
  EXPECT_EQ(Text(g->seasonTimerText), "دریافت جایزه");
}

TEST_F(GoalFestivalTest, KeysAndDeveloperPanel) {
  GoalFestival_Script* g = Open();
  Settle(g);
  // Press and release are queued in separate frames, so the scene sees one full keystroke; it adds
  // 5 goals to the none that were pending.
  engine::Input::QueueKey(engine::KeyCode::G, true);
  Frames(1);
  engine::Input::QueueKey(engine::KeyCode::G, false);
  Frames(1);
  EXPECT_EQ(Data().goalFestNewGoals, 5);
  EXPECT_TRUE(Logged("New Goals: <<5>>"));
  EXPECT_FALSE(Shown(g->developerButton));

  // The fields are day, hour and minute in that order, and each is read by itself: the bad hour
  // keeps its earlier value of 6 while the day and minute around it are still applied.
  g->eventTimeFields[0]->text = "2";
  g->eventTimeFields[1]->text = "x1";
  g->eventTimeFields[2]->text = "30";
  g->SetEventTime();
  EXPECT_EQ(Data().goalFestivalTimeDay, 2);
  EXPECT_EQ(Data().goalFestivalTimeHour, 6);  // not a whole number: left alone
  EXPECT_EQ(Data().goalFestivalTimeMinute, 30);
  EXPECT_EQ(Text(g->promptMessage), "مدت زمان ایونت تعیین شد");
}

// ------------------------------------------------------------------------------ the look

// The festival's track as a player sees it, drawn, counted and with every slot open: no sprite's
// note, only Persian or numbers, no two buttons over each other, every label readable.
TEST_F(GoalFestivalTest, TheTrackAsDrawn) {
  test_support::LookSurface look;
  GoalFestival_Script* g = Open(2);
  ASSERT_NE(g, nullptr);
  Settle(g);
  {
    SCOPED_TRACE("a new season");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep("goalfestival");
  }
  // With count and limit both at 12 the scene has no goals to count, so it opens straight into the
  // state to be drawn.
  EditStored([](GameData& d, StableGameData&) { UnlockAll(d, 12); });
  g = Open(2);
  Settle(g);
  {
    SCOPED_TRACE("twelve steps open");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep("goalfestival-open");
  }
}

// The final-prize screen on a panel of its own, clear of the header and the track, and the VIP
// ticket with its caption readable beside the VIP row.
TEST_F(GoalFestivalTest, TheFinalPrizeScreenAndTheVipRowAsDrawn) {
  test_support::LookSurface look;
  // Nothing is claimed in this loop. Being qualified and not yet paid is enough for the prize
  // screen to appear as the scene opens, with no star claim needed first.
  for (int type : {1, 0}) {
    SCOPED_TRACE(type);
    EditStored([type](GameData& d, StableGameData&) {
      UnlockAll(d, 12);
      d.finalPrizeQualified = true;
      d.finalPrizeReceived = false;
      d.finalPrizeType = type;
      d.goalFestFinalPrizeScore = 30;
    });
    GoalFestival_Script* g = Open(2);
    Settle(g);
    ASSERT_TRUE(Shown(g->finalPrizeScreen));
    engine::GameObject* card = engine::World::Get().Find("FinalPrizeCard");
    ASSERT_NE(card, nullptr);
    const engine::UIElement::Rect panel = card->GetComponent<engine::Image>()->CanvasRect();
    for (const char* inside : {"FinalPrizeScreenTitle", "ReceiveFinalPrizeButton"}) {
      engine::GameObject* o = engine::World::Get().Find(inside);
      ASSERT_NE(o, nullptr) << inside;
      // The names cover two kinds of element, so a label is tried first and an image second; a
      // name added to the list must carry one of them.
      const engine::UIElement* e = o->GetComponent<engine::Label>();
      if (!e) e = o->GetComponent<engine::Image>();
      const engine::UIElement::Rect r = e->CanvasRect();
      // Both rectangles are canvas rectangles, so they compare directly; touching the panel's edge
      // still counts as inside.
      EXPECT_GE(r.x, panel.x) << inside;
      EXPECT_LE(r.x + r.w, panel.x + panel.w) << inside;
      EXPECT_GE(r.y, panel.y) << inside;
      EXPECT_LE(r.y + r.h, panel.y + panel.h) << inside;
    }
    EXPECT_GE(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep(type == 1 ? "goalfestival-finalprize-chest" : "goalfestival-finalprize-vip");
  }
  // The profile is still qualified from the loop above, so the received flag alone must keep the
  // prize screen closed.
  EditStored([](GameData& d, StableGameData&) { d.finalPrizeReceived = true; });
  GoalFestival_Script* g = Open(2);
  Settle(g);
  EXPECT_FALSE(Shown(g->finalPrizeScreen));
  // The ticket's caption is readable: nothing drawn over it.
  EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
  look.Keep("goalfestival-viprow");
}

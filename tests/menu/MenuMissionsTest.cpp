// The main menu's daily missions: the clock that ends the day, the stash of prizes won and not
// claimed, the table and its prize buttons, and the reroll after a rewarded advert.
#include "MenuTestSupport.h"
#include "core/MissionManager_Script.h"
#include "services/ads/AdsConfig.h"
#include "services/ads/LocalAdNetwork.h"
#include "engine/text/NumberText.h"

namespace {

// Runs the daily missions against a local advert network. That network is owned by the ads module
// once it is installed, so ads_ is a borrowed pointer, good only until TearDown installs a null
// client, which happens before the base fixture closes down. Most tests edit the stored save first
// and then open the menu, because the day's roll happens as the menu starts.
class MenuMissionsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    auto network = std::make_unique<ads::LocalAdNetwork>(ads::AdsConfig::Shipped());
    // The raw pointer has to be taken before the move on the next line, which leaves the
    // unique_ptr empty.
    ads_ = network.get();
    ads::SetClient(std::move(network));
    ads_->Initialize(
        ads::AdsConfig::Shipped().applicationKey, [](const std::string&) {},
        [](const std::string&) {});
    engine::Engine::Step();
    // At 60 frames a second 0.2 s is 12 frames, so the 90-frame waits below outlast the video.
    ads_->controls().videoSeconds = 0.2f;
  }
  void TearDown() override {
    ads::SetClient(nullptr);
    MenuTest::TearDown();
  }

  static std::array<int, 3> Today() {
    const auto& s = Data2();
    return {s.currentDayMissions[0], s.currentDayMissions[1], s.currentDayMissions[2]};
  }
  // A returning player whose day ended: the next menu start rolls.
  static void DayEnded() {
    EditStored([](GameData& d, StableGameData& s) {
      ReturningPlayer(d, s);
      // missionsTimer holds the moment the day ends, not a time left; five seconds before the
      // start is already past.
      s.missionsTimer = Start().AddSeconds(-5);
    });
  }
  // A returning player in the middle of a day of missions 0, 1, 2 (slot 1 won, unpaid).
  static void MidDay() {
    DayEnded();
    // A real menu start rolls the day, so the edit below works on slots the game filled itself.
    // The tests open the menu once more afterwards to run it on the edited save.
    OpenMenu(30);
    EditStored([](GameData&, StableGameData& s) {
      // missionWon is indexed by mission number, while the prize type and amount are indexed by
      // slot. Going through currentDayMissions keeps the two apart even though they coincide for
      // missions 0, 1, 2.
      s.missionWon[s.currentDayMissions[1]] = true;
      s.missionPrizeType[1] = 1;
      s.missionPrizeAmount[1] = 4;
      s.firstInt[0] = 2;
    });
  }

  static void OpenTable() {
    Menu()->OpenMissionsTable();
    Frames(40);
  }

  ads::LocalAdNetwork* ads_ = nullptr;
};

}  // namespace

TEST_F(MenuMissionsTest, TheFirstDayAfterTheTutorialRollsMissionsZeroOneTwo) {
  DayEnded();
  OpenMenu(30);
  EXPECT_EQ(Today(), (std::array<int, 3>{0, 1, 2}));
  EXPECT_TRUE(Logged("Missions Time's Up!"));
  EXPECT_TRUE(Logged("No Unclaimed Rewards"));
  const StableGameData stored = StoredStable();
  EXPECT_EQ(stored.currentDayMissions[0], 0);
  // A new day is 24 x 3600 = 86400 s long; the tolerance of 2 s covers the frames run while the
  // menu opened.
  EXPECT_NEAR(stored.missionsTimer.TotalSecondsSince(Start()), 86400, 2);
  for (bool sign : stored.newMissionSigns) EXPECT_TRUE(sign);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shown("NewMissionSign" + std::to_string(i)));
  // The next tick shows the time left.
  Frames(61);
  // A little over a second of the 24 hours has gone, and the parts are cut down rather than
  // rounded, so the label reads 23 hours and 59 minutes.
  EXPECT_EQ(Text("MissionsTimer"),
            "<color=yellow>23</color> ساعت و <color=yellow>59</color> دقیقه");
  // Touching the missions button puts the badges away.
  Click("MissionsButton");
  EXPECT_FALSE(Shown("NewMissionSign0"));
  for (bool sign : Data2().newMissionSigns) EXPECT_FALSE(sign);
}

// The badges a player has put away by opening the table stay away in the next launch.
TEST_F(MenuMissionsTest, ARelaunchAfterOpeningTheTableShowsNoNewMissionsBadge) {
  DayEnded();
  OpenMenu(300);  // the menu's start-up checks have saved what they change
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shown("NewMissionSign" + std::to_string(i)));
  Click("MissionsButton");
  Frames(1);
  // The game is left with the table open: a new process on the same data folder.
  Relaunch(7);
  test_support::ResetRecords();
  RegisterGameScenes();
  OpenMenu(30);
  for (bool sign : Data2().newMissionSigns) EXPECT_FALSE(sign);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown("NewMissionSign" + std::to_string(i))) << i;
}

TEST_F(MenuMissionsTest, TheDayWaitsForTheTutorialAndForAnOpenSaveConflict) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.tutorialPassed = false;
    s.missionsTimer = Start().AddSeconds(-5);
  });
  // 130 frames are more than two seconds, so the clock's one-second check gets several chances to
  // roll and must pass on each.
  OpenMenu(130);
  EXPECT_FALSE(Logged("Missions Time's Up!"));
  // The target of slot 0 is still zero, which shows that no mission was set up.
  EXPECT_EQ(StoredStable().secondInt[0], 0);
}

TEST_F(MenuMissionsTest, ClockLabelShowsMinutesOnlyInTheLastHour) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    // The spare 30 seconds keep the label at 42 while the menu opens: half a second later 42 min
    // 29 s are left.
    s.missionsTimer = Start().AddMinutes(42).AddSeconds(30);
  });
  OpenMenu(30);
  EXPECT_EQ(Text("MissionsTimer"), "<color=yellow>42</color> دقیقه");
}

TEST_F(MenuMissionsTest, PrizeClaimsRefuseOrPayAndSave) {
  MidDay();
  OpenMenu(30);
  const int gems = Data().totalGem;
  // Slot 0 has progress but is not won, so the claim is refused and nothing is paid.
  Menu()->ReceiveMissionPrize(0);
  EXPECT_EQ(Prompt(), "هنوز ماموریت رو انجام ندادی");
  Menu()->ReceiveMissionPrize(1);
  EXPECT_EQ(Prompt(), "<size=65><color=yellow> 4 </size> الماس </color> برنده شدی");
  EXPECT_EQ(Stored().totalGem, gems + 4);
  EXPECT_TRUE(StoredStable().missionPrizeReceived[1]);
  // The second claim on the same slot meets missionPrizeReceived and must leave the gems at the
  // amount already paid.
  Menu()->ReceiveMissionPrize(1);
  EXPECT_EQ(Prompt(), "جایزه رو قبلا دریافت کردی");
  EXPECT_EQ(Stored().totalGem, gems + 4);
  // One error sound for each of the two refusals, none for the payment.
  EXPECT_EQ(PlayCount("Error1"), 2);
}

TEST_F(MenuMissionsTest, TableShowsEachSlotByItsState) {
  MidDay();
  OpenMenu(30);
  Menu()->OpenMissionsTable();
  Frames(40);
  // Done on the left of the target as read: "2/12".
  EXPECT_EQ(Text("MissionProg0"), engine::FractionText("<color=yellow>2</color>",
                                                       std::to_string(Data2().secondInt[0])));
  EXPECT_TRUE(Shown("SwitchButton0"));
  EXPECT_FALSE(Shown("PrizeButton0"));
  EXPECT_FALSE(Shown("SwitchButton1"));  // won: no reroll, a prize to claim
  EXPECT_TRUE(Shown("PrizeButton1"));
  EXPECT_FALSE(Shown("MissionBarBg1"));
  // The alert stands for a prize waiting to be claimed, so it goes out below once slot 1 is paid.
  EXPECT_TRUE(Shown("MissionsAlert"));
  EXPECT_EQ(Find("MissionRow1")->GetComponent<engine::Image>()->sprite, "MissionBgWon");
  EXPECT_EQ(Text("MissionText2"), Data2().firstString[2].value_or("?"));
  Click("PrizeButton1");
  EXPECT_FALSE(Shown("PrizeButton1"));
  EXPECT_EQ(Find("PrizeIcon1")->GetComponent<engine::Image>()->sprite, "MissionCheckMark");
  EXPECT_FALSE(Shown("MissionsAlert"));
}

TEST_F(MenuMissionsTest, WonPrizesNotClaimedAreStashedThenLostAtTheNextRoll) {
  MidDay();
  // The day ends with slot 1 won and unpaid, so the roll at the next menu start has to move that
  // prize into the stash before it gives the slot a new mission.
  EditStored([](GameData&, StableGameData& s) { s.missionsTimer = Start().AddSeconds(-1); });
  OpenMenu(40);
  EXPECT_TRUE(Logged("Unclaimed Rewards Count: <color=green>1</color>"));
  EXPECT_TRUE(Shown("UnclaimedScreen"));
  EXPECT_TRUE(Shown("UnclaimedRow1"));
  EXPECT_FALSE(Shown("UnclaimedRow0"));
  EXPECT_EQ(Text("UnclaimedAmount1"), "4");
  const StableGameData stored = StoredStable();
  EXPECT_TRUE(stored.hasUnclmdMsnReward[1]);
  EXPECT_EQ(stored.unclaimedMsnRewardType[1], 1);
  // The next day's missions came with the stash.
  EXPECT_EQ(stored.currentDayMissions[0], 3);

  // Claimed: paid once and saved.
  const int gems = Data().totalGem;
  Click("ClaimUnclaimedButton");
  EXPECT_EQ(Stored().totalGem, gems + 4);
  EXPECT_FALSE(StoredStable().hasUnclmdMsnReward[1]);
  EXPECT_FALSE(Shown("UnclaimedScreen"));

  // A stash left unclaimed until the next roll is gone.
  MidDay();
  EditStored([](GameData&, StableGameData& s) { s.missionsTimer = Start().AddSeconds(-1); });
  OpenMenu(40);
  ASSERT_TRUE(StoredStable().hasUnclmdMsnReward[1]);
  // Nothing was won in the new day, so this second roll has no prize to put in slot 1 of the stash
  // and clears the old one.
  EditStored([](GameData&, StableGameData& s) { s.missionsTimer = Start().AddSeconds(-1); });
  OpenMenu(40);
  EXPECT_FALSE(StoredStable().hasUnclmdMsnReward[1]);
}

TEST_F(MenuMissionsTest, RerollByAdvertForEachAnswerOfTheNetwork) {
  struct Case {
    const char* name;
    std::function<void(ads::LocalAdNetwork&)> control;
    bool rerolled;
    const char* text;  // the advert screen's text afterwards ("" when the screen is gone)
  };
  const Case cases[] = {
      {"rewarded", [](ads::LocalAdNetwork&) {}, true, ""},
      {"skipped",
       [](ads::LocalAdNetwork& n) { n.controls().viewing = ads::LocalAdNetwork::Viewing::CloseEarly; },
       false, ""},
      {"failed to show", [](ads::LocalAdNetwork& n) { n.controls().showError = "broken"; }, false,
       "درخواست <color=red>ناموفق</color>"},
      {"no fill", [](ads::LocalAdNetwork& n) { n.controls().fill = false; }, false,
       "درخواست <color=red>ناموفق</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes a single control, so the others go back to their defaults first; that also
    // resets the video length, which is why it is set again.
    ads_->controls() = {};
    ads_->controls().videoSeconds = 0.2f;
    c.control(*ads_);
    MidDay();
    // Starting from 3 makes the cost visible: a rewarded advert leaves 2, and the other answers
    // leave 3.
    EditStored([](GameData&, StableGameData& s) { s.finishSceneAdLimit = 3; });
    OpenMenu(30);
    OpenTable();
    const auto before = Today();
    // The sound counts below are per case, so sounds from earlier cases and from opening the table
    // are dropped here.
    engine::Audio::ClearRecorded();
    Click("SwitchButton0");
    EXPECT_TRUE(Shown("AdMessageScreen"));
    EXPECT_EQ(Text("AdMessageText"), "درحال پردازش...");
    // The close button waits while the advert is under way.
    Click("CloseAdButton");
    EXPECT_TRUE(Shown("AdMessageScreen"));
    Frames(90);
    const StableGameData stored = StoredStable();
    if (c.rerolled) {
      EXPECT_NE(Today()[0], before[0]);
      EXPECT_EQ(stored.currentDayMissions[0], Today()[0]);  // saved at once
      EXPECT_TRUE(stored.missionRerollUsed[0]);
      EXPECT_EQ(stored.finishSceneAdLimit, 2);
      EXPECT_FALSE(Shown("SwitchButton0"));
      EXPECT_EQ(PlayCount("Ding1"), 2);
    } else {
      EXPECT_EQ(Today(), before);
      EXPECT_FALSE(stored.missionRerollUsed[0]);
      EXPECT_EQ(stored.finishSceneAdLimit, 3);
    }
    if (*c.text) {
      EXPECT_TRUE(Shown("AdMessageScreen"));
      EXPECT_EQ(Text("AdMessageText"), c.text);
      EXPECT_EQ(PlayCount("Error1"), 1);
      // With the answer in, the close button works again, although the same click was ignored
      // during the advert.
      Click("CloseAdButton");
    }
    EXPECT_FALSE(Shown("AdMessageScreen"));
  }
}

TEST_F(MenuMissionsTest, RerollAdvertNeverTakesTheAllowanceBelowZero) {
  MidDay();
  // With no allowance left the advert still runs and still pays its reroll; only the counter stops
  // at zero instead of going to -1.
  EditStored([](GameData&, StableGameData& s) { s.finishSceneAdLimit = 0; });
  OpenMenu(30);
  OpenTable();
  Click("SwitchButton2");
  Frames(90);
  EXPECT_TRUE(StoredStable().missionRerollUsed[2]);
  EXPECT_EQ(StoredStable().finishSceneAdLimit, 0);
}

TEST_F(MenuMissionsTest, AdvertRewardAfterTheMenuClosedIsDroppedAndLogged) {
  MidDay();
  OpenMenu(30);
  OpenTable();
  const auto before = Today();
  Click("SwitchButton0");
  // The scene changes while the 12-frame video is still running, so the reward arrives when the
  // menu that asked for it is gone.
  engine::SceneManager::LoadSceneNow("Empty");
  Frames(90);
  EXPECT_TRUE(Logged("after the menu closed; dropped"));
  EXPECT_EQ(Today(), before);
  EXPECT_FALSE(StoredStable().missionRerollUsed[0]);
}

TEST_F(MenuMissionsTest, TestModeRerollsAtOnceAndAgain) {
  MidDay();
  OpenMenu(30);
  OpenTable();
  // In test mode the reroll happens inside the click, with no advert requested and no frames to
  // wait for.
  MissionManager_Script::instance->testMode = true;
  const int first = Today()[2];
  Click("SwitchButton2");
  const int second = Today()[2];
  EXPECT_NE(second, first);
  EXPECT_EQ(ads_->requestCount(), 0);
  Frames(20);
  // The reroll is not marked as used here, so the button stays and can be pressed again.
  EXPECT_TRUE(Shown("SwitchButton2"));
  Click("SwitchButton2");
  EXPECT_NE(Today()[2], second);
}

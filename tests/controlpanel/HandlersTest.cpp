// The panel's buttons: what each one changes, wired through the screen data, and that with the
// developer tools off none of them changes anything.
#include <functional>

#include "PanelTestSupport.h"
#include "core/MissionManager_Script.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/text/NumberText.h"

namespace {

// ColorOf answers a fully transparent black for a missing object or one without an Image, so a
// renamed button cannot match any of these three by accident.
const engine::Color kGreen{0.30f, 0.85f, 0.39f, 1};
const engine::Color kRed{0.91f, 0.27f, 0.24f, 1};
const engine::Color kWhite{1, 1, 1, 1};

// Signed seconds from the device clock's present to t: positive while t lies ahead, negative once
// it has passed.
double Seconds(const engine::DateTime& t) {
  return t.TotalSecondsSince(engine::DeviceClock::Now());
}

}  // namespace

TEST_F(PanelTest, OpensWithTheRecordsShown) {
  // The values go into the save file, not into Data(), because OpenPanel opens the scene on the
  // stored records.
  EditStored([](GameData& d, StableGameData& s) {
    d.totalCoin = 120;
    d.totalGem = 7;
    d.totalCharacterToken = 3;
    d.playingTime = 95;
    d.gameSessions = 6;
    d.testMode = true;
    s.dailyEventTimeMinute = 5;
    s.chaseingBallsSpeedIncrease = 0.25f;
  });
  OpenPanel();
  EXPECT_EQ(Text("CoinsText"), "120");
  EXPECT_EQ(Text("GemsText"), "7");
  EXPECT_EQ(Text("TokensText"), "3");
  EXPECT_EQ(Text("PlayingTimeText"), "PLAYING TIME: 95");
  EXPECT_EQ(Text("SessionsText"), "SESSIONS: 6");
  EXPECT_EQ(Text("TestModeButtonText"), "فعال");
  EXPECT_EQ(Find("TestModeButton")->GetComponent<engine::Image>()->sprite, "TestModeOn");
  // Only the minute was edited above. Hour 24 and second 0 are first-run values, as are the chase
  // speed and the tuning values below.
  EXPECT_EQ(Text("EventHourText"), "24");
  EXPECT_EQ(Text("EventMinuteText"), "5");
  EXPECT_EQ(Text("EventSecondText"), "0");
  EXPECT_EQ(Text("ChaseSpeedText"), "1.44");
  EXPECT_EQ(Text("ChaseIncreaseText"), "0.25");
  EXPECT_EQ(Text("yellowCardLimitText"), "2");
  EXPECT_EQ(Text("dashMeterMaxText"), "18");
  EXPECT_EQ(Text("speedIncreaseAmountText"), "1.6");
  // An entry field opens on the keep text "0", not on the current value, which has its own label
  // named after the field with "Text" added.
  EXPECT_EQ(FieldText("laneSwitchSpeed"), "0");
  // A new player: tutorial not passed (red), onboarding on (green), full swipe off (red),
  // snowy and bear difficulty 1.
  EXPECT_EQ(ColorOf("TutorialButton"), kRed);
  EXPECT_EQ(ColorOf("OnboardingButton"), kGreen);
  EXPECT_EQ(ColorOf("FullSwipeButton"), kRed);
  EXPECT_EQ(ColorOf("SnowyDiffButton0"), kGreen);
  EXPECT_EQ(ColorOf("SnowyDiffButton1"), kWhite);
  EXPECT_EQ(ColorOf("BearDiffButton0"), kGreen);
  EXPECT_EQ(ColorOf("TimedBearButton"), kGreen);
  EXPECT_FALSE(Panel()->blocker.get()->activeSelf());
}

TEST_F(PanelTest, EachButtonChangesItsValueAndTheSaveButtonStoresIt) {
  struct Case {
    const char* button;
    // One reader serves both the current and the stored records. Its result widens to double, so a
    // bool reads as 0 or 1 and a switch shows up as a change of 1 or -1.
    std::function<double(const GameData&, const StableGameData&)> read;
    double change;  // after one press
  };
  // The signs and sizes depend on the first-run values: onboarding starts on, so its press gives
  // -1, while the tutorial flag starts off and gives 1. Difficulty is held from 0, so
  // SnowyDiffButton2 goes from 0 to 2.
  const Case cases[] = {
      {"FreeCoinButton", [](auto& d, auto&) { return d.totalCoin; }, 635},
      {"FreeGemButton", [](auto& d, auto&) { return d.totalGem; }, 5},
      {"FreeCTButton", [](auto& d, auto&) { return d.totalCharacterToken; }, 10},
      {"FreeVIPButton", [](auto& d, auto&) { return d.vipCharacterToken; }, 1},
      {"ChaseSpeedUpButton", [](auto&, auto& s) { return s.chasingDangerSpeed; }, 0.1},
      {"ChaseSpeedDownButton", [](auto&, auto& s) { return s.chasingDangerSpeed; }, -0.1},
      {"ChaseIncreaseUpButton", [](auto&, auto& s) { return s.chaseingBallsSpeedIncrease; }, 0.05},
      {"ChaseIncreaseDownButton", [](auto&, auto& s) { return s.chaseingBallsSpeedIncrease; },
       -0.05},
      {"JumpPauseUpButton", [](auto&, auto& s) { return s.jumpPauseDuration; }, 0.001},
      {"JumpPauseDownButton", [](auto&, auto& s) { return s.jumpPauseDuration; }, -0.001},
      {"EventMinuteButton", [](auto&, auto& s) { return s.dailyEventTimeMinute; }, 1},
      {"EventSecondButton", [](auto&, auto& s) { return s.dailyEventTimeSecond; }, 10},
      {"TestModeButton", [](auto& d, auto&) { return d.testMode; }, 1},
      {"TutorialButton", [](auto& d, auto&) { return d.tutorialPassed; }, 1},
      {"OnboardingButton", [](auto& d, auto&) { return d.onboarding; }, -1},
      {"FullSwipeButton", [](auto&, auto& s) { return s.fullSwipeControl; }, 1},
      {"SnowyTestButton", [](auto& d, auto&) { return d.snowyTest; }, 1},
      {"TimedBearButton", [](auto& d, auto&) { return d.timedBear; }, -1},
      {"SnowyDiffButton2", [](auto& d, auto&) { return d.snowyDiffLevel; }, 2},
      {"BearDiffButton1", [](auto& d, auto&) { return d.bearDiffLevel; }, 1},
      {"PlantedKickTries10", [](auto& d, auto&) { return d.plantedKickTrieMax; }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Reopening reloads the stored records, which still hold what earlier rows saved. That is why
    // the value before the press is read afresh for each row: the chase speed goes from 1.44 to
    // 1.54 in one row and back in the next.
    OpenPanel();
    const double before = c.read(Data(), Data2());
    Click(c.button);
    // The tolerance absorbs float rounding and is still a hundred times smaller than the finest
    // step, the 0.001 of the jump pause.
    EXPECT_NEAR(c.read(Data(), Data2()), before + c.change, 1e-5);
    EXPECT_NEAR(c.read(Stored(), StoredStable()), before, 1e-5) << "not saved by the press";
    Click("SaveButton");
    EXPECT_NEAR(c.read(Stored(), StoredStable()), before + c.change, 1e-5);
  }
}

TEST_F(PanelTest, StepsWrapAndClampAsTheyShould) {
  OpenPanel();
  // Values are written straight into the current record to start near a limit. The hour runs from
  // 0 to 24 inclusive, so 24 is a value of its own and only the press after it wraps to 0.
  Data2().dailyEventTimeHour = 22;
  std::vector<int> hours;
  for (int i = 0; i < 3; ++i) {
    Click("EventHourButton");
    hours.push_back(Data2().dailyEventTimeHour);
  }
  EXPECT_EQ(hours, (std::vector<int>{23, 24, 0}));
  EXPECT_EQ(Text("EventHourText"), "0");
  std::vector<int> seconds;
  // Seconds go by tens from the first-run 0. The sixth press would make 60 and gives 0 instead.
  for (int i = 0; i < 6; ++i) {
    Click("EventSecondButton");
    seconds.push_back(Data2().dailyEventTimeSecond);
  }
  EXPECT_EQ(seconds, (std::vector<int>{10, 20, 30, 40, 50, 0}));
  // Two presses cover both sides of the wrap: 58 to 59, then 59 to 0.
  Data2().dailyEventTimeMinute = 58;
  Click("EventMinuteButton");
  Click("EventMinuteButton");
  EXPECT_EQ(Data2().dailyEventTimeMinute, 0);

  // Half a step below the ceiling: 0.0995 + 0.001 would be 0.1005, which is held at 0.1. The lower
  // end works alike, where 0.0005 - 0.001 would go negative and is held at 0.
  Data2().jumpPauseDuration = 0.0995f;
  Click("JumpPauseUpButton");
  EXPECT_FLOAT_EQ(Data2().jumpPauseDuration, 0.1f);
  Data2().jumpPauseDuration = 0.0005f;
  Click("JumpPauseDownButton");
  EXPECT_FLOAT_EQ(Data2().jumpPauseDuration, 0);
  EXPECT_TRUE(Logged("Jump Pause: 0"));

  // One VIP token at most: the second press only refuses.
  Click("FreeVIPButton");
  Click("FreeVIPButton");
  EXPECT_EQ(Data().vipCharacterToken, 1);
  // Sounds are counted from OpenPanel on, so these totals also show that the clock and jump pause
  // presses above played neither sound.
  EXPECT_EQ(PlayCount("Upgrade1"), 1);
  EXPECT_EQ(PlayCount("Error1"), 1);

  // The chosen difficulty button green, the others white.
  Click("SnowyDiffButton1");
  EXPECT_EQ(ColorOf("SnowyDiffButton0"), kWhite);
  EXPECT_EQ(ColorOf("SnowyDiffButton1"), kGreen);
  // The log counts difficulties from 1: button 1 is reported as 2, and the untouched bear level 0
  // as 1.
  EXPECT_TRUE(Logged("Snowy Difficulty: 2   Bear Difficulty: 1"));
  Click("TutorialButton");
  EXPECT_EQ(ColorOf("TutorialButton"), kGreen);
  EXPECT_TRUE(Logged("Tutorial Status: True"));
  Click("TestModeButton");
  EXPECT_EQ(Text("TestModeButtonText"), "فعال");
  // Out-of-table parameters change nothing.
  const engine::Json before = CurrentJson();
  // The handlers are called directly to pass values outside their tables. Diff covers both
  // records, so a stray write to another saved member would show as well.
  Panel()->ChasingDangerSpeedButton(2);
  Panel()->DangerIncreaseRate(7);
  Panel()->SnowyDiffLvlSwitch(3);
  Panel()->BearDiffLvlSwitch(-1);
  Panel()->PlantedKickTries(-4);
  EXPECT_EQ(Diff(CurrentJson(), before), "");
}

TEST_F(PanelTest, ClockPushesAndTheCountdown) {
  OpenPanel();
  Click("ResetDailyEventButton");
  EXPECT_NEAR(Seconds(Data().dailyEventClock), 15, 0.01);
  Click("BypassMatchEventButton");
  EXPECT_NEAR(Seconds(Data().matchEventNewRoundTime), 10, 0.01);
  EXPECT_TRUE(Logged("Time left to new Match Event round: 00:00:10"));
  Click("FastforwardMissionsButton");
  EXPECT_NEAR(Seconds(Data2().missionsTimer), 10, 0.01);

  // Without a report against the player the button only logs. The flag is then set by hand so that
  // the second press has a ban to shorten.
  Click("BanBypassButton");
  EXPECT_TRUE(Logged("Your are not banned"));
  Data().reported = true;
  Click("BanBypassButton");
  EXPECT_NEAR(Seconds(Data().banLiftTime), 10, 0.01);
  EXPECT_TRUE(Logged("Ban Lift Time: "));

  // Days dropped, hours first as read, no leading zeros; "0 : 0 : 0" once the clock has passed.
  Data().dailyEventClock = engine::DeviceClock::Now().AddSeconds(86400 + 3600 + 2 * 60 + 3.5);
  Frames(61);
  EXPECT_EQ(Text("DailyEventTimerText"), engine::ClockText(3600 + 2 * 60 + 2, {.separator = " : "}));
  Data().dailyEventClock = engine::DeviceClock::Now().AddSeconds(-5);
  Frames(60);
  EXPECT_EQ(Text("DailyEventTimerText"), "0 : 0 : 0");
}

TEST_F(PanelTest, MissionButtonsReachTheTracker) {
  OpenPanel();
  MissionManager_Script* tracker = MissionManager_Script::instance;
  ASSERT_NE(tracker, nullptr);
  // The flag sits on the tracker and not in the records, so the old value is remembered here and
  // the press must invert it, whatever it was.
  const bool was = tracker->testMode;
  Click("MissionsTestModeButton");
  EXPECT_EQ(tracker->testMode, !was);
  // Both marks of one mission are set first, so that the reset has something to clear in each
  // array.
  Data2().alreadySelected[4] = true;
  Data2().activeMission[4] = true;
  Click("ResetMissionsButton");
  EXPECT_FALSE(Data2().alreadySelected[4]);
  EXPECT_FALSE(Data2().activeMission[4]);
}

TEST_F(PanelTest, ResetsAndLeaving) {
  OpenPanel();
  // The coins are there to show what the balancing reset spares, so it has to run before the full
  // reset, which sets them to 0.
  Click("FreeCoinButton");
  Data2().generalSpeedMax = 40;
  Data2().chasingDangerSpeed = 3;
  // A balancing value kept in the player record, while the two above are in the other one: the
  // balancing reset has to reach into both.
  Data().dashMeterMax = 50;
  Data2().coinsToAdd = 70;  // not a balancing value: kept by the balancing reset
  Click("ResetBalancingButton");
  EXPECT_FLOAT_EQ(Data2().generalSpeedMax, 19);
  EXPECT_FLOAT_EQ(Data2().chasingDangerSpeed, 1.44f);
  EXPECT_EQ(Data().dashMeterMax, 18);
  EXPECT_EQ(Data2().coinsToAdd, 70);
  EXPECT_EQ(Data().totalCoin, 635);
  EXPECT_EQ(Text("generalSpeedMaxText"), "19");

  // The whole player record back to first-run values, stored at once.
  Click("ResetButton");
  EXPECT_EQ(Data().totalCoin, 0);
  EXPECT_EQ(Stored().totalCoin, 0);
  EXPECT_EQ(Text("CoinsText"), "0");
  EXPECT_TRUE(Data2().developerTools) << "the panel stays open after a reset";

  // Leaving saves (canSave is on in the shipped data) and opens the named scene.
  Click("FreeGemButton");
  Click("BackButton");
  EXPECT_EQ(Stored().totalGem, Data().totalGem);
  // The frame lets the requested scene change take effect before the scene name is read.
  Frames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
}

TEST_F(PanelTest, WithTheDeveloperToolsOffNothingChanges) {
  OpenPanel(false);
  EXPECT_TRUE(Find("Blocker")->activeInHierarchy());
  // Set before the snapshots: it gives the ban button something to act on, and the test's own edit
  // does not count as a difference.
  Data().reported = true;
  const engine::Json current = CurrentJson();
  const engine::Json stored = StoredJson();
  const bool missionsTest = MissionManager_Script::instance->testMode;
  // 9 is an acceptable entry for each of these fields, so an apply or save that got through would
  // have something to write. The keep text would hide it.
  for (const auto& s : {"ShortTimeInput", "LongTimeInput", "yellowCardLimit", "generalSpeedMax"})
    Type(s, "9");

  // The blocker takes every tap; behind it, every button the screen data wires to a handler,
  // its handler called directly, and every handler called with each parameter it takes.
  const engine::Json doc = engine::data::Load("controlpanel/control_panel.json");
  int pressed = 0;
  // The buttons come from the screen data itself, so one added there later is checked without
  // touching this test.
  for (const engine::Json& e : engine::data::Child(doc, "elements")) {
    const std::string call = engine::data::Str(e, "call", "");
    const std::string name = engine::data::Str(e, "name", "");
    if (call.empty() || call == "LeaveLocked") continue;
    // Two separate barriers are checked: the tap is stopped by the blocker, and the handler,
    // called past the blocker, has to refuse on its own.
    EXPECT_EQ(TapBlocker(name), "covered by \"Blocker\"") << name;
    CallHandler(name);
    ++pressed;
  }
  // A floor on the count, so that an empty or misread element list cannot let the loop pass
  // without pressing anything.
  EXPECT_GE(pressed, 40);
  ControlPanel_Script* p = Panel();
  for (int arg : {0, 1, 2}) {
    p->ChasingDangerSpeedButton(arg);
    p->DangerIncreaseRate(arg);
    p->ChangeJumpPauseDuration(arg);
    p->TimeControlButton(arg);
    p->SnowyDiffLvlSwitch(arg);
    p->BearDiffLvlSwitch(arg);
    // The other handlers get 0 to 2, this one 1 to 3.
    p->PlantedKickTries(arg + 1);
  }
  // Effects that only land on a later frame, such as a scene change, get the chance to show before
  // the comparison.
  Frames(2);
  EXPECT_EQ(Diff(CurrentJson(), current), "");
  EXPECT_EQ(Diff(StoredJson(), stored), "");
  // Compared separately because the records' JSON does not include the tracker's own flag.
  EXPECT_EQ(MissionManager_Script::instance->testMode, missionsTest);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "ControlPanelScene");
  EXPECT_TRUE(Logged("Developer tools are off: FreeCoin refused"));
  EXPECT_EQ(PlayCount("Upgrade1"), 0);

  // The blocker's own button leads back to the menu without saving.
  Click("BlockerBackButton");
  Frames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
  EXPECT_EQ(StoredJson()["Data"]["totalCoin"], stored["Data"]["totalCoin"]);
}

TEST_F(PanelTest, CanSaveOffKeepsTheSaveFileAsItWas) {
  OpenPanel();
  Panel()->canSave = false;
  const engine::Json stored = StoredJson();
  // An unsaved change must be pending, or a save that went through would leave the file looking
  // the same.
  Click("FreeCoinButton");
  Click("SaveButton");
  // Leaving is the other path that saves, so it is tried with canSave off too. The unknown scene
  // name is logged.
  Panel()->GoToSceneButton("NoSuchScene");
  EXPECT_EQ(Diff(StoredJson(), stored), "");
  EXPECT_TRUE(Logged("Scene \"NoSuchScene\" is not in this build"));
}

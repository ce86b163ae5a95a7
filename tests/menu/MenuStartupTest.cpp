// The main menu's opening: the start-up sequence for a new and a returning player, the
// onboarding gates, the board-prize screen, the goal-festival bar and the ban notice.
#include "MenuTestSupport.h"
#include "core/GameTimer_Script.h"
#include "engine/platform/Prefs.h"
#include "events/EventsManager_Script.h"
#include "engine/text/NumberText.h"

namespace {

const std::vector<std::string> kStartupOrder = {"HideCharacterTemplate",
                                                "LoadRecords",
                                                "UpdateProfilePics",
                                                "PurgeReportList",
                                                "MissionsRelatedStuff",
                                                "StoreScroll",
                                                "CloudSaveButton",
                                                "Analytics",
                                                "CheckForUpdates",
                                                "ShowNewVersionInfo",
                                                "AchievementsAndBanLift",
                                                "CheckForLeaderboardPrizes",
                                                "ConflictingProfile",
                                                "GameNotRunning",
                                                "SnowyLandAvailability",
                                                "CheckCurrenciesToAdd",
                                                "MusicManager",
                                                "BanLiftSafety",
                                                "SetSelectedCharacter",
                                                "ScoreLastChance",
                                                "TurnFloor",
                                                "CheckGoalFestivalAvailability",
                                                "CheckOnboardingStatus",
                                                "BlockingInteraction",
                                                "CheckDailyEventStatus",
                                                "MissionTrackerFlags",
                                                "SetupSelectedEvent",
                                                "UpdateAlerts",
                                                "PulsingAlertSigns",
                                                "UpdateGoalFestBar",
                                                "OnboardingGates",
                                                "DevToolsMethod",
                                                "TokenCounters",
                                                "MailButton",
                                                "SpecialMessage",
                                                "BanNotice"};

const char* const kGatedButtons[] = {"DailyEventButton", "MatchEventButton",  "GoalFestEventButton",
                                     "ShopButton",       "UpgradeMenuButton", "PlantedKickButton",
                                     "CharacterButton",  "LeaderboardButton", "MissionsButton"};

}  // namespace

TEST_F(MenuTest, NewPlayerStartsBehindTheGatesWithTheWhatsNewScreen) {
  // In memory the record says otherwise: the menu must work on what is stored.
  Data().tutorialPassed = true;
  Data().onboarding = false;
  OpenMenu();
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Menu()->startupTrace(), kStartupOrder);

  for (const char* b : kGatedButtons) EXPECT_FALSE(Shown(b)) << b;
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_FALSE(Shown("MailButton"));
  // No daily round before 45 s of play, even with the per-frame check.
  Frames(5);
  EXPECT_FALSE(Data().dailyEventStarted);
  EXPECT_EQ(Data().activeEventName, std::optional<std::string>("Daily"));
  // What's new, once per save.
  EXPECT_TRUE(Shown("NewVersionScreen"));
  EXPECT_TRUE(Data2().updateNo2Introduced);
  EXPECT_EQ(DesignEvents(), std::vector<std::string>{"GameUpdate:Version:1"});
  EXPECT_EQ(PlayCount("Button2"), 1);
  // Menu music once, at its volume; the run's anthem stopped.
  ASSERT_EQ(PlayCount("Music1"), 1);
  for (const auto& e : engine::Audio::Recorded())
    if (e.kind == engine::SoundEvent::Kind::Play && e.name == "Music1") {
      EXPECT_FLOAT_EQ(e.volume, 0.12f);
    }
  EXPECT_TRUE(Data2().mainMenuMusic);
  // The figure of character 0 in skin A stands where the hidden template was.
  ASSERT_NE(Menu()->theCharacter.get(), nullptr);
  EXPECT_EQ(Menu()->theCharacter->name, "CharacterA_0(Clone)");
  EXPECT_NE(Menu()->charAnim.get(), nullptr);
  EXPECT_FALSE(Shown("CharacterTemplate"));
  // The profile button waits for the tutorial; the leaderboards for a first run.
  Frames(10);
  EXPECT_FALSE(Shown("ProfileButton"));
  EXPECT_FALSE(Shown("LeaderboardsTopButton"));
}

TEST_F(MenuTest, ReturningPlayerSeesEveryButtonAndTheRoundStartsBeforeItsTarget) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.gameIsRunning = true;
    d.scoreLastChance = true;
    d.adToken = 4;
    d.totalCharacterToken = 9;
    d.characterID = 2;
    d.skinID = 2;
    s.storeScorll = 2;
    s.specialmessage = "پیام ویژه";
    s.mainMenuMusic = true;  // came straight back: the menu music still plays
  });
  engine::Time::timeScale = 0.3f;
  OpenMenu();
  EXPECT_EQ(Menu()->startupTrace(), kStartupOrder);
  for (const char* b : kGatedButtons) EXPECT_TRUE(Shown(b)) << b;
  EXPECT_TRUE(Shown("MailButton"));
  EXPECT_FALSE(Shown("NewVersionScreen"));
  EXPECT_EQ(PlayCount("Music1"), 0);
  EXPECT_FALSE(Data().gameIsRunning);
  EXPECT_FALSE(Data().scoreLastChance);
  EXPECT_EQ(Data2().storeScorll, 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(Text("AdTokenCounter"), "4");
  EXPECT_EQ(Text("CharacterTokenCounter"), "9");
  EXPECT_EQ(Text("SpecialMessage"), "پیام ویژه");
  EXPECT_EQ(Menu()->theCharacter->name, "CharacterC_2(Clone)");
  // The round was started (step 25) before the event was set up from it (step 27): the next
  // run's target belongs to the round that now runs.
  EXPECT_TRUE(Data().dailyEventStarted);
  EXPECT_GT(Data().dailyEventLevelsScore[9], 0);
  Frames(10);
  EXPECT_TRUE(Shown("ProfileButton"));
  EXPECT_TRUE(Shown("LeaderboardsTopButton"));
}

TEST_F(MenuTest, TouchBlockerSwallowsTapsForTheFirstSixTenthsOfASecond) {
  EditStored(ReturningPlayer);
  OpenMenu();
  EXPECT_TRUE(Shown("TouchBlocker"));
  Frames(35);  // 0.6 s is frame 36
  EXPECT_TRUE(Shown("TouchBlocker"));
  Frames(2);
  EXPECT_FALSE(Shown("TouchBlocker"));
}

TEST_F(MenuTest, OnboardingGatesFollowTutorialPlayTimeGoalsAndSessions) {
  struct Case {
    const char* what;
    bool onboarding, tutorialPassed, conflict;
    int playingTime, totalGoals, gameSessions;
    bool daily, match, festival, plantedKick, shop, missions;
  };
  const Case cases[] = {
      {"new player", true, false, false, 0, 0, 0, false, false, false, false, false, false},
      {"tutorial done, first minute", true, true, false, 44, 0, 1, false, false, false, false, true,
       true},
      {"45 s of play opens the daily event", true, true, false, 45, 0, 1, true, false, false, false,
       true, true},
      {"two goals and two sessions open the festival", true, true, false, 60, 2, 2, true, false,
       true, false, true, true},
      {"match waits for a fifth session", true, true, false, 60, 3, 4, true, false, true, true,
       true, true},
      {"everything open", true, true, false, 60, 3, 5, true, true, true, true, true, true},
      {"conflict hides the missions", true, true, true, 60, 3, 5, true, true, true, true, true,
       false},
      {"past the onboarding nothing is gated", false, false, true, 0, 0, 0, true, true, true, true,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditStored([&](GameData& d, StableGameData& s) {
      d.onboarding = c.onboarding;
      d.tutorialPassed = c.tutorialPassed;
      d.conflictingFiles = c.conflict;
      d.playingTime = c.playingTime;
      d.totalGoals = c.totalGoals;
      d.gameSessions = c.gameSessions;
      s.updateNo2Introduced = true;
    });
    OpenMenu();
    EXPECT_EQ(Shown("DailyEventButton"), c.daily);
    EXPECT_EQ(Shown("MatchEventButton"), c.match);
    EXPECT_EQ(Shown("GoalFestEventButton"), c.festival);
    EXPECT_EQ(Shown("PlantedKickButton"), c.plantedKick);
    EXPECT_EQ(Shown("ShopButton"), c.shop);
    EXPECT_EQ(Shown("MissionsButton"), c.missions);
    EXPECT_TRUE(Shown("PlayButton"));
    // The daily round waits behind the same gate.
    EXPECT_EQ(Data().dailyEventStarted, !c.onboarding || c.playingTime > 44);
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

TEST_F(MenuTest, BoardPrizesAnnounceOnlyThePrizedBoardsInTurn) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.dailyGoalPrize[1] = 1;
    d.weeklyMetersPrize[0] = 1;
  });
  OpenMenu();
  EXPECT_EQ(PlayCount("Victory3"), 1);
  EXPECT_TRUE(Shown("LbPrizeScreen"));
  EXPECT_EQ(Text("LeaderboardButtonAlertNumber"), "2");
  EXPECT_TRUE(Shown("LeaderboardButtonAlert"));
  auto scale = [](int i) {
    return Find("LbPrizeElement" + std::to_string(i))->transform().localScale.x;
  };
  auto closing = [] { return Find("LbPrizeCloseElement")->transform().localScale.x; };
  auto y = [](int i) {
    return Find("LbPrizeElement" + std::to_string(i))->transform().localPosition.y;
  };
  // The two prized boards stand one under the other from the top: weekly meters takes the
  // second row's place, not its own fourth one.
  EXPECT_GT(y(0), y(3));
  EXPECT_FLOAT_EQ(y(3), y(1));
  // Elements start at 0.7 s (daily goals) and 1.0 s (weekly meters), the closing one at 1.4 s;
  // the menu opened in frame 1.
  int frame = 1;
  auto runTo = [&frame](int f) {
    Frames(f - frame);
    frame = f;
  };
  runTo(41);
  EXPECT_EQ(scale(0), 0);
  runTo(46);
  EXPECT_GT(scale(0), 0);
  EXPECT_EQ(scale(3), 0);
  runTo(59);
  EXPECT_EQ(scale(3), 0);
  runTo(64);
  EXPECT_GT(scale(3), 0);
  runTo(83);
  EXPECT_EQ(closing(), 0);
  runTo(88);
  EXPECT_GT(closing(), 0);
  runTo(150);
  EXPECT_EQ(scale(1), 0);
  EXPECT_EQ(scale(2), 0);
  EXPECT_FLOAT_EQ(scale(3), 1);

  Click("LbPrizeCloseElement");
  EXPECT_FALSE(Shown("LbPrizeScreen"));
}

TEST_F(MenuTest, NoBoardPrizeLeavesTheScreenAndBadgeHidden) {
  EditStored(ReturningPlayer);
  OpenMenu();
  EXPECT_FALSE(Shown("LbPrizeScreen"));
  EXPECT_FALSE(Shown("LeaderboardButtonAlert"));
  EXPECT_TRUE(Logged("No Leaderboard prize"));
}

TEST_F(MenuTest, GoalFestivalBarCompletesAStepAndEndsPartWayIntoTheNext) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    // A festival season runs (no season start resets the bar on opening).
    d.goalFestStarted = true;
    d.goalFestCanStart = d.goalFestFinished = false;
    d.goalFestSeason = 1;
    d.goalFestivalClock = engine::DeviceClock::Now().AddDays(5);
    d.goalFestAlertRewardsUnlocked = 3;  // step 3 needs 2, step 4 needs 3 (first-run table)
    d.goalFestAlertBarNextAmnt[3] = 3;
    d.goalFestAlertBarNextAmnt[4] = 4;
    d.goalFestAlerBarAmnt = 1;  // 2 short
    d.goalFestMainMenuGoalCounter = 5;
  });
  OpenMenu();
  EXPECT_EQ(Text("GoalsNumberText"), engine::SignedText(5, true));
  Frames(600);
  GameData stored = Stored();
  EXPECT_EQ(stored.goalFestAlertRewardsUnlocked, 4);
  EXPECT_EQ(stored.goalFestAlerBarAmnt, 3);
  EXPECT_EQ(stored.goalFestAlertBarMaxAmnt, 4);
  EXPECT_EQ(stored.goalFestAlerts, 1);
  EXPECT_EQ(stored.goalFestMainMenuGoalCounter, 0);
  EXPECT_FLOAT_EQ(Menu()->goalFestBar->fillAmount, 0.75f);
  EXPECT_EQ(Text("GoalFestEventButtonAlertNumber"), "1");
  EXPECT_EQ(PlayCount("Pop1"), 5 + 1);  // five from the bar, one from the profile editor's start
  EXPECT_EQ(PlayCount("DoublePop"), 1);
  EXPECT_FALSE(Shown("GoalsNumberText"));
}

TEST_F(MenuTest, GoalFestivalLastStepDropsTheRestAndLeavingMidFillKeepsTheStep) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    // A festival season runs (no season start resets the bar on opening).
    d.goalFestStarted = true;
    d.goalFestCanStart = d.goalFestFinished = false;
    d.goalFestSeason = 1;
    d.goalFestivalClock = engine::DeviceClock::Now().AddDays(5);
    d.goalFestAlertRewardsUnlocked = 29;
    d.goalFestAlerBarAmnt = 0;
    d.goalFestMainMenuGoalCounter = 9;  // the last step needs 4
  });
  OpenMenu();
  // Leave while the last goal of the step is filling: the step is already booked.
  int frames = 0;
  while (Stored().goalFestAlertRewardsUnlocked < 30 && frames < 600) {
    Frames(1);
    ++frames;
  }
  ASSERT_LT(frames, 600);
  Click("ShopButton");  // saves; the shop is not in this build, so the menu stays
  GameData stored = Stored();
  EXPECT_EQ(stored.goalFestAlertRewardsUnlocked, 30);
  EXPECT_EQ(stored.goalFestAlerts, 1);
  EXPECT_EQ(stored.goalFestAlerBarAmnt, 0);
  Frames(300);
  stored = Stored();
  EXPECT_EQ(stored.goalFestAlertRewardsUnlocked, 30);
  EXPECT_EQ(stored.goalFestMainMenuGoalCounter, 0);
  EXPECT_EQ(PlayCount("DoublePop"), 1);

  // Next visit: no plus label, nothing more to count.
  engine::Audio::ClearRecorded();
  OpenMenu(200);
  EXPECT_FALSE(Shown("GoalsNumberText"));
  EXPECT_EQ(PlayCount("Pop1"), 1);  // the profile editor's, when the menu starts
  EXPECT_EQ(Stored().goalFestAlertRewardsUnlocked, 30);
}

TEST_F(MenuTest, BanNoticeShowsOncePerLaunchAndTheLabelCountsDown) {
  const engine::DateTime lift = engine::DeviceClock::UtcNow().AddDays(2).AddHours(3).AddMinutes(30);
  EditStored([&](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.reported = true;
    d.banLiftTime = lift;
  });
  OpenMenu();
  EXPECT_TRUE(Shown("BanNotice"));
  Frames(61);
  EXPECT_EQ(Text("BanTimer"), "رفع محدودیت: 2 روز و 3ساعت و 29دقیقه");
  Click("BanNoticeButton");
  EXPECT_FALSE(Shown("BanNotice"));
  EXPECT_TRUE(StoredStable().banNoticed);
  OpenMenu();
  EXPECT_FALSE(Shown("BanNotice"));
}

TEST_F(MenuTest, PurgeAndBanLiftSafetyWaitForTheServerTime) {
  const engine::DateTime server =
      engine::DateTime::FromParts(2026, 3, 10, 6, 0, 0, 0, engine::DateTimeKind::Utc, 0);
  EditStored([&](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    s.reportedPlyers[0] = "PLAYERA";
    s.reportedPlyers[99] = "PLAYERB";
    s.purgeReportListTime = server.AddHours(-1);
    d.reported = true;
    d.banLiftTime = server.AddMinutes(-5);
  });
  engine::PlayerPrefs::SetInt("BanLiftSafety", 1);
  GameTimer_Script::CreateObject();
  Frames(1);
  OpenMenu();  // no server time yet: nothing happens
  EXPECT_EQ(Data2().reportedPlyers[0], std::optional<std::string>("PLAYERA"));
  EXPECT_TRUE(Data().reported);

  GameTimer_Script::instance->serverTime = server;
  GameTimer_Script::instance->serverTimeUpdated = true;
  OpenMenu();
  for (const auto& id : Data2().reportedPlyers) EXPECT_FALSE(id.has_value());
  EXPECT_EQ(Data2().purgeReportListTime, server.AddDays(7));
  EXPECT_FALSE(Data().reported);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BanLiftSafety", -1), 0);
}

TEST_F(MenuTest, UpdateScreenOpensOnceWithItsCloseButtonAfterFourSeconds) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.newVersionAvailable = true;
    d.newVersionDetails = "بهبود سرعت";
  });
  OpenMenu();
  EXPECT_TRUE(Shown("UpdateScreen"));
  EXPECT_EQ(Text("UpdateDetails"), "بهبود سرعت");
  EXPECT_EQ(Find("CloseUpdateScreenBtn")->transform().localScale.x, 0);
  const int editorPops = PlayCount("Pop1");  // the profile editor's, when the menu starts
  Frames(238);
  EXPECT_EQ(PlayCount("Pop1"), editorPops);
  Frames(4);
  EXPECT_EQ(PlayCount("Pop1"), editorPops + 1);
  Frames(30);
  EXPECT_FLOAT_EQ(Find("CloseUpdateScreenBtn")->transform().localScale.x, 1);
  Click("CloseUpdateScreenBtn");
  EXPECT_FALSE(Shown("UpdateScreen"));
  OpenMenu();
  EXPECT_FALSE(Shown("UpdateScreen"));  // announced once per launch
}

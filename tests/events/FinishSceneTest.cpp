// The results scene: the commit of the run handed over, the scores page's count-ups against the
// daily target, page navigation, leaving, and the goal milestones.
#include "core/FinishedRun.h"
#include "EventsTestSupport.h"
#include "engine/input/Input.h"
#include "events/FinishScene_Script.h"

namespace {

// What a run leaves in the records before it loads the results scene.
struct RunResult {
  int coins = 137;
  int goals = 2;
  // 5000 lies between the first two daily levels, 3500 and 7000, so a default run reaches exactly
  // one of them.
  int score = 5000;
  int bearGems = 0, bearTokens = 0, bearTickets = 0;
};

}  // namespace

// Each test edits the stored records, calls FinishRun to write a run's results and open the scene,
// then steps frames and compares the stored and live data with before_.
class FinishSceneTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // A round runs, as the menu left it before the run.
    OpenMenu();
    engine::SceneManager::LoadSceneNow("Empty");
  }
  void TearDown() override {
    EventsTest::TearDown();
  }

  // Hands `run` over as the run does and opens the results scene.
  void FinishRun(const RunResult& run, bool handOver = true) {
    // The bear rewards are written twice. The commit pays and clears the Reward fields, while the
    // ToAdd fields stay behind.
    EditStored([&](GameData& d, StableGameData& s) {
      d.currentRunScore = run.score;
      s.collectedCoin = run.coins;
      s.currentRunGoals = run.goals;
      s.bearGemReward = run.bearGems;
      s.bearTokenReward = run.bearTokens;
      s.bearTicketReward = run.bearTickets;
      s.gemsToAdd = run.bearGems;
      s.characterTokenToAdd = run.bearTokens;
      s.ticketToAdd = run.bearTickets;
    });
    // The snapshot is taken after the run's results are written and before the scene loads, so a
    // difference from it is the work of the scene and not of the setup.
    before_ = Stored();
    // The hand-over must be set before the load, since the scene commits a run only when it gets
    // one.
    if (handOver) engine::SceneManager::SetNextHandOver(FinishedRun::FromRecords());
    engine::SceneManager::LoadSceneNow("FinishScene");
    Frames(1);
  }

  static FinishScene_Script* Scene() {
    return engine::World::Get().FindObjectOfType<FinishScene_Script>();
  }
  static std::string Text(int index) {
    FinishScene_Script* f = Scene();
    // A missing scene or text gives a string that no expected number equals, so the check fails
    // instead of reading through null.
    return f && f->scoresPageTexts[index] ? f->scoresPageTexts[index]->text() : "<none>";
  }
  // Runs frames until the next-page button accepts a press (at most `limit`).
  static int UntilButton(int limit = 2000) {
    int n = 0;
    while (!Scene()->canPressButton && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }

  GameData before_;
};

TEST_F(FinishSceneTest, CommitMovesTheRunIntoTheTotalsOnce) {
  EditStored([](GameData& d, StableGameData&) {
    d.selectedChID = 3;
    // Set to true beforehand, so the check below can see that scored goals reset it.
    d.achievementsUpdated = true;
  });
  FinishRun({});
  GameData stored = Stored();
  // The last amounts keep the totals from before the commit, which gives the menu a start for its
  // count-up.
  EXPECT_EQ(stored.lastCoinAmount, before_.totalCoin);
  EXPECT_EQ(stored.lastGemAmount, before_.totalGem);
  EXPECT_EQ(stored.totalCoin, before_.totalCoin + 137);
  EXPECT_EQ(stored.totalGoals, before_.totalGoals + 2);
  EXPECT_EQ(stored.charactersGoals[3], before_.charactersGoals[3] + 2);
  EXPECT_EQ(stored.dailyGoal, before_.dailyGoal + 2);
  EXPECT_FALSE(stored.achievementsUpdated);
  EXPECT_EQ(stored.dailyEventTotalScore, 5000);
  EXPECT_TRUE(stored.dailyEventLevelCompleted[0]);   // 3500
  EXPECT_FALSE(stored.dailyEventLevelCompleted[1]);  // 7000
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:137:Grind:CoinPickup"), 1);
  EXPECT_EQ(CountAnalytics("resource:Source:Goal:2:Grind:ScoringGoal"), 1);
  EXPECT_EQ(Data2().coinsToAdd, 137);
  EXPECT_EQ(Scene()->currencies[0]->text(), std::to_string(before_.totalCoin + 137));
  EXPECT_TRUE(Logged("Daily goals: " + std::to_string(before_.dailyGoal)));

  // The developer key R reloads the scene: the same results are shown, nothing is added again.
  Data2().developerTools = true;
  engine::Input::QueueKey(engine::KeyCode::R, true);
  Frames(2);
  engine::Input::QueueKey(engine::KeyCode::R, false);
  Frames(2);
  stored = Stored();
  EXPECT_EQ(stored.totalCoin, before_.totalCoin + 137);
  EXPECT_EQ(stored.totalGoals, before_.totalGoals + 2);
  EXPECT_EQ(stored.dailyGoal, before_.dailyGoal + 2);
  EXPECT_EQ(stored.dailyEventTotalScore, 5000);
  // This still holds the total from before the run. A second commit would have moved it up to the
  // new total, even if it had added no coins.
  EXPECT_EQ(stored.lastCoinAmount, before_.totalCoin);
  EXPECT_EQ(CountAnalytics("resource:Source:Coin:137:Grind:CoinPickup"), 1);
  EXPECT_EQ(Data2().coinsToAdd, 137);
}

TEST_F(FinishSceneTest, WithoutAHandOverNothingIsCommitted) {
  // The records hold the run's results here too, so the test shows that the hand-over starts the
  // commit and not the values lying in the records.
  FinishRun({}, /*handOver=*/false);
  const GameData stored = Stored();
  EXPECT_EQ(stored.totalCoin, before_.totalCoin);
  EXPECT_EQ(stored.totalGoals, before_.totalGoals);
  EXPECT_EQ(stored.dailyEventTotalScore, before_.dailyEventTotalScore);
  EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(FinishSceneTest, PolarBearRewardsArePaidWithTheCommit) {
  FinishRun({.bearGems = 2, .bearTokens = 5, .bearTickets = 1});
  // Stored at once: closing the app on this scene keeps them.
  const GameData stored = Stored();
  EXPECT_EQ(stored.totalGem, before_.totalGem + 2);
  EXPECT_EQ(stored.totalCharacterToken, before_.totalCharacterToken + 5);
  EXPECT_EQ(stored.plantedKickTicket, before_.plantedKickTicket + 1);
  EXPECT_EQ(stored.lastGemAmount, before_.totalGem);  // the menu counts the gems up from here
  const StableGameData stable = StoredStable();
  // The paid rewards are cleared in the same commit, so a later load finds nothing left to pay.
  EXPECT_EQ(stable.bearGemReward + stable.bearTokenReward + stable.bearTicketReward, 0);
  EXPECT_EQ(stable.gemsToAdd, 2);

  // Leaving pays nothing more.
  Scene()->GoToSceneButton();
  // gemsToAdd still reads 2 at this point, so a second payment on leaving would show up as 4 gems
  // instead of 2.
  EXPECT_EQ(Stored().totalGem, before_.totalGem + 2);
  EXPECT_EQ(Stored().totalCharacterToken, before_.totalCharacterToken + 5);
}

TEST_F(FinishSceneTest, GoalsOfTheSelectedCharacter) {
  struct Case {
    int selected;
    int goals;
    bool counted;
  };
  // Ids 1000, 60 and -1 get no character's count raised, yet their goals must still reach the
  // overall and daily totals. The last case scores no goals at all.
  for (const Case& c : {Case{0, 3, true}, Case{1000, 3, false}, Case{60, 3, false},
                        Case{-1, 3, false}, Case{4, 0, false}}) {
    SCOPED_TRACE(c.selected);
    EditStored([&](GameData& d, StableGameData&) {
      d.selectedChID = c.selected;
      d.achievementsUpdated = true;
    });
    FinishRun({.goals = c.goals});
    const GameData stored = Stored();
    // The differences are summed over the whole list, so a goal credited to some other entry is
    // noticed when none should be.
    int added = 0;
    for (size_t i = 0; i < stored.charactersGoals.size(); ++i)
      added += stored.charactersGoals[i] - before_.charactersGoals[i];
    EXPECT_EQ(added, c.counted ? c.goals : 0);
    EXPECT_EQ(stored.totalGoals, before_.totalGoals + c.goals);
    EXPECT_EQ(stored.dailyGoal, before_.dailyGoal + c.goals);
    // Only a run with goals resets the flag. With 0 goals it keeps the true set above.
    EXPECT_EQ(stored.achievementsUpdated, c.goals == 0);
  }
  // A run without goals still sends its resource event, with the amount 0. Only the last case has
  // that amount, hence one.
  EXPECT_EQ(CountAnalytics("resource:Source:Goal:0:Grind:ScoringGoal"), 1);
}

TEST_F(FinishSceneTest, RunScoreCountsForTheDailyRoundByItsState) {
  struct Case {
    const char* name;
    const char* eventName;
    bool started;
    bool lastChance;
    int total;        // the round's total after the commit
    bool levelsSet;   // level 1 recomputed as reached
  };
  // An ended round still takes the score into its total but leaves its levels alone, unless the
  // last chance is on. A match run touches neither.
  const Case cases[] = {
      {"running", "Daily", true, false, 5000, true},
      {"match run", "Match", true, false, 0, false},
      {"ended", "Daily", false, false, 5000, false},
      {"ended during the run", "Daily", false, true, 5000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditStored([&](GameData& d, StableGameData&) {
      d.activeEventName = std::string(c.eventName);
      d.dailyEventStarted = c.started;
      d.scoreLastChance = c.lastChance;
      d.dailyEventTotalScore = 0;
      // The records carry over from case to case, so a level reached in the first one would
      // otherwise still read true in the next.
      for (size_t i = 0; i < 10; ++i) d.dailyEventLevelCompleted[i] = false;
    });
    FinishRun({.score = 5000});
    const GameData stored = Stored();
    EXPECT_EQ(stored.dailyEventTotalScore, c.total);
    EXPECT_EQ(stored.dailyEventLevelCompleted[0], c.levelsSet);
  }
}

TEST_F(FinishSceneTest, ReachingEveryLevelCompletesTheRound) {
  // 35000 is enough for all ten levels at once, so a single commit has to set every flag and close
  // the round.
  FinishRun({.score = 35000});
  const GameData stored = Stored();
  EXPECT_TRUE(stored.dailyEventCompleted);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(stored.dailyEventLevelCompleted[i]);
  EXPECT_TRUE(Logged("--- DAILY EVENT COMPLETED ---"));
}

TEST_F(FinishSceneTest, CountUpsStepByAHundredthAndEndExact) {
  struct Case {
    int amount;
    int steps;  // frames of counting after the 0.5 s waits
  };
  // A hundredth of 12345 is 123 in whole numbers. A hundred such steps give 12300, so a 101st is
  // needed to land on the exact amount. A hundredth of 99 is below one, so it counts by ones in 99
  // steps.
  for (const Case& c : {Case{12345, 101}, Case{99, 99}, Case{0, 0}}) {
    SCOPED_TRACE(c.amount);
    FinishRun({.coins = c.amount, .goals = 0, .score = c.amount});
    // One frame to the page, 0.5 s to show it, 0.5 s before counting.
    Frames(1 + 30 + 30);
    // Zero has no midpoint to look at. For 12345, half of the 101 steps is 50, which puts the text
    // near 50 x 123 = 6150.
    if (c.steps > 1) {
      Frames(c.steps / 2);
      const int mid = std::stoi(Text(0));
      EXPECT_GT(mid, 0);
      EXPECT_LT(mid, c.amount);
    }
    // Half the steps have already run, so this leaves ample room for the count to finish and for
    // the clean-up after it.
    Frames(c.steps + 2);
    EXPECT_EQ(Text(0), std::to_string(c.amount));
    EXPECT_EQ(Text(4), std::to_string(c.amount));
    // The live run amounts are emptied once their count-up is over, also when there was nothing to
    // count.
    EXPECT_EQ(Data2().collectedCoin, 0);
    EXPECT_EQ(Data().currentRunScore, 0);
  }
}

TEST_F(FinishSceneTest, GoalsCountUpOneEveryFifthOfASecond) {
  FinishRun({.goals = 3});
  // The page's frame and its two half-second waits come first, then one frame that shows the first
  // goal.
  Frames(1 + 30 + 30 + 1);
  EXPECT_EQ(Text(1), "1");
  // 12 frames are a fifth of a second at 60 frames per second.
  Frames(12);
  EXPECT_EQ(Text(1), "2");
  Frames(12);
  EXPECT_EQ(Text(1), "3");
  // The text has reached 3 but the live count is not yet cleared. That follows one more interval
  // later, so the 13 frames below are the 12 of the interval and one to spare.
  EXPECT_EQ(Data2().currentRunGoals, 3);
  Frames(13);
  EXPECT_EQ(Data2().currentRunGoals, 0);
}

TEST_F(FinishSceneTest, ReachingTheTargetShowsTheRewardMessage) {
  EditStored([](GameData& d, StableGameData&) {
    d.noTargetScore = false;
    d.targetScore = 3500;
    // 1000 points are already there and the run brings 3000, so 4000 passes the target of 3500.
    // The round's total below is set to match, which makes the commit reach level 1 as well.
    d.activeEventCurrentScore = 1000;
    d.dailyEventTotalScore = 1000;
  });
  FinishRun({.score = 3000});
  FinishScene_Script* f = Scene();
  Frames(61 + 30);
  EXPECT_TRUE(f->scoreMeter->activeSelf());
  // The meter starts at 1000 / 3500, about 0.29, so a value above 0.3 proves that the count has
  // moved it. After 30 steps of 30 points it stands near 1900 / 3500, or 0.54.
  EXPECT_GT(f->scoreMeterImage->fillAmount, 0.3f);  // (v + 1000) / 3500 partway
  // With the 30 frames before, this covers the hundred steps of the count. What is left stops at 0
  // and the fill at 1, although the sum goes 500 past the target.
  Frames(80);
  EXPECT_EQ(Text(5), "0");
  EXPECT_FLOAT_EQ(f->scoreMeterImage->fillAmount, 1.0f);
  EXPECT_FALSE(f->scoreRewardMessage->activeSelf());
  Frames(25);  // 0.4 s later the message grows in
  EXPECT_TRUE(f->scoreRewardMessage->activeSelf());
  Frames(30);
  EXPECT_NEAR(f->scoreRewardMessage->transform().localScale.x, 1.15f, 0.02f);
  // Reaching the target empties the current score, so the 500 points above it are not kept here.
  EXPECT_EQ(Data().activeEventCurrentScore, 0);
  EXPECT_EQ(Data().currentRunScore, 0);
  EXPECT_TRUE(Data().dailyEventLevelCompleted[0]);
}

TEST_F(FinishSceneTest, BelowTheTargetShowsWhatIsLeft) {
  EditStored([](GameData& d, StableGameData&) {
    d.noTargetScore = false;
    d.targetScore = 3500;
    d.activeEventCurrentScore = 0;
  });
  FinishRun({.score = 1200});
  // The 61 frames are the waits before counting, and 130 leave room for the hundred steps of 12
  // points. 3500 - 1200 leaves the 2300 expected below.
  Frames(61 + 130);
  EXPECT_EQ(Text(5), "2300");
  EXPECT_FALSE(Scene()->scoreRewardMessage->activeSelf());
  EXPECT_EQ(Data().activeEventCurrentScore, 0);  // the round's total holds the score now
}

TEST_F(FinishSceneTest, WithoutATargetTheMeterHidesAndTheScoreAddsUp) {
  EditStored([](GameData& d, StableGameData&) {
    d.noTargetScore = true;
    d.targetScore = 7000;
    d.activeEventCurrentScore = 500;
  });
  FinishRun({.score = 1000});
  Frames(61 + 130);
  EXPECT_FALSE(Scene()->scoreMeter->activeSelf());
  // Without a target the run's score is added to what was there, 500 + 1000.
  EXPECT_EQ(Data().activeEventCurrentScore, 1500);
  // What is left is still worked out while the meter is hidden: 7000 - 1500 = 5500.
  EXPECT_EQ(Text(5), "5500");
  EXPECT_FALSE(Scene()->scoreRewardMessage->activeSelf());
}

TEST_F(FinishSceneTest, TheMeterHidesWhenNoRoundRunsAndNoLastChance) {
  EditStored([](GameData& d, StableGameData&) {
    d.noTargetScore = false;
    d.targetScore = 3500;
    // A target is set and wanted here, so only the two flags being off can hide the meter.
    d.dailyEventStarted = false;
    d.scoreLastChance = false;
  });
  FinishRun({.score = 100});
  Frames(61 + 10);
  EXPECT_FALSE(Scene()->scoreMeter->activeSelf());
}

TEST_F(FinishSceneTest, PagesFollowInOrderAndTheLastLeavesForTheMenu) {
  struct Case {
    bool missions;
    int sessions;
    const char* next;
  };
  // The first case visits all three pages, the second skips the missions. With 5 sessions the way
  // to the menu goes through the loading scene, with 1 it goes there directly.
  for (const Case& c : {Case{true, 5, "Loading_Scene"}, Case{false, 1, "MainMenu_Scene"}}) {
    SCOPED_TRACE(c.sessions);
    EditStored([&](GameData& d, StableGameData& s) {
      d.gameSessions = c.sessions;
      d.gameIsRunning = true;
      s.autoPlay = true;
    });
    FinishRun({});
    FinishScene_Script* f = Scene();
    f->missionsAvailable = c.missions;
    f->NextPageButton();  // pressed while the page builds: nothing happens
    EXPECT_EQ(f->activePageID, 0);
    EXPECT_LT(UntilButton(), 2000);
    // Earlier sounds are dropped so that the count below belongs to this one click.
    engine::Audio::ClearRecorded();
    // The click goes through the button component, which also tests that the button is wired to
    // the page turn. The later turns call the method directly.
    f->nextPageBTN->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(engine::Audio::PlayCount("Button2"), 1);
    EXPECT_EQ(f->activePageID, c.missions ? 1 : 2);
    if (c.missions) {
      UntilButton();
      Frames(1);
      EXPECT_NE(Find("MissionsPage"), nullptr);
      EXPECT_EQ(Find("ScoresPage"), nullptr);
      f->NextPageButton();
      EXPECT_EQ(f->activePageID, 2);
    }
    UntilButton();
    Frames(1);
    EXPECT_NE(Find("OffersPage"), nullptr);
    f->NextPageButton();
    EXPECT_TRUE(Logged("No More Page To Turn"));
    // The scene change asked for by the last press takes effect in the next frame, so the active
    // scene can only be read after it.
    Frames(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), c.next);
    const StableGameData stable = StoredStable();
    // The destination is the menu in both cases, even when the loading scene comes first.
    EXPECT_EQ(stable.destinationScene, std::optional<std::string>("MainMenu_Scene"));
    EXPECT_FALSE(stable.autoPlay);
    EXPECT_FALSE(stable.mainMenuMusic);
    EXPECT_TRUE(stable.currenciesDelayUpdate);  // the run's coins wait for the menu's count-up
    EXPECT_FALSE(Stored().gameIsRunning);
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

TEST_F(FinishSceneTest, GoalMilestonesAreSentOncePerSave) {
  // 18 + 3 = 21 passes the milestone of 20 but not 30. The one of 10 is sent as well, since this
  // save has not sent it yet, though 18 was already beyond it.
  EditStored([](GameData& d, StableGameData&) { d.totalGoals = 18; });
  FinishRun({.goals = 3});  // 21 goals in all
  Scene()->missionsAvailable = false;
  UntilButton();
  Scene()->NextPageButton();  // to the gift page, whose count ends with the milestones
  // The commit has already raised the total to 21, but nothing is sent until the gift page has
  // finished its count.
  EXPECT_EQ(CountAnalytics("design:Gameplay:TotalGoals:10_Goals"), 0);
  UntilButton();
  EXPECT_EQ(CountAnalytics("design:Gameplay:RunGoal:3_Goals"), 1);
  EXPECT_EQ(CountAnalytics("design:Gameplay:TotalGoals:10_Goals"), 1);
  EXPECT_EQ(CountAnalytics("design:Gameplay:TotalGoals:20_Goals"), 1);
  EXPECT_EQ(CountAnalytics("design:Gameplay:TotalGoals:30_Goals"), 0);
  // A direct second call finds the milestones marked as sent and must not repeat them.
  Scene()->AnalyticsTotalGoalsTracker();
  EXPECT_EQ(CountAnalytics("design:Gameplay:TotalGoals:20_Goals"), 1);
}

TEST_F(FinishSceneTest, RunGoalEventNames) {
  // No goals give no event, one goal has the singular form, 2 to 5 have their own names, and all
  // larger counts share one name.
  const std::pair<int, const char*> cases[] = {
      {0, ""},
      {1, "Gameplay:RunGoal:1_Goal"},
      {2, "Gameplay:RunGoal:2_Goals"},
      {5, "Gameplay:RunGoal:5_Goals"},
      {6, "Gameplay:RunGoal:5 > n"},
      {40, "Gameplay:RunGoal:5 > n"},
  };
  for (const auto& [goals, name] : cases) EXPECT_EQ(FinishScene_Script::RunGoalEvent(goals), name);
}

TEST_F(FinishSceneTest, TheSelectedCharacterIsShownInItsSkin) {
  EditStored([](GameData& d, StableGameData&) {
    // The loaded object is named after the character and then the skin, so 7 and 2 give the name
    // checked below.
    d.characterID = 7;
    d.skinID = 2;
  });
  FinishRun({});
  FinishScene_Script* f = Scene();
  ASSERT_NE(f->theCharacter.get(), nullptr);
  EXPECT_EQ(f->theCharacter->name, "ResultsCharacter_7_2(Clone)");
  // The pose may be any of 0, 1 and 2, so the test checks the range and not one value.
  const int pose = f->characterAnim->GetInteger("Default");
  EXPECT_GE(pose, 0);
  EXPECT_LE(pose, 2);

  f->SetSelectedCharacter(99, 0);  // not in the roster: nothing shown, no crash
  Frames(1);
  EXPECT_EQ(f->theCharacter.get(), nullptr);
}

TEST_F(FinishSceneTest, EverySoundOfTheEventsScenesIsInTheSoundTable) {
  // The table is read from the data file itself, so a sound missing there is found without playing
  // it.
  const std::vector<Sound> table =
      AudioManager_Script::LoadSoundTable(engine::Engine::DataPath("sounds.json"));
  auto has = [&](const std::string& name) {
    for (const Sound& s : table)
      if (s.name == name) return true;
    return false;
  };
  FinishRun({});
  FinishScene_Script* f = Scene();
  // Five names are written out here. The coin and score clips are read from the scene, so a change
  // of clip there is checked against the table too.
  for (const std::string& name : {std::string("DoublePop"), std::string("Pop1"),
                                  std::string("Button1"), std::string("Button2"),
                                  std::string("Upgrade1"), f->coinSFX.clip, f->scoreSFX.clip})
    EXPECT_TRUE(has(name)) << name;
  EXPECT_TRUE(f->coinSFX.loop);
}

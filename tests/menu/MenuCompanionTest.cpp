// The menu's companion: the fly-ins and count-ups after a run, the count-up after rewards paid
// in the menu, the poll, the save-file choice and the cloud-saving circle.
#include "MenuTestSupport.h"
#include "core/RosterDefaults.h"
#include "engine/text/NumberText.h"

namespace {

// Label values of `label`, one per frame, for `frames` frames.
std::vector<std::string> Watch(const std::string& label, int frames) {
  std::vector<std::string> seen;
  for (int i = 0; i < frames; ++i) {
    // The frame runs before the label is read, so index i holds the value after i + 1 frames. The
    // expected start indexes below are one less than the frame count for that reason.
    engine::Engine::RunFrames(1);
    seen.push_back(MenuTest::Text(label));
  }
  return seen;
}

// firstChange stays -1 if the label does not move, and values holds one entry for each step.
struct CountUp {
  int firstChange = -1;  // index of the first frame whose value differs from the start
  int steps = 0;         // frames on which the value changed
  std::vector<int> values;
};

// Folds the repeats together: from "10", the frames 10, 11, 11, 12 give firstChange 1, steps 2 and
// values 11 and 12. A label that returns to an earlier value counts as a change again.
CountUp Changes(const std::string& start, const std::vector<std::string>& seen) {
  CountUp c;
  std::string last = start;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i] == last) continue;
    if (c.firstChange < 0) c.firstChange = static_cast<int>(i);
    ++c.steps;
    // A changed label that is not a number makes stoi throw, so stray text fails the test.
    c.values.push_back(std::stoi(seen[i]));
    last = seen[i];
  }
  return c;
}

}  // namespace

TEST_F(MenuTest, CoinsCountUpAfterARunFromWhatWasShownBefore) {
  struct Case {
    int coinsToAdd, rate, steps;
  };
  // The steps are the amount divided by the rate, rounded up: 5000 by 100 takes 50. 101 by 2 takes
  // 51, the last one being a step of 1.
  const Case cases[] = {{120, 2, 60}, {5000, 100, 50}, {101, 2, 51}, {50, 2, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE("coinsToAdd " + std::to_string(c.coinsToAdd));
    EditStored([&](GameData& d, StableGameData& s) {
      // Sets the ordinary values first; the lines after it override some of them, so the order
      // matters.
      ReturningPlayer(d, s);
      // The total already contains the run's coins. The label starts from this older amount and
      // catches up.
      d.lastCoinAmount = 1000;
      d.totalCoin = 1000 + c.coinsToAdd;
      s.coinsToAdd = c.coinsToAdd;
    });
    engine::Audio::ClearRecorded();
    OpenMenu();
    EXPECT_EQ(Text("CoinCounter"), "1000");
    EXPECT_EQ(Text("CoinPlus"), engine::SignedText(c.coinsToAdd, true));
    // The longest case starts at frame 54 and takes 60 steps, so 200 frames see every count to its
    // end.
    const auto seen = Watch("CoinCounter", 200);
    // Waiting 0.9 s takes 54 frames at 60 a second, which is index 53 when counted from zero.
    const CountUp up = Changes("1000", seen);
    // The count starts 0.9 s in, one step a frame, and ends exactly on the total.
    EXPECT_EQ(up.firstChange, 53);
    EXPECT_EQ(up.steps, c.steps);
    ASSERT_FALSE(up.values.empty());
    EXPECT_EQ(up.values.back(), 1000 + c.coinsToAdd);
    // Leaves out the last value, which may be a shorter step: with 101 coins the count goes from
    // 1100 to 1101, not 1102.
    for (size_t k = 0; k + 1 < up.values.size(); ++k)
      EXPECT_EQ(up.values[k], 1000 + c.rate * static_cast<int>(k + 1));
    EXPECT_LE(*std::max_element(up.values.begin(), up.values.end()), 1000 + c.coinsToAdd);
    const GameData stored = Stored();
    EXPECT_EQ(StoredStable().coinsToAdd, 0);
    EXPECT_EQ(stored.lastCoinAmount, 1000 + c.coinsToAdd);
    EXPECT_EQ(stored.totalCoin, 1000 + c.coinsToAdd);  // the count never changes the total
    EXPECT_EQ(PlayCount("Coin1"), 1);
    std::vector<float> pitches;
    for (const auto& e : engine::Audio::Recorded())
      if (e.kind == engine::SoundEvent::Kind::Play && e.name == "CoinCounter")
        pitches.push_back(e.pitch);
    // The sound is not tied to the steps: 25 or 60 of them both give five plays, with the pitch
    // falling from 1.0 to 0.6.
    ASSERT_EQ(pitches.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(pitches[k], 1 - 0.1f * k, 1e-5);
    // Leaves the menu before the next case rewrites the stored record, so each case opens a new
    // one.
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

TEST_F(MenuTest, GemsTokensAndTicketsArriveAfterTheirWaits) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.totalCoin = 300;
    d.lastGemAmount = 10;
    d.totalGem = 15;
    s.gemsToAdd = 5;
    s.characterTokenToAdd = 3;
    s.ticketToAdd = 1;
  });
  OpenMenu();
  EXPECT_EQ(Text("CoinCounter"), "300");  // nothing to count: the total at once
  EXPECT_EQ(Text("GemCounter"), "10");
  const auto seen = Watch("GemCounter", 150);
  const CountUp up = Changes("10", seen);
  // The two waits make 1.55 s, or 93 frames, hence index 92.
  EXPECT_EQ(up.firstChange, 92);  // 0.35 s + 1.2 s
  EXPECT_EQ(up.values, (std::vector<int>{11, 12, 13, 14, 15}));
  EXPECT_EQ(Text("CharacterTokenPlus"), engine::SignedText(3, true));
  EXPECT_EQ(Text("TicketPlus"), engine::SignedText(1, true));
  // The waiting amounts must be zero on disk as well, or the next opening would count them in
  // again.
  const StableGameData s = StoredStable();
  EXPECT_EQ(s.gemsToAdd, 0);
  EXPECT_EQ(s.characterTokenToAdd, 0);
  EXPECT_EQ(s.ticketToAdd, 0);
  EXPECT_EQ(Stored().lastGemAmount, 15);
  EXPECT_EQ(PlayCount("Gem1"), 1);
  EXPECT_EQ(PlayCount("Token1"), 2);
  // The flying icons are gone once their life is over.
  EXPECT_EQ(engine::World::Get().Find("FlyingGem(Clone)"), nullptr);
}

TEST_F(MenuTest, RewardCountUpLeadsWithTheCounterThatHasSomethingToCount) {
  EditStored(ReturningPlayer);
  OpenMenu();
  // The amounts are what was just paid and are already part of the totals, so a label first drops
  // to total minus amount and then climbs back. 250 coins run from 750 to 1000 by 2, which is 125
  // changes. In the last case the gems need five, 36 to 40, and the coins are at their total after
  // six, where steps of 2 would take 500.
  struct Case {
    const char* what;
    int coin, gem;
    int coinSteps, gemSteps;  // visible changes of each label
  };
  // Totals 1000 coins and 40 gems.
  const Case cases[] = {
      {"coins only: step 2, 125 steps", 250, 0, 125, 0},
      {"gems only count too", 0, 30, 0, 30},
      {"nothing to count", 0, 0, 0, 0},
      {"both: the lower start leads, the other jumps at its end", 1000, 5, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The menu stays open across the cases, so totals and labels are put back by hand.
    Data().totalCoin = 1000;
    Data().totalGem = 40;
    Menu()->currencies[0]->SetText("1000");
    Menu()->currencies[1]->SetText("40");
    // Holds the labels as they were before the call; without this entry the step taken at the call
    // would not be counted.
    std::vector<std::string> coins{Text("CoinCounter")}, gems{Text("GemCounter")};
    // The first step is taken at the call.
    Menu()->StartCoroutine(Menu()->UpdateCurrencies(c.coin, c.gem), "UpdateCurrencies");
    coins.push_back(Text("CoinCounter"));
    gems.push_back(Text("GemCounter"));
    // More than the 125 frames of the longest case, so an extra step after the end would be
    // noticed too.
    for (int i = 0; i < 200; ++i) {
      Frames(1);
      coins.push_back(Text("CoinCounter"));
      gems.push_back(Text("GemCounter"));
    }
    auto changes = [](const std::vector<std::string>& v) {
      int n = 0;
      for (size_t i = 1; i < v.size(); ++i) n += v[i] != v[i - 1];
      return n;
    };
    EXPECT_EQ(changes(coins), c.coinSteps);
    EXPECT_EQ(changes(gems), c.gemSteps);
    EXPECT_EQ(coins.back(), "1000");
    EXPECT_EQ(gems.back(), "40");
  }
}

// ---------------------------------------------------------------------------------------------
// Poll

TEST_F(MenuTest, PollOpensOnlyWhenDueAndOnlyOnce) {
  struct Case {
    bool arrived, showed, completed;
    int sessions;
    bool opens;
  };
  // The first row meets every condition and each of the others breaks exactly one, so a row that
  // opens the screen points to the condition being ignored.
  const Case cases[] = {{true, false, false, 3, true},
                        {false, false, false, 3, false},
                        {true, true, false, 3, false},
                        {true, false, true, 3, false},
                        {true, false, false, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.arrived) + std::to_string(c.showed) +
                 std::to_string(c.completed) + " sessions " + std::to_string(c.sessions));
    EditStored([&](GameData& d, StableGameData& s) {
      ReturningPlayer(d, s);
      d.pollingTimeArrived = c.arrived;
      d.pollScreenShowed = c.showed;
      d.pollingCompleted = c.completed;
      d.gameSessions = c.sessions;
    });
    OpenMenu();
    EXPECT_EQ(Shown("PollingScreen"), c.opens);
    if (c.opens) {
      // This stored flag is the one that keeps the screen shut in the third case, so the poll does
      // not open again at the next visit.
      EXPECT_TRUE(Stored().pollScreenShowed);
    }
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

TEST_F(MenuTest, PollTakesExactlyThreeCandidatesAndSendsThemOnce) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.pollingTimeArrived = true;
    s.nextCharactersCandidates = {"الف", "ب", std::nullopt, "د", "ه", "و"};
  });
  OpenMenu();
  ASSERT_TRUE(Shown("PollingScreen"));
  EXPECT_EQ(Text("CandidateName0"), "الف");
  EXPECT_EQ(Text("CandidateName2"), "");  // no name from the server
  Frames(90);                             // the buttons have popped in

  // Nothing is selected yet, so the confirmation is refused and the screen stays open for the
  // clicks that follow.
  Click("PollConfirmButton");
  EXPECT_EQ(Prompt(), "سه نفر رو انتخاب کن");
  EXPECT_EQ(PlayCount("Error1"), 1);

  Click("CandidateButton1");
  Click("CandidateButton4");
  Click("CandidateButton4");  // unselected again
  Click("CandidateButton5");
  Click("CandidateButton0");
  // Despite its name it holds the number selected now: 1 and 4 go on, 4 goes off, then 5 and 0 go
  // on, which leaves 0, 1 and 5.
  EXPECT_EQ(Companion()->selectLimit, 3);
  EXPECT_EQ(Find("PollConfirmButton")->GetComponent<engine::Image>()->sprite,
            "PollCandidateSelected");
  Click("CandidateButton3");  // a fourth: refused
  EXPECT_EQ(PlayCount("Error1"), 2);
  // A refused click must leave the candidate unselected, or four would be sent.
  EXPECT_FALSE(Companion()->selectedCandidates[3]);

  Click("PollConfirmButton");
  EXPECT_FALSE(Shown("PollingScreen"));
  EXPECT_EQ(Prompt(), "انتخاب شما ثبت شد");
  EXPECT_EQ(PlayCount("Upgrade1"), 1);
  EXPECT_TRUE(Stored().pollingCompleted);
  // The events carry the index plus one and follow the order of the candidates, not of the clicks:
  // 1, 5 and 0 were chosen in that order and go out as 1, 2 and 6.
  const std::vector<std::string> sent = DesignEvents();
  EXPECT_EQ(sent, (std::vector<std::string>{"Polling:NextCharacter:1", "Polling:NextCharacter:2",
                                            "Polling:NextCharacter:6"}));
  // Goes past the closed screen straight to the sending, so only the stored completion can stop a
  // second set of events.
  Companion()->SendPollResult();
  EXPECT_TRUE(Logged("Poll Already Done"));
  EXPECT_EQ(DesignEvents().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Save-file choice

class SaveChoiceTest : public MenuTest {
 protected:
  // Prepares two saves that differ in every value the tests read, so each result shows which save
  // it came from.
  void SetUp() override {
    MenuTest::SetUp();
    // A copy by value, so the changes below do not reach the live record.
    GameData cloud = *SaveSystem::saveData;
    cloud.totalCoin = 777;
    cloud.totalGem = 55;
    cloud.totalGoals = 31;
    cloud.gameSessions = 40;
    cloud.totalCharacterToken = 6;
    // Two unlocked characters, which the choice table shows as "2".
    cloud.character_AUnlocked[0] = cloud.character_AUnlocked[3] = true;
    cloud.saveFileID = "CLOUDCPY";
    // Differs from the 20 expected after the choice, to show that such counts are not taken over
    // from the cloud copy.
    cloud.charactersCount = 12;
    cloud.onboarding = false;
    cloud.tutorialPassed = true;
    SaveSystem::cloudData = std::make_shared<GameData>(cloud);
    SaveSystem::SaveCloudFile();
    EditStored([](GameData& d, StableGameData& s) {
      ReturningPlayer(d, s);
      d.totalCoin = 100;
      d.saveFileID = "DEVICEID";
      // Marks the choice as still open, which brings up the screen; either choice clears it and
      // turns the permit on.
      d.conflictingFiles = true;
      d.cloudFileOverwritePermit = false;
      s.generalSpeedMax = 23;  // this device's balancing
      s.characterName[20] = "old name";
    });
  }
};

TEST_F(SaveChoiceTest, ChoiceScreenShowsBothSavesAfterATenthOfASecond) {
  OpenMenu();
  EXPECT_FALSE(Shown("SaveFilesScreen"));
  // A tenth of a second is six frames; the seventh leaves room for the frame in which the screen
  // opens.
  Frames(7);
  ASSERT_TRUE(Shown("SaveFilesScreen"));
  const std::string gap(10, ' ');
  // The first digit of the line's name is the save, 0 for the cloud and 1 for this device; the
  // second is the row, so 03 and 13 both show coins.
  EXPECT_EQ(Text("SaveTableLine00"), "گل های زده:" + gap + "31");
  EXPECT_EQ(Text("SaveTableLine01"), "بازیکن ها:" + gap + "2");
  EXPECT_EQ(Text("SaveTableLine03"), "سکه:" + gap + "777");
  EXPECT_EQ(Text("SaveTableLine05"), "توکن آبی:" + gap + "6");
  EXPECT_EQ(Text("SaveTableLine13"), "سکه:" + gap + "100");
  EXPECT_FALSE(Shown("MissionsButton") && Data().onboarding);
}

TEST_F(SaveChoiceTest, ChoosingTheCloudCopyTakesItAndKeepsThisDevicesBalancing) {
  OpenMenu(10);
  Click("ChooseSaveButton0");
  Frames(2);  // the menu restarts on the chosen record
  ASSERT_NE(Menu(), nullptr);
  // Read back from disk, since a choice kept only in memory would be lost when the menu restarts.
  const GameData d = Stored();
  const StableGameData s = StoredStable();
  EXPECT_EQ(d.totalCoin, 777);
  EXPECT_EQ(d.saveFileID, std::optional<std::string>("CLOUDCPY"));
  EXPECT_FALSE(d.conflictingFiles);
  EXPECT_TRUE(d.cloudFileOverwritePermit);
  // The progress comes from the cloud, but these counts are set anew: the copy said 12 characters.
  EXPECT_EQ(d.charactersCount, 20);
  EXPECT_EQ(d.missionsCount, 26);
  EXPECT_EQ(d.missionsPerDay, 3);
  EXPECT_FLOAT_EQ(s.generalSpeedMax, 23);
  // Not everything of this device's balancing record stays: the speed of 23 does, while the old
  // name gives way to the default one.
  EXPECT_EQ(s.characterName[20], std::optional<std::string>(RosterDefaults::characterNames[20]));
  EXPECT_TRUE(Logged("Previous file selected"));
  // Longer than the delay before the choice screen, so a conflict still marked would have shown it
  // by now.
  Frames(10);
  EXPECT_FALSE(Shown("SaveFilesScreen"));
  EXPECT_EQ(Text("CoinCounter"), "777");
}

TEST_F(SaveChoiceTest, KeepingThisDevicesCopyTakesOnlyTheCloudSaveId) {
  OpenMenu(10);
  Click("ChooseSaveButton1");
  EXPECT_FALSE(Shown("SaveFilesScreen"));
  const GameData d = Stored();
  EXPECT_EQ(d.totalCoin, 100);
  // Taking over the id gives both saves the same one, while the coins stay at this device's 100.
  EXPECT_EQ(d.saveFileID, std::optional<std::string>("CLOUDCPY"));
  EXPECT_FALSE(d.conflictingFiles);
  EXPECT_TRUE(d.cloudFileOverwritePermit);
  EXPECT_TRUE(Logged("current file selected"));
  // A second choice is not possible.
  Companion()->ChoosePreviousFile();
  // Had the late call taken effect, this would be the cloud's 777.
  EXPECT_EQ(Stored().totalCoin, 100);
  OpenMenu(10);
  EXPECT_FALSE(Shown("SaveFilesScreen"));
}

// ---------------------------------------------------------------------------------------------
// Cloud circle

TEST_F(MenuTest, CloudCircleFillsThenStaysThreeSeconds) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.cloudFileOverwritePermit = true;
    d.cloudSaveComplete = false;
  });
  OpenMenu();
  ASSERT_TRUE(Shown("CloudSavingScreen"));
  CurrenciesAddup_Script* c = Companion();
  const float speed = c->fillingspeed;
  // The circle fills by its speed per second, so it takes 60 / speed frames: a speed of 0.5 would
  // need 120. Rounding up covers a last partial frame.
  const int fillFrames = static_cast<int>(std::ceil(60 / speed));
  // Stops a little short and then steps a little past, because the exact frame depends on rounding
  // and on the frames the opening has used.
  Frames(fillFrames - 3);
  EXPECT_FALSE(c->circleComplete);
  EXPECT_LT(c->savingCircle->fillAmount, 1);
  Frames(5);
  EXPECT_TRUE(c->circleComplete);
  // The circle was completed within the last five frames, so fewer than 175 have passed here,
  // under the 180 of three seconds. The 15 below bring it to at least 185.
  Frames(170);
  EXPECT_TRUE(Shown("CloudSavingScreen"));  // no connection: it waits its 3 s
  Frames(15);
  EXPECT_FALSE(Shown("CloudSavingScreen"));
}

TEST_F(MenuTest, NoCloudUploadWithoutTheOverwritePermit) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    // The permit is also off while a choice between two saves is open, so the cloud copy is not
    // overwritten before the player has chosen.
    d.cloudFileOverwritePermit = false;
  });
  OpenMenu();
  EXPECT_FALSE(Shown("CloudSavingScreen"));
}

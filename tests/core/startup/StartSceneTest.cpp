// The start scene driven headless through the real engine: the first launch, a second launch on
// the same folder, the loading bar and the developer gesture.
#include <algorithm>
#include <memory>

#include "StartupTestSupport.h"
#include "core/StartingScene_Script.h"
#include "core/StartupConfig.h"
#include "engine/input/Input.h"
#include "engine/platform/Json.h"
#include "engine/runtime/InputScript.h"
#include "engine/platform/Prefs.h"
#include "services/backend/Sha256.h"

namespace {

using engine::Json;

// Frames: the start steps run in frame 1; 0.2 s is 12 frames.
constexpr int kSceneStartFrame = 1;
// Frame 13: 0.2 s after the start steps.
constexpr int kFirstRunFrame = kSceneStartFrame + 12;
// Frame 37: a further 0.4 s after the first run.
constexpr int kSavedFrame = kFirstRunFrame + 24;
// The number of frames in which the loading value changes, 37 to 437; the menu opens in frame 438.
constexpr int kBarFrames = 401;

// Gives null once the start scene has been left, which the loading bar test uses to notice the
// change of scene.
StartingScene_Script* Controller() {
  return engine::World::Get().FindObjectOfType<StartingScene_Script>();
}

// Keeps the order in which the object lists its members, so comparing with FieldNames checks the
// order as well as the names.
std::vector<std::string> MemberNames(const Json& object) {
  std::vector<std::string> names;
  for (auto& [k, v] : object.items()) names.push_back(k);
  return names;
}

// Read from the record's own table, so a field added there is expected in the save without a
// change here.
template <class Record>
std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  for (const auto& f : Record::fieldTable) names.push_back(f.name);
  return names;
}

}  // namespace

// Only the beginning of the log is fixed, line by line; what follows the save file ID is free. The
// frames of three lines are checked too, which pins the start steps to frame 1, the first run to
// 13 and the save to 37.
TEST_F(StartupTest, FirstLaunchLogsTheStartUpInOrderAndEndsInTheMainMenu) {
  RunStartScene(700);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");

  const std::vector<std::string> expected = {
      "Stable Data Not Set !!",
      "<< ALL STABLE DATA RESET >>",  // the balancing defaults
      "<< ALL STABLE DATA RESET >>",  // migration 2 on the empty record
      "Tickets WON: 0",               // migration 3
      "Tickets WON: 0",               // migration 4
      "LocalAdNetwork Initialized Successfully.",
      "<< ALL DATA RESET >>",
      ">> ALL DATA SET <<",
      "player prefs created",  // the backend connection's mailbox keys, at 0.5 s
      ">> GAME SAVED! <<",
  };
  std::vector<std::string> lines;
  for (const std::string& l : InfoLines())
    if (l != "Lucky Wheel Available")
      lines.push_back(l);  // the clock keeper's, on the empty record
  // One line more than the list, for the save file ID, which is drawn at random and so is checked
  // by its form.
  ASSERT_GE(lines.size(), expected.size() + 1);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
  const std::string idLine = lines[expected.size()];
  // The label is 14 characters long with its final space; the eight letters follow it.
  EXPECT_EQ(idLine.substr(0, 14), "Save File ID: ");
  EXPECT_TRUE(IsUpperLetters(idLine.substr(14), 8)) << idLine;

  EXPECT_EQ(FrameOf("Stable Data Not Set !!"), kSceneStartFrame);
  EXPECT_EQ(FrameOf(">> ALL DATA SET <<"), kFirstRunFrame);
  EXPECT_EQ(FrameOf(">> GAME SAVED! <<"), kSavedFrame);
  EXPECT_FALSE(engine::Log::Contains("SAVE FILE ALREADY ESTABLISHED"));
}

// Reads the file rather than the records in memory, so it covers what the game has really stored
// by the time the menu is open.
TEST_F(StartupTest, FirstLaunchStoresBothRecordsWithFirstRunAndForcedValues) {
  RunStartScene(700);
  Json save = SaveFileJson();
  ASSERT_TRUE(save.contains("Data") && save.contains("Data2"));
  const Json& d = save["Data"];
  const Json& s = save["Data2"];
  // The whole list is compared, so a member too many in the file fails just as a missing one does.
  EXPECT_EQ(MemberNames(d), FieldNames<GameData>());
  EXPECT_EQ(MemberNames(s), FieldNames<StableGameData>());

  // First-run values of the player record.
  EXPECT_TRUE(IsDrawnPlayerName(d["playerName"].get<std::string>()));
  EXPECT_EQ(d["profilePicString"], "0,0,1,1,1,1,0,0,0");
  EXPECT_EQ(d["achievementsString"], "0,0,0,0");
  EXPECT_EQ(d["dashMeterMax"], 18);
  EXPECT_EQ(d["gymMaxSlot"], 2);
  EXPECT_EQ(d["plantedKickTicket"], 3);
  EXPECT_EQ(d["powerupMaxDuration"], Json(std::vector<int>(10, 7)));
  EXPECT_EQ(d["goalFestAlertBarNextAmnt"][0], 1);
  EXPECT_EQ(d["ch_Energy"][49], 100.0);
  EXPECT_TRUE(d["ch_skinString"][7].is_null());  // written by the outfit code, not the first run
  for (const char* flag :
       {"initialDataSet", "updateNo1ValuesSet", "updateNo2ValuesSet", "updateNo3ValuesSet",
        "updateNo4ValuesSet", "saveFileIdCreated", "timedBear", "onboarding"})
    EXPECT_EQ(d[flag], true) << flag;
  EXPECT_TRUE(IsUpperLetters(d["saveFileID"].get<std::string>(), 8));

  // Forced at every launch, and kept through the first-run reset.
  EXPECT_EQ(d["charactersCount"], 20);
  EXPECT_EQ(d["missionsCount"], 26);
  EXPECT_EQ(d["missionsPerDay"], 3);
  const StartupConfig& config = StartupConfig::Shipped();
  // The access code is stored only as its salted hash, of exactly one code of the form
  // prefix, five digits, suffix.
  const std::string key = d["shopLockKey"].get<std::string>();
  // Stops here if the value has another form, before the long search below.
  ASSERT_TRUE(backend::IsSaltedSha256(key)) << key;
  // A hash cannot be read back, so each of the 100000 numbers is put between prefix and suffix and
  // tried. Exactly one must match: none would mean a code of another form.
  int matching = 0;
  for (int digits = 0; digits < 100000; ++digits)
    if (backend::MatchesSaltedSha256(
            key, config.shopLockKeyPrefix + std::to_string(digits) + config.shopLockKeySuffix))
      ++matching;
  EXPECT_EQ(matching, 1);
  EXPECT_FALSE(backend::MatchesSaltedSha256(key, ""));
  for (const char* flag : {"nameUploaded", "conflictingFiles", "cloudSaveComplete",
                           "pollingTimeArrived", "pollScreenShowed", "newVersionAnnounced"})
    EXPECT_EQ(d[flag], false) << flag;

  // The balancing record: defaults, with the forced values kept through migration 2's reset.
  EXPECT_EQ(s["stableDataIsSet"], true);
  EXPECT_EQ(s["generalSpeedMax"], 19.0);
  EXPECT_EQ(s["dailyEventRequiredScore"], 35000);
  EXPECT_EQ(s["characterName"][0], "تازه وارد");
  // Compared as floats, since the values have been through the text of the save file.
  for (int i = 0; i < StartupConfig::levelUpRateCount; ++i)
    EXPECT_FLOAT_EQ(s["ch_LevelUpRate"][i].get<float>(), config.charLevelIncreaseRate[i]) << i;
  EXPECT_FLOAT_EQ(s["chasingDangerSpeed"].get<float>(), 1.44f);
  EXPECT_EQ(s["specialmessage"], "");
  EXPECT_EQ(s["banNoticed"], false);
  EXPECT_EQ(s["developerTools"], false);
  EXPECT_EQ(s["mainMenuMusic"], false);

  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BanLiftSafety", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("DGAlert", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("UpdateTimeWM", -1), 0.0f);
}

TEST_F(StartupTest, SecondLaunchKeepsThePlayerAndAppliesNothingAgain) {
  RunStartScene(700);
  Json first = SaveFileJson();

  // Set to values other than 0, so that the zeros read at the end show this launch has reset them.
  engine::PlayerPrefs::SetInt("DGAlert", 1);
  engine::PlayerPrefs::SetFloat("UpdateTimeDG", 120);
  Launch(7);
  RunStartScene(700);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
  Json second = SaveFileJson();

  EXPECT_EQ(second["Data"]["playerName"], first["Data"]["playerName"]);
  EXPECT_EQ(second["Data"]["saveFileID"], first["Data"]["saveFileID"]);
  // Only the access code is drawn anew at each launch.
  Json a = first["Data"], b = second["Data"];
  a.erase("shopLockKey");
  b.erase("shopLockKey");
  EXPECT_EQ(a, b);
  EXPECT_EQ(second["Data2"], first["Data2"]);

  const std::vector<std::string> lines = InfoLines();
  EXPECT_EQ(lines.front(), "Stable Data IS Set");
  // Both lines come in frame 13, where a first launch would set the player's data.
  EXPECT_EQ(FrameOf(">> SAVE FILE ALREADY ESTABLISHED <<"), kFirstRunFrame);
  EXPECT_EQ(FrameOf("Save file ID already exists"), kFirstRunFrame);
  // The first launch logged all three of these texts, so the zeros speak for the second launch
  // alone.
  EXPECT_EQ(engine::Log::Count("<< ALL STABLE DATA RESET >>"), 0u);
  EXPECT_EQ(engine::Log::Count("<< ALL DATA RESET >>"), 0u);
  EXPECT_EQ(engine::Log::Count("Tickets WON"), 0u);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("DGAlert", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("UpdateTimeDG", -1), 0.0f);
}

// Steps one frame at a time and notes each frame in which the loading value moved, until the
// controller is gone. The frame of the save, the length of the bar and the opening of the menu are
// then checked against the constants above.
TEST_F(StartupTest, LoadingBarFillsOverFourHundredAndOneFramesThenSavesAndOpensTheMenu) {
  engine::SceneManager::LoadSceneNow(kStartingSceneName);
  std::vector<int> fillFrames;
  float last = 0;
  int loadFrame = -1;
  // 700 is well past frame 438; if the scene never changes, loadFrame stays -1 and the check on it
  // fails.
  for (int i = 0; i < 700 && loadFrame < 0; ++i) {
    engine::Engine::Step();
    if (auto* c = Controller()) {
      if (c->loadingValue != last) fillFrames.push_back(engine::Time::frameCount);
      last = c->loadingValue;
      auto* bar = c->loadingBarJuice.get();
      ASSERT_NE(bar, nullptr);
      // The value may end above 1, so the bar is compared with the clamped value.
      EXPECT_FLOAT_EQ(bar->fillAmount, engine::Clamp01(c->loadingValue));
    } else {
      loadFrame = engine::Time::frameCount;
    }
  }
  ASSERT_EQ(fillFrames.size(), static_cast<size_t>(kBarFrames));
  EXPECT_EQ(fillFrames.front(), kSavedFrame);  // the bar starts in the frame of the save
  EXPECT_EQ(fillFrames.back(), kSavedFrame + kBarFrames - 1);
  EXPECT_EQ(loadFrame, kSavedFrame + kBarFrames);
  // Still holds the value from the last frame the controller was there.
  EXPECT_GE(last, 1.0f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
}

// The tools come on in both cases; what differs is whether they are still on in the save. Frame 10
// lies before the first run at 13 and the save at 37, so the tools are switched off again. Frame
// 100 lies after both, so they last.
TEST_F(StartupTest, DeveloperGestureLastsOnlyWhenMadeAfterTheSwitchOff) {
  struct Case {
    int holdFrame;
    bool kept;
  };
  // The folder is not emptied between the cases, so the second one launches with the player the
  // first has stored.
  for (const Case c : {Case{10, false}, Case{100, true}}) {
    SCOPED_TRACE(c.holdFrame);
    Launch();
    engine::SceneManager::LoadSceneNow(kStartingSceneName);
    engine::Engine::RunFrames(c.holdFrame);
    StartingScene_Script* start = Controller();
    ASSERT_NE(start, nullptr);
    auto button = [](const char* name) {
      return engine::World::Get().Find(name)->GetComponent<engine::Button>();
    };
    auto* prizeButton = engine::World::Get().Find("PrizeTestButton");
    EXPECT_EQ(prizeButton, nullptr);  // developer buttons hidden
    // Pressed and not released, so all three are held when the next frame looks at them.
    for (const char* lock : {"LockA", "LockB", "LockC"}) button(lock)->PointerDown();
    engine::Engine::Step();
    EXPECT_TRUE(SaveSystem::saveData2->developerTools);
    // A lock is true while held. Taking the gesture clears A and B but leaves C, so the three no
    // longer count as held together.
    EXPECT_FALSE(start->lock_A);
    EXPECT_FALSE(start->lock_B);
    EXPECT_TRUE(start->lock_C);
    engine::Engine::Step();
    EXPECT_NE(engine::World::Get().Find("PrizeTestButton"), nullptr);
    engine::Engine::RunFrames(700);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
    EXPECT_EQ(SaveFileJson()["Data2"]["developerTools"], c.kept);
  }
}

// The gesture as a player makes it, from an input script: three fingers, each on its square,
// held together. One finger going down on the three squares in turn never holds them at once.
TEST_F(StartupTest, ThreeFingersOnTheLocksSwitchTheDeveloperToolsOn) {
  const std::filesystem::path file =
      std::filesystem::path(VELKARA_FIXTURES) / "input" / "developer_gesture.txt";
  auto gesture = engine::ReadWholeFile(file);
  // Without the script both cases would be meaningless, and the next line reads through the
  // optional.
  ASSERT_TRUE(gesture.has_value());
  std::string onePointer = *gesture;
  // Takes the finger's number out of every line, so that one pointer makes all the moves. Each
  // replacement shortens the text by two characters, so the inner loop ends.
  for (const char* n : {"pointer 0 ", "pointer 1 ", "pointer 2 "})
    for (size_t at; (at = onePointer.find(n)) != std::string::npos;)
      onePointer.replace(at, std::string(n).size(), "pointer ");
  struct Case {
    const char* name;
    std::string script;
    bool developer;
  };
  const Case cases[] = {{"three fingers", *gesture, true}, {"one finger", onePointer, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch();
    engine::SceneManager::LoadSceneNow(kStartingSceneName);
    auto script = std::make_unique<engine::InputScript>();
    script->Parse(c.script);
    // A line that failed to parse could make the one-finger case pass for the wrong reason.
    ASSERT_EQ(script->errors(), 0);
    engine::Engine::SetInputScript(std::move(script));
    engine::Engine::RunFrames(99);
    // The squares are where the script's fingers go.
    struct Square {
      const char* name;
      float x, y;
    };
    // The script holds fixed positions. If the layout moves a square, this fails by name, instead
    // of the gesture just missing it.
    for (const Square& q : {Square{"LockA", 60, 532}, {"LockB", 1220, 532}, {"LockC", 60, 60}}) {
      const engine::Vec2 centre =
          engine::World::Get().Find(q.name)->GetComponent<engine::Button>()->ScreenCentre();
      EXPECT_EQ(centre.x, q.x) << q.name;
      EXPECT_EQ(centre.y, q.y) << q.name;
    }
    EXPECT_FALSE(SaveSystem::saveData2->developerTools);
    // The script's touches fall within these ten frames: the tools are off just before them, and
    // on after them only with three fingers.
    engine::Engine::RunFrames(10);
    EXPECT_EQ(SaveSystem::saveData2->developerTools, c.developer);
    EXPECT_EQ(engine::World::Get().Find("PrizeTestButton") != nullptr, c.developer);
    engine::Engine::RunFrames(700);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
    EXPECT_EQ(SaveFileJson()["Data2"]["developerTools"], c.developer);
  }
}

// Calls the handlers directly. D and E are refused, with a log line each, until A, B and C are
// held.
TEST_F(StartupTest, LocksDAndENeedTheFirstThreeHeld) {
  engine::SceneManager::LoadSceneNow(kStartingSceneName);
  engine::Engine::Step();
  StartingScene_Script* start = Controller();
  start->LockDButtonDown();
  start->LockEButtonDown();
  EXPECT_EQ(engine::Log::Count("first locks still in place"), 2u);
  // No frame runs between these calls, so the gesture is not taken in between, which would clear A
  // and B before D and E are tried.
  start->LockAButtonDown();
  start->LockBButtonDown();
  start->LockCButtonDown();
  start->LockDButtonDown();
  start->LockEButtonDown();
  EXPECT_TRUE(start->lock_D);
  EXPECT_TRUE(start->lock_E);
  start->LockBButtonUp();
  EXPECT_FALSE(start->lock_B);
}

TEST_F(StartupTest, TestButtonsGrantPrizesSendTheResourceEventAndShowAnAdvert) {
  engine::SceneManager::LoadSceneNow(kStartingSceneName);
  engine::Engine::RunFrames(2);
  StartingScene_Script* start = Controller();

  start->hasWeeklyP = true;
  // The id is the index of the slot to set: 2 gives {0,0,1}. An id of 5 is outside the three slots
  // and leaves them at 0.
  start->weeklyPrizeId = 2;
  start->hasDailyBP = true;
  start->dailyBPrizeId = 5;  // not a place: nothing granted
  // Filled beforehand, to show that a prize not won clears its old slots too.
  SaveSystem::saveData->dailyGoalPrize = {1, 1, 1};
  start->TemporaryLeaderboardPrize();
  EXPECT_EQ(SaveSystem::saveData->dailyGoalPrize, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(SaveSystem::saveData->weeklyGoalPrize, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(SaveSystem::saveData->dailyBreaksPrize, (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(engine::Log::Contains("Daily goal prize: False"));

  start->AnalyticsTestButton();
  // Checked before back(), which needs an element to refer to.
  ASSERT_FALSE(analytics_->Sent().empty());
  const Json& event = analytics_->Sent().back();
  EXPECT_EQ(event["flow"], "Source");
  EXPECT_EQ(event["currency"], "Coin");
  EXPECT_EQ(event["amount"], 55);
  EXPECT_EQ(event["itemType"], "Grind");
  EXPECT_EQ(event["itemId"], "CoinPickup");

  // The response is looked for after the next frame, and Show below uses it up.
  start->Request();
  engine::Engine::Step();
  EXPECT_EQ(start->_responseId, "response-1");
  EXPECT_TRUE(engine::Log::Contains("on response response-1"));
  start->Show();
  // Five seconds of frames and a few more, enough for the advert to open, reward and close.
  engine::Engine::RunFrames(5 * 60 + 5);
  const std::vector<std::string> lines = InfoLines();
  // Gives the number of lines when the text is missing. The last comparison below shows that
  // onCloseAd was found, and through the order the two before it as well.
  auto at = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) - lines.begin();
  };
  EXPECT_LT(at("onOpenAd StartTest_A"), at("onReward StartTest_A"));
  EXPECT_LT(at("onReward StartTest_A"), at("onCloseAd StartTest_A"));
  EXPECT_LT(at("onCloseAd StartTest_A"), static_cast<long>(lines.size()));

  start->Show();  // the response was used
  engine::Engine::Step();
  EXPECT_TRUE(engine::Log::Contains("onError No advert for this response"));

  // The configuration's key and zone ids never reach the log.
  const ads::AdsConfig& config = ads::AdsConfig::Shipped();
  // Comes last, so it covers every line logged by the steps above, the failed second Show
  // included.
  for (const auto& e : engine::Log::Captured()) {
    EXPECT_EQ(e.text.find(config.applicationKey), std::string::npos) << e.text;
    for (const auto& [name, id] : config.zones)
      EXPECT_EQ(e.text.find(id), std::string::npos) << e.text;
  }
}

TEST_F(StartupTest, AdvertisingStartsWithConsentAndAFailureIsOnlyLogged) {
  // Has to be set before the start scene runs, because the network is initialized in its first
  // frames.
  ads_->controls().initError = "network unreachable";
  RunStartScene(3);
  EXPECT_EQ(ads_->consent(), std::optional<bool>(true));
  EXPECT_FALSE(ads_->initialized());
  EXPECT_TRUE(engine::Log::Contains("network unreachable"));
  EXPECT_TRUE(analytics_->initialized());
  // The failure holds nothing up: the start scene still goes on to the menu.
  engine::Engine::RunFrames(700);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
}

TEST_F(StartupTest, DeveloperKeysActOnlyWithDeveloperTools) {
  RunStartScene(700);  // a stored player
  for (bool developer : {false, true}) {
    SCOPED_TRACE(developer);
    Launch();
    // Frame 40 is past the save at 37 and long before the menu at 438, so the keys reach the start
    // scene with its launch steps done.
    RunStartScene(40);
    // Set in memory after the launch, which would have switched it off.
    SaveSystem::saveData2->developerTools = developer;
    SaveSystem::saveData->ch_Energy[5] = 12;
    engine::Input::QueueKey(engine::KeyCode::U, true);
    engine::Engine::Step();
    engine::Input::QueueKey(engine::KeyCode::U, false);
    engine::Engine::Step();
    // 100 is the energy migration 3 gives. The flag of that migration is true afterwards in both
    // cases.
    EXPECT_EQ(SaveSystem::saveData->ch_Energy[5], developer ? 100.0f : 12.0f);
    EXPECT_TRUE(SaveSystem::saveData->updateNo3ValuesSet);
    engine::Input::QueueKey(engine::KeyCode::R, true);
    engine::Engine::Step();
    EXPECT_EQ(engine::Log::Contains("Nothing"), developer);
  }
}

TEST_F(StartupTest, TimedBearIsForcedOnlyWhileTheShortBearTimeIsNotPositive) {
  RunStartScene(700);
  struct Case {
    float bearTimeShort;
    bool stored;
    bool expected;
  };
  // The first two cases show 0 and a negative time forcing the flag on; the last two show that a
  // positive time leaves it as stored, off or on.
  for (const Case c :
       {Case{0, false, true}, Case{-3, false, true}, Case{5, false, false}, Case{5, true, true}}) {
    SCOPED_TRACE(c.bearTimeShort);
    // The first launch is only there to change the stored records. They have to go through the
    // save file, as the second launch reads them from it.
    Launch();
    SaveSystem::LoadTheGame();
    SaveSystem::saveData2->bearTimeShort = c.bearTimeShort;
    SaveSystem::saveData->timedBear = c.stored;
    SaveSystem::SaveTheGame();
    Launch();
    RunStartScene(700);
    EXPECT_EQ(SaveFileJson()["Data"]["timedBear"], c.expected);
  }
}

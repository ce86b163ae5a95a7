// The profile panel, the name change, the navigation buttons and the menu's keys.
#include "MenuTestSupport.h"
#include "engine/platform/OpenLink.h"
#include "menu/PlayerNameText.h"
#include "tests/support/Frames.h"

namespace {

void PressKey(engine::KeyCode k) { test_support::TapKey(k); }

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// Opens each test on the profile panel with the name-change screen already up, for a returning
// player with 500 gems and an old name. The tests then change the live data directly and confirm
// names through the helpers below, so one menu visit can serve a whole table of cases.
class ProfileTest : public MenuTest {
 public:
  void SetUp() override {
    MenuTest::SetUp();
    EditStored([](GameData& d, StableGameData& s) {
      ReturningPlayer(d, s);
      d.playerName = "قدیمی";
      d.totalGem = 500;
    });
    OpenMenu(10);
    Click("ProfileButton");
    Click("ChangeNameButton");
  }
  // Fetched from the current menu on each call, since a reload of the scene replaces the menu and
  // its field.
  static engine::InputField* Field() { return Menu()->nameInputfield.get(); }
  // The name-change screen, opened with its button unless it is still open (a refused name
  // leaves it open for the player to mend the entry).
  static void OpenNameChange() {
    if (!Shown("NameChangingScreen")) Click("ChangeNameButton");
  }
  // Types `name` and confirms it.
  static void Confirm(const std::string& name) {
    // The text is set directly rather than typed, which lets a test enter bytes no keyboard would
    // give, such as broken UTF-8.
    Field()->text = name;
    Click("ConfirmNameButton");
  }
};

TEST_F(ProfileTest, NameChangeRefusesWhatItMustAndTakesGemsOnlyForAnAcceptedName) {
  struct Case {
    const char* what;
    std::string typed;
    const char* prompt;  // nullptr: accepted
    std::string stored;  // the name kept when accepted
  };
  // One character of four UTF-8 bytes that counts as two towards the length, so ten of them make
  // exactly the longest name allowed.
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
  // The accepted length is 3 to 20 UTF-16 units, counted after trimming: three blanks, "ab" and
  // two blanks count as 2 and are refused. Characters are checked as well as words, and banned
  // words are looked for inside longer names and across Arabic and Persian spellings.
  const Case cases[] = {
      {"21 units", Repeat("a", 21), "نام کوتاهتری انتخاب کن", ""},
      {"20 units", Repeat("a", 20), nullptr, Repeat("a", 20)},
      {"2 units", "ab", "نام طولانی تری انخاب کن", ""},
      {"3 units", "abc", nullptr, "abc"},
      {"Persian letters count one each", "سارا", nullptr, "سارا"},
      {"blanks around are not counted", "   ab  ", "نام طولانی تری انخاب کن", ""},
      {"blanks around are dropped", "  سارا \xC2\xA0", nullptr, "سارا"},
      {"ten emoji are 20 units", Repeat(grin, 10), nullptr, Repeat(grin, 10)},
      {"eleven emoji are 22 units", Repeat(grin, 11), "نام کوتاهتری انتخاب کن", ""},
      {"a tab inside", "ab\tcd", "کلمه غیرمجاز استفاده کردی", ""},
      {"a zero-width space inside", "ad\xE2\x80\x8Bmin", "کلمه غیرمجاز استفاده کردی", ""},
      {"a direction override",
       "\xE2\x80\xAE"
       "abcd",
       "کلمه غیرمجاز استفاده کردی", ""},
      {"not UTF-8", "ab\xFF\xFEzz", "کلمه غیرمجاز استفاده کردی", ""},
      {"the half-space of Persian names", "علی\xE2\x80\x8Cرضا", nullptr, "علی\xE2\x80\x8Cرضا"},
      {"a banned word inside a longer one", "superadminX", "کلمه غیرمجاز استفاده کردی", ""},
      {"a banned word in Arabic letters", "مدير", "کلمه غیرمجاز استفاده کردی", ""},
      {"a banned word with kashida", "مـدیر", "کلمه غیرمجاز استفاده کردی", ""},
      {"banned words are case-sensitive", "aDmIn", nullptr, "aDmIn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gems, version and name are put back before each case, because an accepted name changes all
    // three and the next price would no longer be 50.
    Data().totalGem = 500;
    Data().nameVersion = 0;
    Data().playerName = "قدیمی";
    OpenNameChange();
    engine::Audio::ClearRecorded();
    Confirm(c.typed);
    if (c.prompt) {
      EXPECT_EQ(Prompt(), c.prompt);
      EXPECT_EQ(PlayCount("Error1"), 1);
      EXPECT_EQ(Data().totalGem, 500);
      EXPECT_EQ(Data().playerName, std::optional<std::string>("قدیمی"));
      EXPECT_EQ(Data().nameVersion, 0);
      EXPECT_EQ(Field()->text, c.typed);  // the entry stays for the player to mend
      EXPECT_TRUE(Shown("NameChangingScreen"));
    } else {
      EXPECT_EQ(Prompt(), "نام کاربری تغییر کرد");
      EXPECT_EQ(PlayCount("Upgrade1"), 1);
      EXPECT_EQ(Data().totalGem, 450);
      // Read from the stored save, so an accepted name must already be written and not just held
      // in memory; the stored form is the trimmed one.
      EXPECT_EQ(Stored().playerName, std::optional<std::string>(c.stored));
      EXPECT_EQ(Text("PlayerName"), c.stored);
      EXPECT_EQ(Text("GemCounter"), "450");
      EXPECT_FALSE(Shown("NameChangingScreen"));
    }
  }
}

TEST_F(ProfileTest, NameChangePriceFollowsTheVersionWithinTheList) {
  // Prices 50, 100, 200; the third is the last used.
  struct Case {
    int version, gems, price, versionAfter;
  };
  // The version is held within 0 to 2 before it picks a price: 7 pays 200 and stays at 2, while -3
  // pays 50 and moves on to 1. The last row has exactly the price in gems, which is enough.
  const Case cases[] = {{0, 500, 50, 1},  {1, 500, 100, 2}, {2, 500, 200, 2},
                        {7, 500, 200, 2}, {-3, 500, 50, 1}, {1, 100, 100, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + " gems " + std::to_string(c.gems));
    Data().nameVersion = c.version;
    Data().totalGem = c.gems;
    // Set to true so that the change can be seen to clear it: a new name has not been uploaded
    // yet.
    Data().nameUploaded = true;
    OpenNameChange();
    EXPECT_EQ(Text("NamePriceText"), std::to_string(c.price));
    // The same name is confirmed in each round, so repeating the current name is accepted and
    // charged like any other.
    Confirm("بازیکن");
    EXPECT_EQ(Data().totalGem, c.gems - c.price);
    EXPECT_EQ(Data().nameVersion, c.versionAfter);
    EXPECT_FALSE(Data().nameUploaded);
  }
  EXPECT_TRUE(Logged("name version: 1   price: 100"));

  Data().nameVersion = 1;
  // One gem short of the 100 that version 1 costs; the refusal leaves both gems and version alone.
  Data().totalGem = 99;
  OpenNameChange();
  Confirm("بازیکن دوم");
  EXPECT_EQ(Prompt(), "الماس کافی نداری");
  EXPECT_EQ(Data().totalGem, 99);
  EXPECT_EQ(Data().nameVersion, 1);
}

// Folding is meant for comparing words, so it joins Arabic and Persian letter forms and turns both
// kinds of digits into ASCII, but leaves Latin case as it is. That is why "aDmIn" gets past the
// banned words above.
TEST(PlayerNameTextTest, FoldingMakesArabicAndPersianFormsOne) {
  EXPECT_EQ(PlayerNameText::FoldForWordTest("كيك"), PlayerNameText::FoldForWordTest("کیک"));
  EXPECT_EQ(PlayerNameText::FoldForWordTest("مدرسة"), PlayerNameText::FoldForWordTest("مدرسه"));
  EXPECT_EQ(PlayerNameText::FoldForWordTest("أحمد"), PlayerNameText::FoldForWordTest("احمد"));
  EXPECT_EQ(PlayerNameText::FoldForWordTest("۱۲٣"), "123");
  EXPECT_EQ(PlayerNameText::FoldForWordTest("Ab"), "Ab");
  // The literal is split because a hex escape takes in every hex digit after it, and the "a" would
  // become part of \x80. The emoji gives 2 units and the letter 1.
  EXPECT_EQ(PlayerNameText::Utf16Length("\xF0\x9F\x98\x80"
                                        "a"),
            3);
  // The half-space is dropped at the ends of a name, though it is kept between letters.
  EXPECT_EQ(PlayerNameText::Trim("\xE2\x80\x8C ab \xE2\x80\x8C"), "ab");
}

TEST_F(ProfileTest, ProfileAndStatisticsPages) {
  EXPECT_TRUE(Shown("ProfileMenu"));
  EXPECT_FALSE(Shown("StatsMenu"));
  EXPECT_EQ(Text("ProfileTitle"), "پروفایل شما");
  EXPECT_EQ(Text("PlayerName"), "قدیمی");
  Frames(40);
  // After 40 frames the opening animation has settled, with the picture resting at 1.2 and the
  // button at its normal size.
  EXPECT_NEAR(Find("ProfilePagePicture")->transform().localScale.x, 1.2f, 1e-4);
  EXPECT_NEAR(Find("ChangeNameButton")->transform().localScale.x, 1.0f, 1e-4);

  Click("NameCloseButton");
  // 125 s is shown as 2 minutes and 5 seconds, while the longest run below stays in plain seconds,
  // even at 97.
  Data().playingTime = 125;
  Data().longestRunTime = 97;
  Data().goldTrophies = 3;
  Data().bronzeMedals = 4;
  Data().playersPlayfabID = "ABC123";
  // Only the sounds made by the statistics page should be counted.
  engine::Audio::ClearRecorded();
  Click("ProfileTab1");
  EXPECT_FALSE(Shown("ProfileMenu"));
  EXPECT_TRUE(Shown("StatsMenu"));
  EXPECT_EQ(Text("ProfileTitle"), "امتیازات شما");
  EXPECT_EQ(Text("PlayTimeRowValue"), "2 دقیقه و 5 ثانیه");
  EXPECT_EQ(Text("LongestRunRowValue"), "97 ثانیه");
  EXPECT_EQ(Text("TrophiesRowValue0"), "3");
  EXPECT_EQ(Text("MedalsRowValue2"), "4");
  EXPECT_EQ(Text("PlayfabIdRowValue"), "ABC123");
  EXPECT_EQ(Find("ProfileTab0")->GetComponent<engine::Image>()->sprite, "ProfileTabInactive");
  EXPECT_EQ(Find("ProfileTab1")->GetComponent<engine::Image>()->sprite, "ProfileTabActive");
  // Six pops about 8 frames apart span some 40 frames, so 80 leave room for all of them.
  Frames(80);
  std::vector<std::pair<int, float>> pops;
  for (const auto& e : engine::Audio::Recorded())
    if (e.kind == engine::SoundEvent::Kind::Play && e.name == "Pop1")
      pops.push_back({e.frame, e.pitch});
  ASSERT_EQ(pops.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    // Each pop is 0.05 higher than the one before, from 1.00 up to 1.25.
    EXPECT_NEAR(pops[k].second, 1 + 0.05f * k, 1e-4);
    if (k) {
      // 0.13 s at 60 frames a second is 7.8 frames, so a pop falls on the eighth frame, give or
      // take one.
      EXPECT_NEAR(pops[k].first - pops[k - 1].first, 8, 1);  // 0.13 s
    }
  }
  EXPECT_EQ(PlayCount("Button2"), 1);
}

// ---------------------------------------------------------------------------------------------
// Navigation

TEST_F(MenuTest, PlayStartsTheRunThroughTheLoadingSceneOnceTheTutorialIsPassed) {
  engine::SceneManager::Register("MainScene", [] {});  // stands in for the run
  for (bool tutorialPassed : {true, false}) {
    SCOPED_TRACE(tutorialPassed ? "tutorial passed" : "first runs");
    EditStored([&](GameData& d, StableGameData& s) {
      ReturningPlayer(d, s);
      d.tutorialPassed = tutorialPassed;
      // Rewards still waiting from an earlier run get values other than zero, so that the reset
      // made by the play button shows.
      s.coinsToAdd = 40;
      s.gemsToAdd = 2;
      s.characterTokenToAdd = 1;
      s.ticketToAdd = 1;
      s.bearGemReward = 3;
      s.bearTokenReward = 4;
      s.bearTicketReward = 5;
      s.autoPlay = false;
    });
    OpenMenu(5);
    engine::Audio::ClearRecorded();
    Click("PlayButton");
    EXPECT_EQ(PlayCount("Button1"), 2);
    // Read before another frame runs: the click itself must have saved everything the next scene
    // relies on.
    const StableGameData s = StoredStable();
    EXPECT_TRUE(s.autoPlay);
    EXPECT_TRUE(Stored().gameIsRunning);
    for (int pending : {s.coinsToAdd, s.gemsToAdd, s.characterTokenToAdd, s.ticketToAdd,
                        s.bearGemReward, s.bearTokenReward, s.bearTicketReward})
      EXPECT_EQ(pending, 0);
    // The destination is stored on both paths, even when the loading scene is skipped and the run
    // opens directly.
    EXPECT_EQ(s.destinationScene, std::optional<std::string>("MainScene"));
    Frames(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(),
              tutorialPassed ? "Loading_Scene" : "MainScene");
  }
}

TEST_F(MenuTest, SceneButtonsSaveAndStayForScenesThisBuildLacks) {
  EditStored(ReturningPlayer);
  OpenMenu(5);
  // This value reaches the stored save only if the button saves, which it does even when the scene
  // cannot be opened.
  Data().adToken = 12;  // an unsaved change
  Menu()->GoToSceneButton("NotInThisBuild_Scene");  // scenes come and go between builds
  Frames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
  EXPECT_TRUE(Logged("Scene \"NotInThisBuild_Scene\" is not in this build; the menu stays open"));
  EXPECT_EQ(Stored().adToken, 12);

  Data().adToken = 13;
  Click("CharacterButton");  // built: the menu saves and opens it
  Frames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "CharacterScene");
  EXPECT_EQ(Stored().adToken, 13);
  // The character scene has replaced the menu, so it is opened again for the remaining steps.
  OpenMenu(5);

  // The button is hidden once the event is over; its handler still refuses to open it.
  Data().plantedKickFinished = true;
  // The handler is called directly because a hidden button cannot be clicked as a player would.
  CallHandler("PlantedKickButton");
  EXPECT_TRUE(Logged(">> THE EVENT IS OVER <<"));

  engine::SceneManager::Register("ShopScene", [] {});
  Menu()->StoreQuickButton(2);
  Frames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "ShopScene");
  EXPECT_EQ(StoredStable().storeScorll, 2);
}

TEST_F(MenuTest, StorePagesOpenTheirSecureAddressesOnly) {
  std::vector<std::string> opened;
  // The handler keeps a reference to the local vector, so it has to be removed before the test
  // returns.
  engine::SetOpenLinkHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EditStored(ReturningPlayer);
  OpenMenu();
  Menu()->OpenGameStorePage(1);
  Menu()->OpenGameStorePage(0);
  Menu()->OpenGameStorePage(2);
  engine::SetOpenLinkHandler(nullptr);
  // Three requests give just two links: one of the page numbers opens nothing.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://cafebazaar.ir/app/com.Corvanth.Velkara",
                                              "https://myket.ir/app/com.Corvanth.Velkara"}));
}

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(ProfileTest, AFocusedTextFieldKeepsItsKeysFromTheMenu) {
  // The value lives on the menu object alone, so it survives while this menu does and is back at 0
  // after a reload.
  Menu()->devUnlockBar = 1.5f;  // marks this visit
  Field()->Focus();
  PressKey(engine::KeyCode::R);
  PressKey(engine::KeyCode::Space);
  PressKey(engine::KeyCode::L);
  // 200 frames go past the three seconds (180 frames) that would switch the developer tools if the
  // field did not keep the key.
  for (int i = 0; i < 200; ++i) {
    engine::Input::QueueKey(engine::KeyCode::LeftShift, true);
    Frames(1);
  }
  engine::Input::QueueKey(engine::KeyCode::LeftShift, false);
  Frames(1);
  EXPECT_FLOAT_EQ(Menu()->devUnlockBar, 1.5f);  // the same visit
  EXPECT_FALSE(SaveSystem::dailyGoalBoardList->dlyGlRnkNms[0].has_value());
  EXPECT_FALSE(Logged(">> SAVE COMPLETED <<"));
  EXPECT_FALSE(Data2().developerTools);

  Field()->Blur();
  // L is tried before R because R reloads the scene and replaces the menu the mark was set on.
  PressKey(engine::KeyCode::L);
  EXPECT_TRUE(Logged(">> SAVE COMPLETED <<"));
  PressKey(engine::KeyCode::R);
  EXPECT_FLOAT_EQ(Menu()->devUnlockBar, 0);  // a new visit
}

TEST_F(MenuTest, LeftShiftHeldThreeSecondsSwitchesTheDeveloperToolsOncePerVisit) {
  EditStored(ReturningPlayer);
  OpenMenu();
  EXPECT_FALSE(Shown("DeveloperToolsMark"));
  int frames = 0;
  // The limit of 400 frames ends the loop if the switch never comes, and the check below then
  // fails instead of hanging.
  while (!Data2().developerTools && frames < 400) {
    engine::Input::QueueKey(engine::KeyCode::LeftShift, true);
    Frames(1);
    ++frames;
  }
  // Three seconds at 60 frames a second.
  EXPECT_NEAR(frames, 180, 1);
  EXPECT_TRUE(StoredStable().developerTools);
  EXPECT_TRUE(Logged("Develover Tools: True"));
  EXPECT_EQ(PlayCount("Error1"), 1);
  EXPECT_TRUE(Shown("DeveloperToolsMark"));
  // The release is queued only after this wait, so the key counts as held for the whole of it.
  Frames(400);  // still held: no second switch this visit
  EXPECT_TRUE(Data2().developerTools);
  engine::Input::QueueKey(engine::KeyCode::LeftShift, false);
  Frames(1);
}

TEST_F(MenuTest, DeveloperKeysActOnlyWithTheDeveloperTools) {
  EditStored(ReturningPlayer);
  OpenMenu();
  PressKey(engine::KeyCode::T);
  PressKey(engine::KeyCode::G);
  // The returning player has passed the tutorial, so T, which would turn that off, has had no
  // effect without the tools.
  EXPECT_TRUE(Data().tutorialPassed);
  EXPECT_EQ(Data().goalFestNewGoals, 0);

  Data2().developerTools = true;
  PressKey(engine::KeyCode::T);
  EXPECT_FALSE(Stored().tutorialPassed);
  EXPECT_TRUE(Logged(">> tutorial NOT completed <<"));
  PressKey(engine::KeyCode::G);
  EXPECT_EQ(Stored().goalFestNewGoals, 1);
  // G raises both the count of new goals and the menu's own counter; M later brings the menu's
  // counter back to zero.
  EXPECT_EQ(Stored().goalFestMainMenuGoalCounter, 1);
  EXPECT_TRUE(Logged("New Main Menu Goals: <<1>>"));
  PressKey(engine::KeyCode::M);
  EXPECT_EQ(Stored().goalFestMainMenuGoalCounter, 0);
  PressKey(engine::KeyCode::P);
  // P sets the clock ten seconds ahead of the moment it is pressed, and the little time spent
  // since then explains the range from 9.9 to 10.
  const double ahead = Stored().plantedKickClock.TotalSecondsSince(engine::DeviceClock::Now());
  EXPECT_GT(ahead, 9.9);
  EXPECT_LE(ahead, 10.0);
  EXPECT_TRUE(Logged(">> PLANTED KICK TIMER FAST FORWARD <<"));
}

TEST_F(MenuTest, SpaceFillsTheCachedBoardWithMadeUpPlayers) {
  EditStored(ReturningPlayer);
  OpenMenu();
  PressKey(engine::KeyCode::Space);
  // Loaded again so that the checks read the board as it was saved.
  SaveSystem::LoadDailyGoalLeadeboard();
  const LeaderboardList_Script& b = *SaveSystem::dailyGoalBoardList;
  for (int i = 0; i < 23; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    ASSERT_TRUE(b.dlyGlRnkNms[i].has_value() && b.wklyMtrRnkNms[i].has_value());
    EXPECT_NE(b.dlyGlRnkNms[i]->find(' '), std::string::npos);
    ASSERT_TRUE(b.dlyBrkPlyrID[i].has_value());
    EXPECT_EQ(b.dlyBrkPlyrID[i]->size(), 10u);
    EXPECT_EQ(b.isVertical[i], b.dlyBrkIsVertical[i]);
    EXPECT_EQ(b.hasPattern[i], b.wklyMtrHasPattern[i]);
    if (b.hasPattern[i]) {
      EXPECT_GE(b.dlyGlPtrn[i], 1);
    }
    EXPECT_GE(b.dlyGlGoals[i], 3);
    EXPECT_LE(b.dlyGlGoals[i], 25);
    ASSERT_TRUE(b.dlyGlTeamFormationString[i].has_value());
    std::vector<int> v;
    std::string part;
    // The added comma closes the last number, which would otherwise be left in part and never
    // reach the vector.
    for (char ch : *b.dlyGlTeamFormationString[i] + ",") {
      if (ch == ',') {
        v.push_back(std::stoi(part));
        part.clear();
      } else {
        part += ch;
      }
    }
    // Each formation is 45 numbers in a fixed order: places 0 to 6 hold seven different ids from 1
    // to 19, places 28 to 41 values from 25 to 100, and place 42 a value from 0 to 3.
    ASSERT_EQ(v.size(), 45u);
    std::vector<int> ids(v.begin(), v.begin() + 7);
    // Sorting brings equal ids side by side, which adjacent_find needs, and puts the smallest and
    // largest at the ends for the range checks.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_GE(ids.front(), 1);
    EXPECT_LE(ids.back(), 19);
    for (int k = 28; k < 42; ++k) EXPECT_TRUE(v[k] >= 25 && v[k] <= 100) << k;
    EXPECT_TRUE(v[42] >= 0 && v[42] <= 3);
  }
  // Seven different numbers cannot come from 1 to 6, so the result is empty and the reason is
  // logged, rather than the search going on for ever.
  EXPECT_TRUE(Menu()->GenerateUniqueRandomNumbers(7, 1, 6).empty());
  EXPECT_TRUE(Logged("cannot generate more unique numbers available in the range"));
}

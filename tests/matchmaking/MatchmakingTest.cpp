// The matchmaking scene through the real engine: the search wait, the rival's row, both squads
// read from their formation strings, the next step and the keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>

#include "app/GameScenes.h"
#include "core/LeaderboardGroups.h"
#include "core/SaveSystem.h"
#include "core/TeamFormation.h"
#include "core/TeamMatchLink.h"
#include "engine/audio/Audio.h"
#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "matchmaking/Matchmaking_Script.h"
#include "tests/support/LookChecks.h"
#include "tests/support/Frames.h"
#include "tests/support/LookedAtSurface.h"

namespace {

// Each test stores a save record and a league board, opens the scene and steps the engine frame by
// frame, then reads the script's fields, the captured log and the recorded sounds. Init builds all
// of that from one seed and one clock, so a run can be repeated. The helpers that edit the board
// or the player's squad work on the stored copy, so they belong between Init and Open. The save
// records are static and shared by every test, which is why they are replaced both before and
// after each one. Waits are given in seconds and turned into frames with this rate.
constexpr int kFps = 60;

// Derives every slot value from k, so a test can work out what a label or bar must show. Squad(11)
// at slot 2 holds id 13, level 2, injury 3, penalty 0, energy 60 and readiness 80.
team::FormationValues Squad(int idBase) {
  team::FormationValues v{};
  for (int k = 0; k < 7; ++k) {
    v[team::kIdsAt + k] = idBase + k;
    v[team::kLevelsAt + k] = k;        // shown as k + 1
    v[team::kInjuriesAt + k] = k + 1;  // 1..7
    // Odd slots carry a penalty and even ones do not, so both states of the marker occur in one
    // squad.
    v[team::kPenaltiesAt + k] = k % 2;
    v[team::kEnergyAt + k] = 40 + k * 10;
    v[team::kReadinessAt + k] = 100 - k * 10;
  }
  // The keeper does not depend on idBase: id 3, level 4 and energy 75 in every squad.
  v[team::kKeeperIdAt] = 3;
  v[team::kKeeperLevelAt] = 4;
  v[team::kKeeperEnergyAt] = 75;
  return v;
}

class MatchmakingTest : public ::testing::Test {
 public:
  void SetUp() override { Init(27); }
  // Init calls this too when a test starts over, so it has to work in the middle of a test as well
  // as at its end.
  void TearDown() override {
    engine::Engine::Reset();
    engine::Log::StopCapture();
    ResetRecords();
    std::filesystem::remove_all(dir_);
  }

  // A complete fresh start that a test may repeat with other seeds. Whatever was stored or edited
  // before the call is gone afterwards, because the data folder and the records are both new.
  void Init(uint64_t seed) {
    // The process id keeps test programs running side by side apart, and the counter keeps
    // repeated calls within one process apart.
    static std::atomic<int> counter{0};
    // dir_ is empty only on the first call, made by SetUp. Later calls first release the engine
    // and delete the earlier folder.
    if (!dir_.empty()) TearDown();
    dir_ = std::filesystem::temp_directory_path() /
           ("velkara-mm-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder left by an earlier run could have this very name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::MainThread::RunPending();
    engine::Log::StartCapture();
    engine::Engine::Reset();
    ResetRecords();
    engine::EngineOptions o;
    o.dataDir = dir_;
    o.seed = seed;
    // With the clock fixed as well as the seed, nothing in a run depends on the day it is started.
    o.clock =
        engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0, engine::DateTimeKind::Local, 210);
    engine::Engine::Init(o);
    RegisterGameScenes();
    SaveSystem::ResetAllData2();
    SaveSystem::saveData2->stableDataIsSet = true;
    SaveSystem::ResetAllData();
    SaveSystem::saveData->playerName = "بازیکن من";
    // A test that gives a board row the id "OWN" turns that row into the player's own.
    SaveSystem::saveData->playersPlayfabID = "OWN";
    SaveSystem::saveData->cups = 42;
    SaveSystem::saveData->teamFormation = team::WriteFormation(Squad(1));
    // The record must be on disk before a test goes on: SetOwnString loads it again before
    // changing the squad, and would lose the name, id and cups otherwise.
    SaveSystem::SaveTheGame();
    // Twenty-three rows, each with a name and an id; rival squads are given per test.
    auto& b = *SaveSystem::dailyGoalBoardList;
    // Rows 0 to 19 belong to the current period and 20 to 22 to the previous one. No row has a
    // squad yet.
    for (int row = 0; row < 23; ++row) {
      SetText(b, DailyGoalGroup().names, row, "row" + std::to_string(row));
      SetText(b, DailyGoalGroup().ids, row, "ID" + std::to_string(row));
    }
    SaveSystem::SaveDailyGoalLearderboard();
    // Setting up may log and play sounds; clearing both here lets the tests count from zero.
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }

  // The records are static and outlive a test, so each is swapped for a new object or null instead
  // of being edited back.
  static void ResetRecords() {
    SaveSystem::saveData = std::make_shared<GameData>();
    SaveSystem::saveData2 = std::make_shared<StableGameData>();
    SaveSystem::resetData = nullptr;
    SaveSystem::resetData2 = nullptr;
    SaveSystem::cloudData = std::make_shared<GameData>();
    SaveSystem::temporaryGameData = std::make_shared<GameData>();
    SaveSystem::dailyGoalBoardList = std::make_shared<LeaderboardList_Script>();
    SaveSystem::resetDailyGoalBoardList = nullptr;
  }

  // Edits the stored board (the scene reloads it when it starts).
  template <class F>
  static void EditBoard(F edit) {
    // Loading first keeps earlier edits, so several calls in a row add up instead of the last one
    // winning.
    SaveSystem::LoadDailyGoalLeadeboard();
    edit(*SaveSystem::dailyGoalBoardList);
    SaveSystem::SaveDailyGoalLearderboard();
  }
  // Takes any text, including one that does not parse, so that a test can offer unusable squads.
  static void SetRivalString(int row, std::optional<std::string> text) {
    EditBoard([&](LeaderboardList_Script& b) {
      SetText(b, &LeaderboardList_Script::dlyGlTeamFormationString, row, std::move(text));
    });
  }
  // No value and an empty string are different cases: the first is reported as missing, the second
  // as empty.
  static void SetOwnString(std::optional<std::string> text) {
    SaveSystem::LoadTheGame();
    SaveSystem::saveData->teamFormation = std::move(text);
    SaveSystem::SaveTheGame();
  }

  // The extra frame lets the scene run once before a test looks at it. FramesToRival does not
  // count that frame.
  static void Open() {
    engine::SceneManager::LoadSceneNow(kMatchMakingSceneName);
    engine::Engine::RunFrames(1);
  }
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  // Adding a half rounds to the nearest frame, since a float product may fall just under a whole
  // number: 7.8 s gives 468 frames, not 467.
  static void Seconds(float s) { Frames(static_cast<int>(s * kFps + 0.5f)); }
  // Looks the script up on every call, because loading a scene replaces it. A pointer kept from
  // before a restart must not be used after it.
  static Matchmaking_Script* M() {
    return engine::World::Get().FindObjectOfType<Matchmaking_Script>(true);
  }
  static void PressKey(engine::KeyCode k) { test_support::TapKey(k); }
  // Counts since the recording was last cleared, so a test interested in one step compares the
  // counts before and after it.
  static int Played(const std::string& name) {
    int n = 0;
    for (const auto& e : engine::Audio::Recorded())
      if (e.kind == engine::SoundEvent::Kind::Play && e.name == name) ++n;
    return n;
  }
  // Frames until the rival is drawn (-1 if not within `limit`).
  static int FramesToRival(int limit) {
    // The frame runs before the check, so the result is the number of frames run up to and
    // including the one with the draw.
    for (int f = 1; f <= limit; ++f) {
      Frames(1);
      if (M()->rivalRow >= 0) return f;
    }
    return -1;
  }
  static engine::Vec3 At(const engine::Handle<engine::GameObject>& g) {
    return g.get()->transform().localPosition;
  }

  // Doubles as the mark of whether Init has run: empty means there is nothing to tear down yet.
  std::filesystem::path dir_;
};

// The waits of 24 seeds are gathered in a set, which must come out as exactly 4 and 5: a third
// length fails, and so does one that is not seen.
TEST_F(MatchmakingTest, SearchWaitsFourOrFiveWholeSecondsAndDrawsOnlyCurrentRows) {
  std::set<int> waits, rows;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Init(seed);
    // Every row holds a squad, the previous period's three too: those are never drawn.
    EditBoard([](LeaderboardList_Script& b) {
      // The remainder keeps idBase between 0 and 11, so the highest character id used is 17.
      for (int row = 0; row < 23; ++row)
        SetText(b, &LeaderboardList_Script::dlyGlTeamFormationString, row,
                team::WriteFormation(Squad(row % 12)));
    });
    Open();
    // The limit lies two seconds above the longest wait, so a late draw is measured instead of
    // reported as no draw.
    const int f = FramesToRival(7 * kFps);
    ASSERT_GT(f, 0) << "seed " << seed;
    // One frame either side of the whole second.
    const int seconds = (f + kFps / 2) / kFps;
    // Rounding to the nearest second and comparing back catches waits that are not whole: 299
    // frames round to 5 s and are 1 off, which passes, while 270 also round to 5 s but are 30 off.
    EXPECT_LE(std::abs(f - seconds * kFps), 1) << f;
    waits.insert(seconds);
    rows.insert(M()->rivalRow);
  }
  EXPECT_EQ(waits, (std::set<int>{4, 5}));
  for (int r : rows) EXPECT_TRUE(r >= 0 && r < 20) << r;
  EXPECT_GT(rows.size(), 5u) << "the row is drawn, not fixed";
}

// Four rows hold a string and three of them each break one rule, which leaves row 5. Twelve seeds
// rule out luck: an even draw among the four would hit row 5 every time once in 4^12, about 17
// million, runs.
TEST_F(MatchmakingTest, RivalIsARowWithAReadableSquadAndNeverThePlayer) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Init(seed);
    SetRivalString(3, "1,2,3");                           // too short
    SetRivalString(5, team::WriteFormation(Squad(10)));   // readable
    SetRivalString(9, team::WriteFormation(Squad(10)));   // readable but the player's own row
    SetRivalString(21, team::WriteFormation(Squad(10)));  // a previous-period row
    // The squad in row 9 is readable, so only the id, equal to the one Init gave the player, can
    // exclude it.
    EditBoard([](LeaderboardList_Script& b) { SetText(b, DailyGoalGroup().ids, 9, "OWN"); });
    Open();
    ASSERT_GT(FramesToRival(6 * kFps), 0);
    EXPECT_EQ(M()->rivalRow, 5) << "seed " << seed;
  }
}

// A board whose rows hold no readable squad but the player's own: no empty squad to play, a
// plain message and the way back instead.
TEST_F(MatchmakingTest, WithoutReadableSquadsAMessageTakesTheRivalsPlace) {
  test_support::LookSurface look;
  SetRivalString(3, "1,2,3");
  SetRivalString(9, team::WriteFormation(Squad(10)));
  SetRivalString(21, team::WriteFormation(Squad(10)));  // a previous-period row
  EditBoard([](LeaderboardList_Script& b) {
    // Only row 9 really changes, the others get the id they had. With it the last usable squad is
    // gone: row 3 is too short and row 21 is outside the current period.
    for (int row = 0; row < 20; ++row)
      SetText(b, DailyGoalGroup().ids, row, row == 9 ? "OWN" : "ID" + std::to_string(row));
  });
  Open();
  // One second more than the longest search, so the search has ended whichever wait was drawn.
  Seconds(6);
  Matchmaking_Script* m = M();
  EXPECT_EQ(m->rivalRow, -1);
  EXPECT_TRUE(m->noRivalMessage.get()->activeInHierarchy());
  EXPECT_TRUE(m->noRivalButton.get()->activeInHierarchy());
  // The panel may be switched off or shrunk to nothing; either counts as hidden.
  EXPECT_FALSE(m->rivalInfo.get()->activeSelf() &&
               m->rivalInfo.get()->transform().localScale.x > 0);
  EXPECT_TRUE(engine::Log::Contains("No rival with a readable squad on the board"));
  test_support::ExpectThePlayersLook(look.drawer());
  look.Keep("matchmaking-no-rival");
  // The search must end before any parsing, so the parser's own complaint about a missing string
  // must not appear.
  EXPECT_FALSE(engine::Log::Contains("Rival string is missing"));
  Seconds(10);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), kMatchMakingSceneName) << "no match follows";
  // Calls the handler directly; the two frames after it give the scene change time to happen.
  m->NoRivalBackButton();
  Frames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "TeamManagementScene");
}

TEST_F(MatchmakingTest, BothSquadsAreShownFromTheirStringsAndLeaveOnce) {
  SetRivalString(6, team::WriteFormation(Squad(11)));
  EditBoard([](LeaderboardList_Script& b) {
    SetText(b, DailyGoalGroup().names, 6, "<size=500>رقیب</size>");
  });
  Open();
  // Well inside the shortest search: the player's side is filled in before there is a rival.
  Seconds(0.2f);
  Matchmaking_Script* m = M();
  EXPECT_EQ(m->playersName[0].get()->text(), "بازیکن من");
  EXPECT_EQ(m->playersName[1].get()->text(), "بازیکن من");
  EXPECT_EQ(m->playersTrophies.get()->text(), "42");
  EXPECT_TRUE(engine::Log::Contains("Very First Method"));
  Seconds(6);
  ASSERT_EQ(m->rivalRow, 6);
  EXPECT_EQ(Played("Ding1"), 1);
  // A remote name is shown as written, its markup not applied.
  EXPECT_EQ(m->rivalsName[0].get()->text(), "<size=500>رقیب</size>");
  EXPECT_FALSE(m->rivalsName[0].get()->richText);
  // The trophies are drawn from the seed, so only their bounds can be checked. A label that is not
  // a number makes stoi throw, which fails the test too.
  const int trophies = std::stoi(m->rivalsTrophies.get()->text());
  EXPECT_GE(trophies, 135);
  EXPECT_LE(trophies, 265);
  Seconds(2.5f);
  EXPECT_TRUE(engine::Log::Contains("Players String Parsed"));
  EXPECT_TRUE(engine::Log::Contains("Rivals String Parsed"));

  // Refers to the script's own arrays, so one loop checks both sides. The references are good only
  // while this scene's script is alive. The id bases 1 and 11 give the sides no id in common, so
  // swapped squads would show.
  struct SideView {
    const char* who;
    int idBase;
    const std::array<int, 7>& ids;
    Matchmaking_Script::Slots<engine::Label>& levels;
    Matchmaking_Script::Slots<engine::Image>&icons, &injuries, &penalties, &energy, &ready;
  };
  const SideView sides[] = {
      {"player", 1, m->playersChIds, m->playersChLevel, m->playersChIcons, m->playersChInjury,
       m->playersChPenalty, m->playersChEnergyBar, m->playersChReadinessBar},
      {"rival", 11, m->rivalsChIds, m->rivalsChLevel, m->rivalsChIcons, m->rivalsChInjury,
       m->rivalsChPenalty, m->rivalsChEnergyBar, m->rivalsChReadinessBar}};
  // Colours are compared exactly, so the yellow is written as the floats for 235/255 and 4/255.
  const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1}, red{1, 0, 0, 1};
  for (const SideView& s : sides) {
    SCOPED_TRACE(s.who);
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(s.ids[k], s.idBase + k);
      EXPECT_EQ(s.icons[k].get()->sprite, m->charactersSprites[s.idBase + k]);
      EXPECT_EQ(s.levels[k].get()->text(), std::to_string(k + 1));  // level 0 shows "1"
      const int injury = k + 1;
      // Not simply odd and even: 7 is odd and still red, like 2, 4 and 6.
      const bool isYellow = injury == 1 || injury == 3 || injury == 5;
      EXPECT_TRUE(s.injuries[k].get()->gameObject()->activeSelf());
      EXPECT_EQ(s.injuries[k].get()->color, isYellow ? yellow : red) << injury;
      EXPECT_EQ(s.penalties[k].get()->gameObject()->activeSelf(), k % 2 == 1);
      // Stored percentages become fractions: slot 0 shows energy 0.4 and readiness 1, slot 6 the
      // reverse.
      EXPECT_FLOAT_EQ(s.energy[k].get()->fillAmount, (40 + k * 10) / 100.0f);
      EXPECT_FLOAT_EQ(s.ready[k].get()->fillAmount, (100 - k * 10) / 100.0f);
    }
  }
  // The keeper's level follows the same rule as the others, so the stored 4 reads "5".
  EXPECT_EQ(m->playerGkLvl.get()->text(), "5");
  EXPECT_FLOAT_EQ(m->rivalsGkEnergyBar.get()->fillAmount, 0.75f);
  EXPECT_EQ(m->rivalsGkIcon.get()->sprite, m->gatekeepersSprites[3]);

  // The show: panels in, eight rising pops, then the button.
  Seconds(6);
  EXPECT_EQ(At(m->playersFormation), m->insidePos[0]);
  EXPECT_EQ(At(m->rivalsFormation), m->insidePos[1]);
  std::vector<float> pitches;
  for (const auto& e : engine::Audio::Recorded())
    if (e.kind == engine::SoundEvent::Kind::Play && e.name == "Pop1") pitches.push_back(e.pitch);
  // Seven characters and the keeper make eight pops, at pitches 1.00 to 1.35. More may have been
  // recorded, so only the first eight are compared.
  ASSERT_GE(pitches.size(), 8u);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(pitches[k], 1.0f + 0.05f * k, 1e-5);
  EXPECT_FLOAT_EQ(m->playersCharacters[6].get()->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(m->nextButton.get()->transform().localScale.x, 1);

  // Next by hand: the squads leave, and the automatic next five seconds on does nothing more.
  const int swooshes = Played("Swoosh1");
  m->nextButton.get()->GetComponent<engine::Button>()->Click();
  Seconds(1);
  EXPECT_TRUE(m->nextBtnPressed);
  EXPECT_FALSE(m->nextButton.get()->activeSelf());
  EXPECT_EQ(At(m->playersFormation), m->outsidePosUpward[0]);
  EXPECT_EQ(At(m->rivalsFormation), m->outsidePosDown[1]);
  // Long enough for the automatic next to come due and for the scene to change, so m must not be
  // read after this.
  Seconds(6);
  EXPECT_EQ(Played("Swoosh1"), swooshes + 1);
  // Once the squads are off the screen the team match takes over.
  EXPECT_EQ(engine::SceneManager::activeSceneName(), kTeamMatchSceneName);
}

TEST_F(MatchmakingTest, NextComesByItselfFiveSecondsAfterTheButton) {
  SetRivalString(2, team::WriteFormation(Squad(5)));
  Open();
  // Adds up to 14.3 s. After a four-second search the show is a second further on, but the
  // automatic next is still ahead; after a five-second search the 5.2 s below are enough to reach
  // it.
  Seconds(5 + 1 + 1 + 1 + 1 + 1 + 0.8f + 2.9f + 0.6f);  // search at most, through the pops
  Matchmaking_Script* m = M();
  EXPECT_FALSE(m->nextBtnPressed);
  Seconds(5.2f);
  EXPECT_TRUE(m->nextBtnPressed);
  Seconds(1);
  EXPECT_EQ(At(m->playersFormation), m->outsidePosUpward[0]);
  EXPECT_TRUE(engine::Log::Contains("Rivals String Parsed"));
}

// Each string fails at a different depth, and the log and the labels tell how far the parse got.
TEST_F(MatchmakingTest, BadPlayerStringsStopTheParseWhereTheyAreMet) {
  auto badKeeper = Squad(1);
  badKeeper[team::kKeeperIdAt] = 999;
  auto badChar = Squad(1);
  badChar[team::kIdsAt + 2] = -1;
  auto overInjury = Squad(1);
  overInjury[team::kInjuriesAt] = 9;
  // levelsShown is apart from done because the characters are handled before the keeper: with
  // keeper 999 the levels are already on screen, though the parse does not finish.
  const struct {
    std::optional<std::string> text;
    const char* log;
    bool levelsShown, done;
  } cases[] = {
      {std::nullopt, "Player string is missing", false, false},
      {"", "Player string is empty", false, false},
      {"1,2,3", "holds 3 values", false, false},
      {"1,2,x", "not a whole number", false, false},
      {team::WriteFormation(badChar), "character -1", false, false},
      {team::WriteFormation(badKeeper), "gatekeeper 999", true, false},
      {team::WriteFormation(overInjury), "Players String Parsed", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    // Starting over for each case also empties the captured log; a message from the case before
    // could otherwise satisfy the check.
    Init(5);
    SetRivalString(0, team::WriteFormation(Squad(11)));
    SetOwnString(c.text);
    Open();
    Seconds(8.5f);
    Matchmaking_Script* m = M();
    EXPECT_TRUE(engine::Log::Contains(c.log));
    EXPECT_EQ(engine::Log::Contains("Players String Parsed"), c.done);
    // The last slot stands for all seven: its stored level 6 reads "7" only if the parse got
    // through the levels.
    EXPECT_EQ(m->playersChLevel[6].get()->text() == "7", c.levelsShown);
    // The other side goes on.
    EXPECT_TRUE(engine::Log::Contains("Rivals String Parsed"));
    if (c.done) {  // an injury past 7 leaves the marker as the scene made it
      EXPECT_FALSE(m->playersChInjury[0].get()->gameObject()->activeSelf());
    }
    // The show still pops every slot in.
    Seconds(4);
    EXPECT_FLOAT_EQ(m->playerGatekeeper.get()->transform().localScale.x, 1);
  }
}

TEST_F(MatchmakingTest, SameSeedSameRivalAndTrophies) {
  std::string first;
  for (int pass = 0; pass < 2; ++pass) {
    // The board and the records are rebuilt along with the seed, so both passes begin from the
    // same state.
    Init(77);
    Open();
    Seconds(6);
    const std::string seen =
        std::to_string(M()->rivalRow) + "/" + M()->rivalsTrophies.get()->text();
    if (pass == 0)
      first = seen;
    else
      EXPECT_EQ(seen, first);
  }
}

TEST_F(MatchmakingTest, KeysSaveAndRestart) {
  SetRivalString(4, team::WriteFormation(Squad(5)));
  Open();
  Seconds(0.5f);
  // Changed in memory only. The load after the key press replaces the record, so 77 can come back
  // only if S wrote it to disk.
  SaveSystem::saveData->cups = 77;
  PressKey(engine::KeyCode::S);
  SaveSystem::LoadTheGame();
  EXPECT_EQ(SaveSystem::saveData->cups, 77);
  Seconds(5.5f);
  ASSERT_GE(M()->rivalRow, 0);
  PressKey(engine::KeyCode::R);
  Frames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), kMatchMakingSceneName);
  // The search before the restart had found a row, so -1 shows that the script is a new one and
  // not the old one carried on.
  EXPECT_EQ(M()->rivalRow, -1) << "a fresh search";
}

// Draws the search and the two squads into the temporary folder, to be looked at.
TEST_F(MatchmakingTest, ScreensDrawWithTheirPersianLabels) {
  // The test owns the surface and the engine gets a plain pointer to it, so the surface has to
  // stay alive as long as it is the renderer.
  auto surface = std::make_unique<test_support::LookedAtSurface>(1280, 592);
  engine::Engine::SetRenderer(surface.get());
  SetRivalString(2, team::WriteFormation(Squad(11)));
  EditBoard(
      [](LeaderboardList_Script& b) { SetText(b, DailyGoalGroup().names, 2, "کاربر شماره ۴۲۱۷"); });
  Init(3);
  SetRivalString(2, team::WriteFormation(Squad(11)));
  SetRivalString(8, team::WriteFormation(Squad(5)));
  Open();
  Seconds(3);
  // The pictures go beside the test's own folder, not into it, because TearDown deletes that
  // folder.
  const auto dir = std::filesystem::temp_directory_path();
  Matchmaking_Script* m = M();
  EXPECT_EQ(engine::World::Get().Find("SearchingText")->GetComponent<engine::Label>()->text(),
            "در جستجوی حریف...");
  EXPECT_TRUE(
      engine::SaveScreenshot(surface.get(), (dir / "velkara-matchmaking-search.png").string()));
  Seconds(3.5f);
  EXPECT_TRUE(
      engine::SaveScreenshot(surface.get(), (dir / "velkara-matchmaking-rival.png").string()));
  Seconds(9);
  EXPECT_EQ(
      engine::World::Get().Find("PlayersFormationTitle")->GetComponent<engine::Label>()->text(),
      "تیم شما");
  EXPECT_EQ(
      engine::World::Get().Find("RivalsFormationTitle")->GetComponent<engine::Label>()->text(),
      "تیم حریف");
  EXPECT_EQ(m->nextButton.get()->GetComponentInChildren<engine::Label>(true)->text(), "بعدی");
  EXPECT_TRUE(
      engine::SaveScreenshot(surface.get(), (dir / "velkara-matchmaking-squads.png").string()));
  // The surface is freed when the test body ends, before TearDown runs, so the engine must let go
  // of it here.
  engine::Engine::SetRenderer(nullptr);
}

// The search and the two squads as a player sees them, drawn: no sprite's note, only Persian or
// numbers, no two buttons over each other, every label readable on what lies behind it.
TEST_F(MatchmakingTest, TheSearchAndTheSquadsAsDrawn) {
  test_support::LookSurface look;
  SetRivalString(6, team::WriteFormation(Squad(11)));
  EditBoard([](LeaderboardList_Script& b) {
    // Init names the rows "row0" and so on. Those Latin letters would fail the check for Persian
    // text, so every row that might be drawn is renamed.
    for (int row = 0; row < 23; ++row)
      SetText(b, DailyGoalGroup().names, row, "رقیب " + std::to_string(row));
  });
  Open();
  Seconds(1);
  {
    SCOPED_TRACE("searching");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("matchmaking-search");
  }
  // Counted from the opening this is 8.8 s: past the longest search and into the showing of the
  // squads.
  Seconds(7.8f);
  ASSERT_GE(M()->rivalRow, 0);
  {
    SCOPED_TRACE("both squads");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("matchmaking-squads");
  }
}

}  // namespace

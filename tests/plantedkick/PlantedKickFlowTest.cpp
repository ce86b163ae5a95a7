// The scene's flow: tries, tickets, the season's mission, the event state and its timer; the
// shipped missions as a player meets them, season after season.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/runtime/Engine.h"
#include "engine/platform/Json.h"
#include "engine/scene/World.h"
#include "plantedkick/PlantedKickCommon.h"
#include "plantedkick/PlantedKickTargets.h"
#include "tests/plantedkick/PlantedKickTestSupport.h"
#include "engine/text/NumberText.h"

TEST_F(PlantedKickTest, TriesAreClampedAndTalent18AddsOne) {
  struct Case {
    int base, talent, saved, triesMax;
  };
  for (const Case c : {Case{0, 1, 3, 3}, Case{2, 1, 3, 3}, Case{4, 1, 4, 4}, Case{6, 1, 5, 5},
                       Case{9, 18, 5, 6}}) {
    SetUp();
    D().plantedKickTrieMax = c.base;
    D().talentID = c.talent;
    SaveSystem::SaveTheGame();
    Open();
    EXPECT_EQ(Pk().triesMax, c.triesMax) << c.base;
    SaveSystem::LoadTheGame();
    EXPECT_EQ(D().plantedKickTrieMax, c.saved) << "kept in the save file";
    int shown = 0;
    for (auto& icon : Pk().ballIcons) shown += icon->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, std::min(c.triesMax, 5));
    TearDown();
  }
  SetUp();
}

TEST_F(PlantedKickTest, ATicketIsPaidOncePerGameAndNoneWithoutTickets) {
  Open(0);
  EXPECT_TRUE(Pk().startMenu->activeSelf());
  EXPECT_TRUE(Pk().startButton->activeSelf());
  StartGame();
  Pk().StartButton();  // the menu is gone: a second press starts nothing
  engine::Engine::RunFrames(10);
  SaveSystem::LoadTheGame();
  EXPECT_EQ(D().plantedKickTicket, 2);
  EXPECT_TRUE(D().plantedKickMissionVisited[0]);
  EXPECT_TRUE(Pk().shootButton->activeSelf());
  // The ticket label shows what is left once the ticket is paid.
  EXPECT_EQ(Pk().ticketAmountTxt->text(), "2");

  SetUp();
  D().plantedKickTicket = 0;
  SaveSystem::SaveTheGame();
  Open(0);
  Pk().StartButton();
  engine::Engine::RunFrames(5);
  EXPECT_TRUE(Logged(">> NOT ENOUGH TICKETS <<"));
  EXPECT_EQ(Pk().promptMessageTxt[0]->text(), "بلیت کافی نداری");
  EXPECT_TRUE(Pk().startMenu->activeSelf());
  EXPECT_FALSE(D().plantedKickMissionVisited[0]);
}

TEST_F(PlantedKickTest, TheSeasonsMissionIsChosenByVisitsAndCompletions) {
  // First season: mission 0.
  Open();
  EXPECT_EQ(D().missionID, 0);
  EXPECT_EQ(Pk().gameObjective, "LandingZone");
  const int count = static_cast<int>(Pk().missions.size());
  ASSERT_GE(count, 3);
  ASSERT_LE(count, 29);
  // A chosen mission never paid for is chosen again at the next season.
  SetUp();
  D().plantedKickMissionVisited[0] = true;
  SaveSystem::SaveTheGame();
  Open();
  EXPECT_EQ(D().missionID, 1);
  EXPECT_EQ(Pk().gameObjective, "CanKnockDown");
  // All the scene's missions visited (ids past its templates count as visited and completed):
  // the lowest one not completed, marked completed on choice.
  SetUp();
  for (int i = 0; i < count; ++i) D().plantedKickMissionVisited[i] = true;
  D().plantedKickMissionCompleted[0] = true;
  SaveSystem::SaveTheGame();
  Open();
  EXPECT_EQ(D().missionID, 1);
  EXPECT_TRUE(D().plantedKickMissionCompleted[1]);
  // Everything visited and completed: both lists cleared, mission 0.
  SetUp();
  for (int i = 0; i < count; ++i) {
    D().plantedKickMissionVisited[i] = true;
    D().plantedKickMissionCompleted[i] = true;
  }
  SaveSystem::SaveTheGame();
  Open();
  EXPECT_EQ(D().missionID, 0);
  EXPECT_FALSE(D().plantedKickMissionVisited[3]);
  EXPECT_FALSE(D().plantedKickMissionCompleted[3]);
  // A saved id this scene has no template for is chosen again.
  SetUp();
  D().missionID = count;
  D().newMissionSelected = true;
  SaveSystem::SaveTheGame();
  Open();
  EXPECT_EQ(D().missionID, 0);
  EXPECT_FALSE(Pk().gameObjective.empty());
}

TEST_F(PlantedKickTest, EventStateAndTimer) {
  EXPECT_EQ(pk::RemainingText(PkClock(), PkClock().AddDays(1).AddHours(2).AddMinutes(3).AddSeconds(4)),
            engine::ClockText(2 * 3600 + 3 * 60 + 4));
  EXPECT_EQ(pk::RemainingText(PkClock(), PkClock().AddSeconds(-1)), "00:00:00");
  // Season over: no start button, the timer shows.
  D().plantedKickClock = PkClock().AddSeconds(-5);
  SaveSystem::SaveTheGame();
  Open(0);
  EXPECT_FALSE(Pk().startButton->activeSelf());
  EXPECT_TRUE(Pk().timerBG->activeSelf());
  engine::Engine::RunFrames(70);
  EXPECT_EQ(Pk().timerTxt->text(), "00:00:00");
  // All levels reached: no start button, the event counts as completed.
  SetUp();
  D().plantedKickLevelCompleted = {true, true, true};
  D().plantedKickRewardReceived = {true, true, true};
  SaveSystem::SaveTheGame();
  Open(0);
  EXPECT_FALSE(Pk().startButton->activeSelf());
  EXPECT_TRUE(D().plantedKickCompleted);
  for (auto& m : Pk().levelCheckMarks) EXPECT_TRUE(m->activeSelf());
}

TEST_F(PlantedKickTest, DeveloperControlsWaitForTheTools) {
  Open(0);
  Pk().FreeTicket();
  Pk().FastForwardEventTimer();
  EXPECT_EQ(D().plantedKickTicket, 3);
  EXPECT_FALSE(Pk().bypassButton->activeSelf());
  SaveSystem::saveData2->developerTools = true;
  Pk().FreeTicket();
  EXPECT_EQ(D().plantedKickTicket, 4);
  Pk().FastForwardEventTimer();
  EXPECT_NEAR(D().plantedKickClock.TotalSecondsSince(engine::DeviceClock::Now()), 10, 0.5);
  // The erasing key X acts only with the tools on.
  D().plantedKickLevelCompleted = {true, false, false};
  engine::Input::QueueKey(engine::KeyCode::X, true);
  engine::Engine::RunFrames(1);
  engine::Input::QueueKey(engine::KeyCode::X, false);
  engine::Engine::RunFrames(1);
  EXPECT_TRUE(Logged(">> EVENT DATA RESET <<"));
  SaveSystem::LoadTheGame();
  EXPECT_FALSE(D().plantedKickLevelCompleted[0]);
  EXPECT_EQ(D().minimumScore, 1);
}

// Every shipped mission: one for each of the record's 29 entries, each kind met again and again,
// each number of tries taken away, cans after cans in two seasons running; and each opens with
// exactly the obstacles its data names, without an error or warning.
TEST_F(PlantedKickTest, EveryShippedMissionOpensWithWhatItsDataNamesAndNothingElse) {
  std::ifstream in(engine::Engine::DataPath("plantedkick/missions.json"));
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = engine::ParseJson(text.str());
  ASSERT_TRUE(doc && doc->contains("missions"));
  const engine::Json& list = (*doc)["missions"];
  ASSERT_EQ(list.size(), 29u);
  std::map<std::string, int> kinds;
  std::set<int> taken;
  bool cansAfterCans = false;
  for (size_t id = 0; id < list.size(); ++id) {
    SCOPED_TRACE(id);
    const engine::Json& m = list[id];
    const std::string kind = m.value("objective", "");
    ++kinds[kind];
    taken.insert(m.value("reduceTries", 0));
    if (id > 0 && kind == "CanKnockDown" && list[id - 1].value("objective", "") == kind)
      cansAfterCans = true;

    SetUp();
    engine::Log::ClearCaptured();
    Open(static_cast<int>(id));
    EXPECT_EQ(Pk().gameObjective, kind);
    int movers = 0, turners = 0;
    for (const char* letter : {"A", "B", "C"}) {
      const bool mover = m.contains("movers") && m["movers"].contains(letter);
      const bool turner = m.contains("turners") && m["turners"].contains(letter);
      movers += mover;
      turners += turner;
      EXPECT_EQ(engine::World::Get().Find(std::string("Mover") + letter) != nullptr, mover) << letter;
      EXPECT_EQ(engine::World::Get().Find(std::string("Turner") + letter) != nullptr, turner)
          << letter;
    }
    int obstacles = 0;
    for (engine::PhysicsBody2D* b : engine::World::Get().FindObjectsOfType<engine::PhysicsBody2D>())
      obstacles += b->gameObject()->tag == "Obstacle";
    EXPECT_EQ(obstacles, movers + turners);
    PlantedBallObjective_Script* o = Pk().objectiveScript.get();
    ASSERT_NE(o, nullptr);
    EXPECT_LT(o->reduceTries, 3);
    if (kind == "CanKnockDown") {
      EXPECT_EQ(static_cast<int>(m["cans"].size()), o->canScoreMax);
      // Nothing falls before the kick: every can stands on its shelf or rides its mover.
      engine::Engine::RunFrames(120);
      EXPECT_EQ(o->fallenCans, 0);
    }
    if (kind == "Hoop") EXPECT_EQ(o->hoops.size(), 3u);
    for (const auto& line : engine::Log::Captured())
      EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
    TearDown();
  }
  SetUp();
  EXPECT_GE(kinds["LandingZone"], 9);
  EXPECT_GE(kinds["CanKnockDown"], 9);
  EXPECT_GE(kinds["Hoop"], 9);
  EXPECT_EQ(taken, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(cansAfterCans);
}

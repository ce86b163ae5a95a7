// Which reports feed which missions, the three counting families and completion.
#include <functional>
#include <map>

#include "MissionFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace {

// Drives the mission tracker through its report methods and reads the outcome from the two save
// records that S() and G() return. A test puts a mission id into a slot with Activate, sets the
// condition that mission depends on, sends a report and checks progress, won flags and totals.
// Progress and target (firstInt, secondInt) are indexed by slot, while activeMission and
// missionWon are indexed by mission id; storageID links the two. The second fixture covers how the
// tracker outlives scene loads, how long its status lists are and what its developer keys do.
class CountingTest : public MissionTest {
 protected:
  // Conditions of the conditional missions all hold: the selected character is the mission's,
  // no goal yet with shot index 0, rain at the stadium, the wanted obstacle is "Cone(Clone)".
  void PermissiveConditions(int slot) {
    // missionCharID, thirdInt and secondString are indexed by slot, so the slot given here must be
    // the one given to Activate. The selected character lives in G(), and goals, rain and place
    // live on the tracker.
    S().missionCharID[slot] = 5;
    G().characterID = 5;
    S().thirdInt[slot] = 0;
    // One tracker serves all rounds of the table test, so its goal count is set again here and
    // does not rest on what an earlier report left behind.
    tracker->goalCount = 0;
    tracker->rainy = true;
    tracker->Location(1);
    S().secondString[slot] = "Cone(Clone)";
  }
};

// One report and the progress it must cause. A mission id missing from fed is expected to stay at
// 0, so an empty map means the report feeds nothing.
struct ReportCase {
  const char* name;
  std::function<void(MissionManager_Script&)> report;
  std::map<int, int> fed;  // mission id -> progress the report adds
};

// Every report against every mission kind: only the listed missions count, by the listed amount,
// in whatever slot they stand.
TEST_F(CountingTest, EachReportFeedsExactlyItsMissions) {
  const ReportCase cases[] = {
      {"goal", [](auto& t) { t.GoalTriggerMissions(); }, {{0, 1}, {1, 1}, {24, 1}}},
      {"missed shot", [](auto& t) { t.MissedShotTriggerMissions(); }, {{5, 1}, {6, 1}}},
      {"obstacle broken",
       [](auto& t) { t.ObsBreakTriggerMissions("Cone(Clone)"); },
       {{2, 1}, {23, 1}}},
      {"meters", [](auto& t) { t.MeterTriggerMissions(37); }, {{3, 37}}},
      {"score", [](auto& t) { t.ScoreTriggerMissions(412); }, {{4, 412}}},
      {"jumps and slides",
       [](auto& t) { t.ObsJumpSlideTriggerMissions(2, 3); },
       {{10, 2}, {11, 3}}},
      {"coins while dashing and chased",
       [](auto& t) {
         // The flags come before CoinCollected because a coin joins the dash and chase sums as it
         // is collected. ProcessTheCoins then hands the sums over without waiting for the timer,
         // and all three missions get 3.
         t.dashing = true;
         t.closeToBalls = true;
         t.extraCoin = 2;
         t.CoinCollected();  // 1 + 2
         t.ProcessTheCoins();
       },
       {{8, 3}, {9, 3}, {25, 3}}},
      {"power-up", [](auto& t) { t.PowerupTriggerMissions(2); }, {{7, 1}}},
      {"power-up of type 0", [](auto& t) { t.PowerupTriggerMissions(0); }, {}},
      {"dash", [](auto& t) { t.DashTriggerMissions(); }, {{12, 1}}},
      {"ball lost", [](auto& t) { t.LoseTheBallTriggerMissions(); }, {{13, 1}}},
      {"ball won back", [](auto& t) { t.BallRetrieveTriggierMissions(); }, {{14, 1}}},
      {"free-kick game", [](auto& t) { t.PlantedkickTriggeredMissions(); }, {{15, 1}}},
      {"bronze medal", [](auto& t) { t.PlantedKickMedalTriggeredMissions(1); }, {{16, 1}}},
      {"silver medal", [](auto& t) { t.PlantedKickMedalTriggeredMissions(2); }, {{16, 1}, {17, 1}}},
      {"gold medal", [](auto& t) { t.PlantedKickMedalTriggeredMissions(3); }, {{16, 1}, {18, 1}}},
      {"bear hit", [](auto& t) { t.BearHitTriggeredMissions(); }, {{19, 1}}},
      {"bear defeated", [](auto& t) { t.BearDefeatTriggeredMissions(); }, {{20, 1}}},
      {"into the snowy land", [](auto& t) { t.LocationChangeTriggeredMissions(1); }, {{21, 1}}},
      {"back to the stadium", [](auto& t) { t.LocationChangeTriggeredMissions(0); }, {{22, 1}}},
      {"unknown place", [](auto& t) { t.LocationChangeTriggeredMissions(2); }, {}},
  };
  // Apart from mission 4, the slot differs from the id under test. Code that took the id for the
  // slot would write to another entry, and firstInt[4] would not match.
  constexpr int slot = 4;
  for (const auto& c : cases) {
    for (int id = 0; id < 26; ++id) {
      SCOPED_TRACE(std::string(c.name) + ", mission " + std::to_string(id));
      // A fresh record for each pair leaves exactly one mission active. S() reads the pointer on
      // each call, so the lines below already work on the new record.
      SaveSystem::saveData2 = std::make_shared<StableGameData>();
      // These fields belong to the tracker and survive the record swap. Without the reset, the
      // coin case's dashing, chase and extra coins would carry over into later rounds.
      tracker->dashing = tracker->closeToBalls = false;
      tracker->extraCoin = 0;
      tracker->tempCoins = tracker->dashCoins = tracker->chBallCoins = 0;
      // The target of 1000 lies above the largest amount in the table, 412, so no report completes
      // a mission or is cut off at its target.
      Activate(id, slot, 1000);
      PermissiveConditions(slot);
      c.report(*tracker);
      auto it = c.fed.find(id);
      EXPECT_EQ(S().firstInt[slot], it == c.fed.end() ? 0 : it->second);
    }
  }
}

// The goal mission is blocked first by its active flag alone, then by its won flag alone. The
// target of 3 is out of reach for one goal, so a goal counted by mistake would show as progress 1.
TEST_F(CountingTest, MissionsNotActiveOrAlreadyWonCountNothing) {
  Activate(0, 2, 3);
  S().activeMission[0] = false;
  tracker->GoalTriggerMissions();
  EXPECT_EQ(S().firstInt[2], 0);

  // Active is switched back on so that only the won flag can stop the second report.
  S().activeMission[0] = true;
  S().missionWon[0] = true;
  tracker->GoalTriggerMissions();
  EXPECT_EQ(S().firstInt[2], 0);
  EXPECT_EQ(G().missionsDone, 0);
}

// Five dashes meet a target of 3. The third one wins; the fourth and fifth find the mission won,
// so progress stays at 3 and missionsDone at 1.
TEST_F(CountingTest, CountOneWinsAtTheTargetOnceAndCountsNoFurther) {
  Activate(12, 1, 3);
  for (int i = 0; i < 5; ++i) tracker->DashTriggerMissions();
  EXPECT_EQ(S().firstInt[1], 3);
  EXPECT_TRUE(S().missionWon[12]);
  EXPECT_EQ(G().missionsDone, 1);
}

TEST_F(CountingTest, MetersAndScoreStopAtTheTargetWhileOtherAmountsKeepTheOvershoot) {
  Activate(3, 0, 500);
  Activate(4, 1, 3000);
  Activate(8, 2, 200);
  tracker->MeterTriggerMissions(450);
  EXPECT_FALSE(S().missionWon[3]);
  // 450 + 80 makes 530, which is stored as 500. The score below is cut from 3500 to 3000 in the
  // same way.
  tracker->MeterTriggerMissions(80);
  EXPECT_EQ(S().firstInt[0], 500);
  EXPECT_TRUE(S().missionWon[3]);
  tracker->ScoreTriggerMissions(3500);
  EXPECT_EQ(S().firstInt[1], 3000);
  // Coins keep their full sum: 230 collected against a target of 200 stays 230. No frames run
  // here, so the sum has to be handed over by the direct call.
  for (int i = 0; i < 230; ++i) tracker->CoinCollected();
  tracker->ProcessTheCoins();
  EXPECT_EQ(S().firstInt[2], 230);
  EXPECT_TRUE(S().missionWon[8]);
}

// The stored index equals the number of goals scored before the shot. With index 1, a miss after 0
// or 2 goals adds nothing, and a miss after 1 goal reaches the target of 1.
TEST_F(CountingTest, TheSpecificShotCountsOnlyAMissAfterExactlyThatManyGoals) {
  Activate(6, 0, 1);
  S().thirdInt[0] = 1;  // the second shot of the run
  tracker->goalCount = 0;
  tracker->MissedShotTriggerMissions();
  EXPECT_EQ(S().firstInt[0], 0);
  tracker->goalCount = 2;
  tracker->MissedShotTriggerMissions();
  EXPECT_EQ(S().firstInt[0], 0);
  tracker->goalCount = 1;
  tracker->MissedShotTriggerMissions();
  EXPECT_TRUE(S().missionWon[6]);
}

// The character is compared when the goal is reported, so changing characterID between two goals
// decides which one counts. The target of 2 keeps the mission open after the counted goal.
TEST_F(CountingTest, TheCharacterMissionCountsOnlyGoalsOfItsCharacter) {
  Activate(1, 0, 2);
  S().missionCharID[0] = 7;
  G().characterID = 6;
  tracker->GoalTriggerMissions();
  EXPECT_EQ(S().firstInt[0], 0);
  G().characterID = 7;
  tracker->GoalTriggerMissions();
  EXPECT_EQ(S().firstInt[0], 1);
}

TEST_F(CountingTest, TheSpecificObstacleMatchesItsExactNameAndWinsOnTheReportReachingTheTarget) {
  Activate(23, 1, 2);
  S().secondString[1] = "Cone(Clone)";
  // The near misses cover another obstacle, a different letter case and the name without its
  // suffix. None may count, which rules out prefix matching and matching that ignores case.
  for (const char* other : {"Bench(Clone)", "cone(Clone)", "Cone", "Pitfall"})
    tracker->ObsBreakTriggerMissions(other);
  EXPECT_EQ(S().firstInt[1], 0);
  tracker->ObsBreakTriggerMissions("Cone(Clone)");
  EXPECT_FALSE(S().missionWon[23]);
  // This second match raises progress from 1 to 2 and must win within the same call, not on the
  // next report.
  tracker->ObsBreakTriggerMissions("Cone(Clone)");
  EXPECT_EQ(S().firstInt[1], 2);
  EXPECT_TRUE(S().missionWon[23]);
  EXPECT_TRUE(engine::Log::Contains("wanted: Cone(Clone)"));
}

TEST_F(CountingTest, TheRainMissionCountsOnlyInTheRainAtTheStadium) {
  struct Case {
    bool rainy;
    int place;  // Location id
    int counted;
  };
  // Place 1 is the stadium, 2 the snowy land, and 0 neither. Just the first case has both rain and
  // stadium; each other case fails one of the two conditions.
  for (Case c : {Case{true, 1, 1}, Case{false, 1, 0}, Case{true, 2, 0}, Case{true, 0, 0}}) {
    SCOPED_TRACE("rainy " + std::to_string(c.rainy) + ", place " + std::to_string(c.place));
    // Activate sets progress back to 0, so a goal counted in one case does not show in the next.
    Activate(24, 0, 3);
    tracker->rainy = c.rainy;
    tracker->Location(c.place);
    tracker->GoalTriggerMissions();
    EXPECT_EQ(S().firstInt[0], c.counted);
  }
}

// The target check does not depend on the condition. With no rain the goal adds nothing, yet
// progress 3 of 3 still wins in that call.
TEST_F(CountingTest, AConditionalMissionAtItsTargetIsWonEvenByAReportThatDoesNotCount) {
  Activate(24, 0, 3);
  S().firstInt[0] = 3;  // progress carried in, e.g. a target lowered by hand
  tracker->rainy = false;
  tracker->GoalTriggerMissions();
  EXPECT_EQ(S().firstInt[0], 3);
  EXPECT_TRUE(S().missionWon[24]);
}

// The first coin is plain, the second is taken while dashing, the third near the balls at double
// value. That gives 1 + 1 + 2 = 4 for all coins, 1 for dashing and 2 for the chase.
TEST_F(CountingTest, CoinSumsAreReportedAtOneSecondAndThenEveryFiveSeconds) {
  Activate(8, 0, 1000);
  Activate(9, 1, 1000);
  Activate(25, 2, 1000);
  tracker->CoinCollected();
  tracker->dashing = true;
  tracker->CoinCollected();
  tracker->dashing = false;
  tracker->closeToBalls = true;
  tracker->coinValue = 2;  // double coins running
  tracker->CoinCollected();
  // At 60 frames a second, 55 frames stay short of the first report at 1 s, and the 10 further
  // down pass it.
  engine::Engine::RunFrames(55);
  EXPECT_EQ(S().firstInt[0], 0) << "reported before 1 s";
  engine::Engine::RunFrames(10);
  EXPECT_EQ(S().firstInt[0], 4);
  EXPECT_EQ(S().firstInt[1], 1);
  EXPECT_EQ(S().firstInt[2], 2);
  EXPECT_EQ(tracker->tempCoins, 0);
  EXPECT_EQ(tracker->dashCoins, 0);
  EXPECT_EQ(tracker->chBallCoins, 0);

  // Double value and the chase flag are still on, so this coin adds 2 to both sums: 4 becomes 6
  // and 2 becomes 4.
  tracker->CoinCollected();
  // 65 frames have run, and these 285 make 350, short of the tick expected near frame 360. The 20
  // after that cross it.
  engine::Engine::RunFrames(5 * 60 - 15);
  EXPECT_EQ(S().firstInt[0], 4) << "reported before the next 5 s tick";
  engine::Engine::RunFrames(20);
  EXPECT_EQ(S().firstInt[0], 6);
  EXPECT_EQ(S().firstInt[2], 4);
}

TEST_F(CountingTest, CompletionCountsTheMissionAndPicksTheBannerOfItsDaySlot) {
  Activate(13, 2, 1);
  // Other ids in day slots 0 and 1 leave mission 13 in slot 2 alone, so the banner must be
  // messageTexts[2].
  S().currentDayMissions[0] = 4;
  S().currentDayMissions[1] = 9;
  tracker->LoseTheBallTriggerMissions();
  EXPECT_EQ(G().missionsDone, 1);
  EXPECT_EQ(G().totalCoin, 0);
  EXPECT_TRUE(engine::Log::Contains(tracker->messageTexts[2]));
  EXPECT_FALSE(engine::Log::Contains("50 COINS"));
}

// Two missions finish through separate reports and each pays 50, so 100 coins become 200 and the
// coin line is logged twice.
TEST_F(CountingTest, TalentTwentyPaysFiftyCoinsPerCompletionInAnyScene) {
  G().talentID = 20;
  G().totalCoin = 100;
  Activate(19, 0, 1);
  Activate(20, 1, 1);
  tracker->BearHitTriggeredMissions();
  tracker->BearDefeatTriggeredMissions();
  EXPECT_EQ(G().totalCoin, 200);
  EXPECT_EQ(G().missionsDone, 2);
  EXPECT_EQ(engine::Log::Count("<color=yellow>50 COINS</color>"), 2u);
  EXPECT_TRUE(
      engine::Log::Contains("\n+\n <size=60>50</size> <size=50><color=yellow>سکه</size></color>"));
}

TEST_F(CountingTest, ASlotOutsideTheRecordArraysIsLoggedAndSkipped) {
  // Mission 0 has a target of 1, so a single counted goal would win it.
  Activate(0, 0, 1);
  S().storageID[0] = 42;  // a damaged or foreign record
  // The goal report reaches mission 0 with a slot that is too high, and the missed shot reaches
  // mission 6 with a negative one, so both ends of the range are tried.
  S().storageID[6] = -3;
  S().activeMission[6] = true;
  tracker->GoalTriggerMissions();
  tracker->MissedShotTriggerMissions();
  EXPECT_FALSE(S().missionWon[0]);
  EXPECT_TRUE(engine::Log::Contains("outside the slots"));
}

TEST_F(CountingTest, LocationSetsThePlaceAndIgnoresUnknownIds) {
  tracker->Location(2);
  EXPECT_TRUE(tracker->snowy);
  EXPECT_FALSE(tracker->stadium);
  // Snowy is set at this point, so an unknown id that cleared or changed the place would be
  // noticed.
  tracker->Location(3);
  tracker->Location(-1);
  EXPECT_TRUE(tracker->snowy);
  tracker->Location(1);
  EXPECT_TRUE(tracker->stadium);
  EXPECT_FALSE(tracker->snowy);
  tracker->Location(0);
  EXPECT_FALSE(tracker->stadium);
  EXPECT_FALSE(tracker->snowy);
}

TEST_F(CountingTest, SpecifiedCharacterMarksTheSlotsOfTheSelectedCharacter) {
  G().characterID = 3;
  S().missionCharID[1] = 3;
  S().missionCharID[7] = 3;
  S().missionCharID[2] = 4;
  tracker->SpecifiedCharacter();
  for (int s = 0; s < 10; ++s) EXPECT_EQ(tracker->missionChar[s], s == 1 || s == 7) << s;
}

// ---- life across scenes and keys ----

class TrackerLifeTest : public MissionTest {};

// Both scenes create a tracker of their own, so each load brings in a rival to the fixture's one.
TEST_F(TrackerLifeTest, TheFirstTrackerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  engine::SceneManager::Register("TrackerTestA",
                                 [] { MissionManager_Script::CreateTrackerObject(); });
  engine::SceneManager::Register("TrackerTestB",
                                 [] { MissionManager_Script::CreateTrackerObject(); });
  auto* first = MissionManager_Script::instance;
  ASSERT_EQ(first, tracker);
  engine::SceneManager::LoadScene("TrackerTestA");
  // Frames run after each load so that the scene change and the copy's removal are over before the
  // checks.
  engine::Engine::RunFrames(2);
  engine::SceneManager::LoadScene("TrackerTestB");
  engine::Engine::RunFrames(2);
  EXPECT_EQ(MissionManager_Script::instance, first);
  // A count of 1 together with the unchanged instance shows that the original stayed and the
  // copies went.
  EXPECT_EQ(engine::World::Get().FindObjectsOfType<MissionManager_Script>().size(), 1u);
  EXPECT_TRUE(first->IsAlive());
}

// The length is checked again after ten frames, so lists that grew while running would fail.
TEST_F(TrackerLifeTest, StatusMirrorsExistFromTheStartWithTheMissionCount) {
  EXPECT_EQ(tracker->visited.size(), 26u);
  G().missionsCount = 26;
  engine::Engine::RunFrames(10);
  EXPECT_EQ(tracker->visited.size(), 26u);
  EXPECT_EQ(tracker->turnedOn.size(), 26u);
  EXPECT_EQ(tracker->activeState.size(), 26u);
}

TEST_F(TrackerLifeTest, ResetAndReportKeysActOnlyWithDeveloperTools) {
  S().activeMission[5] = true;
  S().alreadySelected[5] = true;
  tracker->random = true;
  engine::Engine::RunFrames(1);
  engine::Input::QueueKey(engine::KeyCode::Y, true);
  engine::Input::QueueKey(engine::KeyCode::U, true);
  engine::Engine::RunFrames(1);
  // Both keys are released so that the second round sends new presses and not keys still held
  // down.
  engine::Input::QueueKey(engine::KeyCode::Y, false);
  engine::Input::QueueKey(engine::KeyCode::U, false);
  engine::Engine::RunFrames(1);
  EXPECT_TRUE(S().activeMission[5]);
  EXPECT_FALSE(G().randomMissions);

  // The same keys are sent again with just this flag changed, so the different outcome comes from
  // the flag.
  S().developerTools = true;
  engine::Input::QueueKey(engine::KeyCode::Y, true);
  engine::Input::QueueKey(engine::KeyCode::U, true);
  engine::Engine::RunFrames(1);
  EXPECT_FALSE(S().activeMission[5]);
  EXPECT_FALSE(S().alreadySelected[5]);
  EXPECT_TRUE(G().randomMissions);
  EXPECT_TRUE(engine::Log::Contains("All missions marked unvisited and Inactive!"));
  EXPECT_TRUE(engine::Log::Contains("Missions today"));
}

}  // namespace

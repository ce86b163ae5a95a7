// The track spawner: its timers, lanes, switches and chances, on the shipped scene data.

#include <cmath>
#include <set>
#include <string>

#include "RunFixture.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Random.h"
#include "run/CoinBatchScript.h"
#include "run/LayerOrder_Script.h"
#include "run/Obstacle_Script.h"
#include "run/Powerup_Script.h"

using engine::Engine;
using engine::GameObject;
using engine::World;

namespace {

// Every placed lane piece whose name starts with `prefix`.
std::vector<LayerOrder_Script*> Placed(const std::string& prefix) {
  std::vector<LayerOrder_Script*> out;
  // rfind given position 0 can match only at the start of the name, so this is a prefix test: a
  // name that merely contains the prefix further on is passed over.
  for (auto* l : World::Get().FindObjectsOfType<LayerOrder_Script>())
    if (l->gameObject()->name.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace

// The base SetUp and the build come first and the level is set last, on the built run. A test that
// needs keys, boosters or sliding rivals raises obstacleControlLevel to 6 itself.
class SpawnerTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    Build(true);
    gl->obstacleControlLevel = 1;  // obstacles only: no boosters, keys or rivals
  }
};

TEST_F(SpawnerTest, SpawnsAtTheSpawnTimeAndNotWhileOffOrPaused) {
  Play(0);  // a standing world keeps every piece on screen
  const float spawnTime = gl->obstacleSpawnTime;
  // A tick is seen from outside, as a frame on which the obstacle count grew. This holds because
  // nothing leaves the standing world; with a moving track a removal could hide a spawn. Several
  // pieces placed on one frame still make one tick.
  std::vector<int> tickFrames;
  int seen = 0;
  for (int f = 1; f <= 600; ++f) {
    Engine::RunFrames(1);
    int now = Count<Obstacle_Script>();
    if (now > seen) tickFrames.push_back(f);
    seen = now;
  }
  // 600 frames are 10 seconds, so five ticks also mean that the spawn time is at most about 2
  // seconds. The 400-frame waits further down rely on that.
  ASSERT_GE(tickFrames.size(), 5u);
  // The first tick comes one spawn time after the spawner started, then one every spawn time
  // (the timer restarts on the frame it ran out, so a tick may come up to two frames late).
  auto near = [&](float seconds) {
    // The lower bound gives way only for float rounding. The upper one allows 2.5 frames, about
    // 0.042 s: the two late frames and half a frame of slack.
    EXPECT_GE(seconds, spawnTime - 1e-4f);
    EXPECT_LE(seconds, spawnTime + 2.5f / 60);
  };
  near(tickFrames[0] / 60.0f);
  for (size_t i = 1; i < tickFrames.size(); ++i) near((tickFrames[i] - tickFrames[i - 1]) / 60.0f);

  // Each case breaks one condition for spawning and leaves the others as they are, so a failure
  // names the switch that was ignored.
  struct Case {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"paused", [&] { gl->gameState = GameState::Pause; }},
      {"obstacles switched off", [&] { gl->obstaclesSwitch = false; }},
      {"tutorial holds obstacles", [&] { gl->obstacleControlLevel = 0; }},
  };
  for (auto& c : cases) {
    Play(0);
    // Restored before the case's own change, because set() may put the same field to 0.
    gl->obstacleControlLevel = 1;
    c.set();
    // Pieces from the first part and from earlier cases may still be on the track, so the count is
    // compared with this one and not with zero. 400 frames, about 6.7 s, would hold several ticks
    // if the switch did nothing.
    int before = Count<Obstacle_Script>();
    Engine::RunFrames(400);
    EXPECT_EQ(Count<Obstacle_Script>(), before) << c.what;
  }
}

TEST_F(SpawnerTest, LaneRulesPlacePiecesInTheirLanes) {
  Play(0);
  // Spawns once and returns the pieces that this spawn added, found by comparing the pointers
  // before and after. Earlier pieces may pile up, since the world stands still.
  auto spawnOnce = [&] {
    std::set<LayerOrder_Script*> before;
    for (auto* l : World::Get().FindObjectsOfType<LayerOrder_Script>()) before.insert(l);
    spawner->SpawnObstacle();
    Engine::RunFrames(1);  // a three-lane wave may pause; pieces start
    std::vector<LayerOrder_Script*> added;
    for (auto* l : World::Get().FindObjectsOfType<LayerOrder_Script>())
      if (!before.count(l)) added.push_back(l);
    return added;
  };
  auto rowOf = [&](LayerOrder_Script* l) { return l->transform().position().y; };

  for (int active = 0; active < 3; ++active) {
    gl->activeLane = active;
    // Method 0 aims at the player's own lane. The piece's row, its LayerOrder_Script and its
    // Obstacle_Script must all agree on that lane.
    spawner->obstacleSpawnMethod = 0;
    for (auto* l : spawnOnce()) {
      EXPECT_EQ(l->laneID, active);
      EXPECT_FLOAT_EQ(rowOf(l), gl->lanesPos[active].y);
      auto* obs = l->GetComponent<Obstacle_Script>();
      ASSERT_NE(obs, nullptr);
      EXPECT_EQ(obs->laneID, active);
    }
    // Method 3 takes a lane other than the player's. The choice varies, so it is repeated 20 times
    // for each active lane.
    spawner->obstacleSpawnMethod = 3;
    for (int i = 0; i < 20; ++i)
      for (auto* l : spawnOnce()) {
        EXPECT_NE(l->laneID, active);
        EXPECT_FLOAT_EQ(rowOf(l), gl->lanesPos[l->laneID].y);
      }
  }

  // Method 2: a wave over all three lanes (with index 2 the wave pauses between lanes).
  spawner->obstacleSpawnMethod = 2;
  // The range stays at the low indices so that all three pieces are there after the single frame
  // that spawnOnce runs.
  spawner->obstacleIndexMin = 0;
  spawner->obstacleIndexMax = 2;
  auto wave = spawnOnce();
  ASSERT_EQ(wave.size(), 3u);
  // Three pieces and three different lane numbers together prove one piece per lane; the size
  // alone would also accept two pieces in one lane.
  std::set<int> lanes;
  for (auto* l : wave) lanes.insert(l->laneID);
  EXPECT_EQ(lanes, (std::set<int>{0, 1, 2}));

  // Method 4 never repeats the lanes already visited until all are.
  std::vector<bool> visited(3, false);
  // The spawner gets the address of this local vector, not a copy, so the vector has to outlive
  // the spawns below.
  spawner->lanesAlreadyVisited = &visited;
  spawner->obstacleSpawnMethod = 4;
  gl->activeLane = 1;
  for (int i = 0; i < 10; ++i)
    for (auto* l : spawnOnce()) EXPECT_NE(l->laneID, 1);
}

TEST_F(SpawnerTest, KeyAndBoosterRollsStayInsideTheirChances) {
  Play(0);
  // Level 1 from SetUp holds keys and boosters back; level 6 lets both appear.
  gl->obstacleControlLevel = 6;
  const int n = 3000;
  struct Case {
    int keyChance, boosterChance;
  } cases[] = {{70, 50}, {0, 0}, {100, 20}};
  for (auto c : cases) {
    gl->keyItemAppearChance = c.keyChance;
    gl->boosterAppearChance = c.boosterChance;
    gl->rivalWithBallChance = 0;  // the key item is always the ball itself
    // low and high start just outside the range 0..100, so the first roll replaces both.
    int keys = 0, boosters = 0, low = 101, high = -1;
    for (int i = 0; i < n; ++i) {
      // Both timers are zeroed in every round so that each round makes a new roll instead of
      // waiting out the time between two items.
      spawner->keyItemTimer = 0;
      spawner->boosterTimer = 0;
      spawner->KeyDiceRoll();
      spawner->BoosterDiceRoll();
      // The rolls are read before SpawnObstacle, because spawning a key item puts keyChance back
      // to 0, which would then count as a rolled 0.
      low = std::min({low, spawner->keyChance, spawner->boosterChance});
      high = std::max({high, spawner->keyChance, spawner->boosterChance});
      // Counts are taken anew in each round and only the difference is added, so the clearing
      // below does not disturb the totals.
      int k0 = static_cast<int>(Placed("BallKeyItem").size());
      int b0 = static_cast<int>(Placed("ShieldBooster").size() + Placed("MagnetBooster").size() +
                                Placed("CoinX2Booster").size());
      spawner->SpawnObstacle();
      keys += static_cast<int>(Placed("BallKeyItem").size()) - k0;
      boosters += static_cast<int>(Placed("ShieldBooster").size() + Placed("MagnetBooster").size() +
                                   Placed("CoinX2Booster").size()) -
                  b0;
      // The track is emptied every 200 rounds to keep the searches by name short. The frame after
      // it lets the destroyed pieces really go before the next count.
      if (i % 200 == 199) {
        for (auto* l : World::Get().FindObjectsOfType<LayerOrder_Script>())
          engine::Destroy(l->gameObject());
        Engine::RunFrames(1);
      }
    }
    // Each case makes 6000 rolls over 101 values, so each end is expected about 59 times; missing
    // one of them by bad luck is practically impossible.
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    // A roll of 0..100 passes at or above 100 - chance: chance + 1 of 101 values.
    double pKey = (c.keyChance + 1) / 101.0;
    // For the case 70 and 50: pKey is 71/101, about 0.703, and pBooster is 30/101 * 51/101, about
    // 0.150. With a key chance of 100 pKey is 1 and no booster may come at all.
    double pBooster = (1 - pKey) * (c.boosterChance + 1) / 101.0;  // boosters only when no key
    // The tolerance is four standard deviations of a share over n rounds. At pKey 0.703 that is
    // about 0.033. At a chance of 100 the deviation is 0, and the added 0.001 is all the slack
    // left.
    EXPECT_NEAR(keys / double(n), pKey, 4 * std::sqrt(pKey * (1 - pKey) / n) + 1e-3) << c.keyChance;
    EXPECT_NEAR(boosters / double(n), pBooster, 4 * std::sqrt(pBooster * (1 - pBooster) / n) + 1e-3)
        << c.boosterChance;
  }
}

TEST_F(SpawnerTest, RivalWithTheBallComesByItsChanceAndNeverWhileTheBallIsHeld) {
  Play(0);
  const int n = 2000;
  for (int chance : {0, 30, 100}) {
    gl->rivalWithBallChance = chance;
    int rivals = 0, balls = 0;
    for (int i = 0; i < n; ++i) {
      size_t r0 = Placed("Rival").size(), b0 = Placed("BallKeyItem").size();
      // Called directly, so no key roll comes before it and each round has to bring one item,
      // either a rival with the ball or the ball alone.
      spawner->SpawnBallKeyItem();
      rivals += static_cast<int>(Placed("Rival").size() - r0);
      balls += static_cast<int>(Placed("BallKeyItem").size() - b0);
      if (i % 200 == 199) {
        for (auto* l : World::Get().FindObjectsOfType<LayerOrder_Script>())
          engine::Destroy(l->gameObject());
        Engine::RunFrames(1);
      }
    }
    EXPECT_EQ(rivals + balls, n);
    // This chance is a plain percentage: 30 gives 0.30, without the extra value of the key and
    // booster rolls. At 0 and 100 the deviation is 0, so only the 0.001 of slack remains, two
    // rounds in 2000.
    double p = chance / 100.0;
    EXPECT_NEAR(rivals / double(n), p, 4 * std::sqrt(p * (1 - p) / n) + 1e-3) << chance;
  }
  // A rival enters from behind, on its lane's row.
  gl->rivalWithBallChance = 100;
  spawner->laneID = 2;
  spawner->SpawnBallKeyItem();
  auto rivals = Placed("Rival");
  ASSERT_FALSE(rivals.empty());
  EXPECT_EQ(rivals.back()->laneID, 2);
  EXPECT_FLOAT_EQ(rivals.back()->transform().position().x, ObstacleSpawner_Script::kRivalEntryX);
  EXPECT_FLOAT_EQ(rivals.back()->transform().position().y, gl->lanesPos[2].y);

  // Either flag alone must stop the ball from appearing again, so both are cleared and then just
  // one is set through the member pointer.
  for (auto held : {&GameLogic::hasTheBall, &GameLogic::rivalHasTheBall}) {
    gl->hasTheBall = gl->rivalHasTheBall = false;
    gl->*held = true;
    size_t before = Placed("Rival").size() + Placed("BallKeyItem").size();
    spawner->keyItemTimer = 0;
    // A known value to compare with: KeyDiceRoll must leave it untouched even though the timer has
    // run out.
    spawner->keyChance = 0;
    spawner->KeyDiceRoll();
    EXPECT_EQ(spawner->keyChance, 0);  // no roll while the ball is held
    // SpawnBallKeyItem checks the flags itself, so a direct call that skips the roll adds nothing
    // either.
    spawner->SpawnBallKeyItem();
    EXPECT_EQ(Placed("Rival").size() + Placed("BallKeyItem").size(), before);
  }
}

TEST_F(SpawnerTest, ChanceTablesFollowTheGoalsAndTheRangeGrows) {
  struct Case {
    const char* event;
    int goals, rival, sliding;
  } cases[] = {
      {"Daily", 0, 2, 10}, {"Daily", 2, 4, 15}, {"Daily", 7, 5, 18},
      {"Match", 0, 5, 12}, {"Match", 1, 8, 15}, {"Match", 9, 10, 20},
  };
  // The table depends on the event name in the save data as well as on the goals. The rows with 7
  // and 9 goals show that the highest step goes on for larger counts.
  for (auto c : cases) {
    SaveSystem::saveData->activeEventName = c.event;
    gl->goals = c.goals;
    spawner->RivalWithBallDiffLevel();
    EXPECT_EQ(gl->rivalWithBallChance, c.rival) << c.event << " " << c.goals;
    EXPECT_EQ(gl->slidingRivalChance, c.sliding) << c.event << " " << c.goals;
  }

  const int count = static_cast<int>(spawner->obstacles.size());
  spawner->difficultyIncreaseAllowed = false;
  spawner->obstacleIndexMax = 3;
  spawner->ObstacleDifficultyLevel();
  EXPECT_EQ(spawner->obstacleIndexMax, 3);  // not before the tutorial is over
  spawner->difficultyIncreaseAllowed = true;
  // The index carries over from level to level, so the order of the loop matters: 3+1=4, 4+1=5,
  // 5+2=7, then 7+2 would be 9 and is held at 8. A shorter obstacle list lowers the cap to its own
  // length.
  const int expected[] = {4, 5, 7, 8, 8};  // +1 at levels 1 and 2, +2 above, capped
  for (int level = 1; level <= 5; ++level) {
    gl->speedDifficultyLevel = level;
    spawner->ObstacleDifficultyLevel();
    EXPECT_EQ(spawner->obstacleIndexMax, std::min(expected[level - 1], count)) << level;
  }
}

TEST_F(SpawnerTest, SlidingRivalAttackWarnsThenPlacesRivals) {
  Play(0);
  gl->obstacleControlLevel = 6;
  gl->keyId = "Ball";
  gl->hasTheBall = true;
  // A rival chance of 100 and a booster chance of 0 leave the attack as the sure outcome of the
  // call.
  gl->slidingRivalChance = 100;
  gl->boosterAppearChance = 0;
  spawner->boosterChance = 0;
  spawner->laneID = 1;
  // Sounds from the setup are dropped, so the count below covers the warning only.
  engine::Audio::ClearRecorded();
  spawner->SpawnObstacleOrPowerupOrSlidingrivel();
  EXPECT_TRUE(spawner->rivalPresent);
  // The signs tell in advance how many rivals will come: one for an attack in the middle lane, two
  // for one in both outer lanes. They are counted now because they are hidden again once the
  // rivals are placed.
  int signs = 0;
  for (auto& s : spawner->dangerSigns) signs += s->activeSelf() ? 1 : 0;
  EXPECT_TRUE(signs == 1 || signs == 2);
  EXPECT_TRUE(Placed("Rival").empty());
  // A second attack waits for the first.
  spawner->SpawnObstacleOrPowerupOrSlidingrivel();
  Engine::RunFrames(120);
  auto rivals = Placed("Rival");
  ASSERT_EQ(static_cast<int>(rivals.size()), signs);
  for (auto* r : rivals) EXPECT_EQ(r->laneID == 1, signs == 1);
  EXPECT_GE(engine::Audio::PlayCount("Ding1"), 2);
  for (auto& s : spawner->dangerSigns) EXPECT_FALSE(s->activeSelf());
  // The flag outlasts the placing of the rivals. It has to drop by about four seconds after the
  // start, which lets the next attack through.
  Engine::RunFrames(121);
  EXPECT_FALSE(spawner->rivalPresent);
}

TEST_F(SpawnerTest, SnowyFieldPlacesGroundByGroup) {
  Play(0);
  gl->keyId = "Snowball";
  gl->obstacleRewardChance = 100;
  // groupId decides which kind of ground is placed. The name in expect labels the failure message
  // and selects the extra checks for warm ground.
  struct Case {
    int group;
    const char* expect;
  } cases[] = {{0, "ColdGround"}, {35, "VeryColdGround"}, {90, "IceCube"}, {50, "WarmGround"}};
  for (auto c : cases) {
    // The pieces of the previous case have to be gone first, or their names and lanes would count
    // for this one.
    for (auto* l : World::Get().FindObjectsOfType<LayerOrder_Script>())
      engine::Destroy(l->gameObject());
    Engine::RunFrames(1);
    spawner->groupId = c.group;
    spawner->randomObsID = 0;
    spawner->flameHolesChance = -1;  // plain warm ground
    // The third argument is the lane asked for, which is why lane 2 must be among the lanes found
    // below.
    spawner->FabricateObstacles(false, false, 2, 0);
    bool found = false;
    std::set<int> lanes;
    for (auto* l : World::Get().FindObjectsOfType<LayerOrder_Script>()) {
      const std::string& n = l->gameObject()->name;
      if (n.find("Ground") != std::string::npos || n.find("Ice") != std::string::npos ||
          n.find("Snow") != std::string::npos)
        found = true, lanes.insert(l->laneID);
    }
    EXPECT_TRUE(found) << c.expect;
    if (std::string(c.expect) == "WarmGround") {
      // Two plain pieces in two lanes, and coins in the third.
      EXPECT_EQ(lanes.size(), 2u);
      EXPECT_TRUE(lanes.count(2));
      // A reward chance of 100 makes the coins certain, so exactly one batch fills the lane that
      // the two ground pieces leave open.
      EXPECT_EQ(Count<CoinBatchScript>(), 1);
    }
  }
}

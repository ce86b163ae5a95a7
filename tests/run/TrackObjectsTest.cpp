// The spawned pieces: obstacles with reward coins, detectors, boosters, and the key item choice.

#include <string>

#include "RunFixture.h"
#include "engine/physics/Collider2D.h"
#include "run/Coin_Script.h"
#include "run/JumpSlideDetector_Script.h"
#include "run/LayerOrder_Script.h"
#include "run/Obstacle_Script.h"
#include "run/PlayerBody_Script.h"

using engine::Engine;
using engine::GameObject;
using engine::World;

class PiecesTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    Build(true);
  }
  int CountNamed(const std::string& prefix) {
    // Counts by the start of the name, so callers compare the number before and after a spawn
    // instead of expecting an empty track.
    int n = 0;
    for (auto* l : World::Get().FindObjectsOfType<LayerOrder_Script>())
      if (l->gameObject()->name.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

TEST_F(PiecesTest, ObstaclesShowRewardCoinsByChanceInTheirLane) {
  Play(0);
  // A chance of -1 lies below even a roll of 0, so it rules the coins out. The last row shows that
  // coinsAllowed overrides a chance of 100.
  struct Case {
    int chance;
    bool coinsAllowed;
    bool expectCoins;
  } cases[] = {{100, true, true}, {-1, true, false}, {100, false, false}};
  for (auto c : cases) {
    gl->obstacleRewardChance = c.chance;
    gl->coinsAllowed = c.coinsAllowed;
    GameObject* g = spawner->PlaceInLane(spawner->obstacles[0], 2);
    // The piece needs a frame to start; its reward and the lanes of its parts are checked after
    // that.
    Engine::RunFrames(1);
    auto* obs = g->GetComponent<Obstacle_Script>();
    ASSERT_NE(obs, nullptr);
    EXPECT_EQ(obs->laneID, 2);
    int shown = 0;
    // An obstacle may hold several reward sets, but at most one is shown.
    for (auto& r : obs->rewards) shown += r->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.expectCoins ? 1 : 0) << c.chance << " " << c.coinsAllowed;
    // Coins and detectors take the lane of their obstacle whether or not a reward is showing.
    for (auto& coin : obs->coins) EXPECT_EQ(coin->laneID, 2);
    for (auto& d : obs->jumpSlideDetect) EXPECT_EQ(d->laneID, 2);
    engine::Destroy(g);
    Engine::RunFrames(1);
  }
}

TEST_F(PiecesTest, DetectorsFollowTheJumpAndCountOnce) {
  GameObject* bodyObj = GameObject::Create("Body");
  bodyObj->SetActive(false);  // only its state is read here
  auto* body = bodyObj->AddComponent<PlayerBody_Script>();
  gl->playerScript_A = body;
  GameObject* g = spawner->PlaceInLane(spawner->obstacles[0], 0);
  Engine::RunFrames(1);
  auto* det = g->GetComponentInChildren<JumpSlideDetector_Script>();
  ASSERT_NE(det, nullptr);
  // The first detector of this obstacle must be the one for jumps; a slide detector would not
  // follow isJumping.
  ASSERT_TRUE(det->above);
  gl->activeLane = 1;  // another lane: the detector still follows the jump
  body->isJumping = false;
  // The detector reads the jump state during its update, so every change of isJumping needs a
  // frame before the collider is checked.
  Engine::RunFrames(1);
  EXPECT_FALSE(det->boxCol->enabled());
  body->isJumping = true;
  Engine::RunFrames(1);
  EXPECT_TRUE(det->boxCol->enabled());

  GameObject* player = GameObject::Create("PlayerBox");
  player->tag = "Player";
  auto* col = player->AddComponent<engine::BoxCollider2D>();
  // The contact is handed over directly, without physics, so the test controls exactly how often
  // it happens.
  det->OnTriggerEnter2D(*col);
  det->OnTriggerEnter2D(*col);  // the same obstacle again, after a hang or a second jump
  EXPECT_EQ(gl->jumpScore, 1);
  EXPECT_EQ(gl->slideScore, 0);
  Engine::RunFrames(1);
  // isJumping is still true here, so the collider is off because the obstacle has been counted and
  // not because the jump ended.
  EXPECT_FALSE(det->boxCol->enabled());
}

TEST_F(PiecesTest, KeyItemKindFollowsTheSnowyRules) {
  Play(0);
  // Row 2 shows the first introduction, which needs no goals, credit or luck. Row 4 meets every
  // condition for a snowy key; rows 5 to 8 each take one away: goals, credit, the Daily event,
  // then the chance.
  struct Case {
    bool permitted, test, introduced;
    const char* event;
    int goals, credit, chance;
    const char* expect;
  } cases[] = {
      {false, false, true, "Daily", 3, 1, 100, "Ball"},
      {true, false, false, "Daily", 0, 0, -1, "Snowball"},
      {false, true, false, "Match", 0, 1, 100, "Ball"},
      {true, false, true, "Daily", 1, 1, 100, "Snowball"},
      {true, false, true, "Daily", 0, 1, 100, "Ball"},
      {true, false, true, "Daily", 1, 0, 100, "Ball"},
      {true, false, true, "Match", 1, 1, 100, "Ball"},
      {true, false, true, "Daily", 1, 1, -1, "Ball"},
  };
  // Keeps the ball from arriving with a rival, so a Ball choice shows up as a BallKeyItem.
  gl->rivalWithBallChance = 0;
  for (auto c : cases) {
    GameData& g = *SaveSystem::saveData;
    g.snowyPermited = c.permitted;
    g.snowyTest = c.test;
    g.snowyIntroduced = c.introduced;
    g.activeEventName = c.event;
    gl->goals = c.goals;
    spawner->snowyCredit = c.credit;
    spawner->snowballChance = c.chance;
    int balls = CountNamed("BallKeyItem"), snowy = CountNamed("SnowyKeyItem");
    // Set to a passing roll so that the check below can see it being used up; otherwise the same
    // roll could bring a second key.
    spawner->keyChance = 100;
    spawner->SpawnKeyItem();
    EXPECT_EQ(spawner->keyChance, 0);
    EXPECT_EQ(spawner->selectedKey, c.expect);
    bool isBall = std::string(c.expect) == "Ball";
    EXPECT_EQ(CountNamed("BallKeyItem") - balls, isBall ? 1 : 0);
    EXPECT_EQ(CountNamed("SnowyKeyItem") - snowy, isBall ? 0 : 1);
  }
}

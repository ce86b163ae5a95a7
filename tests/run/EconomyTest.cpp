// Coins and the magnet, the dash, the chase meter, consumables, power-ups and talents.

#include <cmath>
#include <vector>

#include "RunFixture.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider2D.h"
#include "run/CoinBatchScript.h"
#include "run/Coin_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/Powerup_Script.h"

using engine::BoxCollider2D;
using engine::Engine;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class EconomyTest : public RunTest {
 protected:
  // A stand-in for the footballer's hit box and magnet zone in lane 1.
  void AddPlayerShapes() {
    GameObject* body = GameObject::Create("Body");
    body->tag = "Player";
    body->transform().localPosition = gl->lanesPos[1];
    body->AddComponent<engine::Rigidbody2D>();
    body->AddComponent<BoxCollider2D>(Vec2{0.45f, 1.44f}, Vec2{0, 0.75f});
    GameObject* zone = GameObject::Create("MagnetZone", body);
    zone->tag = "Magnet";
    zone->AddComponent<BoxCollider2D>(Vec2{6, 6}, Vec2{0, 0.5f});
    zone->SetActive(false);
    gl->magnet = zone;
  }

  CoinBatchScript* CoinRow(int lane, float x) {
    GameObject* row = GameObject::Create("CoinRow");
    row->transform().localPosition = {x, gl->lanesPos[lane].y, 0};
    auto* batch = row->AddComponent<CoinBatchScript>();
    for (int i = 0; i < 4; ++i) {
      GameObject* c = GameObject::Create("Coin", row);
      c->transform().localPosition = {i * 1.2f, 0.5f, 0};
      auto* coin = c->AddComponent<Coin_Script>();
      coin->boxCol = c->AddComponent<BoxCollider2D>(Vec2{0.7f, 0.7f});
      batch->coinScript.emplace_back(coin);
    }
    batch->SetCoinsLane(lane);
    return batch;
  }
};

TEST_F(EconomyTest, CoinsOfOtherLanesNeedTheMagnetAndCountOnce) {
  Build(false);
  AddPlayerShapes();
  Play(11);
  gl->activeLane = 1;

  CoinRow(0, -4);  // the far lane's row touches the player's box but is not live
  Engine::RunFrames(120);
  EXPECT_EQ(gl->coinsCollected, 0);

  CoinRow(1, -4);  // the player's lane
  Engine::RunFrames(120);
  EXPECT_EQ(gl->coinsCollected, 4);
  EXPECT_EQ(gl->dashMeterAmount, 4);

  gl->magnetMaxDuration = 30;
  gl->MagnetPowerup();
  ASSERT_TRUE(gl->magnetActive);
  CoinRow(2, -4);
  CoinRow(0, -2);
  Engine::RunFrames(90);
  EXPECT_EQ(gl->coinsCollected, 12);

  // A coin inside both the hit box and the magnet zone when it goes live counts once.
  engine::Audio::ClearRecorded();
  GameObject* c = GameObject::Create("Coin");
  c->transform().localPosition = gl->lanesPos[1] + Vec3{0, 0.6f, 0};
  auto* coin = c->AddComponent<Coin_Script>();
  coin->boxCol = c->AddComponent<BoxCollider2D>(Vec2{0.7f, 0.7f});
  coin->laneID = 1;
  Engine::RunFrames(3);
  EXPECT_EQ(gl->coinsCollected, 13);
  EXPECT_EQ(engine::Audio::PlayCount("Coin1"), 1);
}

TEST_F(EconomyTest, DoubleCoinsAndTalentOneFillTheMeterByTheCoinValueOnly) {
  SaveSystem::saveData->talentID = 1;
  SaveSystem::saveData2->talentExtraCoinChance = 99;  // every coin brings extra coins
  Build(false);
  Play();
  gl->coinX2MaxDuration = 30;
  gl->CoinX2Powerup();
  EXPECT_EQ(gl->coinValue, 2);
  gl->CoinX2Powerup();  // taken again while it runs: refilled, not doubled again
  EXPECT_EQ(gl->coinValue, 2);
  gl->CollectCoin();
  gl->FillingDashMeter(gl->coinValue);
  EXPECT_EQ(gl->coinsCollected, 5);
  EXPECT_EQ(gl->dashMeterAmount, 2);
  gl->coinX2Timer = 0.01f;
  Engine::RunFrames(2);
  EXPECT_EQ(gl->coinValue, 1);
}

TEST_F(EconomyTest, DashSpeedProfileAndMeterRefill) {
  Build(false);
  Play();
  gl->FillingDashMeter(gl->dashMeterMax);
  ASSERT_TRUE(gl->canDash);
  chase->chaseMeterAmount = 60;
  gl->Dash();
  EXPECT_FALSE(gl->canDash);
  EXPECT_FALSE(gl->canFillupDashMeter);
  EXPECT_EQ(gl->dashMeterAmount, 0);

  std::vector<float> speeds{gl->dashSpeed};
  std::vector<bool> filling{gl->canFillupDashMeter};
  for (int f = 0; f < 240 && (gl->dashSpeed > 0 || f < 5); ++f) {
    Engine::RunFrames(1);
    speeds.push_back(gl->dashSpeed);
    filling.push_back(gl->canFillupDashMeter);
  }
  for (float v : speeds) EXPECT_GE(v, 0);
  // Up by a fifteenth of 5 each frame, then exactly 5.
  int rampUp = 0;
  while (rampUp < static_cast<int>(speeds.size()) && speeds[rampUp] < 5) ++rampUp;
  EXPECT_NEAR(rampUp, 15, 1);
  for (int i = 1; i < rampUp; ++i) EXPECT_NEAR(speeds[i] - speeds[i - 1], 5.0f / 15, 1e-4);
  EXPECT_FLOAT_EQ(speeds[rampUp], 5);
  // Full speed while the meter drains in 15 steps of 0.1 s.
  int plateau = 0;
  while (speeds[rampUp + plateau] == 5) ++plateau;
  EXPECT_NEAR(plateau / 60.0f, 1.5f, 0.12f);
  // The meter takes coins again from the end of the drain; then down by the same steps to 0.
  EXPECT_TRUE(filling[rampUp + plateau]);
  EXPECT_FALSE(filling[rampUp + plateau - 8]);
  int total = static_cast<int>(speeds.size()) - 1;
  EXPECT_NEAR(total - rampUp - plateau, 15, 2);
  EXPECT_EQ(speeds.back(), 0);
  Engine::RunFrames(1);
  EXPECT_FALSE(gl->dashing);
  // The push-back took 12 points off at 13 points a second.
  EXPECT_LT(chase->chaseMeterAmount, 60 - 12 + 0.5f + 1.44f * total / 60);
  EXPECT_TRUE(chase->meterActive);

  // An emergency brake aborts the ramp; the dash still drains and counts.
  gl->FillingDashMeter(gl->dashMeterMax);
  gl->emergencyBreak = true;
  gl->Dash();
  EXPECT_EQ(gl->dashSpeed, 0);
  Engine::RunFrames(2);
  EXPECT_TRUE(gl->dashing);
  EXPECT_EQ(gl->dashSpeed, 0);
  gl->emergencyBreak = false;
  Engine::RunFrames(200);
  EXPECT_FALSE(gl->dashing);
  EXPECT_TRUE(gl->canFillupDashMeter);

  // A dash outside play is spent, but coins fill the meter again afterwards.
  gl->FillingDashMeter(gl->dashMeterMax);
  gl->gameState = GameState::Pause;
  gl->Dash();
  Engine::RunFrames(5);
  EXPECT_TRUE(gl->canFillupDashMeter);
  EXPECT_EQ(gl->dashSpeed, 0);
  gl->FillingDashMeter(3);
  EXPECT_EQ(gl->dashMeterAmount, 3);
}

TEST_F(EconomyTest, ChaseMeterFillsAtItsRateAndCatchesThePlayer) {
  Build(false);
  Play();
  ASSERT_FLOAT_EQ(chase->meterDecreaseRate, 1.44f);
  int frames = 0;
  while (chase->chaseMeterAmount < 100 && frames < 10000) {
    Engine::RunFrames(1);
    ++frames;
  }
  // 100 / 1.44 = 69.44 s.
  EXPECT_NEAR(frames / 60.0f, 69.44f, 2 / 60.0f);
  EXPECT_TRUE(chase->meterActive);
  Engine::RunFrames(1);
  EXPECT_FALSE(chase->meterActive);
  EXPECT_TRUE(SaveSystem::saveData2->dashReminderTip);
  Engine::RunFrames(60);
  EXPECT_FLOAT_EQ(chase->chaseMeterAmount, 100);  // full and still until a revive lowers it
}

TEST_F(EconomyTest, PushBacksStopAtZeroAndLeaveADeathAlone) {
  Build(false);
  Play();
  chase->chaseMeterAmount = 5;
  chase->DecreaseDanger(12);
  EXPECT_FALSE(chase->meterActive);  // paused while it pushes
  int frames = 0;
  while (!chase->meterActive && frames < 120) {
    Engine::RunFrames(1);
    ++frames;
  }
  // 5 points at 0.65 every 0.05 s: stopped at 0 after 8 steps, and the meter runs again.
  EXPECT_NEAR(frames, 8 * 3, 3);
  EXPECT_LE(chase->chaseMeterAmount, 1.44f / 60 + 1e-5f);
  EXPECT_TRUE(chase->meterActive);

  // A push-back still running when the run dies does not restart the meter.
  chase->chaseMeterAmount = 80;
  chase->DecreaseDanger(12);
  Engine::RunFrames(3);
  gl->gameOver = true;
  chase->meterActive = false;
  Engine::RunFrames(120);
  EXPECT_FALSE(chase->meterActive);
  float held = chase->chaseMeterAmount;
  Engine::RunFrames(60);
  EXPECT_FLOAT_EQ(chase->chaseMeterAmount, held);

  // Push-forward by 0.5 every 0.03 s, capped at 100.
  gl->gameOver = false;
  chase->chaseMeterAmount = 95;
  chase->DamagePenalty(13);
  Engine::RunFrames(120);
  EXPECT_FLOAT_EQ(chase->chaseMeterAmount, 100);
  chase->chaseMeterAmount = 50;
  chase->meterActive = false;
  chase->DamagePenalty(10);
  Engine::RunFrames(60);
  EXPECT_FLOAT_EQ(chase->chaseMeterAmount, 60);

  chase->chaseMeterAmount = 70;
  chase->RetreatForMiniGame();
  Engine::RunFrames(120);
  EXPECT_NEAR(chase->chaseMeterAmount, 50, 0.65f);
}

TEST_F(EconomyTest, ConsumablesKeepTheirLimitsAndSpendNothingWhenNoneAreLeft) {
  SaveSystem::saveData->consumableAmount[0] = 5;
  SaveSystem::saveData->consumableAmount[1] = 5;
  SaveSystem::saveData->consumableAmount[2] = 5;
  Build(false);
  auto& amounts = SaveSystem::saveData->consumableAmount;
  const int startHealth = gl->health;

  const float added[] = {3, 4, 5, 5};
  for (int press = 0; press < 4; ++press) {
    gl->ConsumablesButton(0);
    EXPECT_FLOAT_EQ(gl->shieldAddedDuration, added[press]);
    EXPECT_FLOAT_EQ(gl->magnetAddedDuration, added[press]);
    EXPECT_FLOAT_EQ(gl->coinX2AddedDuration, added[press]);
  }
  EXPECT_EQ(gl->powerupsDurationBonus, 3);
  EXPECT_EQ(amounts[0], 2);

  const float pct[] = {50, 75, 100, 100};
  for (int press = 0; press < 4; ++press) {
    gl->ConsumablesButton(1);
    EXPECT_FLOAT_EQ(gl->multiplierPercentage, pct[press]);
  }
  EXPECT_EQ(amounts[1], 2);

  gl->ConsumablesButton(2);
  gl->ConsumablesButton(2);
  EXPECT_EQ(gl->health, startHealth + 1);
  EXPECT_EQ(amounts[2], 4);

  gl->FinalizingPowerupsDuration();
  EXPECT_FLOAT_EQ(gl->shieldMaxDuration, 5 + SaveSystem::saveData->powerupMaxDuration[0]);

  // With none left a press spends nothing (the prompt is the display's, tested on the run scene).
  amounts[0] = amounts[1] = amounts[2] = 0;
  gl->powerupsDurationBonus = gl->multiplierDurationBonus = gl->heartDurationBonus = 0;
  engine::Audio::ClearRecorded();
  for (int id = 0; id < 3; ++id) gl->ConsumablesButton(id);
  EXPECT_EQ(gl->powerupsDurationBonus + gl->multiplierDurationBonus + gl->heartDurationBonus, 0);
  EXPECT_EQ(amounts[0] + amounts[1] + amounts[2], 0);
  EXPECT_EQ(engine::Audio::PlayCount("Upgrade1"), 0);
  EXPECT_EQ(gl->health, startHealth + 1);
}

TEST_F(EconomyTest, PowerUpsRunOnTheirTimersAndARefillDoesNotSpeedThemUp) {
  Build(false);
  Play();
  gl->shieldMaxDuration = 2;
  gl->ActivatePowerup(1);
  EXPECT_GT(gl->shieldTimer, 0);
  Engine::RunFrames(60);
  gl->ActivatePowerup(1);  // a revive's shield while one runs: the timer starts over
  int frames = 0;
  while (gl->shieldTimer > 0 && frames < 1000) {
    Engine::RunFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 2.0f, 2 / 60.0f);

  // A booster of a running power-up only refills it.
  gl->magnetMaxDuration = 3;
  gl->ActivatePowerup(2);
  Engine::RunFrames(90);
  GameObject* b = GameObject::Create("MagnetBooster");
  auto* p = b->AddComponent<Powerup_Script>();
  p->powerupType = "Magnet";
  GameObject* player = GameObject::Create("Player");
  player->tag = "Player";
  auto* col = player->AddComponent<BoxCollider2D>();
  p->OnTriggerEnter2D(*col);
  EXPECT_FLOAT_EQ(gl->magnetTimer, 3);
  frames = 0;
  while (gl->magnetActive && frames < 1000) {
    Engine::RunFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 3.0f, 2 / 60.0f);

  gl->ActivatePowerup(7);  // reported, starts nothing
  EXPECT_FALSE(gl->magnetActive);
  EXPECT_EQ(gl->shieldTimer, 0);
}

// What each talent changes in the run's economy; talents whose effect lies elsewhere change none of
// it.
struct TalentCase {
  int id;
  float multiplier;                   // at scene start
  float shieldAdd, magnetAdd, x2Add;  // seconds added at scene start
  float pushBack;                     // meter points a push-back of 12 takes off
  int dashMeterMax = 18;              // coins for a dash (run tuning)
  int boosterChance = 50;             // booster chance (run tuning)
};

class TalentTableTest : public RunTest, public ::testing::WithParamInterface<TalentCase> {};

TEST_P(TalentTableTest, StartValuesAndPushBack) {
  const TalentCase c = GetParam();
  SaveSystem::saveData->talentID = c.id;
  Build(false);
  EXPECT_FLOAT_EQ(gl->multiplierPercentage, c.multiplier);
  EXPECT_FLOAT_EQ(gl->shieldAddedDuration, c.shieldAdd);
  EXPECT_FLOAT_EQ(gl->magnetAddedDuration, c.magnetAdd);
  EXPECT_FLOAT_EQ(gl->coinX2AddedDuration, c.x2Add);
  EXPECT_EQ(gl->dashMeterMax, c.dashMeterMax);
  EXPECT_EQ(gl->boosterAppearChance, c.boosterChance);
  Play();
  chase->meterDecreaseRate = 0;
  chase->chaseMeterAmount = 50;
  chase->DecreaseDanger(12);
  Engine::RunFrames(120);
  EXPECT_NEAR(50 - chase->chaseMeterAmount, c.pushBack, 0.66f);

  // The watch applies the time talent again on top of its own seconds.
  SaveSystem::saveData->consumableAmount[0] = 1;
  gl->ConsumablesButton(0);
  EXPECT_FLOAT_EQ(gl->shieldAddedDuration, 3 + c.shieldAdd);
  EXPECT_FLOAT_EQ(gl->multiplierPercentage, c.multiplier);
}

INSTANTIATE_TEST_SUITE_P(
    Talents, TalentTableTest,
    ::testing::Values(TalentCase{1, 0, 0, 0, 0, 12}, TalentCase{2, 0, 0, 0, 0, 12, 15},
                      TalentCase{3, 0, 0, 0, 0, 12}, TalentCase{4, 10, 0, 0, 0, 12},
                      TalentCase{5, 0, 0, 0, 0, 16}, TalentCase{6, 0, 0, 0, 0, 12},
                      TalentCase{7, 0, 2, 0, 0, 12}, TalentCase{8, 0, 0, 2, 0, 12},
                      TalentCase{9, 0, 0, 0, 2, 12}, TalentCase{10, 0, 0, 0, 0, 12},
                      TalentCase{11, 0, 0, 0, 0, 12}, TalentCase{12, 0, 0, 0, 0, 12},
                      TalentCase{13, 0, 0, 0, 0, 12}, TalentCase{14, 0, 0, 0, 0, 12},
                      TalentCase{15, 0, 0, 0, 0, 12, 18, 60}, TalentCase{16, 0, 0, 0, 0, 12},
                      TalentCase{17, 0, 0, 0, 0, 12}, TalentCase{18, 0, 0, 0, 0, 12},
                      TalentCase{19, 0, 0, 0, 0, 12}, TalentCase{20, 0, 0, 0, 0, 12}),
    [](const ::testing::TestParamInfo<TalentCase>& i) {
      return "Talent" + std::to_string(i.param.id);
    });

TEST_F(EconomyTest, CoinTalentsBringExtraCoinsByTheirChances) {
  struct Case {
    int talent;
    bool dashing;
    double rate;  // share of coins with 3 extra
  } cases[] = {{1, false, 26 / 100.0}, {3, true, 51 / 100.0}, {3, false, 0}, {6, false, 0}};
  for (auto c : cases) {
    SaveSystem::saveData->talentID = c.talent;
    if (!gl) Build(false);
    gl->dashing = c.dashing;
    gl->coinsCollected = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) gl->CollectCoin();
    double extra = (gl->coinsCollected - n) / 3.0 / n;
    EXPECT_NEAR(extra, c.rate, 4 * std::sqrt(c.rate * (1 - c.rate) / n) + 1e-3) << c.talent;
  }
}

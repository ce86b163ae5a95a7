/*
 * Prepares an obstacle when it starts: takes the lane from the scroller, may reveal one reward
 * group and passes the lane to coins and detectors, a step SettingCoinsLane repeats for a later
 * lane change.
 */
#include "run/Obstacle_Script.h"

#include "run/Coin_Script.h"
#include "run/GameLogic.h"
#include "run/JumpSlideDetector_Script.h"
#include "run/LayerOrder_Script.h"
#include "run/RunEconomyHelpers.h"

using runeco::Ptr;

void Obstacle_Script::Start() {
  if (!layerScript) layerScript = GetComponent<LayerOrder_Script>();
  if (auto* layer = layerScript.get()) laneID = layer->laneID;

  auto* gl = Ptr(GameLogic::instance);
  int roll = runeco::RollInclusive(0, 100);
  // The roll covers 0 to 100 inclusive, so a chance of 30 passes on 31 of 101 values.
  if (gl && roll <= gl->obstacleRewardChance && gl->coinsAllowed && !rewards.empty()) {
    int pick = engine::Random::Range(0, static_cast<int>(rewards.size()));
    if (auto* r = rewards[pick].get()) r->SetActive(true);
  }
  for (auto& h : coins)
    if (auto* c = h.get()) c->laneID = laneID;
  for (auto& h : jumpSlideDetect)
    if (auto* d = h.get()) d->laneID = laneID;
  if (centered)
    Invoke(
        "Centre",
        [this] {
          // Only the height is reset; x and z are read when the delay ends, which keeps the
          // distance scrolled meanwhile.
          auto& t = transform();
          t.SetPosition({t.position().x, 0, t.position().z});
        },
        kCentreDelay);
  if (animVariation)
    if (auto* a = anim.get()) a->SetInteger("Variation", engine::Random::Range(0, animCount));
}

void Obstacle_Script::SettingCoinsLane(int lane) {
  laneID = lane;
  for (auto& h : coins)
    if (auto* c = h.get()) c->laneID = lane;
  for (auto& h : jumpSlideDetect)
    if (auto* d = h.get()) d->laneID = lane;
}

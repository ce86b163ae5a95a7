/*
 * Scrolls a row of coins left with the run and destroys it past endPoint.
 */
#include "run/CoinBatchScript.h"

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "run/Coin_Script.h"
#include "run/GameLogic.h"
#include "run/RunEconomyHelpers.h"

void CoinBatchScript::Awake() {
  // A list set in the scene is kept; otherwise the coins are gathered from the children, inactive
  // ones included.
  if (coinScript.empty()) {
    std::vector<Coin_Script*> found;
    gameObject()->GetComponentsInChildren(found, true);
    for (auto* c : found) coinScript.emplace_back(c);
  }
}

void CoinBatchScript::Update() {
  auto* gl = runeco::Ptr(GameLogic::instance);
  if (!gl) return;
  // A speed of 0 would divide by zero, so it counts as 1. A speed of 2 halves the scroll.
  float divisor = speed != 0 ? speed : 1;
  transform().localPosition.x -=
      (gl->generalSpeed + gl->dashSpeed) / divisor * engine::Time::deltaTime;
  if (transform().localPosition.x < endPoint) engine::Destroy(gameObject());
}

void CoinBatchScript::SetCoinsLane(int id) {
  laneID = id;
  // Coins destroy themselves when collected, so handles that no longer resolve are skipped.
  for (auto& h : coinScript)
    if (auto* c = h.get()) c->laneID = id;
}

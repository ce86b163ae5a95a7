/*
 * Keeps a coin's collider on only while the coin can be collected, animates its sprite on a
 * repeating call, and pays out on the first touch by the player or magnet. The collected flag ties
 * these together: once set, Update leaves the collider off and further touches are ignored.
 */
#include "run/Coin_Script.h"

#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"
#include "run/RunEconomyHelpers.h"

using runeco::Ptr;

void Coin_Script::Start() {
  if (!boxCol) boxCol = GetComponent<engine::BoxCollider2D>();
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  InvokeRepeating(
      "CoinValueCheck", [this] { CoinValueCheck(); }, 0, kFramePeriod);
}

void Coin_Script::Update() {
  auto* gl = Ptr(GameLogic::instance);
  auto* col = boxCol.get();
  if (!gl || !col) return;
  // An active magnet makes coins of every lane collectable; otherwise the lane must match the
  // active one.
  bool live = !collected && (laneID == gl->activeLane || gl->magnetActive);
  if (col->enabled() != live) col->SetEnabled(live);
}

void Coin_Script::CoinValueCheck() {
  auto* gl = Ptr(GameLogic::instance);
  if (!gl) return;
  if (gl->coinValue == 1) {
    CoinFrames();
  } else if (gl->coinValue == 2) {
    // At value 2 one fixed sprite is shown and CoinFrames is not called, so the spin stops and
    // later resumes from the same frameNumber.
    if (auto* r = spriteRenderer.get(); r && static_cast<int>(coinSprites.size()) > kDoubleSprite)
      r->sprite = coinSprites[kDoubleSprite];
  }
}

void Coin_Script::CoinFrames() {
  auto* gl = Ptr(GameLogic::instance);
  if (!gl || gl->coinValue != 1) return;
  // Wraps to 0 after kSpinFrames - 1. A frame with no sprite in the list leaves the previous
  // picture up.
  frameNumber = (frameNumber + 1) % kSpinFrames;
  if (auto* r = spriteRenderer.get(); r && frameNumber < static_cast<int>(coinSprites.size()))
    r->sprite = coinSprites[frameNumber];
}

void Coin_Script::OnTriggerEnter2D(engine::Collider2D& other) {
  if (collected) return;
  const std::string& t = other.gameObject()->tag;
  if (t != "Player" && t != "Magnet") return;
  auto* gl = Ptr(GameLogic::instance);
  if (!gl) return;
  // Set before the payout, because a second touch may arrive before the object is gone. Without a
  // GameLogic the return above leaves the coin uncollected.
  collected = true;
  if (auto* col = boxCol.get()) col->SetEnabled(false);
  if (glowFX) engine::Instantiate(glowFX, transform().position());
  gl->CollectCoin();
  runeco::PlaySound("Coin1");
  // The dash meter gains the coin's value, so a coin worth 2 passes 2.
  if (gl->canFillupDashMeter) gl->FillingDashMeter(gl->coinValue);
  engine::Destroy(gameObject());
}

#pragma once
// A coin on the track. Its hit box is live in the player's lane, and in every lane while the
// magnet runs; the footballer or the magnet zone picks it up once.

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

class Coin_Script final : public engine::Component {
 public:
  static constexpr int kSpinFrames = 7;    // entries 0..6 spin
  static constexpr int kDoubleSprite = 7;  // entry 7: the double-value coin
  static constexpr float kFramePeriod = 0.1f;

  std::vector<std::string> coinSprites;  // scene: 8 sprite names
  engine::Prefab glowFX;                 // pickup effect
  engine::Handle<engine::BoxCollider2D> boxCol;
  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  int laneID = 0;
  int frameNumber = 0;
  bool collected = false;  // a touch by the body and the magnet in one step counts once

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Every 0.1 s: spin while a coin is worth 1, show the double coin while it is worth 2.
  void CoinValueCheck();
  // Advances the spinning frame while a coin is worth 1.
  void CoinFrames();
};

/*
 * Keeps a trigger box enabled only while the player's body is in the wanted state, and turns the
 * first contact with the player into one point of jumpScore or slideScore. Once `counted` is set,
 * the box goes off and StateObserver keeps it off.
 */
#include "run/JumpSlideDetector_Script.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"
#include "run/PlayerBody_Script.h"
#include "run/RunEconomyHelpers.h"

using runeco::Ptr;

void JumpSlideDetector_Script::Start() {
  if (!boxCol) boxCol = GetComponent<engine::BoxCollider2D>();
  StateObserver();
}

void JumpSlideDetector_Script::Update() {
  StateObserver();
}

void JumpSlideDetector_Script::StateObserver() {
  auto* col = boxCol.get();
  if (!col) return;
  // Stays false without a run or a body, and after counting, so the box is switched off in those
  // cases too.
  bool live = false;
  if (auto* gl = Ptr(GameLogic::instance); gl && !counted)
    if (auto* body = Ptr(gl->playerScript_A)) live = above ? body->isJumping : body->isSliding;
  if (col->enabled() != live) col->SetEnabled(live);
}

void JumpSlideDetector_Script::OnTriggerEnter2D(engine::Collider2D& other) {
  if (counted || other.gameObject()->tag != "Player") return;
  auto* gl = Ptr(GameLogic::instance);
  if (!gl) return;
  counted = true;
  if (above) {
    gl->jumpScore += 1;
    engine::Log::Debug("<color=green> JUMP SCORE: " + std::to_string(gl->jumpScore));
  } else {
    gl->slideScore += 1;
    engine::Log::Debug("<color=#FFAE00> SLIDE SCORE");
  }
  if (auto* col = boxCol.get()) col->SetEnabled(false);
}

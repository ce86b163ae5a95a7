/*
 * Turns the player's touch on a booster into a started power-up or a refilled timer, then plays
 * the sound and removes the booster.
 */
#include "run/Powerup_Script.h"

#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"
#include "run/RunEconomyHelpers.h"

int Powerup_Script::PowerupId(const std::string& type) {
  if (type == "Shield") return 1;
  if (type == "Magnet") return 2;
  // The match is exact and case-sensitive; an unknown type is still picked up but starts nothing.
  if (type == "CoinX2") return 3;
  return 0;
}

void Powerup_Script::OnTriggerEnter2D(engine::Collider2D& other) {
  if (taken || other.gameObject()->tag != "Player") return;
  auto* gl = runeco::Ptr(GameLogic::instance);
  if (!gl) return;
  // Set before any effect, so a further trigger on the same booster is ignored.
  taken = true;
  // After game over the booster is still consumed, without granting anything.
  if (!gl->gameOver) {
    gl->FlashingScreen(4, true);
    int id = PowerupId(powerupType);
    // A booster of a power-up that already runs only refills its timer.
    if (id == 1) {
      if (gl->shieldTimer <= 0)
        gl->ActivatePowerup(1);
      else
        gl->shieldTimer = gl->shieldMaxDuration;
    } else if (id == 2) {
      if (gl->magnetTimer <= 0)
        gl->ActivatePowerup(2);
      else
        gl->magnetTimer = gl->magnetMaxDuration;
    } else if (id == 3) {
      if (gl->coinX2Timer <= 0)
        gl->ActivatePowerup(3);
      else
        gl->coinX2Timer = gl->coinX2MaxDuration;
    }
  }
  runeco::PlaySound("Powerup1");
  engine::Destroy(gameObject());
}

#pragma once
// A power-up booster on the track ("Shield", "Magnet" or "CoinX2"). Picking one up starts its
// power-up, or refills the timer of one that already runs.

#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"

class Powerup_Script : public engine::Component {
 public:
  std::string powerupType = "Shield";
  bool taken = false;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  // Power-up id of a booster type: 1 shield, 2 magnet, 3 double coins, 0 for anything else.
  static int PowerupId(const std::string& type);
};

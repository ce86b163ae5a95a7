#pragma once
// SEAM (coins, dash and chase issue): the chasing danger. The run core starts and stops the
// meter and pushes it forward on hits; the meter itself, its picture and its shakes come with
// that issue, which replaces the bodies in ChasingDanger_Script.cpp.
#include "engine/scene/Component.h"

class ChasingDanger_Script : public engine::Component {
 public:
  bool meterActive = false;       // the meter runs
  bool alreadyActive = false;     // a push-back routine runs
  float meterDecreaseRate = 1.44f;  // points per second the danger gains
  float meterAmount = 0;          // 0..100

  // Pushes the danger forward by `amount` points (a hit, a soft obstacle).
  void DamagePenalty(float amount);
  // Pushes it back by `amount` points (the dash, key F).
  void DecreaseDanger(float amount);
};

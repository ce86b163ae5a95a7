#pragma once
// A row of coins placed as one piece: it scrolls with the world at a share of the run speed and
// is removed past its end point.

#include <vector>

#include "engine/scene/Component.h"

class Coin_Script;

class CoinBatchScript : public engine::Component {
 public:
  int laneID = 0;
  float speed = 1;       // divisor of the scroll speed
  float endPoint = -25;  // x at which the batch is removed
  std::vector<engine::Handle<Coin_Script>> coinScript;

  void Awake() override;
  void Update() override;
  // Gives the batch and all its coins lane `id`.
  void SetCoinsLane(int id);
};

#pragma once
// An obstacle on the track: it may carry reward coins behind it, hands its lane to its coins and
// detectors, can be centred on the middle row and can play one of several animation variants.

#include <vector>

#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class LayerOrder_Script;
class Coin_Script;
class JumpSlideDetector_Script;

class Obstacle_Script final : public engine::Component {
 public:
  static constexpr float kCentreDelay = 0.1f;

  bool animVariation = false;
  engine::Handle<engine::Animator> anim;
  int animCount = 0;
  bool centered = false;  // moved to height 0 shortly after it is placed
  engine::Handle<LayerOrder_Script> layerScript;
  std::vector<engine::Handle<Coin_Script>> coins;
  std::vector<engine::Handle<engine::GameObject>> rewards;  // hidden until one is chosen
  std::vector<engine::Handle<JumpSlideDetector_Script>> jumpSlideDetect;
  int laneID = 0;

  void Start() override;
  // Puts the reward coins (and the jump and slide detectors) in `lane`: for an obstacle placed on
  // a piece of ground that chose its lane after the obstacle started.
  void SettingCoinsLane(int lane);
};

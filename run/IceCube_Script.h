#pragma once
// The polar bear's ice cube: a dash through it in the player's lane, inside its break range,
// breaks it and throws the snowball's bomb at the bear.
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

class LayerOrder_Script;

class IceCube_Script : public engine::Component {
 public:
  float distanceStart = -2, distanceEnd = -10;  // scene: breaks while distanceEnd < x < distanceStart
  int laneID = -1;
  bool detonated = false;
  bool inLine = false, closeEnough = false, dashActive = false;
  engine::Prefab breakPfx;
  engine::Handle<LayerOrder_Script> layerScript;

  void Start() override;
  void Update() override;
  engine::Routine SetLaneID();
  void DetonationMethod();
};

#pragma once
// A simpler scroller: moves left at the run speed divided by `speed`, switches its two colliders
// by lane, loops or is removed past `endPoint`.
#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"

class LayerOrder_Script;

class Move_Script : public engine::Component {
 public:
  bool activeLaneSensitive = true;
  bool isLoop = false;
  float startPoint = 30, endPoint = -30;
  float speed = 1;
  engine::Handle<LayerOrder_Script> layerScript;
  int laneID = 0;
  engine::Handle<engine::Collider2D> circleCol, boxCol;

  void Start() override;
  void Update() override;
};

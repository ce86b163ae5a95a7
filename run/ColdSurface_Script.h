#pragma once
// Cold ground of the snowy field: may carry an obstacle that travels with it.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

class LayerOrder_Script;
class Obstacle_Script;

class ColdSurface_Script : public engine::Component {
 public:
  bool hasObstacle = false;    // scene
  bool fixedObstacle = false;  // scene
  std::vector<engine::Prefab> obstacles;  // scene
  engine::Handle<engine::GameObject> spawnPoint;
  int selectedLane = 0;
  engine::Handle<engine::GameObject> theObstacle;
  engine::Handle<LayerOrder_Script> obsLayerScript;
  engine::Handle<Obstacle_Script> obsScript;

  void Start() override;
  engine::Routine SpawnObstacle();
};

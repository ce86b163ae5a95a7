/*
 * Gives a stretch of ground one random obstacle when its scene flag asks for it. The obstacle
 * becomes a child of the ground, so it travels along, and receives its lane after a short wait.
 */
#include "run/ColdSurface_Script.h"

#include "engine/platform/Random.h"
#include "run/LayerOrder_Script.h"
#include "run/Obstacle_Script.h"

using namespace engine;

void ColdSurface_Script::Start() {
  if (hasObstacle) StartCoroutine(SpawnObstacle(), "SpawnObstacle");
}

Routine ColdSurface_Script::SpawnObstacle() {
  if (obstacles.empty()) co_return;
  const Prefab& pick = obstacles[Random::Range(0, static_cast<int>(obstacles.size()))];
  const Vec3 at = spawnPoint ? spawnPoint->transform().position() : transform().position();
  GameObject* obs = Instantiate(pick, at, &transform());
  if (!obs) co_return;
  theObstacle = obs;
  LayerOrder_Script* layer = obs->GetComponent<LayerOrder_Script>();
  obsLayerScript = layer;
  obsScript = obs->GetComponent<Obstacle_Script>();
  // It rides on the ground instead of scrolling on its own.
  if (layer) layer->autoMove = false;
  // The upper bound is exclusive, as the index pick above relies on, so the shift is 0 to 4 whole
  // units.
  if (!fixedObstacle) obs->transform().localPosition.x += static_cast<float>(Random::Range(0, 5));
  co_await WaitForSeconds(0.1f);
  // Read again through the handle, because the obstacle may be gone after the wait.
  if ((layer = obsLayerScript.get())) {
    layer->laneID = selectedLane;
    layer->StartCoroutine(layer->ChangeLayerOrder(0), "ChangeLayerOrder");
  }
  if (Obstacle_Script* o = obsScript.get()) o->SettingCoinsLane(selectedLane);
}

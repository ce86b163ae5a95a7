/*
 * Scrolls an object along local x by the game's run speed, tests its world x against `endPoint`,
 * and stands still while no GameLogic exists; Start reads the lane once, before the first Update.
 */
#include "run/Move_Script.h"

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"

using namespace engine;

void Move_Script::Start() {
  if (auto* l = layerScript.get()) laneID = l->laneID;
}

void Move_Script::Update() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  Transform& t = transform();
  // `speed` is a divisor and must not be zero: a run speed of 12 with a `speed` of 2 moves 6 units
  // per second.
  t.localPosition.x -= (gl->generalSpeed + gl->dashSpeed) / speed * Time::deltaTime;
  if (activeLaneSensitive) {
    const bool on = laneID == gl->activeLane;
    if (Collider2D* c = circleCol.get(); c && c->enabled() != on) c->SetEnabled(on);
    if (Collider2D* c = boxCol.get(); c && c->enabled() != on) c->SetEnabled(on);
  }
  if (t.position().x < endPoint) {
    if (isLoop)
      t.localPosition.x = startPoint;
    else
      Destroy(gameObject());
  }
}

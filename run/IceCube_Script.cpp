/*
 * Watches for a dash through the cube and breaks it once. Start fetches the lane a little later,
 * Update tests the conditions each frame, and the break goes through GameLogic for the shake and
 * the bomb.
 */
#include "run/IceCube_Script.h"

#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/RunSound.h"

using namespace engine;

void IceCube_Script::Start() {
  if (!layerScript) layerScript = GetComponent<LayerOrder_Script>();
  StartCoroutine(SetLaneID(), "SetLaneID");
}

Routine IceCube_Script::SetLaneID() {
  co_await WaitForSeconds(0.2f);
  if (LayerOrder_Script* l = layerScript.get()) laneID = l->laneID;
}

void IceCube_Script::Update() {
  if (!detonated) DetonationMethod();
}

void IceCube_Script::DetonationMethod() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  const float x = transform().position().x;
  // Both bounds are exclusive: with the defaults, -5 counts but -2 and -10 do not.
  closeEnough = x > distanceEnd && x < distanceStart;
  inLine = laneID == gl->activeLane;
  dashActive = gl->dashing;
  if (!(closeEnough && inLine && dashActive)) return;
  // Set before the effects, so later updates cannot break the cube again.
  detonated = true;
  gl->CameraShake("Obstacle");
  runsound::Play("Break1", 1, 0.45f);
  if (breakPfx)
    if (GameObject* fx = Instantiate(breakPfx, transform().position())) Destroy(fx, 1);
  gl->BombMethod();
  Destroy(gameObject());
}

#pragma once
// The goal gate of the ball phase and of the snowy finish line, with its gatekeeper. Its
// operations are called by the gate's animation events.
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

class Gate_Script : public engine::Component {
 public:
  std::vector<engine::Prefab> gatekeepers;  // by StableGameData.gatekeeperID
  engine::Handle<engine::GameObject> theGatekeeper;
  engine::Handle<engine::Animator> gatekeeperAnim;
  engine::Handle<engine::GameObject> gatekeeperLocation;
  engine::Handle<engine::GameObject> ballSizePivot;  // the snowy gate only
  engine::Prefab shootPfx;
  engine::Handle<engine::GameObject> pfxSpawnPoint;
  engine::Handle<engine::Animator> pileOfIce;

  void Start() override;
  void Update() override;

  void GatekeeperDiveLeft();
  void RepositionTheGatekeeper();
  void SFX(const std::string& name);
  void CreatePFX();
  void BreakTheIce();
  void CameraShake(const std::string& shakeType);
};

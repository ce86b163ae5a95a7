#pragma once
// On every character template: blinks the character and, in the run, shakes and zooms the camera
// when the character's animation asks for it.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

class Character_Script : public engine::Component {
 public:
  engine::Handle<engine::Component> outfitScript;  // the outfit component of the figure
  engine::Handle<engine::GameObject> shield, magnetInhand;
  std::vector<engine::Handle<engine::SpriteRenderer>> sptRenderers;
  float cameraSize = 6;
  bool canShake = false;

  void Start() override;
  engine::Routine CharacterBlink(int repeat);
  engine::Routine CameraShake();

 private:
  engine::Routine Zoom();
  void SetVisible(bool on);
};

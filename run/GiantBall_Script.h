#pragma once
// One of the giant balls behind the player that picture the chasing danger: spins, and on each
// bounce of its animation raises dust and, when it carries the sound, plays it.
#include <string>

#include "engine/render/Animator.h"
#include "engine/scene/Component.h"

class GiantBall_Script : public engine::Component {
 public:
  bool soundFX = false;
  std::string sfxName;
  float sfxVolume = 0;  // set by the chase meter
  int rotationVariant = 0;
  engine::Handle<engine::GameObject> rotationPivot;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::ParticleEffect> impactDust;

  void Start() override;
  void Update() override;
  void DustParticle();
};

#pragma once
// Grass and weather of a run: the grass textures, the gap filler and the rain, whose effects
// switch between standing and moving with the run speed.
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

class Environment_Script : public engine::Component {
 public:
  engine::Handle<engine::GameObject> rain;
  std::vector<engine::Handle<engine::ParticleEffect>> rainParticle;     // 0 standing, 1 moving
  std::vector<engine::Handle<engine::ParticleEffect>> rainDropParticle;  // 0 standing, 1 moving
  std::vector<engine::Handle<engine::SpriteRenderer>> grassPatches;
  engine::Handle<engine::SpriteRenderer> gapFiller;
  std::vector<std::string> grassTextures, gapFillerTextures;

  void Start() override;
  void GrassAndWeatherSwitch();
  void SetRainMovingSpeed();

 private:
  void ShowGrass(size_t index, bool withGapFiller);
};

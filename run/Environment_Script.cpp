/*
 * Chooses the grass of a run, rolls for rain, and while it rains polls the run speed to swap
 * between the standing and the moving effects. The speed comes from GameLogic; without one the
 * world counts as standing.
 */
#include "run/Environment_Script.h"

#include "core/SaveSystem.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "core/MissionManager_Script.h"
#include "run/GameLogic.h"

using namespace engine;

void Environment_Script::Start() { GrassAndWeatherSwitch(); }

void Environment_Script::ShowGrass(size_t index, bool withGapFiller) {
  if (index < grassTextures.size())
    for (auto& h : grassPatches)
      if (SpriteRenderer* r = h.get()) r->sprite = grassTextures[index];
  if (withGapFiller && index < gapFillerTextures.size())
    if (SpriteRenderer* g = gapFiller.get()) g->sprite = gapFillerTextures[index];
}

void Environment_Script::GrassAndWeatherSwitch() {
  const GameData& g = *SaveSystem::saveData;
  // Until the tutorial is passed and more than 3 sessions are counted, the player gets the first
  // grass and no rain roll.
  if (!g.tutorialPassed || g.gameSessions <= 3) {
    ShowGrass(0, false);
    return;
  }
  if (g.playingTime > 56 && !grassTextures.empty()) {
    // The two texture lists are parallel; the loader keeps them the same length.
    ShowGrass(static_cast<size_t>(Random::Range(0, static_cast<int>(grassTextures.size()))), true);
  } else {
    ShowGrass(0, true);
  }
  // The roll gives 0 to 99, and 0 to 30 pass, so it rains in 31 of 100 cases.
  if (Random::Range(0, 100) <= 30) {
    if (GameObject* r = rain.get()) r->SetActive(true);
    if (auto* m = MissionManager_Script::instance) m->rainy = true;
    InvokeRepeating("SetRainMovingSpeed", [this] { SetRainMovingSpeed(); }, 1, 0.5f);
  }
}

void Environment_Script::SetRainMovingSpeed() {
  GameLogic* gl = GameLogic::instance;
  const bool moving = gl && gl->generalSpeed >= 1;
  auto set = [](std::vector<Handle<ParticleEffect>>& pair, bool movingWorld) {
    // Both effects of a pair are needed. The isPlaying checks below keep the repeated poll from
    // restarting an effect that already runs.
    if (pair.size() < 2) return;
    ParticleEffect* standing = pair[0].get();
    ParticleEffect* running = pair[1].get();
    if (movingWorld) {
      if (standing) standing->Stop();
      if (running && !running->isPlaying()) running->Play();
    } else {
      if (standing && !standing->isPlaying()) standing->Play();
      if (running) running->Stop();
    }
  };
  set(rainParticle, moving);
  set(rainDropParticle, moving);
}

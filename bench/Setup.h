#pragma once
// A benchmark's scene set up as a player meets it: a fresh engine over the benchmark's own
// folder, fresh records saved, then (for the run) "MainScene" loaded and the run started.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "run/GameLogic.h"

namespace bench {

inline void FreshEngine(const std::filesystem::path& dir, std::uint64_t seed) {
  engine::Engine::Reset();
  engine::EngineOptions o;
  o.dataDir = dir;
  o.seed = seed;
  engine::Engine::Init(o);
}

// Fresh records, changed by `edit`, saved; the game's scenes registered.
inline void FreshRecords(const std::function<void(GameData&)>& edit) {
  SaveSystem::ResetAllData2();
  SaveSystem::saveData2->stableDataIsSet = true;
  SaveSystem::ResetAllData();
  edit(*SaveSystem::saveData);
  SaveSystem::SaveTheGame();
  RegisterGameScenes();
}

// The run's logic after its first frame, for a player past the tutorial; null where the scene
// did not open.
inline GameLogic* OpenMainScene() {
  FreshRecords([](GameData& d) { d.tutorialPassed = true; });
  engine::SceneManager::LoadSceneNow("MainScene");
  engine::Engine::RunFrames(1);
  return GameLogic::instance;
}

// Presses start and steps until the run plays, at most `frames` frames.
inline void StartPlaying(GameLogic& gl, int frames = 600) {
  gl.StartButton();
  for (int i = 0; i < frames && gl.gameState != GameState::Playing; ++i) engine::Engine::Step();
}

}  // namespace bench

// The tracker's links to the scenes that show its banner and to the run's lanes.
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "core/MissionManager_Script.h"
#include "run/GameLogic.h"

void MissionManager_Script::ActiveLaneMonitor() {
  GameLogic* gl = GameLogic::instance;
  const bool playing = gl && gl->gameState == GameState::Playing;
  for (int lane = 0; lane < static_cast<int>(activeLane.size()); ++lane)
    activeLane[lane] = playing && lane == gl->activeLane;
}

void MissionManager_Script::ShowCompletionBanner(const std::string& text) {
  const std::string& scene = engine::SceneManager::activeSceneName();
  if (scene == "MainScene") {
    // A run controller of an earlier visit is gone; the current one set itself at its start.
    if (GameLogic* gl = mainSceneScrpt.get()) {
      gl->MissionCompleteMessage(text);
      return;
    }
    engine::Log::Warning("Mission complete, but the run scene has no controller to show: " + text);
  } else if (scene == "PlantedKick_Scene") {
    // The free-kick scene shows its own banner once it exists; until then the log has it.
    engine::Log::Info("Mission complete in the free-kick scene: " + text);
  } else {
    engine::Log::Debug("Mission complete outside a run: " + text);
  }
}

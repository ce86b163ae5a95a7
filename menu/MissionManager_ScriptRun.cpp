// The tracker's links to the scenes that show its banner and to the run's lanes.
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "menu/MissionManager_Script.h"

void MissionManager_Script::ActiveLaneMonitor() {
  // Without a run controller playing, no lane is active.
  std::fill(activeLane.begin(), activeLane.end(), false);
}

void MissionManager_Script::ShowCompletionBanner(const std::string& text) {
  const std::string& scene = engine::SceneManager::activeSceneName();
  engine::Log::Info("Mission complete in " + scene + ": " + text);
}

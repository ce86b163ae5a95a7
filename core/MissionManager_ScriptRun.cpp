// The tracker's links to the scenes that show its banner and to the run's lanes.
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "core/MissionManager_Script.h"

void MissionManager_Script::ActiveLaneMonitor() {
  const RunControllerLink* run = RunControllerLink::Current();
  const bool playing = run && run->IsPlaying();
  for (int lane = 0; lane < static_cast<int>(activeLane.size()); ++lane)
    activeLane[lane] = playing && lane == run->ActiveLane();
}

void MissionManager_Script::ShowCompletionBanner(const std::string& text) {
  const std::string& scene = engine::SceneManager::activeSceneName();
  if (scene == "MainScene") {
    // A run controller of an earlier visit is gone; the current one set itself at its start.
    if (MissionBannerHost* run = mainSceneScrpt.get()) {
      run->MissionCompleteMessage(text);
      return;
    }
    engine::Log::Warning("Mission complete, but the run scene has no controller to show: " + text);
  } else if (scene == "PlantedKick_Scene") {
    if (MissionBannerHost* kick = plantedKickScript.get()) {
      kick->MissionCompleteMessage(text);
      return;
    }
    engine::Log::Info("Mission complete in the free-kick scene: " + text);
  } else {
    engine::Log::Debug("Mission complete outside a run: " + text);
  }
}

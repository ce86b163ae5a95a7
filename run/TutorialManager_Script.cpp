#include "run/TutorialManager_Script.h"

#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "run/GameLogic.h"
#include "run/ObstacleSpawner_Script.h"

void TutorialManager_Script::CheckTutorialStatus() {
  if (SaveSystem::saveData->tutorialPassed) {
    tutorialStep = 6;
    if (GameLogic* gl = GameLogic::instance)
      if (auto* sp = gl->obsSpawnerScript.get()) sp->difficultyIncreaseAllowed = true;
    return;
  }
  engine::Log::Info("tutorial (not built yet): step A would start here");
}

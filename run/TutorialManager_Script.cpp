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
  // Until the tutorial's steps exist a first run plays as a normal run and counts as the
  // tutorial played, so the menu's first-run gates open after it instead of never.
  engine::Log::Info("tutorial (not built yet): the first run plays as a normal run");
  tutorialStep = 6;
  SaveSystem::saveData->tutorialPassed = true;
  SaveSystem::SaveTheGame();
}

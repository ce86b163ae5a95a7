#include "core/GameScenes.h"

#include "core/StartupScenes.h"
#include "engine/scene/SceneManager.h"
#include "events/EventsScenes.h"
#include "run/RunScenes.h"

void RegisterGameScenes() {
  engine::SceneManager::Register("Empty", [] {});
  RegisterStartupScenes();
  RegisterEventsScenes();
  // Until the main menu is built, the start scene and the loading scene open an empty scene.
  engine::SceneManager::Register("MainMenu_Scene", [] {});
  RegisterRunScenes();
}

std::string FirstSceneName() {
  return kStartingSceneName;
}

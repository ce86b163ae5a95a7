#include "app/GameScenes.h"

#include "core/StartupScenes.h"
#include "engine/scene/SceneManager.h"
#include "events/EventsScenes.h"
#include "eventsscene/EventsSceneScenes.h"
#include "menu/MenuScenes.h"
#include "run/RunScenes.h"

void RegisterGameScenes() {
  engine::SceneManager::Register("Empty", [] {});
  RegisterStartupScenes();
  RegisterEventsScenes();
  RegisterEventsSceneScenes();
  RegisterMenuScenes();
  RegisterRunScenes();
}

std::string FirstSceneName() {
  return kStartingSceneName;
}

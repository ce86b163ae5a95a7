#include "app/GameScenes.h"

#include "characters/CharactersScenes.h"
#include "core/StartupScenes.h"
#include "engine/scene/SceneManager.h"
#include "events/EventsScenes.h"
#include "menu/MenuScenes.h"
#include "run/RunScenes.h"

void RegisterGameScenes() {
  engine::SceneManager::Register("Empty", [] {});
  RegisterStartupScenes();
  RegisterEventsScenes();
  RegisterMenuScenes();
  RegisterRunScenes();
  RegisterCharactersScenes();
}

std::string FirstSceneName() {
  return kStartingSceneName;
}

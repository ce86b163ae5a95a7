#include "app/GameScenes.h"

#include "controlpanel/ControlPanelScenes.h"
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
  RegisterControlPanelScenes();
}

std::string FirstSceneName() {
  return kStartingSceneName;
}

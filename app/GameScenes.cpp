#include "app/GameScenes.h"

#include "core/StartupScenes.h"
#include "engine/scene/SceneManager.h"
#include "events/EventsScenes.h"
#include "menu/MenuScenes.h"
#include "run/RunScenes.h"
#include "shop/ShopScenes.h"

void RegisterGameScenes() {
  engine::SceneManager::Register("Empty", [] {});
  RegisterStartupScenes();
  RegisterEventsScenes();
  RegisterMenuScenes();
  RegisterRunScenes();
  RegisterShopScenes();
}

std::string FirstSceneName() {
  return kStartingSceneName;
}

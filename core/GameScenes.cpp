#include "core/GameScenes.h"

#include "engine/scene/SceneManager.h"

void RegisterGameScenes() {
  engine::SceneManager::Register("Empty", [] {});
}

std::string FirstSceneName() { return "Empty"; }

/*
 * Loads the saved records on start and switches to the scene a button names.
 */
#include "core/TestScene_Script.h"

#include "core/SaveSystem.h"
#include "engine/scene/SceneManager.h"

void TestScene_Script::Start() {
  SaveSystem::LoadTheGame();
}

void TestScene_Script::GoToSceneButton(const std::string& sceneName) {
  engine::SceneManager::LoadScene(sceneName);
}

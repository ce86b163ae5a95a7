#pragma once

#include <string>

#include "engine/scene/Component.h"

// Controller of a developer test scene: reloads the records when the scene starts and opens
// another scene from a button.
class TestScene_Script : public engine::Component {
 public:
  void Start() override;
  void GoToSceneButton(const std::string& sceneName);
};

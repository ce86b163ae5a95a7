#pragma once

#include "engine/scene/Component.h"

// The designers' reminder list, kept on a scene object; nothing reads it.
class ToDoList : public engine::Component {
 public:
  bool soundfxForSnowy = false;
  bool removeDifObstacles = false;
  bool powerupsUiMessage = false;
  bool diffLeveupForSeasonedPlayers = false;
  bool decreaseDifficultyLevel = false;
};

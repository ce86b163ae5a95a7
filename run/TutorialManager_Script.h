#pragma once
// SEAM (first-run tutorial issue): the tutorial manager. `tutorialStep` is read by the run core
// (no score below 6, tutorial hits). The steps themselves come with that issue.
#include "engine/scene/Component.h"

class TutorialManager_Script : public engine::Component {
 public:
  int tutorialStep = 0;  // 0 step A .. 5 step F, 6 finished
  float saftyTimer = 0;
  bool activateSaftyTimer = false;
  float moveRemiderTimer = 0;
  engine::Handle<engine::GameObject> jumpSlideButtons;  // shown at run start (standard scheme)

  // End of the consumables window: step A for a new player, else the tutorial is over.
  void CheckTutorialStatus();
};

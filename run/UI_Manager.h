#pragma once
// The in-run display. The camera framing that the run start needs is here; the rest of the
// display (prompts, hearts, alerts, fireworks, banners) is a SEAM for the in-run display issue,
// which fills the bodies in UI_Manager.cpp.
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class UI_Manager : public engine::Component {
 public:
  int livesLastAmnt = 0;  // hearts shown before the last UpdateLives
  std::vector<engine::Handle<engine::Image>> hearts;  // three
  // Coins still needed for a dash.
  engine::Handle<engine::GameObject> dashCoinCounter;
  engine::Handle<engine::Image> counterFill;
  engine::Handle<engine::Label> dashCoinTxt;

  // Menu framing: camera size and position of the pre-run menu.
  void SettingCameraStartingValues();
  // Play framing: the size grows by `sizeSpeed` a frame up to the play size while the camera
  // moves to the play position at `posSpeed` units a second.
  void SettingCameraPlayViewValues(float sizeSpeed, float posSpeed);

  void Start() override;

  // SEAM: the display's own operations.
  void MoveUiElementsInPosition();
  void UpdateJumpSettings();
  void UpdateLives();
  void PromptBoxShowsUp(int promptId);
  engine::Routine CardAndRivalGoalAlert(bool cardAlert, int mistakes);
  engine::Routine UpdatePlayerProfile();

 private:
  engine::Routine GrowCameraSize(float sizeSpeed);
  engine::Routine MoveCameraToPlay(float posSpeed);
};

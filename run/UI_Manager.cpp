#include "run/UI_Manager.h"

#include <algorithm>

#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"

using namespace engine;

void UI_Manager::Start() {
  if (GameLogic* gl = GameLogic::instance) livesLastAmnt = gl->health;
}

void UI_Manager::SettingCameraStartingValues() {
  Camera* cam = Camera::main;
  if (!cam) return;
  const StableGameData& s = *SaveSystem::saveData2;
  cam->orthographicSize = s.cameraMenuSize;
  cam->transform().SetPosition({s.cameraMenuXaxis, s.cameraMenuYaxis, -10});
}

void UI_Manager::SettingCameraPlayViewValues(float sizeSpeed, float posSpeed) {
  StartCoroutine(GrowCameraSize(sizeSpeed), "GrowCameraSize");
  StartCoroutine(MoveCameraToPlay(posSpeed), "MoveCameraToPlay");
}

Routine UI_Manager::GrowCameraSize(float sizeSpeed) {
  while (Camera::main && Camera::main->orthographicSize < SaveSystem::saveData2->cameraPlaySize) {
    Camera::main->orthographicSize += sizeSpeed;
    co_await NextFrame{};
  }
  if (Camera* cam = Camera::main)
    cam->orthographicSize = std::min(cam->orthographicSize, SaveSystem::saveData2->cameraPlaySize);
}

Routine UI_Manager::MoveCameraToPlay(float posSpeed) {
  for (;;) {
    Camera* cam = Camera::main;
    if (!cam) co_return;
    const StableGameData& s = *SaveSystem::saveData2;
    Vec3 target{s.cameraPlayXaxis, s.cameraPlayYaxis, -10};
    Vec3 p = cam->transform().position();
    Vec3 d = target - p;
    float len = d.Length();
    float step = posSpeed * Time::deltaTime;
    if (len <= step || len < 1e-5f) {
      cam->transform().SetPosition(target);
      co_return;
    }
    cam->transform().SetPosition(p + d * (step / len));
    co_await NextFrame{};
  }
}

void UI_Manager::MoveUiElementsInPosition() {}
void UI_Manager::UpdateJumpSettings() {}
void UI_Manager::UpdateLives() {
  Log::Debug("display (not built yet): UpdateLives");
}
void UI_Manager::PromptBoxShowsUp(int promptId) {
  Log::Debug("display (not built yet): prompt " + std::to_string(promptId));
}
Routine UI_Manager::CardAndRivalGoalAlert(bool, int) { co_return; }
Routine UI_Manager::UpdatePlayerProfile() { co_return; }

/*
 * Blinks the character by switching its sprite renderers, and shakes and zooms the main camera.
 * The camera part works from cameraSize and canShake, which a delayed call in Start fills in;
 * until then CameraShake returns at once.
 */
#include "run/Character_Script.h"

#include "core/SaveSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "run/GameLogic.h"

using namespace engine;

void Character_Script::Start() {
  Invoke("TakeCameraSize", [this] {
    if (!GameLogic::instance) return;
    cameraSize = SaveSystem::saveData2->cameraPlaySize;
    canShake = SceneManager::activeSceneName() == "MainScene";
  }, 3);
}

void Character_Script::SetVisible(bool on) {
  for (auto& h : sptRenderers)
    if (SpriteRenderer* r = h.get()) r->SetEnabled(on);
}

// Each repeat takes 0.4 s and ends with the sprites on, so a finished blink leaves the character
// visible.
Routine Character_Script::CharacterBlink(int repeat) {
  for (int i = 0; i < repeat; ++i) {
    SetVisible(false);
    co_await WaitForSeconds(0.2f);
    SetVisible(true);
    co_await WaitForSeconds(0.2f);
  }
}

Routine Character_Script::CameraShake() {
  if (!canShake) co_return;
  if (Camera* cam = Camera::main) cam->ShakeOnce(11, 8.5f, 0.1f, 0.4f);
  StartCoroutine(Zoom(), "Zoom");
  if (Camera* cam = Camera::main) cam->orthographicSize -= cameraSize / 10;
  co_await WaitForSeconds(0.2f);
}

Routine Character_Script::Zoom() {
  // For a cameraSize of 6 the view narrows to 4.8 in steps of 0.07 a frame, then widens by 0.03 a
  // frame.
  const float target = 0.8f * cameraSize;
  while (Camera::main && Camera::main->orthographicSize > target) {
    Camera::main->orthographicSize -= 0.07f;
    co_await NextFrame{};
  }
  while (Camera::main && Camera::main->orthographicSize < cameraSize) {
    Camera::main->orthographicSize += 0.03f;
    co_await NextFrame{};
  }
  // The last widening step can pass cameraSize, so the exact size is set at the end.
  if (Camera* cam = Camera::main) cam->orthographicSize = cameraSize;
}

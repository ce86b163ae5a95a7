// The run controller's screen effects: flash, faded border, camera-shake presets and the return
// from slow motion.
#include <string>

#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "run/GameLogic.h"

using namespace engine;

// An index outside the list, negative ones included, gives white.
Color GameLogic::FlashColor(int colorIndex) const {
  if (colorIndex < 0 || colorIndex >= static_cast<int>(flasherColors.size())) return Color::white();
  return flasherColors[colorIndex];
}

void GameLogic::FlashingScreen(int colorIndex, bool halfFlash) {
  // The colour is set before the trigger, so the flash does not start in the previous one.
  if (Image* f = flasher.get()) f->color = FlashColor(colorIndex);
  if (Animator* a = flasherAnim.get()) a->SetTrigger(halfFlash ? "HalfFlash" : "Flash");
}

// Switching on paints the border once and leaves it up; switching off starts at alphaValue and
// fades from there.
Routine GameLogic::FadedScreenBorder(int colorIndex, bool onOffSwitch, float alphaValue) {
  Color c = FlashColor(colorIndex);
  c.a = alphaValue;
  auto paint = [this](Color col, bool shown) {
    for (auto& h : screenFadedGradient)
      if (Image* img = h.get()) {
        img->color = col;
        img->gameObject()->SetActive(shown);
      }
  };
  if (onOffSwitch) {
    paint(c, true);
    co_return;
  }
  // The fade steps per frame, not per second: from 0.1 it paints about 0.07, 0.04, 0.01 and -0.02,
  // then hides the images.
  while (c.a > 0) {
    c.a -= 0.03f;
    paint(c, true);
    co_await NextFrame{};
  }
  paint(c, false);
}

void GameLogic::CameraShake(const std::string& type) {
  struct Preset {
    const char* name;
    float magnitude, roughness, fadeIn, fadeOut;
    int flashColor;  // -1: no flash
  };
  static constexpr Preset presets[] = {
      {"Small", 3, 3, 0.1f, 0.75f, -1},       {"Medium", 1.75f, 2.25f, 0.1f, 0.6f, -1},
      {"Large", 15, 2, 0.1f, 1, -1},          {"Tiny", 2.7f, 2.7f, 0.085f, 0.66f, -1},
      {"Obstacle", 11, 8.5f, 0.1f, 0.4f, 4},  {"Score", 8, 20, 0.01f, 0.12f, -1},
      {"Shield", 8, 7, 0.1f, 0.4f, 2},
  };
  // The first matching name wins, and an unknown name neither shakes nor flashes.
  for (const Preset& p : presets) {
    if (type != p.name) continue;
    if (Camera* cam = Camera::main) cam->ShakeOnce(p.magnitude, p.roughness, p.fadeIn, p.fadeOut);
    if (p.flashColor >= 0) FlashingScreen(p.flashColor, true);
    return;
  }
}

Routine GameLogic::SlowMotionOff() {
  bool raised = false;
  // Each unpaused frame adds 0.01, so a scale of 0.5 takes about 50 frames to return.
  while (Time::timeScale < 1) {
    // Paused behind a menu: hold the return where it is, so the resume restores a scale on the way.
    if (Time::timeScale != 0) {
      Time::timeScale += 0.01f;
      raised = true;
      if (Time::timeScale >= 1) break;
    }
    co_await NextFrame{};
  }
  // The last step can overshoot 1. A scale already above 1 at the start is left alone, because
  // raised stays false.
  if (raised && Time::timeScale > 1) Time::timeScale = 1;
}

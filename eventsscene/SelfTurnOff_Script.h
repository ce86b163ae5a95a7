#pragma once
// A small helper on animated objects: clip events switch its object off, play sounds, slow the
// game down and back, shake the camera; it turns and pulses decorations. On the match event's end
// ceremony (an animator present) it also works out the player's place when it starts and hands
// the end of the clip to the events scene.
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class EventsScene_Script;

class SelfTurnOff_Script : public engine::Component {
 public:
  engine::Handle<engine::Animator> anim;
  engine::Handle<EventsScene_Script> eventsScene_Script;
  std::vector<engine::Handle<engine::GameObject>> playerProfilePics;  // podium places 1, 2, 3
  int place = 0;
  std::vector<engine::Handle<engine::GameObject>> rotatingObjects;
  float rotationSpeed = 0;
  bool axisRotation = false;
  std::vector<engine::Handle<engine::GameObject>> axisRotObjects;
  engine::Vec3 rotationAxis{0, 0, 1};
  std::vector<engine::Handle<engine::GameObject>> slowPulseObjects;
  std::vector<float> slowPulseSize;
  std::vector<engine::Handle<engine::GameObject>> fastPulseObjects;

  // One-shot shake presets: magnitude, roughness, fade-in, fade-out.
  struct Shake {
    const char* type;
    float magnitude, roughness, fadeIn, fadeOut;
  };
  static const Shake* ShakePreset(const std::string& type);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void TurnOffInAnimator();
  void EndTheCeremony();
  void UpdateTheFlags();
  void SFX(const std::string& name);
  void PlaySFX(const std::string& sfxName);
  void SlowMotionOn();
  void SlowMotionOff();
  void ShakeEffect(const std::string& type);
  void BackButton();
  void UpdatePlayerName();
  void SlowPulse();
  void FastPulse();

 private:
  void PlaceTheEndCeremony();
  bool slowMotion_ = false;  // between SlowMotionOn and SlowMotionOff
};

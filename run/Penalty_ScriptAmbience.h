#pragma once
// The stadium's crowd ambience: a looping named sound with a volume the ball phase fades up and
// down. The sound player takes a volume only when a sound starts, so the loop is restarted at the
// new volume whenever it has drifted a step away from what is playing (and once more when a fade
// settles), not on every frame of a fade.
#include <string>

#include "engine/scene/Component.h"

class AmbienceSource : public engine::Component {
 public:
  std::string clip = "CrowdAmbience";
  float volume = 0.2f;
  float pitch = 1;
  float resendStep = 0.05f;  // volume change that restarts the loop

  void Start() override;
  void OnDestroy() override;
  // Pushes `volume` to the sound player when it moved a step away from what plays, or with
  // `settled` (a fade has reached its target) whenever it differs at all.
  void Apply(bool settled = false);
  float playingVolume() const { return playing_; }

 private:
  float playing_ = -1;
  bool started_ = false;
};

#pragma once

#include <array>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/tween/Easing.h"
#include "engine/ui/UIElement.h"

// The screen transition: ball pieces that pop in, a glow that sweeps across and a background
// that fades in or out; in its looping form (loadingState) a pulse that shows something is
// loading. Every tween and wait runs in game time.
class SceneTransition_Script : public engine::Component {
 public:
  bool loadingState = false;                              // run the looping loading pulse
  bool pulsingPieces = false;                             // the pulse also pulses the pieces
  std::vector<engine::Handle<engine::Image>> ballPieces;  // in order
  engine::Handle<engine::Image> glow;
  engine::Handle<engine::Image> background;
  std::array<engine::Vec3, 2> movePoints{};             // glow sweep: start, end (local positions)
  engine::Ease tweenAnimation = engine::Ease::OutBack;  // easing of the pieces' appearance
  float delay = 0.05f;                                  // stagger between pieces, s
  float glowDelay = 0.3f;               // delay of the glow sweep in the transition-in, s
  float glowSpeed = 0.6f;               // duration of one glow sweep, s
  float colorSpeed = 2.5f;              // background opacity change per second
  int glowRepeat = 1;                   // glow sweeps before the transition-out closes
  float loadingScaleTime = 0.25f;       // duration of one pulse step, s
  engine::Color tempColor{0, 0, 0, 0};  // remembered background colour; set by the transition-in
  float delay2 = 0.05f;                 // stagger between pieces in the pulse, s
  float loadingScaleAmount = 1.2f;

  void Start() override;

  void TransitionTestButton();
  void TransitionOutTestButton();
  engine::Routine TransitionIn();
  engine::Routine TransitionOut();
  void Loading();  // one step of the loading pulse

  float backgroundOpacity() const { return opacity_; }

  // Builds the transition overlay under a canvas with the game's pieces and settings; hidden
  // (pieces at scale 0, background clear) until a transition runs.
  static SceneTransition_Script* Create(engine::GameObject* canvas);

 private:
  void PaintBackground(engine::Color colour);

  float opacity_ = 0;
};

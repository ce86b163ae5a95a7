#pragma once
// On-screen joystick: press inside its area and drag; each axis reads the drag from the press
// point over `radius` canvas units, clamped to -1..1. It sits on an object with a Button, which
// gives it the press (the mouse in the window, a scripted pointer headless).
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
}  // namespace engine

class Joystick : public engine::Component {
 public:
  float radius = 60;
  bool horizontalAxisOn = true;  // the vertical-only joystick reads 0 across

  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  void Update() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::Button> button_;  // found once; looked for again only while missing
  bool dragging_ = false;
  engine::Vec2 origin_{};
  engine::Vec2 axes_{};
};

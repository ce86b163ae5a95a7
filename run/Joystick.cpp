/*
 * Turns a held press on its button into axes from -1 to 1, measured from where the press began.
 */
#include "run/Joystick.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

using namespace engine;

void Joystick::Update() {
  Button* b = button_.get();
  if (!b && (b = gameObject()->GetComponent<Button>())) button_ = b;
  if (!b || !b->pressed() || !Input::GetMouseButton(0)) {
    dragging_ = false;
    axes_ = {};
    return;
  }
  const Vec2 p = EventSystem::ScreenToCanvas(Input::mousePosition());
  if (!dragging_) {
    dragging_ = true;
    origin_ = p;
  }
  const float r = radius > 0 ? radius : 1;
  // With a radius of 50, a drag of 25 gives 0.5 and one of 80 gives 1.
  axes_.x = horizontalAxisOn ? std::clamp((p.x - origin_.x) / r, -1.0f, 1.0f) : 0.0f;
  axes_.y = std::clamp((p.y - origin_.y) / r, -1.0f, 1.0f);
}

// Clears the axes so a disabled stick does not keep its last tilt.
void Joystick::OnDisable() {
  dragging_ = false;
  axes_ = {};
}

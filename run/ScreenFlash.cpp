/*
 * Sets the image's alpha each frame from the time spent in the animator's current state. It does
 * nothing until both components are found.
 */
#include "run/ScreenFlash.h"

#include <algorithm>

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

using namespace engine;

void ScreenFlash::LateUpdate() {
  Animator* a = animator_.get();
  if (!a && (a = gameObject()->GetComponent<Animator>())) animator_ = a;
  Image* img = image_.get();
  if (!img && (img = gameObject()->GetComponent<Image>())) image_ = img;
  if (!a || !img) return;
  float alpha = 0;
  if (a->currentState() == "Flash")
    alpha = 1 - std::clamp(a->stateTime() / flashLength, 0.0f, 1.0f);
  else if (a->currentState() == "HalfFlash")
    alpha = 0.5f * (1 - std::clamp(a->stateTime() / halfFlashLength, 0.0f, 1.0f));
  img->color.a = alpha;
}

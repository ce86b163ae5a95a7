#include "run/ScreenFlash.h"

#include <algorithm>

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

using namespace engine;

void ScreenFlash::LateUpdate() {
  Animator* a = gameObject()->GetComponent<Animator>();
  Image* img = gameObject()->GetComponent<Image>();
  if (!a || !img) return;
  float alpha = 0;
  if (a->currentState() == "Flash")
    alpha = 1 - std::clamp(a->stateTime() / flashLength, 0.0f, 1.0f);
  else if (a->currentState() == "HalfFlash")
    alpha = 0.5f * (1 - std::clamp(a->stateTime() / halfFlashLength, 0.0f, 1.0f));
  img->color.a = alpha;
}

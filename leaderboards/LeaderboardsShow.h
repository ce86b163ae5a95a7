#pragma once
#include "engine/scene/GameObject.h"

// Shows or hides a scene object that may be missing from the scene data.
inline void Show(const engine::Handle<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->SetActive(on);
}

#pragma once
// Small steps the leaderboards scene's source files share. Included by those files only.
#include <string>

#include "core/AudioManager_Script.h"
#include "engine/scene/GameObject.h"

namespace {

void Play(const std::string& name, float pitch = 1) {
  if (auto* a = AudioManager_Script::instance) a->Play(name, pitch, 1);
}

void ScaleZero(engine::GameObject* g) {
  if (g) g->transform().localScale = {0, 0, 0};
}

}  // namespace

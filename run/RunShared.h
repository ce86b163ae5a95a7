#pragma once
// What many of the run's scripts ask of the run: its logic, whether it is over, the tutorial's
// step, and two null-safe steps on objects and lists of handles.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "run/GameLogic.h"
#include "run/TutorialManager_Script.h"

namespace runshared {

inline GameLogic* GL() { return GameLogic::instance; }

// A run that has ended.
inline bool RunIsOver() { return GameLogic::instance && GameLogic::instance->gameOver; }

// A run that has ended, or none open at all (the scene is closing).
inline bool RunOverOrGone() {
  GameLogic* gl = GameLogic::instance;
  return !gl || gl->gameOver;
}

// The tutorial's step; 6 (done) without a run or a tutorial.
inline int TutorialStep() {
  GameLogic* gl = GameLogic::instance;
  TutorialManager_Script* t = gl ? gl->tutorialManager.get() : nullptr;
  return t ? t->tutorialStep : 6;
}

inline void Show(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// The list's object at `i`, or null where `i` is out of range.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, int i) {
  return (i >= 0 && i < static_cast<int>(list.size())) ? list[i].get() : nullptr;
}

}  // namespace runshared

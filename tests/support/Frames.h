#pragma once
// Stepping the engine's frames and pressing play keys, for every test folder.
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

namespace test_support {

// Runs frames until `done` holds (checked after each frame); returns the frames run, or -1.
inline int RunUntil(const std::function<bool()>& done, int limit) {
  for (int i = 1; i <= limit; ++i) {
    engine::Engine::Step();
    if (done()) return i;
  }
  return -1;
}

// Whether `done` holds, checked before each of at most `limit` frames and once after them.
inline bool Until(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    engine::Engine::RunFrames(1);
  }
  return done();
}

inline bool InScene(const std::string& name) { return engine::SceneManager::activeSceneName() == name; }

// A play key held for one frame; it is let go as the next frame begins.
inline void PressKey(engine::KeyCode k) {
  engine::Input::QueueKey(k, true);
  engine::Engine::Step();
  engine::Input::QueueKey(k, false);
}

// A play key pressed and let go a frame later, both frames run (none once the game has quit).
inline void TapKey(engine::KeyCode k) {
  engine::Input::QueueKey(k, true);
  engine::Engine::RunFrames(1);
  engine::Input::QueueKey(k, false);
  engine::Engine::RunFrames(1);
}

}  // namespace test_support

#pragma once

namespace engine {

// Frame clock. Game code reads these like a game engine's Time class. Internally the frame loop
// keeps double-precision totals so long runs do not drift.
struct Time {
  static inline float deltaTime = 0;           // scaled; 0.02 inside FixedUpdate
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline float time = 0;                // scaled time since start
  static inline float unscaledTime = 0;
  static inline float realtimeSinceStartup = 0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float fixedTime = 0;
  static inline int frameCount = 0;
  static inline bool inFixedStep = false;

  // Precise totals, used by waits and timers.
  static inline double timeD = 0;
  static inline double realtimeD = 0;

  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr int kMaxFixedStepsPerFrame = 5;

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    inFixedStep = false;
    timeD = realtimeD = 0;
  }
};

struct Application {
  static inline int targetFrameRate = 60;
  static inline bool isHeadless = true;
  static inline bool quitRequested = false;
  static void Quit() { quitRequested = true; }
};

}  // namespace engine

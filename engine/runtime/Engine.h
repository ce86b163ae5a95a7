#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/platform/DateTime.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct EngineOptions {
  bool headless = true;
  uint64_t seed = 1;
  // Ids, salts and codes drawn from `seed` as well, not from the system's secure source: a run
  // that repeats byte for byte (--seed). Off, they stay unpredictable.
  bool seededIds = false;
  std::filesystem::path dataDir;        // empty: the default data folder
  std::optional<DateTime> clock;        // fixed device clock; empty: the system clock
  bool offline = false;
  bool logToStderr = false;
};

// A system stepped at every fixed step, after FixedUpdate and the fixed-step routines, in the order
// registered: the trigger contact pass is one, a rigid-body world another. `clear` forgets what it
// holds when a scene is loaded and when the engine is reset.
struct FixedStepSystem {
  std::string name;
  std::function<void()> step;
  std::function<void()> clear;
};

// The frame loop. One frame, in order: input; fixed steps of 0.02 s of scaled time (at most 5)
// with FixedUpdate and the contact pass; Update in creation order; routines and Invoke; tweens
// and LateUpdate; removal of destroyed objects and a requested scene load; drawing.
class Engine {
 public:
  static void Init(const EngineOptions& options);
  static void Step();
  static void RunFrames(int frames);
  static void Shutdown();
  // Forgets every object, routine, tween, contact, input and the clocks (tests).
  static void Reset();

  static void SetRenderer(RenderBackend* r);
  static RenderBackend* renderer();
  static void SetInputScript(std::unique_ptr<InputScript> script);
  // Called at the start of each frame before input (services pump their replies here).
  static void AddFrameHook(std::function<void()> hook);
  // Adds a fixed-step system, or replaces the one of the same name in its place.
  static void AddFixedStepSystem(FixedStepSystem system);
  static bool HasFixedStepSystem(const std::string& name);

  // The game's shipped data folder (scene data, tables, fonts): $VELKARA_DATA or <source>/data.
  static std::filesystem::path DataPath(const std::string& relative = {});
  static const EngineOptions& options();
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/InputScript.h"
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

// The frame loop. One frame, in order: input; fixed steps of 0.02 s of scaled time (at most 5)
// with FixedUpdate and the contact pass; Update in creation order; routines and Invoke; tweens
// and LateUpdate; removal of destroyed objects and a requested scene load; drawing.
class Engine {
 public:
  static void Init(const EngineOptions& options);
  static void Step();
  static void RunFrames(int frames);
  // Frames RunFrames still has to run after the current one (0 outside it): a back end that is
  // looked at only when a run of frames ends may leave the frames before it undrawn.
  static int framesLeftInRun();
  static void Shutdown();
  // Forgets every object, routine, tween, contact, input and the clocks (tests).
  static void Reset();

  static void SetRenderer(RenderBackend* r);
  static RenderBackend* renderer();
  static void SetInputScript(std::unique_ptr<InputScript> script);
  // Called at the start of each frame before input (services pump their replies here).
  static void AddFrameHook(std::function<void()> hook);

  // The game's shipped data folder (scene data, tables, fonts): $VELKARA_DATA or <source>/data.
  static std::filesystem::path DataPath(const std::string& relative = {});
  static const EngineOptions& options();
};

}  // namespace engine

/*
 * Sets up the engine's shared services, runs the game one fixed-length frame at a time and clears
 * everything between launches. Init must come before the first Step, since it chooses the clock
 * and random sources and loads the sprite and sound tables. Step advances time, then takes input,
 * fixed steps, updates, tweens, removal and scene loads in that order, and draws last. Reset
 * empties the scene and its services for another Init, and Shutdown saves preferences before doing
 * the same.
 */
#include "engine/runtime/Engine.h"

#include <cstdlib>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/loop/FixedSteps.h"
#include "engine/loop/Scheduler.h"
#include "engine/loop/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SecureRandom.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Singletons.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIElement.h"

namespace engine {

namespace {
struct EngineState {
  EngineOptions options;
  RenderBackend* renderer = nullptr;
  std::unique_ptr<InputScript> script;
  std::vector<std::function<void()>> hooks;
  double fixedAccumulator = 0;
  double prefsChangedAt = -1;  // real time the preferences were first found changed and unwritten
  int framesLeftInRun = 0;
  bool initialised = false;
};

// Preferences changed and not written by a scene change are written this long after.
constexpr double kPrefsWriteBehindSeconds = 5;

// Called once per frame without a scene load. The wait counts from the first change seen and later
// changes do not restart it, so steady changes cannot put off the save. At 1/60 s a frame, 5 s is
// about 300 frames.
void WritePrefsBehind(EngineState& s) {
  if (!PlayerPrefs::HasUnsavedChanges()) {
    s.prefsChangedAt = -1;
  } else if (s.prefsChangedAt < 0) {
    s.prefsChangedAt = Time::realtimeD;
  } else if (Time::realtimeD - s.prefsChangedAt >= kPrefsWriteBehindSeconds) {
    PlayerPrefs::Save();
    s.prefsChangedAt = -1;
  }
}
EngineState& TheEngine() {
  static EngineState s;
  return s;
}
}  // namespace

std::filesystem::path Engine::DataPath(const std::string& relative) {
  return ShippedDataPath(relative);
}

const EngineOptions& Engine::options() { return TheEngine().options; }

void Engine::Init(const EngineOptions& o) {
  EngineState& s = TheEngine();
  s.options = o;
  // Set before the log is opened below, because the log file lives in this folder.
  if (!o.dataDir.empty()) DataFolder::Set(o.dataDir);
  Log::SetEcho(o.logToStderr);
  // Without its file the log is lost unless echoed, so the person running the program is told.
  if (std::string why; !DataFolder::OpenLog(&why))
    Log::Report("Cannot open the log file " + DataFolder::File("velkara.log").string() + ": " + why);
  Log::SetFrameSource([] { return Time::frameCount; });
  Random::InitState(o.seed);
  if (o.seededIds)
    SecureRandom::UseSeed(o.seed);
  else
    SecureRandom::UseSystemSource();
  if (o.clock)
    DeviceClock::SetFixed(*o.clock);
  else
    DeviceClock::UseSystemClock();
  Network::SetReachable(!o.offline);
  Application::isHeadless = o.headless;
  World::Get().onComponentRemoved = [](Component* c) { Physics2D::Get().OnComponentRemoved(c); };
  FixedSteps::Add({"Contacts", [] { Physics2D::Get().ContactPass(); },
                      [] { Physics2D::Get().Clear(); }});
  // Reset leaves this flag set, so a second Init in the same process keeps the tables already
  // loaded.
  if (!s.initialised) {
    SpriteCatalog::Get().Load(DataPath("sprites.json"));
    Audio::LoadBank(DataPath("sounds.json"));
  }
  s.initialised = true;
}

// The pointer is not owned and Reset keeps it, so the renderer must outlive its last Step or be
// replaced with null, which skips drawing.
void Engine::SetRenderer(RenderBackend* r) { TheEngine().renderer = r; }
RenderBackend* Engine::renderer() { return TheEngine().renderer; }
void Engine::SetInputScript(std::unique_ptr<InputScript> script) { TheEngine().script = std::move(script); }
// Hooks run in the order added, early in each Step, until Reset drops them.
void Engine::AddFrameHook(std::function<void()> hook) { TheEngine().hooks.push_back(std::move(hook)); }

void Engine::Step() {
  EngineState& s = TheEngine();
  World& world = World::Get();
  Scheduler& sched = Scheduler::Get();

  // The game's frame is always 1/60 s of real time, whatever the display does.
  const double frame = Time::kFrameSeconds;
  Time::frameCount += 1;
  Time::unscaledDeltaTime = static_cast<float>(frame);
  Time::deltaTime = static_cast<float>(frame * Time::timeScale);
  // The running totals are kept in double and copied to float, since adding 1/60 to a float over
  // and over would drift as the total grows.
  Time::realtimeD += frame;
  Time::timeD += frame * Time::timeScale;
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeD);
  Time::unscaledTime = Time::realtimeSinceStartup;
  Time::time = static_cast<float>(Time::timeD);
  // Uses the unscaled frame, so a fixed clock keeps moving while the game is paused at time scale
  // 0.
  if (DeviceClock::IsFixed()) DeviceClock::Advance(frame);

  // The frame's saves go to the writer together when it ends.
  FileWriter::Hold();
  // 1. input (and replies of outside services)
  MainThread::RunPending();
  // A hook must not call AddFrameHook: growing the list would invalidate this loop.
  for (auto& h : s.hooks) h();
  if (s.script) s.script->Apply(Time::frameCount);
  Input::BeginFrame();
  EventSystem::ProcessPointer();
  world.StartPass();

  // 2. fixed steps
  s.fixedAccumulator += frame * Time::timeScale;
  int steps = 0;
  // Inside a fixed step deltaTime holds the step's length, so the frame's value is put back before
  // Update.
  const float savedDt = Time::deltaTime;
  // The small tolerance lets a step run when rounding leaves the sum a hair short. The step limit
  // bounds the work of one frame.
  while (s.fixedAccumulator + 1e-9 >= Time::fixedDeltaTime && steps < Time::kMaxFixedStepsPerFrame) {
    s.fixedAccumulator -= Time::fixedDeltaTime;
    ++steps;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::inFixedStep = true;
    world.FixedUpdatePass();
    sched.ResumeFixed();
    FixedSteps::StepAll();
    Time::inFixedStep = false;
  }
  if (steps == Time::kMaxFixedStepsPerFrame && s.fixedAccumulator > Time::fixedDeltaTime)
    s.fixedAccumulator = 0;  // never spiral
  Time::deltaTime = savedDt;

  // 3. Update
  world.UpdatePass();
  // 4. routines, Invoke
  sched.ResumeFrame();
  // 5. tweens, LateUpdate
  Tween::Update();
  world.LateUpdatePass();
  // 6. removal, scene load
  world.FlushDestroyed();
  // Checked after the passes and the removal, so no component's update is running when the scene
  // is replaced.
  if (SceneManager::HasPendingLoad()) {
    FixedSteps::ClearAll();
    // Written at once here, so the delayed write is skipped on this frame.
    PlayerPrefs::Save();
    // The old scene's images go before the new one draws its own, so the two never add up.
    if (s.renderer) s.renderer->ReleaseKeptImages();
    SceneManager::ProcessPendingLoad();
    // Time left over from the old scene must not trigger a fixed step in the new one.
    s.fixedAccumulator = 0;
  } else {
    WritePrefsBehind(s);
  }
  FileWriter::Release();
  // 7. drawing
  if (s.renderer) s.renderer->RenderFrame();
}

void Engine::RunFrames(int frames) {
  EngineState& s = TheEngine();
  // A quit request is looked at between frames, so a frame that has begun is finished.
  for (int i = 0; i < frames && !Application::quitRequested; ++i) {
    // Set before the step so that code inside it sees what remains: a run of 3 gives 2, 1, 0.
    s.framesLeftInRun = frames - 1 - i;
    Step();
  }
  s.framesLeftInRun = 0;
}

int Engine::framesLeftInRun() { return TheEngine().framesLeftInRun; }

// Options, the renderer and the loaded tables survive; the script, hooks, clocks and scene
// contents do not.
void Engine::Reset() {
  // Nothing of this launch is still being written when the next one starts.
  FileWriter::Wait();
  World::Get().Clear();
  Scheduler::Get().Clear();
  Tween::Clear();
  FixedSteps::ClearAll();
  Physics2D::Get().Clear();
  Singletons::ResetAll();
  Input::Reset();
  EventSystem::Reset();
  SceneManager::Reset();
  Audio::Reset();
  Time::Reset();
  SecureRandom::UseSystemSource();
  // Cleared explicitly so that no pointer to a camera of the old world remains.
  Camera::main = nullptr;
  TheEngine().script.reset();
  TheEngine().hooks.clear();
  TheEngine().fixedAccumulator = 0;
  TheEngine().prefsChangedAt = -1;
  Application::quitRequested = false;
}

// Saves first, since Reset begins by waiting for the file writer, and closes the log last so that
// messages from the teardown can still reach it.
void Engine::Shutdown() {
  PlayerPrefs::Save();
  Reset();
  Log::CloseFile();
}

}  // namespace engine

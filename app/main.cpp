// The velkara program: parses options, then runs the window loop or a headless run.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataFolderCheck.h"
#include "app/GameScenes.h"
#include "engine/backends/Backends.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/DataValues.h"
#include "engine/loop/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

#include "services/backend/BackendAdmin.h"
#include "services/backend/EmbeddedBackend.h"

namespace {

// A given seed makes the ids and salts of the run repeat too; without one they stay secret.
void SeedTheRun(engine::CommandLine& cmd) {
  cmd.engine.seededIds = cmd.seedGiven;
  if (!cmd.seedGiven)
    cmd.engine.seed = static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
}

// The frames a headless run steps and the one its screenshot is taken at.
struct FramePlan {
  int frames = 1800;
  int shotAt = 1800;
};

// A screenshot run stops at its frame unless told to run longer. Empty (with the message
// written) when the screenshot's frame comes after the last.
std::optional<FramePlan> PlanFrames(const engine::CommandLine& cmd) {
  FramePlan plan;
  plan.frames = cmd.frames >= 0                                        ? cmd.frames
                : (!cmd.screenshot.empty() && cmd.screenshotFrame >= 0) ? std::max(1, cmd.screenshotFrame)
                                                                         : 1800;
  plan.shotAt = cmd.screenshotFrame >= 0 ? std::max(1, cmd.screenshotFrame) : plan.frames;
  if (!cmd.screenshot.empty() && plan.shotAt > plan.frames) {
    std::cerr << "velkara: --screenshot-frame " << plan.shotAt << " is after the last frame ("
              << plan.frames << ")\n";
    return std::nullopt;
  }
  return plan;
}

// The input script of --input installed; false (with the message written) when it is not readable.
bool InstallInputScript(const std::string& file) {
  if (file.empty()) return true;
  auto script = std::make_unique<engine::InputScript>();
  if (!script->LoadFile(file)) {
    std::cerr << "velkara: input script not readable: " << file << "\n";
    return false;
  }
  engine::Engine::SetInputScript(std::move(script));
  return true;
}

// The game's scenes registered and the first one loaded; false (with the message written) when
// there is no scene of that name.
bool OpenFirstScene(const std::string& asked) {
  RegisterGameScenes();
  const std::string first = asked.empty() ? FirstSceneName() : asked;
  if (!engine::SceneManager::IsRegistered(first)) {
    std::cerr << "velkara: no scene named \"" << first << "\"\n";
    return false;
  }
  std::cout << "velkara: data folder " << engine::DataFolder::Path().string() << "\n";
  engine::SceneManager::LoadSceneNow(first);
  return true;
}

// Headless, a scene that did not start ends the run (the window shows the error screen).
bool SceneNotStarted() {
  if (engine::SceneManager::failure().empty()) return false;
  std::cerr << "velkara: the scene \"" << engine::SceneManager::activeSceneName()
            << "\" did not start: " << engine::SceneManager::failure() << "\n";
  engine::Engine::Shutdown();
  return true;
}

// The window's loop until the player closes it or the game quits.
void RunWindowed(engine::RenderBackend& renderer) {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  while (!engine::Application::quitRequested && renderer.PumpEvents()) {
    engine::Engine::Step();
    // Paced at the rate the game sets; each step is still one 1/60 s frame of game time.
    const int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
    next += std::chrono::microseconds(1'000'000 / fps);
    std::this_thread::sleep_until(next);
    if (clock::now() - next > std::chrono::milliseconds(250)) next = clock::now();
  }
}

// The headless run's frames, with the screenshot taken at its frame: the program's exit code.
int RunHeadless(const engine::CommandLine& cmd, const FramePlan& plan, engine::RenderBackend* renderer) {
  bool shotFailed = false;
  for (int i = 1; i <= plan.frames && !engine::Application::quitRequested; ++i) {
    engine::Engine::Step();
    if (SceneNotStarted()) return 1;
    if (!cmd.screenshot.empty() && i == plan.shotAt) {
      if (engine::SaveScreenshot(renderer, cmd.screenshot))
        std::cout << "velkara: screenshot of frame " << i << " written to " << cmd.screenshot << "\n";
      else
        shotFailed = true;
    }
  }
  if (shotFailed) {
    std::cerr << "velkara: the screenshot could not be written to " << cmd.screenshot << "\n";
    engine::Engine::Shutdown();
    return 1;
  }
  std::cout << "velkara: ran " << engine::Time::frameCount << " frames, scene "
            << engine::SceneManager::activeSceneName() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit a write then fails with an error the save reports, instead of the
  // signal ending the program with the save half done.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cmd = engine::ParseCommandLine(args, error);
  if (!cmd) {
    std::cerr << "velkara: " << error << "\n";
    return 2;
  }
  if (cmd->help) {
    std::cout << engine::CommandLineHelp();
    return 0;
  }
  if (!cmd->rest.empty()) {
    if (!cmd->engine.dataDir.empty()) engine::DataFolder::Set(cmd->engine.dataDir);
    return BackendAdminMain({cmd->rest.begin() + 1, cmd->rest.end()});
  }
  SeedTheRun(*cmd);
  const std::optional<FramePlan> plan = PlanFrames(*cmd);
  if (!plan) return 2;

  // What the program reads before any scene (the sprite, drawing and sound tables, every data
  // file once, the backend's seed, the values read once) refuses the start when damaged, as a
  // scene's own files refuse that scene.
  std::optional<engine::data::FaultScope> startReads(std::in_place);
  engine::Engine::Init(cmd->engine);
  CheckDataFolder(engine::Engine::DataPath());
  // The game backend runs in-process on SQLite in the data folder; replies come in later frames.
  // Its clock starts at --clock when given, else it is the real one.
  backend::EmbeddedBackend gameBackend(cmd->engine.clock);
  backend::EmbeddedBackend::Install(&gameBackend);
  ReadShippedValues();
  if (const auto& fault = startReads->first()) {
    std::cerr << "velkara: the program did not start: " << fault->Sentence() << "\n";
    engine::Engine::Shutdown();
    return 1;
  }
  startReads.reset();
  auto renderer = engine::CreateBackends(*cmd);
  engine::Engine::SetRenderer(renderer.get());
  if (!InstallInputScript(cmd->inputFile) || !OpenFirstScene(cmd->scene)) return 2;

  const bool windowed = renderer && !cmd->engine.headless;
  if (windowed) {
    RunWindowed(*renderer);
  } else {
    if (SceneNotStarted()) return 1;
    if (const int code = RunHeadless(*cmd, *plan, renderer.get()); code != 0) return code;
  }
  engine::Engine::Shutdown();
  return 0;
}

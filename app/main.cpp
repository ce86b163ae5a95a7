// The velkara program: parses options, then runs the window loop or a headless run.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <iostream>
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
  // A given seed makes the ids and salts of the run repeat too; without one they stay secret.
  cmd->engine.seededIds = cmd->seedGiven;
  if (!cmd->seedGiven)
    cmd->engine.seed = static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());

  // A screenshot run stops at its frame unless told to run longer.
  const int frames = cmd->frames >= 0                                        ? cmd->frames
                     : (!cmd->screenshot.empty() && cmd->screenshotFrame >= 0) ? std::max(1, cmd->screenshotFrame)
                                                                              : 1800;
  const int shotAt = cmd->screenshotFrame >= 0 ? std::max(1, cmd->screenshotFrame) : frames;
  if (!cmd->screenshot.empty() && shotAt > frames) {
    std::cerr << "velkara: --screenshot-frame " << shotAt << " is after the last frame (" << frames << ")\n";
    return 2;
  }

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
  if (!cmd->inputFile.empty()) {
    auto script = std::make_unique<engine::InputScript>();
    if (!script->LoadFile(cmd->inputFile)) {
      std::cerr << "velkara: input script not readable: " << cmd->inputFile << "\n";
      return 2;
    }
    engine::Engine::SetInputScript(std::move(script));
  }
  RegisterGameScenes();
  std::string first = cmd->scene.empty() ? FirstSceneName() : cmd->scene;
  if (!engine::SceneManager::IsRegistered(first)) {
    std::cerr << "velkara: no scene named \"" << first << "\"\n";
    return 2;
  }
  std::cout << "velkara: data folder " << engine::DataFolder::Path().string() << "\n";
  engine::SceneManager::LoadSceneNow(first);

  const bool windowed = renderer && !cmd->engine.headless;
  // Headless, a scene that did not start ends the run (the window shows the error screen).
  const auto notStarted = [] {
    if (engine::SceneManager::failure().empty()) return false;
    std::cerr << "velkara: the scene \"" << engine::SceneManager::activeSceneName()
              << "\" did not start: " << engine::SceneManager::failure() << "\n";
    engine::Engine::Shutdown();
    return true;
  };
  if (!windowed && notStarted()) return 1;
  if (windowed) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!engine::Application::quitRequested && renderer->PumpEvents()) {
      engine::Engine::Step();
      // Paced at the rate the game sets; each step is still one 1/60 s frame of game time.
      const int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
      next += std::chrono::microseconds(1'000'000 / fps);
      std::this_thread::sleep_until(next);
      if (clock::now() - next > std::chrono::milliseconds(250)) next = clock::now();
    }
  } else {
    bool shotFailed = false;
    for (int i = 1; i <= frames && !engine::Application::quitRequested; ++i) {
      engine::Engine::Step();
      if (notStarted()) return 1;
      if (!cmd->screenshot.empty() && i == shotAt) {
        if (engine::SaveScreenshot(renderer.get(), cmd->screenshot))
          std::cout << "velkara: screenshot of frame " << i << " written to " << cmd->screenshot << "\n";
        else
          shotFailed = true;
      }
    }
    if (shotFailed) {
      std::cerr << "velkara: the screenshot could not be written to " << cmd->screenshot << "\n";
      engine::Engine::Shutdown();
      return 1;
    }
    std::cout << "velkara: ran " << engine::Time::frameCount << " frames, scene "
              << engine::SceneManager::activeSceneName() << "\n";
  }
  engine::Engine::Shutdown();
  return 0;
}

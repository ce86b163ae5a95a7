// A new player's first road as the program plays it headless with data/run/tutorial_input.txt:
// start scene on an empty data folder, the menu, Play, the tutorial's steps A to F, the results
// scene and back to the menu, with the tutorial saved as passed. The test sets the program up as
// `velkara --headless --seed 7 --clock 2026-03-10T09:30:00+03:30 --data-dir DIR --input FILE` does.
//
// The script is recorded from a keyboard autopilot (DISABLED_RecordTheScript below). A change to
// the track's data or the tutorial's timings changes the road; record again with
//   build/tests/test_run_tutorial --gtest_also_run_disabled_tests --gtest_filter='*RecordTheScript'
//   cp /tmp/tutorial_input.txt data/run/
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "events/FinishScene_Script.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/run/Autopilot.h"
#include "tests/support/Frames.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

const char* const kScript = "run/tutorial_input.txt";
constexpr int kRoadFrames = 8000;  // what the README's command runs

using test_support::InScene;

// The program's start-up for the command line above; the data folder is the fixture's own.
std::optional<CommandLine> ReadmeCommand(std::string& error) {
  return ParseCommandLine({"--headless", "--seed", "7", "--clock", "2026-03-10T09:30:00+03:30"},
                          error);
}

test_support::Launch ReadmeLaunch() {
  std::string error;
  const auto cmd = ReadmeCommand(error);
  if (!cmd) return {.area = "tutorial-road"};  // SetUp reports why
  return {.area = "tutorial-road",
          .seed = cmd->engine.seed,
          .clock = cmd->engine.clock,
          .headless = cmd->engine.headless,
          .offline = cmd->engine.offline};
}

}  // namespace

class TutorialRoadTest : public test_support::FreshEngineTest {
 protected:
  TutorialRoadTest() : FreshEngineTest(ReadmeLaunch()) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    std::string error;
    ASSERT_TRUE(ReadmeCommand(error)) << error;
    analytics::SetClient(nullptr);  // the program's own: analytics.jsonl in the data folder
    backend_ = std::make_unique<backend::EmbeddedBackend>();
    backend::EmbeddedBackend::Install(backend_.get());
    RegisterGameScenes();
  }
  void TearDown() override {
    FreshEngineTest::TearDown();  // uninstalls the backend before it goes
    GameLogic::instance = nullptr;
    backend_.reset();
  }

  // The design events the program wrote to its analytics file, in order, from `prefix`.
  std::vector<std::string> Events(const std::string& prefix) const {
    std::vector<std::string> out;
    std::ifstream in(dir_ / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const Json e = Json::parse(line, nullptr, false);
      if (e.is_object() && e.value("type", "") == "design") {
        const std::string id = e.value("eventId", "");
        if (id.rfind(prefix, 0) == 0) out.push_back(id);
      }
    }
    return out;
  }
  Json SaveFile() const {
    engine::FileWriter::Wait();  // the saves still being written
    std::ifstream in(dir_ / "save.json");
    return Json::parse(in, nullptr, false);
  }

  std::filesystem::path dir_;
  std::unique_ptr<backend::EmbeddedBackend> backend_;
};

TEST_F(TutorialRoadTest, TheScriptPlaysAFirstRunThroughTheTutorialToTheResultsAndTheMenu) {
  auto script = std::make_unique<InputScript>();
  ASSERT_TRUE(script->LoadFile(Engine::DataPath(kScript)));
  Engine::SetInputScript(std::move(script));
  SceneManager::LoadSceneNow(FirstSceneName());

  std::vector<std::string> scenes;
  std::vector<int> steps;
  for (int i = 0; i < kRoadFrames; ++i) {
    Engine::Step();
    const std::string& now = SceneManager::activeSceneName();
    if (scenes.empty() || scenes.back() != now) scenes.push_back(now);
    if (GameLogic* gl = GameLogic::instance; gl && InScene("MainScene"))
      if (auto* t = gl->tutorialManager.get())
        if (steps.empty() || steps.back() != t->tutorialStep) steps.push_back(t->tutorialStep);
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{FirstSceneName(), "MainMenu_Scene", "MainScene",
                                              "FinishScene", "MainMenu_Scene"}));
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  std::vector<std::string> completed;
  for (const std::string& e : Events("Tutorial:"))
    if (e.find(":Completed") != std::string::npos) completed.push_back(e);
  EXPECT_EQ(completed,
            (std::vector<std::string>{"Tutorial:Step_A:Completed", "Tutorial:Step_B:Completed",
                                      "Tutorial:Step_C:Completed", "Tutorial:Step_D:Completed",
                                      "Tutorial:Step_E:Completed", "Tutorial:Step_F:Completed"}));
  const Json save = SaveFile();
  ASSERT_TRUE(save.is_object());
  ASSERT_TRUE(save.contains(SaveSystem::dataKey));
  const Json& game = save[SaveSystem::dataKey];
  EXPECT_TRUE(game.value("tutorialPassed", false));
  EXPECT_GE(game.value("totalCoin", 0), 9) << "the coins of step E reach the totals";
  EXPECT_FALSE(Log::Contains("input script line")) << "a line of the script was skipped";
}

// Plays the same road with the autopilot and writes what it pressed to /tmp/tutorial_input.txt.
TEST_F(TutorialRoadTest, DISABLED_RecordTheScript) {
  SceneManager::LoadSceneNow(FirstSceneName());
  Autopilot pilot;
  pilot.Note("# A new player's first road, headless: the start scene on an empty data folder, the");
  pilot.Note("# menu, Play, the tutorial's steps A to F on the keys, the run ended from its pause");
  pilot.Note("# menu, the results pages and back to the menu. Recorded for --seed 7 and --clock");
  pilot.Note(
      "# 2026-03-10T09:30:00+03:30 (see the README); tests/run/tutorial/TutorialRoadTest.cpp");
  pilot.Note("# replays it and says how to record it again.");
  auto step = [](int n) {
    for (int i = 0; i < n; ++i) Engine::Step();
  };
  auto until = [&](const std::function<bool()>& done, int limit, bool drive = false) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (drive) pilot.Step();
      Engine::Step();
    }
    return done();
  };
  auto fullSize = [](const char* name) {
    GameObject* g = World::Get().Find(name);
    return g && g->transform().localScale.x >= 0.999f;
  };
  ASSERT_TRUE(until([] { return InScene("MainMenu_Scene"); }, 2000));
  ASSERT_TRUE(until([&] { return fullSize("NewVersionCloseBtn"); }, 900));
  step(20);
  pilot.Schedule("click NewVersionCloseBtn");
  step(40);
  pilot.Schedule("click PlayButton");
  ASSERT_TRUE(until(
      [] { return GameLogic::instance && GameLogic::instance->gameState == GameState::Playing; },
      1500));
  ASSERT_TRUE(until([] { return SaveSystem::saveData->tutorialPassed; }, 60 * 240, true))
      << "stuck in step " << GameLogic::instance->tutorialManager->tutorialStep;
  // Past the save 6 s later, then the pause menu's end button.
  ASSERT_TRUE(until([] { return Log::Contains("Tutorial: passed and saved"); }, 60 * 20, true));
  step(30);
  pilot.Schedule("click PauseButton");
  step(30);
  pilot.Schedule("click EndRunButton");
  ASSERT_TRUE(until([] { return InScene("FinishScene"); }, 1500));
  for (int page = 0; page < 6 && InScene("FinishScene"); ++page) {
    auto* results = World::Get().FindObjectOfType<FinishScene_Script>();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(until([results] { return results->canPressButton; }, 2000));
    step(10);
    pilot.Schedule("click NextPageButton");
    step(2);
  }
  ASSERT_TRUE(until([] { return InScene("MainMenu_Scene"); }, 1500));
  ASSERT_LT(Time::frameCount + 120, kRoadFrames) << Time::frameCount;
  std::ofstream out("/tmp/tutorial_input.txt");
  for (const std::string& line : pilot.lines()) out << line << "\n";
}

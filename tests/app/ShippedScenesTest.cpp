// Every scene of the game opened by the program on the data it ships with, from an empty data
// folder, and left running for a few seconds: none may write an error line to its log. A fault in
// a shipped data file (a member the code reads as present when it is not, a wrong kind, a table
// too short) shows here as an "[Error]" line even when the scene still starts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The scenes a player can be in: every registered scene but the empty placeholder.
std::vector<std::string> GameSceneNames() {
  RegisterGameScenes();
  std::vector<std::string> names;
  for (const std::string& n : engine::SceneManager::Names())
    if (n != "Empty") names.push_back(n);
  return names;
}

std::vector<std::string> ErrorLines(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.find("[Error]") != std::string::npos) out.push_back(line);
  return out;
}

TEST(ShippedScenesTest, EverySceneRunsFourSecondsOnItsShippedDataWithoutAnErrorLine) {
  const std::vector<std::string> scenes = GameSceneNames();
  // The game has more than a dozen scenes; a registry that lost them would pass for nothing.
  ASSERT_GE(scenes.size(), 12u);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    test_support::TempFolder folder("shipped-scene");
    const test_support::ProgramRun run = test_support::RunProgram(
        {"--headless", "--seed", "3", "--frames", "240", "--scene", scene, "--data-dir",
         folder.path.string()},
        folder.path / "output.txt");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string log = test_support::ReadFile(folder.path / "velkara.log");
    EXPECT_FALSE(log.empty()) << "no log written";
    for (const std::string& line : ErrorLines(log)) ADD_FAILURE() << line;
  }
}

}  // namespace

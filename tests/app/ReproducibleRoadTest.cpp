// The program run twice with the same --seed and --clock, each time in a fresh data folder, plays
// the same road (start-up, login, the first run, results, the menu) and leaves every file of the
// data folder the same byte for byte: the device id, the backend's player id, salts and access
// code are drawn from the seed, and the embedded backend's clock starts at --clock. Without the
// two options the ids stay secret and the backend keeps real time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "services/backend/BackendService.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

const char* const kClock = "2026-03-10T09:30:00+03:30";

int RunProgram(const fs::path& folder, const std::string& options) {
  const std::string command = std::string("\"") + VELKARA_PROGRAM + "\" --headless --data-dir \"" +
                              folder.string() + "\" " + options + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

std::string RoadOptions() {
  return std::string("--seed 7 --clock ") + kClock + " --input \"" + VELKARA_SOURCE_DIR +
         "/data/run/tutorial_input.txt\" --frames 8000";
}

// Every file under the folder, by its path inside it.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = test_support::ReadFile(entry.path());
  return files;
}

// The one player of the folder's backend database, as the operator sees him.
backend::BackendService::PlayerSummary OnlyPlayer(const fs::path& folder) {
  backend::BackendService service(backend::BackendOptions{(folder / "backend.db").string()});
  auto players = service.ListPlayers(10, 0);
  EXPECT_EQ(players.size(), 1u);
  return players.empty() ? backend::BackendService::PlayerSummary{} : players[0];
}

TEST(ReproducibleRoad, TheSameSeedAndClockLeaveTheSameDataFolderByteForByte) {
  engine::Log::SetEcho(false);
  test_support::TempFolder first("road-a"), second("road-b");
  ASSERT_EQ(RunProgram(first.path, RoadOptions()), 0);
  ASSERT_EQ(RunProgram(second.path, RoadOptions()), 0);

  const auto a = Files(first.path), b = Files(second.path);
  // The road was played through: the backend, the save with the tutorial passed, the device id.
  for (const char* name : {"backend.db", "save.json", "device-id", "prefs.json", "velkara.log"})
    EXPECT_EQ(a.count(name), 1u) << name;
  ASSERT_TRUE(a.count("save.json"));
  EXPECT_NE(a.at("save.json").find("\"tutorialPassed\":true"), std::string::npos);
  EXPECT_NE(a.at("velkara.log").find("MainMenu_Scene"), std::string::npos);

  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs between the two runs";
  }

  // The backend's clock started at --clock: the account was made a second of frames after it.
  const auto start = *engine::DateTime::ParseIso8601(kClock);
  const auto player = OnlyPlayer(first.path);
  EXPECT_GE(player.created.UtcTicks(), start.UtcTicks());
  EXPECT_LT(player.created.UtcTicks(), start.AddSeconds(60).UtcTicks());
  engine::Log::SetEcho(true);
}

TEST(ReproducibleRoad, WithoutASeedAndClockTheIdsStaySecretAndTheBackendKeepsRealTime) {
  engine::Log::SetEcho(false);
  test_support::TempFolder seeded("road-seeded"), one("road-one"), two("road-two");
  ASSERT_EQ(RunProgram(seeded.path, std::string("--seed 7 --clock ") + kClock + " --frames 300"),
            0);
  ASSERT_EQ(RunProgram(one.path, "--frames 300"), 0);
  ASSERT_EQ(RunProgram(two.path, "--frames 300"), 0);

  const std::string seededId = test_support::ReadFile(seeded.path / "device-id");
  const std::string idOne = test_support::ReadFile(one.path / "device-id");
  const std::string idTwo = test_support::ReadFile(two.path / "device-id");
  EXPECT_NE(idOne, idTwo);
  EXPECT_NE(idOne, seededId);
  EXPECT_NE(OnlyPlayer(one.path).playFabId, OnlyPlayer(two.path).playFabId);

  const auto now = engine::DateTime::FromTicks(backend::BackendClock::RealUtcTicks(),
                                               engine::DateTimeKind::Utc);
  const auto created = OnlyPlayer(one.path).created;
  EXPECT_GT(created.UtcTicks(), now.AddSeconds(-600).UtcTicks());
  EXPECT_LE(created.UtcTicks(), now.UtcTicks());
  engine::Log::SetEcho(true);
}

}  // namespace

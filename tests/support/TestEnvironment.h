#pragma once

// The one set-up every test folder starts from: a data folder of the test's own, the engine
// started on it with a fixed seed and device clock, the save store's records as a new process
// finds them, and the log captured off the terminal. Fixtures add what their area needs on top.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/SaveSystem.h"
#include "engine/platform/DateTime.h"

namespace test_support {

// An empty folder of its own under the system temp folder: velkara-<area>-<pid>-<n>.
std::filesystem::path NewTempFolder(std::string_view area);

// A new temp folder removed again when it goes out of scope.
struct TempFolder {
  explicit TempFolder(std::string_view area = "tmp") : path(NewTempFolder(area)) {}
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path path;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Every record the save store keeps in memory, as a new process finds them (nothing loaded,
// no scratch copies of an earlier reset).
void ResetRecords();

// The records a player has after the start scene's first launch (in memory; not stored).
void FirstRunRecords();

// Both records as the save file holds them, read while the records in memory stay as they are.
struct StoredRecords {
  GameData data;
  StableGameData stable;
};
inline StoredRecords ReadStored() {
  auto keep = SaveSystem::saveData;
  auto keep2 = SaveSystem::saveData2;
  SaveSystem::LoadTheGame();
  StoredRecords stored{*SaveSystem::saveData, *SaveSystem::saveData2};
  SaveSystem::saveData = keep;
  SaveSystem::saveData2 = keep2;
  return stored;
}

struct Launch {
  std::string area = "test";  // names the data folder
  uint64_t seed = 1;
  std::optional<engine::DateTime> clock = {};  // fixed device clock; empty: the system clock
  bool headless = true;
  bool offline = false;  // the network unreachable from the start
  // False for the layers below the frame loop (files, records): the data folder, seed, clock and
  // network are set directly and the engine is not started (no log file in the folder).
  bool frameLoop = true;
};

// A fresh engine on a fresh data folder; Stop puts every process-wide piece back.
class FreshEngine {
 public:
  // Stops a running launch first, so a test may start over.
  void Start(const Launch& launch);
  // A new process on the same data folder: nothing of the last launch survives but its files.
  void Relaunch(uint64_t seed);
  void Stop();

  bool started() const { return started_; }
  const std::filesystem::path& folder() const { return folder_; }
  const Launch& launch() const { return launch_; }

 private:
  void StartEngine();

  Launch launch_;
  std::filesystem::path folder_;
  bool started_ = false;
};

// A test fixture on a FreshEngine. Derived fixtures call these first in their own SetUp and last
// in their own TearDown.
class FreshEngineTest : public ::testing::Test {
 protected:
  explicit FreshEngineTest(Launch launch = {}) : launch_(std::move(launch)) {}
  void SetUp() override { fresh_.Start(launch_); }
  void TearDown() override { fresh_.Stop(); }

  const std::filesystem::path& folder() const { return fresh_.folder(); }
  void Relaunch(uint64_t seed) { fresh_.Relaunch(seed); }

  // The stored records: edited in the save file, or read back from it while the records in
  // memory stay as they are.
  template <class F>
  static void EditStored(F edit) {
    SaveSystem::LoadTheGame();
    edit(*SaveSystem::saveData, *SaveSystem::saveData2);
    SaveSystem::SaveTheGame();
  }
  static GameData Stored() { return ReadStored().data; }
  static StableGameData StoredStable() { return ReadStored().stable; }
  static GameData& Data() { return *SaveSystem::saveData; }
  static StableGameData& Data2() { return *SaveSystem::saveData2; }

  Launch launch_;
  FreshEngine fresh_;
};

}  // namespace test_support

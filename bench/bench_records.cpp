// Cost of storing and loading the save records and of building the cloud payload, with every
// field of every record set (the largest the records get).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/RecordJson.h"
#include "core/SaveSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "tests/core/records/FullRecord.h"

namespace {

std::filesystem::path BenchFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("velkara-bench-records-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void FullRecords() {
  SaveSystem::saveData = std::make_shared<GameData>();
  SaveSystem::saveData2 = std::make_shared<StableGameData>();
  SaveSystem::cloudData = std::make_shared<GameData>();
  SaveSystem::dailyGoalBoardList = std::make_shared<LeaderboardList_Script>();
  record_test::FillFullRecord(*SaveSystem::saveData, 1);
  record_test::FillFullRecord(*SaveSystem::saveData2, 2);
  record_test::FillFullRecord(*SaveSystem::cloudData, 3);
  record_test::FillFullRecord(*SaveSystem::dailyGoalBoardList, 4);
}

// A save file holding all four records, as a player's file does after a conflict.
std::filesystem::path FullSaveFile(const char* name) {
  engine::Log::SetEcho(false);
  auto dir = BenchFolder(name);
  engine::DataFolder::Set(dir);
  FullRecords();
  SaveSystem::SaveCloudFile();
  SaveSystem::SaveDailyGoalLearderboard();
  SaveSystem::SaveTheGame();
  return dir;
}

void BM_SaveTheGame(benchmark::State& state) {
  auto dir = FullSaveFile("save");
  for (auto _ : state) {
    SaveSystem::saveData->totalCoin += 1;
    SaveSystem::SaveTheGame();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(dir / "save.json")));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveTheGame)->Unit(benchmark::kMicrosecond);

// Every scene's start: the records from the open save file.
void BM_LoadTheGame(benchmark::State& state) {
  auto dir = FullSaveFile("load");
  for (auto _ : state) {
    SaveSystem::LoadTheGame();
    benchmark::DoNotOptimize(SaveSystem::saveData.get());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadTheGame)->Unit(benchmark::kMicrosecond);

// The first load of a launch, which also reads and parses the file.
void BM_LoadTheGameFromDisk(benchmark::State& state) {
  auto dir = FullSaveFile("disk");
  for (auto _ : state) {
    engine::DataFolder::Set(dir);  // reopens the save file
    SaveSystem::LoadTheGame();
    benchmark::DoNotOptimize(SaveSystem::saveData.get());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadTheGameFromDisk)->Unit(benchmark::kMicrosecond);

void BM_CompressString(benchmark::State& state) {
  GameData record;
  record_test::FillFullRecord(record);
  const std::string json = engine::DumpJson(RecordToJson(record));
  for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::CompressString(json));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_CompressString)->Unit(benchmark::kMicrosecond);

// The whole upload payload and its reading back, JSON included.
void BM_BuildCloudPayload(benchmark::State& state) {
  GameData record;
  record_test::FillFullRecord(record);
  for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::BuildCloudPayload(record));
}
BENCHMARK(BM_BuildCloudPayload)->Unit(benchmark::kMicrosecond);

void BM_ReadCloudPayload(benchmark::State& state) {
  GameData record;
  record_test::FillFullRecord(record);
  const std::string payload = SaveSystem::BuildCloudPayload(record);
  for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::ReadCloudPayload(payload));
}
BENCHMARK(BM_ReadCloudPayload)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of storing and loading the save records and of building the cloud payload, with every
// field of every record set (the largest the records get).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/RecordJson.h"
#include "core/SaveSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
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
  SaveSystem::SaveTheGame().Wait();
  return dir;
}

// The whole save, the file written (its ticket waited for; the frame itself only hands it over).
void BM_SaveTheGame(benchmark::State& state) {
  auto dir = FullSaveFile("save");
  for (auto _ : state) {
    SaveSystem::saveData->totalCoin += 1;
    SaveSystem::SaveTheGame().Wait();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(dir / "save.json")));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveTheGame)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The floor a save stands on: the same bytes written to a temporary file, fsynced, renamed over.
bool BareWrite(const std::filesystem::path& path, const std::string& bytes) {
  const std::string temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

// SaveTheGame and a bare write of the same bytes in turn, in one process; medians and ratio.
void BM_SaveVsBareWrite(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto dir = FullSaveFile("versus");
  const auto bare = dir / "bare.json";
  std::vector<double> saveUs, bareUs;
  for (auto _ : state) {
    SaveSystem::saveData->totalCoin += 1;
    auto a = Clock::now();
    SaveSystem::SaveTheGame().Wait();  // through to the disk, as the bare write
    auto b = Clock::now();
    state.PauseTiming();
    engine::ReadStatus st;
    auto bytes = engine::ReadWholeFile(dir / "save.json", size_t{1} << 26, &st);
    state.ResumeTiming();
    if (!bytes) {
      state.SkipWithError("the save file could not be read back");
      break;
    }
    auto c = Clock::now();
    const bool ok = BareWrite(bare, *bytes);
    auto d = Clock::now();
    if (!ok) {
      state.SkipWithError("the bare write failed");
      break;
    }
    saveUs.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    bareUs.push_back(std::chrono::duration<double, std::micro>(d - c).count());
  }
  const double s = Median(saveUs), w = Median(bareUs);
  state.counters["save_us"] = s;
  state.counters["bare_us"] = w;
  state.counters["ratio"] = w > 0 ? s / w : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveVsBareWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The text of the two records a save stores, both built whole every round (totalCoin changes
// each round as in the saves above, though RecordToText is called here directly): the writer's
// cost for records that changed. A save passes over a record equal to the one it last stored, so
// in BM_SaveTheGame and BM_SaveVsBareWrite only the player record's text is built each round.
void BM_SaveText(benchmark::State& state) {
  FullRecords();
  size_t bytes = 0;
  for (auto _ : state) {
    SaveSystem::saveData->totalCoin += 1;
    std::string data = RecordToText(*SaveSystem::saveData);
    std::string data2 = RecordToText(*SaveSystem::saveData2);
    bytes = data.size() + data2.size();
    benchmark::DoNotOptimize(data.data());
    benchmark::DoNotOptimize(data2.data());
  }
  if (bytes < 1000) state.SkipWithError("the records wrote no text");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMicrosecond);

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

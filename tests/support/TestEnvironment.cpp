/*
 * Builds and tears down the process-wide state a test runs on: a temp folder, the engine or just
 * the platform layers under it, the save records, the service clients and the log capture. Start
 * first stops a running launch, then makes the folder and turns the capture on; StartEngine holds
 * the part that Relaunch repeats on the same folder. As this state belongs to the whole process,
 * two launches cannot be live side by side.
 */
#include "tests/support/TestEnvironment.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "core/SaveSystem.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Network.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "services/ads/AdsClient.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/backend/EmbeddedBackend.h"

namespace test_support {

std::filesystem::path NewTempFolder(std::string_view area) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("velkara-" + std::string(area) + "-" + std::to_string(::getpid()) + "-" +
              std::to_string(counter++));
  // Process ids are reused, so an earlier run may have left a folder of this very name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TempFolder::~TempFolder() {
  engine::FileWriter::Wait();  // no save still being written into it
  // The error_code form reports a failed removal without throwing, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// Both wait for the saves still being written, so a test reads and damages the files as they
// stand after the calls it made.
std::string ReadFile(const std::filesystem::path& path) {
  engine::FileWriter::Wait();
  // A missing file reads as an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  engine::FileWriter::Wait();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Puts new objects in place instead of clearing the old ones, so a reference taken through Data()
// before this call does not follow to the new record.
void ResetRecords() {
  SaveSystem::saveData = std::make_shared<GameData>();
  SaveSystem::saveData2 = std::make_shared<StableGameData>();
  SaveSystem::resetData = nullptr;
  SaveSystem::resetData2 = nullptr;
  SaveSystem::cloudData = std::make_shared<GameData>();
  SaveSystem::temporaryGameData = std::make_shared<GameData>();
  SaveSystem::dailyGoalBoardList = std::make_shared<LeaderboardList_Script>();
  SaveSystem::resetDailyGoalBoardList = nullptr;
}

void FirstRunRecords() {
  SaveSystem::ResetAllData2();
  // Set between the two resets, so that ResetAllData already runs with the flag on.
  SaveSystem::saveData2->stableDataIsSet = true;
  SaveSystem::ResetAllData();
}

void FreshEngine::Start(const Launch& launch) {
  // A test that starts over without stopping leaves no engine, clients or folder behind.
  Stop();
  launch_ = launch;
  folder_ = NewTempFolder(launch.area);
  engine::Log::SetEcho(false);
  engine::Log::StartCapture();
  started_ = true;
  StartEngine();
}

void FreshEngine::Relaunch(uint64_t seed) {
  launch_.seed = seed;
  StartEngine();
}

void FreshEngine::StartEngine() {
  // Work another thread handed over for an earlier test or launch must not reach this one.
  if (launch_.frameLoop) engine::Engine::Reset();
  engine::MainThread::RunPending();
  // Comes after RunPending because work run there may still change the records.
  ResetRecords();
  if (launch_.frameLoop) {
    engine::EngineOptions o;
    o.dataDir = folder_;
    o.seed = launch_.seed;
    o.clock = launch_.clock;
    o.headless = launch_.headless;
    o.offline = launch_.offline;
    engine::Engine::Init(o);
    engine::Screen::SetResolution(1280, 592);
  } else {
    engine::DataFolder::Set(folder_);
    engine::Random::InitState(launch_.seed);
    // Both branches set the clock, since a time fixed by an earlier launch would otherwise stay in
    // force.
    if (launch_.clock)
      engine::DeviceClock::SetFixed(*launch_.clock);
    else
      engine::DeviceClock::UseSystemClock();
    engine::Network::SetReachable(!launch_.offline);
  }
  // Drops the lines logged during start-up, so a test reads only what its own steps logged.
  engine::Log::ClearCaptured();
}

void FreshEngine::Stop() {
  if (!started_) return;
  // Cleared before the rest, which makes a second Stop, or the one Start makes on an unused
  // object, do nothing.
  started_ = false;
  if (launch_.frameLoop) {
    engine::Engine::SetRenderer(nullptr);
    engine::Engine::Reset();
    engine::Screen::SetResolution(1280, 592);
  }
  backend::EmbeddedBackend::Install(nullptr);
  ads::SetClient(nullptr);
  analytics::SetClient(nullptr);
  engine::Network::SetReachable(true);
  engine::DeviceClock::UseSystemClock();
  engine::Log::StopCapture();
  engine::Log::SetEcho(true);
  ResetRecords();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

}  // namespace test_support

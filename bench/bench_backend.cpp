// The embedded backend: the login chain of the game (as the requests it sends, and as the game's
// own backend connection sends them), and a leaderboard read on a large board.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/GameTimer_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"

namespace {

using backend::BackendService;
using backend::EmbeddedBackend;

// A backend service over its own temporary folder, filled with players. The benchmarks hold it as
// a function static, so the seeding runs once, outside the timed loop, and later calls of the same
// benchmark reuse the data.
struct BenchDatabase {
  explicit BenchDatabase(const std::string& name, int players) {
    engine::Log::SetEcho(false);
    // The name separates the databases within one process and the process id separates concurrent
    // runs, as in velkara-bench-login-4242.
    folder = std::filesystem::temp_directory_path() /
             ("velkara-bench-" + name + "-" + std::to_string(::getpid()));
    // A reused process id could find an old folder, whose players would add to the seeded ones.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    service = std::make_shared<BackendService>(backend::BackendOptions{
        (folder / "backend.db").string(), backend::DefaultSeedFolder()});
    BackendService::SeedOptions seed;
    seed.count = players;
    seed.firstNames = {"Ali", "Reza", "Sara", "Maryam"};
    seed.lastNames = {"Ahmadi", "Karimi", "Rahimi"};
    service->SeedPlayers(seed);
  }
  ~BenchDatabase() {
    // Gives up this reference before the folder goes, so the service is not left using a deleted
    // database; clients sharing it must be gone by then.
    service.reset();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::shared_ptr<BackendService> service;
};

// What the game sends after a successful login, each reply doing its own follow-up.
void LoginChain(EmbeddedBackend& client, int& replies) {
  // Both counters refer to the caller's variable, which must outlive the last reply. Errors count
  // too, so the total shows replies, not successes.
  auto count = [&replies](const auto&) { ++replies; };
  auto error = [&replies](const backend::BackendError&) { ++replies; };
  client.LoginWithCustomId(
      "0123456789abcdef0123456789abcdef", true,
      [&client, &replies, count, error](const backend::LoginResult& login) {
        // With no errors the total is 14: the login, five simple requests, three board reads,
        // three score submissions, then the user data and the inventory. A failed login gives 1.
        ++replies;
        client.GetTitleData({}, count, error);  // version and configuration
        client.GetTitleData({}, count, error);  // prices
        client.GetTime(count, error);
        client.UpdateUserTitleDisplayName("کاربر شماره 12345", count, error);
        client.UpdateUserData({{"ProfilePic", "0,0,1,1,1,1,0,0,0"}},
                              backend::UserDataPermission::Public, count, error);
        for (const char* board : {"DailyGoalScores", "DailyBreaksScores", "WeeklyMetersScores"}) {
          std::string name = board;
          client.GetLeaderboard(
              {name, 0, 2, {}},
              [&client, &replies, name, count, error](const backend::LeaderboardResult&) {
                ++replies;
                // Sent from the board's reply, so a failed read submits no score for that board.
                client.UpdatePlayerStatistics({{name, 7}}, count, error);
              },
              error);
        }
        client.GetUserData(login.playFabId, {}, count, error);  // the cloud save check
        client.GetUserInventory(count, error);
      },
      error);
}

// Each iteration has a new client on the same database, so later logins meet what earlier ones
// wrote. Pumping goes on until nothing is pending, which covers requests queued by the callbacks
// themselves.
void BM_LoginChainWith1000Players(benchmark::State& state) {
  static BenchDatabase db("login", 1000);
  int replies = 0;
  for (auto _ : state) {
    EmbeddedBackend client(db.service);
    replies = 0;
    LoginChain(client, replies);
    while (client.PendingCount() > 0) client.Pump();
  }
  state.counters["replies"] = replies;
}
BENCHMARK(BM_LoginChainWith1000Players)->Unit(benchmark::kMillisecond);

// The same chain sent by the game's backend connection, its replies doing their own follow-ups
// (board submissions, the cloud check, the inventory) until the last one has arrived.
void BM_GameLoginChainWith1000Players(benchmark::State& state) {
  static BenchDatabase db("game-login", 1000);
  engine::EngineOptions options;
  // Inside the database's folder, so the destructor removes the saves as well.
  options.dataDir = db.folder / "data";
  engine::Engine::Init(options);
  engine::Log::SetEcho(false);
  GameTimer_Script::CreateObject();
  PlayFab_Login_Script* connection =
      PlayFab_Login_Script::CreateObject()->GetComponent<PlayFab_Login_Script>();
  SaveSystem::saveData->playerName = "کاربر شماره 12345";
  SaveSystem::saveData->profilePicString = "0,0,1,1,1,1,0,0,0";
  SaveSystem::saveData->saveFileID = "BENCHAAA";  // differs from the cloud copy: downloads
  int replies = 0;
  for (auto _ : state) {
    EmbeddedBackend client(db.service);
    backend::SetCurrentClient(&client);
    GameData& d = *SaveSystem::saveData;
    // Set again for each login, since the previous pass may have changed these records and with
    // them the requests sent.
    d.dailyGoal = d.brokenObs = d.weeklyMetersScore = 7;
    d.nameUploaded = d.profilePicUpdated = false;
    connection->LoginToPlayFab();
    replies = 0;
    while (client.PendingCount() > 0) {
      // Counted before each pump, because delivered replies can queue follow-ups, which the next
      // turn counts.
      replies += static_cast<int>(client.PendingCount());
      client.Pump();
    }
    // The client dies at the end of this iteration, so the global pointer must be cleared first.
    backend::SetCurrentClient(nullptr);
  }
  state.counters["requests"] = replies;
  engine::Engine::Reset();
}
BENCHMARK(BM_GameLoginChainWith1000Players)->Unit(benchmark::kMillisecond);

// Calls the service directly, so no client queue or pumping is part of the measured time.
void BM_LeaderboardTop20Of100000(benchmark::State& state) {
  static BenchDatabase db("board", 100'000);
  // Initialised after db, which it needs, and only once, so the login stays out of the timing.
  static std::string reader =
      db.service->LoginWithCustomId("reader-device", true).Value().playFabId;
  backend::LeaderboardRequest request{"DailyGoalScores", 0, 20, {"ProfilePic", "Achievements"}};
  size_t rows = 0;
  for (auto _ : state) {
    auto board = db.service->GetLeaderboard(reader, request);
    rows = board.Value().leaderboard.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
// Each repetition calls the function again; the static board spares it from seeding 100,000
// players five times.
BENCHMARK(BM_LeaderboardTop20Of100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

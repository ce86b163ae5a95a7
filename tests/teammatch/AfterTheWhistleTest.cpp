// What a team match stores, seen from the save file of the game's own program: stopped at any
// moment after the final whistle (ended where it stands, or killed), the save holds the result
// together with what it cost the squad, or neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/SaveSystem.h"
#include "engine/platform/Json.h"
#include "core/TeamMatchLink.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

constexpr float kSquadEnergy = 90;

class AfterTheWhistleTest : public test_support::FreshEngineTest {
 protected:
  AfterTheWhistleTest() : FreshEngineTest(Records()) {}
  static test_support::Launch Records() {
    test_support::Launch l;
    l.area = "whistle";
    l.frameLoop = false;
    return l;
  }

  // A squad of seven owned characters at energy 90 and a gatekeeper, stored once.
  void SetUp() override {
    FreshEngineTest::SetUp();
    test_support::FirstRunRecords();
    GameData& d = *SaveSystem::saveData;
    d.initialDataSet = d.updateNo1ValuesSet = d.updateNo2ValuesSet = d.updateNo3ValuesSet =
        d.updateNo4ValuesSet = true;
    for (int k = 0; k < 7; ++k) {
      d.tp_Set[k] = true;
      d.tp_PlayerID[k] = k + 1;
      d.character_AUnlocked[k + 1] = true;
      d.ch_Energy[k + 1] = kSquadEnergy;
    }
    d.gk_Set = true;
    d.gk_ID = 1;
    d.gk_unlocked[1] = true;
    d.gk_Energy[1] = 100;
    ASSERT_TRUE(SaveSystem::SaveTheGame().Wait());
  }
  // A data folder of its own for one run, holding that save.
  void StoreSquad(const fs::path& dir) {
    fs::create_directories(dir);
    fs::copy_file(folder() / "save.json", dir / "save.json", fs::copy_options::overwrite_existing);
  }

  static std::vector<std::string> Args(const fs::path& dir, int frames) {
    return {"--headless",
            "--data-dir",
            dir.string(),
            "--scene",
            kTeamMatchSceneName,
            "--seed",
            "7",
            "--clock",
            "2026-12-26T09:00:00+03:30",
            "--frames",
            std::to_string(frames)};
  }

  // The save file of `dir`: whole, and with both the result and its cost, or neither.
  void ExpectBothOrNeither(const fs::path& dir, const std::string& when) {
    SCOPED_TRACE(when);
    const engine::Json doc =
        engine::Json::parse(test_support::ReadFile(dir / "save.json"), nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc.contains("Data")) << "the save file is whole";
    const engine::Json& d = doc["Data"];
    ASSERT_TRUE(d["tp_Set"][0].get<bool>()) << "the squad written before the match";
    const int played = d["matchesPlayed"].get<int>();
    ASSERT_TRUE(played == 0 || played == 1) << played;
    EXPECT_EQ(d["matchesWon"].get<int>() + d["matchesLost"].get<int>() +
                  d["matchesTied"].get<int>(),
              played);
    for (int k = 1; k <= 7; ++k) {
      const float e = d["ch_Energy"][k].get<float>();
      if (played == 0) {
        EXPECT_FLOAT_EQ(e, kSquadEnergy) << "a cost without its result, " << k;
      } else {
        EXPECT_LE(e, kSquadEnergy - 10) << "a result without its cost, " << k;
        EXPECT_GE(e, kSquadEnergy - 20) << k;
      }
    }
    ++seen_[played];
  }

  int seen_[2] = {0, 0};
};

// The frame of the final whistle, from a run played well past it.
int WhistleFrame(const std::string& log) {
  const size_t at = log.find("Team match over");
  if (at == std::string::npos) return -1;
  const size_t line = log.rfind('\n', at);
  const std::string head = log.substr(line == std::string::npos ? 0 : line + 1);
  if (head.rfind("frame ", 0) != 0) return -1;
  return std::stoi(head.substr(6));  // "frame N [Info] ..."
}

TEST_F(AfterTheWhistleTest, StoppedOrKilledAnyTimeAfterTheWhistleTheSaveHoldsBothOrNeither) {
  ASSERT_TRUE(fs::exists(test_support::ProgramPath()));
  const fs::path base = folder() / "runs";
  // One run to its end finds the whistle and the way back to the team screen.
  const fs::path whole = base / "whole";
  StoreSquad(whole);
  const auto r = test_support::RunProgram(Args(whole, 9 * 60 * 60), base / "whole.out");
  ASSERT_TRUE(r.exited && r.code == 0) << r.output;
  const std::string log = test_support::ReadFile(whole / "velkara.log");
  ASSERT_NE(log.find("Team match over"), std::string::npos) << "the match ended";
  ASSERT_NE(log.find("TEAM PLAYER"), std::string::npos) << "its cost was counted";
  ExpectBothOrNeither(whole, "played through");
  EXPECT_EQ(seen_[1], 1);

  // Ended where it stands, frame by frame around the whistle and through the team screen.
  const int whistle = WhistleFrame(log);
  ASSERT_GT(whistle, 0) << log.substr(0, 2000);
  for (int after : {-1, 0, 1, 2, 5, 30, 180, 200, 400}) {
    const fs::path dir = base / ("stop" + std::to_string(after + 1));
    StoreSquad(dir);
    const auto run = test_support::RunProgram(Args(dir, whistle + after + 1), base / "stop.out");
    ASSERT_TRUE(run.exited) << run.output;
    ExpectBothOrNeither(dir, "ended at whistle + " + std::to_string(after));
  }

  // Killed: as soon as the whistle is in the log, then a little later, each a run of its own.
  for (int delayMs : {0, 1, 2, 5, 10, 20, 50, 200}) {
    const fs::path dir = base / ("kill" + std::to_string(delayMs));
    StoreSquad(dir);
    const std::string program = test_support::ProgramPath().string();
    const auto args = Args(dir, 9 * 60 * 60);
    const pid_t pid = fork();
    if (pid == 0) {
      if (!freopen((base / "kill.out").c_str(), "w", stdout)) _exit(126);
      dup2(fileno(stdout), 2);
      std::vector<char*> argv{const_cast<char*>("velkara")};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool whistled = false;
    while (!whistled && std::chrono::steady_clock::now() < limit) {
      const fs::path logFile = dir / "velkara.log";
      whistled = fs::exists(logFile) &&
                 test_support::ReadFile(logFile).find("Team match over") != std::string::npos;
      if (!whistled) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(whistled) << "killed at " << delayMs << " ms: the match never ended";
    ExpectBothOrNeither(dir, "killed " + std::to_string(delayMs) + " ms after the whistle");
  }
  // Both outcomes can happen; whichever did, never half of one.
  EXPECT_GT(seen_[1], 0);
}

}  // namespace

// The program on a data folder whose backend.db is damaged (garbled, cut, a folder in its place):
// the file is set aside with its bytes kept, a fresh database takes its place and the player logs
// in to it, the local save is kept, and the damage is said once on the terminal and once in the
// log. A sound database is used as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Json.h"
#include "services/backend/BackendService.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

test_support::ProgramRun Play(const fs::path& data, int frames, const fs::path& out) {
  return test_support::RunProgram({"--headless", "--frames", std::to_string(frames), "--seed", "3",
                                   "--clock", "2026-03-10T09:30:00+03:30", "--data-dir",
                                   data.string()},
                                  out);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<fs::path> SetAside(const fs::path& data) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(data))
    if (const std::string name = e.path().filename().string();
        name.rfind("backend.db.unreadable-", 0) == 0 && !name.ends_with("-wal") &&
        !name.ends_with("-shm") && !name.ends_with("-journal"))
      out.push_back(e.path());
  return out;
}

}  // namespace

TEST(DamagedBackendProgram, ADamagedDatabaseIsSetAsideAndAFreshOneStarted) {
  if (!fs::exists(test_support::ProgramPath())) GTEST_SKIP() << "velkara is not built";
  test_support::TempFolder dir("damageddb");
  struct Case {
    const char* name;
    int damage;  // 0 garbled, 1 cut, 2 a folder, 3 none
  };
  const Case cases[] = {{"garbled", 0}, {"cut", 1}, {"a folder", 2}, {"sound", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir.path / std::to_string(c.damage);
    fs::create_directories(data);
    // A first start to the menu: a save and an account.
    const auto first = Play(data, 900, dir.path / "first.txt");
    ASSERT_EQ(first.code, 0) << first.output;
    const std::string save = test_support::ReadFile(data / "save.json");
    const std::string db = test_support::ReadFile(data / "backend.db");
    ASSERT_GT(db.size(), 4096u);
    std::string oldPlayer;
    {
      backend::BackendService old(backend::BackendOptions{(data / "backend.db").string()});
      ASSERT_EQ(old.PlayerCount(), 1);
      oldPlayer = old.ListPlayers(1, 0)[0].playFabId;
    }
    std::string damaged = db;
    if (c.damage == 0) {
      for (size_t i = 0; i < damaged.size(); i += 7) damaged[i] = static_cast<char>(i * 31);
      WriteBytes(data / "backend.db", damaged);
    } else if (c.damage == 1) {
      damaged = db.substr(0, db.size() / 3);
      WriteBytes(data / "backend.db", damaged);
    } else if (c.damage == 2) {
      fs::remove(data / "backend.db");
      fs::create_directories(data / "backend.db" / "inside");
    }

    const auto second = Play(data, 120, dir.path / "second.txt");
    EXPECT_EQ(second.code, 0) << second.output;
    const std::string log = test_support::ReadFile(data / "velkara.log");
    const size_t said = c.damage == 3 ? 0 : 1;
    EXPECT_EQ(CountOf(second.output, "was damaged"), said) << second.output;
    EXPECT_EQ(CountOf(log, "was damaged"), said) << log;
    // The local save is the player's still; a fresh account on a fresh database.
    EXPECT_EQ(engine::ParseJson(test_support::ReadFile(data / "save.json"))->at("Data").at("saveFileID"),
              engine::ParseJson(save)->at("Data").at("saveFileID"));
    backend::BackendService now(backend::BackendOptions{(data / "backend.db").string()});
    ASSERT_EQ(now.PlayerCount(), 1);
    EXPECT_EQ(now.ListPlayers(1, 0)[0].playFabId == oldPlayer, c.damage == 3);
    const auto aside = SetAside(data);
    if (c.damage == 3) {
      EXPECT_TRUE(aside.empty());
      continue;
    }
    ASSERT_EQ(aside.size(), 1u);
    if (c.damage == 2) {
      EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
    } else {
      EXPECT_EQ(test_support::ReadFile(aside[0]), damaged);
    }
  }
}

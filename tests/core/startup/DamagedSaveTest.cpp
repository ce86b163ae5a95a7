// A save file that parses but holds no record the game can use is damaged, never a new player:
// the launch sets it aside byte for byte, plays on from the backup, runs no first-run reset, and
// the saves that follow keep a backup that holds the player.
#include <filesystem>
#include <string>
#include <vector>

#include "StartupTestSupport.h"
#include "engine/platform/Json.h"

namespace {

using engine::Json;

std::vector<std::filesystem::path> SetAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("save.json.unreadable-", 0) == 0) out.push_back(e.path());
  return out;
}

}  // namespace

TEST_F(StartupTest, SaveWithoutAUsableRecordIsSetAsideAndTheBackupPlayed) {
  RunStartScene(700);
  // The player's progress, saved twice so the backup holds it as well.
  EditStored([](GameData& d, StableGameData&) { d.totalCoin = 4321; });
  SaveSystem::SaveTheGame();
  const Json good = SaveFileJson();
  const std::string name = good["Data"]["playerName"].get<std::string>();
  const std::string goodBytes = test_support::ReadFile(dir_ / "save.json");
  const std::string data2 = engine::DumpJson(good["Data2"]);
  ASSERT_EQ(test_support::ReadFile(dir_ / "save.json.bak"), goodBytes);

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty object", "{}"},
      {"null player record", "{\"Data\":null,\"Data2\":" + data2 + "}"},
      {"number for the player record", "{\"Data\":5,\"Data2\":" + data2 + "}"},
      {"text for the player record", "{\"Data\":\"x\",\"Data2\":" + data2 + "}"},
      {"list for the player record", "{\"Data\":[1,2],\"Data2\":" + data2 + "}"},
      {"player record with no member of it", "{\"Data\":{\"nothing\":1},\"Data2\":" + data2 + "}"},
      {"balancing record of the wrong type and no player record", "{\"Data2\":true}"},
      {"only foreign members", "{\"StoreGrants\":[]}"},
      {"no player record beside a backup that has one", "{\"Data2\":" + data2 + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& aside : SetAside(dir_)) std::filesystem::remove(aside);
    test_support::WriteFile(dir_ / "save.json.bak", goodBytes);
    test_support::WriteFile(dir_ / "save.json", c.bytes);

    Launch(3);
    RunStartScene(700);

    EXPECT_EQ(engine::Log::Count("<< ALL DATA RESET >>"), 0u);
    EXPECT_EQ(Data().totalCoin, 4321);
    EXPECT_EQ(Data().playerName, name);
    EXPECT_TRUE(engine::Log::Contains("is unreadable"));
    const auto aside = SetAside(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test_support::ReadFile(aside[0]), c.bytes);

    // The saves of the launch and after it never leave a backup without the player.
    SaveSystem::SaveTheGame();
    SaveSystem::SaveTheGame();
    for (const char* file : {"save.json", "save.json.bak"}) {
      SCOPED_TRACE(file);
      auto doc = engine::ParseJson(test_support::ReadFile(dir_ / file));
      ASSERT_TRUE(doc && doc->contains("Data"));
      EXPECT_EQ((*doc)["Data"]["totalCoin"], 4321);
      EXPECT_EQ((*doc)["Data"]["playerName"], name);
    }
  }
}

// A first launch that stopped before its reset leaves the balancing record alone in the file;
// with no backup holding a player, the next launch is a first launch, not a damaged save.
TEST_F(StartupTest, BalancingRecordAloneWithoutABackupIsAFirstLaunch) {
  RunStartScene(700);
  const std::string data2 = engine::DumpJson(SaveFileJson()["Data2"]);
  std::filesystem::remove(dir_ / "save.json.bak");
  test_support::WriteFile(dir_ / "save.json", "{\"Data2\":" + data2 + "}");

  Launch(3);
  RunStartScene(700);
  EXPECT_EQ(engine::Log::Count("<< ALL DATA RESET >>"), 1u);
  EXPECT_FALSE(engine::Log::Contains("is unreadable"));
  EXPECT_TRUE(SetAside(dir_).empty());
  EXPECT_TRUE(IsDrawnPlayerName(Data().playerName.value_or("")));
}

// A new player's road through a store purchase, played twice by the program with the same seed,
// clock and taps, each in a fresh data folder: the tutorial's first run, the menu, the shop, a
// gem pack bought and its screen closed. Both data folders come out byte for byte the same (the
// purchase token is drawn from the seed's id stream and the device clock), and the pack is in
// the save, acknowledged by the store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "services/store/StoreFile.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

int RunProgram(const fs::path& folder, const fs::path& input) {
  const std::string command = std::string("\"") + VELKARA_PROGRAM + "\" --headless --data-dir \"" +
                              folder.string() + "\" --seed 7 --clock 2026-03-10T09:30:00+03:30" +
                              " --input \"" + input.string() + "\" --frames 8200 >\"" +
                              (folder / "out.txt").string() + "\" 2>&1";
  return std::system(command.c_str());
}

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != "out.txt")
      files[fs::relative(entry.path(), folder).string()] = test_support::ReadFile(entry.path());
  return files;
}

}  // namespace

TEST(ShopPurchaseRoad, TheSamePurchaseRoadTwiceLeavesTheSameDataFolder) {
  engine::Log::SetEcho(false);
  test_support::TempFolder work("shop-road"), first("shop-road-a"), second("shop-road-b");
  // The tutorial road to the menu, then taps a finger makes: the shop, a gem pack, its close.
  const fs::path input = work.path / "input.txt";
  {
    std::ofstream out(input);
    out << test_support::ReadFile(fs::path(VELKARA_SOURCE_DIR) / "data/run/tutorial_input.txt");
    // The gem packs lie to the right along the shop's scroll view: four strokes to the left.
    out << "7700 click ShopButton\n";
    for (int stroke = 0; stroke < 4; ++stroke) {
      const int f = 7880 + 4 * stroke;
      out << f << " pointer down 1000 266\n"
          << f + 1 << " pointer move 800 266\n"
          << f + 2 << " pointer move 475 266\n"
          << f + 3 << " pointer up 475 266\n";
    }
    out << "7900 click GemPackBuy0\n"
           "8000 click ClosePurchaseButton\n";
  }
  ASSERT_EQ(RunProgram(first.path, input), 0) << test_support::ReadFile(first.path / "out.txt");
  ASSERT_EQ(RunProgram(second.path, input), 0) << test_support::ReadFile(second.path / "out.txt");

  const auto a = FolderFiles(first.path), b = FolderFiles(second.path);
  ASSERT_TRUE(a.count("store.json") && a.count("save.json"));
  const std::string log = a.count("velkara.log") ? a.at("velkara.log") : "";
  EXPECT_NE(log.find("Store: gem_pack_0 confirmed"), std::string::npos) << log;
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;  // every tap could be made
  const auto store = store::ReadStoreFile(a.at("store.json"));
  EXPECT_FALSE(store.damaged);
  EXPECT_TRUE(store.pending.empty());
  ASSERT_EQ(store.acknowledged.size(), 1u);
  EXPECT_NE(a.at("save.json").find(store.acknowledged[0]), std::string::npos);

  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs between the two runs";
  }
  engine::Log::SetEcho(true);
}

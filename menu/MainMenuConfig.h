#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The main menu's designer values (data/menu/main_menu.json): music, made-up player names, the
// name-change prices and banned words, fly-in timings, the scenes behind the menu's buttons, the
// two store pages and the menu's advert zone.
struct MainMenuConfig {
  // Every music sound; entry 0 is the menu's own and is never stopped by the menu.
  std::vector<std::string> musicNames{"Music1", "Music2", "Music3"};
  std::vector<std::string> firstNames{"آرش"};
  std::vector<std::string> lastNames{"رضایی"};
  bool canRestartDailyEvent = true;
  std::string adZoneID_A;  // 24 hexadecimal digits; never logged

  // Fly-ins of the companion: icon grow time, flight time, flight delay, icon life; the cloud
  // circle's fill per second.
  float timeA = 0.4f, timeB = 0.6f, timeC = 0.5f, timeD = 1.8f;
  float fillingspeed = 0.5f;

  // Gem price of the n-th name change (index nameVersion) and the highest index used.
  std::vector<int> nameChangePrice{0, 50, 100};
  int nameChangeTimesMax = 2;
  std::vector<std::string> wrongWords;

  // The game's page in the two stores: store 1 is `firstStoreHost`, store 0 `secondStoreHost`.
  std::string firstStoreHost = "https://cafebazaar.ir";
  std::string secondStoreHost = "https://myket.ir";
  std::string storePagePath = "/app/com.Corvanth.Velkara";

  // Scenes behind the menu's buttons whose names are scene data.
  std::string characterScene = "CharacterScene";
  std::string leaderboardsScene = "LeaderboardsScene";
  std::string upgradeScene = "UpgradeScene";
  std::string controlPanelScene = "ControlPanelScene";  // developer tools only
  std::string teamManagementScene = "TeamManagementScene";

  // Reads the file; a missing or malformed value is logged and keeps its default, and the lists
  // the menu indexes are made safe (non-empty name lists, a price for every used index).
  static MainMenuConfig Load(const std::filesystem::path& file);
  // data/menu/main_menu.json of the shipped data folder, read once.
  static const MainMenuConfig& Shipped();
};

#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Build settings of the start scene (data/startup.json): this build's version number, the team
// level-up rates copied into the balancing record at every launch, and the fixed parts of the
// local default access code of the giveaway screen.
struct StartupConfig {
  static constexpr int levelUpRateCount = 51;

  int gameVersion = 0;
  std::vector<float> charLevelIncreaseRate;  // at least 51 entries
  std::string shopLockKeyPrefix;             // 5 lower-case letters
  std::string shopLockKeySuffix;             // 4 characters

  // Reads the file; each fault is logged once and the value made safe (missing rates are 100,
  // a flat curve; a malformed prefix or suffix is left out).
  static StartupConfig Load(const std::filesystem::path& file);
  // data/startup.json of the shipped data folder, read once.
  static const StartupConfig& Shipped();
};

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ads {

// The advertising configuration (data/ads.json): the application key, one zone id per screen
// under a readable name, and how long the local network's videos run. Keys and zone ids are
// configuration, never written to the log; log lines name a zone by its name.
//
//   { "applicationKey": "...", "videoSeconds": 5, "zones": { "StartTest_A": "<24 hex digits>" } }
struct AdsConfig {
  std::string applicationKey;
  std::vector<std::pair<std::string, std::string>> zones;  // name, id (file order)
  float videoSeconds = 5;

  // The id of a named zone; empty when there is none.
  std::string ZoneId(std::string_view name) const;
  // The name of a zone id, for log lines; "unknown zone" when it is not configured.
  std::string ZoneName(std::string_view id) const;
  bool HasZoneId(std::string_view id) const;

  // 70 lower-case letters.
  static bool IsValidApplicationKey(std::string_view key);
  // 24 hexadecimal digits.
  static bool IsValidZoneId(std::string_view id);

  // Reads a configuration file. Entries that break the rules above are left out and reported in
  // `error` (one sentence per fault, without the values); a missing or unreadable file gives an
  // empty configuration.
  static AdsConfig Load(const std::filesystem::path& file, std::string* error = nullptr);
  // data/ads.json of the shipped data folder, read once.
  static const AdsConfig& Shipped();
};

}  // namespace ads

#include "services/ads/AdsConfig.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace ads {

namespace {
constexpr size_t kMaxConfigBytes = 64 * 1024;

void AddFault(std::string* error, const std::string& sentence) {
  if (!error) return;
  if (!error->empty()) *error += " ";
  *error += sentence;
}
}  // namespace

std::string AdsConfig::ZoneId(std::string_view name) const {
  for (const auto& [n, id] : zones)
    if (n == name) return id;
  return {};
}

std::string AdsConfig::ZoneName(std::string_view id) const {
  for (const auto& [n, zid] : zones)
    if (zid == id) return n;
  return "unknown zone";
}

bool AdsConfig::HasZoneId(std::string_view id) const {
  return std::any_of(zones.begin(), zones.end(), [&](const auto& z) { return z.second == id; });
}

bool AdsConfig::IsValidApplicationKey(std::string_view key) {
  return key.size() == 70 &&
         std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool AdsConfig::IsValidZoneId(std::string_view id) {
  return id.size() == 24 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

AdsConfig AdsConfig::Load(const std::filesystem::path& file, std::string* error) {
  AdsConfig config;
  auto text = engine::ReadWholeFile(file, kMaxConfigBytes);
  if (!text) {
    AddFault(error, "The advertising configuration " + file.string() + " cannot be read.");
    return config;
  }
  auto doc = engine::ParseJson(*text);
  if (!doc || !doc->is_object()) {
    AddFault(error, "The advertising configuration is not a JSON object.");
    return config;
  }
  if (auto it = doc->find("applicationKey"); it != doc->end() && it->is_string()) {
    std::string key = it->get<std::string>();
    if (IsValidApplicationKey(key))
      config.applicationKey = key;
    else
      AddFault(error, "The application key is not 70 lower-case letters.");
  } else {
    AddFault(error, "The application key is missing.");
  }
  if (auto it = doc->find("videoSeconds"); it != doc->end() && it->is_number()) {
    float s = it->get<float>();
    if (s >= 0 && s <= 120)
      config.videoSeconds = s;
    else
      AddFault(error, "videoSeconds lies outside 0..120.");
  }
  if (auto it = doc->find("zones"); it != doc->end() && it->is_object()) {
    for (auto& [name, v] : it->items()) {
      if (v.is_string() && IsValidZoneId(v.get<std::string>()))
        config.zones.emplace_back(name, v.get<std::string>());
      else
        AddFault(error, "Zone \"" + name + "\" is not 24 hexadecimal digits.");
    }
  }
  return config;
}

const AdsConfig& AdsConfig::Shipped() {
  static const AdsConfig config = [] {
    std::string error;
    AdsConfig c = Load(engine::Engine::DataPath("ads.json"), &error);
    if (!error.empty()) engine::Log::Warning("Advertising configuration: " + error);
    return c;
  }();
  return config;
}

}  // namespace ads

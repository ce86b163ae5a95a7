/*
 * Reads the advertising settings from a JSON file and answers lookups between zone names and zone
 * ids. Load starts from the defaults and replaces a setting only when its value passes the checks,
 * so a partly bad file still gives a usable object with the bad entries absent. Problems are
 * gathered as sentences in one string, which Shipped writes to the log as a single warning.
 */
#include "services/ads/AdsConfig.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace ads {

namespace {
constexpr size_t kMaxConfigBytes = 64 * 1024;

// Separates sentences with one space; a null error means the caller does not want them.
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
  // The first match wins, so if two names share an id the earlier entry's name is returned.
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
  namespace data = engine::data;
  AdsConfig config;
  // A file that cannot be read, a member of the wrong kind or a missing key refuses the program's
  // start (engine::data::Fail) besides being said in `error`; a value of the right kind that is
  // not usable (a malformed key or zone id) is only said.
  if (!engine::ReadWholeFile(file, kMaxConfigBytes)) {
    data::Fail({file.string(), {}, "cannot be read (missing, unreadable or larger than 64 KiB)"});
    AddFault(error, "The advertising configuration " + file.string() + " cannot be read.");
    return config;
  }
  auto doc = data::LoadFile(file);
  if (!doc) {
    AddFault(error, "The advertising configuration is not a JSON object.");
    return config;
  }
  const engine::Json& j = *doc;
  if (const engine::Json& key = data::Required(j, "applicationKey"); key.is_string()) {
    std::string text = key.get<std::string>();
    if (IsValidApplicationKey(text))
      config.applicationKey = text;
    else
      AddFault(error, "The application key is not 70 lower-case letters.");
  } else {
    // A null key counts as missing and not as the wrong kind, though both cases end with the same
    // sentence in error.
    if (!key.is_null()) data::WrongKind(j, "applicationKey", "a text");
    AddFault(error, "The application key is missing.");
  }
  if (data::Has(j, "videoSeconds")) {
    const float s = data::Float(j, "videoSeconds", config.videoSeconds);
    // Both ends are accepted. A value of 130 leaves the default of 5 in place and adds a fault.
    if (s >= 0 && s <= 120)
      config.videoSeconds = s;
    else
      AddFault(error, "videoSeconds lies outside 0..120.");
  }
  if (const engine::Json& zones = data::Child(j, "zones"); !zones.is_null() && data::IsObject(zones)) {
    for (auto& [name, v] : zones.items()) {
      // An entry that is not a string is reported twice: here as the wrong kind, then below as a
      // malformed zone.
      if (!v.is_string()) data::WrongKind(zones, name.c_str(), "a zone id text");
      if (v.is_string() && IsValidZoneId(v.get<std::string>()))
        config.zones.emplace_back(name, v.get<std::string>());
      else
        AddFault(error, "Zone \"" + name + "\" is not 24 hexadecimal digits.");
    }
  }
  data::Forget(file.string());
  return config;
}

const AdsConfig& AdsConfig::Shipped() {
  // The static is filled on the first call, so later edits to the file have no effect until the
  // program restarts.
  static const AdsConfig config = [] {
    std::string error;
    AdsConfig c = Load(engine::Engine::DataPath("ads.json"), &error);
    if (!error.empty()) engine::Log::Warning("Advertising configuration: " + error);
    return c;
  }();
  return config;
}

}  // namespace ads

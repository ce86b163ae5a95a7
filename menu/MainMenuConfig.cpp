#include "menu/MainMenuConfig.h"

#include <algorithm>

#include "engine/scene/DataValues.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

using engine::Json;
using engine::Log;

namespace {

void Warn(const std::string& key) {
  Log::Warning("Main menu values: \"" + key + "\" missing or malformed; the default is kept");
}

// A member that is missing keeps its default with a warning; one of the wrong kind refuses the
// menu, or the program's start when read there (engine::data::Fail).
namespace data = engine::data;

void ReadStrings(const Json& doc, const char* key, std::vector<std::string>& out) {
  if (!data::Has(doc, key)) return Warn(key);
  out = data::Strings(doc, key);
}

void ReadString(const Json& doc, const char* key, std::string& out) {
  if (!data::Has(doc, key)) return Warn(key);
  out = data::Str(doc, key, out);
}

void ReadFloat(const Json& doc, const char* key, float& out) {
  if (!data::Has(doc, key)) return Warn(key);
  out = data::Float(doc, key, out);
}

void ReadInt(const Json& doc, const char* key, int& out) {
  if (!data::Has(doc, key)) return Warn(key);
  out = data::Int(doc, key, out);
}

void ReadBool(const Json& doc, const char* key, bool& out) {
  if (!data::Has(doc, key)) return Warn(key);
  out = data::Bool(doc, key, out);
}

// A store host must be a secure address with no path of its own: the page path is appended.
bool IsStoreHost(const std::string& host) {
  const std::string scheme = "https://";
  if (host.rfind(scheme, 0) != 0 || host.size() == scheme.size()) return false;
  return host.find_first_of("/?#@ \t\r\n\\", scheme.size()) == std::string::npos;
}

}  // namespace

MainMenuConfig MainMenuConfig::Load(const std::filesystem::path& file) {
  MainMenuConfig c;
  std::string error;
  engine::data::Fault fault;
  auto doc = engine::data::LoadFile(file, &fault);  // a damaged file keeps the menu from starting
  if (!doc) error = fault.problem;
  if (!doc || !doc->is_object()) {
    Log::Error("Main menu values not readable from " + file.string() +
               (error.empty() ? "" : ": " + error) + "; defaults used");
    return c;
  }
  const Json& j = *doc;
  ReadStrings(j, "musicNames", c.musicNames);
  ReadStrings(j, "firstNames", c.firstNames);
  ReadStrings(j, "lastNames", c.lastNames);
  ReadBool(j, "canRestartDailyEvent", c.canRestartDailyEvent);
  ReadString(j, "adZoneID_A", c.adZoneID_A);
  ReadFloat(j, "timeA", c.timeA);
  ReadFloat(j, "timeB", c.timeB);
  ReadFloat(j, "timeC", c.timeC);
  ReadFloat(j, "timeD", c.timeD);
  ReadFloat(j, "fillingspeed", c.fillingspeed);
  if (data::Has(j, "nameChangePrice")) {
    std::vector<int> prices;
    for (const float v : data::Floats(j, "nameChangePrice"))
      prices.push_back(static_cast<int>(std::clamp(v, 0.0f, 1e9f)));
    if (!prices.empty()) c.nameChangePrice = std::move(prices);
  } else {
    Warn("nameChangePrice");
  }
  ReadInt(j, "nameChangeTimesMax", c.nameChangeTimesMax);
  ReadStrings(j, "wrongWords", c.wrongWords);
  ReadString(j, "firstStoreHost", c.firstStoreHost);
  ReadString(j, "secondStoreHost", c.secondStoreHost);
  ReadString(j, "characterScene", c.characterScene);
  ReadString(j, "leaderboardsScene", c.leaderboardsScene);
  ReadString(j, "upgradeScene", c.upgradeScene);
  ReadString(j, "controlPanelScene", c.controlPanelScene);
  ReadString(j, "teamManagementScene", c.teamManagementScene);

  // The draws of the bot generator and the menu music index these lists.
  if (c.musicNames.empty()) c.musicNames = {"Music1"};
  if (c.firstNames.empty()) c.firstNames = MainMenuConfig{}.firstNames;
  if (c.lastNames.empty()) c.lastNames = MainMenuConfig{}.lastNames;
  // Every change past the last listed price costs the last price.
  const int lastIndex = static_cast<int>(c.nameChangePrice.size()) - 1;
  if (c.nameChangeTimesMax < 0 || c.nameChangeTimesMax > lastIndex) {
    Log::Warning("Main menu values: nameChangeTimesMax outside the price list; clamped");
    c.nameChangeTimesMax = std::clamp(c.nameChangeTimesMax, 0, lastIndex);
  }
  // An empty banned word would match every name.
  std::erase_if(c.wrongWords, [](const std::string& w) { return w.empty(); });
  for (std::string* host : {&c.firstStoreHost, &c.secondStoreHost})
    if (!IsStoreHost(*host)) {
      Log::Error("Main menu values: a store host is not a secure address; its page stays closed");
      host->clear();
    }
  if (c.timeD <= 0.2f) c.timeD = MainMenuConfig{}.timeD;  // token and ticket icons live timeD - 0.2
  if (c.fillingspeed <= 0) c.fillingspeed = MainMenuConfig{}.fillingspeed;
  return c;
}

const MainMenuConfig& MainMenuConfig::Shipped() {
  static const MainMenuConfig config = Load(engine::Engine::DataPath("menu/main_menu.json"));
  return config;
}

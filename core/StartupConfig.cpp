/*
 * Turns the start-up settings file into checked values: a rate or key that fails its test is
 * logged and replaced by a fallback, so the scene can still start. Shipped gives callers one
 * shared copy, loaded at the first call.
 */
#include "core/StartupConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DataValues.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

using engine::Log;

StartupConfig StartupConfig::Load(const std::filesystem::path& file) {
  StartupConfig c;
  auto doc = engine::data::LoadFile(file);  // a damaged file keeps the scene from starting
  if (!doc || !doc->is_object()) {
    Log::Error("Start-up settings missing or unreadable: " + file.string());
    // An empty object keeps the reads below valid when there is no usable file; both keys then end
    // up empty.
    doc = engine::Json::object();
  }
  namespace data = engine::data;
  const engine::Json& j = *doc;
  // A member of the wrong kind refuses the start (engine::data::Fail), as a cut file does.
  if (!data::Required(j, "gameVersion").is_null()) c.gameVersion = data::Int(j, "gameVersion", c.gameVersion);
  for (float rate : data::Floats(j, "charLevelIncreaseRate")) {
    if (!std::isfinite(rate)) {
      Log::Error("Start-up settings: a level-up rate is not a number; 100 is used");
      rate = 100;
    }
    c.charLevelIncreaseRate.push_back(rate);
  }
  // Short lists are padded at the end: 48 rates gain three of 100. Longer lists keep their extra
  // entries.
  if (c.charLevelIncreaseRate.size() < static_cast<size_t>(levelUpRateCount)) {
    Log::Error("Start-up settings: fewer than 51 level-up rates; the rest are 100");
    c.charLevelIncreaseRate.resize(levelUpRateCount, 100.0f);
  }

  auto text_of = [&](const char* key) -> std::string { return data::Str(j, key, ""); };
  c.shopLockKeyPrefix = text_of("shopLockKeyPrefix");
  // One bad character discards the whole prefix: "abcde" passes, "abcDe" leaves it empty.
  if (c.shopLockKeyPrefix.size() != 5 ||
      !std::all_of(c.shopLockKeyPrefix.begin(), c.shopLockKeyPrefix.end(),
                   [](char ch) { return ch >= 'a' && ch <= 'z'; })) {
    Log::Error("Start-up settings: shopLockKeyPrefix is not 5 lower-case letters");
    c.shopLockKeyPrefix.clear();
  }
  c.shopLockKeySuffix = text_of("shopLockKeySuffix");
  if (c.shopLockKeySuffix.size() != 4 ||
      !std::all_of(c.shopLockKeySuffix.begin(), c.shopLockKeySuffix.end(),
                   [](char ch) { return ch > ' ' && ch < 127; })) {
    Log::Error("Start-up settings: shopLockKeySuffix is not 4 printable characters");
    c.shopLockKeySuffix.clear();
  }
  return c;
}

const StartupConfig& StartupConfig::Shipped() {
  // Initialised once, even with several threads calling; changes to the file show after a restart.
  static const StartupConfig config = Load(engine::Engine::DataPath("startup.json"));
  return config;
}

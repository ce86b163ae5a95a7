// Any bytes as the preference file: every read gives a value of the asked type (or the
// default), and a change afterwards, once saved, is stored and reads back.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::FreshDataFolder();
  const std::string_view bytes = fuzz::AsText(data, size);
  {
    std::ofstream out(dir / "prefs.json", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  engine::PlayerPrefs::Reload();

  // The keys the file itself names, read as every type, and a few the game uses.
  std::vector<std::string> keys = {"", "DailyGoalAlert", "musicVolume", "playerName"};
  if (auto doc = engine::ParseJson(bytes); doc && doc->is_object()) {
    for (auto it = doc->begin(); it != doc->end() && keys.size() < 64; ++it) keys.push_back(it.key());
  }
  for (const std::string& k : keys) {
    (void)engine::PlayerPrefs::HasKey(k);
    (void)engine::PlayerPrefs::GetInt(k, 7);
    (void)engine::PlayerPrefs::GetFloat(k, 0.5f);
    (void)engine::PlayerPrefs::GetString(k, "x");
  }

  engine::PlayerPrefs::SetInt("fuzz-int", 42);
  engine::PlayerPrefs::SetString("fuzz-text", bytes.substr(0, 64));
  engine::PlayerPrefs::Save();
  engine::PlayerPrefs::Reload();
  FUZZ_CHECK(engine::PlayerPrefs::GetInt("fuzz-int") == 42);
  FUZZ_CHECK(engine::PlayerPrefs::HasKey("fuzz-text"));
  if (!keys.empty()) engine::PlayerPrefs::DeleteKey(keys.back());
  return 0;
}

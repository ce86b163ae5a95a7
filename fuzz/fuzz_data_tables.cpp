// Any text as one of the data files the program reads before its first scene: the sprite table
// (with the input's second part, after "\n--\n", as the drawings file beside it), the sound
// table as the engine and the sound player read it, the advertising configuration, the start-up
// settings, and the element lists the start-up check reads. None throws or crashes, and a text
// that is not a JSON object is always refused: the start-up scope keeps a fault for it.
#include <fstream>

#include "FuzzSupport.h"
#include "core/AudioManager_Script.h"
#include "core/StartupConfig.h"
#include "engine/audio/Audio.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Json.h"
#include "engine/render/SpriteArt.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/UiKit.h"
#include "services/ads/AdsConfig.h"

namespace {
void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::FreshDataFolder();
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  const std::string_view text = parts[0];
  auto doc = engine::ParseJson(text);
  const bool isObject = doc && doc->is_object();

  auto refused = [&](auto read, const char* name) {
    const auto file = dir / name;
    Write(file, text);
    engine::data::FaultScope scope;
    read(file);
    // A file that is not a JSON object never passes as read.
    if (!isObject) FUZZ_CHECK(scope.first().has_value());
    if (scope.first()) FUZZ_CHECK(!scope.first()->Sentence().empty());
  };

  if (parts.size() > 1) Write(dir / "sprite_art.json", parts[1]);
  refused([](const std::filesystem::path& f) { engine::SpriteCatalog().Load(f); }, "sprites.json");
  refused([](const std::filesystem::path& f) { engine::Audio::LoadBank(f); }, "sounds.json");
  engine::Audio::ForgetBank();
  refused([](const std::filesystem::path& f) { (void)AudioManager_Script::LoadSoundTable(f); },
          "table.json");
  refused([](const std::filesystem::path& f) { (void)ads::AdsConfig::Load(f); }, "ads.json");
  refused([](const std::filesystem::path& f) { (void)StartupConfig::Load(f); }, "startup.json");

  if (isObject) {
    engine::data::FaultScope scope;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
      if (engine::ui::Screen::IsElementList(it.key())) engine::ui::Screen::Check(*it);
      (void)engine::ArtBook::Parse(*it, it.key());
    }
  }
  return 0;
}

#include "engine/render/SpriteCatalog.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace engine {

SpriteCatalog& SpriteCatalog::Get() {
  static SpriteCatalog c;
  return c;
}

static engine::Color ParseHexColor(const std::string& s, engine::Color def) {
  if (s.size() != 7 && s.size() != 9) return def;
  if (s[0] != '#') return def;
  unsigned v = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    char ch = s[i];
    int d = (ch >= '0' && ch <= '9') ? ch - '0'
            : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
            : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                       : -1;
    if (d < 0) return def;
    v = v * 16 + d;
  }
  if (s.size() == 7) v = (v << 8) | 0xff;
  return engine::Color::FromRGBA8(v);
}

static bool IsShape(const std::string& s) {
  for (const char* known : {"rect", "circle", "roundrect", "triangle", "diamond", "ring"})
    if (s == known) return true;
  return false;
}

bool SpriteCatalog::Load(const std::filesystem::path& file) {
  auto text = ReadWholeFile(file);
  if (!text) {
    Log::Warning("sprite table not found: " + file.string());
    return false;
  }
  std::string err;
  auto doc = ParseJson(*text, &err);
  if (!doc || !doc->is_object()) {
    Log::Error("sprite table unreadable: " + file.string() + ": " + err);
    return false;
  }
  for (auto& [name, v] : doc->items()) {
    if (!v.is_object()) continue;
    SpriteInfo info;
    info.known = true;
    info.color = {1, 1, 1, 1};  // listed without a colour: white, not the placeholder's magenta
    if (v.contains("shape") && v["shape"].is_string()) {
      info.shape = v["shape"].get<std::string>();
      if (!IsShape(info.shape)) {
        Log::Warning("sprite \"" + name + "\": unknown shape \"" + info.shape + "\", drawn as rect");
        info.shape = "rect";
      }
    }
    if (v.contains("color") && v["color"].is_string()) {
      const std::string text = v["color"].get<std::string>();
      const engine::Color bad{-1, -1, -1, -1};
      const engine::Color c = ParseHexColor(text, bad);
      if (c == bad)
        Log::Warning("sprite \"" + name + "\": colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
      else
        info.color = c;
    }
    if (v.contains("label") && v["label"].is_string()) info.label = v["label"].get<std::string>();
    if (v.contains("size") && v["size"].is_array() && v["size"].size() == 2 &&
        v["size"][0].is_number() && v["size"][1].is_number())
      info.nativeSize = {v["size"][0].get<float>(), v["size"][1].get<float>()};
    sprites_[name] = info;
  }
  return true;
}

const SpriteInfo& SpriteCatalog::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? placeholder_ : it->second;
}

}  // namespace engine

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
  engine::Color c;
  return engine::ParseHexColor(s, &c) ? c : def;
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
  // The switch follows the table loaded last; a table without it draws its labels.
  drawLabels_ = !(doc->contains("_drawLabels") && (*doc)["_drawLabels"].is_boolean()) ||
                (*doc)["_drawLabels"].get<bool>();
  std::map<std::string, std::string> wanted;  // sprite -> drawing name, resolved after the art file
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
    if (v.contains("art")) {
      if (v["art"].is_string())
        wanted[name] = v["art"].get<std::string>();
      else
        info.art = ArtBook::Parse(v["art"], name);
    }
    sprites_[name] = info;
  }
  LoadArt(file.parent_path() / "sprite_art.json", wanted);
  return true;
}

// The drawings file: {"drawings": {name: drawing}, "sprites": {sprite: drawing name}}. Optional.
void SpriteCatalog::LoadArt(const std::filesystem::path& file,
                            std::map<std::string, std::string>& wanted) {
  ArtBook book;
  if (std::filesystem::exists(file)) {
    auto text = ReadWholeFile(file);
    std::string err;
    auto doc = text ? ParseJson(*text, &err) : std::nullopt;
    if (!doc || !doc->is_object()) {
      Log::Error("sprite drawings unreadable: " + file.string() + ": " + err);
    } else {
      if (doc->contains("drawings")) book.Load((*doc)["drawings"]);
      if (doc->contains("sprites") && (*doc)["sprites"].is_object())
        for (auto& [sprite, drawing] : (*doc)["sprites"].items())
          if (drawing.is_string() && !wanted.count(sprite)) wanted[sprite] = drawing.get<std::string>();
    }
  }
  for (auto& [sprite, drawing] : wanted) {
    auto it = sprites_.find(sprite);
    if (it == sprites_.end()) {
      Log::Warning("sprite drawings: \"" + sprite + "\" is not in the sprite table");
      continue;
    }
    if (auto art = book.Find(drawing))
      it->second.art = art;
    else
      Log::Warning("sprite \"" + sprite + "\": no drawing \"" + drawing + "\"");
  }
}

const SpriteInfo& SpriteCatalog::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? placeholder_ : it->second;
}

void SpriteCatalog::Add(const std::string& name, SpriteInfo info) {
  info.known = true;
  sprites_[name] = std::move(info);
}

}  // namespace engine

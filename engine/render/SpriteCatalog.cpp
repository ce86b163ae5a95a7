#include "engine/render/SpriteCatalog.h"

#include "engine/scene/DataValues.h"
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

// Members whose names start with "_" are notes and switches, not sprites.
static bool IsNote(const std::string& name) { return !name.empty() && name[0] == '_'; }

bool SpriteCatalog::Load(const std::filesystem::path& file) {
  // A table that cannot be read, or a value of the wrong kind in it, refuses the program's start
  // (engine::data::Fail): a run drawn with placeholders is no run to play.
  auto doc = data::LoadFile(file);
  if (!doc) return false;
  const Json& table = *doc;
  // The switch follows the table loaded last; a table without it draws its labels.
  drawLabels_ = data::Bool(table, "_drawLabels", true);
  std::map<std::string, std::string> wanted;  // sprite -> drawing name, resolved after the art file
  for (auto& [name, v] : table.items()) {
    if (IsNote(name) || !data::IsObject(v)) continue;
    SpriteInfo info;
    info.known = true;
    info.color = {1, 1, 1, 1};  // listed without a colour: white, not the placeholder's magenta
    info.shape = data::Str(v, "shape", "rect");
    if (!IsShape(info.shape)) {
      Log::Warning("sprite \"" + name + "\": unknown shape \"" + info.shape + "\", drawn as rect");
      info.shape = "rect";
    }
    if (data::Has(v, "color")) {
      const std::string text = data::Str(v, "color", "");
      const engine::Color bad{-1, -1, -1, -1};
      const engine::Color c = ParseHexColor(text, bad);
      if (c == bad)
        Log::Warning("sprite \"" + name + "\": colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
      else
        info.color = c;
    }
    info.label = data::Str(v, "label", "");
    info.nativeSize = data::V2(v, "size", info.nativeSize);
    if (const Json& art = data::Child(v, "art"); art.is_string())
      wanted[name] = art.get<std::string>();
    else if (!art.is_null())
      info.art = ArtBook::Parse(art, name);
    sprites_[name] = info;
  }
  data::Forget(file.string());
  LoadArt(file.parent_path() / "sprite_art.json", wanted);
  return true;
}

// The drawings file: {"drawings": {name: drawing}, "sprites": {sprite: drawing name}}. Optional.
void SpriteCatalog::LoadArt(const std::filesystem::path& file,
                            std::map<std::string, std::string>& wanted) {
  ArtBook book;
  if (std::filesystem::exists(file)) {
    if (auto doc = data::LoadFile(file)) {
      const Json& drawings = data::Child(*doc, "drawings");
      if (!drawings.is_null() && data::IsObject(drawings)) book.Load(drawings);
      const Json& sprites = data::Child(*doc, "sprites");
      if (!sprites.is_null() && data::IsObject(sprites))
        for (auto& [sprite, drawing] : sprites.items()) {
          if (!drawing.is_string()) {
            data::WrongKind(sprites, sprite.c_str(), "a drawing name");
            continue;
          }
          if (!wanted.count(sprite)) wanted[sprite] = drawing.get<std::string>();
        }
      data::Forget(file.string());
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

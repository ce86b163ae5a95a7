#pragma once
#include <filesystem>
#include <string>
#include <map>
#include <unordered_map>

#include "engine/render/SpriteArt.h"
#include "engine/scene/Math.h"

namespace engine {

// With no art in the project, each sprite name maps to a shape, a colour and a short label
// (data/sprites.json), and optionally to a drawing made of parts (an "art" field naming one from
// sprite_art.json beside it, or the art file's own sprite list). An unknown name is drawn as a
// visible placeholder carrying its name.
struct SpriteInfo {
  std::string shape = "rect";  // rect, circle, roundrect, triangle, diamond, ring
  engine::Color color{1, 0, 1, 1};
  std::string label;
  Vec2 nativeSize{100, 100};  // UI pixels for Image::SetNativeSize
  bool known = false;
  std::shared_ptr<const SpriteArt> art;  // drawn instead of the shape when set
};

class SpriteCatalog {
 public:
  static SpriteCatalog& Get();
  bool Load(const std::filesystem::path& file);
  const SpriteInfo& Find(const std::string& name) const;
  // Adds or replaces a sprite made while the game runs (a drawing recoloured for one figure).
  // Drawn images are kept per drawing, so a changed drawing wants a name of its own.
  void Add(const std::string& name, SpriteInfo info);
  size_t size() const { return sprites_.size(); }
  // Whether known sprites show their label (a table may turn labels into notes with
  // "_drawLabels": false; the table loaded last decides). Placeholders always show their name.
  bool drawLabels() const { return drawLabels_; }

 private:
  std::unordered_map<std::string, SpriteInfo> sprites_;
  SpriteInfo placeholder_;
  bool drawLabels_ = true;
  void LoadArt(const std::filesystem::path& file, std::map<std::string, std::string>& wanted);
};

}  // namespace engine

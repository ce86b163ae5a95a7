#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/scene/Math.h"

namespace engine {

// With no art in the project, each sprite name maps to a shape, a colour and a short label
// (data/sprites.json). An unknown name is drawn as a visible placeholder carrying its name.
struct SpriteInfo {
  std::string shape = "rect";  // rect, circle, roundrect, triangle, diamond, ring
  engine::Color color{1, 0, 1, 1};
  std::string label;
  Vec2 nativeSize{100, 100};  // UI pixels for Image::SetNativeSize
  bool known = false;
};

class SpriteCatalog {
 public:
  static SpriteCatalog& Get();
  bool Load(const std::filesystem::path& file);
  const SpriteInfo& Find(const std::string& name) const;
  size_t size() const { return sprites_.size(); }

 private:
  std::unordered_map<std::string, SpriteInfo> sprites_;
  SpriteInfo placeholder_;
};

}  // namespace engine

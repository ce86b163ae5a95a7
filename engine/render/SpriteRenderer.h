#pragma once
#include <string>

#include "engine/tween/Tintable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Draws a named sprite at its object's transform. `size` is the sprite's extent in world units
// before the transform's scale.
class SpriteRenderer : public Component, public Tintable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string spriteName, Vec2 sz = {1, 1}, int order = 0)
      : sprite(std::move(spriteName)), size(sz), sortingOrder(order) {}
  std::string sprite;
  engine::Color color{1, 1, 1, 1};
  Vec2 size{1, 1};
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
  std::string sortingLayer = "Default";

  engine::Color GetColor() const override { return color; }
  void SetColor(engine::Color c) override { color = c; }
};

// Groups a subtree so it sorts as one unit with the group's order.
class SortingGroup : public Component {
 public:
  SortingGroup() = default;
  explicit SortingGroup(int order) : sortingOrder(order) {}
  int sortingOrder = 0;
  std::string sortingLayer = "Default";
};

// Sorting layers from back to front.
int SortingLayerIndex(const std::string& layer);

}  // namespace engine

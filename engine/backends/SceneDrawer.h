#pragma once
#include <vector>

#include "engine/backends/DrawContext.h"
#include "engine/backends/Raster.h"
#include "engine/backends/TextCache.h"
#include "engine/backends/UiDrawer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Draws the current world into a raster the size of the Screen: the camera's background, the
// sprites in sorting order through Camera::main (with its shake), particle bursts, then every
// canvas on top.
class SceneDrawer {
 public:
  void Draw(Raster& raster);

  // This frame's texts, in drawing order.
  const std::vector<DrawnText>& drawnTexts() const { return drawn_; }
  const DrawnText* FindDrawnText(const Component* source) const;
  TextCache& texts() { return texts_; }
  ArtCache& art() { return art_; }
  // Drops every kept text and drawing image.
  void ReleaseKept();

  // Active sprites back to front: by sorting layer, then the order of their nearest sorting group
  // (or their own), then their own order inside the group, then creation.
  static void CollectSpritesInDrawOrder(std::vector<SpriteRenderer*>& out);
  // World units to raster pixels (y down) for the camera, shake included.
  static Affine WorldToScreen(int width, int height);

 private:
  void DrawWorld(DrawContext& ctx);
  void DrawParticles(DrawContext& ctx, const Affine& worldToScreen);

  TextCache texts_;
  ArtCache art_;
  UiDrawer ui_;
  std::vector<DrawnText> drawn_;
  std::vector<SpriteRenderer*> sprites_;
};

}  // namespace engine

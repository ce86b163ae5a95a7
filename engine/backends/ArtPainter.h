#pragma once
#include "engine/backends/Raster.h"
#include "engine/render/SpriteArt.h"

namespace engine {

// Draws a sprite's drawing: its parts mapped from the unit box to the sprite's `size` box and
// through `toScreen`, with the drawing's spin, coin turn and bob at `time` seconds.
class ArtPainter {
 public:
  static void Draw(Raster& raster, const SpriteArt& art, const ArtFrame& frame, Vec2 size,
                   const Affine& toScreen, const Color& base, float time);
};

}  // namespace engine

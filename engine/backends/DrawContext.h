#pragma once
#include <string>
#include <vector>

#include "engine/backends/ArtCache.h"
#include "engine/backends/Raster.h"
#include "engine/backends/ShapePainter.h"
#include "engine/backends/TextCache.h"
#include "engine/scene/Component.h"

namespace engine {

// A text drawn this frame, for tests that read what reached the screen: the layout (its glyph
// order) and where its box landed.
struct DrawnText {
  const TextImage* image = nullptr;
  PixelRect box;                      // the layout box on the raster, y down
  const Component* source = nullptr;  // the label, field, sprite or image it belongs to
};

// What the world and interface drawers share during one frame.
struct DrawContext {
  Raster& raster;
  TextCache& texts;
  std::vector<DrawnText>& drawn;
  ArtCache* art = nullptr;  // big still drawings kept as images; none: every drawing is filled
};

// Draws a cached text; `layoutToScreen` maps the layout's units (y down from its box's top-left)
// to raster pixels. Unscaled, unrotated texts land on whole pixels, so they stay sharp.
void DrawTextImage(DrawContext& ctx, const TextImage& text, const Affine& layoutToScreen, Rgba8 tint,
                   const Component* source);

// A sprite by name from the sprite table: its shape in its colour times `tint`, and its short
// label; an unknown name draws a magenta placeholder with a dark frame and the name itself.
// `size` is the local box (y up) that `toScreen` maps to the raster.
void DrawSpriteVisual(DrawContext& ctx, const std::string& sprite, Vec2 size, const Affine& toScreen,
                      const Color& tint, const FillSpec& fill, const Component* source);

// Component-wise product of two colours.
Color Multiply(const Color& a, const Color& b);

}  // namespace engine

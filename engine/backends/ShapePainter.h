#pragma once
#include <string>
#include <vector>

#include "engine/backends/Raster.h"
#include "engine/ui/UIElement.h"

namespace engine {

// How much of a shape is drawn (an image's fill method and amount).
struct FillSpec {
  Image::FillMethod method = Image::FillMethod::None;
  float amount = 1;
  bool clockwise = true;  // radial fills start at the top
};

// The sprite table's shapes, drawn into the local box [-w/2, w/2] x [-h/2, h/2] (y up) mapped to
// the raster by `toScreen`. Shapes: rect, circle, roundrect, triangle, diamond, ring; anything
// else draws as rect.
class ShapePainter {
 public:
  static void Draw(Raster& raster, const std::string& shape, Vec2 size, const Affine& toScreen,
                   Rgba8 color, const FillSpec& fill = {});
  // A frame of `thicknessPx` raster pixels just inside the box.
  static void DrawBorder(Raster& raster, Vec2 size, const Affine& toScreen, Rgba8 color,
                         float thicknessPx);
  // The convex outline of a shape (not ring) in local units, counter-clockwise.
  static std::vector<Vec2> Outline(const std::string& shape, Vec2 size, int circleSegments);
  static bool IsKnownShape(const std::string& shape);
};

}  // namespace engine

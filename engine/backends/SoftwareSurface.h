#pragma once
#include "engine/backends/Raster.h"
#include "engine/backends/SceneDrawer.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// A back end that draws frames into memory: the software surface for screenshots and tests,
// and the frame the window shows.
class DrawingBackend : public RenderBackend {
 public:
  const Raster& frame() const { return raster_; }
  SceneDrawer& drawer() { return drawer_; }
  void ReleaseKeptImages() override;

 protected:
  Raster raster_;
  SceneDrawer drawer_;
};

// Draws each frame at the Screen's size with no display at all; SaveScreenshot writes it out.
class SoftwareSurface : public DrawingBackend {
 public:
  // Sets the Screen to width x height.
  SoftwareSurface(int width, int height);
  void RenderFrame() override;
};

}  // namespace engine

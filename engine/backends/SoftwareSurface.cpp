#include "engine/backends/SoftwareSurface.h"

#include "engine/render/Screen.h"

namespace engine {

SoftwareSurface::SoftwareSurface(int width, int height) {
  Screen::SetResolution(width, height);
  raster_.Resize(Screen::width, Screen::height);
}

void SoftwareSurface::RenderFrame() {
  if (raster_.width() != Screen::width || raster_.height() != Screen::height)
    raster_.Resize(Screen::width, Screen::height);
  drawer_.Draw(raster_);
}

}  // namespace engine

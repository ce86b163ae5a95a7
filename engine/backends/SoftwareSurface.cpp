#include "engine/backends/SoftwareSurface.h"

#include "engine/render/Screen.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

SoftwareSurface::SoftwareSurface(int width, int height) {
  Screen::SetResolution(width, height);
  raster_.Resize(Screen::width, Screen::height);
}

void DrawingBackend::ReleaseKeptImages() {
  drawer_.ReleaseKept();
#if defined(__GLIBC__)
  // The images were many middling blocks; without this the freed heap stays counted as ours.
  malloc_trim(0);
#endif
}

void SoftwareSurface::RenderFrame() {
  if (raster_.width() != Screen::width || raster_.height() != Screen::height)
    raster_.Resize(Screen::width, Screen::height);
  drawer_.Draw(raster_);
}

}  // namespace engine

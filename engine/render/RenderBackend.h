#pragma once

namespace engine {

// Draws the current world. Implemented by the window and the software surface; none headless.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void RenderFrame() = 0;
  // Reads window events into Input; false when the window was closed.
  virtual bool PumpEvents() { return true; }
  // Lets go of the images kept from earlier frames (a scene change: the next scene draws others).
  virtual void ReleaseKeptImages() {}
};

}  // namespace engine

#pragma once
// The software surface of the tests that look at frames: it draws the frame a run of frames
// (Engine::RunFrames) ends on and every frame stepped one at a time, and leaves the frames before
// a run's last undrawn. What a test reads after a run is the frame it would have read had every
// frame been drawn; the frames no test can look at are not paid for.
#include "engine/backends/SoftwareSurface.h"
#include "engine/runtime/Engine.h"

namespace test_support {

class LookedAtSurface : public engine::SoftwareSurface {
 public:
  using engine::SoftwareSurface::SoftwareSurface;
  void RenderFrame() override {
    if (engine::Engine::framesLeftInRun() == 0) engine::SoftwareSurface::RenderFrame();
  }
};

}  // namespace test_support

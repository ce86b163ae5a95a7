#pragma once

namespace engine {

// The game's screen in pixels (the window's drawable area, or the headless surface). UI is laid
// out on a canvas of the reference size, scaled to match the screen's height.
struct Screen {
  static inline int width = 1280;
  static inline int height = 592;
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 592;
  static float aspect() { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
  static float canvasScale() { return height / kReferenceHeight; }
  static float canvasWidth() { return width / canvasScale(); }
  static float canvasHeight() { return kReferenceHeight; }
  static void SetResolution(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
  }
};

}  // namespace engine

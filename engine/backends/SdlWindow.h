#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/backends/SoftwareSurface.h"
#include "engine/input/Input.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;
union SDL_Event;

namespace engine {

// The players' window: landscape, resizable, the game letter-boxed to the reference aspect and
// drawn at the window's own pixel size. The mouse acts as a finger (pressed moves only) on
// pointer 0; each finger of a touch screen is a pointer of its own. Keys and typed text go to
// Input, closing the window ends the loop. Sound goes to the SDL audio device while the window is
// open, silently when there is none.
class SdlWindow : public DrawingBackend {
 public:
  // Null with the reason in `error` when no display can be opened.
  static std::unique_ptr<SdlWindow> Open(std::string* error);
  ~SdlWindow() override;

  void RenderFrame() override;
  bool PumpEvents() override;

  // A point in window coordinates to Screen pixels (origin bottom-left of the game's area).
  Vec2 WindowToScreen(float x, float y) const;
  // The game's area in the window's drawable pixels: x, y (from the top-left), width, height.
  struct Area {
    int x = 0, y = 0, w = 1, h = 1;
  };
  Area viewport() const { return viewport_; }
  uint32_t windowId() const;

 private:
  SdlWindow() = default;
  void UpdateViewport();
  void ReleaseAll();
  // A finger's pointer: the lowest free one at its down; -1 when all are taken.
  int FingerDown(int64_t finger);
  // Normalised window coordinates (0..1) to Screen pixels.
  Vec2 FingerToScreen(float x, float y) const;
  // PumpEvents' handling of one event of each kind.
  void OnKey(const SDL_KeyboardEvent& key, bool down);
  void OnMouse(const SDL_Event& e);
  void OnFinger(const SDL_TouchFingerEvent& touch, uint32_t type);

  SDL_Window* window_ = nullptr;
  SDL_Surface* frame_ = nullptr;  // the raster's pixels, seen as a surface
  SDL_Surface* lastTarget_ = nullptr;
  int lastTargetW_ = 0, lastTargetH_ = 0;
  Area viewport_;
  float pixelsPerPointX_ = 1, pixelsPerPointY_ = 1;
  bool pointerDown_ = false;
  bool textInput_ = false;
  bool ownsAudio_ = false;
  std::set<KeyCode> held_;
  std::map<int64_t, int> fingers_;    // finger id -> pointer
  std::map<int64_t, Vec2> fingerAt_;  // last screen position of each finger down
};

}  // namespace engine

/*
 * Owns the game's window, turning SDL events into queued input and copying each drawn frame to the
 * window's surface. UpdateViewport fits the reference aspect into that surface, and both pointer
 * conversion and the final copy depend on the resulting area. Held keys, the mouse button and
 * touching fingers are tracked so that they can be released when focus is lost.
 */
#include "engine/backends/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/backends/SdlAudio.h"
#include "engine/backends/SdlKeys.h"
#include "engine/platform/Log.h"
#include "engine/platform/OpenLink.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 148;
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(std::string* error) {
  // Lets the click that focuses the window reach the game as well.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Fingers come as touch events, each its own pointer; the mouse is not made into one.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // The game draws into its own raster, so the window only needs a surface to copy it to: no
  // renderer, which would load a (software) OpenGL stack several times the game's own size.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The size is in window points; with high DPI allowed the surface may hold more pixels, which
  // UpdateViewport measures.
  w->window_ = SDL_CreateWindow("Velkara", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(Screen::kReferenceWidth),
                                static_cast<int>(Screen::kReferenceHeight),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // Asking for the surface here makes a failure show at opening instead of at the first frame.
  if (!w->window_ || !SDL_GetWindowSurface(w->window_)) {
    if (error) *error = SDL_GetError();
    return nullptr;  // the destructor lets go of what was made
  }
  SDL_SetWindowMinimumSize(w->window_, kMinWidth, kMinHeight);
  // Text input is switched on only while a field has focus.
  SDL_StopTextInput();
  w->UpdateViewport();
  SetOpenLinkHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  // Sound is optional: without a device the window still opens, and ownsAudio_ stays false so the
  // destructor leaves the audio backend alone.
  if (auto audio = SdlAudio::Open()) {
    Audio::SetBackend(std::move(audio));
    w->ownsAudio_ = true;
  }
  return w;
}

SdlWindow::~SdlWindow() {
  if (ownsAudio_) Audio::SetBackend(nullptr);
  if (window_) SetOpenLinkHandler(nullptr);
  // frame_ borrows raster_'s pixels, so freeing the surface does not free them.
  if (frame_) SDL_FreeSurface(frame_);
  if (window_) SDL_DestroyWindow(window_);
  // Balances the init in Open, which creates the object only after that init has succeeded.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

void SdlWindow::UpdateViewport() {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  // The window's size is in points and the surface's in pixels; their ratio, kept per axis,
  // converts pointer positions later.
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_Surface* target = SDL_GetWindowSurface(window_)) {
    dw = target->w;
    dh = target->h;
  } else {
    dw = ww;
    dh = wh;
  }
  // At least one pixel each way keeps the aspect division valid.
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  pixelsPerPointX_ = ww > 0 ? static_cast<float>(dw) / ww : 1;
  pixelsPerPointY_ = wh > 0 ? static_cast<float>(dh) / wh : 1;
  const float aspect = Screen::kReferenceWidth / Screen::kReferenceHeight;
  Area a;
  // A surface wider than the reference gets bars at the sides, otherwise above and below. With an
  // aspect of 2, a 1000 x 400 surface would give an 800 x 400 area at x = 100.
  if (static_cast<float>(dw) / dh > aspect) {
    a.h = dh;
    a.w = std::max(1, static_cast<int>(std::lround(dh * aspect)));
  } else {
    a.w = dw;
    a.h = std::max(1, static_cast<int>(std::lround(dw / aspect)));
  }
  a.x = (dw - a.w) / 2;
  a.y = (dh - a.h) / 2;
  viewport_ = a;
  // The game is told the size of the letter-boxed area, not of the whole surface.
  Screen::SetResolution(a.w, a.h);
}

// Points to pixels, then relative to the viewport with y turned upwards. With one pixel per point
// and an 800 x 400 viewport at (100, 0), window point (150, 30) becomes (50, 370). Positions over
// the bars are not clamped and fall outside the viewport.
Vec2 SdlWindow::WindowToScreen(float x, float y) const {
  const float px = x * pixelsPerPointX_ - viewport_.x;
  const float py = y * pixelsPerPointY_ - viewport_.y;
  return {px, viewport_.h - py};
}

// Once focus is gone the matching release events may not arrive, so each held key and pointer is
// released here; otherwise the game would see them as still pressed.
void SdlWindow::ReleaseAll() {
  for (KeyCode k : held_) Input::QueueKey(k, false);
  held_.clear();
  if (pointerDown_) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Input::QueuePointer(PointerPhase::Up, WindowToScreen(static_cast<float>(x), static_cast<float>(y)));
    pointerDown_ = false;
  }
  // No event supplies a position here, so each finger is lifted where it was last seen.
  for (const auto& [finger, pointer] : fingers_)
    Input::QueuePointer(PointerPhase::Up, fingerAt_[finger], pointer);
  fingers_.clear();
  fingerAt_.clear();
}

// Returns the finger's existing pointer, or claims the lowest free one: with the mouse button
// down, the first finger gets pointer 1. The result is -1 when none is free.
int SdlWindow::FingerDown(int64_t finger) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  for (int p = 0; p < Input::kMaxPointers; ++p) {
    bool taken = p == 0 && pointerDown_;  // the mouse holds pointer 0
    for (const auto& [id, used] : fingers_) taken = taken || used == p;
    if (taken) continue;
    fingers_[finger] = p;
    return p;
  }
  return -1;
}

// SDL gives touch positions as fractions of the window, so they become window points before the
// shared conversion.
Vec2 SdlWindow::FingerToScreen(float x, float y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return WindowToScreen(x * static_cast<float>(ww), y * static_cast<float>(wh));
}

void SdlWindow::OnKey(const SDL_KeyboardEvent& key, bool down) {
  // Auto-repeat is dropped, so a held key queues a single press.
  if (key.repeat) return;
  const KeyCode k = KeyFromSdl(key.keysym.sym, key.keysym.scancode);
  if (k == KeyCode::None) return;
  if (down)
    held_.insert(k);
  else
    held_.erase(k);
  Input::QueueKey(k, down);
}

// The left button as pointer 0. The mouse SDL makes of a finger is left out: the finger itself
// comes as a touch event.
void SdlWindow::OnMouse(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return;
      pointerDown_ = true;
      Input::QueuePointer(PointerPhase::Down, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return;
    case SDL_MOUSEMOTION:
      // Moves are queued only while the button is down; hovering is not reported.
      if (pointerDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        Input::QueuePointer(PointerPhase::Move, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return;
    case SDL_MOUSEBUTTONUP:
      // Without a recorded press there is nothing to release, as when ReleaseAll has already
      // queued the Up after a focus loss.
      if (e.button.button != SDL_BUTTON_LEFT || !pointerDown_ || e.button.which == SDL_TOUCH_MOUSEID)
        return;
      pointerDown_ = false;
      Input::QueuePointer(PointerPhase::Up, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return;
    default:
      return;
  }
}

void SdlWindow::OnFinger(const SDL_TouchFingerEvent& touch, uint32_t type) {
  // Touches that SDL makes from the mouse are skipped, since OnMouse already handles the button.
  if (touch.touchId == SDL_MOUSE_TOUCHID) return;
  if (touch.windowID != 0 && touch.windowID != SDL_GetWindowID(window_)) return;
  const int64_t finger = touch.fingerId;
  const Vec2 at = FingerToScreen(touch.x, touch.y);
  if (type == SDL_FINGERDOWN) {
    const int pointer = FingerDown(finger);
    if (pointer < 0) return;  // more fingers than pointers: the extra ones are not seen
    fingerAt_[finger] = at;
    Input::QueuePointer(PointerPhase::Down, at, pointer);
    return;
  }
  auto it = fingers_.find(finger);
  // Untracked fingers are those that found no free pointer or were already lifted by ReleaseAll.
  if (it == fingers_.end()) return;
  const int pointer = it->second;
  if (type == SDL_FINGERMOTION) {
    fingerAt_[finger] = at;
    Input::QueuePointer(PointerPhase::Move, at, pointer);
  } else {
    // Erasing frees the pointer number for the next finger; the number was copied above because
    // the iterator is invalid from here on.
    fingers_.erase(it);
    fingerAt_.erase(finger);
    Input::QueuePointer(PointerPhase::Up, at, pointer);
  }
}

bool SdlWindow::PumpEvents() {
  // SDL's text input is switched only when the game's text focus changes, so a change made between
  // calls takes effect at the next one.
  const bool wantText = Input::textFocus();
  if (wantText != textInput_) {
    if (wantText)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    textInput_ = wantText;
  }
  // A quit or close does not stop the loop: the remaining events are still handled before false is
  // returned.
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateViewport();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        OnKey(e.key, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        Input::QueueText(e.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONUP:
        OnMouse(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        OnFinger(e.tfinger, e.type);
        break;
      default:
        break;
    }
  }
  return open;
}

void SdlWindow::RenderFrame() {
  // The raster follows the viewport lazily, so several size events between two frames cost one
  // resize.
  if (raster_.width() != viewport_.w || raster_.height() != viewport_.h) raster_.Resize(viewport_.w, viewport_.h);
  drawer_.Draw(raster_);
  // The window's surface is remade by SDL after a resize; asked for each frame.
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  // frame_ wraps the raster's memory without owning it, so it is remade whenever that memory or
  // its size changes; an old wrapper could read freed pixels.
  if (!frame_ || frame_->pixels != raster_.data() || frame_->w != raster_.width() ||
      frame_->h != raster_.height()) {
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = SDL_CreateRGBSurfaceWithFormatFrom(raster_.data(), raster_.width(), raster_.height(), 32,
                                                raster_.width() * 4, SDL_PIXELFORMAT_RGBA32);
    // Copied as it is, as a texture would be, not blended over the last frame.
    if (frame_) SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
  }
  // The copy below touches only the viewport, so the bars keep their black until the surface
  // itself is replaced or resized.
  if (target != lastTarget_ || target->w != lastTargetW_ || target->h != lastTargetH_) {
    // Bars around the letter-boxed game, drawn once per surface.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    lastTarget_ = target;
    lastTargetW_ = target->w;
    lastTargetH_ = target->h;
  }
  // Raster and viewport have the same size here, so pixels are copied one to one without scaling.
  if (frame_) {
    SDL_Rect dst{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_BlitSurface(frame_, nullptr, target, &dst);
  }
  SDL_UpdateWindowSurface(window_);
}

}  // namespace engine

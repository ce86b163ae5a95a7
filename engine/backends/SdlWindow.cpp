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
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow("Velkara", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(Screen::kReferenceWidth),
                                static_cast<int>(Screen::kReferenceHeight),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (w->window_) {
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->window_ || !w->renderer_) {
    if (error) *error = SDL_GetError();
    return nullptr;  // the destructor lets go of what was made
  }
  SDL_SetWindowMinimumSize(w->window_, kMinWidth, kMinHeight);
  // Text input is switched on only while a field has focus.
  SDL_StopTextInput();
  w->UpdateViewport();
  SetOpenLinkHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  if (auto audio = SdlAudio::Open()) {
    Audio::SetBackend(std::move(audio));
    w->ownsAudio_ = true;
  }
  return w;
}

SdlWindow::~SdlWindow() {
  if (ownsAudio_) Audio::SetBackend(nullptr);
  if (window_) SetOpenLinkHandler(nullptr);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

void SdlWindow::UpdateViewport() {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  pixelsPerPointX_ = ww > 0 ? static_cast<float>(dw) / ww : 1;
  pixelsPerPointY_ = wh > 0 ? static_cast<float>(dh) / wh : 1;
  const float aspect = Screen::kReferenceWidth / Screen::kReferenceHeight;
  Area a;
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
  Screen::SetResolution(a.w, a.h);
}

Vec2 SdlWindow::WindowToScreen(float x, float y) const {
  const float px = x * pixelsPerPointX_ - viewport_.x;
  const float py = y * pixelsPerPointY_ - viewport_.y;
  return {px, viewport_.h - py};
}

void SdlWindow::ReleaseAll() {
  for (KeyCode k : held_) Input::QueueKey(k, false);
  held_.clear();
  if (pointerDown_) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Input::QueuePointer(PointerPhase::Up, WindowToScreen(static_cast<float>(x), static_cast<float>(y)));
    pointerDown_ = false;
  }
}

bool SdlWindow::PumpEvents() {
  const bool wantText = Input::textFocus();
  if (wantText != textInput_) {
    if (wantText)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    textInput_ = wantText;
  }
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
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        const KeyCode k = KeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        if (k == KeyCode::None) break;
        const bool down = e.type == SDL_KEYDOWN;
        if (down)
          held_.insert(k);
        else
          held_.erase(k);
        Input::QueueKey(k, down);
        break;
      }
      case SDL_TEXTINPUT:
        Input::QueueText(e.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        pointerDown_ = true;
        Input::QueuePointer(PointerPhase::Down, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (pointerDown_)
          Input::QueuePointer(PointerPhase::Move, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
        pointerDown_ = false;
        Input::QueuePointer(PointerPhase::Up, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      default:
        break;
    }
  }
  return open;
}

void SdlWindow::RenderFrame() {
  if (raster_.width() != viewport_.w || raster_.height() != viewport_.h) raster_.Resize(viewport_.w, viewport_.h);
  drawer_.Draw(raster_);
  if (!texture_ || textureW_ != viewport_.w || textureH_ != viewport_.h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 viewport_.w, viewport_.h);
    textureW_ = viewport_.w;
    textureH_ = viewport_.h;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) {
    SDL_UpdateTexture(texture_, nullptr, raster_.data(), raster_.width() * 4);
    const SDL_Rect dst{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace engine

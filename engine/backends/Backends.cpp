/*
 * Chooses where frames go at startup and sets Application::isHeadless to match on each path. A
 * screenshot request is looked at first, then the headless flag, then the window; a null result
 * means that nothing is rendered. SaveScreenshot later reads back the frame of whichever backend
 * was made.
 */
#include "engine/backends/Backends.h"

#include <cstdlib>

#include "engine/backends/SdlWindow.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/loop/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// A variable that is set but empty counts as missing.
bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

std::unique_ptr<RenderBackend> CreateBackends(const CommandLine& cmd) {
  // Tested before the headless flag, so asking for both still yields a surface to draw on.
  if (!cmd.screenshot.empty()) {
    Application::isHeadless = true;
    return std::make_unique<SoftwareSurface>(static_cast<int>(Screen::kReferenceWidth),
                                             static_cast<int>(Screen::kReferenceHeight));
  }
  if (cmd.engine.headless) {
    Application::isHeadless = true;
    return nullptr;
  }
  std::string why;
  std::unique_ptr<SdlWindow> window;
  // Without a display SDL would fall back to taking over the console; run headless instead.
  if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY") && !HasEnv("SDL_VIDEODRIVER"))
    why = "no DISPLAY or WAYLAND_DISPLAY";
  else
    window = SdlWindow::Open(&why);
  if (!window) {
    Log::Info("No window (" + why + "): running headless.");
    Application::isHeadless = true;
    return nullptr;
  }
  Application::isHeadless = false;
  return window;
}

bool SaveScreenshot(RenderBackend* r, const std::string& file) {
  // The cast gives null for a null renderer as well as for one that keeps no frame.
  auto* d = dynamic_cast<DrawingBackend*>(r);
  if (!d || d->frame().width() <= 0) {
    Log::Error("Screenshot not written (no drawn frame; it needs --screenshot or the window): " + file);
    return false;
  }
  auto png = EncodePng(d->frame().ToImage());
  std::string err;
  if (!png || !WriteFileAtomic(file, *png, &err)) {
    // `err` stays empty when the encoding failed, since the write was then never tried.
    Log::Error("Screenshot not written: " + file + (err.empty() ? "" : ": " + err));
    return false;
  }
  Log::Info("Screenshot written: " + file);
  return true;
}

}  // namespace engine

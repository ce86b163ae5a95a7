#pragma once
#include <memory>
#include <string>

#include "engine/runtime/CommandLine.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The renderer the command line asks for: the software surface when a screenshot is wanted
// (no display needed), none for other headless runs, otherwise a window, which also opens the
// sound device. With no display to open a window on, one log line and a headless run.
std::unique_ptr<RenderBackend> CreateBackends(const CommandLine& cmd);
// Writes the software surface's (or the window's) last frame to a PNG file; false, with a log
// line, when there is no drawn frame or the file cannot be written.
bool SaveScreenshot(RenderBackend* r, const std::string& file);

}  // namespace engine

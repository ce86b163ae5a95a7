#pragma once
#include <memory>
#include <string>

#include "engine/loop/CommandLine.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The renderer the command line asks for: a window where there is a display (and no --headless),
// a software surface for screenshots, or none. Sets up the sound output to match.
std::unique_ptr<RenderBackend> CreateBackends(const CommandLine& cmd);
// Writes the software surface (or the window's frame) to a PNG file.
bool SaveScreenshot(RenderBackend* r, const std::string& file);

}  // namespace engine

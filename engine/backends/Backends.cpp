#include "engine/backends/Backends.h"

#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<RenderBackend> CreateBackends(const CommandLine&) { return nullptr; }

bool SaveScreenshot(RenderBackend*, const std::string& file) {
  Log::Error("screenshots need the software surface: " + file);
  return false;
}

}  // namespace engine

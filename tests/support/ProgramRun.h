#pragma once

// The game's own program, run from a test: where the build put it, and one run of it to its end
// with its output captured.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// <build>/app/velkara, beside the test programs' folder; empty when it cannot be worked out.
std::filesystem::path ProgramPath();

struct ProgramRun {
  bool exited = false;  // false: ended by a signal
  int code = -1;        // the exit status when it exited
  std::string output;   // stdout and stderr together
};

// Runs the program with `args` and waits for it; stdout and stderr go to `out`, opened before
// `inChild` runs in the child (environment, resource limits) and the program starts.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::filesystem::path& out,
                      const std::function<void()>& inChild = {});

}  // namespace test_support

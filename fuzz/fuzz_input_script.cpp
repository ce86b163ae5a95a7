// Any text as an input script: bad lines are skipped, every event kept is well formed, and
// playing the script into the input queue never fails.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/input/Input.h"
#include "engine/runtime/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::FreshDataFolder(), true);
  (void)quiet;
  engine::InputScript script;
  script.Parse(fuzz::AsText(data, size));
  int last = -1;
  for (const auto& e : script.events()) {
    FUZZ_CHECK(e.frame >= 0 && e.frame <= engine::InputScript::kMaxFrame + 1);
    FUZZ_CHECK(e.pointer >= 0 && e.pointer < engine::Input::kMaxPointers);
    FUZZ_CHECK(std::isfinite(e.x) && std::isfinite(e.y));
    last = std::max(last, e.frame);
  }
  engine::Input::Reset();
  // Frames of the first events only: a script may name frame ten million.
  int played = 0;
  for (const auto& e : script.events()) {
    if (++played > 64) break;
    script.Apply(e.frame);
  }
  engine::Input::Reset();
  return 0;
}

#pragma once
// What the builders ask of the screens they build, for a check that every name a builder binds,
// clicks or needs is an element of its screen. Nothing is reported unless a watcher is set.
#include <functional>
#include <string>

namespace engine::ui::bindings {

struct Missed {
  std::string screen;   // the screen's list, as its builder named it (data/<relative>)
  std::string name;     // the name asked for
  std::string as;       // "button" (a click handler) or "element" (a field or a lookup)
  std::string builder;  // the scene being built when it was asked, or the one running
};

struct Watcher {
  std::function<void(const Missed&)> missed;
  std::function<void(const std::string& screen)> built;  // each screen list built
};

// Replaces the watcher; an empty one stops watching.
void Watch(Watcher watcher);

}  // namespace engine::ui::bindings

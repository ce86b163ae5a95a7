#pragma once
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Scenes are builder functions registered by name. A load takes effect at the end of the frame:
// everything not kept across loads is destroyed, then the builder runs.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  static std::vector<std::string> Names();

  static void LoadScene(const std::string& name);
  // A load that carries a value from this scene to the next (the run's result to the results
  // scene). The new scene takes it with TakeHandOver while it is built or starts.
  template <class T>
  static void LoadScene(const std::string& name, T handOver) {
    SetNextHandOver(std::any(std::move(handOver)));
    LoadScene(name);
  }
  // The value the next load carries (an empty one carries nothing).
  static void SetNextHandOver(std::any handOver);
  // The value the active scene's load carried, once: later calls, and other types, find nothing.
  template <class T>
  static std::optional<T> TakeHandOver() {
    std::any& v = CurrentHandOver();
    if (T* p = std::any_cast<T>(&v)) {
      std::optional<T> out(std::move(*p));
      v.reset();
      return out;
    }
    return std::nullopt;
  }
  static void ReloadScene() { LoadScene(activeSceneName()); }
  static const std::string& activeSceneName();
  static bool HasPendingLoad();
  static std::function<void(const std::string&)> sceneLoaded;

  // Frame loop: performs a requested load. Returns true when a scene was loaded.
  static bool ProcessPendingLoad();
  // Loads at once (start of the program and tests).
  static bool LoadSceneNow(const std::string& name);
  static void Reset();  // forget the active scene, any pending load and hand-over (registry stays)

  // A scene whose build reports a fault (a data file it reads cannot be read or fails its checks)
  // does not start: what it built is removed and `buildFailed` builds in its place (the error
  // screen). Only the first fault of a build is kept; outside a build a fault changes nothing.
  static void FailBuild(const std::string& sentence);
  static bool building();
  // Counts the builds, so what is kept for one build is known to be stale in the next.
  static int buildNumber();
  // Why the active scene did not start; empty when it did.
  static const std::string& failure();
  static std::function<void(const std::string& scene, const std::string& sentence)> buildFailed;

 private:
  static std::any& CurrentHandOver();
};

}  // namespace engine

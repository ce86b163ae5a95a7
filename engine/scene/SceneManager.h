#pragma once
#include <functional>
#include <map>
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
  static void ReloadScene() { LoadScene(activeSceneName()); }
  static const std::string& activeSceneName();
  static bool HasPendingLoad();
  static std::function<void(const std::string&)> sceneLoaded;

  // Frame loop: performs a requested load. Returns true when a scene was loaded.
  static bool ProcessPendingLoad();
  // Loads at once (start of the program and tests).
  static bool LoadSceneNow(const std::string& name);
  static void Reset();  // forget the active scene and any pending load (registry stays)
};

}  // namespace engine

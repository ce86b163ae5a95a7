#include "engine/scene/SceneManager.h"

#include "engine/platform/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
struct State {
  std::map<std::string, SceneManager::Builder> registry;
  std::string active;
  std::string pending;
  bool hasPending = false;
  std::any nextHandOver;  // carried by the next load
  std::any handOver;      // carried by the active scene's load, until taken
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::function<void(const std::string&)> SceneManager::sceneLoaded;

void SceneManager::Register(const std::string& name, Builder builder) {
  S().registry[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return S().registry.count(name) > 0; }

std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : S().registry) out.push_back(k);
  return out;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("LoadScene: no scene named \"" + name + "\"");
    S().nextHandOver.reset();  // never ride on a later, unrelated load
    return;
  }
  S().pending = name;
  S().hasPending = true;
}

void SceneManager::SetNextHandOver(std::any handOver) { S().nextHandOver = std::move(handOver); }

std::any& SceneManager::CurrentHandOver() { return S().handOver; }

const std::string& SceneManager::activeSceneName() { return S().active; }
bool SceneManager::HasPendingLoad() { return S().hasPending; }

bool SceneManager::ProcessPendingLoad() {
  if (!S().hasPending) return false;
  S().hasPending = false;
  return LoadSceneNow(S().pending);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  auto it = S().registry.find(name);
  if (it == S().registry.end()) {
    Log::Error("LoadScene: no scene named \"" + name + "\"");
    return false;
  }
  World& w = World::Get();
  w.DestroyScene();
  S().active = name;
  S().handOver = std::move(S().nextHandOver);
  S().nextHandOver.reset();
  Log::Debug("Scene loaded: " + name);
  w.BeginBuild();
  it->second();
  w.EndBuild();
  if (sceneLoaded) sceneLoaded(name);
  return true;
}

void SceneManager::Reset() {
  S().active.clear();
  S().pending.clear();
  S().hasPending = false;
  S().nextHandOver.reset();
  S().handOver.reset();
}

}  // namespace engine

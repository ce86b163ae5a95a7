/*
 * Switches the game from one registered scene to another and refuses a scene whose build reports a
 * fault. LoadScene only records a request; ProcessPendingLoad later hands it to LoadSceneNow,
 * which destroys the old scene, runs the builder and then announces either success or failure. All
 * of this shares one program-wide state, where FailBuild leaves the fault that LoadSceneNow checks
 * once the build ends.
 */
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
  bool building = false;
  // Counts failed builds too, and Reset leaves it alone.
  int buildNumber = 0;
  std::string buildFault;  // the first fault of the build under way
  std::string failure;     // why the active scene did not start
};
State& S() {
  // Made on first use, so scenes can be registered during static initialisation.
  static State s;
  return s;
}
}  // namespace

std::function<void(const std::string&)> SceneManager::sceneLoaded;
std::function<void(const std::string&, const std::string&)> SceneManager::buildFailed;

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
  // A second request before the next ProcessPendingLoad replaces the first.
  S().pending = name;
  S().hasPending = true;
}

void SceneManager::SetNextHandOver(std::any handOver) { S().nextHandOver = std::move(handOver); }

std::any& SceneManager::CurrentHandOver() { return S().handOver; }

const std::string& SceneManager::activeSceneName() { return S().active; }
bool SceneManager::HasPendingLoad() { return S().hasPending; }

bool SceneManager::ProcessPendingLoad() {
  if (!S().hasPending) return false;
  // Cleared before loading, so a request made during the build stays pending for the next call.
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
  // Moved before the builder runs, so the builder can already read it through CurrentHandOver.
  S().handOver = std::move(S().nextHandOver);
  S().nextHandOver.reset();
  Log::Debug("Scene loaded: " + name);
  S().failure.clear();
  S().buildFault.clear();
  S().building = true;
  ++S().buildNumber;
  w.BeginBuild();
  it->second();
  // Still inside the building window: faults raised while EndBuild runs also refuse the scene.
  w.EndBuild();
  S().building = false;
  if (!S().buildFault.empty()) {
    // Half a scene would play on defaults nobody chose: nothing of it stays.
    S().failure = std::move(S().buildFault);
    S().buildFault.clear();
    Log::Error("Scene \"" + name + "\" not started: " + S().failure);
    w.DestroyScene();
    if (buildFailed) {
      // The handler gets a build of its own in the emptied world. building() is already false
      // here, so FailBuild ignores faults it reports.
      w.BeginBuild();
      buildFailed(name, S().failure);
      w.EndBuild();
    }
    return false;
  }
  if (sceneLoaded) sceneLoaded(name);
  return true;
}

void SceneManager::FailBuild(const std::string& sentence) {
  // Later faults are dropped, as are those reported outside a build.
  if (S().building && S().buildFault.empty()) S().buildFault = sentence;
}

bool SceneManager::building() { return S().building; }
int SceneManager::buildNumber() { return S().buildNumber; }
const std::string& SceneManager::failure() { return S().failure; }

// Registered scenes and both callbacks survive, and the world is not touched.
void SceneManager::Reset() {
  S().active.clear();
  S().pending.clear();
  S().hasPending = false;
  S().nextHandOver.reset();
  S().handOver.reset();
  S().building = false;
  S().buildFault.clear();
  S().failure.clear();
}

}  // namespace engine

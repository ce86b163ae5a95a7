#include "app/GameScenes.h"

#include "core/ProfilePic_Script.h"
#include "core/StartupScenes.h"
#include "engine/scene/SceneManager.h"
#include "events/EventsScenes.h"
#include "leaderboards/LeaderboardsScenes.h"
#include "menu/MenuScenes.h"
#include "run/RunScenes.h"

void RegisterGameScenes() {
  engine::SceneManager::Register("Empty", [] {});
  ProfilePic_Script::RegisterUiKind();
  RegisterStartupScenes();
  RegisterEventsScenes();
  RegisterMenuScenes();
  RegisterRunScenes();
  RegisterLeaderboardsScenes();
}

std::string FirstSceneName() {
  return kStartingSceneName;
}

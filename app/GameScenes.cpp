/*
 * Fills the scene manager's list of names, one call per area of the game, and supplies the default
 * first scene. Registration has to come before any load: main looks the chosen name up with
 * IsRegistered and gives up when it is absent. Only then does it call LoadSceneNow.
 */
#include "app/GameScenes.h"

#include "controlpanel/ControlPanelScenes.h"
#include "characters/CharactersScenes.h"
#include "core/ProfilePic_Script.h"
#include "core/StartupScenes.h"
#include "engine/scene/SceneManager.h"
#include "events/EventsScenes.h"
#include "eventsscene/EventsSceneScenes.h"
#include "goalfestival/GoalfestivalScenes.h"
#include "leaderboards/LeaderboardsScenes.h"
#include "mailbox/MailboxScenes.h"
#include "matchmaking/MatchmakingScenes.h"
#include "teammatch/TeammatchScenes.h"
#include "menu/MenuScenes.h"
#include "profiles/ProfilesScenes.h"
#include "plantedkick/PlantedkickScenes.h"
#include "run/RunScenes.h"
#include "shop/ShopScenes.h"
#include "team/TeamScenes.h"

void RegisterGameScenes() {
  // The builder does nothing, so this scene adds no objects of its own.
  engine::SceneManager::Register("Empty", [] {});
  ProfilePic_Script::RegisterUiKind();
  RegisterStartupScenes();
  RegisterEventsScenes();
  RegisterEventsSceneScenes();
  RegisterMenuScenes();
  RegisterRunScenes();
  RegisterControlPanelScenes();
  RegisterCharactersScenes();
  RegisterLeaderboardsScenes();
  RegisterTeamScenes();
  RegisterProfilesScenes();
  RegisterMailboxScenes();
  RegisterPlantedkickScenes();
  RegisterShopScenes();
  RegisterGoalfestivalScenes();
  RegisterMatchmakingScenes();
  RegisterTeammatchScenes();
}

// main uses this only when no scene was asked for.
std::string FirstSceneName() {
  return kStartingSceneName;
}

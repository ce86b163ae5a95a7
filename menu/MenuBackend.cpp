#include "menu/MenuBackend.h"

#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "services/backend/BackendClient.h"

using engine::Log;

namespace menu_backend {

bool LoggedIn() {
  backend::BackendClient* client = backend::CurrentClient();
  return client && client->IsClientLoggedIn();
}

bool ConnectionExists() {
  return PlayFab_Login_Script::instance != nullptr;
}

bool Saving() {
  PlayFab_Login_Script* connection = PlayFab_Login_Script::instance;
  return connection && connection->saving;
}

void SetSaving(bool on) {
  if (PlayFab_Login_Script* connection = PlayFab_Login_Script::instance) connection->saving = on;
}

void SaveDataOnCloud() {
  SaveSystem::SaveDataOnCloud();
  // An upload stopped at one of its guards never clears the flag; the circle then waits its
  // time out instead of closing early.
}

void UpdateAchievements() {
  if (PlayFab_Login_Script* connection = PlayFab_Login_Script::instance)
    connection->UpdateAchievements();
}

void CheckBanLift() {
  if (PlayFab_Login_Script* connection = PlayFab_Login_Script::instance)
    connection->CheckBanLift();
  else
    Log::Info("No backend connection: the ban lift waits");
}

void UpdateDisplayname() {
  if (PlayFab_Login_Script* connection = PlayFab_Login_Script::instance)
    connection->UpdateDisplayname();
}

}  // namespace menu_backend

#include "menu/MenuBackend.h"

#include "core/PlayFab_Login_Script.h"
#include "engine/platform/Log.h"
#include "services/backend/BackendClient.h"

using engine::Log;

namespace menu_backend {

namespace {
// Until the connection carries its uploads, the menu keeps the upload flag itself.
bool savingFlag = false;
}  // namespace

bool LoggedIn() {
  backend::BackendClient* client = backend::CurrentClient();
  return client && client->IsClientLoggedIn();
}

bool ConnectionExists() {
  return PlayFab_Login_Script::instance != nullptr;
}

bool Saving() {
  return ConnectionExists() && savingFlag;
}

void SetSaving(bool on) {
  if (ConnectionExists()) savingFlag = on;
}

void SaveDataOnCloud() {
  Log::Info("Cloud upload is not available in this build");
  SetSaving(false);
}

void UpdateAchievements() {
  Log::Info("Achievements upload is not available in this build");
}

void CheckBanLift() {
  Log::Info("Ban lift check is not available in this build");
}

void UpdateDisplayname() {
  Log::Info("Display name upload is not available in this build");
}

}  // namespace menu_backend

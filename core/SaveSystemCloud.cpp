// The cloud half of the save store: the upload of the player record as the user data "SaveFile"
// and the download that looks for a save of another installation. The payload and the
// comparison of save ids are in SaveSystem.cpp.
#include "core/GameTimer_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "services/backend/BackendClient.h"

using engine::Log;

namespace {

bool CloudLoggedIn() {
  backend::BackendClient* client = backend::CurrentClient();
  return client && client->IsClientLoggedIn();
}

void SetSaving(bool on) {
  if (PlayFab_Login_Script* connection = PlayFab_Login_Script::instance) connection->saving = on;
}

}  // namespace

void SaveSystem::SaveDataOnCloud() {
  if (!CloudLoggedIn()) {
    Log::Info("PlayFab: Not logged in...");
    return;
  }
  if (!InternetCheck()) {
    Log::Info("no internet, cannot save public data on cloud.");
    return;
  }
  if (!saveData) {
    Log::Warning("null game data");
    saveData = std::make_shared<GameData>();
  }
  if (!saveData->cloudFileOverwritePermit) {
    Log::Info("cloud saving not permitted");
    return;
  }
  if (!temporaryGameData) {
    Log::Warning("no game data to upload");
    return;
  }
  // Serialised now: changes made while the upload travels wait for the next one.
  std::string payload = BuildCloudPayload(*temporaryGameData);
  SetSaving(true);
  backend::CurrentClient()->UpdateUserData({{"SaveFile", std::move(payload)}}, std::nullopt,
                                           OnDataSavedSuccessfull, OnDataSavedError);
}

void SaveSystem::OnDataSavedSuccessfull(const backend::UpdateUserDataResult&) {
  Log::Info("CLOUD SAVE SUCCESSFUL");
  if (!saveData) saveData = std::make_shared<GameData>();
  saveData->cloudSaveComplete = true;
  if (GameTimer_Script* timer = GameTimer_Script::instance)
    timer->savingTimer = GameTimer_Script::cloudSaveCooldown;
  SetSaving(false);
  if (engine::SceneManager::activeSceneName() == "MainMenu_Scene") SaveTheGame();
}

void SaveSystem::OnDataSavedError(const backend::BackendError& error) {
  SetSaving(false);
  if (!saveData) saveData = std::make_shared<GameData>();
  saveData->cloudSaveComplete = true;
  // The flag holds uploads back until the cool-down clears it. A counter already run out would
  // never clear it, and every later upload of this launch would be refused; it starts again.
  if (GameTimer_Script* timer = GameTimer_Script::instance; timer && timer->savingTimer <= 0)
    timer->savingTimer = GameTimer_Script::cloudSaveCooldown;
  Log::Warning("PlayFab: Save GameData Error => " + error.errorMessage);
}

void SaveSystem::LoadDataFromCloud() {
  if (!CloudLoggedIn()) {
    Log::Info("PlayFab: Not logged in...");
    return;
  }
  if (!InternetCheck()) {
    Log::Info("no internet, cannot get cloud save data");
    return;
  }
  backend::CurrentClient()->GetUserData("", {}, OnDataLoadSuccessfull, OnDataLoadError);
}

#pragma once
// The main menu's calls into the backend connection and the cloud save, in one place. Each is
// safe without a connection or a login: it logs and sends nothing.

namespace menu_backend {

// The backend client has a login.
bool LoggedIn();
// The connection object exists.
bool ConnectionExists();
// The connection's flag of a cloud upload under way (false without a connection).
bool Saving();
void SetSaving(bool on);
// SaveSystem::SaveDataOnCloud: uploads SaveSystem::temporaryGameData.
void SaveDataOnCloud();
void UpdateAchievements();
void CheckBanLift();
void UpdateDisplayname();

}  // namespace menu_backend

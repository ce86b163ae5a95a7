#include "core/PlayFab_Login_Script.h"

#include "engine/platform/Log.h"

// The connection's requests are written with the backend connection itself; until then no
// connection object exists (instance stays null), so nothing calls this.
void PlayFab_Login_Script::UpdateServerTime() {
  engine::Log::Warning("Backend connection: server time request is not available in this build");
}

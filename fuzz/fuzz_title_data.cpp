// Title data as the backend connection reads it (version number, version notes, prices, the
// shop code, the candidates, the special user), served by the embedded backend and read through
// the connection's own requests. The input's parts ("\n--\n" between them) are the values of
// the keys in order; parts past the list come in pairs of key and value.
#include <memory>

#include "FuzzSupport.h"
#include "core/GameTimer_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneManager.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"

namespace {

const char* const kKeys[] = {"GameVersionNumber", "NewVersionDetails", "Prices",
                             "ShopLockKey",       "PoleTime",          "Candidate_A",
                             "Candidate_F",       "SpecialUser"};

struct Connection {
  std::shared_ptr<backend::BackendService> service;
  std::unique_ptr<backend::EmbeddedBackend> client;

  Connection() {
    engine::EngineOptions o;
    o.dataDir = fuzz::FreshDataFolder();
    o.clock = engine::DateTime::FromParts(2026, 12, 23, 13, 30, 0, 0, engine::DateTimeKind::Local, 210);
    engine::Engine::Init(o);
    engine::Log::CloseFile();  // a long run writes no log
    service = std::make_shared<backend::BackendService>(backend::BackendOptions{
        ":memory:", {}, engine::DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, engine::DateTimeKind::Utc)});
    client = std::make_unique<backend::EmbeddedBackend>(service);
    backend::EmbeddedBackend::Install(client.get());
    engine::SceneManager::Register("FuzzScene", [] {
      GameTimer_Script::CreateObject();
      PlayFab_Login_Script::CreateObject();
    });
    engine::SceneManager::LoadSceneNow("FuzzScene");
    for (int i = 0; i < 600 && !(client->IsClientLoggedIn() && client->PendingCount() == 0); ++i)
      engine::Engine::RunFrames(1);
    FUZZ_CHECK(client->IsClientLoggedIn() && PlayFab_Login_Script::instance);
  }

  void Settle() {
    for (int i = 0; i < 30 && client->PendingCount() > 0; ++i) engine::Engine::RunFrames(1);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Connection c;
  for (const auto& [key, value] : c.service->AllTitleData()) c.service->RemoveTitleData(key);

  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i < kKeyCount) {
      c.service->SetTitleData(kKeys[i], engine::SanitizeUtf8(parts[i]));
    } else if (i + 1 < parts.size() && (i - kKeyCount) % 2 == 0) {
      c.service->SetTitleData(std::string(parts[i]), engine::SanitizeUtf8(parts[i + 1]));
    }
  }

  SaveSystem::saveData = std::make_shared<GameData>();
  SaveSystem::saveData2 = std::make_shared<StableGameData>();
  SaveSystem::saveData->playersPlayfabID = c.client->LoggedInPlayerId();
  PlayFab_Login_Script& connection = *PlayFab_Login_Script::instance;
  connection.currentVersion = 1;
  connection.ReceiveGameVersionNumber();
  connection.ReceivePrices();
  c.Settle();
  (void)PlayFab_Login_Script::ParseServerInteger(parts[0]);
  return 0;
}

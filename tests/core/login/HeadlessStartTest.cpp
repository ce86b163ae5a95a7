// A headless start of the game as the program runs it: the start scene with the embedded
// backend on its database in the data folder. The administration command then shows the account,
// and the "SaveFile" of the menu's upload decodes with Base64 and gzip to the player record.
#include <sstream>

#include "LoginTestSupport.h"
#include "app/GameScenes.h"
#include "core/RecordJson.h"
#include "core/StartupScenes.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/Json.h"
#include "services/ads/AdsConfig.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "services/backend/BackendAdmin.h"

namespace {

class HeadlessStartTest : public LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    // The program's own backend: the database file in the data folder, real service clock.
    backend::EmbeddedBackend::Install(nullptr);
    client.reset();
    service.reset();
    client = std::make_unique<backend::EmbeddedBackend>();
    ASSERT_TRUE(client->IsAvailable());
    backend::EmbeddedBackend::Install(client.get());
    ads::SetClient(std::make_unique<ads::LocalAdNetwork>(ads::AdsConfig::Shipped()));
    analytics::SetClient(std::make_unique<analytics::JsonLinesAnalytics>());
    RegisterGameScenes();
  }
  void TearDown() override {
    ads::SetClient(nullptr);
    analytics::SetClient(nullptr);
    LoginTest::TearDown();
  }

  std::string Admin(const std::vector<std::string>& words) {
    std::vector<std::string> args{"--db", (dir_ / "backend.db").string()};
    args.insert(args.end(), words.begin(), words.end());
    std::ostringstream out, err;
    EXPECT_EQ(backend::RunBackendAdmin(args, out, err), 0) << err.str();
    return out.str();
  }
};

TEST_F(HeadlessStartTest, StartLogsInAndTheAdministrationCommandShowsTheAccount) {
  engine::SceneManager::LoadSceneNow(FirstSceneName());
  engine::Engine::RunFrames(700);  // the loading bar has opened the main menu
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
  Settle();
  ASSERT_TRUE(client->IsClientLoggedIn());
  for (const char* line :
       {"PlayFab: login successful", "Prices received", "Displayname Updated!",
        "Profile Pic Updated", "this user has no save file on the cloud", "Inventory recieved"})
    EXPECT_TRUE(engine::Log::Contains(line)) << line;
  EXPECT_TRUE(engine::Log::Contains("Server Time: "));
  EXPECT_EQ(engine::Log::Count("local version matches the board's version"), 3u);
  ASSERT_NE(GameTimer_Script::instance, nullptr);
  EXPECT_TRUE(GameTimer_Script::instance->serverTimeUpdated);
  EXPECT_TRUE(Player().cloudFileOverwritePermit);

  // The main menu's upload.
  SaveSystem::temporaryGameData = SaveSystem::saveData;
  const engine::Json uploaded = RecordToJson(Player());
  SaveSystem::SaveDataOnCloud();
  Settle();
  ASSERT_TRUE(engine::Log::Contains("CLOUD SAVE SUCCESSFUL"));
  // The upload saved the record in the main menu, so the permit is stored too.
  EXPECT_EQ(SaveFileJson()["Data"]["cloudFileOverwritePermit"], true);

  const std::string id = PlayerId();
  const std::string players = Admin({"players"});
  EXPECT_NE(players.find(id), std::string::npos) << players;
  EXPECT_NE(players.find(*Player().playerName), std::string::npos) << players;

  const std::string details = Admin({"player", id});
  EXPECT_NE(details.find("ProfilePic (public"), std::string::npos) << details;
  EXPECT_NE(details.find("0,0,1,1,1,1,0,0,0"), std::string::npos) << details;
  EXPECT_NE(details.find("SaveFile (private"), std::string::npos) << details;

  // What the database holds under "SaveFile", through the standard layers.
  backend::BackendService direct(backend::BackendOptions{(dir_ / "backend.db").string()});
  auto stored = direct.GetPlayerDetails(id);
  ASSERT_TRUE(stored.Ok());
  auto payload = engine::Base64Decode(stored.Value().userData["SaveFile"].value);
  ASSERT_TRUE(payload.has_value());
  auto text = engine::GzipDecompress(*payload);
  ASSERT_TRUE(text.has_value());
  auto json = engine::ParseJson(*text);
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(*json, uploaded);
  EXPECT_EQ((*json)["saveFileID"], *Player().saveFileID);
}

}  // namespace

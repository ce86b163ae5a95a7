// The cloud save against the embedded backend: the download's three cases, the upload and its
// payload, the permission guard, the cool-down and a failed upload, and privacy of the save.
#include "LoginTestSupport.h"
#include "core/RecordJson.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/Json.h"

namespace {

using backend::BackendOperation;

class CloudSaveTest : public LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    engine::SceneManager::Register("MainMenu_Scene", [] {});
  }

  // A save of another installation (or this one) already on the account.
  void PutCloudSave(const std::string& playerId, const std::string& saveFileId) {
    GameData other;
    other.saveFileID = saveFileId;
    other.totalCoin = 777;
    ASSERT_TRUE(service
                    ->UpdateUserData(playerId, {{"SaveFile", SaveSystem::BuildCloudPayload(other)}},
                                     std::nullopt)
                    .Ok());
  }

  // Logs in once so the account exists, then puts `saveFileId` there and logs in as a new
  // process would, with this installation's save id.
  void LaunchWithCloudSave(const std::optional<std::string>& cloudId) {
    StartAndLogIn();
    if (cloudId) PutCloudSave(PlayerId(), *cloudId);
    Player().saveFileID = "LOCALAAA";
    SaveSystem::cloudData = std::make_shared<GameData>();  // a new installation: empty copy
    Player().cloudFileOverwritePermit = false;
    engine::Log::ClearCaptured();
    SaveSystem::LoadDataFromCloud();
    Settle();
  }

  // Logged in with uploads allowed, as after a download that found the cloud empty.
  void StartPermitted() {
    StartAndLogIn();
    Player().cloudFileOverwritePermit = true;
  }

  // What the main menu does before its upload.
  void Upload() {
    SaveSystem::temporaryGameData = SaveSystem::saveData;
    SaveSystem::SaveDataOnCloud();
  }

  std::optional<std::string> CloudText() {
    auto data = Details(PlayerId()).userData;
    auto it = data.find("SaveFile");
    if (it == data.end()) return std::nullopt;
    return it->second.value;
  }

  static void RunSeconds(int seconds) { engine::Engine::RunFrames(seconds * 60); }
};

TEST_F(CloudSaveTest, NoSaveOnTheAccountPermitsUploads) {
  LaunchWithCloudSave(std::nullopt);
  EXPECT_TRUE(engine::Log::Contains("M_LoadData_FromCloud => successfull"));
  EXPECT_TRUE(engine::Log::Contains("this user has no save file on the cloud"));
  EXPECT_TRUE(Player().cloudFileOverwritePermit);
  EXPECT_FALSE(Player().conflictingFiles);
}

TEST_F(CloudSaveTest, TheSameSaveIdIsNoConflictAndAlignsTheLocalCopy) {
  LaunchWithCloudSave("LOCALAAA");
  EXPECT_TRUE(engine::Log::Contains("PlayFab: Load Successful"));
  EXPECT_TRUE(engine::Log::Contains("mismatch between local clouddata and savedata resolved"));
  EXPECT_FALSE(Player().conflictingFiles);
  EXPECT_FALSE(Player().cloudFileOverwritePermit);
  EXPECT_EQ(SaveSystem::cloudData->saveFileID, "LOCALAAA");
  EXPECT_EQ(SaveFileJson()["CloudFile"]["saveFileID"], "LOCALAAA");
  EXPECT_EQ(SaveSystem::cloudData->totalCoin, 0);  // the copy itself is not taken

  // The next login finds equal ids and skips the download.
  engine::Log::ClearCaptured();
  SaveSystem::LoadLocalCloudData();
  Connection().OnLoginSuccess({PlayerId(), false});
  Settle();
  EXPECT_TRUE(engine::Log::Contains("local clouddata and savedata match!"));
}

TEST_F(CloudSaveTest, AnotherSaveIdIsAConflictKeptUnderCloudFile) {
  LaunchWithCloudSave("OTHERBBB");
  EXPECT_TRUE(engine::Log::Contains("A different save file Exists   Cloud save file ID: OTHERBBB"));
  EXPECT_TRUE(Player().conflictingFiles);
  EXPECT_FALSE(Player().cloudFileOverwritePermit);  // the player must choose first
  EXPECT_EQ(SaveSystem::cloudData->saveFileID, "OTHERBBB");
  EXPECT_EQ(SaveSystem::cloudData->totalCoin, 777);
  engine::Json stored = SaveFileJson()["CloudFile"];
  EXPECT_EQ(stored["saveFileID"], "OTHERBBB");
  EXPECT_EQ(stored["totalCoin"], 777);
  EXPECT_EQ(Player().totalCoin, 0);  // the local record is never replaced by itself

  // Without a choice, nothing is uploaded over the other save.
  Upload();
  Settle();
  EXPECT_TRUE(engine::Log::Contains("cloud saving not permitted"));
  EXPECT_EQ(SaveSystem::ReadCloudPayload(*CloudText())->saveFileID, "OTHERBBB");
}

TEST_F(CloudSaveTest, AnUnreadableCloudSaveChangesNothing) {
  StartAndLogIn();
  ASSERT_TRUE(
      service->UpdateUserData(PlayerId(), {{"SaveFile", "not base64 !!"}}, std::nullopt).Ok());
  Player().saveFileID = "LOCALAAA";
  Player().cloudFileOverwritePermit = false;
  SaveSystem::LoadDataFromCloud();
  Settle();
  EXPECT_TRUE(engine::Log::Contains("received file is null"));
  EXPECT_FALSE(Player().conflictingFiles);
  EXPECT_FALSE(Player().cloudFileOverwritePermit);
  EXPECT_EQ(SaveSystem::cloudData->saveFileID, std::nullopt);
}

TEST_F(CloudSaveTest, AnUploadIsRefusedWithoutPermissionLoginOrNetwork) {
  StartAndLogIn();
  Player().cloudFileOverwritePermit = false;
  Upload();
  EXPECT_TRUE(engine::Log::Contains("cloud saving not permitted"));
  EXPECT_EQ(client->PendingCount(), 0u);
  EXPECT_FALSE(Player().cloudSaveComplete);

  Player().cloudFileOverwritePermit = true;
  engine::Network::SetReachable(false);
  Upload();
  EXPECT_TRUE(engine::Log::Contains("no internet, cannot save public data on cloud."));
  SaveSystem::LoadDataFromCloud();
  EXPECT_TRUE(engine::Log::Contains("no internet, cannot get cloud save data"));
  EXPECT_EQ(client->PendingCount(), 0u);
  engine::Network::SetReachable(true);
  Settle();
  EXPECT_EQ(CloudText(), std::nullopt);
}

TEST_F(CloudSaveTest, WithoutALoginNothingTravels) {
  StartConnection();
  Player().cloudFileOverwritePermit = true;
  Upload();
  SaveSystem::LoadDataFromCloud();
  EXPECT_EQ(engine::Log::Count("PlayFab: Not logged in..."), 2u);
  EXPECT_EQ(client->PendingCount(), 0u);
}

TEST_F(CloudSaveTest, TheUploadSendsTheRecordAsItWasAtTheCallInStandardLayers) {
  Player().saveFileID = "UPLOADED";
  Player().playerName = "کاربر شماره 5555";
  Player().totalCoin = 1234;
  StartAndLogIn();
  ASSERT_TRUE(Player().cloudFileOverwritePermit);
  Upload();
  const engine::Json sent = RecordToJson(Player());
  EXPECT_TRUE(Connection().saving);
  Player().totalCoin = 9999;  // after the call: waits for the next upload
  Settle();

  auto text = CloudText();
  ASSERT_TRUE(text.has_value());
  auto gz = engine::Base64Decode(*text);
  ASSERT_TRUE(gz.has_value());
  ASSERT_GE(gz->size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>((*gz)[0]), 0x1f);  // one gzip member
  EXPECT_EQ(static_cast<unsigned char>((*gz)[1]), 0x8b);
  auto json = engine::GzipDecompress(*gz);
  ASSERT_TRUE(json.has_value());
  auto parsed = engine::ParseJson(*json);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, sent);
  EXPECT_EQ((*parsed)["totalCoin"], 1234);
  EXPECT_EQ(Details(PlayerId()).userData["SaveFile"].permission,
            backend::UserDataPermission::Private);

  EXPECT_TRUE(engine::Log::Contains("CLOUD SAVE SUCCESSFUL"));
  EXPECT_TRUE(Player().cloudSaveComplete);
  EXPECT_EQ(Timer().savingTimer, GameTimer_Script::cloudSaveCooldown);
  EXPECT_FALSE(Connection().saving);
}

TEST_F(CloudSaveTest, ASuccessfulUploadSavesOnlyInTheMainMenu) {
  StartPermitted();
  Upload();
  Settle();
  EXPECT_FALSE(SaveFileJson().contains("Data"));

  engine::SceneManager::LoadSceneNow("MainMenu_Scene");
  Player().cloudSaveComplete = false;
  Upload();
  Settle();
  EXPECT_EQ(SaveFileJson()["Data"]["cloudSaveComplete"], true);
}

TEST_F(CloudSaveTest, TheCoolDownReleasesUploadsAfter300Ticks) {
  StartPermitted();
  Upload();
  Settle();
  ASSERT_TRUE(Player().cloudSaveComplete);
  RunSeconds(299);
  EXPECT_TRUE(Player().cloudSaveComplete);
  EXPECT_EQ(Timer().savingTimer, 1);
  RunSeconds(1);
  EXPECT_FALSE(Player().cloudSaveComplete);
  EXPECT_EQ(Timer().savingTimer, 0);
}

struct FailedUploadCase {
  int timerBefore;
  int ticksUntilReleased;
};

TEST_F(CloudSaveTest, AFailedUploadHoldsUploadsOnlyUntilACoolDownEnds) {
  StartPermitted();
  // A counter already run out (after an earlier upload's cool-down) starts again, so one
  // failure does not hold every upload back for the rest of the launch; one still running
  // keeps its value.
  const FailedUploadCase cases[] = {{0, 300}, {120, 120}};
  for (const FailedUploadCase& c : cases) {
    SCOPED_TRACE(c.timerBefore);
    Timer().savingTimer = c.timerBefore;
    Player().cloudSaveComplete = false;
    client->FailNext(BackendOperation::UpdateUserData, 1);
    Upload();
    Settle();
    EXPECT_TRUE(engine::Log::Contains("PlayFab: Save GameData Error => injected failure"));
    EXPECT_TRUE(Player().cloudSaveComplete);
    EXPECT_FALSE(Connection().saving);
    RunSeconds(c.ticksUntilReleased - 1);
    EXPECT_TRUE(Player().cloudSaveComplete);
    RunSeconds(1);
    EXPECT_FALSE(Player().cloudSaveComplete);
  }
  EXPECT_EQ(CloudText(), std::nullopt);
}

TEST_F(CloudSaveTest, AnotherPlayerReadsThePublicKeysButNotTheSave) {
  StartPermitted();
  Upload();
  Connection().UpdateAchievements();
  Settle();
  const std::string owner = PlayerId();

  backend::EmbeddedBackend other(service);
  std::optional<backend::UserDataResult> seen;
  other.LoginWithCustomId(
      "another-device", true, [](const backend::LoginResult&) {}, nullptr);
  other.Pump();
  ASSERT_TRUE(other.IsClientLoggedIn());
  other.GetUserData(
      owner, {}, [&](const backend::UserDataResult& r) { seen = r; }, nullptr);
  other.Pump();
  ASSERT_TRUE(seen.has_value());
  EXPECT_FALSE(seen->data.count("SaveFile"));
  EXPECT_TRUE(seen->data.count("ProfilePic"));
  EXPECT_TRUE(seen->data.count("Achievements"));

  std::optional<backend::UserDataResult> asked;
  other.GetUserData(
      owner, {"SaveFile"}, [&](const backend::UserDataResult& r) { asked = r; },
      [&](const backend::BackendError&) { asked = backend::UserDataResult{}; });
  other.Pump();
  ASSERT_TRUE(asked.has_value());
  EXPECT_TRUE(asked->data.empty());
}

}  // namespace

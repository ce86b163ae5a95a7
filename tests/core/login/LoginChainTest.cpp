// The login chain through the real engine and the embedded backend: what one login sends, what
// its replies write, the configuration keys, the uploads and the mailbox keys.
#include <optional>

#include "LoginTestSupport.h"
#include "core/ProfileFormats.h"
#include "core/RecordJson.h"
#include "engine/platform/Json.h"
#include "services/backend/Sha256.h"

namespace {

using engine::PlayerPrefs;

// A new player's picture is the same to everyone: the record the menu draws from and the string
// the first login publishes say the same thing.
TEST_F(LoginTest, ANewPlayersPictureIsPublishedAtTheFirstLoginAsTheRecordHasIt) {
  test_support::FirstRunRecords();
  EXPECT_EQ(BuildProfilePicString(Player()), Player().profilePicString.value_or(""));
  StartConnection();
  engine::Engine::RunFrames(kLoginFrame + 1 - engine::Time::frameCount);
  Settle();
  auto details = Details(PlayerId());
  ASSERT_TRUE(details.userData.count("ProfilePic"));
  EXPECT_EQ(details.userData["ProfilePic"].value, BuildProfilePicString(Player()));
  EXPECT_EQ(details.userData["ProfilePic"].value, "0,0,1,1,1,1,0,0,0");
  EXPECT_TRUE(Player().profilePicUpdated);
}

TEST_F(LoginTest, LoginOneSecondAfterTheStartRunsTheWholeChain) {
  Player().playerName = "کاربر شماره 4321";
  Player().profilePicString = "1,2,1,3,0,0,1,0,1";
  Player().saveFileID = "ABCDEFGH";
  Player().dailyGoal = 4;
  StartConnection();
  engine::Engine::RunFrames(kLoginFrame - 1 - engine::Time::frameCount);
  EXPECT_FALSE(client->IsClientLoggedIn());
  EXPECT_EQ(client->PendingCount(), 0u);  // nothing before the one-second mark
  engine::Engine::RunFrames(1);
  EXPECT_EQ(client->PendingCount(), 1u);  // the login
  EXPECT_FALSE(Stable().playfabInitialized);
  Settle();

  EXPECT_EQ(FrameOf("PlayFab: login successful"), kLoginFrame + 1);
  EXPECT_TRUE(Stable().playfabInitialized);
  const std::string id = PlayerId();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(Player().playersPlayfabID, id);

  // The time went to the clock keeper, the name and the picture are on the account.
  EXPECT_TRUE(Timer().serverTimeUpdated);
  EXPECT_EQ(Timer().serverTime, ServiceStart());
  EXPECT_TRUE(engine::Log::Contains("Server Time: 2026-12-23 10:00:00Z"));
  auto details = Details(id);
  EXPECT_EQ(details.summary.displayName, std::optional<std::string>("کاربر شماره 4321"));
  ASSERT_TRUE(details.userData.count("ProfilePic"));
  EXPECT_EQ(details.userData["ProfilePic"].value, "1,2,1,3,0,0,1,0,1");
  EXPECT_EQ(details.userData["ProfilePic"].permission, backend::UserDataPermission::Public);
  EXPECT_TRUE(Player().nameUploaded);
  EXPECT_TRUE(Player().profilePicUpdated);

  // The configuration and the prices of the shipped title data.
  EXPECT_EQ(Connection().newestVersion, 1);
  EXPECT_EQ(Player().shopPrices, std::optional<std::string>("29000,49000,89000,19000,59000"));
  EXPECT_EQ(Stable().nextCharactersCandidates[0], std::optional<std::string>("آرش"));
  EXPECT_EQ(Stable().nextCharactersCandidates[5], std::optional<std::string>("رستم"));
  EXPECT_FALSE(Player().pollingTimeArrived);

  // The three boards were checked; the one with a score got it.
  EXPECT_EQ(engine::Log::Count("local version matches"), 3u);
  EXPECT_EQ(details.statistics["DailyGoalScores"], 4);

  // The local save id differs from the empty cloud copy's, so the cloud was read: no save there.
  EXPECT_TRUE(engine::Log::Contains("local savedata and local clouddata do not match..."));
  EXPECT_TRUE(engine::Log::Contains("this user has no save file on the cloud"));
  EXPECT_TRUE(Player().cloudFileOverwritePermit);
  EXPECT_TRUE(engine::Log::Contains("No item in the inventory"));
  EXPECT_EQ(engine::Log::Count("PlayFab: login successful"), 1u);
}

TEST_F(LoginTest, MatchingCloudCopyIsNotDownloaded) {
  Player().saveFileID = "QWERTYUI";
  SaveSystem::cloudData->saveFileID = "QWERTYUI";
  StartAndLogIn();
  EXPECT_TRUE(engine::Log::Contains("local clouddata and savedata match!"));
  EXPECT_FALSE(engine::Log::Contains("M_LoadData_FromCloud"));
  EXPECT_FALSE(Player().cloudFileOverwritePermit);
}

TEST_F(LoginTest, TheDeviceIdIsNeitherLoggedNorStored) {
  StartAndLogIn();
  const std::string deviceId = engine::SystemInfo::deviceUniqueIdentifier();
  ASSERT_EQ(deviceId.size(), 32u);
  for (const auto& e : engine::Log::Captured())
    EXPECT_EQ(e.text.find(deviceId), std::string::npos) << e.text;
  // The record keeps a fingerprint, which travels in the cloud save instead of the credential.
  EXPECT_EQ(Player().deviceUniqueID, backend::Sha256Hex(deviceId));
  EXPECT_EQ(SaveSystem::BuildCloudPayload(Player()).find(deviceId), std::string::npos);
  EXPECT_EQ(engine::DumpJson(RecordToJson(Player())).find(deviceId), std::string::npos);
}

TEST_F(LoginTest, ASecondConnectionCopyDestroysItselfAndLogsInNoMore) {
  StartAndLogIn();
  PlayFab_Login_Script* first = PlayFab_Login_Script::instance;
  engine::SceneManager::LoadSceneNow("LoginTestScene");  // the start scene again
  engine::Engine::RunFrames(200);
  EXPECT_EQ(PlayFab_Login_Script::instance, first);
  EXPECT_EQ(engine::World::Get().FindObjectsOfType<PlayFab_Login_Script>().size(), 1u);
  EXPECT_EQ(engine::Log::Count("PlayFab: login successful"), 1u);
}

TEST_F(LoginTest, RepliesArriveInALaterFrameAndWriteTheCurrentRecords) {
  Player().playerName = "کاربر شماره 1111";
  StartAndLogIn();
  Timer().serverTimeUpdated = false;
  Connection().UpdateServerTime();
  EXPECT_FALSE(Timer().serverTimeUpdated);
  // A scene start reloads the records before the reply: the reply writes the new ones.
  Player().nameUploaded = false;
  Connection().UpdateDisplayname();
  auto before = SaveSystem::saveData;
  SaveSystem::saveData = std::make_shared<GameData>(*before);
  engine::Engine::RunFrames(1);
  EXPECT_TRUE(Timer().serverTimeUpdated);
  EXPECT_TRUE(SaveSystem::saveData->nameUploaded);
  EXPECT_FALSE(before->nameUploaded);
}

// ---- Configuration ----

struct VersionCase {
  const char* value;  // nullptr: key removed
  bool available;     // newVersionAvailable afterwards (preset to the opposite of "unchanged")
  int newest;
  bool detailsFetched;
};

TEST_F(LoginTest, GameVersionNumberIsComparedWithThisBuildAndParsedSafely) {
  StartAndLogIn();
  Connection().currentVersion = 7;
  const VersionCase cases[] = {
      {"7", false, 7, false},  // equal: no update
      {"8", true, 8, true},    // newer: notes fetched
      {"6", false, 6, false},  // older counts as no update
      {" 9 ", true, 9, true},  // blanks around a number
      {"9a", true, 9, false},  // not a number: left as it was
      {"", true, 9, false},    //
      {"99999999999", true, 9, false},
      {nullptr, true, 9, false},  // missing: left as it was
  };
  service->SetTitleData("NewVersionDetails", "notes");
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(missing)");
    if (c.value)
      service->SetTitleData("GameVersionNumber", c.value);
    else
      service->RemoveTitleData("GameVersionNumber");
    service->SetTitleData("PoleTime", "Yes");  // a later key, always read
    Player().pollingTimeArrived = false;
    Player().newVersionDetails = std::nullopt;
    Connection().ReceiveGameVersionNumber();
    Settle();
    EXPECT_EQ(Player().newVersionAvailable, c.available);
    EXPECT_EQ(Connection().newestVersion, c.newest);
    EXPECT_EQ(Player().newVersionDetails.has_value(), c.detailsFetched);
    EXPECT_TRUE(Player().pollingTimeArrived);
  }
}

TEST_F(LoginTest, ConfigurationKeysFillTheRecords) {
  StartAndLogIn();
  struct Case {
    const char* key;
    const char* value;
    std::function<void()> check;
    std::function<void()> prepare = [] {};
  };
  const std::string self = PlayerId();
  Stable().specialmessage = "";
  const Case cases[] = {
      {"NewVersionDetails", "First line.\r\nNLSecond line.\r",
       [] { EXPECT_EQ(Player().newVersionDetails, "First line.\n\nSecond line."); }},
      {"PoleTime", "yes", [] { EXPECT_FALSE(Player().pollingTimeArrived); }},
      {"PoleTime", "Yes", [] { EXPECT_TRUE(Player().pollingTimeArrived); }},
      {"SpecialUser", "SOMEONEELSE", [] { EXPECT_EQ(Stable().specialmessage, ""); }},
      {"SpecialUser", self.c_str(),
       [] { EXPECT_EQ(Stable().specialmessage, PlayFab_Login_Script::specialUserMessage); }},
      // An empty access code would open the giveaway screen to an empty entry.
      {"ShopLockKey", "", [] { EXPECT_EQ(Player().shopLockKey, "local-default"); },
       [] { Player().shopLockKey = "local-default"; }},
      // The service sends the code's salted hash; the record keeps it and never the code.
      {"ShopLockKey", "server-code-123",
       [] {
         ASSERT_TRUE(Player().shopLockKey);
         EXPECT_TRUE(backend::IsSaltedSha256(*Player().shopLockKey));
         EXPECT_TRUE(backend::MatchesSaltedSha256(*Player().shopLockKey, "server-code-123"));
       }},
      {"Candidate_C", "نام تازه",
       [] {
         EXPECT_EQ(Stable().nextCharactersCandidates[2], "نام تازه");
         EXPECT_EQ(Stable().nextCharactersCandidates[1], "کاوه");
       }},
      {"Prices", "1,2,3,4,5", [] { EXPECT_EQ(Player().shopPrices, "1,2,3,4,5"); }},
  };
  service->SetTitleData("GameVersionNumber", "100");  // so the notes are read
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    service->SetTitleData(c.key, c.value);
    c.prepare();
    Connection().CheckServerForMails();
    Settle();
    c.check();
  }
  EXPECT_FALSE(engine::Log::Contains("server-code-123"));  // a secret
  SaveSystem::SaveTheGame();
  EXPECT_EQ(test_support::ReadFile(folder() / "save.json").find("server-code-123"),
            std::string::npos);
}

TEST_F(LoginTest, MissingKeysLeaveTheirFieldsAlone) {
  for (const char* key : {"GameVersionNumber", "NewVersionDetails", "Prices", "PoleTime",
                          "Candidate_A", "SpecialUser", "ShopLockKey"})
    service->RemoveTitleData(key);
  Player().shopPrices = "kept";
  Player().pollingTimeArrived = true;
  Player().shopLockKey = "local";
  Player().newVersionAvailable = true;
  Stable().nextCharactersCandidates[0] = "kept";
  StartAndLogIn();
  EXPECT_EQ(Player().shopPrices, "kept");
  EXPECT_TRUE(Player().pollingTimeArrived);
  EXPECT_EQ(Player().shopLockKey, "local");
  EXPECT_TRUE(Player().newVersionAvailable);
  EXPECT_EQ(Stable().nextCharactersCandidates[0], "kept");
  EXPECT_TRUE(engine::Log::Contains("no key named GameVersionNumber"));
  EXPECT_TRUE(engine::Log::Contains("no key named Prices"));
}

// ---- Uploads ----

TEST_F(LoginTest, NameAndPictureGoOncePerFlagAndAchievementsOnRequest) {
  Player().nameUploaded = true;  // as after an earlier login of this launch
  Player().profilePicString = "0,0,1,1,1,1,0,0,0";
  Player().playerName = "not sent";
  StartAndLogIn();
  EXPECT_EQ(Details(PlayerId()).summary.displayName, std::nullopt);

  // The profile editor clears the flag before it uploads.
  Connection().UpdateProfilePic("2,2,2,2,2,2,2,0,0");  // flag set by the login: nothing sent
  Settle();
  EXPECT_EQ(Details(PlayerId()).userData["ProfilePic"].value, "0,0,1,1,1,1,0,0,0");
  Player().profilePicUpdated = false;
  Connection().UpdateProfilePic("2,2,2,2,2,2,2,0,0");
  Settle();
  EXPECT_EQ(Details(PlayerId()).userData["ProfilePic"].value, "2,2,2,2,2,2,2,0,0");

  Connection().UpdateAchievements();
  Settle();
  EXPECT_EQ(Player().achievementsString, "0,0,0,0");
  EXPECT_TRUE(Player().achievementsUpdated);
  Player().totalGoals = 57;
  Player().snowyTotalGoals = 4;
  Player().goldTrophies = 2;
  Player().goldMedals = 1;
  Player().achievementsUpdated = false;
  Connection().UpdateAchievements();
  Settle();
  auto data = Details(PlayerId()).userData;
  EXPECT_EQ(data["Achievements"].value, "57,4,2,1");
  EXPECT_EQ(data["Achievements"].permission, backend::UserDataPermission::Public);
  EXPECT_EQ(Player().achievementsString, "57,4,2,1");
  EXPECT_TRUE(Player().achievementsUpdated);
}

TEST_F(LoginTest, WithoutALoginNothingIsSent) {
  StartConnection();  // the login is a second away
  Player().profilePicUpdated = false;
  Player().achievementsString = "9,9,9,9";
  Connection().UpdateDisplayname();
  Connection().UpdateProfilePic("0,0,0,0,0,0,0,0,0");
  Connection().UpdateAchievements();
  Connection().ReceiveGameVersionNumber();
  Connection().ReceivePrices();
  Connection().UpdateDailyGoalLeaderboard();
  Connection().ConsumeVirtualCurrency("DG", 3);
  EXPECT_EQ(client->PendingCount(), 0u);
  // Four plain lines, and the achievements upload's own line that begins the same way.
  EXPECT_EQ(engine::Log::Count(PlayFab_Login_Script::notLoggedIn), 5u);
  EXPECT_TRUE(engine::Log::Contains("Not Logged In"));
  EXPECT_EQ(Player().achievementsString, "9,9,9,9");  // not rebuilt
}

// ---- Mailbox keys ----

TEST_F(LoginTest, MailboxKeysAreCreatedOncePerRecordHalfASecondAfterTheStart) {
  StartConnection();
  engine::Engine::RunFrames(28);
  EXPECT_FALSE(PlayerPrefs::HasKey("MailCount"));
  engine::Engine::RunFrames(2);
  EXPECT_EQ(FrameOf("player prefs created"), kStartFrame + 30);
  for (const char* kind : {"Title", "Text", "Link", "Image"})
    for (const char* slot : {"A", "B", "C", "D"}) {
      std::string key = std::string("Message") + kind + "_" + slot;
      EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
      EXPECT_EQ(PlayerPrefs::GetString(key, "x"), "") << key;
    }
  for (const char* slot : {"A", "B", "C", "D"})
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("MessageVisited_") + slot), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("MailCount", -1), 0);
  EXPECT_TRUE(Player().playerPrefsSet);

  // The mailbox's own values stay on a later call.
  PlayerPrefs::SetInt("MailCount", 2);
  Connection().SetupPlayerPrefs();
  EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), 2);
  EXPECT_EQ(Connection().localImagePath_C, (dir_ / "cachedImage_C.png").string());
}

TEST_F(LoginTest, MailboxKeysComeBackWhenThePreferencesFileIsLostBetweenLaunches) {
  StartConnection();
  engine::Engine::RunFrames(30);
  ASSERT_TRUE(Player().playerPrefsSet);
  PlayerPrefs::SetInt("MailCount", 3);
  PlayerPrefs::SetString("MessageTitle_B", "خبر");
  SaveSystem::SaveTheGame();

  // The next launch finds the record (flag set) but no preferences file.
  std::filesystem::remove(dir_ / "prefs.json");
  Relaunch(4);
  PlayerPrefs::Reload();
  SaveSystem::LoadTheGame();
  ASSERT_TRUE(Player().playerPrefsSet);
  ASSERT_FALSE(PlayerPrefs::HasKey("MailCount"));
  engine::Log::ClearCaptured();
  StartConnection();
  engine::Engine::RunFrames(30);
  for (const char* kind : {"Title", "Text", "Link", "Image", "Visited"})
    for (const char* slot : {"A", "B", "C", "D"}) {
      const std::string key = std::string("Message") + kind + "_" + slot;
      EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    }
  EXPECT_EQ(PlayerPrefs::GetString("MessageTitle_B", "x"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("MessageVisited_C"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("MailCount", -1), 0);
  EXPECT_EQ(engine::Log::Count("player prefs recreated (missing keys: 21)"), 1u);

  // A later start with the keys in place changes none of them.
  PlayerPrefs::SetInt("MailCount", 2);
  PlayerPrefs::SetString("MessageTitle_A", "سلام");
  PlayerPrefs::DeleteKey("MessageLink_D");
  Connection().SetupPlayerPrefs();
  EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("MessageTitle_A"), "سلام");
  EXPECT_TRUE(PlayerPrefs::HasKey("MessageLink_D"));
  EXPECT_EQ(engine::Log::Count("player prefs recreated (missing keys: 1)"), 1u);
}

}  // namespace

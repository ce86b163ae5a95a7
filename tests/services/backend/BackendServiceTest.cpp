// Accounts, title data, user data and account information of the backend service.

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BackendTestSupport.h"
#include "services/backend/Sha256.h"

using backend::UserDataPermission;

// Calls the backend service directly and checks what it stores, what it shows to whom and what it
// refuses. Tests on the fixture share its service and its adjustable clock, and log players in
// first because the id from the login is the caller in later calls. Tests about stored files or
// settings open services on a database of their own, often twice on the same path, to see what
// lasts from one opening to the next. Refusals are checked by error code and often by reading the
// data again.
TEST_F(BackendTest, LoginFindsTheSameAccountAndCreatesOnlyWhenAllowed) {
  auto first = service->LoginWithCustomId("device-a", true);
  ASSERT_TRUE(first.Ok());
  EXPECT_TRUE(first.Value().newlyCreated);
  EXPECT_EQ(first.Value().playFabId.size(), 16u);

  // The flag only permits creation: with a known device id it finds the existing account and makes
  // no second one.
  auto again = service->LoginWithCustomId("device-a", true);
  ASSERT_TRUE(again.Ok());
  EXPECT_FALSE(again.Value().newlyCreated);
  EXPECT_EQ(again.Value().playFabId, first.Value().playFabId);

  auto other = service->LoginWithCustomId("device-b", true);
  ASSERT_TRUE(other.Ok());
  EXPECT_NE(other.Value().playFabId, first.Value().playFabId);

  auto refused = service->LoginWithCustomId("device-c", false);
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error().code, BackendErrorCode::AccountNotFound);
  // Only device-a and device-b have accounts, so the refused login left nothing behind.
  EXPECT_EQ(service->PlayerCount(), 2);

  // An empty id is refused even though creation is allowed; otherwise clients without an id would
  // share one account.
  auto empty = service->LoginWithCustomId("", true);
  ASSERT_FALSE(empty.Ok());
  EXPECT_EQ(empty.Error().code, BackendErrorCode::InvalidParams);
}

TEST(BackendCredential, TheDeviceIdIsNeitherLoggedNorStoredInTheClear) {
  TempDir dir;
  const std::string deviceId = "0123456789abcdef0123456789abcdef";
  const auto path = (dir.path / "backend.db").string();
  engine::Log::SetEcho(false);
  // Capture starts before the service opens, so lines logged while opening, logging in and closing
  // are searched too.
  engine::Log::StartCapture();
  {
    backend::BackendService service({path, backend::DefaultSeedFolder(), TestStart()});
    auto login = service.LoginWithCustomId(deviceId, true);
    ASSERT_TRUE(login.Ok());
    // A failed login with the id must not name it either.
    service.LoginWithCustomId(deviceId + "x", false);
    // The client gets a second service on the same file while the first is still open, so the
    // client's own logging is covered as well.
    backend::EmbeddedBackend client(std::make_shared<backend::BackendService>(
        backend::BackendOptions{path, backend::DefaultSeedFolder(), TestStart()}));
    client.LoginWithCustomId(deviceId, true, nullptr, nullptr);
    // This login returns no outcome, so its effect is checked only after Pump has run.
    client.Pump();
    EXPECT_TRUE(client.IsClientLoggedIn());
  }
  EXPECT_FALSE(engine::Log::Contains(deviceId));
  engine::Log::StopCapture();
  engine::Log::SetEcho(true);
  // Both services are closed by now. The search covers each file in the folder, not just
  // backend.db, because SQLite can keep journal files beside the database.
  for (const auto& file : std::filesystem::directory_iterator(dir.path)) {
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().find(deviceId), std::string::npos) << file.path();
  }
}

TEST_F(BackendTest, TitleDataCarriesEveryConfigurationKeyTheGameReads) {
  // An empty key list asks for all title data.
  auto data = service->GetTitleData({});
  ASSERT_TRUE(data.Ok());
  const auto& d = data.Value().data;
  for (const char* key :
       {"GameVersionNumber", "NewVersionDetails", "ShopLockKey",     "PoleTime",
        "Candidate_A",       "Candidate_B",       "Candidate_C",     "Candidate_D",
        "Candidate_E",       "Candidate_F",       "SpecialUser",     "Prices",
        "MessageTitle_A",    "MessageText_A",     "MessageLink_A",   "MessageImage_A",
        "MessageTitle_B",    "MessageText_B",     "MessageLink_B",   "MessageImage_B",
        "DailyTop3List",     "DailyBreaksTop3",   "WeeklyMetersTop3"}) {
    // EXPECT rather than ASSERT, so one run names each missing key.
    EXPECT_TRUE(d.count(key)) << key;
  }
  EXPECT_EQ(std::stoi(d.at("GameVersionNumber")), 1);
  EXPECT_NE(d.at("NewVersionDetails").find("NL"), std::string::npos);
  EXPECT_EQ(d.at("DailyTop3List"), "[]");
  // Five store prices, each a whole number.
  std::stringstream prices(d.at("Prices"));
  std::string piece;
  int count = 0;
  // Splits the list at its commas. An empty piece, as between two commas in a row, makes std::stoi
  // throw, which fails the test too.
  while (std::getline(prices, piece, ',')) {
    EXPECT_GT(std::stoi(piece), 0);
    ++count;
  }
  EXPECT_EQ(count, 5);

  auto some = service->GetTitleData({"PoleTime", "NoSuchKey"});
  ASSERT_TRUE(some.Ok());
  // Two keys were asked for and one came back: an unknown key is left out of the reply and causes
  // no error.
  EXPECT_EQ(some.Value().data.size(), 1u);
}

TEST(BackendSettings, TheGiveawayCodeComesFromTheSettingOrIsMadeUpAndKept) {
  TempDir dir;
  const auto path = (dir.path / "backend.db").string();
  engine::Log::SetEcho(false);
  ::unsetenv("VELKARA_SHOP_LOCK_KEY");
  // Declared outside the blocks, because the code made up by the first service is compared after
  // that service has closed.
  std::string madeUp;
  {
    backend::BackendService service({path, backend::DefaultSeedFolder(), TestStart()});
    madeUp = service.AllTitleData().at("ShopLockKey");
    EXPECT_EQ(madeUp.size(), 14u);
    // The key is listed as secret, which sets it apart from title data that clients may read as
    // stored.
    EXPECT_EQ(service.SecretTitleKeys(), std::vector<std::string>{"ShopLockKey"});
  }
  {
    backend::BackendService service({path, backend::DefaultSeedFolder(), TestStart()});
    EXPECT_EQ(service.AllTitleData().at("ShopLockKey"), madeUp);  // kept across openings
  }
  ::setenv("VELKARA_SHOP_LOCK_KEY", "operatorcode42", 1);
  {
    backend::BackendService service({path, backend::DefaultSeedFolder(), TestStart()});
    // The setting wins over the made-up code already stored in the same database.
    EXPECT_EQ(service.AllTitleData().at("ShopLockKey"), "operatorcode42");
  }
  ::unsetenv("VELKARA_SHOP_LOCK_KEY");
  engine::Log::SetEcho(true);
}

TEST_F(BackendTest, SeededTitleDataDoesNotOverwriteWhatTheOperatorSet) {
  // A separate folder keeps this database apart from the fixture's, since it has to be opened
  // twice.
  TempDir dir;
  const auto path = (dir.path / "backend.db").string();
  {
    auto first = MakeService(path);
    ASSERT_TRUE(first->SetTitleData("GameVersionNumber", "7").Ok());
  }
  // Opening again applies the seed values a second time. The operator's 7 must survive that, or
  // each restart would undo the operator's changes.
  auto reopened = MakeService(path);
  EXPECT_EQ(reopened->AllTitleData().at("GameVersionNumber"), "7");
}

TEST_F(BackendTest, AnotherPlayerReadsPublicKeysOnly) {
  std::string owner = Login("owner");
  std::string reader = Login("reader");
  ASSERT_TRUE(service
                  ->UpdateUserData(owner, {{"ProfilePic", "3,12,2,5,1,0,7,1,1"}},
                                   UserDataPermission::Public)
                  .Ok());
  // No permission given: private, as the cloud save is sent.
  ASSERT_TRUE(service->UpdateUserData(owner, {{"SaveFile", "H4sIAAAA"}}, std::nullopt).Ok());

  // The arguments are the caller, the owner of the data and the keys. An empty owner means the
  // caller, and an empty key list means all keys the caller may see.
  auto own = service->GetUserData(owner, "", {});
  ASSERT_TRUE(own.Ok());
  ASSERT_EQ(own.Value().data.size(), 2u);
  // A new key written without a permission is private, so nothing becomes public by omission.
  EXPECT_EQ(own.Value().data.at("SaveFile").permission, UserDataPermission::Private);
  EXPECT_EQ(own.Value().data.at("ProfilePic").value, "3,12,2,5,1,0,7,1,1");

  auto others = service->GetUserData(reader, owner, {});
  ASSERT_TRUE(others.Ok());
  EXPECT_EQ(others.Value().data.size(), 1u);
  EXPECT_TRUE(others.Value().data.count("ProfilePic"));

  // Naming the private key gets nothing, not an error that would tell it exists.
  auto asked = service->GetUserData(reader, owner, {"SaveFile"});
  ASSERT_TRUE(asked.Ok());
  EXPECT_TRUE(asked.Value().data.empty());

  // Making a key private again hides it.
  ASSERT_TRUE(service
                  ->UpdateUserData(owner, {{"ProfilePic", "0,0,1,1,1,1,0,0,0"}},
                                   UserDataPermission::Private)
                  .Ok());
  EXPECT_TRUE(service->GetUserData(reader, owner, {}).Value().data.empty());

  // An unknown player is an error, unlike a hidden key, which is simply missing from the reply.
  auto unknown = service->GetUserData(reader, "FFFFFFFFFFFFFFFF", {});
  ASSERT_FALSE(unknown.Ok());
  EXPECT_EQ(unknown.Error().code, BackendErrorCode::AccountNotFound);
}

TEST_F(BackendTest, UserDataWritesAreCheckedWhole) {
  std::string player = Login("player");
  struct Case {
    const char* what;
    std::map<std::string, std::string> data;
  };
  // Each row breaks one rule. The bytes 0xff and 0xfe never occur in UTF-8, and the last value is
  // one byte over 512 KiB, while exactly 512 KiB is accepted at the end of this test.
  const Case cases[] = {
      {"no keys", {}},
      {"empty key", {{"", "x"}}},
      {"key too long", {{std::string(65, 'k'), "x"}}},
      {"invalid UTF-8", {{"Achievements", std::string("\xff\xfe", 2)}}},
      {"value too large", {{"SaveFile", std::string(512 * 1024 + 1, 'A')}}},
  };
  for (const auto& c : cases) {
    auto outcome = service->UpdateUserData(player, c.data, UserDataPermission::Public);
    ASSERT_FALSE(outcome.Ok()) << c.what;
    EXPECT_EQ(outcome.Error().code, BackendErrorCode::InvalidParams) << c.what;
  }
  // Eleven keys are one too many for a single request; the test of the storage limits below sends
  // ten at a time and is accepted.
  std::map<std::string, std::string> eleven;
  for (int i = 0; i < 11; ++i) eleven["k" + std::to_string(i)] = "v";
  EXPECT_FALSE(service->UpdateUserData(player, eleven, std::nullopt).Ok());
  // One bad key refuses the whole request.
  EXPECT_FALSE(service->UpdateUserData(player, {{"Good", "1"}, {"", "2"}}, std::nullopt).Ok());
  // Still empty after all the refusals, so "Good" was not stored ahead of the bad key beside it.
  EXPECT_TRUE(service->GetUserData(player, "", {}).Value().data.empty());
  // Persian text and a large save fit.
  EXPECT_TRUE(service->UpdateUserData(player, {{"Name", "کاربر شماره ۱۲"}}, std::nullopt).Ok());
  EXPECT_TRUE(
      service->UpdateUserData(player, {{"SaveFile", std::string(512 * 1024, 'A')}}, std::nullopt)
          .Ok());
}

TEST_F(BackendTest, ReadOnlyDataBelongsToItsOwner) {
  std::string target = Login("target");
  std::string reporter = Login("reporter");
  // Without a board score the report would not count, and the target would have no "Reports" value
  // to read.
  ASSERT_TRUE(service->UpdatePlayerStatistics(reporter, {{"DailyBreaksScores", 9}}).Ok());
  Advance(86400);  // reports count from a board score of an earlier day
  ASSERT_TRUE(service
                  ->ExecuteCloudScript(reporter, "reportThePlayer",
                                       {{"targetPlayerId", target}, {"score", 1}})
                  .Ok());
  auto own = service->GetUserReadOnlyData(target, "", {});
  ASSERT_TRUE(own.Ok());
  EXPECT_EQ(own.Value().data.at("Reports").value, "1");
  // Another player's request succeeds but returns nothing, so it does not tell that the key
  // exists.
  auto others = service->GetUserReadOnlyData(reporter, target, {});
  ASSERT_TRUE(others.Ok());
  EXPECT_TRUE(others.Value().data.empty());
}

TEST_F(BackendTest, DisplayNamesAndAccountInformation) {
  std::string player = Login("player");
  std::string other = Login("other");

  auto unnamed = service->GetAccountInfo(other, player);
  ASSERT_TRUE(unnamed.Ok());
  // A player without a name has no value here, which differs from an empty name.
  EXPECT_FALSE(unnamed.Value().titleDisplayName.has_value());

  struct Case {
    std::string name;
    bool accepted;
  };
  // Names of 3 to 25 characters pass. Length is counted in characters, not bytes: the Persian name
  // has 17 characters but 27 bytes in UTF-8, more than the 26 bytes of the refused row. In the
  // last row 0xc3 needs a continuation byte, and 0x28 is not one.
  const Case cases[] = {
      {"کاربر شماره 12345", true},
      {"abc", true},
      {"ab", false},
      {std::string(25, 'x'), true},
      {std::string(26, 'x'), false},
      {"tab\there", false},
      {std::string("\xc3\x28 bad"), false},
  };
  for (const auto& c : cases) {
    auto outcome = service->UpdateUserTitleDisplayName(player, c.name);
    EXPECT_EQ(outcome.Ok(), c.accepted) << c.name;
  }
  // Set again because the last accepted row left the name of 25 letters in place.
  ASSERT_TRUE(service->UpdateUserTitleDisplayName(player, "کاربر شماره 12345").Ok());
  auto named = service->GetAccountInfo(other, player);
  ASSERT_TRUE(named.Ok());
  EXPECT_EQ(named.Value().titleDisplayName.value_or(""), "کاربر شماره 12345");
  EXPECT_EQ(named.Value().playFabId, player);

  // An empty player id asks for the caller's own account.
  auto own = service->GetAccountInfo(player, "");
  ASSERT_TRUE(own.Ok());
  EXPECT_EQ(own.Value().playFabId, player);

  auto unknown = service->GetAccountInfo(player, "0000000000000000");
  ASSERT_FALSE(unknown.Ok());
  EXPECT_EQ(unknown.Error().code, BackendErrorCode::AccountNotFound);
}

TEST_F(BackendTest, ServerTimeIsTheServiceClockInUtc) {
  auto time = service->GetTime();
  ASSERT_TRUE(time.Ok());
  EXPECT_EQ(time.Value().time, TestStart());
  // The kind is checked on its own, so that a client does not take the time for local time.
  EXPECT_EQ(time.Value().time.kind, engine::DateTimeKind::Utc);
  Advance(90);
  // The time follows the clock that the test moves by 90 seconds, not the clock of the machine.
  EXPECT_EQ(service->GetTime().Value().time, TestStart().AddSeconds(90));
}

TEST_F(BackendTest, CallsForAnUnknownCallerAreRefused) {
  // It has the length of a real id but belongs to no account. An unknown caller gets NotLoggedIn,
  // while an unknown target gets AccountNotFound in the tests above.
  const std::string nobody = "0123456789ABCDEF";
  EXPECT_EQ(service->GetUserInventory(nobody).Error().code, BackendErrorCode::NotLoggedIn);
  EXPECT_EQ(service->UpdatePlayerStatistics(nobody, {{"DailyGoalScores", 3}}).Error().code,
            BackendErrorCode::NotLoggedIn);
  EXPECT_EQ(service->UpdateUserData(nobody, {{"a", "b"}}, std::nullopt).Error().code,
            BackendErrorCode::NotLoggedIn);
}

TEST(BackendCredential, HashMatchesTheStandardVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // The lengths exercise the padding. Empty input is padding alone, and a million bytes fill
  // exactly 15,625 blocks of 64, so the padding takes a block of its own.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the padding needs a second block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) EXPECT_EQ(backend::Sha256Hex(c.input), c.digest);
}

TEST_F(BackendTest, EachPlayersStoredDataStaysWithinTheServicesLimits) {
  // The shipped limits: 50 keys and 1 MiB of keys and values per player; 4 KiB per public value
  // served with a board row.
  const std::string player = Login("hoarder");
  // 400 KiB is below the limit of 512 KiB for one value, so a refusal of this value can come only
  // from the player's total.
  const std::string big(400 * 1024, 'x');
  struct Step {
    const char* what;
    std::map<std::string, std::string> data;
    bool stored;
  };
  // Builds count keys numbered upwards from the given start, so keys(40, 7, "1") gives K40 to K46.
  auto keys = [](int from, int count, const std::string& value) {
    std::map<std::string, std::string> out;
    for (int i = from; i < from + count; ++i) out["K" + std::to_string(i)] = value;
    return out;
  };
  // The rows build on each other. A and B take about 800 KiB, so C would bring 1,200 KiB, over the
  // 1,024 allowed. Rewriting A replaces its old size, which keeps the total at 800. With A small,
  // C fits. A, B and C plus 47 small keys make 50, sent in batches because one request takes at
  // most ten. At 50 keys a new one is refused, but K3 can still be rewritten.
  const Step steps[] = {
      {"two large values", {{"A", big}, {"B", big}}, true},
      {"a third passes the bytes", {{"C", big}}, false},
      {"one of them again, as large", {{"A", big}}, true},
      {"one of them replaced by a small one", {{"A", "small"}}, true},
      {"now the third fits", {{"C", big}}, true},
      {"47 small keys more fill the keys", keys(0, 10, "1"), true},
      {"", keys(10, 10, "1"), true},
      {"", keys(20, 10, "1"), true},
      {"", keys(30, 10, "1"), true},
      {"", keys(40, 7, "1"), true},
      {"a 51st key", {{"K99", "1"}}, false},
      {"a key kept, rewritten", {{"K3", "2"}}, true},
  };
  for (const Step& s : steps) {
    // Adds the row's text to a failure message; rows with an empty text continue the row above
    // them.
    SCOPED_TRACE(s.what);
    auto reply = service->UpdateUserData(player, s.data, std::nullopt);
    EXPECT_EQ(reply.Ok(), s.stored);
    if (!reply.Ok()) {
      EXPECT_EQ(reply.Error().code, BackendErrorCode::PlayerDataLimitExceeded);
      // A refused request stores none of its keys.
      auto own = service->GetUserData(player, "", {});
      for (const auto& [key, value] : s.data)
        if (own.Value().data.count(key)) EXPECT_NE(own.Value().data.at(key).value, value);
    }
  }
  auto own = service->GetUserData(player, "", {});
  ASSERT_TRUE(own.Ok());
  // A, B, C and K0 to K46 make 50; the refused K99 is not among them.
  EXPECT_EQ(own.Value().data.size(), 50u);

  // A board row serves public values up to 4 KiB, and leaves a larger one out.
  const std::string small = Login("small");
  const std::string large = Login("large");
  ASSERT_TRUE(service->UpdatePlayerStatistics(small, {{"DailyGoalScores", 5}}).Ok());
  ASSERT_TRUE(service->UpdatePlayerStatistics(large, {{"DailyGoalScores", 9}}).Ok());
  ASSERT_TRUE(service
                  ->UpdateUserData(small, {{"ProfilePic", std::string(4096, '1')}},
                                   UserDataPermission::Public)
                  .Ok());
  // Storing 4,097 bytes as a public value is accepted, as the limit of 4 KiB applies when a board
  // row is served, not when the value is written.
  ASSERT_TRUE(service
                  ->UpdateUserData(large, {{"ProfilePic", std::string(4097, '1')}},
                                   UserDataPermission::Public)
                  .Ok());
  auto board = service->GetLeaderboard(player, {"DailyGoalScores", 0, 10, {"ProfilePic"}});
  ASSERT_TRUE(board.Ok());
  // The reading player has no score on this board and so has no row.
  ASSERT_EQ(board.Value().leaderboard.size(), 2u);
  // The higher score comes first, so row 0 is the player with the oversized value.
  EXPECT_EQ(board.Value().leaderboard[0].playFabId, large);
  // Only the value is dropped; the player's row and rank remain.
  EXPECT_TRUE(board.Value().leaderboard[0].profileData.empty());
  EXPECT_EQ(board.Value().leaderboard[1].profileData.at("ProfilePic").size(), 4096u);
}

// Secrets of the service: the giveaway code reaches clients only as a salted hash, hashes come
// from libcrypto in the format databases already hold, and ids and salts come from the system's
// secure source unless a run is seeded.

#include <cstdlib>
#include <set>

#include "BackendTestSupport.h"
#include "engine/platform/Json.h"
#include "engine/platform/SecureRandom.h"
#include "services/backend/Sha256.h"
#include "services/backend/SqliteDb.h"

namespace {

std::string ClientView(backend::BackendService& service, const char* key) {
  auto data = service.GetTitleData({key});
  EXPECT_TRUE(data.Ok());
  return data.Ok() && data.Value().data.count(key) ? data.Value().data.at(key) : std::string();
}

TEST(BackendSecrets, ClientsGetOnlyTheSaltedHashOfTheGiveawayCode) {
  TempDir dir;
  const auto path = (dir.path / "backend.db").string();
  engine::Log::SetEcho(false);
  ::setenv("VELKARA_SHOP_LOCK_KEY", "operatorcode42", 1);
  std::string firstHash;
  {
    backend::BackendService service({path, backend::DefaultSeedFolder(), TestStart()});
    firstHash = ClientView(service, "ShopLockKey");
    EXPECT_TRUE(backend::IsSaltedSha256(firstHash)) << firstHash;
    EXPECT_TRUE(backend::MatchesSaltedSha256(firstHash, "operatorcode42"));
    auto all = service.GetTitleData({});
    EXPECT_EQ(engine::DumpJson(engine::Json(all.Value().data)).find("operatorcode42"),
              std::string::npos);
    EXPECT_EQ(service.AllTitleData().at("ShopLockKey"), "operatorcode42");  // the operator's view
  }
  {
    // The same setting keeps the same hash from one start to the next.
    backend::BackendService service({path, backend::DefaultSeedFolder(), TestStart()});
    EXPECT_EQ(ClientView(service, "ShopLockKey"), firstHash);
    // The operator's change is hashed as well; an empty code stays empty (no code).
    ASSERT_TRUE(service.SetTitleData("ShopLockKey", "newcode7").Ok());
    EXPECT_TRUE(backend::MatchesSaltedSha256(ClientView(service, "ShopLockKey"), "newcode7"));
    ASSERT_TRUE(service.SetTitleData("ShopLockKey", "").Ok());
    EXPECT_EQ(ClientView(service, "ShopLockKey"), "");
  }
  ::unsetenv("VELKARA_SHOP_LOCK_KEY");
  engine::Log::SetEcho(true);
}

TEST(BackendSecrets, ACodeKeptInClearByAnEarlierVersionIsHashedWhenTheServiceOpens) {
  TempDir dir;
  const auto path = (dir.path / "backend.db").string();
  engine::Log::SetEcho(false);
  ::unsetenv("VELKARA_SHOP_LOCK_KEY");
  {
    // Without the seed folder the key is an ordinary one: stored as it comes.
    backend::BackendService service({path, {}, TestStart()});
    ASSERT_TRUE(service.SetTitleData("ShopLockKey", "abcde12345fGh1").Ok());
    EXPECT_EQ(ClientView(service, "ShopLockKey"), "abcde12345fGh1");
  }
  backend::BackendService service({path, backend::DefaultSeedFolder(), TestStart()});
  const std::string hashed = ClientView(service, "ShopLockKey");
  EXPECT_TRUE(backend::MatchesSaltedSha256(hashed, "abcde12345fGh1")) << hashed;
  EXPECT_EQ(service.AllTitleData().at("ShopLockKey"), "abcde12345fGh1");
  engine::Log::SetEcho(true);
}

TEST(BackendSecrets, SaltedHashesCheckOnlyTheirOwnCode) {
  const std::string a = backend::SaltedSha256("code"), b = backend::SaltedSha256("code");
  EXPECT_NE(a, b);  // a fresh salt each time
  struct Case {
    std::string hashed, entry;
    bool matches;
  };
  const Case cases[] = {
      {a, "code", true},
      {b, "code", true},
      {a, "Code", false},
      {a, "code ", false},
      {a, "", false},
      {"code", "code", false},  // text in clear is no hash
      {"sha256$" + std::string(32, 'g') + "$" + std::string(64, '0'), "code", false},
      {a.substr(0, a.size() - 1), "code", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(backend::MatchesSaltedSha256(c.hashed, c.entry), c.matches)
        << c.hashed << " / " << c.entry;
}

TEST(BackendSecrets, ADatabaseMadeBeforeStillLogsItsPlayersIn) {
  // Salt and credential as an earlier version wrote them: SHA-256 of salt, line feed, device id.
  TempDir dir;
  const auto path = (dir.path / "backend.db").string();
  engine::Log::SetEcho(false);
  { backend::BackendService service({path, {}, TestStart()}); }
  {
    backend::SqliteDb db(path);
    db.Exec("UPDATE meta SET value = 'abc' WHERE key = 'credential_salt'");
    // sha256("abc\ndevice-1")
    db.Exec(
        "INSERT INTO players(player_id, credential_hash, created_ticks) VALUES('0123456789ABCDEF', "
        "'e20eb9ec76a0eaa191ee33a396c90dfa5c3953da9007d7701fab4c80eca2ef8f', 0)");
  }
  backend::BackendService service({path, {}, TestStart()});
  auto login = service.LoginWithCustomId("device-1", false);
  ASSERT_TRUE(login.Ok()) << login.Error().report;
  EXPECT_EQ(login.Value().playFabId, "0123456789ABCDEF");
  EXPECT_FALSE(login.Value().newlyCreated);
  engine::Log::SetEcho(true);
}

TEST(SecureRandomSource, SystemValuesNeverRepeatAndASeedRepeatsExactly) {
  engine::SecureRandom::UseSystemSource();
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = engine::SecureRandom::Hex(32);
    ASSERT_EQ(id.size(), 32u);
    ASSERT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_TRUE(seen.insert(id).second);
  }
  EXPECT_EQ(engine::SecureRandom::Hex(7, true).find_first_not_of("0123456789ABCDEF"),
            std::string::npos);
  for (uint64_t bound : {1ull, 2ull, 26ull, 90000ull})
    for (int i = 0; i < 100; ++i) EXPECT_LT(engine::SecureRandom::Below(bound), bound);
  EXPECT_EQ(engine::SecureRandom::Below(0), 0u);

  engine::SecureRandom::UseSeed(7);
  const std::string first = engine::SecureRandom::Hex(40);
  engine::SecureRandom::UseSeed(7);
  EXPECT_EQ(engine::SecureRandom::Hex(40), first);
  engine::SecureRandom::UseSeed(8);
  EXPECT_NE(engine::SecureRandom::Hex(40), first);
  engine::SecureRandom::UseSystemSource();
  EXPECT_FALSE(engine::SecureRandom::IsSeeded());
  EXPECT_NE(engine::SecureRandom::Hex(40), first);
}

}  // namespace

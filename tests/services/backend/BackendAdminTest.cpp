// The administration command, run on a database in a temporary folder.

#include <fstream>
#include <sstream>

#include "BackendTestSupport.h"
#include "engine/platform/Json.h"
#include "services/backend/BackendAdmin.h"

// Runs the administration command inside the test process on a database file in a temporary
// folder, and judges it by exit code, printed text and what the service then reads from the same
// file. Run puts the database option in front of the arguments, so a test names only the command
// itself. Tests also open a BackendService on that path, either to prepare players before a
// command or to check what it left behind. The streams hold the output of the latest Run only, so
// text must be checked or copied before the next one.
class AdminTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    db = (dir.path / "backend.db").string();
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // Empties both streams first, then passes for example {"--db", db, "ban", id} for Run({"ban",
  // id}). An empty list still sends the database pair, which is how the missing command is tested.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), {"--db", db});
    return backend::RunBackendAdmin(args, out, err);
  }
  // Opens a service of its own for the one listing and closes it on return. The 1000 is well above
  // the 30 players seeded, so the size check sees them all.
  std::vector<std::string> PlayerIds() {
    backend::BackendService service({db, backend::DefaultSeedFolder()});
    std::vector<std::string> ids;
    for (const auto& p : service.ListPlayers(1000, 0)) ids.push_back(p.playFabId);
    return ids;
  }

  TempDir dir;
  std::string db;
  std::ostringstream out, err;
};

TEST_F(AdminTest, SeededPlayersCarryNamesScoresProfilesAndFormations) {
  ASSERT_EQ(Run({"seed", "30", "--random-seed", "7"}), 0) << err.str();
  EXPECT_NE(out.str().find("seeded 30 players"), std::string::npos);
  ASSERT_EQ(Run({"players"}), 0);
  EXPECT_NE(out.str().find("30 players"), std::string::npos);
  EXPECT_NE(out.str().find("seeded"), std::string::npos);

  auto ids = PlayerIds();
  ASSERT_EQ(ids.size(), 30u);
  backend::BackendService service({db, backend::DefaultSeedFolder()});
  for (const auto& id : ids) {
    auto details = service.GetPlayerDetails(id);
    ASSERT_TRUE(details.Ok());
    const auto& d = details.Value();
    ASSERT_TRUE(d.summary.displayName.has_value());
    EXPECT_NE(d.summary.displayName->find(' '), std::string::npos);  // first and last name
    EXPECT_FALSE(d.summary.canLogIn);
    for (const char* key : {"ProfilePic", "Achievements", "TeamFormation"})
      EXPECT_EQ(d.userData.at(key).permission, backend::UserDataPermission::Public) << key;
    // Counts the fields of a comma-separated list as commas plus one: "1,2,3" has two commas and
    // gives 3. An empty string would give 1, which none of the expected counts accept.
    auto count = [](const std::string& s) { return std::count(s.begin(), s.end(), ',') + 1; };
    EXPECT_EQ(count(d.userData.at("ProfilePic").value), 9);
    EXPECT_EQ(count(d.userData.at("Achievements").value), 4);
    EXPECT_EQ(count(d.userData.at("TeamFormation").value), 45);
    int goals = d.statistics.at("DailyGoalScores");
    EXPECT_GE(goals, 3);
    EXPECT_LE(goals, 25);
    // The weekly goals are the sum of each day's best, so with a single seeded day they equal the
    // daily score.
    EXPECT_EQ(d.statistics.at("WeeklyGoalScores"), goals);
    EXPECT_TRUE(d.statistics.count("DailyBreaksScores"));
    EXPECT_TRUE(d.statistics.count("WeeklyMetersScores"));
  }
  // The same seed makes the same players' data.
  TempDir other;
  // Run is tied to the fixture's database, so the second database is seeded by calling the command
  // directly with its own path and streams.
  std::ostringstream o, e;
  std::string otherDb = (other.path / "backend.db").string();
  ASSERT_EQ(backend::RunBackendAdmin({"--db", otherDb, "seed", "30", "--random-seed", "7"}, o, e),
            0);
  backend::BackendService twin({otherDb, backend::DefaultSeedFolder()});
  // Takes the first player listed in each database. Each is then looked up by its own id, and the
  // ids themselves are not compared, only the name and the formation.
  auto a = service.ListPlayers(1, 0)[0], b = twin.ListPlayers(1, 0)[0];
  EXPECT_EQ(a.displayName, b.displayName);
  EXPECT_EQ(service.GetPlayerDetails(a.playFabId).Value().userData.at("TeamFormation").value,
            twin.GetPlayerDetails(b.playFabId).Value().userData.at("TeamFormation").value);
}

TEST_F(AdminTest, PlayerShowsUserDataStatisticsAndCurrencies) {
  std::string id;
  {
    // This block ends before the first Run, so the service that prepared the player is gone when
    // the command opens the same file.
    backend::BackendService service({db, backend::DefaultSeedFolder()});
    id = service.LoginWithCustomId("device", true).Value().playFabId;
    // No permission is given here, and the command must then show the entry as private. The 11
    // bytes it reports are the length of "H4sIpayload".
    service.UpdateUserData(id, {{"SaveFile", "H4sIpayload"}}, std::nullopt);
    service.UpdatePlayerStatistics(id, {{"WeeklyMetersScores", 777}});
  }
  ASSERT_EQ(Run({"grant", id, "BG", "2"}), 0) << err.str();
  EXPECT_NE(out.str().find("BG = 2"), std::string::npos);
  ASSERT_EQ(Run({"ban", id}), 0);
  ASSERT_EQ(Run({"player", id}), 0);
  // Copied because the next Run empties the stream. DS=1 further down is the token left by the ban
  // command.
  const std::string text = out.str();
  EXPECT_NE(text.find("SaveFile (private, 11 bytes) = H4sIpayload"), std::string::npos) << text;
  EXPECT_NE(text.find("WeeklyMetersScores = 777"), std::string::npos);
  EXPECT_NE(text.find("BG=2"), std::string::npos);
  EXPECT_NE(text.find("DS=1"), std::string::npos);
  // Matches only the first two digits of the year, since the login is stamped from the real clock.
  EXPECT_NE(text.find("last login: 20"), std::string::npos);
  EXPECT_EQ(text.find("device"), std::string::npos);  // the credential is never shown

  // A well-formed command that names an unknown player or currency exits with 1, while a malformed
  // one exits with 2.
  EXPECT_EQ(Run({"player", "0000000000000000"}), 1);
  EXPECT_EQ(Run({"grant", id, "GOLD", "2"}), 1);
}

TEST_F(AdminTest, TitleDataIsSetReadAndRemoved) {
  ASSERT_EQ(Run({"title", "set", "GameVersionNumber", "3"}), 0);
  ASSERT_EQ(Run({"title", "get", "GameVersionNumber"}), 0);
  EXPECT_EQ(out.str(), "3\n");

  std::string file = (dir.path / "winners.json").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(file) << R"([{"PlayerId":"AB","DisplayName":"x","Score":4,"Rank":1}])";
  ASSERT_EQ(Run({"title", "set-file", "DailyTop3List", file}), 0);
  ASSERT_EQ(Run({"title", "get", "DailyTop3List"}), 0);
  EXPECT_NE(out.str().find("\"Score\":4"), std::string::npos);

  ASSERT_EQ(Run({"title", "list"}), 0);
  // The listing must show that the key is set without printing its value. PoleTime was never set
  // by this test, so its value is one a fresh database starts with.
  EXPECT_NE(out.str().find("ShopLockKey = (secret"), std::string::npos);
  EXPECT_NE(out.str().find("PoleTime = No"), std::string::npos);
  // The operator reads the code itself; clients only its hash.
  ASSERT_EQ(Run({"title", "set", "ShopLockKey", "opcode99"}), 0);
  ASSERT_EQ(Run({"title", "get", "ShopLockKey"}), 0);
  EXPECT_NE(out.str().find("opcode99\n"), std::string::npos);

  ASSERT_EQ(Run({"title", "remove", "PoleTime"}), 0);
  // Reading a removed key is a failure with exit code 1, not an empty value with 0.
  EXPECT_EQ(Run({"title", "get", "PoleTime"}), 1);
}

TEST_F(AdminTest, RollClosesPeriodsAndPrizesTheTopThree) {
  ASSERT_EQ(Run({"seed", "5"}), 0);
  ASSERT_EQ(Run({"roll", "all"}), 0) << err.str();
  EXPECT_NE(out.str().find("DailyGoalScores  day  version 1"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("WeeklyMetersScores  week  version 1"), std::string::npos);
  ASSERT_EQ(Run({"periods"}), 0);
  EXPECT_NE(out.str().find("0 entries"), std::string::npos);

  backend::BackendService service({db, backend::DefaultSeedFolder()});
  // The scores are random, so which player wins is not known. Each currency is summed over all
  // five players instead, and the total must be 6 whoever takes the three places.
  int dg = 0, wm = 0, wg = 0;
  for (const auto& p : service.ListPlayers(10, 0)) {
    dg += p.currencies.at("DG");
    wm += p.currencies.at("WM");
    wg += p.currencies.at("WG");
  }
  EXPECT_EQ(dg, 6);  // 3 + 2 + 1
  EXPECT_EQ(wm, 6);
  EXPECT_EQ(wg, 6);
  // The winners are stored as JSON text in the title data. Five players scored, but the list stops
  // at three.
  auto winners = *engine::ParseJson(service.AllTitleData().at("WeeklyMetersTop3"));
  EXPECT_EQ(winners.size(), 3u);
}

TEST_F(AdminTest, ReadCommandsLeaveAPeriodPastItsEndOpen) {
  // Periods set up long ago on the service's clock: the real clock is far past their ends.
  std::string someone;
  {
    backend::BackendService old({db, backend::DefaultSeedFolder(),
                                 engine::DateTime::FromParts(2020, 1, 6, 12, 0, 0, 0,
                                                             engine::DateTimeKind::Utc)});
    auto ids = old.SeedPlayers({.count = 4});
    ASSERT_TRUE(ids.Ok());
    someone = ids.Value()[0];
  }
  // Writes period versions, entry counts and balances as one text, so a closed period or a paid
  // prize changes it. A new service is opened for each call, so opening and listing must not close
  // periods either.
  auto snapshot = [&] {
    backend::BackendService service({db, backend::DefaultSeedFolder()});
    std::string text;
    for (const auto& p : service.ListPeriods())
      text += p.statisticName + " v" + std::to_string(p.version) + " " +
              std::to_string(p.entries) + "\n";
    for (const auto& p : service.ListPlayers(10, 0))
      for (const auto& [code, balance] : p.currencies) text += code + std::to_string(balance);
    return text;
  };
  const std::string before = snapshot();
  const std::vector<std::vector<std::string>> reads = {
      {"players"}, {"player", someone}, {"periods"}, {"title", "list"}, {"title", "get", "Prices"}};
  for (const auto& read : reads) {
    SCOPED_TRACE(read[0]);
    EXPECT_EQ(Run(read), 0) << err.str();
    EXPECT_EQ(snapshot(), before);
  }
  // Comparing snapshots alone would still pass if the very first one had closed the periods.
  // Version 0 with the 4 seeded entries proves that it had not.
  EXPECT_NE(before.find("DailyGoalScores v0 4"), std::string::npos) << before;
  // Only roll closes them.
  ASSERT_EQ(Run({"roll", "all"}), 0) << err.str();
  EXPECT_NE(snapshot(), before);
}

TEST_F(AdminTest, UsageErrorsExitWithTwo) {
  // Each case breaks the form of a command: none at all, an unknown one, a missing argument or
  // option value, a word where a number belongs, or one argument too many.
  const std::vector<std::vector<std::string>> cases = {{},
                                                       {"launch"},
                                                       {"seed"},
                                                       {"seed", "many"},
                                                       {"title"},
                                                       {"title", "set", "k"},
                                                       {"grant", "id", "DG"},
                                                       {"players", "--limit"},
                                                       {"roll"},
                                                       {"periods", "x"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c), 2) << (c.empty() ? "(nothing)" : c[0]);
    EXPECT_FALSE(err.str().empty());
  }
  // Called without Run, because help must work with no database named. It is printed to the normal
  // output and exits with 0.
  std::ostringstream o, e;
  EXPECT_EQ(backend::RunBackendAdmin({"--help"}, o, e), 0);
  EXPECT_NE(o.str().find("seed N"), std::string::npos);
}

// Virtual currencies, ban tokens and the four server scripts.

#include "BackendTestSupport.h"
#include "engine/platform/Json.h"

// Checks the currency calls and server scripts of the service against one set of players and one
// clock per test. A test logs players in, runs a script or a currency call, then reads the effect
// back through the inventory, the read-only data or a board instead of relying on the reply alone.
// Reporters have to go through Play before their reports count. Play moves the shared clock, so
// its calls come before the reports and each one ages the scores already written.
class ScriptsTest : public BackendTest {
 protected:
  // The lookup uses at(), so a currency code missing from the inventory throws and fails the test
  // instead of passing as a zero balance.
  int Balance(const std::string& player, const char* code) {
    return service->GetUserInventory(player).Value().virtualCurrency.at(code);
  }
  // Hands back the outcome unchecked, because several tests expect a refusal and compare its error
  // code.
  backend::Outcome<backend::ScriptResult> Run(const std::string& caller, const std::string& name,
                                              engine::Json parameter) {
    return service->ExecuteCloudScript(caller, name, parameter);
  }
  // A board score a day old, so that the player's reports count.
  void Play(const std::string& player) {
    // A failed ASSERT leaves only Play, not the calling test, and it compiles only because Play
    // returns void.
    ASSERT_TRUE(service->UpdatePlayerStatistics(player, {{"WeeklyMetersScores", 120}}).Ok());
    Advance(86400);
  }
  // A missing key comes back as an empty string, so an expected "" means that nothing was stored,
  // while "0" means that a script wrote a zero.
  std::string ReadOnly(const std::string& player, const char* key) {
    auto data = service->GetUserReadOnlyData(player, "", {}).Value().data;
    return data.count(key) ? data.at(key).value : std::string();
  }
};

TEST_F(ScriptsTest, InventoryListsEveryCurrencyOfTheTitle) {
  std::string a = Login("a");
  auto inventory = service->GetUserInventory(a);
  ASSERT_TRUE(inventory.Ok());
  const auto& coins = inventory.Value().virtualCurrency;
  // A size of five, together with the five distinct codes found below, leaves no room for a sixth
  // currency.
  EXPECT_EQ(coins.size(), 5u);
  for (const char* code : {"DG", "WG", "BG", "WM", "DS"}) EXPECT_EQ(coins.at(code), 0) << code;
}

TEST_F(ScriptsTest, SubtractionsNeverTakeABalanceBelowZero) {
  std::string a = Login("a");
  ASSERT_TRUE(service->GrantCurrency(a, "DG", 3).Ok());
  // The field code_ is compared only when ok is false, so InternalError in the accepted rows is a
  // filler. The field balanceAfter is the DG balance even in the row that names XX.
  struct Case {
    const char* code;
    int amount;
    bool ok;
    BackendErrorCode code_;
    int balanceAfter;
  };
  // The rows run in order on one balance and depend on each other: 3 stays 3 through four
  // refusals, 2 taken off leaves 1, 1 more leaves 0, and the last request finds nothing to take.
  const Case cases[] = {
      {"DG", 4, false, BackendErrorCode::InsufficientFunds, 3},
      {"DG", 0, false, BackendErrorCode::InvalidParams, 3},  // would lift a ban for nothing
      {"DG", -2, false, BackendErrorCode::InvalidParams, 3},
      {"XX", 1, false, BackendErrorCode::InvalidVirtualCurrency, 3},
      {"DG", 2, true, BackendErrorCode::InternalError, 1},
      {"DG", 1, true, BackendErrorCode::InternalError, 0},
      {"DG", 1, false, BackendErrorCode::InsufficientFunds, 0},
  };
  for (const auto& c : cases) {
    auto outcome = service->SubtractUserVirtualCurrency(a, c.code, c.amount);
    EXPECT_EQ(outcome.Ok(), c.ok) << c.code << " " << c.amount;
    if (outcome.Ok()) {
      EXPECT_EQ(outcome.Value().balance, c.balanceAfter);
      // The change is signed, so taking 2 is reported as -2.
      EXPECT_EQ(outcome.Value().balanceChange, -c.amount);
    } else {
      EXPECT_EQ(outcome.Error().code, c.code_);
    }
    // Read again after refusals too, which shows that a refused request wrote nothing.
    EXPECT_EQ(Balance(a, "DG"), c.balanceAfter);
  }
}

TEST_F(ScriptsTest, AReportCountsOncePerReporterAndTarget) {
  std::string target = Login("target");
  std::string reporters[5] = {Login("r0"), Login("r1"), Login("r2"), Login("r3"), Login("r4")};
  // The split into four reporters and then a fifth fits only a threshold of 5, so the test stops
  // here if the setting differs.
  ASSERT_EQ(service->ReportThreshold(), 5);
  for (const auto& reporter : reporters) Play(reporter);

  for (int i = 0; i < 4; ++i) {
    auto first = Run(reporters[i], "reportThePlayer", {{"targetPlayerId", target}, {"score", 50}});
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.Value().functionResult["counted"], true);
    // A repeated report is no error: the script succeeds and says in its result that it did not
    // count.
    auto again = Run(reporters[i], "reportThePlayer", {{"targetPlayerId", target}, {"score", 1}});
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.Value().functionResult["counted"], false);
  }
  // A large score counts as one report, so four reporters are still below the threshold.
  EXPECT_EQ(ReadOnly(target, "Reports"), "4");
  // DS is the currency that holds the ban token, and it stays at 0 until the threshold is met.
  EXPECT_EQ(Balance(target, "DS"), 0);

  ASSERT_TRUE(
      Run(reporters[4], "reportThePlayer", {{"targetPlayerId", target}, {"score", 1}}).Ok());
  // The fifth counted report reaches the threshold, and the script itself grants the token.
  EXPECT_EQ(Balance(target, "DS"), 1);
  auto board = service->GetLeaderboard(target, {"Reported", 0, 10, {}});
  ASSERT_EQ(board.Value().leaderboard.size(), 1u);
  // The board counts reports, not scores: adding the scores sent would give 4 * 50 + 1 = 201
  // instead of 5.
  EXPECT_EQ(board.Value().leaderboard[0].statValue, 5);

  // A new period of "Reported" lets the same reporters count again.
  ASSERT_TRUE(service->RollPeriodNow("Reported").Ok());
  auto next = Run(reporters[0], "reportThePlayer", {{"targetPlayerId", target}, {"score", 1}});
  EXPECT_EQ(next.Value().functionResult["counted"], true);
}

TEST_F(ScriptsTest, ScriptsActOnlyForTheCallingPlayer) {
  std::string me = Login("me");
  std::string other = Login("other");
  // Without this board score the report on the next line would not count, and the check for one
  // report near the end would fail.
  Play(other);
  ASSERT_TRUE(Run(other, "reportThePlayer", {{"targetPlayerId", me}}).Ok());
  ASSERT_TRUE(Run(me, "addScoreToPlayer", {{"targetPlayerId", me}, {"score", 3}}).Ok());

  struct Case {
    const char* script;
    engine::Json parameter;
    BackendErrorCode code;
  };
  // Each row is run by "me". A missing target gives a different error by script: reportThePlayer
  // finds no account, while resetReports denies permission.
  const Case cases[] = {
      {"reportThePlayer", {{"targetPlayerId", me}}, BackendErrorCode::InvalidParams},  // himself
      {"reportThePlayer",
       {{"targetPlayerId", "0000000000000000"}},
       BackendErrorCode::AccountNotFound},
      {"reportThePlayer", {{"score", 1}}, BackendErrorCode::AccountNotFound},
      {"resetReports", {{"targetPlayerId", other}}, BackendErrorCode::PermissionDenied},
      {"resetProfileScore", {{"targetPlayerId", other}}, BackendErrorCode::PermissionDenied},
      {"addScoreToPlayer",
       {{"targetPlayerId", other}, {"score", 5}},
       BackendErrorCode::PermissionDenied},
      {"resetReports", engine::Json::object(), BackendErrorCode::PermissionDenied},
      {"deleteEverything", engine::Json::object(), BackendErrorCode::ScriptNotFound},
  };
  for (const auto& c : cases) {
    auto outcome = Run(me, c.script, c.parameter);
    ASSERT_FALSE(outcome.Ok()) << c.script << " " << c.parameter.dump();
    EXPECT_EQ(outcome.Error().code, c.code) << c.script << " " << c.parameter.dump();
  }
  // The parameter has to be an object, so an array is refused as well.
  EXPECT_FALSE(Run(me, "resetReports", engine::Json::array()).Ok());
  // Nothing of the other player changed.
  EXPECT_EQ(ReadOnly(other, "ProfileScore"), "");

  ASSERT_TRUE(Run(me, "addScoreToPlayer", {{"targetPlayerId", me}, {"score", 1000}}).Ok());
  EXPECT_EQ(ReadOnly(me, "ProfileScore"), "13");  // 3, then a step of at most 10
  ASSERT_TRUE(Run(me, "resetProfileScore", {{"targetPlayerId", me}}).Ok());
  // A reset stores "0" and keeps the key; a removed key would read as "".
  EXPECT_EQ(ReadOnly(me, "ProfileScore"), "0");
  // Resetting the profile score leaves the report count alone, as the two resets are separate.
  EXPECT_EQ(ReadOnly(me, "Reports"), "1");
  ASSERT_TRUE(Run(me, "resetReports", {{"targetPlayerId", me}}).Ok());
  EXPECT_EQ(ReadOnly(me, "Reports"), "0");
}

TEST_F(ScriptsTest, AdministrationGrantsAndBansWithoutStackingTheBanToken) {
  std::string a = Login("a");
  // Ban returns the token balance. The second call returns 1 again, so one subtraction is enough
  // to lift a ban however often it was given.
  EXPECT_EQ(service->Ban(a).Value(), 1);
  EXPECT_EQ(service->Ban(a).Value(), 1);
  // GrantCurrency returns the new balance, not the amount granted: 2, then 2 + 1 = 3.
  EXPECT_EQ(service->GrantCurrency(a, "WM", 2).Value(), 2);
  EXPECT_EQ(service->GrantCurrency(a, "WM", 1).Value(), 3);
  // A zero amount, an unknown currency and an unknown player are each refused.
  EXPECT_FALSE(service->GrantCurrency(a, "WM", 0).Ok());
  EXPECT_FALSE(service->GrantCurrency(a, "GOLD", 1).Ok());
  EXPECT_FALSE(service->GrantCurrency("0000000000000000", "WM", 1).Ok());
  EXPECT_EQ(Balance(a, "DS"), 1);
}

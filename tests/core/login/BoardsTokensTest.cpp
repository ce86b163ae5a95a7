// Boards, prize and ban tokens, and the report score, against the embedded backend: period
// checks and submissions, a period that rolls over while the check travels, each prize token,
// bans and their lift on server time.
#include <functional>

#include "LoginTestSupport.h"

namespace {

using backend::BackendOperation;
using engine::PlayerPrefs;

class BoardsTest : public LoginTest {
 protected:
  int Statistic(const std::string& name) { return Details(PlayerId()).statistics[name]; }
  int Balance(const std::string& code) { return Details(PlayerId()).summary.currencies[code]; }
  void Grant(const std::string& code, int amount) {
    ASSERT_TRUE(service->GrantCurrency(PlayerId(), code, amount).Ok());
  }
  int Version(const std::string& statistic) {
    for (const auto& p : service->ListPeriods())
      if (p.statisticName == statistic) return p.version;
    return -1;
  }
  // Moves the service past the end of the current day (00:00 UTC).
  void PastMidnight() { service->Clock().Advance(14 * 3600 + 60); }
};

TEST_F(BoardsTest, EachBoardSubmitsItsScoreReadWhenTheCheckReplies) {
  StartAndLogIn();
  Player().dailyGoal = 2;
  Player().brokenObs = 15;
  Player().weeklyMetersScore = 900;
  Connection().UpdateDailyGoalLeaderboard();
  Connection().UpdateDailyBreaksLeaderboard();
  Connection().UpdateWeeklyMetersLeaderboard();
  Player().dailyGoal += 3;  // the results scene adds the run's goals right after its calls
  Settle();
  EXPECT_EQ(Statistic("DailyGoalScores"), 5);
  EXPECT_EQ(Statistic("DailyBreaksScores"), 15);
  EXPECT_EQ(Statistic("WeeklyMetersScores"), 900);
  EXPECT_EQ(engine::Log::Count("local version matches"), 6u);  // with the login's three
}

TEST_F(BoardsTest, APeriodThatEndsWhileTheCheckTravelsZeroesTheScoreInsteadOfSendingIt) {
  StartAndLogIn();
  Player().dailyGoal = 6;
  Player().weeklyMetersScore = 500;
  const int before = Player().dailyLeaderboardVersion;
  Connection().UpdateDailyGoalLeaderboard();
  Connection().UpdateWeeklyMetersLeaderboard();
  PastMidnight();  // after the request, before the service serves it
  Settle();
  EXPECT_EQ(Player().dailyGoal, 0);
  EXPECT_EQ(Player().dailyLeaderboardVersion, before + 1);
  EXPECT_EQ(Player().dailyLeaderboardVersion, Version("DailyGoalScores"));
  EXPECT_EQ(PlayerPrefs::GetInt("DGAlert"), 1);
  EXPECT_EQ(Statistic("DailyGoalScores"), 0);
  EXPECT_TRUE(engine::Log::Contains("the score must be more than zero to be sent."));
  // The weekly board has not rolled (Wednesday to Thursday): its score goes in.
  EXPECT_EQ(PlayerPrefs::GetInt("WMAlert"), 0);
  EXPECT_EQ(Statistic("WeeklyMetersScores"), 500);
}

TEST_F(BoardsTest, ABannedPlayerZeroesOnANewPeriodButSendsNothing) {
  StartAndLogIn();
  Player().reported = true;
  Player().brokenObs = 40;
  PastMidnight();
  Connection().UpdateDailyBreaksLeaderboard();
  Settle();
  EXPECT_EQ(Player().brokenObs, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("DBAlert"), 1);
  Player().brokenObs = 12;  // scored in the new period
  Connection().UpdateDailyBreaksLeaderboard();
  Settle();
  EXPECT_TRUE(engine::Log::Contains("you are ban for now!"));
  EXPECT_EQ(Statistic("DailyBreaksScores"), 0);
  EXPECT_EQ(Player().brokenObs, 12);
}

// ---- Prize tokens ----

struct PrizeCase {
  const char* code;
  int balance;
  std::vector<int> GameData::*prize;
  std::vector<int> GameData::*trophies;
  int place;
};

TEST_F(BoardsTest, EveryPrizeTokenBecomesItsPlaceAndIsSavedAtOnce) {
  const PrizeCase cases[] = {
      {"DG", 3, &GameData::dailyGoalPrize, &GameData::dailyGoalTrophies, 0},
      {"DG", 7, &GameData::dailyGoalPrize, &GameData::dailyGoalTrophies, 0},
      {"DG", 2, &GameData::dailyGoalPrize, &GameData::dailyGoalTrophies, 1},
      {"DG", 1, &GameData::dailyGoalPrize, &GameData::dailyGoalTrophies, 2},
      {"WG", 3, &GameData::weeklyGoalPrize, &GameData::weeklyGoalTrophies, 0},
      {"WG", 2, &GameData::weeklyGoalPrize, &GameData::weeklyGoalTrophies, 1},
      {"WG", 1, &GameData::weeklyGoalPrize, &GameData::weeklyGoalTrophies, 2},
      {"BG", 3, &GameData::dailyBreaksPrize, &GameData::dailyBreaksTrophies, 0},
      {"BG", 2, &GameData::dailyBreaksPrize, &GameData::dailyBreaksTrophies, 1},
      {"BG", 1, &GameData::dailyBreaksPrize, &GameData::dailyBreaksTrophies, 2},
      {"WM", 3, &GameData::weeklyMetersPrize, &GameData::weeklyMetersTrophies, 0},
      {"WM", 2, &GameData::weeklyMetersPrize, &GameData::weeklyMetersTrophies, 1},
      {"WM", 1, &GameData::weeklyMetersPrize, &GameData::weeklyMetersTrophies, 2},
      // More than the usual three (granted twice by hand): first place, nothing left behind.
      {"BG", 4, &GameData::dailyBreaksPrize, &GameData::dailyBreaksTrophies, 0},
      {"WG", 6, &GameData::weeklyGoalPrize, &GameData::weeklyGoalTrophies, 0},
      {"WM", 5, &GameData::weeklyMetersPrize, &GameData::weeklyMetersTrophies, 0},
  };
  StartAndLogIn();
  for (const PrizeCase& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.balance));
    GameData& d = Player();
    d.*c.prize = {0, 0, 0};
    const std::vector<int> trophiesBefore = d.*c.trophies;
    Grant(c.code, c.balance);
    Connection().RequestPlayerInventory();
    Settle();
    EXPECT_EQ(Balance(c.code), 0);
    std::vector<int> expected{0, 0, 0};
    expected[c.place] = 1;
    EXPECT_EQ(Player().*c.prize, expected);
    EXPECT_EQ((Player().*c.trophies)[c.place], trophiesBefore[c.place] + 1);
    // Saved by the prize itself.
    const char* key = nullptr;
    Player().ForEachField([&](const char* name, const auto& field) {
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<int>>)
        if (&field == &(Player().*c.prize)) key = name;
    });
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(SaveFileJson()["Data"][key][c.place], 1);
  }
  EXPECT_TRUE(engine::Log::Contains("Inventory Items: 1"));
}

TEST_F(BoardsTest, APrizeWhoseFlagIsSetStillAddsATrophyAndSeveralKindsArriveTogether) {
  StartAndLogIn();
  Player().dailyGoalPrize = {1, 0, 0};
  Player().dailyGoalTrophies = {4, 0, 0};
  Grant("DG", 3);
  Grant("WM", 2);
  Connection().RequestPlayerInventory();
  Settle();
  EXPECT_EQ(Player().dailyGoalPrize, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(Player().dailyGoalTrophies, (std::vector<int>{5, 0, 0}));
  EXPECT_EQ(Player().weeklyMetersPrize, (std::vector<int>{0, 1, 0}));
  EXPECT_TRUE(engine::Log::Contains("Inventory Items: 2"));
  EXPECT_TRUE(engine::Log::Contains("Daily Prizes: 1 - 0 - 0"));
}

TEST_F(BoardsTest, AFailedSubtractionGrantsNothingAndKeepsTheTokens) {
  StartAndLogIn();
  Grant("DG", 2);
  client->FailNext(BackendOperation::SubtractVirtualCurrency, 1);
  Connection().RequestPlayerInventory();
  Settle();
  EXPECT_EQ(Player().dailyGoalPrize, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Balance("DG"), 2);
  Connection().ConsumeVirtualCurrency("DG", 0);  // nothing to take, nothing to give
  Connection().ConsumeVirtualCurrency("XX", 1);
  EXPECT_EQ(client->PendingCount(), 0u);
}

// ---- Bans ----

TEST_F(BoardsTest, BanDaysGrowWithEachBan) {
  const int days[] = {1, 2, 5, 10, 20, 20, 20};
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(PlayFab_Login_Script::BanDays(n), days[n - 1]) << n;
}

TEST_F(BoardsTest, ABanTokenAtLoginBansForADayOfServerTime) {
  StartAndLogIn();
  ASSERT_TRUE(service->Ban(PlayerId()).Ok());
  Connection().OnLoginSuccess({PlayerId(), false});  // the next login
  Settle();
  EXPECT_TRUE(Player().reported);
  EXPECT_EQ(Player().reports, 1);
  EXPECT_EQ(Player().banLiftTime, ServiceStart().AddDays(1));
  EXPECT_EQ(Connection().banVC, 1);
  EXPECT_TRUE(engine::Log::Contains("You got banned. Reports count: 1"));

  // Another login while banned: nothing more.
  Connection().OnLoginSuccess({PlayerId(), false});
  Settle();
  EXPECT_TRUE(engine::Log::Contains("Already Banned"));
  EXPECT_EQ(Player().reports, 1);
}

TEST_F(BoardsTest, TheFifthBanLastsTwentyDays) {
  Player().reports = 4;
  StartAndLogIn();
  ASSERT_TRUE(service->Ban(PlayerId()).Ok());
  Connection().RequestPlayerInventory();
  Settle();
  EXPECT_EQ(Player().reports, 5);
  EXPECT_EQ(Player().banLiftTime, ServiceStart().AddDays(20));
}

TEST_F(BoardsTest, NoBanWhenTheInventoryArrivesBeforeTheServerTime) {
  StartAndLogIn();
  ASSERT_TRUE(service->Ban(PlayerId()).Ok());
  Timer().serverTimeUpdated = false;  // the clock keeper's refresh is on its way
  client->SetLatencyFrames(BackendOperation::GetTime, 5);
  Connection().UpdateServerTime();
  Connection().RequestPlayerInventory();
  Settle();
  EXPECT_FALSE(Player().reported);
  EXPECT_EQ(Connection().banVC, 1);  // known for the lift, the ban waits for the next login
  EXPECT_TRUE(Timer().serverTimeUpdated);
}

TEST_F(BoardsTest, ABanLiftsOnServerTimeAndTakesTheToken) {
  StartAndLogIn();
  ASSERT_TRUE(service->Ban(PlayerId()).Ok());
  Connection().RequestPlayerInventory();
  Settle();
  ASSERT_TRUE(Player().reported);

  // The menu starts before the lift time: nothing.
  service->Clock().Advance(23 * 3600);
  Connection().UpdateServerTime();
  Settle();
  Connection().CheckBanLift();
  EXPECT_EQ(client->PendingCount(), 0u);

  // After it, by the server's clock (the device clock plays no part).
  service->Clock().Advance(3600);
  Connection().UpdateServerTime();
  Settle();
  Connection().CheckBanLift();
  Settle();
  EXPECT_FALSE(Player().reported);
  EXPECT_EQ(PlayerPrefs::GetInt("BanLiftSafety"), 1);
  EXPECT_EQ(Balance("DS"), 0);
  EXPECT_TRUE(engine::Log::Contains("Report Token subtracted"));
}

TEST_F(BoardsTest, NoLiftWithoutAServerTimeOrBeforeTheInventoryWasRead) {
  // A ban carried in the save from an earlier launch, its lift time long gone.
  Player().reported = true;
  Player().banLiftTime = ServiceStart().AddDays(-3);
  client->SetLatencyFrames(BackendOperation::GetUserInventory, 30);
  StartConnection();
  engine::Engine::RunFrames(kLoginFrame - engine::Time::frameCount);
  Connection().CheckBanLift();  // no server time yet
  engine::Engine::RunFrames(3);
  ASSERT_TRUE(Timer().serverTimeUpdated);
  ASSERT_TRUE(client->IsClientLoggedIn());
  service->Ban(PlayerId());
  Connection().CheckBanLift();  // the token count is not known yet: no subtraction of 0
  EXPECT_TRUE(engine::Log::Contains("ban lift waits for the inventory read"));
  Settle(40);
  EXPECT_TRUE(Player().reported);
  EXPECT_EQ(Balance("DS"), 1);

  service->Clock().Advance(2 * 86400.0);  // the service's own one-day ban is over as well
  Connection().CheckBanLift();  // the next menu start
  Settle();
  EXPECT_FALSE(Player().reported);
  EXPECT_EQ(Balance("DS"), 0);
}

TEST_F(BoardsTest, ABanWhoseTokenIsGoneLiftsWithoutASubtraction) {
  Player().reported = true;
  Player().banLiftTime = ServiceStart().AddDays(-1);
  StartAndLogIn();  // the inventory holds no ban token
  EXPECT_EQ(Connection().banVC, 0);
  Connection().CheckBanLift();
  EXPECT_EQ(client->PendingCount(), 0u);
  EXPECT_FALSE(Player().reported);
  EXPECT_EQ(PlayerPrefs::GetInt("BanLiftSafety"), 1);
}

// ---- Report score ----

TEST_F(BoardsTest, ServerIntegersAreParsedSafely) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"12", 12},   {" 7\r\n", 7}, {"+3", 3},           {"-2", -2},
      {"", {}},     {"  ", {}},    {"12abc", {}},       {"1.5", {}},
      {"0x10", {}}, {"abc", {}},   {"99999999999", {}}, {"2147483647", 2147483647}};
  for (const Case& c : cases)
    EXPECT_EQ(PlayFab_Login_Script::ParseServerInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(BoardsTest, MyReportScoreComesFromTheReadOnlyDataAndIsSubmitted) {
  StartAndLogIn();
  const std::string self = PlayerId();
  // Two other players report this one.
  for (const char* device : {"reporter-1", "reporter-2"}) {
    auto reporter = service->LoginWithCustomId(device, true);
    ASSERT_TRUE(reporter.Ok());
    // Reports count only from players with a board score of an earlier period or day.
    ASSERT_TRUE(
        service->UpdatePlayerStatistics(reporter.Value().playFabId, {{"WeeklyMetersScores", 2}}).Ok());
    ASSERT_TRUE(service->RollPeriodNow("WeeklyMetersScores").Ok());
    ASSERT_TRUE(service
                    ->ExecuteCloudScript(reporter.Value().playFabId, "reportThePlayer",
                                         {{"targetPlayerId", self}, {"score", 1}})
                    .Ok());
  }
  Connection().GetMyReportScore();
  Settle();
  EXPECT_EQ(Connection().reportScore, 2);
  EXPECT_TRUE(engine::Log::Contains("your report score: 2"));
  EXPECT_TRUE(engine::Log::Contains("Reported: local version"));

  Connection().RatePlayersProfile(self, 3);
  Connection().RatePlayersProfile("SOMEONEELSE", 3);
  Connection().ResetMyProfileScore();
  Connection().ResetMyBanScore();
  Settle();
  EXPECT_TRUE(engine::Log::Contains("Score submitted successfully: "));
  EXPECT_TRUE(engine::Log::Contains("Error submitting score: "));
  EXPECT_TRUE(engine::Log::Contains("Score reset successful: "));
  EXPECT_TRUE(engine::Log::Contains("Report Score Reset: "));
  EXPECT_EQ(Details(self).readOnlyData["Reports"], "0");
}

TEST_F(BoardsTest, NoReadOnlyDataIsLoggedAndChangesNothing) {
  StartAndLogIn();
  Connection().reportScore = 4;
  Connection().GetProfileScore();
  Settle();
  EXPECT_TRUE(engine::Log::Contains("data is null") ||
              engine::Log::Contains("no such key in the data"));
  EXPECT_EQ(Connection().reportScore, 4);
}

}  // namespace

// Statistics, their periods and roll-over, leaderboards, previous winners and prize tokens.

#include "BackendTestSupport.h"
#include "engine/platform/Json.h"
#include "services/backend/BackendStatistics.h"

using backend::LeaderboardRequest;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// Builds a request from the top of the board with 20 rows and no profile keys unless told
// otherwise, so a test spells out only the part it is about.
LeaderboardRequest Board(const std::string& name, int start = 0, int count = 20,
                         std::vector<std::string> keys = {}) {
  return LeaderboardRequest{name, start, count, std::move(keys)};
}

}  // namespace

// Plays players against the service of BackendTest, whose clock the tests move with Advance. The
// tests reckon from Wednesday 23 December 2026, 10:00 UTC: 14 hours reach the first daily reset,
// and the weekly one follows on Monday the 28th. Passing a reset does nothing by itself; the next
// call to the service closes the period, pays the tokens and publishes the winners. A test
// therefore submits, advances, and then reads a board, a balance or the winners.
class PeriodsTest : public BackendTest {
 protected:
  // A refused submission is recorded as a fatal failure, but the assertion leaves only this helper
  // and the test carries on after it.
  void Submit(const std::string& player, const std::string& statistic, int value) {
    auto outcome = service->UpdatePlayerStatistics(player, {{statistic, value}});
    ASSERT_TRUE(outcome.Ok()) << outcome.Error().report;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
  // caller gets a default, empty result. Reading also closes a period whose end has passed.
  backend::LeaderboardResult Read(const std::string& caller, const std::string& statistic) {
    auto board = service->GetLeaderboard(caller, Board(statistic));
    EXPECT_TRUE(board.Ok());
    return board.Ok() ? board.Value() : backend::LeaderboardResult{};
  }
  // Throws when the code is not in the inventory, so an expected 0 also proves that the currency
  // is listed at zero.
  int Balance(const std::string& player, const char* code) {
    return service->GetUserInventory(player).Value().virtualCurrency.at(code);
  }
  // Reads the list through the same title data call a client makes, then parses the JSON text
  // stored under the key.
  engine::Json Winners(const char* key) {
    return *engine::ParseJson(service->GetTitleData({key}).Value().data.at(key));
  }
};

TEST(BackendResets, DailyAtMidnightUtcWeeklyOnMonday) {
  using backend::NextResetAfter;
  using backend::ResetPeriod;
  // Turns a UTC date into ticks, the unit NextResetAfter takes and returns. Hours and minutes
  // default to midnight.
  auto at = [](int y, int mo, int d, int h = 0, int mi = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, 0, 0, DateTimeKind::Utc).ticks;
  };
  struct Case {
    ResetPeriod period;
    int64_t now;
    int64_t next;
  };
  // The result must lie strictly after the given moment, so an exact reset instant yields the
  // following one. The rows also cross a year end, and a period that never resets yields 0.
  const Case cases[] = {
      {ResetPeriod::Day, at(2026, 12, 23, 10), at(2026, 12, 24)},
      {ResetPeriod::Day, at(2026, 12, 31, 23, 59), at(2027, 1, 1)},
      {ResetPeriod::Day, at(2026, 12, 24), at(2026, 12, 25)},           // a reset instant is past
      {ResetPeriod::Week, at(2026, 12, 23, 10), at(2026, 12, 28)},      // Wednesday -> Monday
      {ResetPeriod::Week, at(2026, 12, 27, 23, 59), at(2026, 12, 28)},  // Sunday night
      {ResetPeriod::Week, at(2026, 12, 28), at(2027, 1, 4)},  // Monday 00:00 -> next Monday
      {ResetPeriod::Never, at(2026, 12, 23), 0},
  };
  for (const auto& c : cases) {
    int64_t next = NextResetAfter(c.period, c.now);
    EXPECT_EQ(next, c.next);
    if (c.period == ResetPeriod::Week) {
      // Day 1 is Monday, counting from Sunday as 0. This checks the weekday apart from the dates
      // written in the table.
      EXPECT_EQ(DateTime::FromTicks(next).DayOfWeek(), 1);
    }
  }
}

TEST_F(PeriodsTest, BoardsComeInRankOrderWithVersionAndNextReset) {
  std::string a = Login("a"), b = Login("b"), c = Login("c");
  service->UpdateUserTitleDisplayName(a, "Alpha");
  service->UpdateUserTitleDisplayName(b, "Bravo");
  Submit(a, "DailyGoalScores", 5);
  Submit(b, "DailyGoalScores", 9);
  Submit(c, "DailyGoalScores", 5);  // ties keep the earlier holder ahead
  service->UpdateUserData(b, {{"ProfilePic", "1,2,3,4,5,6,7,1,1"}},
                          backend::UserDataPermission::Public);
  // Stored as private so that the request below can ask for it by name and still not get it. The
  // row simply lacks the key; the request does not fail.
  service->UpdateUserData(b, {{"Secret", "x"}}, backend::UserDataPermission::Private);

  auto board =
      service->GetLeaderboard(a, Board("DailyGoalScores", 0, 20, {"ProfilePic", "Secret"}));
  ASSERT_TRUE(board.Ok());
  const auto& rows = board.Value().leaderboard;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].playFabId, b);
  EXPECT_EQ(rows[0].displayName.value_or(""), "Bravo");
  EXPECT_EQ(rows[0].statValue, 9);
  EXPECT_EQ(rows[0].profileData.at("ProfilePic"), "1,2,3,4,5,6,7,1,1");
  EXPECT_FALSE(rows[0].profileData.count("Secret"));
  EXPECT_EQ(rows[1].playFabId, a);
  EXPECT_EQ(rows[2].playFabId, c);
  EXPECT_FALSE(rows[2].displayName.has_value());
  // Positions count from 0, so the third row has position 2.
  EXPECT_EQ(rows[2].position, 2);
  EXPECT_EQ(board.Value().version, 0);
  ASSERT_TRUE(board.Value().nextReset.has_value());
  EXPECT_EQ(*board.Value().nextReset,
            DateTime::FromParts(2026, 12, 24, 0, 0, 0, 0, DateTimeKind::Utc));

  // The game's version check asks for two rows from the top.
  auto two = service->GetLeaderboard(a, Board("DailyGoalScores", 0, 2));
  ASSERT_EQ(two.Value().leaderboard.size(), 2u);
  // Starting at 2 on a board of three leaves one row. Its position stays 2, its place on the whole
  // board, and does not restart with the page.
  auto tail = service->GetLeaderboard(a, Board("DailyGoalScores", 2, 20));
  ASSERT_EQ(tail.Value().leaderboard.size(), 1u);
  EXPECT_EQ(tail.Value().leaderboard[0].position, 2);

  // A board nobody has scored on still reports when it resets, here the Monday after the Wednesday
  // start.
  auto weekly = Read(a, "WeeklyMetersScores");
  EXPECT_EQ(*weekly.nextReset, DateTime::FromParts(2026, 12, 28, 0, 0, 0, 0, DateTimeKind::Utc));
}

TEST_F(PeriodsTest, LeaderboardRequestsAreChecked) {
  std::string a = Login("a");
  struct Case {
    LeaderboardRequest request;
    BackendErrorCode code;
  };
  // Each row breaks one rule and leaves the rest valid, so the code can only come from that rule:
  // an unknown board, a negative start, no rows, 101 rows, or 11 profile keys.
  const Case cases[] = {
      {Board("NoSuchBoard"), BackendErrorCode::StatisticNotFound},
      {Board("DailyGoalScores", -1), BackendErrorCode::InvalidParams},
      {Board("DailyGoalScores", 0, 0), BackendErrorCode::InvalidParams},
      {Board("DailyGoalScores", 0, 101), BackendErrorCode::InvalidParams},
      {Board("DailyGoalScores", 0, 20, std::vector<std::string>(11, "k")),
       BackendErrorCode::InvalidParams},
  };
  for (const auto& c : cases) {
    auto outcome = service->GetLeaderboard(a, c.request);
    ASSERT_FALSE(outcome.Ok());
    EXPECT_EQ(outcome.Error().code, c.code) << outcome.Error().report;
  }
}

TEST_F(PeriodsTest, SubmissionsKeepTheBestValueAndRefuseWhatNoRunCanReach) {
  std::string a = Login("a");
  Submit(a, "DailyGoalScores", 7);
  Submit(a, "DailyGoalScores", 4);  // a late, lower running total
  EXPECT_EQ(Read(a, "DailyGoalScores").leaderboard[0].statValue, 7);
  struct Case {
    std::string statistic;
    int value;
    BackendErrorCode code;
  };
  // The weekly goals are refused even with a sensible value, because the service works them out
  // from the daily scores. That has its own code, apart from a value out of range or an unknown
  // name.
  const Case cases[] = {
      {"DailyGoalScores", -1, BackendErrorCode::InvalidParams},
      {"DailyGoalScores", 100'001, BackendErrorCode::InvalidParams},
      {"WeeklyGoalScores", 5, BackendErrorCode::NotWritable},
      {"Nonsense", 5, BackendErrorCode::StatisticNotFound},
  };
  for (const auto& c : cases) {
    auto outcome = service->UpdatePlayerStatistics(a, {{c.statistic, c.value}});
    ASSERT_FALSE(outcome.Ok());
    EXPECT_EQ(outcome.Error().code, c.code) << c.statistic;
  }
  // A bad statistic in a request writes none of it.
  EXPECT_FALSE(
      service->UpdatePlayerStatistics(a, {{"DailyBreaksScores", 3}, {"Nonsense", 1}}).Ok());
  // The valid score stands first in the refused request, so writing entries one by one until the
  // bad one would leave a row here.
  EXPECT_TRUE(Read(a, "DailyBreaksScores").leaderboard.empty());
}

TEST_F(PeriodsTest, MidnightClosesTheDailyPeriodOnTheNextAccess) {
  std::string p[4] = {Login("p0"), Login("p1"), Login("p2"), Login("p3")};
  const char* names[4] = {"First", "Second", "Third", "Fourth"};
  for (int i = 0; i < 4; ++i) {
    service->UpdateUserTitleDisplayName(p[i], names[i]);
    // Gives 40, 30, 20 and 10, so the index in p is also the place on the board, and the last
    // player falls outside the prizes.
    Submit(p[i], "DailyGoalScores", 40 - 10 * i);
  }
  Submit(p[3], "WeeklyMetersScores", 900);

  // From 10:00, one second less than 14 hours. The read before midnight must not close the period,
  // and the read after it must.
  Advance(14 * 3600 - 1);  // 23:59:59, still the same day
  EXPECT_EQ(Read(p[0], "DailyGoalScores").version, 0);
  Advance(1);  // midnight

  auto board = Read(p[0], "DailyGoalScores");
  EXPECT_EQ(board.version, 1);
  EXPECT_TRUE(board.leaderboard.empty());
  EXPECT_EQ(*board.nextReset, DateTime::FromParts(2026, 12, 25, 0, 0, 0, 0, DateTimeKind::Utc));

  auto winners = Winners("DailyTop3List");
  ASSERT_EQ(winners.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(winners[i]["PlayerId"], p[i]);
    EXPECT_EQ(winners[i]["DisplayName"], names[i]);
    EXPECT_EQ(winners[i]["Score"], 40 - 10 * i);
    // Ranks in the winners list count from 1, unlike the positions on a board.
    EXPECT_EQ(winners[i]["Rank"], i + 1);
  }
  // First place three tokens, second two, third one, fourth none.
  EXPECT_EQ(Balance(p[0], "DG"), 3);
  EXPECT_EQ(Balance(p[1], "DG"), 2);
  EXPECT_EQ(Balance(p[2], "DG"), 1);
  EXPECT_EQ(Balance(p[3], "DG"), 0);
  // The weekly board is untouched by the daily reset.
  auto weekly = Read(p[0], "WeeklyMetersScores");
  EXPECT_EQ(weekly.version, 0);
  ASSERT_EQ(weekly.leaderboard.size(), 1u);
  // A period without scores leaves an empty list of winners.
  EXPECT_EQ(Winners("DailyBreaksTop3").size(), 0u);
}

TEST_F(PeriodsTest, PrizeTokensNeverAddUpIntoAPlaceTheGameCannotRead) {
  std::string a = Login("a"), b = Login("b"), c = Login("c");
  // Day 1: a third. Day 2: a first. The balance must read as first place, not 4.
  Submit(b, "DailyBreaksScores", 30);
  Submit(c, "DailyBreaksScores", 20);
  Submit(a, "DailyBreaksScores", 10);
  Advance(14 * 3600);
  // Nothing was read since midnight, so this submission itself has to close the first day. Its 50
  // must count for the new day and not replace the 10 that earned third place.
  Submit(a, "DailyBreaksScores", 50);
  Advance(24 * 3600);
  // Day 1 pays b 3, c 2 and a 1; day 2 pays a 3, which takes the place of the 1. Players without a
  // place on day 2 keep what they had.
  EXPECT_EQ(Balance(a, "BG"), 3);
  EXPECT_EQ(Balance(b, "BG"), 3);
  EXPECT_EQ(Balance(c, "BG"), 2);
}

TEST_F(PeriodsTest, PeriodsThatPassedUnseenEachCountAVersion) {
  std::string a = Login("a");
  Submit(a, "DailyGoalScores", 5);
  // Ends at 00:01 on Sunday the 27th, having passed the midnights of the 24th, 25th, 26th and
  // 27th. Hence version 4 and a next reset on the 28th.
  Advance(14 * 3600 + 3 * 24 * 3600 + 60);  // four midnights, nobody asked
  auto board = Read(a, "DailyGoalScores");
  EXPECT_EQ(board.version, 4);
  EXPECT_EQ(*board.nextReset, DateTime::FromParts(2026, 12, 28, 0, 0, 0, 0, DateTimeKind::Utc));
  // The prize of the one period with scores is kept; the previous period itself was empty.
  EXPECT_EQ(Balance(a, "DG"), 3);
  EXPECT_EQ(Winners("DailyTop3List").size(), 0u);
}

TEST_F(PeriodsTest, WeeklyGoalsSumTheDailyBestsAndPrizeOnMonday) {
  std::string a = Login("a"), b = Login("b");
  Submit(a, "DailyGoalScores", 4);
  Submit(a, "DailyGoalScores", 6);  // the day's best is 6, counted once
  Submit(b, "DailyGoalScores", 8);
  Advance(14 * 3600);  // Thursday
  Submit(a, "DailyGoalScores", 5);
  // The sum is 6 from Wednesday plus 5 from Thursday. The earlier 4 is not added, as only the best
  // of a day counts.
  EXPECT_EQ(Read(a, "WeeklyGoalScores").leaderboard[0].statValue, 11);
  EXPECT_EQ(Read(a, "WeeklyGoalScores").leaderboard[1].statValue, 8);
  // Four days after Thursday 00:00, when the daily and the weekly period end at the same instant.
  Advance(4 * 24 * 3600);  // Monday 00:00
  auto weekly = Read(a, "WeeklyGoalScores");
  EXPECT_EQ(weekly.version, 1);
  EXPECT_TRUE(weekly.leaderboard.empty());
  EXPECT_EQ(Balance(a, "WG"), 3);
  EXPECT_EQ(Balance(b, "WG"), 2);
}

TEST_F(PeriodsTest, RollingByHandClosesNowAndKeepsTheNaturalReset) {
  std::string a = Login("a");
  Submit(a, "WeeklyMetersScores", 1200);
  auto rolled = service->RollPeriodNow("WeeklyMetersScores");
  ASSERT_TRUE(rolled.Ok());
  // The result describes the newly opened period, not the closed one: the next version, with no
  // entries yet.
  EXPECT_EQ(rolled.Value().version, 1);
  EXPECT_EQ(rolled.Value().entries, 0);
  // Still the coming Monday. Rolling by hand does not start a fresh seven days from now.
  EXPECT_EQ(*rolled.Value().nextReset,
            DateTime::FromParts(2026, 12, 28, 0, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(Balance(a, "WM"), 3);
  EXPECT_EQ(Winners("WeeklyMetersTop3")[0]["Score"], 1200);
  EXPECT_FALSE(service->RollPeriodNow("Nonsense").Ok());
}

TEST_F(PeriodsTest, AllStatisticsSurviveReopeningTheDatabase) {
  TempDir dir;
  const auto path = (dir.path / "backend.db").string();
  std::string id;
  {
    // Uses a file of its own, and the block destroys the first service, so whatever the second one
    // knows has come from the database.
    auto first = MakeService(path);
    id = first->LoginWithCustomId("a", true).Value().playFabId;
    ASSERT_TRUE(first->UpdatePlayerStatistics(id, {{"DailyGoalScores", 3}}).Ok());
    // Raises this board to version 1 without any score, so the check after reopening shows that
    // the version itself is stored.
    ASSERT_TRUE(first->RollPeriodNow("DailyBreaksScores").Ok());
  }
  auto again = MakeService(path);
  auto board = again->GetLeaderboard(id, Board("DailyGoalScores"));
  ASSERT_EQ(board.Value().leaderboard.size(), 1u);
  EXPECT_EQ(again->GetLeaderboard(id, Board("DailyBreaksScores")).Value().version, 1);
  // A later score still ranks behind an earlier equal one after reopening.
  std::string late = again->LoginWithCustomId("b", true).Value().playFabId;
  // Equal to the score made before reopening. The first player must stay on top, so the order in
  // which ties were reached has to be stored as well.
  ASSERT_TRUE(again->UpdatePlayerStatistics(late, {{"DailyGoalScores", 3}}).Ok());
  EXPECT_EQ(again->GetLeaderboard(id, Board("DailyGoalScores")).Value().leaderboard[0].playFabId,
            id);
}

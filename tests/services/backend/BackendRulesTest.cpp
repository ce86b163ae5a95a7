// Rules the service holds by itself, whatever a client sends: the report count and its bans, who
// may report, when a ban token may be taken back, and which display names are taken. Each test
// plays several game clients against one service.

#include <functional>
#include <vector>

#include "BackendTestSupport.h"
#include "engine/platform/Json.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Network.h"

using backend::EmbeddedBackend;

namespace {

constexpr double kDay = 86400.0;

class RulesTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    engine::Engine::Reset();
    engine::Network::SetReachable(true);
  }
  void TearDown() override {
    clients.clear();
    engine::Engine::Reset();
    BackendTest::TearDown();
  }

  // A new game client on the shared service, logged in with its own device.
  EmbeddedBackend& Client(const std::string& device) {
    clients.push_back(std::make_unique<EmbeddedBackend>(service));
    EmbeddedBackend& c = *clients.back();
    Reply<backend::LoginResult> login;
    c.LoginWithCustomId(device, true, login.OnResult(), login.OnError());
    c.Pump();
    EXPECT_TRUE(login.value.has_value()) << device;
    return c;
  }

  // Makes one call through the client and serves it.
  template <class T>
  Reply<T> Call(EmbeddedBackend& c,
                const std::function<void(backend::ResultCallback<T>, backend::ErrorCallback)>& send) {
    Reply<T> reply;
    send(reply.OnResult(), reply.OnError());
    c.Pump();
    EXPECT_EQ(reply.callbacks, 1);
    return reply;
  }

  Reply<backend::UpdateStatisticsResult> Submit(EmbeddedBackend& c, const char* statistic,
                                                int value) {
    return Call<backend::UpdateStatisticsResult>(c, [&](auto ok, auto bad) {
      c.UpdatePlayerStatistics({{statistic, value}}, ok, bad);
    });
  }
  Reply<backend::ScriptResult> Report(EmbeddedBackend& reporter, const std::string& target,
                                      int score = 1) {
    return Call<backend::ScriptResult>(reporter, [&](auto ok, auto bad) {
      reporter.ExecuteCloudScript("reportThePlayer",
                                  engine::Json{{"targetPlayerId", target}, {"score", score}}, ok,
                                  bad);
    });
  }
  Reply<backend::SubtractCurrencyResult> Subtract(EmbeddedBackend& c, const char* code,
                                                  int amount) {
    return Call<backend::SubtractCurrencyResult>(
        c, [&](auto ok, auto bad) { c.SubtractUserVirtualCurrency(code, amount, ok, bad); });
  }
  int Balance(EmbeddedBackend& c, const char* code) {
    auto reply = Call<backend::InventoryResult>(
        c, [&](auto ok, auto bad) { c.GetUserInventory(ok, bad); });
    return reply.value ? reply.value->virtualCurrency.at(code) : -1;
  }
  // The "Reported" board as another client reads it: player id to value.
  std::map<std::string, int> ReportedBoard(EmbeddedBackend& reader) {
    auto reply = Call<backend::LeaderboardResult>(reader, [&](auto ok, auto bad) {
      reader.GetLeaderboard({"Reported", 0, 100, {}}, ok, bad);
    });
    std::map<std::string, int> board;
    if (reply.value)
      for (const auto& row : reply.value->leaderboard) board[row.playFabId] = row.statValue;
    return board;
  }
  // Clients that have played (a board score each, a day ago), ready to report.
  std::vector<EmbeddedBackend*> Players(const std::string& prefix, int count) {
    std::vector<EmbeddedBackend*> out;
    for (int i = 0; i < count; ++i) {
      EmbeddedBackend& c = Client(prefix + std::to_string(i));
      EXPECT_TRUE(Submit(c, "DailyGoalScores", 3 + i).value.has_value());
      out.push_back(&c);
    }
    Advance(kDay);
    return out;
  }

  std::vector<std::unique_ptr<EmbeddedBackend>> clients;
};

TEST_F(RulesTest, TheReportCountIsTheServicesOwnAndAClientsSubmissionOfItChangesNothing) {
  EmbeddedBackend& cheat = Client("cheat");
  EmbeddedBackend& watcher = Client("watcher");
  const std::string cheatId = cheat.LoggedInPlayerId();

  // The game's own call still succeeds, with any value it may send; nothing is written.
  for (int value : {1, 4, 5, 9, 1'000'000}) {
    auto reply = Submit(cheat, "Reported", value);
    EXPECT_TRUE(reply.value.has_value()) << value;
  }
  EXPECT_EQ(ReportedBoard(watcher).count(cheatId), 0u);
  // Out of range or a statistic kept wholly by the service stay errors, as before.
  EXPECT_EQ(Submit(cheat, "Reported", -1).error->code, BackendErrorCode::InvalidParams);
  EXPECT_EQ(Submit(cheat, "WeeklyGoalScores", 3).error->code, BackendErrorCode::NotWritable);

  // Real reports count, and a submission on top of them neither raises nor lowers the count:
  // jumping past a multiple of the threshold no longer dodges the ban.
  auto reporters = Players("r", 5);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Report(*reporters[i], cheatId).value);
  EXPECT_EQ(ReportedBoard(watcher).at(cheatId), 4);
  EXPECT_TRUE(Submit(cheat, "Reported", 6).value);
  EXPECT_TRUE(Submit(cheat, "Reported", 0).value);
  EXPECT_EQ(ReportedBoard(watcher).at(cheatId), 4);
  EXPECT_EQ(Balance(cheat, "DS"), 0);
  ASSERT_TRUE(Report(*reporters[4], cheatId).value);
  EXPECT_EQ(ReportedBoard(watcher).at(cheatId), 5);
  EXPECT_EQ(Balance(cheat, "DS"), 1);
}

TEST_F(RulesTest, AReportCountsOnlyFromAPlayerWhoHasPlayedAndOncePerPair) {
  EmbeddedBackend& target = Client("target");
  const std::string targetId = target.LoggedInPlayerId();

  // Five new accounts that never played: each call succeeds, none counts.
  std::vector<EmbeddedBackend*> fresh;
  for (int i = 0; i < 5; ++i) fresh.push_back(&Client("new" + std::to_string(i)));
  for (EmbeddedBackend* c : fresh) {
    auto reply = Report(*c, targetId);
    ASSERT_TRUE(reply.value);
    EXPECT_EQ(reply.value->functionResult["counted"], false);
  }
  EXPECT_EQ(Balance(target, "DS"), 0);
  EXPECT_EQ(ReportedBoard(target).count(targetId), 0u);

  // What does not make an account one that has played: a refused, an ignored or an absurd
  // submission. A board score does.
  struct Case {
    const char* statistic;
    int value;
    bool counts;
  };
  const Case cases[] = {
      {"Reported", 3, false},
      {"WeeklyGoalScores", 3, false},
      {"DailyGoalScores", -5, false},
      {"DailyGoalScores", 100'001, false},
      {"DailyBreaksScores", 0, false},  // what the game never sends, and puppets would
      {"DailyBreaksScores", 7, true},
  };
  EmbeddedBackend& newcomer = *fresh[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.statistic) + " " + std::to_string(c.value));
    Submit(newcomer, c.statistic, c.value);
    Advance(kDay);
    auto reply = Report(newcomer, targetId);
    ASSERT_TRUE(reply.value);
    EXPECT_EQ(reply.value->functionResult["counted"], c.counts);
  }
  // Once per reporter and reported player in the period.
  EXPECT_EQ(Report(newcomer, targetId).value->functionResult["counted"], false);
  EXPECT_EQ(ReportedBoard(target).at(targetId), 1);
}

TEST_F(RulesTest, AReportCountsOnlyFromABoardScoreOfAnEarlierPeriodOrDay) {
  EmbeddedBackend& target = Client("target");
  const std::string targetId = target.LoggedInPlayerId();
  struct Step {
    enum Kind { Score, Wait, NextPeriod } kind;
    const char* statistic = "";
    int value = 0;
    double seconds = 0;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool counts;
  };
  const Case cases[] = {
      {"a score just now", {{Step::Score, "WeeklyMetersScores", 50}}, false},
      {"a score an hour ago", {{Step::Score, "WeeklyMetersScores", 50}, {Step::Wait, "", 0, 3600}},
       false},
      {"a score a day less a second ago",
       {{Step::Score, "WeeklyMetersScores", 50}, {Step::Wait, "", 0, kDay - 1}}, false},
      {"a score a day ago", {{Step::Score, "WeeklyMetersScores", 50}, {Step::Wait, "", 0, kDay}},
       true},
      {"a score of the last period",
       {{Step::Score, "DailyGoalScores", 2}, {Step::NextPeriod, "DailyGoalScores"}}, true},
      {"0, a day ago", {{Step::Score, "DailyBreaksScores", 0}, {Step::Wait, "", 0, kDay}}, false},
      {"0, last period",
       {{Step::Score, "DailyBreaksScores", 0}, {Step::NextPeriod, "DailyBreaksScores"}}, false},
      {"0 a day ago, then a score just now",
       {{Step::Score, "DailyGoalScores", 0},
        {Step::Wait, "", 0, kDay},
        {Step::Score, "DailyGoalScores", 4}},
       false},
      {"a score of the last period of another board",
       {{Step::Score, "DailyGoalScores", 3}, {Step::NextPeriod, "WeeklyMetersScores"}}, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmbeddedBackend& reporter = Client("reporter" + std::to_string(n++));
    for (const Step& s : c.steps) {
      if (s.kind == Step::Score) EXPECT_TRUE(Submit(reporter, s.statistic, s.value).value);
      if (s.kind == Step::Wait) Advance(s.seconds);
      if (s.kind == Step::NextPeriod) ASSERT_TRUE(service->RollPeriodNow(s.statistic).Ok());
    }
    auto reply = Report(reporter, targetId);
    ASSERT_TRUE(reply.value);
    EXPECT_EQ(reply.value->functionResult["counted"], c.counts);
    ASSERT_TRUE(service->RollPeriodNow("Reported").Ok());  // each case reports afresh
  }
}

TEST_F(RulesTest, TheBanTokenComesBackOnlyWhenTheServicesBanHasRunOut) {
  EmbeddedBackend& target = Client("target");
  const std::string targetId = target.LoggedInPlayerId();
  auto reporters = Players("r", 5);
  for (EmbeddedBackend* r : reporters) ASSERT_TRUE(Report(*r, targetId).value);
  ASSERT_EQ(Balance(target, "DS"), 1);

  // The first ban lasts a day of the service's clock, whatever the client believes.
  auto early = Subtract(target, "DS", 1);
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->code, BackendErrorCode::PermissionDenied);
  Advance(kDay - 1);
  EXPECT_TRUE(Subtract(target, "DS", 1).error);
  EXPECT_EQ(Balance(target, "DS"), 1);
  Advance(1);
  auto lifted = Subtract(target, "DS", 1);
  ASSERT_TRUE(lifted.value);
  EXPECT_EQ(lifted.value->balance, 0);

  // Later bans last as the game counts them: 2, 5, 10, then 20 days each.
  const int days[] = {2, 5, 10, 20, 20};
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE("ban " + std::to_string(n + 2));
    ASSERT_TRUE(service->Ban(targetId).Ok());
    // A second ban order while the token is held does not start the timer again.
    Advance(days[n] * kDay / 2);
    ASSERT_TRUE(service->Ban(targetId).Ok());
    Advance(days[n] * kDay / 2 - 1);
    EXPECT_TRUE(Subtract(target, "DS", 1).error);
    Advance(1);
    EXPECT_TRUE(Subtract(target, "DS", 1).value);
  }
  // Other tokens never wait for a ban.
  ASSERT_TRUE(service->GrantCurrency(targetId, "WM", 2).Ok());
  ASSERT_TRUE(service->Ban(targetId).Ok());
  EXPECT_TRUE(Subtract(target, "WM", 2).value);
}

TEST_F(RulesTest, DisplayNamesWithHiddenCharactersAreRefusedAsBadNames) {
  EmbeddedBackend& player = Client("player");
  EmbeddedBackend& other = Client("other");
  auto setName = [&](const std::string& name) {
    return Call<backend::UpdateDisplayNameResult>(
        player, [&](auto ok, auto bad) { player.UpdateUserTitleDisplayName(name, ok, bad); });
  };
  ASSERT_TRUE(setName("علی\u200Cرضا").value);  // the Persian half-space between letters

  struct Case {
    const char* what;
    std::string name;
  };
  const Case refused[] = {
      {"line feed", "ab\ncd"},
      {"C1 control", "ab\u0085cd"},
      {"zero-width space", "ad\u200Bmin"},
      {"zero-width joiner", "ad\u200Dmin"},
      {"word joiner", "ad\u2060min"},
      {"byte-order mark", "\uFEFFadmin"},
      {"soft hyphen", "ad\u00ADmin"},
      {"left-to-right mark", "admin\u200E"},
      {"right-to-left mark", "\u200Fadmin"},
      {"Arabic letter mark", "ad\u061Cmin"},
      {"right-to-left override", "\u202Enimda"},
      {"left-to-right embedding", "\u202Aadmin\u202C"},
      {"first-strong isolate", "\u2068admin\u2069"},
      {"right-to-left isolate", "ab\u2067cd"},
      {"tag character", "admin\U000E0041"},
      {"half-space at the start", "\u200Cعلی"},
      {"half-space at the end", "علی\u200C"},
      {"two half-spaces", "علی\u200C\u200Cرضا"},
      {"half-space beside a space", "علی \u200Cرضا"},
      // Names that show as nothing, or as something that is no name.
      {"all spaces", "     "},
      {"no-break and ideographic spaces", "\u00A0\u3000\u00A0"},
      {"braille blanks", "\u2800\u2800\u2800"},
      {"punctuation only", "...---"},
      {"noncharacter U+FFFE", "ali\uFFFE"},
      {"noncharacter U+FDD0", "\uFDD0ali"},
      {"noncharacter of a high plane", "ali\U0010FFFF"},
      {"marks without a letter", "\u064E\u0650\u064F"},
      {"21 combining marks on one letter",
       "a" + [] { std::string m; for (int i = 0; i < 21; ++i) m += "\u0301"; return m; }() + "b"},
      {"four marks on one letter", "ali\u0651\u064E\u064B\u0650"},
  };
  for (const Case& c : refused) {
    auto reply = setName(c.name);
    ASSERT_TRUE(reply.error) << c.what;
    EXPECT_EQ(reply.error->code, BackendErrorCode::InvalidParams) << c.what;
    EXPECT_EQ(reply.error->errorMessage,
              "the display name must be 3 to 25 characters of plain text")
        << c.what;
  }
  // Names that read, with the marks Persian puts on a letter, are taken.
  for (const std::string name : {"علیّ", "مُحَمَّد", "Ali 7", "۱۲۳", "a\u2800b"}) {
    auto reply = setName(name);
    EXPECT_TRUE(reply.value) << name;
  }
  ASSERT_TRUE(setName("علی\u200Cرضا").value);
  // The other player still sees the name that was taken.
  const std::string id = player.LoggedInPlayerId();
  auto info = Call<backend::AccountInfoResult>(
      other, [&](auto ok, auto bad) { other.GetAccountInfo(id, ok, bad); });
  ASSERT_TRUE(info.value);
  EXPECT_EQ(info.value->titleDisplayName, "علی\u200Cرضا");
}

}  // namespace

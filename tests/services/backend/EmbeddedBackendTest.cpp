// The embedded client: replies in a later frame on the main thread, and its test controls.

#include <fstream>
#include <sstream>

#include "BackendTestSupport.h"
#include "engine/platform/Json.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/Network.h"

using backend::BackendOperation;
using backend::EmbeddedBackend;
using backend::LoginResult;

// Runs an EmbeddedBackend against the in-memory service and checks when its calls are answered and
// with what. A test queues calls, then lets replies out either by calling Pump itself or by
// stepping the engine after Install has made the client the current one. Reply objects record the
// value or error and count the callbacks. The service is shared and reachable directly, so a test
// can compare what the client was told with what was really stored, or move the clock while a
// request is under way.
class ClientTest : public BackendTest {
 protected:
  // The base SetUp has to come first because it creates the service the client is built on. The
  // engine reset starts the frame count afresh, which the first test relies on when it expects its
  // login reply in frame 1.
  void SetUp() override {
    BackendTest::SetUp();
    engine::Engine::Reset();
    engine::Network::SetReachable(true);
    client = std::make_unique<EmbeddedBackend>(service);
  }
  // The installed client is a raw pointer to the object owned here, so it is uninstalled before
  // the object is destroyed. Reachability is set again because a failed ASSERT can leave a test
  // early with the network still switched off.
  void TearDown() override {
    EmbeddedBackend::Install(nullptr);
    client.reset();
    engine::Network::SetReachable(true);
    engine::Engine::Reset();
    BackendTest::TearDown();
  }
  // Logs in with a single Pump, so call it before setting any latency. The reply object lives only
  // in this function and the callbacks point into it, so the answer has to arrive before the
  // function returns. A failed ASSERT here ends the helper, not the calling test.
  void LogIn(EmbeddedBackend& c, const std::string& customId) {
    Reply<LoginResult> login;
    c.LoginWithCustomId(customId, true, login.OnResult(), login.OnError());
    c.Pump();
    ASSERT_TRUE(login.value.has_value());
  }
  std::unique_ptr<EmbeddedBackend> client;
};

TEST_F(ClientTest, RepliesComeInALaterFrameOfTheEngineNeverInsideTheCall) {
  EmbeddedBackend::Install(client.get());
  EXPECT_EQ(backend::CurrentClient(), client.get());
  Reply<LoginResult> login;
  // The value -1 is no real frame number, so it shows a handler that did not run.
  int loginFrame = -1;
  client->LoginWithCustomId(
      "device", true,
      [&](const LoginResult& r) {
        login.value = r;
        ++login.callbacks;
        loginFrame = engine::Time::frameCount;
      },
      login.OnError());
  // The call has returned, yet neither the reply nor the logged-in state may be visible until a
  // frame has run.
  EXPECT_FALSE(login.Arrived());
  EXPECT_FALSE(client->IsClientLoggedIn());
  engine::Engine::Step();
  ASSERT_TRUE(login.value.has_value());
  EXPECT_EQ(loginFrame, 1);
  EXPECT_TRUE(client->IsClientLoggedIn());
  EXPECT_EQ(client->LoggedInPlayerId(), login.value->playFabId);

  // A call made by a reply handler waits for the next frame.
  Reply<backend::ServerTimeResult> time;
  // The title data reply comes in the next step, and its handler then queues GetTime. That second
  // reply needs one more step, so a handler that calls the client cannot be answered within the
  // same round of replies. The null error callback is allowed.
  client->GetTitleData(
      {},
      [&](const backend::TitleDataResult&) { client->GetTime(time.OnResult(), time.OnError()); },
      nullptr);
  engine::Engine::Step();
  EXPECT_FALSE(time.Arrived());
  engine::Engine::Step();
  EXPECT_TRUE(time.value.has_value());
  // Five idle frames would expose a reply that is delivered again.
  engine::Engine::RunFrames(5);
  EXPECT_EQ(time.callbacks, 1);
}

// A call without a session is still queued and answered through the error callback at the next
// Pump, just like a successful one. The report names the operation, so a log line shows which call
// came too early.
TEST_F(ClientTest, CallsBeforeTheLoginAnswerNotLoggedIn) {
  Reply<backend::TitleDataResult> data;
  client->GetTitleData({}, data.OnResult(), data.OnError());
  EXPECT_FALSE(data.Arrived());
  client->Pump();
  ASSERT_TRUE(data.error.has_value());
  EXPECT_EQ(data.error->code, BackendErrorCode::NotLoggedIn);
  EXPECT_NE(data.error->report.find("GetTitleData"), std::string::npos);
  EXPECT_EQ(data.callbacks, 1);
}

TEST_F(ClientTest, LatencyPerCallDecidesTheOrderOfReplies) {
  LogIn(*client, "device");
  // The ban step needs the time reply before the inventory reply; tests can turn that round.
  client->SetLatencyFrames(BackendOperation::GetTime, 3);
  std::vector<std::string> order;
  // GetTime is called first but has a latency of three frames, while the other two keep the
  // default and are answered by the first Pump in the order they were called.
  client->GetTime([&](const auto&) { order.push_back("time"); }, nullptr);
  client->GetUserInventory([&](const auto&) { order.push_back("inventory"); }, nullptr);
  client->GetTitleData(
      {}, [&](const auto&) { order.push_back("title"); }, nullptr);
  client->Pump();
  EXPECT_EQ(order, (std::vector<std::string>{"inventory", "title"}));
  // The second Pump delivers nothing: time is due on the third, counted from its call.
  client->Pump();
  EXPECT_EQ(order.size(), 2u);
  client->Pump();
  EXPECT_EQ(order, (std::vector<std::string>{"inventory", "title", "time"}));
  EXPECT_EQ(client->PendingCount(), 0u);
}

TEST_F(ClientTest, LatencyInSecondsCountsTheEnginesRealTime) {
  // The engine's frames must drive the client here, because the latency is measured in engine time
  // and not in calls to Pump. The login is pumped by hand before the latency is set.
  EmbeddedBackend::Install(client.get());
  LogIn(*client, "device");
  client->SetLatencySeconds(BackendOperation::All, 0.5);
  Reply<backend::InventoryResult> inventory;
  client->GetUserInventory(inventory.OnResult(), inventory.OnError());
  engine::Engine::RunFrames(29);  // 29/60 s
  EXPECT_FALSE(inventory.Arrived());
  // That makes 31 frames, or about 0.517 s, just past the 0.5 s limit. The two checks stand one
  // frame either side of 30 frames, so the result does not hang on rounding at exactly 0.5 s.
  engine::Engine::RunFrames(2);
  EXPECT_TRUE(inventory.value.has_value());
}

TEST_F(ClientTest, InjectedFailuresAndOfflineNeverReachTheService) {
  LogIn(*client, "device");
  std::string me = client->LoggedInPlayerId();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    BackendErrorCode expected;
  };
  // Each case prepares one way to fail and names the code the caller must see. FailNext and
  // SetFailing without a code give ServiceUnavailable, a code passed in replaces it, and both
  // offline cases give ConnectionError. Failures set for All also hit UpdateUserData.
  const Case cases[] = {
      {"fail next", [&] { client->FailNext(BackendOperation::UpdateUserData); },
       BackendErrorCode::ServiceUnavailable},
      {"failing", [&] { client->SetFailing(BackendOperation::UpdateUserData, true); },
       BackendErrorCode::ServiceUnavailable},
      {"fail all",
       [&] { client->FailNext(BackendOperation::All, 1, BackendErrorCode::InternalError); },
       BackendErrorCode::InternalError},
      {"offline", [&] { client->SetOffline(true); }, BackendErrorCode::ConnectionError},
      {"network off", [&] { engine::Network::SetReachable(false); },
       BackendErrorCode::ConnectionError},
  };
  for (const auto& c : cases) {
    // Controls outlast a call, SetFailing above all, so each case clears those of the one before.
    // Network reachability belongs to the engine and is restored separately.
    client->ClearControls();
    engine::Network::SetReachable(true);
    // This is the last case, so the earlier ones run without an installed client, and this one
    // stays installed until TearDown.
    if (std::string(c.what) == "network off") EmbeddedBackend::Install(client.get());
    c.arrange();
    Reply<backend::UpdateUserDataResult> write;
    client->UpdateUserData({{"ProfilePic", c.what}}, backend::UserDataPermission::Public,
                           write.OnResult(), write.OnError());
    client->Pump();
    ASSERT_TRUE(write.error.has_value()) << c.what;
    EXPECT_EQ(write.error->code, c.expected) << c.what;
    EXPECT_FALSE(write.error->report.empty());
    // Asks the service directly, because an error reply alone would not show whether the write had
    // been carried out.
    EXPECT_TRUE(service->GetUserData(me, "", {}).Value().data.empty()) << c.what;
  }
  // Offline keeps the session; back online the same call goes through.
  EXPECT_TRUE(client->IsClientLoggedIn());
  client->ClearControls();
  engine::Network::SetReachable(true);
  Reply<backend::UpdateUserDataResult> write;
  client->UpdateUserData({{"ProfilePic", "0,0,1,1,1,1,0,0,0"}}, backend::UserDataPermission::Public,
                         write.OnResult(), write.OnError());
  client->Pump();
  EXPECT_TRUE(write.value.has_value());

  // FailNext counts calls: the second goes through.
  client->FailNext(BackendOperation::GetTime, 1);
  // Both calls are queued before the Pump, and the single failure is spent on the first of them.
  Reply<backend::ServerTimeResult> first, second;
  client->GetTime(first.OnResult(), first.OnError());
  client->GetTime(second.OnResult(), second.OnError());
  client->Pump();
  EXPECT_TRUE(first.error.has_value());
  EXPECT_TRUE(second.value.has_value());
}

TEST_F(ClientTest, AnOfflineLoginFailsAndALaterOneSucceeds) {
  client->SetOffline(true);
  Reply<LoginResult> login;
  client->LoginWithCustomId("device", true, login.OnResult(), login.OnError());
  client->Pump();
  ASSERT_TRUE(login.error.has_value());
  EXPECT_EQ(login.error->code, BackendErrorCode::ConnectionError);
  EXPECT_FALSE(client->IsClientLoggedIn());
  // The login asked for an account to be created, so a count of zero shows that the offline
  // request stopped before the service.
  EXPECT_EQ(service->PlayerCount(), 0);
  client->SetOffline(false);
  LogIn(*client, "device");
  EXPECT_TRUE(client->IsClientLoggedIn());
}

TEST_F(ClientTest, APeriodEndingBetweenRequestAndReplyIsClosedWhenTheRequestArrives) {
  LogIn(*client, "device");
  std::string me = client->LoggedInPlayerId();
  // Written straight to the service, so the score of 12 counts at once in the period still open,
  // before the latency is set.
  ASSERT_TRUE(service->UpdatePlayerStatistics(me, {{"DailyGoalScores", 12}}).Ok());
  client->SetLatencyFrames(BackendOperation::All, 2);

  // The game's check: read the board's version, then submit the running total.
  Reply<backend::LeaderboardResult> board;
  client->GetLeaderboard({"DailyGoalScores", 0, 2, {}}, board.OnResult(), board.OnError());
  Reply<backend::UpdateStatisticsResult> submit;
  client->UpdatePlayerStatistics({{"DailyGoalScores", 15}}, submit.OnResult(), submit.OnError());
  // The first of the two frames of latency: both requests are still travelling when the clock
  // moves on 14 hours and one second.
  client->Pump();
  // Midnight passes while both requests travel.
  service->Clock().Set(
      engine::DateTime::FromParts(2026, 12, 24, 0, 0, 1, 0, engine::DateTimeKind::Utc));
  client->Pump();

  ASSERT_TRUE(board.value.has_value());
  // Version 1 with no entries places the read after the closing of the old period and before the
  // submission of 15, which was queued behind it. The service therefore handles requests in call
  // order, at the time they arrive.
  EXPECT_EQ(board.value->version, 1);
  EXPECT_TRUE(board.value->leaderboard.empty());
  ASSERT_TRUE(submit.value.has_value());
  // The old period's best is archived and prized; the late submission opened the new period.
  auto winners =
      *engine::ParseJson(service->GetTitleData({"DailyTop3List"}).Value().data.at("DailyTop3List"));
  ASSERT_EQ(winners.size(), 1u);
  // The archived score is 12, not 15, so the late total did not leak into the closed period.
  EXPECT_EQ(winners[0]["Score"], 12);
  EXPECT_EQ(service->GetUserInventory(me).Value().virtualCurrency.at("DG"), 3);
  auto now = service->GetLeaderboard(me, {"DailyGoalScores", 0, 20, {}});
  ASSERT_EQ(now.Value().leaderboard.size(), 1u);
  EXPECT_EQ(now.Value().leaderboard[0].statValue, 15);
  EXPECT_EQ(now.Value().version, 1);
}

TEST_F(ClientTest, TwoPlayersOnOneServiceSeeOnlyEachOthersPublicData) {
  // A second client with its own session on the same service, as a second device would be.
  EmbeddedBackend other(service);
  LogIn(*client, "device-a");
  LogIn(other, "device-b");
  client->UpdateUserData({{"Achievements", "57,4,2,1"}}, backend::UserDataPermission::Public,
                         nullptr, nullptr);
  client->UpdateUserData({{"SaveFile", "H4sI"}}, std::nullopt, nullptr, nullptr);
  // Each client has its own queue, so the writes must be pumped here before the other client
  // reads.
  client->Pump();

  Reply<backend::UserDataResult> all, secret;
  other.GetUserData(client->LoggedInPlayerId(), {}, all.OnResult(), all.OnError());
  other.GetUserData(client->LoggedInPlayerId(), {"SaveFile"}, secret.OnResult(), secret.OnError());
  other.Pump();
  ASSERT_TRUE(all.value.has_value());
  // An empty key list asks for everything the reader may see, and the entry written without a
  // permission is left out.
  EXPECT_EQ(all.value->data.size(), 1u);
  EXPECT_EQ(all.value->data.at("Achievements").value, "57,4,2,1");
  ASSERT_TRUE(secret.value.has_value());
  // Asking for the hidden key by name succeeds with no data, so the caller gets no error to
  // handle.
  EXPECT_TRUE(secret.value->data.empty());
}

TEST_F(ClientTest, AThrowingReplyHandlerDoesNotSwallowTheOtherReplies) {
  LogIn(*client, "device");
  Reply<backend::ServerTimeResult> after;
  // Pump must catch what a handler throws and log it. GetTime is queued behind this call, so an
  // escaping exception would cost it its reply.
  client->GetTitleData(
      {}, [](const auto&) { throw std::runtime_error("boom"); }, nullptr);
  client->GetTime(after.OnResult(), after.OnError());
  client->Pump();
  EXPECT_TRUE(after.value.has_value());
  EXPECT_TRUE(engine::Log::Contains("boom"));
}

TEST_F(ClientTest, EveryCallAnswersExactlyOnce) {
  LogIn(*client, "device");
  int answers = 0;
  // Successes and errors raise the same counter, since the test cares only that each call is
  // answered. The generic lambda fits every result type.
  auto ok = [&](const auto&) { ++answers; };
  auto bad = [&](const BackendError&) { ++answers; };
  client->GetTitleData({}, ok, bad);
  client->GetTime(ok, bad);
  client->UpdateUserTitleDisplayName("کاربر شماره 4321", ok, bad);
  client->UpdateUserData({{"ProfilePic", "0,0,1,1,1,1,0,0,0"}}, backend::UserDataPermission::Public,
                         ok, bad);
  client->GetUserData("", {}, ok, bad);
  client->GetUserReadOnlyData("", {}, ok, bad);
  client->GetLeaderboard({"DailyGoalScores", 0, 20, {}}, ok, bad);
  client->UpdatePlayerStatistics({{"DailyGoalScores", 2}}, ok, bad);
  client->GetUserInventory(ok, bad);
  client->SubtractUserVirtualCurrency("DS", 1, ok, bad);  // an error: nothing to subtract
  client->ExecuteCloudScript("resetReports", {{"targetPlayerId", client->LoggedInPlayerId()}}, ok,
                             bad);
  client->GetAccountInfo("", ok, bad);
  EXPECT_EQ(answers, 0);
  client->Pump();
  // Twelve calls were made above, so a lost or doubled answer changes the total. Update this
  // number when adding a call.
  EXPECT_EQ(answers, 12);
  client->Pump();
  EXPECT_EQ(answers, 12);
}

// The client on the data folder's own database, as the game opens it.
class EmbeddedBackendDefault : public test_support::FreshEngineTest {
 protected:
  EmbeddedBackendDefault() : FreshEngineTest({.area = "backend", .frameLoop = false}) {}
};

TEST_F(EmbeddedBackendDefault, ADamagedDatabaseIsSetAsideAndAFreshOneServes) {
  const std::filesystem::path& dir = folder();
  const std::string garbage(4096, 'x');
  { std::ofstream(dir / "backend.db", std::ios::binary) << garbage; }
  // Built without a service, the client opens backend.db in the test's folder. The inner scope
  // above has closed the stream, so all 4096 bytes are on disk by then.
  EmbeddedBackend client;
  EXPECT_TRUE(client.IsAvailable());
  Reply<LoginResult> login;
  client.LoginWithCustomId("device", true, login.OnResult(), login.OnError());
  client.Pump();
  ASSERT_TRUE(login.value.has_value());
  EXPECT_EQ(engine::Log::Count("was damaged"), 1u);
  // The damaged file is kept whole beside the new one, never overwritten.
  std::vector<std::filesystem::path> aside;
  // Matches by prefix, because the rest of the name is chosen when the file is set aside.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("backend.db.unreadable-", 0) == 0) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0], std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), garbage);
}

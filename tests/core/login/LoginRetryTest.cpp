// A failed login and its retries: the timing, real time under a paused game, one retry loop
// however many failures and callers, and the re-login of the leaderboards scene.
#include <vector>

#include "LoginTestSupport.h"

namespace {

using backend::BackendOperation;

// Frames of the captured lines equal to `text`, in order.
std::vector<int> FramesOf(const std::string& text) {
  std::vector<int> frames;
  // The match is exact because "Login retry" is also the beginning of the countdown lines "Login
  // retry in 4 Seconds..." and "Login retry in 2 Seconds..."; a substring match would mix them
  // with the attempt itself.
  for (const auto& e : engine::Log::Captured())
    if (e.text == text) frames.push_back(e.frame);
  return frames;
}

// A scene's own component, to run the re-login routine on.
struct SceneComponent : engine::Component {};

// Each call builds a separate game object, so a coroutine started on the result has its own owner,
// which a test can destroy without touching the connection.
SceneComponent* MakeSceneComponent() {
  return engine::GameObject::Create("LeaderboardsController")->AddComponent<SceneComponent>();
}

// The login goes out in frame 61 and is answered one frame later, so this is 62.
constexpr int kErrorFrame = LoginTest::kLoginFrame + 1;  // the failed login's reply
// At 60 frames a second. Two steps make the 4 s wait: an error in frame 62 leads to a retry in 302
// and its reply in 303, which gives the 241-frame cycle 2 * kRetryStep + 1 used below.
constexpr int kRetryStep = 120;                          // 2 s

TEST_F(LoginTest, AFailedLoginIsRetriedFourSecondsLaterAndThenRunsTheChain) {
  client->FailNext(BackendOperation::Login, 1);
  StartConnection();
  // RunFrames takes a number of frames, not a target; subtracting the current frame count turns
  // the absolute frame into the distance still to go.
  engine::Engine::RunFrames(kErrorFrame - engine::Time::frameCount);
  EXPECT_FALSE(client->IsClientLoggedIn());
  EXPECT_FALSE(Stable().playfabInitialized);
  EXPECT_TRUE(engine::Log::Contains("LoginWithCustomId failed: ServiceUnavailable"));
  EXPECT_TRUE(Connection().IsRetryWaiting());

  // 62 + 241 = 303, the frame of the second login's reply. Settle then lets the requests that
  // follow the login finish.
  engine::Engine::RunFrames(2 * kRetryStep + 1);
  Settle();
  EXPECT_EQ(FramesOf("Login retry in 4 Seconds..."), std::vector<int>{kErrorFrame});
  EXPECT_EQ(FramesOf("Login retry in 2 Seconds..."), std::vector<int>{kErrorFrame + kRetryStep});
  EXPECT_EQ(FramesOf("Login retry"), std::vector<int>{kErrorFrame + 2 * kRetryStep});
  EXPECT_EQ(FramesOf("PlayFab: login successful"),
            std::vector<int>{kErrorFrame + 2 * kRetryStep + 1});
  EXPECT_TRUE(Stable().playfabInitialized);
  EXPECT_FALSE(Connection().IsRetryWaiting());
  // Either line shows that the name update was answered; its outcome is not what this test pins
  // down.
  EXPECT_TRUE(engine::Log::Contains("Displayname Updated!") ||
              engine::Log::Contains("UpdateUserTitleDisplayName failed"));
  EXPECT_TRUE(engine::Log::Contains("Inventory recieved"));
}

TEST_F(LoginTest, TheRetryRunsOnRealTimeWhileTheGameIsPaused) {
  client->FailNext(BackendOperation::Login, 1);
  StartConnection();
  engine::Engine::RunFrames(kErrorFrame - engine::Time::frameCount);
  // A wait on scaled game time would not end at scale 0, yet the retry must still come in frame
  // 302.
  engine::Time::timeScale = 0;  // a run paused just then
  engine::Engine::RunFrames(2 * kRetryStep + 1);
  EXPECT_EQ(FramesOf("Login retry"), std::vector<int>{kErrorFrame + 2 * kRetryStep});
  EXPECT_TRUE(client->IsClientLoggedIn());
  // The scale is static engine state, so it goes back to 1 before the test ends.
  engine::Time::timeScale = 1;
}

TEST_F(LoginTest, KeepsOneRetryLoopHoweverManyFailuresAndCallers) {
  // Unlike FailNext with its count, this holds until switched off, so the retries fail too.
  client->SetFailing(BackendOperation::Login, true);
  StartConnection();
  // Three more scenes ask for a login while the first retries.
  for (int i = 0; i < 3; ++i)
    MakeSceneComponent()->StartCoroutine(PlayFab_Login_Script::RestablishPlafabLogin());
  engine::Engine::RunFrames(kErrorFrame - engine::Time::frameCount);
  for (int i = 0; i < 5; ++i) Connection().LoginToPlayFab();  // in flight or not, one at a time

  const int cycles = 4;
  // 4 * 241 = 964 frames lead from 62 to 1026. Countdowns start in 62, 303, 544, 785 and 1026,
  // hence cycles + 1 of them but only four retries in between.
  engine::Engine::RunFrames(cycles * (2 * kRetryStep + 1));
  std::vector<int> loops = FramesOf("Login retry in 4 Seconds...");
  ASSERT_EQ(loops.size(), static_cast<size_t>(cycles + 1));
  // A second loop beside the first would add lines in between and break the 241-frame spacing.
  for (size_t i = 1; i < loops.size(); ++i) EXPECT_EQ(loops[i] - loops[i - 1], 2 * kRetryStep + 1);
  EXPECT_EQ(FramesOf("Login retry").size(), static_cast<size_t>(cycles));

  // The network comes back: one login, one chain.
  client->SetFailing(BackendOperation::Login, false);
  engine::Engine::RunFrames(2 * kRetryStep + 1);
  Settle();
  // Ten more seconds outlast both the 4 s retry and the 5 s re-login wait, so a leftover loop or
  // routine would show up as a second login or chain.
  engine::Engine::RunFrames(600);
  EXPECT_EQ(engine::Log::Count("PlayFab: login successful"), 1u);
  EXPECT_EQ(engine::Log::Count("Inventory recieved"), 1u);
  EXPECT_EQ(engine::Log::Count("Server Time: "), 1u);
  EXPECT_FALSE(Connection().IsRetryWaiting());
}

TEST_F(LoginTest, AFirstLaunchOfflineRunsOnLocalDataAndLogsInWhenTheNetworkReturns) {
  engine::Network::SetReachable(false);
  Player().playerName = "کاربر شماره 2222";
  StartConnection();
  // 62 + 3 * 241 = 785, the frame in which the fourth countdown starts.
  engine::Engine::RunFrames(kErrorFrame + 3 * (2 * kRetryStep + 1) - engine::Time::frameCount);
  EXPECT_FALSE(Stable().playfabInitialized);
  EXPECT_EQ(engine::Log::Count("Login retry in 4 Seconds..."), 4u);
  EXPECT_TRUE(engine::Log::Contains("LoginWithCustomId failed: ConnectionError"));
  EXPECT_EQ(service->PlayerCount(), 0);

  engine::Network::SetReachable(true);
  engine::Engine::RunFrames(2 * kRetryStep + 1);
  Settle();
  EXPECT_TRUE(Stable().playfabInitialized);
  EXPECT_EQ(service->PlayerCount(), 1);
  EXPECT_TRUE(Player().nameUploaded);
  EXPECT_TRUE(Timer().serverTimeUpdated);
}

// The first retry fails too, so the next one waits until kErrorFrame + 2 * (241) - 1.
constexpr int kSecondErrorFrame = kErrorFrame + 2 * kRetryStep + 1;
// 62 + 241 = 303 for the second error, so the third login is due in 303 + 240 = 543.
constexpr int kThirdLoginFrame = kSecondErrorFrame + 2 * kRetryStep;

TEST_F(LoginTest, TheLeaderboardsSceneLogsInAgainFiveSecondsLaterWhenStillLoggedOut) {
  client->SetFailing(BackendOperation::Login, true);
  StartConnection();
  engine::Engine::RunFrames(kErrorFrame + 1 - engine::Time::frameCount);
  const int asked = engine::Time::frameCount;
  MakeSceneComponent()->StartCoroutine(PlayFab_Login_Script::RestablishPlafabLogin());
  // Frame 308 lies after the second failure in 303 and before the scene's own login, due in 63 +
  // 300 = 363, so that login is the first to succeed.
  engine::Engine::RunFrames(kSecondErrorFrame + 5 - engine::Time::frameCount);
  client->SetFailing(BackendOperation::Login, false);
  // Frame 548 is past 543, where the connection's pending retry wakes up, finds the login already
  // done and only logs that.
  engine::Engine::RunFrames(kThirdLoginFrame + 5 - engine::Time::frameCount);
  Settle();
  EXPECT_EQ(FramesOf("PlayFab: login successful"), std::vector<int>{asked + 300 + 1});
  EXPECT_TRUE(engine::Log::Contains("PlayFab: already logged in, no retry needed"));
  EXPECT_EQ(engine::Log::Count("PlayFab: login successful"), 1u);

  // Logged in: the routine sends nothing.
  MakeSceneComponent()->StartCoroutine(PlayFab_Login_Script::RestablishPlafabLogin());
  engine::Engine::RunFrames(301);
  EXPECT_EQ(client->PendingCount(), 0u);
  EXPECT_EQ(engine::Log::Count("PlayFab: login successful"), 1u);
}

TEST_F(LoginTest, TheReloginRoutineEndsWithItsScene) {
  client->SetFailing(BackendOperation::Login, true);
  StartConnection();
  engine::Engine::RunFrames(kErrorFrame + 1 - engine::Time::frameCount);
  SceneComponent* scene = MakeSceneComponent();
  scene->StartCoroutine(PlayFab_Login_Script::RestablishPlafabLogin());
  engine::Engine::RunFrames(100);
  // This is frame 163, 200 frames before the routine would log in. The coroutine belongs to the
  // destroyed object's component and must stop with it.
  engine::Destroy(scene->gameObject());
  engine::Engine::RunFrames(kSecondErrorFrame + 5 - engine::Time::frameCount);
  client->SetFailing(BackendOperation::Login, false);
  engine::Engine::RunFrames(kThirdLoginFrame + 5 - engine::Time::frameCount);
  // Only the connection's own retry logged in.
  EXPECT_EQ(FramesOf("PlayFab: login successful"), std::vector<int>{kThirdLoginFrame + 1});
}

}  // namespace

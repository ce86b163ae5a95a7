// The road of one run, headless through the real scenes and driven by input-script taps: the
// start scene on an empty data folder opens the menu, its play button starts a run (a new
// player's first run is the tutorial, played on the keys to its end), the run is ended from its
// pause menu, the results scene commits it, and the menu counts the run's coins
// up from what it showed before the run and clears the pending amounts.
#include <memory>

#include "engine/platform/Files.h"
#include "tests/run/Autopilot.h"
#include "MenuTestSupport.h"
#include "core/StartupScenes.h"
#include "engine/runtime/InputScript.h"
#include "events/FinishScene_Script.h"
#include "run/GameLogic.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"
#include "engine/text/NumberText.h"
#include "tests/support/Frames.h"

using test_support::InScene;
using test_support::Until;

class MenuRoadTest : public MenuTest {
 public:
  void SetUp() override {
    MenuTest::SetUp();
    service_ = std::make_shared<backend::BackendService>(backend::BackendOptions{
        ":memory:", backend::DefaultSeedFolder(),
        engine::DateTime::FromParts(2026, 3, 10, 6, 0, 0, 0, engine::DateTimeKind::Utc)});
    client_ = std::make_unique<backend::EmbeddedBackend>(service_);
    backend::EmbeddedBackend::Install(client_.get());
    // An empty data folder: no save file at all.
    engine::FileWriter::Wait();  // nothing still being written there
    std::filesystem::remove(dir_ / "save.json");
    ResetRecords();
  }
  void TearDown() override {
    MenuTest::TearDown();  // uninstalls the client before it goes
    GameLogic::instance = nullptr;
    client_.reset();
    service_.reset();
  }

  // A tap on the named button, as an input script gives it, in the next frame.
  static void Tap(const std::string& button) {
    auto script = std::make_unique<engine::InputScript>();
    script->Parse(std::to_string(engine::Time::frameCount + 1) + " click " + button);
    engine::Engine::SetInputScript(std::move(script));
    Frames(2);
  }
  static bool FullSize(const std::string& name) {
    engine::GameObject* g = Find(name);
    return g && g->transform().localScale.x >= 0.999f;
  }

  void PlayOneRun(const GameData& before, bool* viaLoading);

  std::shared_ptr<backend::BackendService> service_;
  std::unique_ptr<backend::EmbeddedBackend> client_;
};

// One run from the menu's play button back to the menu. `viaLoading` tells whether the scenes
// passed through the loading scene on the way to the run.
void MenuRoadTest::PlayOneRun(const GameData& before, bool* viaLoading) {
  *viaLoading = false;
  Tap("PlayButton");
  ASSERT_TRUE(Until(
      [&] {
        *viaLoading = *viaLoading || InScene("Loading_Scene");
        return InScene("MainScene") && GameLogic::instance;
      },
      900));
  ASSERT_TRUE(Until(
      [] { return GameLogic::instance && GameLogic::instance->gameState == GameState::Playing; },
      900));

  // The player is on the keys. A new player's first run is the tutorial, played through its
  // steps to the end, where it is saved as passed; its coin step leaves coins in the run.
  Autopilot pilot;
  if (!Data().tutorialPassed) {
    ASSERT_TRUE(Until(
        [&] {
          pilot.Step();
          return Logged("Tutorial: passed and saved");
        },
        60 * 240));
  }
  // The run goes on until a coin or two are picked up; unless it has ended on its own by then,
  // the player ends it from the pause menu.
  auto picked = [] { return GameLogic::instance ? GameLogic::instance->coinsCollected : 0; };
  ASSERT_TRUE(Until(
      [&] {
        pilot.Step();
        return picked() >= 2 || !InScene("MainScene");
      },
      3000));
  if (InScene("MainScene")) {
    Frames(30);
    Tap("PauseButton");
    Tap("EndRunButton");
  }
  ASSERT_TRUE(Until([] { return InScene("FinishScene"); }, 1500));
  Frames(2);
  // The results scene has added the run's coins to the total and left them for the menu.
  const GameData afterRun = Stored();
  const int coins = afterRun.totalCoin - before.totalCoin;
  EXPECT_GE(coins, 2);
  EXPECT_EQ(afterRun.lastCoinAmount, before.totalCoin);
  EXPECT_EQ(Data2().coinsToAdd, coins);

  // Through the results pages to the menu.
  for (int page = 0; page < 6 && InScene("FinishScene"); ++page) {
    auto* results = engine::World::Get().FindObjectOfType<FinishScene_Script>();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(Until([results] { return results->canPressButton; }, 2000));
    Tap("NextPageButton");
  }
  ASSERT_TRUE(Until([] { return InScene("MainMenu_Scene") && Menu(); }, 1500));
  Frames(1);

  // The coin counter starts from what was shown before the run and counts up to the total.
  EXPECT_EQ(Text("CoinCounter"), std::to_string(before.totalCoin));
  EXPECT_EQ(Text("CoinPlus"), engine::SignedText(coins, true));
  ASSERT_TRUE(Until(
      [&] { return Text("CoinCounter") == std::to_string(before.totalCoin + coins); }, 300));
  Frames(2);
  const GameData stored = Stored();
  const StableGameData stable = StoredStable();
  EXPECT_EQ(stored.totalCoin, before.totalCoin + coins);
  EXPECT_EQ(stored.lastCoinAmount, stored.totalCoin);
  EXPECT_EQ(stable.coinsToAdd, 0);
  EXPECT_EQ(stable.gemsToAdd, 0);
  EXPECT_EQ(stable.characterTokenToAdd, 0);
  EXPECT_EQ(stable.ticketToAdd, 0);
  EXPECT_FALSE(stored.gameIsRunning);
}

TEST_F(MenuRoadTest, RunsFromAnEmptyFolderBackToTheMenuWithTheirCoinsCounted) {
  engine::SceneManager::LoadSceneNow(kStartingSceneName);
  ASSERT_TRUE(Until([] { return InScene("MainMenu_Scene") && Menu(); }, 2000));
  Frames(2);
  EXPECT_TRUE(client_->IsClientLoggedIn());
  GameData before = Stored();
  EXPECT_FALSE(before.tutorialPassed);

  // The new player closes the what's-new screen and presses play: the first runs skip the
  // loading scene.
  ASSERT_TRUE(Until([] { return FullSize("NewVersionCloseBtn"); }, 600));
  Tap("NewVersionCloseBtn");
  EXPECT_FALSE(Shown("NewVersionScreen"));
  bool viaLoading = true;
  PlayOneRun(before, &viaLoading);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(viaLoading);

  // The tutorial is passed and saved; from now on play goes through the loading scene.
  EXPECT_TRUE(Stored().tutorialPassed);
  before = *SaveSystem::saveData;
  PlayOneRun(before, &viaLoading);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(viaLoading);
}

// A drawn frame of each results page as a player sees it: no sprite's note drawn over the numbers,
// only Persian or numbers, and no two buttons over each other.
#include <memory>

#include "EventsTestSupport.h"
#include "core/FinishedRun.h"
#include "engine/backends/SoftwareSurface.h"
#include "tests/support/LookedAtSurface.h"
#include "events/FinishScene_Script.h"
#include "tests/support/LookChecks.h"

namespace {

// The fixture swaps in a 1280x592 software surface as the engine's renderer, so that the frames a
// test runs can be looked at through the surface's drawer.
class FinishLookTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    OpenMenu();
    engine::SceneManager::LoadSceneNow("Empty");
    surface_ = std::make_unique<test_support::LookedAtSurface>(1280, 592);
    engine::Engine::SetRenderer(surface_.get());
  }
  void TearDown() override {
    // The engine was given a raw pointer, so it must let go of the surface before the surface is
    // destroyed.
    engine::Engine::SetRenderer(nullptr);
    surface_.reset();
    EventsTest::TearDown();
  }

  static FinishScene_Script* Scene() {
    return engine::World::Get().FindObjectOfType<FinishScene_Script>();
  }
  static void UntilButton() {
    // The cap of 2000 frames ends the wait if the button never opens. Reaching it fails nothing by
    // itself.
    for (int n = 0; !Scene()->canPressButton && n < 2000; ++n) Frames(1);
  }
  void ExpectThePlayersLook() {
    EXPECT_GT(test_support::ExpectThePlayersLook(surface_->drawer()), 0u);
  }

  std::unique_ptr<engine::SoftwareSurface> surface_;
};

TEST_F(FinishLookTest, EveryPageAsDrawn) {
  EditStored([](GameData& d, StableGameData& s) {
    d.currentRunScore = 5000;
    d.gameSessions = 5;
    s.collectedCoin = 137;
    s.currentRunGoals = 2;
  });
  engine::SceneManager::SetNextHandOver(FinishedRun::FromRecords());
  engine::SceneManager::LoadSceneNow("FinishScene");
  Frames(1);
  FinishScene_Script* f = Scene();
  ASSERT_NE(f, nullptr);
  // This has to be set before the first page turn, because without missions the scores page is
  // followed directly by the offers.
  f->missionsAvailable = true;
  UntilButton();
  // Half a second more passes, so the look is not taken on the very first frame that accepts a
  // press.
  Frames(30);
  {
    SCOPED_TRACE("the scores page");
    ExpectThePlayersLook();
  }
  f->NextPageButton();
  UntilButton();
  Frames(30);
  {
    SCOPED_TRACE("the missions page");
    ASSERT_NE(Find("MissionsPage"), nullptr);
    ExpectThePlayersLook();
  }
  f->NextPageButton();
  UntilButton();
  Frames(30);
  {
    SCOPED_TRACE("the offers page");
    ASSERT_NE(Find("OffersPage"), nullptr);
    ExpectThePlayersLook();
  }
}

}  // namespace

// The planted kick as a player sees it, drawn: the start menu, the aim, a flight and the finish.
// No sprite's note, only Persian or numbers, no two buttons over each other, every label readable
// on what lies behind it.
#include "tests/plantedkick/PlantedKickTestSupport.h"
#include "tests/support/LookChecks.h"

TEST_F(PlantedKickTest, EveryStageAsDrawn) {
  test_support::LookSurface look;
  Open(0);
  {
    SCOPED_TRACE("the start menu");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 0u);
    look.Keep("plantedkick-menu");
  }
  StartGame();
  Pk().Zoom();
  engine::Engine::RunFrames(90);
  {
    SCOPED_TRACE("the aim");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 0u);
    look.Keep("plantedkick-aim");
  }
  Pk().startAndEndPoints[0]->transform().SetRotationZ(135);
  Pk().kickPower = 180;
  Pk().StartCoroutine(Pk().StartCharacterAnimation());
  engine::Engine::RunFrames(110);
  {
    SCOPED_TRACE("a flight");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("plantedkick-flight");
  }
  engine::Engine::RunFrames(30);
  Pk().tries = Pk().triesMax;
  engine::Engine::RunFrames(60 * 7);
  ASSERT_TRUE(Pk().winBox->activeSelf());
  {
    SCOPED_TRACE("the finish");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("plantedkick-finish");
  }
}

// The start menu's level rewards as a player reads them: each level's reward list opened from its
// marker lies wholly on screen over the start menu; the check marks of paid levels leave every
// amount readable; a daily mission's banner holds its lines on screen.
TEST_F(PlantedKickTest, RewardListsCheckMarksAndTheMissionBanner) {
  test_support::LookSurface look;
  D().plantedKickLevelCompleted = {true, true, true};
  D().plantedKickRewardReceived = {true, true, true};
  D().plantedKickClock = PkClock().AddDays(2);
  SaveSystem::SaveTheGame();
  Open(0);
  engine::Engine::RunFrames(60);
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    EXPECT_TRUE(Pk().levelCheckMarks[level]->activeSelf());
    Pk().ShowRewardsList(level);
    engine::Engine::RunFrames(50);
    auto* paper = Pk().rewardList->GetComponent<engine::Image>();
    ASSERT_NE(paper, nullptr);
    const engine::UIElement::Rect r = paper->CanvasRect();
    EXPECT_GE(r.x, -640.0f);
    EXPECT_LE(r.x + r.w, 640.0f);
    EXPECT_GE(r.y, -296.0f);
    EXPECT_LE(r.y + r.h, 296.0f);
    // It opens over the start menu (it covers the menu's title while it is up).
    test_support::ExpectOnlyPersianLabelTexts(look.drawer());
    look.Keep("plantedkick-rewardlist-" + std::to_string(level + 1));
    engine::Engine::RunFrames(60);
  }
  // The paid levels' check marks cover none of the amounts.
  test_support::ExpectLabelsReadable(look.drawer());
  look.Keep("plantedkick-checkmarks");

  Pk().missionCheckmark->transform().localScale = {1, 1, 1};
  Pk().MissionCompleteMessage(
      "ماموریت روزانه انجام شد: پنج بار ضربه ایستگاهی بزن\n+\n <size=60>50</size> <color=yellow>سکه</color>");
  engine::Engine::RunFrames(80);
  auto* banner = Pk().missionMessage->GetComponent<engine::Image>();
  const engine::UIElement::Rect b = banner->CanvasRect();
  EXPECT_LE(b.y + b.h, 296.0f);
  EXPECT_GE(b.y, -296.0f);
  test_support::ExpectOnlyPersianLabelTexts(look.drawer());
  look.Keep("plantedkick-banner");
}

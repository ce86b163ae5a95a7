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

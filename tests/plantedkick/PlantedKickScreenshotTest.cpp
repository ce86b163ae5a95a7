// Draws the start menu with the aim, a flight and the finish screen on the software surface and
// writes them to the temporary folder, to be looked at; checks the Persian labels they carry.
#include <memory>

#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "tests/plantedkick/PlantedKickTestSupport.h"
#include "tests/support/LookedAtSurface.h"

TEST_F(PlantedKickTest, AimFlightAndFinishDraw) {
  auto surface = std::make_unique<test_support::LookedAtSurface>(1280, 592);
  engine::Engine::SetRenderer(surface.get());
  const auto dir = std::filesystem::temp_directory_path();
  auto shot = [&](const std::string& name) {
    engine::Engine::RunFrames(1);
    EXPECT_TRUE(
        engine::SaveScreenshot(surface.get(), (dir / ("velkara-pk-" + name + ".png")).string()));
  };
  Open(0);
  EXPECT_EQ(Pk().missionTitle->text(), "نقطه فرود");
  EXPECT_FALSE(Pk().missionDescription[0]->text().empty());
  shot("menu");
  StartGame();
  Pk().Zoom();
  engine::Engine::RunFrames(90);
  shot("aim");
  Pk().startAndEndPoints[0]->transform().SetRotationZ(135);
  Pk().kickPower = 180;
  Pk().StartCoroutine(Pk().StartCharacterAnimation());
  engine::Engine::RunFrames(110);
  shot("flight");
  engine::Engine::RunFrames(30);
  Pk().tries = Pk().triesMax;  // the last try: its end check opens the finish screen
  engine::Engine::RunFrames(60 * 7);
  EXPECT_TRUE(Pk().winBox->activeSelf());
  shot("finish");
  engine::Engine::SetRenderer(nullptr);
}

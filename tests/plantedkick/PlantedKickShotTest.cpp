// Scripted kicks: each objective kind scores, tries and crosses count, a try always ends, the
// keyboard kicks only when the control would, the finish screens, the claim of rewards and
// medals, and the same kick gives the same path.
#include <vector>

#include "tests/plantedkick/PlantedKickTestSupport.h"

namespace {
constexpr float kAngle = 135, kPower = 180;  // lands in mission 0's zone, passes mission 2's hoops
}

TEST_F(PlantedKickTest, LandingZoneGameOfThreeLandingsPaysEveryLevelOnce) {
  Open(0);
  StartGame();
  Kick(kAngle, kPower, 60 * 7);
  EXPECT_EQ(Pk().finalScore, 1);
  EXPECT_TRUE(D().plantedKickLevelCompleted[0]) << "marked during the flight";
  EXPECT_EQ(Pk().tries, 1);
  EXPECT_TRUE(Pk().xOnTries[0]->activeSelf());
  Kick(kAngle, kPower, 60 * 7);
  Kick(kAngle, kPower, 60 * 7);
  EXPECT_EQ(Pk().finalScore, 3);
  EXPECT_TRUE(Pk().completedLevels[2]);
  EXPECT_TRUE(Logged(">> FINISH SCREEN <<")) << "three landings end the game with a try left";
  engine::Engine::RunFrames(150);
  EXPECT_TRUE(Pk().winBox->activeSelf());
  for (auto& c : Pk().chests) EXPECT_TRUE(c->activeSelf());
  const int coins = D().totalCoin, gems = D().totalGem, mult = D().consumableAmount[1];
  // The finish reloads the scene; its start menu pays levels 1, 2 and 3.
  engine::Engine::RunFrames(60 * 8);
  engine::Engine::RunFrames(60 * 6);
  SaveSystem::LoadTheGame();
  EXPECT_EQ(D().totalCoin - coins, 300);
  EXPECT_EQ(D().totalGem - gems, 2);
  EXPECT_EQ(D().consumableAmount[1] - mult, 1);
  EXPECT_EQ(D().bronzeMedals, 1);
  EXPECT_EQ(D().silverMedals, 1);
  EXPECT_EQ(D().goldMedals, 1);
  EXPECT_FALSE(D().achievementsUpdated);
  EXPECT_EQ(D().plantedKickRewardReceived, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(D().minimumScore, 1) << "a score of 3 leaves it";
  EXPECT_FALSE(Pk().startMenuBlocker->activeSelf());
  // Opening again pays nothing more.
  Open();
  engine::Engine::RunFrames(60 * 6);
  EXPECT_EQ(D().totalCoin - coins, 300);
  EXPECT_EQ(D().goldMedals, 1);
}

TEST_F(PlantedKickTest, CansKnockedDownCountAndTheGroundDecides) {
  Open(1);
  StartGame();
  Kick(kAngle, kPower, 60 * 7);
  ASSERT_EQ(Pk().gameObjective, "CanKnockDown");
  EXPECT_EQ(Pk().objectiveScript->fallenCans, 2);
  EXPECT_EQ(Pk().finalScore, 2);
  EXPECT_TRUE(D().plantedKickLevelCompleted[1]);
  EXPECT_FALSE(D().plantedKickLevelCompleted[2]);
  EXPECT_FALSE(Pk().completedLevels[2]);
  EXPECT_EQ(Pk().tries, 1);
  EXPECT_TRUE(Pk().shootButton->activeSelf()) << "the next try";
}

TEST_F(PlantedKickTest, PassingAllThreeHoopsWinsAtTheEndCheck) {
  Open(2);
  StartGame();
  Pk().startAndEndPoints[0]->transform().SetRotationZ(kAngle);
  Pk().kickPower = kPower;
  Pk().StartCoroutine(Pk().StartCharacterAnimation());
  engine::Engine::RunFrames(60 * 3);
  auto* o = Pk().objectiveScript.get();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->hoopScore, 3);
  EXPECT_EQ(Pk().finalScore, 3);
  EXPECT_TRUE(D().plantedKickLevelCompleted[2]);
  EXPECT_FALSE(Pk().completedLevels[2]) << "hoops mark the record only";
  engine::Engine::RunFrames(60 * 4);
  EXPECT_TRUE(Logged(">> FULL SCORE ACHIEVED <<"));
}

TEST_F(PlantedKickTest, AMissedHoopTurnsRedAndALostGameShowsTheLoseBox) {
  D().plantedKickTrieMax = 3;
  SaveSystem::SaveTheGame();
  Open(2);
  StartGame();
  for (int i = 0; i < 3; ++i) Kick(100, 150, 60 * 5);  // low kicks miss every hoop
  EXPECT_EQ(Pk().finalScore, 0);
  EXPECT_FALSE(Pk().objectiveScript->hoopScoreAllowed);
  engine::Engine::RunFrames(60 * 3);
  EXPECT_TRUE(Pk().loseBox->activeSelf());
  EXPECT_FALSE(Pk().winBox->activeSelf());
  // No more kicks after the last try.
  Pk().kickPower = 200;
  Pk().StartCoroutine(Pk().StartCharacterAnimation());
  EXPECT_TRUE(Logged("No more tries"));
  EXPECT_EQ(Pk().tries, 3);
}

TEST_F(PlantedKickTest, WeakKicksAndTheKeyboardUseNoTry) {
  Open(0);
  StartGame();
  Kick(kAngle, Pk().kickPowerMax / 5, 10);
  EXPECT_TRUE(Logged(">> NOT STRONG ENOUGH <<"));
  EXPECT_EQ(Pk().tries, 0);
  EXPECT_EQ(Pk().kickPower, 0);
  // Space charges and kicks like the control...
  engine::Input::QueueKey(engine::KeyCode::Space, true);
  engine::Engine::RunFrames(60);
  EXPECT_GT(Pk().kickPower, 150);
  engine::Input::QueueKey(engine::KeyCode::Space, false);
  engine::Engine::RunFrames(80);
  EXPECT_EQ(Pk().tries, 1);
  // ...and does nothing while the ball flies.
  engine::Input::QueueKey(engine::KeyCode::Space, true);
  engine::Engine::RunFrames(30);
  engine::Input::QueueKey(engine::KeyCode::Space, false);
  engine::Engine::RunFrames(30);
  EXPECT_EQ(Pk().tries, 1);
  EXPECT_EQ(Pk().kickPower, 0);
}

TEST_F(PlantedKickTest, ATryAlwaysEnds) {
  // A flat kick rolls along the ground with no second contact: it ends when the ball rests.
  Open(0);
  StartGame();
  Kick(90, 100, 60 * 20);
  EXPECT_TRUE(Logged(">> BALL CAME TO REST <<"));
  EXPECT_EQ(Pk().tries, 1);
  EXPECT_TRUE(Pk().shootButton->activeSelf()) << "the next try began";
  // A ball pushed off the field ends its try too.
  Pk().kickPower = 200;
  Pk().StartCoroutine(Pk().StartCharacterAnimation());
  engine::Engine::RunFrames(45);
  Pk().ballScript->transform().SetPosition({170, 5, 0});
  engine::Engine::RunFrames(60 * 4);
  EXPECT_TRUE(Logged(">> BALL LEFT THE FIELD <<"));
  EXPECT_EQ(Pk().tries, 2);
}

TEST_F(PlantedKickTest, AnObjectiveThatTakesTriesMarksItsCrosses) {
  Open(6);
  ASSERT_EQ(Pk().objectiveScript->reduceTries, 1);
  StartGame();
  EXPECT_EQ(Pk().tries, 1);
  EXPECT_TRUE(Pk().xOnTries[0]->activeSelf());
  EXPECT_FALSE(Pk().xOnTries[1]->activeSelf());
}

TEST_F(PlantedKickTest, TheSameKickGivesTheSamePathAndResult) {
  auto run = [&] {
    SetUp();
    Open(1);
    StartGame();
    Pk().startAndEndPoints[0]->transform().SetRotationZ(kAngle);
    Pk().kickPower = kPower;
    Pk().StartCoroutine(Pk().StartCharacterAnimation());
    std::vector<engine::Vec3> path;
    for (int f = 0; f < 240; ++f) {
      engine::Engine::RunFrames(1);
      if (auto* b = Pk().ballScript.get()) path.push_back(b->transform().position());
    }
    path.push_back({static_cast<float>(Pk().finalScore), 0, 0});
    TearDown();
    return path;
  };
  const auto a = run();
  const auto b = run();
  SetUp();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i;
}

TEST_F(PlantedKickTest, CameraAspectZoomOutAndTheZoomToggle) {
  Open(2);  // view finder at x 30
  engine::Camera* cam = Pk().mainCam.get();
  EXPECT_FLOAT_EQ(Pk().aspectRatioDifference, cam->orthographicSize - 5);
  const float before = cam->orthographicSize;
  StartGame();
  EXPECT_EQ(Pk().cameraTarget.get(), Pk().middlePoint.get());
  EXPECT_FLOAT_EQ(Pk().midPointTrgtDistance, 15);
  const float a = (15 - 7.5f) / 1.95f;
  EXPECT_NEAR(Pk().zoomOutValue, before + a + Pk().objectiveScript->cameraZoom, a / 100 + 1e-3f);
  Pk().Zoom();
  EXPECT_EQ(Pk().cameraTarget.get(), Pk().ballScript->gameObject());
  engine::Engine::RunFrames(120);
  EXPECT_LE(cam->orthographicSize, Pk().zoomInValue + 0.1f);
  // With no recorded wide size the toggle only switches what is followed.
  Pk().zoomOutValue = Pk().zoomInValue = 0;
  const float size = cam->orthographicSize;
  Pk().Zoom();
  Pk().Zoom();
  engine::Engine::RunFrames(60);
  EXPECT_FLOAT_EQ(cam->orthographicSize, size);
}

TEST_F(PlantedKickTest, RewardGrantsByKind) {
  Open(0);
  const GameData before = D();
  for (int k = 0; k <= 7; ++k) Pk().ReceiveTheRewards(k, 2);
  Pk().ReceiveTheRewards(-1, 2);
  EXPECT_EQ(D().totalCoin, before.totalCoin + 2);
  EXPECT_EQ(D().totalGem, before.totalGem + 2);
  EXPECT_EQ(D().totalCharacterToken, before.totalCharacterToken + 2);
  EXPECT_EQ(D().totalEventToken, before.totalEventToken + 2);
  EXPECT_EQ(D().consumableAmount[1], before.consumableAmount[1] + 2);
  EXPECT_EQ(D().consumableAmount[0], before.consumableAmount[0] + 2);
  EXPECT_EQ(D().consumableAmount[2], before.consumableAmount[2] + 2);
  EXPECT_TRUE(Logged("Total event token: "));
  // The reward list of level 3 shows the coin line and the lines of kinds K[1] and K[2].
  Pk().UpdateRewardsOnPaper(2);
  EXPECT_TRUE(Pk().rewardsOnPaper[0]->activeSelf());
  EXPECT_TRUE(Pk().rewardsOnPaper[1]->activeSelf());
  EXPECT_TRUE(Pk().rewardsOnPaper[4]->activeSelf());
  EXPECT_FALSE(Pk().rewardsOnPaper[2]->activeSelf());
  Pk().UpdateRewardsOnPaper(0);
  EXPECT_FALSE(Pk().rewardsOnPaper[1]->activeSelf());
}

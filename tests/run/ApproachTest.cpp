// The approach to the goal: tables by goals, the distance meter, push-backs and the lost ball,
// the talents that shorten it, the finish line and the crowd ambience.
#include "BallSceneFixture.h"
#include "events/EventsManager_Script.h"
#include "run/Penalty_ScriptAmbience.h"
#include "engine/text/NumberText.h"

using namespace engine;

namespace {

// One row of the table: the goals, test mode and match setting a run is given before the ball is
// taken, then the hits needed, misses allowed and distance the approach must have.
struct ApproachCase {
  const char* name;
  int goals;
  bool testMode;
  bool match;
  int required, tries, distance;
};

// The scene's table is {60, 260, 300, 340, 380}; the match table {200, 240, 280, 320}.
const ApproachCase kApproach[] = {
    {"NoGoal", 0, false, false, 1, 1, 260},     {"OneGoal", 1, false, false, 2, 2, 300},
    {"TwoGoals", 2, false, false, 3, 2, 340},   {"ThreeGoals", 3, false, false, 4, 2, 380},
    {"SixGoals", 6, false, false, 4, 2, 380},   {"TestMode", 2, true, false, 3, 2, 60},
    {"MatchNoGoal", 0, false, true, 1, 1, 200}, {"MatchFiveGoals", 5, false, true, 4, 2, 320},
};

// Joins the ball scene's fixture with a row as parameter, so each row is a test with its own run.
class ApproachTable : public BallSceneTest, public testing::WithParamInterface<ApproachCase> {};

}  // namespace

// The distance is an entry of the table picked by goals and held at the last one. In a normal run
// the index is goals + 1: no goal gives 260, and three or six goals both give 380. Test mode takes
// entry 0, the 60, whatever the goals. The match table has no such first entry, so its index is
// the goals themselves: 0 gives 200, 5 gives 320.
TEST_P(ApproachTable, HitsTriesAndDistanceFollowTheGoals) {
  const ApproachCase& c = GetParam();
  GameLogic& gl = StartRun([&](GameData& g, StableGameData&) { g.testMode = c.testMode; });
  EventsManager_Script* events = nullptr;
  if (c.match) {
    events = GameObject::Create("Events")->AddComponent<EventsManager_Script>();
    events->distanceToGate = {200, 240, 280, 320};
    gl.eventManager = events;
    SaveSystem::saveData->activeEventName = "Match";
  }
  // The goals must be set before GotTheBall: the values are checked right after it, with no frame
  // run in between.
  gl.goals = c.goals;
  gl.GotTheBall(false);
  Penalty_Script& p = Pen();
  EXPECT_EQ(p.requiredScore, c.required);
  EXPECT_EQ(p.tries, c.tries);
  EXPECT_EQ(p.distance, c.distance);
  EXPECT_FLOAT_EQ(p.rawDistance, static_cast<float>(c.distance));
  EXPECT_TRUE(p.activated);
  EXPECT_TRUE(gl.hasTheBall);
  EXPECT_TRUE(gl.hasTheKey);
  EXPECT_EQ(gl.keyId, "Ball");
  EXPECT_EQ(gl.ballHealth, 1);
  EXPECT_TRUE(tracker->hasTheBall);
  // The marks show as many hits and misses as this shot allows.
  int shownHits = 0, shownMisses = 0;
  // activeSelf is added as 0 or 1, so a mark left on beyond the allowed number fails the test just
  // as a missing one does.
  for (auto& m : p.scoresMarks) shownHits += m->activeSelf();
  for (auto& m : p.triesMarks) shownMisses += m->activeSelf();
  EXPECT_EQ(shownHits, c.required);
  EXPECT_EQ(shownMisses, c.tries);
}

// The row's name becomes part of the test's name, so it must be unique and made of characters
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(ByGoals, ApproachTable, testing::ValuesIn(kApproach),
                         [](const auto& info) { return std::string(info.param.name); });

// The distance left and the distance covered always add up to the full 260. At the minimum speed
// of 11, one second leaves about 249 and fills about 11 / 260, or 0.04, of the bar. The text cuts
// the fraction off instead of rounding.
TEST_F(BallSceneTest, MeterCountsTheRunAndItsDashDown) {
  GameLogic& gl = StartRun();
  gl.GotTheBall(false);
  Penalty_Script& p = Pen();
  Engine::RunFrames(60);
  // One second at the minimum speed (no dash).
  EXPECT_NEAR(p.distanceMeterFill, gl.generalSpeedMin, 0.2f);
  EXPECT_NEAR(p.rawDistance + p.distanceMeterFill, 260, 0.01f);
  EXPECT_EQ(p.distanceText->text(), std::to_string(static_cast<int>(p.rawDistance)));
  EXPECT_NEAR(p.distanceLeftImage->fillAmount, p.distanceMeterFill / 260, 1e-4f);
  // The counter holds while the game is paused.
  const float before = p.rawDistance;
  gl.PauseTheGame();
  Engine::RunFrames(30);
  EXPECT_FLOAT_EQ(p.rawDistance, before);
  gl.ResumeTheGame();
}

TEST_F(BallSceneTest, DashWithTalentTwelveBringsTheGoalTenCloser) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) { g.talentID = 12; });
  gl.GotTheBall(false);
  Penalty_Script& p = Pen();
  gl.canDash = true;
  const float raw = p.rawDistance, fill = p.distanceMeterFill;
  // No frame runs between the readings and the checks, so the ten units come from the dash alone
  // and not from running.
  gl.Dash();
  EXPECT_FLOAT_EQ(p.rawDistance, raw - 10);
  EXPECT_FLOAT_EQ(p.distanceMeterFill, fill + 10);
}

TEST_F(BallSceneTest, FirstHitPushesBackAndSecondLosesTheBall) {
  GameLogic& gl = StartRun();
  gl.health = 9;
  gl.GotTheBall(false);
  Penalty_Script& p = Pen();
  Engine::RunFrames(120);
  const float fill = p.distanceMeterFill;
  const float raw = p.rawDistance;
  // Two seconds of running cover about 22. The push-back is a share of this distance, so with next
  // to nothing covered the checks below would prove little.
  ASSERT_GT(fill, 10);
  PlayerBody_Script& body = *gl.playerScript_A.get();
  body.GetHit(false, false);
  // obsHitPenalty is a percentage of the distance covered, not of the whole approach: at 50, a
  // player 22 along would be pushed back 11.
  const float pushed = fill / 100 * p.obsHitPenalty;
  EXPECT_NEAR(p.distanceMeterFill, fill - pushed, 1e-3f);
  EXPECT_NEAR(p.rawDistance, raw + pushed, 1e-3f);
  EXPECT_EQ(gl.ballHealth, 0);
  EXPECT_TRUE(gl.hasTheBall);
  EXPECT_TRUE(Log::Contains("penalty amount: "));

  // The first hit used up the ball's one health, so this one takes the ball itself. It counts
  // although no frame has passed since the first.
  body.GetHit(false, false);
  EXPECT_FALSE(gl.hasTheBall);
  EXPECT_FALSE(gl.hasTheKey);
  EXPECT_EQ(gl.keyId, "none");
  EXPECT_FALSE(p.activated);
  EXPECT_FALSE(tracker->hasTheBall);
  EXPECT_FALSE(gl.rivalHasTheBall);  // nobody took it
  EXPECT_FALSE(p.ambienceIncrease);
  EXPECT_TRUE(p.ambienceDecrease);
  EXPECT_FLOAT_EQ(p.ambienceMin, 0.2f);
  Engine::RunFrames(40);
  EXPECT_FALSE(p.distanceMeter->activeSelf());
  // With the ball lost the player runs on, but the counter must stand still.
  const float frozen = p.rawDistance;
  Engine::RunFrames(30);
  EXPECT_FLOAT_EQ(p.rawDistance, frozen);
}

TEST_F(BallSceneTest, WonBackBallStartsWithItsHeadStart) {
  GameLogic& gl = StartRun();
  Penalty_Script& p = Pen();
  // These three fields describe a ball that was stolen and won back. GotTheBall uses them for the
  // head start and then clears them, so the next ball does not get it again.
  p.tookBallBack = true;
  p.alreadyHadTheBall = true;
  p.distanceBeforeLosingBall = 100;
  gl.GotTheBall(false);
  // 20 % of 260, plus 50 % of the 100 covered before the theft.
  EXPECT_FLOAT_EQ(p.distanceMeterFill, 52 + 50);
  EXPECT_FLOAT_EQ(p.rawDistance, 260 - 102);
  EXPECT_FALSE(p.tookBallBack);
  EXPECT_FALSE(p.alreadyHadTheBall);
  EXPECT_FLOAT_EQ(p.distanceBeforeLosingBall, 0);
}

TEST_F(BallSceneTest, DistanceTalentShortensTheApproachAfterASecond) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData& s) {
    g.talentID = 10;
    s.talentDistanceDiscount = 20;
  });
  gl.GotTheBall(false);
  Penalty_Script& p = Pen();
  EXPECT_EQ(p.distance, 260);
  // 59 and then 61 frames bracket the one-second delay. The discount is 20 % of 260, which is 52,
  // and leaves 208.
  Engine::RunFrames(59);
  EXPECT_EQ(p.distance, 260);
  Engine::RunFrames(2);
  EXPECT_EQ(p.distance, 260 - 52);
  EXPECT_TRUE(p.discountedDistanceText->gameObject()->activeSelf());
  EXPECT_EQ(p.discountedDistanceText->text(), engine::SignedText(-52));
  EXPECT_GE(Audio::PlayCount("Ding1"), 1);
  EXPECT_TRUE(Log::Contains("Discounted Distance: 52"));
  Engine::RunFrames(95);
  EXPECT_FALSE(p.discountedDistanceText->gameObject()->activeSelf());
}

TEST_F(BallSceneTest, DistanceTalentFromAnAnimationEventIsTheBallPhasesOwn) {
  GameLogic& gl = StartRun([](GameData&, StableGameData& s) { s.talentDistanceDiscount = 20; });
  gl.GotTheBall(false);
  // No talentID is set here; the call itself starts the discount. It comes to 20, which is 20 % of
  // the 100 passed in, and not the 52 that 20 % of the approach would give.
  gl.CharacterDistanceTalent(100);
  Engine::RunFrames(61);
  EXPECT_EQ(Pen().distance, 260 - 20);
  EXPECT_EQ(Pen().discountedDistanceText->text(), engine::SignedText(-20));
}

TEST_F(BallSceneTest, MeterOfNoDistanceReadsFullInsteadOfDividingByZero) {
  GameLogic& gl = StartRun();
  gl.GotTheBall(false);
  Penalty_Script& p = Pen();
  // Set after GotTheBall, which fills in the distance from the table. The 5 left keeps the meter
  // above zero, so this step does not start the finish line.
  p.distance = 0;
  p.rawDistance = 5;
  Engine::Step();
  EXPECT_FLOAT_EQ(p.distanceLeftImage->fillAmount, 1);
}

TEST_F(BallSceneTest, FinishLineSlowsDownPlacesTheGoalAndForcesTheMinimum) {
  GameLogic& gl = StartRun();
  gl.generalSpeed = 15;  // above the minimum of 11
  ToTheFinishLine(gl);
  Penalty_Script& p = Pen();
  Engine::Step();
  EXPECT_FALSE(p.activated);
  // The speed above the minimum is shed in twenty steps: (15 - 11) / 20 = 0.2 each, about two
  // seconds in all. The floor of 0.05 counts when the speed is less than 1 above the minimum: from
  // 11.4 the share would be just 0.02.
  EXPECT_FLOAT_EQ(p.speedDecreaseRate, std::max((15.0f - gl.generalSpeedMin) / 20, 0.05f));
  EXPECT_FLOAT_EQ(p.currentRunSpeed, 15);
  EXPECT_FALSE(gl.obstaclesSwitch);
  EXPECT_FALSE(gl.speedIncreaseAllowed);
  EXPECT_FALSE(gl.player_Script->inputAllowed);
  EXPECT_TRUE(gl.eventManager->noRivalAllowed);
  EXPECT_FALSE(gl.actionButtonsHolder->activeSelf());
  EXPECT_EQ(p.score, 0);
  // One step at once, then one every 0.1 s.
  EXPECT_NEAR(gl.generalSpeed, 15 - p.speedDecreaseRate, 1e-4f);
  Engine::RunFrames(6);
  EXPECT_NEAR(gl.generalSpeed, 15 - 2 * p.speedDecreaseRate, 1e-4f);
  const int toMin = RunUntil([&] { return gl.generalSpeed <= gl.generalSpeedMin; }, 60 * 4);
  ASSERT_GT(toMin, 0);
  EXPECT_FLOAT_EQ(gl.generalSpeed, gl.generalSpeedMin);
  EXPECT_EQ(World::Get().Find("BallGate(Clone)"), nullptr);
  // The goal 0.15 s after the minimum, at x 20 as it starts to scroll.
  Engine::RunFrames(10);
  // Ten frames are just over the 0.15 s. The goal has scrolled for a frame or so by then, hence
  // the tolerance around 20.
  GameObject* gate = World::Get().Find("BallGate(Clone)");
  ASSERT_NE(gate, nullptr);
  EXPECT_NEAR(gate->transform().position().x, 20, 1.0f);
  EXPECT_EQ(p.gateAnimator.get(), gate->GetComponent<Animator>());
  // The player walks to lane 1 and the penalty spot; the camera stops following.
  EXPECT_FALSE(gl.camera_Script->followTarget);
  EXPECT_EQ(gl.player_Script->laneID, 1);
  EXPECT_FALSE(gl.playerScript_A->vulnarable);
}

TEST_F(BallSceneTest, GateSafetyForcesTheMinimumFourSecondsAfterTheLine) {
  GameLogic& gl = StartRun();
  Pen().theGate = {};  // no goal comes, so no penalty area slows the time
  ToTheFinishLine(gl);
  Engine::Step();
  gl.generalSpeed = 14;  // something kept the speed up
  // These frames stop just short of four seconds after the line and the next three pass it. The
  // break flag then holds for about a second.
  Engine::RunFrames(4 * 60 - 2);
  EXPECT_FALSE(gl.emergencyBreak);
  Engine::RunFrames(3);
  EXPECT_TRUE(gl.emergencyBreak);
  EXPECT_FLOAT_EQ(gl.generalSpeed, gl.generalSpeedMin);
  EXPECT_TRUE(Log::Contains("Condition Forced"));
  Engine::RunFrames(61);
  EXPECT_FALSE(gl.emergencyBreak);
}

// Each start of the finish line would force the minimum speed once, four seconds later, so the
// number of "Condition Forced" entries tells how often it started.
TEST_F(BallSceneTest, FinishLineStartsOnceWhenTheMeterPassesZero) {
  GameLogic& gl = StartRun();
  Pen().theGate = {};
  ToTheFinishLine(gl);
  Penalty_Script& p = Pen();
  Engine::Step();
  p.rawDistance = -50;  // the counter has stopped: nothing starts again
  Engine::RunFrames(5);
  EXPECT_EQ(Log::Count("Condition Forced"), 0u);
  Engine::RunFrames(4 * 60);
  EXPECT_EQ(Log::Count("Condition Forced"), 1u);
}

TEST_F(BallSceneTest, CrowdFadesUpAtTheBallAndAFadeToALowerTargetDropsAtOnce) {
  GameLogic& gl = StartRun();
  Penalty_Script& p = Pen();
  AmbienceSource& a = *p.stadiumAmbience.get();
  a.volume = 0.2f;
  gl.GotTheBall(false);
  EXPECT_TRUE(p.ambienceIncrease);
  Engine::RunFrames(60);
  EXPECT_NEAR(a.volume, 0.2f + 0.02f, 1e-3f);
  a.volume = 0.9f;
  // A fade up normally climbs in small steps. Here the volume, 0.9, is already past the target of
  // 0.5, so one step sets it to the target and ends the fade.
  p.IncreaseTheAmbience(0.5f, 0.02f);
  Engine::Step();
  EXPECT_FLOAT_EQ(a.volume, 0.5f);
  EXPECT_FALSE(p.ambienceIncrease);
  EXPECT_FLOAT_EQ(a.playingVolume(), 0.5f);
}

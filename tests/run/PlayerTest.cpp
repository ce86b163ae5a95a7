// The footballer through the real scene: lanes and the active-lane hand-over, the jump law on the
// 0.02 s step, the slide's hit box, hits with lives and invulnerability, and lane-bound contacts.
#include <algorithm>
#include <vector>

#include "engine/platform/Json.h"
#include "run/EmojiBubble_Script.h"
#include "run/Joystick.h"
#include "run/LayerOrder_Script.h"
#include "run/RunTemplates.h"
#include "run/TutorialManager_Script.h"
#include "run/UI_Manager.h"
#include "tests/run/RunSceneFixture.h"

using engine::Engine;
using engine::KeyCode;
using engine::Time;

namespace {

// Watches the body after its own fixed step.
class JumpProbe : public engine::Component {
 public:
  // One fixed step's snapshot of the body. The jump test finds lift-off, hang and landing by
  // looking for the first step where grounded or pause changes.
  struct Step {
    float y, vy;
    bool pause, grounded;
  };
  // Must be set right after the probe is added, since FixedUpdate reads through it without a null
  // check.
  PlayerBody_Script* body = nullptr;
  std::vector<Step> steps;
  void FixedUpdate() override {
    steps.push_back({body->transform().position().y, body->velocity.y, body->jumpPause,
                     body->isGrounded});
  }
};

}  // namespace

// ---------------------------------------------------------------- lanes

TEST_F(RunSceneTest, LaneUpHandsOverAfter015SecondsAndDownAtOnce) {
  GameLogic& gl = StartRun();
  Player_Script& p = *gl.player_Script.get();
  ASSERT_EQ(p.laneID, 1);
  ASSERT_EQ(gl.activeLane, 1);

  // The press moves the footballer's own lane at once, while activeLane stays on the old row until
  // the hand-over. Contacts follow activeLane, so the two differ on purpose for these frames.
  Press(KeyCode::W);
  EXPECT_EQ(p.laneID, 0);
  EXPECT_EQ(gl.activeLane, 1);
  EXPECT_EQ(p.layerOrder->laneID, 0);
  const int frames = RunUntil([&] { return gl.activeLane == 0; }, 60);
  EXPECT_EQ(frames, 9);  // 9 frames after the press frame = 0.15 s
  // The footballer reaches the lane's row at laneSwitchSpeed (1.3 units at 10 a second).
  EXPECT_NEAR(p.transform().position().y, gl.lanesPos[0].y, 1e-4);

  // The way back is not delayed: one frame after the press activeLane already matches, against 9
  // frames on the way up.
  Press(KeyCode::S);
  EXPECT_EQ(p.laneID, 1);
  Engine::Step();
  EXPECT_EQ(gl.activeLane, 1);  // toward the camera: the next frame
  Press(KeyCode::S);
  // The first of these two presses goes from lane 1 to 2; the second has nowhere to go and must
  // leave laneID at 2.
  Press(KeyCode::S);  // lane 2 is the edge
  EXPECT_EQ(p.laneID, 2);
  Engine::RunFrames(30);
  EXPECT_EQ(gl.activeLane, 2);
  EXPECT_NEAR(p.transform().position().y, gl.lanesPos[2].y, 1e-4);
}

TEST_F(RunSceneTest, AnUpAtTheEdgePlaysNoSoundButHandsOverAgain) {
  GameLogic& gl = StartRun();
  Player_Script& p = *gl.player_Script.get();
  Press(KeyCode::W);
  Engine::RunFrames(20);
  engine::Audio::ClearRecorded();
  // laneID is already 0, so only the hand-over started by the next press can bring this value back
  // to 0.
  gl.activeLane = 1;  // a stale lane the hand-over must correct
  Press(KeyCode::W);
  EXPECT_EQ(p.laneID, 0);
  EXPECT_EQ(engine::Audio::PlayCount("Swoosh4"), 0);
  Engine::RunFrames(9);
  EXPECT_EQ(gl.activeLane, 0);
}

TEST_F(RunSceneTest, LaneKeysWaitForPlay) {
  GameLogic& gl = OpenRun();
  Press(KeyCode::W);
  // 20 frames outlast the 9 frame hand-over, so a change that was merely delayed would show up
  // here too.
  Engine::RunFrames(20);
  EXPECT_EQ(gl.player_Script->laneID, 1);
  EXPECT_EQ(gl.activeLane, 1);
}

TEST_F(RunSceneTest, JoystickDragChangesLaneOncePerSwipe) {
  GameLogic& gl = StartRun();
  Player_Script& p = *gl.player_Script.get();
  auto* stick = gl.joystickVertical.get();
  ASSERT_NE(stick, nullptr);
  ASSERT_TRUE(stick->gameObject()->activeInHierarchy());
  auto* ui = stick->gameObject()->GetComponent<engine::Button>();
  const engine::Vec2 c = ui->ScreenCentre();
  // Each pointer phase gets its own frame, so the joystick sees the touch begin at its centre
  // before it sees the drag away from it.
  engine::Input::QueuePointer(engine::PointerPhase::Down, c);
  Engine::Step();
  // Screen y grows upward here: 60 above the centre is an up swipe (lane 1 to 0), and 60 below it,
  // later on, is a down swipe (0 to 1).
  engine::Input::QueuePointer(engine::PointerPhase::Move, {c.x, c.y + 60});
  Engine::Step();
  EXPECT_EQ(p.laneID, 0);
  // Held: the joystick reads nothing for 0.3 s, so the swipe is one lane change.
  Engine::RunFrames(10);
  EXPECT_EQ(p.laneID, 0);
  engine::Input::QueuePointer(engine::PointerPhase::Up, {c.x, c.y + 60});
  // 30 frames are 0.5 s, longer than the 0.3 s in which the joystick reads nothing, so the second
  // swipe is not swallowed.
  Engine::RunFrames(30);
  engine::Input::QueuePointer(engine::PointerPhase::Down, c);
  Engine::Step();
  engine::Input::QueuePointer(engine::PointerPhase::Move, {c.x, c.y - 60});
  Engine::Step();
  EXPECT_EQ(p.laneID, 1);
  engine::Input::QueuePointer(engine::PointerPhase::Up, {c.x, c.y - 60});
  Engine::Step();
}

// ---------------------------------------------------------------- jump

TEST_F(RunSceneTest, JumpHangsAtItsApexOnTheFixedStepAndLandsFifteenStepsLater) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  auto* probe = body.gameObject()->AddComponent<JumpProbe>();
  probe->body = &body;
  const float ground = body.groundHeight;
  Engine::RunFrames(5);
  // Drops the steps recorded while running, so that the search for lift-off starts close to the
  // press.
  probe->steps.clear();
  Press(KeyCode::Space);
  EXPECT_TRUE(body.isJumping);
  EXPECT_FLOAT_EQ(body.velocity.y, 19);
  RunUntil([&] { return body.isGrounded; }, 120);

  const auto& s = probe->steps;
  size_t lift = 0;
  while (lift < s.size() && s[lift].grounded) ++lift;
  // The search goes on from lift-off. If no pause comes, hang ends at s.size() and the assertion
  // below stops the test before s[hang] is read out of range.
  size_t hang = lift;
  while (hang < s.size() && !s[hang].pause) ++hang;
  ASSERT_LT(hang, s.size());
  // Both ends count: with lift at 0, hang is at 11 and 11 - 0 + 1 = 12.
  EXPECT_EQ(hang - lift + 1, 12u);  // the 12th step of the jump
  // The speed and height checks fit an even loss of 1.5 a step: 19 - 12 * 1.5 = 1, and moving by
  // 19, 17.5 and so on down to 2.5 gives 129 * 0.02 = 2.58.
  EXPECT_NEAR(s[hang].vy, 1.0f, 1e-4);
  EXPECT_NEAR(s[hang].y - ground, 2.58f, 1e-3);
  // This index stops at the first step that moves again, so after - hang counts the paused steps.
  // The tolerance below accepts 2, 3 or 4 of them (0.04, 0.06 or 0.08 s).
  size_t after = hang;
  while (after < s.size() && s[after].pause) {
    EXPECT_EQ(s[after].y, s[hang].y);  // nothing moves while hanging
    ++after;
  }
  // The hang lasts jumpPauseDuration (0.065 s: the first frame at or past it).
  EXPECT_NEAR((after - hang) * 0.02, 0.065, 0.03);
  size_t land = after;
  while (land < s.size() && !s[land].grounded) ++land;
  ASSERT_LT(land, s.size());
  // Going on from a speed of 1 with the same 1.5 a step, 14 steps drop 2.45 and 15 drop 2.85. The
  // apex is 2.58 up, so the ground is reached in the 15th step.
  EXPECT_EQ(land - after + 1, 15u);
  // The last step would overshoot the ground, so equality here means that landing puts the body
  // exactly on groundHeight.
  EXPECT_FLOAT_EQ(s[land].y, ground);
  for (size_t i = after; i < s.size(); ++i) EXPECT_FALSE(s[i].vy > 0.9f && s[i].vy < 1.1f);
}

TEST_F(RunSceneTest, NoJumpWhileAirborne) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  Press(KeyCode::Space);
  Engine::RunFrames(5);
  const float vy = body.velocity.y;
  Press(KeyCode::Space);
  // An accepted second jump would set the speed back to 19, above the value read before the press.
  EXPECT_LT(body.velocity.y, vy);  // still falling off the first impulse
}

// ---------------------------------------------------------------- slide

TEST_F(RunSceneTest, SlideLowersTheHitBoxForItsTicksAndRestoresIt) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  Press(KeyCode::A);
  EXPECT_TRUE(body.isSliding);
  // A slide clears isGrounded as a jump does, so code that asks whether the player is running must
  // not take a false value to mean airborne.
  EXPECT_FALSE(body.isGrounded);
  EXPECT_EQ(body.boxCol->offset, PlayerBody_Script::slidingOffset);
  EXPECT_EQ(body.boxCol->size, PlayerBody_Script::slidingSize);
  // slideDuration_inTenth 7: eight ticks of 0.1 s.
  const int frames = RunUntil([&] { return !body.isSliding; }, 120);
  // Eight ticks are 48 frames; the tolerance allows 3 frames either way.
  EXPECT_NEAR(frames / 60.0, 0.8, 0.05);
  EXPECT_TRUE(body.isGrounded);
  EXPECT_EQ(body.boxCol->offset, PlayerBody_Script::standingOffset);
  EXPECT_EQ(body.boxCol->size, PlayerBody_Script::standingSize);
}

TEST_F(RunSceneTest, AJumpDuringASlideLiftsOffAfterTheTick) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  Press(KeyCode::A);
  Engine::RunFrames(2);
  Press(KeyCode::Space);
  // The press ends the slide state at once, but the jump itself waits: abortSlide carries the
  // request until the slide's current tick is over.
  EXPECT_FALSE(body.isSliding);
  EXPECT_TRUE(body.abortSlide);
  RunUntil([&] { return body.isJumping; }, 30);
  EXPECT_FALSE(body.abortSlide);
  EXPECT_EQ(body.boxCol->size, PlayerBody_Script::standingSize);
  // Leaves room for the fixed steps that may pass before the check: at 1.5 a step, two of them
  // bring 19 down to 16.
  EXPECT_GT(body.velocity.y, 15);
}

TEST_F(RunSceneTest, ASlideRequestWhileJumpingIsIgnored) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  Press(KeyCode::Space);
  Engine::RunFrames(3);
  Press(KeyCode::A);
  EXPECT_FALSE(body.isSliding);
  // The hit box is checked as well as the flag, because a refused slide that still shrank the box
  // would let the player pass under obstacles in mid-air.
  EXPECT_EQ(body.boxCol->size, PlayerBody_Script::standingSize);
}

// ---------------------------------------------------------------- hits and contacts

TEST_F(RunSceneTest, AnObstacleHitCostsOneLifeThenGivesTwoPointFourSecondsOfSafety) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  ASSERT_EQ(gl.health, 2);
  const float x = gl.player_Script->transform().position().x;
  RunTemplates::Spawn("Hurdle", 1, x + 3);
  RunTemplates::Spawn("Hurdle", 1, x + 8);  // inside the safe time
  const int frames = RunUntil([&] { return gl.health != 2; }, 120);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(gl.health, 1);
  EXPECT_FALSE(body.vulnarable);
  const int safe = RunUntil([&] { return body.vulnarable; }, 400);
  EXPECT_EQ(safe, 144);  // twelve blinks of 0.2 s
  EXPECT_EQ(gl.health, 1);  // the second hurdle passed during the safe time
  EXPECT_EQ(gl.uiManager->livesLastAmnt, 1);  // the hearts followed the hit
  // The blinking must end with the graphic shown, or the footballer would stay invisible after the
  // safe time.
  EXPECT_TRUE(body.charGraphic->enabled());
}

TEST_F(RunSceneTest, TheLastLifeStartsTheDeath) {
  GameLogic& gl = StartRun();
  gl.health = 1;
  RunTemplates::Spawn("Hurdle", 1, gl.player_Script->transform().position().x + 2);
  RunUntil([&] { return gl.gameOver; }, 120);
  EXPECT_TRUE(gl.gameOver);
  EXPECT_EQ(gl._DeathCause, "Health");
  // Death also takes the game out of play, so whatever is tied to the playing state stops with it.
  EXPECT_EQ(gl.gameState, GameState::Pause);
}

TEST_F(RunSceneTest, AShieldTakesTheFirstHit) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  body.shieldHealth = 1;
  const float x = gl.player_Script->transform().position().x;
  RunTemplates::Spawn("Hurdle", 1, x + 2);
  RunUntil([&] { return body.shieldHealth == 0; }, 120);
  // A few more frames, so that a life taken just after the shield broke would be noticed.
  Engine::RunFrames(5);
  EXPECT_EQ(gl.health, 2);
  EXPECT_EQ(engine::Audio::PlayCount("Glass1"), 1);
  RunTemplates::Spawn("Hurdle", 1, x + 2);
  RunUntil([&] { return gl.health == 1; }, 120);
  EXPECT_EQ(gl.health, 1);
}

TEST_F(RunSceneTest, OnlyObjectsOfTheActiveLaneTouchThePlayer) {
  GameLogic& gl = StartRun();
  const float x = gl.player_Script->transform().position().x;
  // One hurdle on each side of active lane 1, both level with each other, so neither neighbouring
  // lane may reach the player.
  engine::GameObject* far = RunTemplates::Spawn("Hurdle", 0, x + 2);
  engine::GameObject* near = RunTemplates::Spawn("Hurdle", 2, x + 2);
  Engine::RunFrames(10);
  auto* farBox = far->GetComponent<LayerOrder_Script>()->boxCol.get();
  // Lanes are kept apart by switching off the colliders of objects outside the active lane, not by
  // filtering contacts afterwards.
  EXPECT_FALSE(farBox->enabled());
  Engine::RunFrames(60);
  EXPECT_EQ(gl.health, 2);
  (void)near;
  // A lane change onto an object already beside the player touches it once its lane is active.
  engine::GameObject* beside = RunTemplates::Spawn("Barrier", 2, x);
  (void)beside;
  Press(KeyCode::S);
  RunUntil([&] { return gl.health == 1; }, 30);
  EXPECT_EQ(gl.health, 1);
}

TEST_F(RunSceneTest, APitfallKillsAtOnceEvenWithLivesLeft) {
  GameLogic& gl = StartRun();
  RunTemplates::Spawn("Pitfall", 1, gl.player_Script->transform().position().x + 2);
  RunUntil([&] { return gl.gameOver; }, 120);
  // Health drops from 2 straight to 0, where a hurdle would have left 1.
  EXPECT_EQ(gl.health, 0);
}

TEST_F(RunSceneTest, DuringTheTutorialAHitResetsHealthToTen) {
  // The callback edits the save data for the run, which is how a test picks its starting state.
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) { g.tutorialPassed = false; });
  Engine::RunFrames(150);  // the first run begins with a sweep of the track
  gl.tutorialManager->tutorialStep = 0;  // step A
  gl.health = 2;                         // step A itself has set 10; the hit must set it again
  RunTemplates::Spawn("Barrier", 1, gl.player_Script->transform().position().x + 2);
  // Waits for a change in either direction: an ordinary hit would stop this at 1 and fail the next
  // check, while the tutorial's reset gives 10.
  RunUntil([&] { return gl.health != 2; }, 120);
  EXPECT_EQ(gl.health, 10);
  EXPECT_TRUE(Sent("Tutorial:Step_A:Failed"));
}

TEST_F(RunSceneTest, MetresCountWhileTheRunPlays) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) {
    g.totalMetersRun = 5;
    g.weeklyMetersScore = 1;
  });
  Engine::RunFrames(600);
  // 600 frames are 10 s, so the run covers 11 metres a second.
  EXPECT_NEAR(gl.player_Script->rawMetersRun, 110, 0.02);
  gl.player_Script->GetFinalMeterValues();
  // The count is cut, not rounded: 109.99 raw metres give 109. The checks therefore build on
  // meterCount instead of a fixed 110.
  EXPECT_EQ(gl.player_Script->meterCount, static_cast<int>(gl.player_Script->rawMetersRun));
  EXPECT_EQ(SaveSystem::saveData->totalMetersRun, 5 + gl.player_Script->meterCount);
  // Integer division gives one weekly point for ten full metres: 110 adds 11, but 109 adds only
  // 10.
  EXPECT_EQ(SaveSystem::saveData->weeklyMetersScore, 1 + gl.player_Script->meterCount / 10);
}

TEST_F(RunSceneTest, KeyDDashesOnlyWhileTheRunPlays) {
  GameLogic& gl = StartRun();
  // Set directly to skip filling the meter; the test is only about when the key is accepted.
  gl.canDash = true;
  gl.PauseTheGame();
  Press(KeyCode::D);
  EXPECT_TRUE(gl.canDash);  // kept for the run
  gl.ResumeTheGame();
  Press(KeyCode::D);
  EXPECT_FALSE(gl.canDash);  // spent
}

TEST_F(RunSceneTest, OnScreenJumpButtonJumpsInTheStandardScheme) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  ASSERT_TRUE(body.jumpButton->activeInHierarchy());  // shown at the start of play
  // The click is only registered here; the jump starts in the frame stepped next.
  body.jumpButton->GetComponent<engine::Button>()->Click();
  Engine::Step();
  EXPECT_TRUE(body.isJumping);
  Engine::RunFrames(2);
  EXPECT_FALSE(body.jumpButtonPressed);  // the press lasts two frames
  EXPECT_LT(body.jumpButton->transform().localScale.x, 1.0f);  // springs back from half size
  // A slide is refused during a jump, so the slide button can be tried only after landing.
  RunUntil([&] { return body.isGrounded; }, 120);
  body.slideButton->GetComponent<engine::Button>()->Click();
  Engine::Step();
  EXPECT_TRUE(body.isSliding);
}

TEST_F(RunSceneTest, FootstepsFollowTheRateOnlyOnTheGround) {
  GameLogic& gl = StartRun();
  PlayerBody_Script& body = *gl.playerScript_A.get();
  engine::Audio::ClearRecorded();
  Engine::RunFrames(60);  // 0.3 s steps: three a second
  int steps = 0;
  // rfind from position 0 matches only at the start of the name, so this counts the sounds whose
  // names begin with Footstep, whatever follows.
  for (auto& e : engine::Audio::Recorded()) steps += e.name.rfind("Footstep", 0) == 0;
  EXPECT_GE(steps, 3);
  EXPECT_LE(steps, 4);
  Press(KeyCode::Space);
  // Cleared after the press, so that footsteps from before the lift-off do not count.
  engine::Audio::ClearRecorded();
  // 20 frames are 0.33 s, longer than the 0.3 s between footsteps but shorter than the jump, so
  // steps that went on in the air would be heard.
  Engine::RunFrames(20);  // airborne
  steps = 0;
  for (auto& e : engine::Audio::Recorded()) steps += e.name.rfind("Footstep", 0) == 0;
  EXPECT_EQ(steps, 0);
  (void)body;
}

TEST_F(RunSceneTest, TheBallDribblesBetweenTheFootballerAndItsPoint) {
  GameLogic& gl = StartRun();
  Player_Script& p = *gl.player_Script.get();
  const float home = p.transform().position().x;
  const float ahead = p.ballDestination->transform().position().x;
  float maxX = -1e9f, minX = 1e9f;
  for (int i = 0; i < 120; ++i) {
    Engine::Step();
    const float x = p.ballPos->transform().position().x;
    maxX = std::max(maxX, x);
    minX = std::min(minX, x);
  }
  // Positions are read once a frame and can miss the exact turning points, hence the wide
  // tolerances at both ends.
  EXPECT_NEAR(maxX, ahead, 0.25);
  EXPECT_NEAR(minX, home, 0.15);
  EXPECT_EQ(engine::Audio::PlayCount("BallKick01"), 0);  // the kick sounds only with the ball
  gl.hasTheBall = true;
  Engine::RunFrames(120);
  EXPECT_GT(engine::Audio::PlayCount("BallKick01"), 0);
}

TEST_F(RunSceneTest, EmojiBubblePopsInWithItsEmojiAndReturns) {
  GameLogic& gl = StartRun();
  auto& e = *gl.player_Script->emojiScript.get();
  e.StartCoroutine(e.ShowEmoji("Specific", 1, 3));
  Engine::RunFrames(30);
  EXPECT_EQ(e.emojiRenderer->sprite, e.allEmojis[1]);
  EXPECT_EQ(e.anim->GetInteger("Mood"), 3);
  EXPECT_NEAR(e.root->transform().localScale.x, 1, 0.05);
  // This laneID is a drawing slot, not a lane number: with lane 1 active it is 1 * 5 + 2 = 7.
  EXPECT_EQ(e.laneID, gl.activeLane * 5 + 2);
  // Waits for the bubble's own duration plus a second for the closing animation: a duration of 2
  // would make 180 frames.
  Engine::RunFrames(static_cast<int>((e.duration + 1.0f) * 60));
  EXPECT_EQ(e.root->transform().localScale.x, 0);
  EXPECT_EQ(e.anim->GetInteger("Mood"), 0);
  EXPECT_EQ(e.anim->triggerHistory().back(), "Return");
}

// One row of the contact table: what touching an object with this tag does, given the state of the
// run.
struct ContactCase {
  const char* tag;
  bool gameOver;
  bool removed;     // the touched object goes
  // Counts the triggers sent to the flasher during the contact.
  int flashes;      // half flashes
};

class ContactTest : public RunSceneTest, public testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, ContactRowsByTag) {
  const ContactCase c = GetParam();
  GameLogic& gl = StartRun();
  // Only the flag is set, without a real death, so the run keeps moving and the object still
  // reaches the player.
  gl.gameOver = c.gameOver;
  auto desc = engine::Json::parse(std::string(R"({"tag":")") + c.tag +
                                  R"(","parts":[{"sprite":"Coin"}],"colliders":[{"size":[1,1],"offset":[0,0.5]}]})");
  // The handle reads as null once the object is destroyed; a raw pointer would dangle in the rows
  // where the object goes.
  engine::Handle<engine::GameObject> h(RunTemplates::Spawn(
      [desc] { return RunTemplates::Build("Probe", desc); }, 1,
      gl.player_Script->transform().position().x + 2));
  // The start of the run may already have left triggers in the history, so only the growth from
  // here counts.
  const size_t flashes = gl.flasherAnim->triggerHistory().size();
  Engine::RunFrames(30);
  EXPECT_EQ(h.get() == nullptr, c.removed);
  EXPECT_EQ(static_cast<int>(gl.flasherAnim->triggerHistory().size() - flashes), c.flashes);
  EXPECT_EQ(gl.health, 2);
}

// The two BallPickup rows show that the pickup is removed whether or not the run is over. The Coin
// row expects no effect from the tag alone, as the probe carries no coin script.
INSTANTIATE_TEST_SUITE_P(Rows, ContactTest,
                         testing::Values(ContactCase{"SoftObstacle", false, false, 1},
                                         ContactCase{"BallPickup", false, true, 0},
                                         ContactCase{"BallPickup", true, true, 0},
                                         ContactCase{"Snowy", false, true, 0},
                                         ContactCase{"Coin", false, false, 0}));

TEST_F(RunSceneTest, PenaltyAreaSlowsTimeOnceAndASecondTouchOnlyFadesTheBorder) {
  GameLogic& gl = StartRun();
  gl.keyId = "Ball";
  auto desc = engine::Json::parse(
      R"({"tag":"PenaltyArea","parts":[],"colliders":[{"size":[1,3],"offset":[0,1]}]})");
  // The description is captured by value, so the builder does not depend on the local variable's
  // lifetime.
  auto area = [desc] { return RunTemplates::Build("PenaltyArea", desc); };
  RunTemplates::Spawn(area, 1, gl.player_Script->transform().position().x + 1.5f);
  RunUntil([] { return Time::timeScale < 1; }, 60);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.15f);
  EXPECT_TRUE(gl.eventManager->criticalMoment);
  EXPECT_FLOAT_EQ(gl.generalSpeed, 10);
  EXPECT_TRUE(gl.screenFadedGradient[0]->gameObject()->activeSelf());
  // Exactly 0.5 counts as already slow.
  Time::timeScale = 0.5f;
  // Called directly, so the second touch does not need another object or the right timing. Were
  // 0.5 taken as normal speed, the scale would fall to 0.15 again.
  gl.playerScript_A->EnteringPenaltyArea();
  EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
  Engine::RunFrames(60);
  EXPECT_FALSE(gl.screenFadedGradient[0]->gameObject()->activeSelf());
}

TEST_F(RunSceneTest, AnIdOutsideTheRosterGetsTheFirstCharacter) {
  // The id comes from the save data, so a value beyond the roster must fall back to a usable
  // character and leave a log entry instead of a null theCharacter.
  GameLogic& gl = OpenRun([](GameData& g, StableGameData&) { g.characterID = 99; });
  ASSERT_NE(gl.playerScript_A->theCharacter.get(), nullptr);
  EXPECT_EQ(gl.playerScript_A->theCharacter->name, "Rookie(Clone)");
  EXPECT_TRUE(engine::Log::Contains("Character 99 is not in the run's roster"));
}

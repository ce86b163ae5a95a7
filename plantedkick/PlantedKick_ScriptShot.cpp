// One try of a planted-kick game: aiming, the power swing, the run-up and the kick, the scoring
// of the three objective kinds, and the end check that replaces character and ball or opens the
// finish screen.
#include <algorithm>
#include <cmath>

#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "plantedkick/PlantedKickCommon.h"
#include "plantedkick/PlantedKick_Script.h"

using engine::Ease;
using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Time;
using engine::Tween;
using engine::Vec3;
using engine::WaitForSeconds;
using Log = engine::Log;

namespace {

// Asks for the whole hierarchy, so a control under a hidden parent counts as not shown.
bool Shown(const engine::Handle<GameObject>& h) {
  GameObject* g = h.get();
  return g && g->activeInHierarchy();
}

}  // namespace

// The shoot direction is computed before this frame's turning, so a turn reaches shootDirection
// one frame later. Charging and releasing with Space use the same spaceAllowed, taken once per
// frame.
void PlantedKick_Script::Update() {
  BallShadowMovement();
  ShootDirectionMethod();
  CameraFollow();
  ControlCameraSize();
  MiddlePointPlacement();
  CloudsMovement();
  if (upButtonHold) DirectionUp();
  if (downButtonHold) DirectionDown();
  DeveloperKeys();
  // Space stands in for the shoot control and only acts while the control itself would: shown
  // and open for holding (so a press during the run-up or the flight kicks nothing).
  const bool spaceAllowed = canHoldShootButton && Shown(shootButton);
  if (Input::GetKey(KeyCode::Space) && spaceAllowed) KickPowerStart();
  if (shootButtonHold) KickPowerStart();
  if (Input::GetKeyUp(KeyCode::Space) && spaceAllowed)
    StartCoroutine(StartCharacterAnimation(), "StartCharacterAnimation");
  if (Input::GetKey(KeyCode::A)) DirectionUp();
  if (Input::GetKey(KeyCode::D)) DirectionDown();
}

void PlantedKick_Script::FixedUpdate() { HeightChecker(); }

void PlantedKick_Script::DeveloperKeys() {
  if (Input::GetKeyDown(KeyCode::R)) SceneRestart();
  if (Input::GetKeyDown(KeyCode::Z)) ReplaceNewCharacterAndBall();
  if (Input::GetKeyDown(KeyCode::X) && pk::S().developerTools) {
    ResetEventData();
    Log::Info(">> EVENT DATA RESET <<");
  }
  if (Input::GetKeyDown(KeyCode::L)) {
    SaveSystem::SaveTheGame();
    Log::Info(">> GAME SAVED <<");
  }
  if (Input::GetKeyDown(KeyCode::F)) {
    if (engine::PhysicsBody2D* rb = ballRB.get()) rb->AddForce({0, -500});
    kickPower = 0;
  }
  if (Input::GetKeyDown(KeyCode::C)) Zoom();
}

// ---- Aim ----------------------------------------------------------------------------------------

void PlantedKick_Script::HoldDirButton(int direction) {
  // Direction 1 is down and 0 is up. Pressing one clears the other, so Update never turns the
  // pivot both ways for the buttons in the same frame.
  if (direction == 1 && canHoldDownButton) {
    downButtonHold = true;
    upButtonHold = false;
  } else if (direction == 0 && canHoldUpButton) {
    upButtonHold = true;
    downButtonHold = false;
  }
}

// Release does not ask whether holding is allowed, so a button closed in mid-press cannot stay
// held.
void PlantedKick_Script::ReleaseDirButton(int direction) {
  if (direction == 1) downButtonHold = false;
  if (direction == 0) upButtonHold = false;
}

// Turns the aim towards 175 degrees at rotateSpeed degrees per second. A step may overshoot, so
// the angle is clamped after it: 174.5 plus a step of 1 ends at 175. DirectionDown does the same
// towards 90.
void PlantedKick_Script::DirectionUp() {
  GameObject* pivot = startAndEndPoints[0].get();
  if (!pivot) return;
  engine::Transform& t = pivot->transform();
  if (t.rotationZ() < 175) t.SetRotationZ(t.rotationZ() + rotateSpeed * Time::deltaTime);
  if (t.rotationZ() > 175) t.SetRotationZ(175);
}

void PlantedKick_Script::DirectionDown() {
  GameObject* pivot = startAndEndPoints[0].get();
  if (!pivot) return;
  engine::Transform& t = pivot->transform();
  if (t.rotationZ() >= 90) t.SetRotationZ(t.rotationZ() - rotateSpeed * Time::deltaTime);
  if (t.rotationZ() < 90) t.SetRotationZ(90);
}

// Gives the direction from pivot to tip at length 1, so kickPower alone sets the strength of the
// kick. Points that coincide give a zero direction instead of a division by zero.
void PlantedKick_Script::ShootDirectionMethod() {
  GameObject* pivot = startAndEndPoints[0].get();
  GameObject* tip = startAndEndPoints[1].get();
  if (!pivot || !tip) return;
  const Vec3 d = tip->transform().position() - pivot->transform().position();
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  shootDirection = len > 0.00001f ? engine::Vec2{d.x / len, d.y / len} : engine::Vec2{0, 0};
}

// ---- Power and kick -----------------------------------------------------------------------------

void PlantedKick_Script::KickPowerStart() {
  // Called once per frame while charging. The power swings between 0 and kickPowerMax until the
  // player lets go.
  if (tries >= triesMax) return;
  kickPower += kickPowerChangeRate * Time::deltaTime;
  // The fill is measured against twice the maximum, so full power covers half of the image: 500 of
  // 500 gives 0.5.
  if (engine::Image* bar = powerMeterBar.get())
    bar->SetFill(kickPowerMax > 0 ? kickPower / (2 * kickPowerMax) : 0);
  // The rate is added as it is, so kickPowerDecreaseSpeed has to be negative for the swing to turn
  // back. A frame can carry the power slightly past either end; StartCharacterAnimation trims the
  // excess before the kick.
  if (kickPower >= kickPowerMax) kickPowerChangeRate = kickPowerDecreaseSpeed;
  if (kickPower <= 0) kickPowerChangeRate = kickPowerIncreaseSpeed;
}

void PlantedKick_Script::ShootButtonPressed() {
  if (canHoldShootButton) shootButtonHold = true;
}

void PlantedKick_Script::PowerButtonRelease() {
  shootButtonHold = false;
  StartCoroutine(StartCharacterAnimation(), "StartCharacterAnimation");
}

// Runs one try from release to kick: refuses a weak charge, closes the controls, walks the
// character to the ball and shoots.
engine::Routine PlantedKick_Script::StartCharacterAnimation() {
  if (tries >= triesMax) {
    Log::Info("No more tries");
    co_return;
  }
  // With a maximum of 500, a charge of 100 or less is refused. It costs no try and the controls
  // stay open, because this returns before anything is hidden.
  if (kickPower <= kickPowerMax / 5) {
    Log::Info(">> NOT STRONG ENOUGH <<");
    kickPower = 0;
    if (engine::Image* bar = powerMeterBar.get()) bar->SetFill(0);
    co_return;
  }
  if (kickPower > kickPowerMax) kickPower = kickPowerMax;
  // Closed before the first wait, so Space or a new press cannot change the stored power during
  // the run-up.
  canHoldShootButton = false;
  Show(shootButton, false);
  Show(zoomInButton, false);
  if (!directionButtons.empty()) Show(directionButtons[0], false);
  Show(directionArrow, false);
  cameraSpeed = 10;
  if (engine::Animator* a = characterAnim.get()) a->SetBool("Run", true);
  // The handle is read again each frame because the character can be replaced between frames. If
  // it is gone the loop ends and the kick still follows.
  while (GameObject* c = characterTransform.get()) {
    if (c->transform().position().x >= characterKickX) break;
    Vec3 p = c->transform().position();
    p.x += characterSpeed * Time::deltaTime;
    c->transform().SetPosition(p);
    co_await engine::NextFrame{};
  }
  if (engine::Animator* a = characterAnim.get()) a->SetTrigger("Shoot");
  co_await WaitForSeconds(0.2f);
  ShootTheBall();
  co_await WaitForSeconds(animationDelay);
  if (engine::Animator* a = characterAnim.get()) a->SetBool("Run", false);
}

// Spends the stored power on the ball and counts the try, even when no ball is linked.
void PlantedKick_Script::ShootTheBall() {
  // A force over one physics step, as the kick's strength is tuned for.
  if (engine::PhysicsBody2D* rb = ballRB.get())
    rb->AddForce({kickPower * shootDirection.x, kickPower * shootDirection.y});
  if (PlantedBall_Script* b = ballScript.get()) b->kicked = true;
  // Cleared only after the force has used it. The try is counted before TriesUpdate, which takes
  // its cross from the new number.
  kickPower = 0;
  tries += 1;
  TriesUpdate();
  if (engine::Image* bar = powerMeterBar.get()) bar->SetFill(0);
  contactedDetection = true;
  Sfx("BallKick01", 1, 1);
}

// The first try has tries at 1 and uses cross 0. Having more tries than crosses only logs a
// warning.
void PlantedKick_Script::TriesUpdate() {
  const int i = tries - 1;
  if (i < 0 || i >= static_cast<int>(xOnTries.size())) {
    Log::Warning("Planted kick: no cross for try " + std::to_string(tries));
    return;
  }
  if (GameObject* x = xOnTries[i].get()) {
    x->transform().localScale = Vec3::zero();
    x->SetActive(true);
    Tween::Scale(x, Vec3::one(), 0.5f).SetEase(Ease::OutBack);
  }
}

// Caches the ball's script and body and gives the script its way back to this manager. Null clears
// both.
void PlantedKick_Script::LinkBall(GameObject* ball) {
  ballScript = ball ? ball->GetComponent<PlantedBall_Script>() : nullptr;
  ballRB = ball ? ball->GetComponent<engine::PhysicsBody2D>() : nullptr;
  if (PlantedBall_Script* b = ballScript.get()) b->manager = this;
}

// ---- Scoring ------------------------------------------------------------------------------------

void PlantedKick_Script::MarkLevels(int score, bool inGame) {
  // Writes the reached levels to the saved record and, with inGame, to this game's own flags,
  // where index 2 makes GameEndCheck finish early. A score of 5 still marks just three levels.
  GameData& d = pk::D();
  for (int i = 0; i < std::min(score, 3); ++i) {
    d.plantedKickLevelCompleted[i] = true;
    if (inGame) completedLevels[i] = true;
  }
}

// Colours the zone green for a hit and red for a miss. Only a hit goes on to cheer and score.
void PlantedKick_Script::landingPointResponse(bool target) {
  const engine::Color c = target ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
  if (engine::SpriteRenderer* s = landingZoneCircle.get()) s->color = c;
  if (PlantedBallObjective_Script* o = objectiveScript.get())
    if (engine::ParticleEffect* p = o->landingZoneParticle.get()) {
      p->startColor = c;
      p->Stop();
      p->Play();
    }
  if (!target) return;
  Sfx("Cheering1", 1, 0.5f);
  StartCoroutine(LandingZoneScoring(), "LandingZoneScoring");
}

// Adds 0.01 per frame, so its speed follows the frame rate. A goal of one third takes 34 frames
// from empty; the last line then sets the exact value, which also corrects a bar already above the
// goal.
engine::Routine PlantedKick_Script::FillBar(float goal) {
  while (engine::Image* bar = rewardBar.get()) {
    if (bar->GetFill() >= goal) break;
    bar->SetFill(bar->GetFill() + 0.01f);
    co_await engine::NextFrame{};
  }
  if (engine::Image* bar = rewardBar.get()) bar->SetFill(goal);
}

namespace {

// An index outside the three markers is ignored, for example a fourth fallen can.
void PopMarker(PlantedKick_Script& k, int i) {
  if (i < 0 || i >= 3) return;
  if (GameObject* r = k.rewards[i].get()) {
    r->transform().localScale = Vec3::zero();
    Tween::Scale(r, Vec3::one(), 0.65f).SetEase(Ease::OutElastic);
  }
  Sfx("Upgrade1");
  Show(k.rewardsGlow[i], true);
}

// A maximum of zero counts as a full bar, which avoids the division.
float Ratio(int n, int max) { return max > 0 ? static_cast<float>(n) / max : 1.0f; }

}  // namespace

// Score and levels are booked before the bar starts to fill, so GameEndCheck does not depend on
// the animation.
engine::Routine PlantedKick_Script::LandingZoneScoring() {
  PlantedBallObjective_Script* o = objectiveScript.get();
  if (!o) co_return;
  o->landingZoneScore += 1;
  finalScore += 1;
  MarkLevels(finalScore, true);
  // Copied before the wait: another score may raise the counter while the bar fills, and this run
  // must still pop its own marker. CanKnockingScoring does likewise.
  const int reached = o->landingZoneScore;
  co_await FillBar(Ratio(reached, o->landingZoneScoreMax));
  PopMarker(*this, reached - 1);
}

engine::Routine PlantedKick_Script::CanKnockingScoring() {
  PlantedBallObjective_Script* o = objectiveScript.get();
  if (!o) co_return;
  o->fallenCans += 1;
  finalScore = o->fallenCans;
  MarkLevels(finalScore, true);
  const int reached = o->fallenCans;
  co_await FillBar(Ratio(reached, o->canScoreMax));
  PopMarker(*this, reached - 1);
}

// Display only: it reads hoopScore as it stands and changes neither finalScore nor the level
// flags. Every marker up to the score pops, where the other kinds pop one at a time.
engine::Routine PlantedKick_Script::HoopScoring() {
  PlantedBallObjective_Script* o = objectiveScript.get();
  if (!o) co_return;
  const int score = o->hoopScore;
  co_await FillBar(Ratio(score, o->hoopScoreMax));
  for (int i = 0; i < std::min(score, 3); ++i) PopMarker(*this, i);
}

// ---- End of a try -------------------------------------------------------------------------------

void PlantedKick_Script::StartGameEndCheck() {
  if (gameEndChecked) return;
  StartCoroutine(GameEndCheck(), "GameEndCheck");
}

// Waits three seconds, then either opens the finish screen or prepares the next try.
engine::Routine PlantedKick_Script::GameEndCheck() {
  if (gameEndChecked) co_return;
  // Set before the wait, so further calls during it return at once. It stays set on the finish
  // paths; only ReplaceNewCharacterAndBall clears it.
  gameEndChecked = true;
  co_await WaitForSeconds(3);
  if (tries >= triesMax || completedLevels[2]) {
    Log::Info(">> FINISH SCREEN <<");
    // A single point is enough to win; the level reached decides only the rewards.
    if (finalScore >= 1) {
      StartCoroutine(ShowFinishScreen(true), "ShowFinishScreen");
    } else if (gameObjective == "CanKnockDown") {
      co_await WaitForSeconds(3);
      // Cans still falling get these seconds; one that lands now marks its level in the record,
      // paid at the next start menu, while this game still ends as lost.
      StartCoroutine(ShowFinishScreen(false), "ShowFinishScreen");
    } else {
      StartCoroutine(ShowFinishScreen(false), "ShowFinishScreen");
    }
    co_return;
  }
  PlantedBallObjective_Script* o = objectiveScript.get();
  // A hoop game can finish with tries left: all three points in the current try end it as won.
  if (gameObjective == "Hoop" && o && o->lastScore > 0 && o->hoopScore == 3) {
    Log::Info(">> FULL SCORE ACHIEVED <<");
    StartCoroutine(ShowFinishScreen(true), "ShowFinishScreen");
    co_return;
  }
  ReplaceNewCharacterAndBall();
}

// Resets the scene for the next try, with a fresh character and ball, neutral target colours and
// open controls.
void PlantedKick_Script::ReplaceNewCharacterAndBall() {
  Sfx("ShortWhistle");
  SetSelectedCharacter(pk::D().characterID, pk::D().skinID);
  if (PlantedBall_Script* old = ballScript.get()) engine::Destroy(old->gameObject());
  // Cleared before linking, so without a usable prefab nothing still refers to the destroyed ball.
  ballScript = nullptr;
  ballRB = nullptr;
  if (!balls.empty() && balls[0]) LinkBall(engine::Instantiate(balls[0], ballSpawn));
  Show(directionArrow, true);
  PlantedBallObjective_Script* o = objectiveScript.get();
  if (gameObjective == "LandingZone") {
    const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    if (engine::SpriteRenderer* s = landingZoneCircle.get()) s->color = yellow;
    if (o)
      if (engine::ParticleEffect* p = o->landingZoneParticle.get()) {
        p->startColor = yellow;
        p->Stop();
        p->Play();
      }
  } else if (gameObjective == "Hoop" && o) {
    for (auto& h : o->hoops)
      if (Hoop_Script* hoop = h.get()) hoop->HoopColor("Yellow");
    o->hoopScoreAllowed = true;
    // Hoop points count within one try, so they start again at zero. The landing zone and can
    // counters carry over.
    o->hoopScore = 0;
  }
  gameEndChecked = false;
  canHoldShootButton = true;
  // The buttons return only while tries remain, since KickPowerStart and StartCharacterAnimation
  // would refuse the shot anyway.
  if (tries < triesMax) {
    Show(shootButton, true);
    Show(zoomInButton, true);
    if (!directionButtons.empty()) Show(directionButtons[0], true);
  }
}

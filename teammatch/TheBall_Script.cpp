/*
 * Moves the match ball and a separate shot ball by coroutines that write pitch coordinates, which
 * ShadowMovement then turns into drawn positions. A pass needs SetBallPath first, since
 * BallCurvedMovement flies whatever start, end, curve point and distance were left in the fields;
 * Gate2PlayerBallPath fills the same fields itself for a rebound. A shot runs in ShootTheBall,
 * from placing through kick and flight to either a receiver or ShootResult. ballIntercepted,
 * passTarget, rivalTarget and the duel flag on the manager carry the outcome between these steps.
 */
#include "teammatch/TheBall_Script.h"
#include "core/Sfx.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager_Script.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "teammatch/FieldPlayer_Script.h"
#include "teammatch/PitchSpace.h"
#include "teammatch/TeamMatch_Script.h"

using engine::GameObject;
using engine::Log;
using engine::Vec3;
using teammatch::PlaceOnPitch;

namespace {


// Turns a drawn ball along its way across the grass.
void Face(GameObject* g, Vec3 from, Vec3 to) {
  if (!g) return;
  const float dx = to.x - from.x, dz = to.z - from.z;
  // Height is ignored, and a path with no ground length keeps the old angle. The result is in
  // degrees: dx = 1 and dz = 1 give 45.
  if (dx != 0 || dz != 0) g->transform().localRotationZ = std::atan2(dz, dx) / engine::kDeg2Rad;
}

// The home run that ends a duel once the ball has moved on.
void EndDuel(TeamMatch_Script& m) {
  // The flag makes this a no-op when no duel is on, so both flights can call it on landing without
  // checking.
  if (!m.contactHappening) return;
  for (FieldPlayer_Script* p : {m.contactSideA, m.contactSideB}) {
    if (!p) continue;
    p->StartCoroutine(p->BackToPosition(), "BackToPosition");
    p->canSlPass = true;
    p->canBeChallenged = true;
  }
  m.contactHappening = false;
}

}  // namespace

float TheBall_Script::FlightStep(float distance, float speed, float dt) {
  // Written as negated comparisons so that NaN is caught along with zero and negative values.
  // Returning 1 fills the whole flight in a single step. Otherwise a distance of 16 at speed 8
  // lasts 2 seconds, so a dt of 0.02 gives 0.01.
  if (!(distance > 0) || !(speed > 0)) return 1;
  const float duration = distance / speed;
  if (!(duration > 0) || !std::isfinite(duration)) return 1;
  return dt / duration;
}

// Quadratic curve: p1 pulls the path but is not on it. At t = 0.5 the weights are 0.25, 0.5 and
// 0.25, so between ends at height 0 the ball reaches only half of p1's height.
Vec3 TheBall_Script::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
  const float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

void TheBall_Script::Start() {
  SetTirakBallPositions();
}

// Slots 0 and 1 hold the first two team players, 2 and 3 the first two rivals; ShootResult relies
// on this layout. Start takes the positions, so a rebound flies to these stored spots and not to
// where the player has since run. An empty player slot leaves its entry as it was.
void TheBall_Script::SetTirakBallPositions() {
  for (int k = 0; k < 2; ++k) {
    if (FieldPlayer_Script* p = manager->teamPlayers[k]) tirakBallPos[k] = p->pitch();
    if (FieldPlayer_Script* p = manager->rivalPlayers[k]) tirakBallPos[2 + k] = p->pitch();
  }
}

void TheBall_Script::Update() {
  ShadowMovement();
  BallRotation();
}

void TheBall_Script::ShadowMovement() {
  if (GameObject* b = theBall.get()) PlaceOnPitch(b, ballPitch);
  if (GameObject* tr = trail.get()) PlaceOnPitch(tr, ballPitch);
  // The shadow stays on the ground and shrinks as the ball rises: scale 1.2 at height 0, 0.8 at
  // height 2, and 0.6 from height 3 up, where the clamp holds it.
  const auto shadowUnder = [](GameObject* shadow, Vec3 at) {
    if (!shadow) return;
    const float d = std::clamp(at.y * 0.2f, 0.0f, 0.6f);
    PlaceOnPitch(shadow, {at.x, 0, at.z});
    const float s = 1.2f - d;
    shadow->transform().localScale = {s, s, s};
  };
  shadowUnder(ballShadow.get(), ballPitch);
  if (GameObject* shot = shootingBall.get()) {
    PlaceOnPitch(shot, shotPitch);
    shadowUnder(ballShadow2.get(), shotPitch);
  }
}

void TheBall_Script::BallRotation() {
  // The top view shows the ball's roll as a turn of its picture.
  if (rotating)
    if (GameObject* b = theBall.get())
      b->transform().localRotationZ += rotSpeed * engine::Time::deltaTime;
}

engine::Routine TheBall_Script::SetBallPath() {
  TeamMatch_Script& m = *manager;
  // Cleared first, so that without an owner the distance stays 0 and a flight started afterwards
  // ends on its first step.
  distance = 0;
  if (!m.ballOwner) {
    Log::Warning("ball owner missing!");
    co_await engine::WaitForSeconds(m.manualTimeScale * 0.1f);
    co_return;
  }
  ballStartPoint = m.ballOwner->pitch();
  co_await engine::WaitForSeconds(m.manualTimeScale * 0.1f);
  // The receiver's place is read after the first wait, so movement during it counts. With no
  // receiver the previous end point stays.
  if (FieldPlayer_Script* to = m.PlayerAt(m.rivalTarget, m.passTarget)) ballEndPoint = to->pitch();
  co_await engine::WaitForSeconds(m.manualTimeScale * 0.1f);
  distance = teammatch::GroundDistance(ballStartPoint, ballEndPoint);
  m.MarkInterceptPoint(ballStartPoint, ballEndPoint);
  curvePoint = m.ballPathMidway;
  // With a distance of 9 the lob's curve point is at height 4, the flat ball's at 1.
  curvePoint.y = m.Dice() < 50 ? distance / 3 + 1 : 1;  // a lob or a flat ball
  co_await engine::NextFrame();
}

engine::Routine TheBall_Script::BallCurvedMovement(bool p2p) {
  TeamMatch_Script& m = *manager;
  if (p2p) co_await engine::WaitForSeconds(m.manualTimeScale * 0.5f);
  if (FieldPlayer_Script* holder = m.ballOwner) {
    Log::Info("ball possesion NULLED");
    holder->BallPossesion(false);
  }
  t = 0;
  Show(theBall, true);
  Show(ballShadow, true);
  ballPitch = ballStartPoint;
  Face(theBall.get(), ballStartPoint, ballEndPoint);
  rotating = true;
  Sfx("BallKick01");
  // Passes to the defenders (and so every rebound) are never chased.
  if (m.passTarget >= 2 && !m.contactHappening && m.Dice() < 50)
    if (FieldPlayer_Script* opp = m.activeOpponent)
      opp->StartCoroutine(opp->GoToInterceptPoint(), "GoToInterceptPoint");
  canBeInterupted = true;
  ballState = "Passing";

  // The first step keeps the planned end point even if ballIntercepted is already set. From the
  // next step on, an intercepted ball has its end moved to the opponent's current place each
  // frame, so the curve bends towards him while the flight time still follows the original
  // distance.
  bool first = true;
  while (t < 1) {
    if (!first && ballIntercepted && m.activeOpponent) ballEndPoint = m.activeOpponent->pitch();
    first = false;
    t = std::min(1.0f, t + FlightStep(distance, ballSpeed, engine::Time::deltaTime));
    ballPitch = CalculateBezierPoint(t, ballStartPoint, curvePoint, ballEndPoint);
    ShadowMovement();
    // No wait after the last step, so the landing below runs in the same frame in which t reaches
    // 1.
    if (t < 1) co_await engine::NextFrame();
  }

  ballState = "Stop";
  t = 0;
  EndDuel(m);
  rotating = false;
  canBeInterupted = false;
  Show(theBall, false);
  Show(ballShadow, false);
  if (ballIntercepted && m.activeOpponent) {
    m.passTarget = m.activeOpponent->position;
    // The ball changes sides: if "Player" had possession, the interceptor is a rival. Both target
    // fields are written before SetBallOwner; without an interception they keep the receiver
    // chosen for the pass.
    m.rivalTarget = m.ballPossesion == "Player";
    m.Note("intercepted by " + std::string(m.rivalTarget ? "R" : "P") +
           std::to_string(m.passTarget));
  }
  m.SetBallOwner(true);
}

engine::Routine TheBall_Script::Gate2PlayerBallPath(Vec3 p1, Vec3 p2) {
  distance = 0;
  ballStartPoint = p1;
  ballEndPoint = p2;
  distance = teammatch::GroundDistance(p1, p2);
  curvePoint = (p1 + p2) * 0.5f;
  // For ends at ground level the lift of 2 gives a flight that peaks at height 1.
  curvePoint.y += 2;
  co_await engine::WaitForSeconds(manager->manualTimeScale * 0.1f);
  StartCoroutine(BallCurvedMovement(false), "BallCurvedMovement");
}

Vec3 TheBall_Script::PlaceTheShot(Vec3 spawnP, bool rival, int result) {
  TeamMatch_Script& m = *manager;
  shotInPlay = true;
  t2 = 0;
  ballState = "Shooting";
  const std::array<Vec3, 8>& aims = rival ? rivalsShootingTargets : playersShootingTargets;
  // Results 0 to 3 each have a target of their own; anything else draws one from index 4 up.
  // ShootResult starts its rebounds from the same entries 2 and 3, where the shot ended.
  const int aimAt = result >= 0 && result <= 3 ? result : engine::Random::Range(4, 8);
  const Vec3 aim = aims[aimAt];
  shotPitch = spawnP + Vec3{0, 0.5f, 0};
  // Without a prefab nothing is drawn, but the shot still runs, because the flight works on
  // shotPitch alone.
  if (shootingBallPrefab) {
    GameObject* shot = shootingBallPrefab();
    shootingBall = shot;
    PlaceOnPitch(shot, shotPitch);
    Face(shot, shotPitch, aim);
  }
  m.MarkInterceptPoint(shotPitch, aim);
  Show(ballShadow2, true);
  return aim;
}

void TheBall_Script::KickTheShot(bool rival) {
  TeamMatch_Script& m = *manager;
  if (FieldPlayer_Script* holder = m.ballOwner) {
    // Recorded before the holder gives up the ball; the choices below and the shot speed in
    // ShootTheBall depend on it. With no owner the earlier id stays.
    m.shooterId = holder->position;
    holder->BallPossesion(false);
  }
  Sfx("BallKick01");
  canBeInterupted = true;
  // One draw serves whichever branch applies. A 60 brings out a second line player against a free
  // shot from a non-forward (below 75), but not when that shooter is in a duel (below 45). A
  // forward in a duel meets no interceptor.
  const int c = m.Dice();
  const bool forward = m.shooterId == 5 || m.shooterId == 6;
  bool second = false, opponent = false;
  if (m.contactHappening && !forward) {
    if (c < 45) {
      Log::Info("the shooter is a defender or middler who was in a CONFRONTATION");
      second = true;
    } else {
      Log::Info("Nobody's intercepting the shot from def/mid!");
    }
  } else if (m.contactHappening) {
    Log::Info("ONE TO ONE WITH THE GATEKEEPER!");
  } else if (!forward) {
    if (c < 75) {
      Log::Info("the shooter is a defender or middler. Intercept Chance: " + std::to_string(c));
      second = true;
    } else {
      Log::Info("Nobody's Stopping the shot from def/mid!");
    }
  } else if (c < 50) {
    Log::Info("the shooter is a forwarder");
    Log::Info("defender intercepts the shot");
    opponent = true;
  } else {
    Log::Info("Nobody's stopping the shot from forwarderds!");
  }
  if (second) {
    Log::Info("A second line player intercepts the shot");
    m.secondLineIntercept = true;
    const int who = m.FindSecondIntercepter();
    // `rival` names the side being shot at, so the interceptor comes from there. If nobody is
    // found the flag is taken back, otherwise ShotReceiver would look for a second line player who
    // was never sent.
    if (FieldPlayer_Script* p = who >= 0 ? m.PlayerAt(rival, who) : nullptr)
      p->StartCoroutine(p->GoToInterceptPoint(), "GoToInterceptPoint");
    else
      m.secondLineIntercept = false;
  } else if (opponent) {
    m.secondLineIntercept = false;
    if (FieldPlayer_Script* p = m.activeOpponent)
      p->StartCoroutine(p->GoToInterceptPoint(), "GoToInterceptPoint");
  }
}

FieldPlayer_Script* TheBall_Script::ShotReceiver(bool rival) {
  TeamMatch_Script& m = *manager;
  if (!ballIntercepted) return nullptr;
  if (m.secondLineIntercept) {
    Log::Info("A seconder Liner Gets the ball !");
    // Cleared as it is used, so the next shot does not inherit it.
    m.secondLineIntercept = false;
    return m.PlayerAt(rival, m.secondIntercepter);
  }
  Log::Info("Active Opponent gets the ball");
  return m.activeOpponent;
}

engine::Routine TheBall_Script::ShootTheBall(Vec3 spawnP, bool rival, int result) {
  TeamMatch_Script& m = *manager;
  const Vec3 aim = PlaceTheShot(spawnP, rival, result);
  co_await engine::WaitForSeconds(m.manualTimeScale);

  KickTheShot(rival);
  // Ids 0 and 1 use the first speed, 2 to 4 the second, higher ids the third. This has to follow
  // KickTheShot, which sets shooterId. The speed is progress per second, not distance: at 0.8 a
  // shot takes 1.25 seconds however far the target is.
  const int line = m.shooterId <= 1 ? 0 : m.shooterId <= 4 ? 1 : 2;
  const float speed = shootSpeeds[line];
  const Vec3 start = shotPitch;
  bool first = true;
  for (;;) {
    // An intercepted shot still flies at least halfway before it stops.
    if (!first && ballIntercepted && t2 >= 0.5f) break;
    first = false;
    t2 += engine::Time::deltaTime * speed;
    shotPitch = Vec3::Lerp(start, aim, engine::Clamp01(t2));
    ShadowMovement();
    if (t2 >= 1) break;
    co_await engine::NextFrame();
  }

  ballState = "Stop";
  // Only now, after the kick, because KickTheShot reads contactHappening to decide who may stop
  // the shot.
  EndDuel(m);
  canBeInterupted = false;
  co_await engine::NextFrame();

  Show(ballShadow2, false);
  if (GameObject* shot = shootingBall.get()) engine::Destroy(shot);
  shootingBall = {};
  Log::Info("Consequence of the shot.....");
  co_await engine::WaitForSeconds(m.manualTimeScale * 0.3f);

  if (FieldPlayer_Script* receiver = ShotReceiver(rival)) {
    m.passTarget = receiver->position;
    m.rivalTarget = m.ballPossesion == "Player";
    m.Note("shot stopped by " + std::string(m.rivalTarget ? "R" : "P") +
           std::to_string(m.passTarget));
    m.SetBallOwner(true);
  } else {
    // Also reached when the flag was set but no receiver came back; the shot then counts as having
    // gone on. The result is awaited so that shotInPlay stays true through its pauses.
    ballIntercepted = false;
    co_await ShootResult(result, rival);
  }
  shotInPlay = false;
}

engine::Routine TheBall_Script::ShootResult(int result, bool rival) {
  TeamMatch_Script& m = *manager;
  // `rival` is the side under attack: its player 7 is the keeper, and the counters belong to the
  // other side, which took the shot.
  std::array<int, 4>& counters = rival ? m.playersScores : m.rivalsScores;
  FieldPlayer_Script* keeper = m.PlayerAt(rival, 7);
  const std::array<Vec3, 8>& aims = rival ? rivalsShootingTargets : playersShootingTargets;
  const auto rebound = [&](int aimAt, int first) {
    m.rivalTarget = rival;
    const int other = 1 - first;
    // The preferred player gets the rebound unless banned. For example, rebound(3, 1) against the
    // rivals aims at slot 3, or at slot 2 if player 1 is banned.
    const int to = m.BansOf(rival)[first] ? other : first;
    m.passTarget = to;
    StartCoroutine(Gate2PlayerBallPath(aims[aimAt], tirakBallPos[(rival ? 2 : 0) + to]),
                   "Gate2PlayerBallPath");
    counters[2] += 1;
  };
  switch (result) {
    case 0:
      m.gameRunning = false;
      m.OnScreenMessage("گل");
      Sfx("LongWhistle");
      // This pause is a fixed 2 seconds, while the one before the restart whistle scales with
      // manualTimeScale.
      co_await engine::WaitForSeconds(2);
      if (keeper) keeper->BallPossesion(true);
      counters[0] += 1;
      m.Note("goal " + std::string(rival ? "P" : "R") + " " + std::to_string(m.PlayersGoals()) +
             "-" + std::to_string(m.RivalsGoals()));
      co_await engine::WaitForSeconds(m.manualTimeScale);
      Sfx("ShortWhistle");
      // The match may have ended during the pauses, and then play must stay stopped.
      if (!m.matchOver) m.gameRunning = true;
      break;
    case 1:
      if (keeper) keeper->BallPossesion(true);
      counters[1] += 1;
      break;
    case 2:
      rebound(2, 0);
      break;
    case 3:
      rebound(3, 1);
      break;
    case 4:
      m.gameRunning = false;
      m.OnScreenMessage("اوت");
      Sfx("ShortWhistle");
      co_await engine::WaitForSeconds(2);
      if (keeper) keeper->BallPossesion(true);
      counters[3] += 1;
      co_await engine::WaitForSeconds(m.manualTimeScale);
      Sfx("ShortWhistle");
      if (!m.matchOver) m.gameRunning = true;
      break;
    default:
      break;
  }
  m.UpdateScores();
}

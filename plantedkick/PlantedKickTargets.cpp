/*
 * Runs the parts of a mission that react during play: the ball, the objective with its moving
 * obstacles, the cans and the hoops. They report to the scene's PlantedKick_Script, which holds
 * the tries and the final score. The objective's Start has to run before the kick, because it
 * gives that script the objective the ball later reads. From then on contacts drive the flow: the
 * ball counts its own to find when a try is over, cans and hoops add points, and the ball's Update
 * ends a try that no contact has ended.
 */
#include "plantedkick/PlantedKickTargets.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "plantedkick/PlantedKickCommon.h"
#include "plantedkick/PlantedKick_Script.h"

using engine::GameObject;
using engine::Time;
using engine::Vec3;
using Log = engine::Log;

namespace {
// Returns a reference, so the case without an other object needs a string that outlives the call;
// hence the static one.
const std::string& TagOf(const engine::Collision2D& c) {
  static const std::string none;
  return c.other && c.other->gameObject() ? c.other->gameObject()->tag : none;
}
}  // namespace

// ---- Ball ---------------------------------------------------------------------------------------

void PlantedBall_Script::Update() {
  PlantedKick_Script* m = manager.get();
  if (!kicked || !m || m->gameEndChecked) return;
  // A try always ends: a ball gone off the field or settled without a deciding contact ends it.
  const Vec3 p = transform().position();
  if (p.x < kFieldMinX || p.x > kFieldMaxX || p.y < kFieldMinY) {
    Log::Info(">> BALL LEFT THE FIELD <<");
    m->contactedDetection = false;
    m->StartGameEndCheck();
    return;
  }
  engine::PhysicsBody2D* rb = body();
  // Without a body the speed counts as 0, so the rest timer runs and the try still ends. One frame
  // at kRestSpeed or faster sets the timer back to 0.
  const float speed = rb ? rb->velocity().Length() : 0;
  restTime = speed < kRestSpeed ? restTime + Time::deltaTime : 0;
  if (restTime >= kRestSeconds) {
    Log::Info(">> BALL CAME TO REST <<");
    m->contactedDetection = false;
    m->StartGameEndCheck();
  }
}

void PlantedBall_Script::OnCollisionEnter2D(const engine::Collision2D& contact) {
  ++contactsCount;
  const std::string& tag = TagOf(contact);
  PlantedKick_Script* m = manager.get();
  // With the default placing, the first contact is the ground the ball starts on: its bottom is at
  // 0.06 - 0.25 = -0.19, just above the surface at -0.22. The second contact is therefore the
  // landing, and a third ends the try whatever was hit.
  if (m && contactsCount == 2) {
    PlantedBallObjective_Script* o = m->objectiveScript.get();
    if (tag == "Ground") {
      if (m->gameObjective == "LandingZone") {
        m->landingPointResponse(false);
        Log::Info("landed on the ground");
      } else if (m->gameObjective == "Hoop" && o) {
        for (auto& h : o->hoops)
          if (Hoop_Script* hoop = h.get(); hoop && !hoop->ballPassThrough) hoop->HoopColor("Red");
        // Scores when this count at least equals lastScore: 2 against 2 starts the routine, 1
        // against 2 does not.
        if (o->hoopScore >= o->lastScore) m->StartCoroutine(m->HoopScoring(), "HoopScoring");
      }
      m->StartGameEndCheck();
    } else if (tag == "LandingZone") {
      if (m->gameObjective == "LandingZone") m->landingPointResponse(true);
      m->StartGameEndCheck();
    }
    m->contactedDetection = false;
  } else if (m && contactsCount >= 3) {
    m->StartGameEndCheck();
  }
  if (dustFx) {
    GameObject* d = engine::Instantiate(dustFx, {contact.point.x, contact.point.y, 0});
    engine::Destroy(d, 1.0f);
  }
  if (tag == "Ground" || tag == "LandingZone")
    Sfx("Ground1", 1, 0.3f);
  else if (tag == "Can")
    Sfx("CanHit1", 1, 0.3f);
}

void PlantedBall_Script::OnSensorEnter2D(const engine::Collision2D& contact) {
  if (TagOf(contact) != "LandingZone") return;
  PlantedKick_Script* m = manager.get();
  Log::Info(m && m->contactedDetection ? ">> successful landing" : ">> failed landing");
}

// ---- Objective ----------------------------------------------------------------------------------

void PlantedBallObjective_Script::Start() {
  hoopScoreAllowed = true;
  for (Mover* m : {&movingObstacleA, &movingObstacleB, &movingObstacleC})
    if (m->obstacle.get()) m->target = m->startAndEnd[1];
  PlantedKick_Script* k = PlantedKick_Script::instance;
  if (!k) return;
  k->gameObjective = objective;
  k->objectiveScript = this;
  k->viewFinder = viewFinder.get();
  if (objective == "LandingZone") k->landingZoneCircle = landingZoneSprite.get();
  k->selectViewFinder = true;
}

void PlantedBallObjective_Script::Move(Mover& m) {
  GameObject* g = m.obstacle.get();
  if (!g) return;
  Vec3 p = g->transform().position();
  const float toEnd = Vec3::Distance(p, m.startAndEnd[1]);
  const float toStart = Vec3::Distance(p, m.startAndEnd[0]);
  const Vec3 d = m.target - p;
  const float len = d.Length();
  const float step = m.speed * Time::deltaTime;
  p = len <= step || len <= 0 ? m.target : p + d * (step / len);
  g->transform().SetPosition(p);
  // An obstacle turns round within 0.5 of an end, so on a path from 0 to 4 it heads back once it
  // is past 3.5.
  if (toEnd < 0.5f) m.target = m.startAndEnd[0];
  if (toStart < 0.5f) m.target = m.startAndEnd[1];
}

void PlantedBallObjective_Script::Update() {
  Move(movingObstacleA);
  Move(movingObstacleB);
  Move(movingObstacleC);
  for (Turner* t : {&rotObjectA, &rotObjectB, &rotObjectC})
    if (GameObject* g = t->object.get()) g->transform().RotateZ(t->speed * Time::deltaTime);
  for (size_t i = 0; i < followers.size() && i < folTargets.size(); ++i) {
    GameObject* f = followers[i].get();
    GameObject* t = folTargets[i].get();
    if (f && t) f->transform().SetPosition(t->transform().position());
  }
}

// Takes tries away one by one, half a second apart: a reduceTries of 2 raises tries by 2. The
// count is used up, so a second run takes nothing. Without the script it still falls, or the loop
// would never end.
engine::Routine PlantedBallObjective_Script::ReduceTries() {
  while (reduceTries > 0) {
    if (PlantedKick_Script* k = PlantedKick_Script::instance) {
      k->tries += 1;
      reduceTries -= 1;
      k->TriesUpdate();
    } else {
      reduceTries -= 1;
    }
    Sfx("Pop1");
    co_await engine::WaitForSeconds(0.5f);
  }
}

void PlantedBallObjective_Script::SetTheCamera() {
  if (PlantedKick_Script* k = PlantedKick_Script::instance) {
    k->cameraSpeed = 2;
    k->StartCoroutine(k->CameraZoomOut(), "CameraZoomOut");
  }
}

// ---- Cans ---------------------------------------------------------------------------------------

void Can_Script::Start() {
  if (wheightless)
    if (engine::PhysicsBody2D* rb = myRB()) rb->SetGravityScale(0);
}

void Can_Script::Update() {
  if (!moving) return;
  if (GameObject* t = targetToFollow.get()) transform().SetPosition(t->transform().position());
}

void Can_Script::OnCollisionEnter2D(const engine::Collision2D& contact) {
  const std::string& tag = TagOf(contact);
  if (tag == "Ground" && !fallen) {
    fallen = true;
    // Started on the manager script, not on the can, because the can destroys itself 3 seconds
    // later. The flag set above lets a bouncing can score only once.
    if (PlantedKick_Script* k = PlantedKick_Script::instance)
      k->StartCoroutine(k->CanKnockingScoring());
    StartCoroutine(Death(), "Death");
    Sfx("CanHit2", 1, 0.5f);
  }
  // Gravity now pulls the can down, and it stops following its target, which would otherwise put
  // it back each frame.
  if (tag == "TheBall" && wheightless) {
    if (engine::PhysicsBody2D* rb = myRB()) rb->SetGravityScale(1);
    moving = false;
  }
}

engine::Routine Can_Script::Death() {
  co_await engine::WaitForSeconds(3);
  if (particleFX) {
    GameObject* fx = engine::Instantiate(particleFX, transform().position());
    engine::Destroy(fx, 1.0f);
  }
  engine::Destroy(gameObject());
}

// ---- Hoops --------------------------------------------------------------------------------------

void Hoop_Script::OnSensorEnter2D(const engine::Collision2D& contact) {
  PlantedBallObjective_Script* o = objective_Script.get();
  if (TagOf(contact) != "TheBall" || !o || !o->hoopScoreAllowed) return;
  HoopColor("Green");
  o->hoopScore += 1;
  // Only a new best is passed on, so repeating an earlier result changes neither finalScore nor
  // the level marks.
  if (o->hoopScore > o->lastScore) {
    o->lastScore = o->hoopScore;
    if (PlantedKick_Script* k = PlantedKick_Script::instance) {
      k->finalScore = o->hoopScore;
      k->MarkLevels(k->finalScore, false);
    }
  }
}

// The colour also sets state: green marks the hoop as passed, red closes scoring for the whole
// objective, yellow makes the hoop unpassed again. Any other word changes nothing.
void Hoop_Script::HoopColor(const std::string& clr) {
  engine::Color c;
  if (clr == "Green") {
    c = {0, 1, 0, 1};
    ballPassThrough = true;
    Sfx("Ding1", 1, 0.3f);
  } else if (clr == "Red") {
    c = {1, 0, 0, 1};
    if (PlantedBallObjective_Script* o = objective_Script.get()) o->hoopScoreAllowed = false;
    Sfx("Error1", 1, 0.3f);
  } else if (clr == "Yellow") {
    c = {1, 0.92156863f, 0.015686275f, 1};
    ballPassThrough = false;
  } else {
    return;
  }
  for (auto& s : sprites)
    if (engine::SpriteRenderer* r = s.get()) r->color = c;
}

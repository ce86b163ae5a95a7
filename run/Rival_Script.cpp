/*
 * Runs a rival from its slide or its entry with the ball through the theft, the taunt and the
 * chase to its removal. StoleTheBall passes the ball state to GameLogic and Penalty_Script; Update
 * starts RunAwayWithBall once the rival is far enough along, and that routine sets beingChased,
 * which switches on the chase part of Update. During the chase Update copies `speed` to the layer
 * script each frame, so the dash, boost and win routines steer the rival by writing `speed`.
 */
#include "run/Rival_Script.h"
#include "run/RunShared.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/Penalty_Script.h"
#include "run/Penalty_ScriptLinks.h"
#include "run/RivalPlayerOutfit.h"

using namespace engine;

using runshared::RunIsOver;

namespace {

}  // namespace

float Rival_Script::X() const { return gameObject()->transform().position().x; }

void Rival_Script::SetBoxCollider(int offsetIndex, int sizeIndex) {
  if (BoxCollider2D* c = boxCol.get()) {
    // colliderOffsets holds sizes as well as offsets: the upright pose uses entries 0 and 2, the
    // slide 1 and 3, so it needs four entries.
    c->offset = colliderOffsets[offsetIndex];
    c->size = colliderOffsets[sizeIndex];
  }
}

void Rival_Script::ShowBall(bool on) {
  for (auto& s : ballSprites)
    if (SpriteRenderer* r = s.get()) r->SetEnabled(on);
}

// ---------------------------------------------------------------- start

void Rival_Script::Start() {
  if (GameLogic* gl = GameLogic::instance) penalty_Script = gl->penalty_Script;
  tempSpeed = speed;
  // Has to run before the branches below, because it finds the animator that receives the Slide
  // trigger.
  SetTheCharacter();
  LayerOrder_Script* layer = layerOrder_Script.get();
  if (isSliding) {
    if (GameObject* b = body.get()) b->transform().localRotationZ = 90;
    if (layer) {
      layer->speed = -1.5f;
      layer->autoMove = true;
    }
    SetBoxCollider(1, 3);
    if (Animator* a = ballAnim.get()) a->SetBool("HasTheBall", false);
    ShowBall(false);
    if (Animator* a = charaAnim.get()) a->SetTrigger("Slide");
  } else if (hasTheBall) {
    AppearWithTheBall();
  }
}

void Rival_Script::SetTheCharacter() {
  if (characters.empty()) return;
  const Prefab& pick = characters[Random::Range(0, static_cast<int>(characters.size()))];
  if (!pick) return;
  GameObject* spawn = characterSpawnPoint.get();
  Transform* parent = spawn ? &spawn->transform() : &gameObject()->transform();
  GameObject* c = Instantiate(pick, parent->position(), parent);
  if (!c) return;
  c->transform().localPosition = {0, 0, 0};
  c->transform().localScale = {0.6f, 0.6f, 0.6f};
  theCharacter = c;
  charaAnim = c->GetComponentInChildren<Animator>(true);
  if (Animator* a = charaAnim.get()) a->SetBool("Run", true);
  // The sorting group belongs to the character just created, so the layer script can't have it
  // before this point.
  if (LayerOrder_Script* layer = layerOrder_Script.get())
    if (SortingGroup* g = c->GetComponent<SortingGroup>()) layer->sortingG = g;
  outfitScript = c->GetComponentInChildren<RivalPlayerOutfit>(true);
}

void Rival_Script::AppearWithTheBall() {
  if (Animator* a = ballAnim.get()) a->SetBool("HasTheBall", true);
  // StoleTheBall sets a speed but not autoMove; a sliding rival already has it from Start, this
  // one needs it here.
  if (LayerOrder_Script* layer = layerOrder_Script.get()) layer->autoMove = true;
  StartCoroutine(StoleTheBall(), "StoleTheBall");
}

// ---------------------------------------------------------------- the ball changes hands

Routine Rival_Script::StoleTheBall() {
  GameLogic* gl = GameLogic::instance;
  if (GameObject* b = body.get()) b->transform().localRotationZ = 0;
  if (gl) gl->hasTheKey = true;
  if (Animator* a = charaAnim.get()) a->SetBool("Return", true);
  SetBoxCollider(0, 2);
  if (LayerOrder_Script* layer = layerOrder_Script.get()) layer->speed = -3;
  ShowBall(true);
  if (Animator* a = ballAnim.get()) a->SetBool("HasTheBall", true);
  if (gl) gl->rivalHasTheBall = true;
  BallLinks::MissionsChasing(true);
  if (Penalty_Script* p = penalty_Script.get()) {
    // Penalty_Script now works with this rival and its own bar, the same image whose fillAmount
    // Update shows as a width.
    p->rival = gameObject();
    p->rival_Script = this;
    p->tackleMeter = tackleBarJuice;
  }
  hasTheBall = true;
  BallLinks::BodyVulnerable(false);
  BallLinks::ChaseMeterRun(false);
  co_await WaitForSeconds(kTheftSafeSeconds);
  // A run that ended meanwhile keeps its dead player safe and its chase meter stopped.
  if (RunIsOver()) co_return;
  BallLinks::BodyVulnerable(true);
  BallLinks::ChaseMeterRun(true);
}

void Rival_Script::LostTheBall() {
  if (Penalty_Script* p = penalty_Script.get()) p->chasing = false;
  // With this off, Update stops copying `speed` to the layer, so the speed of 1 set below holds.
  beingChased = false;
  if (Animator* a = ballAnim.get()) a->SetBool("HasTheBall", false);
  ShowBall(false);
  if (LayerOrder_Script* layer = layerOrder_Script.get()) {
    layer->activeLaneSensitive = false;
    layer->speed = 1;
    layer->independentSpeed = false;
  }
  // The rival stays for two more seconds, and without colliders it can't be touched in that time.
  if (BoxCollider2D* c = boxCol.get()) c->SetEnabled(false);
  if (BoxCollider2D* c = tackleCollider.get()) c->SetEnabled(false);
  Destroy(gameObject(), 2);
}

// ---------------------------------------------------------------- every frame

void Rival_Script::Update() {
  GameLogic* gl = GameLogic::instance;
  LayerOrder_Script* layer = layerOrder_Script.get();
  const float x = X();

  if (isSliding) {
    if (x >= kSlidingRemoveX) {
      if (Animator* a = ballAnim.get()) a->SetBool("HasTheBall", false);
      Destroy(gameObject());
      return;
    }
    if (gl && gl->gameOver && layer) layer->speed = speed;
    if (BallLinks::NoRivalAllowed()) SelfDestroy();
  }

  // reachedCenter is set at the top of RunAwayWithBall, which keeps later frames from starting it
  // again.
  if (hasTheBall && !reachedCenter && x >= kRunAwayFromX)
    StartCoroutine(RunAwayWithBall(), "RunAwayWithBall");

  if (beingChased) {
    if (layer) layer->speed = speed;
    Transform& t = gameObject()->transform();
    // During the chase x is held between kChaseMinX and kChaseFromX; chaseWon lifts the upper
    // limit so the rival can run on.
    float nx = std::max(t.position().x, kChaseMinX);
    if (!chaseWon) nx = std::min(nx, kChaseFromX);
    if (nx != t.position().x) t.SetPosition({nx, t.position().y, t.position().z});
    // Counted in unscaled time, whereas the lane move itself advances by deltaTime.
    laneChangeTimer -= Time::unscaledDeltaTime;
    if (laneChangeTimer <= 0) {
      laneChangeTimer = laneChangeTimeRange.x;
      // A new lane change replaces one still under way (several would pull against each other
      // after a long pause and never arrive).
      StopCoroutine("ChangeTheLane");
      StartCoroutine(ChangeTheLane(), "ChangeTheLane");
    }
    TackleAreaCollision();
    if (nx > kEscapeX) {
      speed = 0;
      if (layer) layer->speed = 0;
      if (gl) {
        gl->rivalHasTheBall = false;
        gl->hasTheKey = false;
      }
      BallLinks::MissionsChasing(false);
      if (Penalty_Script* p = penalty_Script.get()) p->chasing = false;
      hasTheBall = false;
      // Keeps the escape from being handled again in the second before removal. ChaseDurationCheck
      // may still change `speed`, but it no longer reaches the layer.
      beingChased = false;
      Destroy(gameObject(), 1);
    }
  }

  // The rival's meter shows the tackle meter as the width of its fill.
  if (Image* juice = tackleBarJuice.get())
    juice->gameObject()->transform().localScale.x = juice->fillAmount;
}

void Rival_Script::TackleAreaCollision() {
  BoxCollider2D* c = tackleCollider.get();
  GameLogic* gl = GameLogic::instance;
  LayerOrder_Script* layer = layerOrder_Script.get();
  if (!c || !gl || !layer) return;
  // The tackle collider is on only while the rival shares the active lane; both lanes can change,
  // hence the check in each chase frame.
  const bool on = layer->laneID == gl->activeLane;
  if (c->enabled() != on) c->SetEnabled(on);
}

void Rival_Script::SelfDestroy() {
  // Update can call this on every frame while rivals are not allowed; the flag keeps it to one
  // tween and one Destroy.
  if (selfDestroying_) return;
  selfDestroying_ = true;
  Tween::Scale(gameObject(), {0, 0, 0}, 0.2f);
  Destroy(gameObject(), 0.25f);
}

// ---------------------------------------------------------------- taunt, run-away and chase

Routine Rival_Script::RunAwayWithBall() {
  // Ends the sliding branch of Update, which would otherwise remove the rival at kSlidingRemoveX.
  isSliding = false;
  reachedCenter = true;
  if (LayerOrder_Script* layer = layerOrder_Script.get()) layer->autoMove = false;
  // Called again after the taunt, 0.5 + 1.5 + 1 = 3 seconds later.
  if (GameLogic* gl = GameLogic::instance) gl->SwitchingObstacles();
  co_await WaitForSeconds(0.5f);
  Log::Info("CATCH ME IF YOU CAN!");
  // Started without waiting: the bubble holds for 1.5 seconds, so the player's answer comes about
  // when it begins to shrink.
  StartCoroutine(ShowEmoji(), "ShowEmoji");
  co_await WaitForSeconds(1.5f);
  BallLinks::PlayerEmoji("Angry", 0, 0);
  co_await WaitForSeconds(1);
  if (GameLogic* gl = GameLogic::instance) gl->SwitchingObstacles();
  // Looked up again because the layer script may have gone during the waits.
  if (LayerOrder_Script* layer = layerOrder_Script.get()) {
    layer->autoMove = true;
    layer->speed = -2;
  }
  while (X() < kChaseFromX) co_await WaitForSeconds(0.1f);
  if (LayerOrder_Script* layer = layerOrder_Script.get()) layer->independentSpeed = true;
  beingChased = true;
  // Gives the first lane change a full interval instead of letting it start at once.
  laneChangeTimer = laneChangeTimeRange.x;
  Penalty_Script* p = penalty_Script.get();
  if (p) p->chasing = true;
  Log::Info("TIME TO GET THE BALL BACK!");
  if (p) {
    p->chaseTimerSwitch = true;
    p->chaseTimer = p->chaseTimerAmount;
  }
  if (GameObject* a = tackleArea.get()) a->SetActive(true);
  if (GameObject* c = rivalCanvas.get()) c->SetActive(true);
  InvokeRepeating("ChaseDurationCheck", [this] { ChaseDurationCheck(); }, 1, 1);
}

void Rival_Script::ChaseDurationCheck() {
  Penalty_Script* p = penalty_Script.get();
  // A dash or boost that ends after the win writes back an older speed. If that was -2, this makes
  // it -5 within about a second, while -5.5 or -15 is left alone.
  if (p && !p->chasing && chaseWon && speed > -5) speed = -5;
}

Routine Rival_Script::ChangeTheLane() {
  Penalty_Script* p = penalty_Script.get();
  if (p && p->tackle) co_return;
  LayerOrder_Script* layer = layerOrder_Script.get();
  GameLogic* gl = GameLogic::instance;
  if (!layer || !gl) co_return;
  // Drawn again until it differs from the current lane, so the rival always moves to one of the
  // other two.
  int lane = Random::Range(0, 3);
  while (lane == layer->laneID) lane = Random::Range(0, 3);
  laneID = lane;
  // Set before the move starts, so the tackle collider goes by the target lane at once; the
  // drawing order follows on arrival.
  layer->laneID = lane;
  const float targetY = gl->lanesPos[lane].y;
  for (;;) {
    Transform& t = gameObject()->transform();
    // Read afresh each frame because x keeps changing during the move; only y is altered here.
    Vec3 pos = t.position();
    const float step = kLaneMoveSpeed * Time::deltaTime;
    const float dy = targetY - pos.y;
    // The last step lands exactly on the lane: with a step of 0.1 and 0.06 left, a full step would
    // overshoot and swing back.
    if (std::fabs(dy) <= step) {
      t.SetPosition({pos.x, targetY, pos.z});
      break;
    }
    t.SetPosition({pos.x, pos.y + (dy > 0 ? step : -step), pos.z});
    co_await NextFrame{};
  }
  if (LayerOrder_Script* l = layerOrder_Script.get()) l->SortingGroupAdjust();
}

Routine Rival_Script::ShowEmoji() {
  GameObject* bubble = emojiBubble.get();
  if (!bubble) co_return;
  // Shrunk before it is activated, so the bubble doesn't flash at its old size.
  bubble->transform().localScale = {0, 0, 0};
  if (SpriteRenderer* r = emojiRenderer.get(); r && !emojiSprites.empty())
    r->sprite = emojiSprites[Random::Range(0, static_cast<int>(emojiSprites.size()))];
  bubble->SetActive(true);
  Tween::Scale(bubble, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
  co_await WaitForSeconds(1.5f);
  if (GameObject* b = emojiBubble.get()) Tween::Scale(b, {0, 0, 0}, 0.4f).SetEase(Ease::InBack);
  // Longer than the 0.4 second shrink, so the bubble is hidden after the tween has ended.
  co_await WaitForSeconds(0.5f);
  if (GameObject* b = emojiBubble.get()) b->SetActive(false);
}

Routine Rival_Script::PlayerIsDashing() {
  const float remembered = speed;
  speed = speedDuringPlayerDash;
  co_await WaitForSeconds(2);
  // Puts back the speed from before the dash, overwriting whatever was set during the two seconds.
  speed = remembered;
}

Routine Rival_Script::RivalBoost(float time) {
  const float remembered = speed;
  // Multiplying keeps the direction: -0.2 becomes -3, and 0 stays 0.
  speed *= 15;
  while (time > 0 && !RunIsOver()) {
    co_await NextFrame{};
    time -= Time::deltaTime;
  }
  // If the run ended, which also cuts the boost short, the rival gets a fixed speed instead of its
  // earlier one.
  speed = RunIsOver() ? -5.5f : remembered;
}

Routine Rival_Script::WinTheChase() {
  co_await NextFrame{};
  // Lifts the upper limit on x in Update; the ball flags are cleared there once the rival passes
  // kEscapeX.
  chaseWon = true;
  if (RunIsOver()) {
    speed = -15;
  } else {
    speed = -5;
    // The rival's goal counts just in a match run that is still going on.
    if (BallLinks::IsMatchRun()) BallLinks::RivalScoresAGoal();
  }
}

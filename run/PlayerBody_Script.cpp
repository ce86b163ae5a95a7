/*
 * Runs the player's body: it creates the chosen character, moves it through jumps and slides, and
 * turns trigger contacts into hits, a lost ball, tackles and minigames. Update reads input and
 * only sets flags and velocity, while FixedUpdate moves the body, so the two work through
 * isGrounded, isSliding, jumpPause and velocity. A slide also clears isGrounded, which means that
 * "not grounded" covers both being in the air and sliding. The vulnarable flag decides whether
 * contacts with rivals and obstacles and exposure to heat can hurt. GetHit is the shared end of
 * the damage paths and starts either the death or a spell of blinking protection.
 */
#include "run/PlayerBody_Script.h"
#include "run/RunShared.h"

#include "core/SaveSystem.h"
#include "core/TuningRules.h"
#include "run/RunSound.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "core/MissionManager_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/Character_Script.h"
#include "run/EmojiBubble_Script.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/Penalty_Script.h"
#include "run/Player_Script.h"
#include "run/Rival_Script.h"
#include "run/Snowball_Script.h"
#include "run/TutorialManager_Script.h"
#include "run/UI_Manager.h"
#include "services/analytics/AnalyticsClient.h"

using namespace engine;

using runshared::TutorialStep;

namespace {

float RandomPitch() { return Random::Range(0.95f, 1.05f); }

}  // namespace

// ---------------------------------------------------------------- character

void PlayerBody_Script::SetSelectedCharacter() {
  // The fallback to character 0 below needs at least one entry, so an empty roster leaves before
  // it.
  if (characters.empty()) return;
  int id = SaveSystem::saveData->characterID;
  // The record may come from a cloud copy: an id outside the roster gets the first character.
  if (id < 0 || id >= static_cast<int>(characters.size()) || !characters[id]) {
    Log::Warning("Character " + std::to_string(id) + " is not in the run's roster, using 0");
    id = 0;
  }
  if (GameObject* old = theCharacter.get()) Destroy(old);
  GameObject* c = Instantiate(characters[id], {-8, -0.8f, 0});
  if (!c) return;
  // Joins the body while keeping its world position. The scale is set afterwards, so 0.6 is
  // relative to the body and is not recalculated by the change of parent.
  c->transform().SetParent(&transform(), true);
  c->transform().localScale = {0.6f, 0.6f, 0.6f};
  theCharacter = c;
  charScript = c->GetComponent<Character_Script>();
  charLayerorder = c->GetComponent<LayerOrder_Script>();
  charAnim = c->GetComponentInChildren<Animator>(true);
  if (Character_Script* cs = charScript.get()) {
    shield = cs->shield;
    if (GameLogic* gl = GameLogic::instance) gl->magnetSprite = cs->magnetInhand;
    // The first renderer is the one that Invulnarable switches on and off to show protection.
    if (!cs->sptRenderers.empty()) charGraphic = cs->sptRenderers[0];
  }
  if (LayerOrder_Script* l = charLayerorder.get()) l->StartCoroutine(l->ChangeLayerOrder(0));
}

// ---------------------------------------------------------------- jump law (fixed step)

void PlayerBody_Script::Jumping() {
  const float dt = Time::fixedDeltaTime;
  Vec3 p = transform().position();
  float y = p.y;
  if (!isGrounded && !jumpPause) {
    // The height uses the speed from before this step's gravity. With velocity 10, gravity 20 and
    // a step of 0.02, the body rises 0.2 and the velocity drops to 9.6.
    y += velocity.y * dt;
    velocity.y -= gravity * dt;
  }
  if (!isGrounded && y <= groundHeight) {
    // A slide stays at ground height with isGrounded false, so this block runs on each step of it.
    // The test keeps the slide from being ended as a landing; CancelSlide ends it.
    if (!isSliding) {
      isGrounded = true;
      if (auto* d = landingDust.get()) d->Play();
      if (auto* d = runnigDust.get()) d->Play();
    }
    isJumping = false;
    y = groundHeight;
  }
  // No position is written during the pause, so the body hangs where it is, and the velocity is
  // frozen along with it.
  if (!jumpPause) transform().SetPosition({p.x, y, 0});
}

void PlayerBody_Script::FixedUpdate() {
  Jumping();
  // Catches the body while it still rises slowly, just before the top of the arc, and holds it
  // there. The window is 0.2 wide, so gravity times the fixed step decides how many steps fall
  // into it. Setting jumpPause here keeps a second pause from starting during the first.
  if (velocity.y > 0.9f && velocity.y < 1.1f && !jumpPause) {
    jumpPause = true;
    StartCoroutine(StayInTheAir(), "StayInTheAir");
  }
}

Routine PlayerBody_Script::StayInTheAir() {
  co_await WaitForSeconds(jumpPauseDuration);
  jumpPause = false;
}

// ---------------------------------------------------------------- per frame

bool PlayerBody_Script::JumpRequest(bool fullSwipe) {
  Player_Script* p = player_Script.get();
  const bool axis = fullSwipe && p && p->horizontalAxis > p->joystickDeadzoneValue;
  // The swipe counts only in full swipe mode and beyond the joystick's dead zone. The space key
  // and the on-screen button work in either mode.
  const bool present = axis || Input::GetKeyDown(KeyCode::Space) || jumpButtonPressed;
  if (!present) return false;
  // The press is used up even if the control level below refuses the jump, so it does not fire
  // later. Jumping needs level 2 or more, sliding level 3 or more.
  jumpButtonPressed = false;
  GameLogic* gl = GameLogic::instance;
  if (!gl || gl->movementControlLevel < 2) return false;
  if (fullSwipe && p) p->StartCoroutine(p->JoystickTurnOnOff(), "JoystickTurnOnOff");
  return true;
}

void PlayerBody_Script::Update() {
  GameLogic* gl = GameLogic::instance;
  HeatExposuremethod();
  if (GameObject* base = characterBase.get())
    groundHeight = base->transform().position().y + heightDifference;
  const bool playing = gl && gl->gameState == GameState::Playing;
  if (playing) {
    const bool full = SaveSystem::saveData2->fullSwipeControl;
    bool jumped = false;
    // A jump from the ground takes off here, with its velocity set at once. A jump during a slide
    // only asks the slide to stop, and the take-off happens in CancelSlide.
    if (isGrounded && !isSliding && inputAllowed) {
      if (JumpRequest(full)) {
        isJumping = true;
        isGrounded = false;
        velocity.y = jumpPower;
        if (auto* d = runnigDust.get()) d->Stop();
        jumped = true;
      }
    } else if (!isGrounded && isSliding && inputAllowed) {
      if (JumpRequest(full)) {
        abortSlide = true;
        // Cleared at once, so this branch cannot be entered again before the slide routine has
        // noticed abortSlide.
        isSliding = false;
        StartCoroutine(FixSlideAnimationBug(), "FixSlideAnimationBug");
        jumped = true;
      }
    }
    if (jumped) {
      runsound::Play("Swoosh" + std::to_string(Random::Range(1, 4)), RandomPitch(), 1);
      if (Animator* a = charAnim.get()) a->SetTrigger("Jump");
    }
    // A jump accepted above has cleared isGrounded, so a jump and a slide cannot both start in one
    // frame, and the jump goes first.
    if (isGrounded && !isJumping && inputAllowed) {
      Player_Script* p = player_Script.get();
      const bool axis = full && p && p->horizontalAxis < -p->joystickDeadzoneValue;
      if (axis || Input::GetKeyDown(KeyCode::A) || slideButtonPressed) {
        slideButtonPressed = false;
        if (gl->movementControlLevel > 2) {
          // Being neither grounded nor jumping is what marks a slide. It stops footsteps and a
          // second slide, and opens the mid-slide jump branch above.
          isGrounded = false;
          if (full && p) p->StartCoroutine(p->JoystickTurnOnOff(), "JoystickTurnOnOff");
          StartCoroutine(Slide(), "Slide");
        }
      }
    }
  }
  if (isGrounded && playing) {
    // Time counts only on the ground, so steps fall silent in jumps and slides and go on
    // afterwards from the time already gathered.
    footstepTimer += Time::deltaTime;
    if (footstepTimer >= footstepRate) {
      footstepTimer = 0;
      runsound::Play("Footstep" + std::to_string(Random::Range(1, 5)), RandomPitch(), 0.05f);
    }
  }
}

// ---------------------------------------------------------------- slide

void PlayerBody_Script::SetHitBox(bool sliding) {
  if (BoxCollider2D* b = boxCol.get()) {
    b->offset = sliding ? slidingOffset : standingOffset;
    b->size = sliding ? slidingSize : standingSize;
  }
}

// Shrinks the hit box, waits in tenths of a second and then hands over to CancelSlide, which
// restores the box whether the slide ran out or was cut short by a jump.
Routine PlayerBody_Script::Slide() {
  SetHitBox(true);
  isSliding = true;
  int counter = slideDuration_inTenth;
  runsound::Play("Slide1", RandomPitch(), 1);
  if (Animator* a = charAnim.get()) a->SetTrigger("Slide");
  if (GameLogic* gl = GameLogic::instance)
    if (Penalty_Script* pen = gl->penalty_Script.get(); pen && pen->tackleMiniGame) {
      // A slide made while the tackle is ready opens the tackle's shooting bar. The player also
      // stops being vulnerable, and the end of the slide does not undo this.
      pen->TackleScenario();
      vulnarable = false;
    }
  for (;;) {
    // The loop ends below zero and not at zero, so it waits once more than the number set: a
    // duration of 7 gives 8 waits, or 0.8 seconds.
    if (counter < 0) break;
    co_await WaitForSeconds(0.1f);
    --counter;
    // Checked after each wait, so a jump pressed during a slide can take up to a tenth of a second
    // to cut it short.
    if (abortSlide) {
      midSlideJump = true;
      break;
    }
  }
  co_await CancelSlide(midSlideJump);
}

// Puts the body back on the ground first and takes off one frame later if a jump cut the slide
// short. The argument is a copy, so clearing midSlideJump inside does not change the decision.
Routine PlayerBody_Script::CancelSlide(bool midSJump) {
  SetHitBox(false);
  isGrounded = true;
  isSliding = false;
  StartCoroutine(FixSlideAnimationBug(), "FixSlideAnimationBug");
  co_await NextFrame{};
  if (midSJump) {
    // Both flags must be cleared here, or the next slide would stop after its first wait and turn
    // into a jump.
    abortSlide = false;
    midSlideJump = false;
    isJumping = true;
    isGrounded = false;
    if (auto* d = runnigDust.get()) d->Stop();
    velocity.y = jumpPower;
  }
}

Routine PlayerBody_Script::FixSlideAnimationBug() {
  if (Animator* a = charAnim.get()) a->SetBool("Return", true);
  co_await WaitForSeconds(0.1f);
  // The animator is looked up again after the wait, because the character may have been replaced
  // in the meantime.
  if (Animator* a = charAnim.get()) a->SetBool("Return", false);
}

// ---------------------------------------------------------------- contacts

void PlayerBody_Script::RivalTakesTheBall(GameLogic& gl, GameObject& o) {
  // Nothing happens without the ball or during protection, so a player who was just hit cannot
  // lose the ball to a rival as well.
  if (!gl.hasTheBall || !vulnarable) return;
  MissionManager_Script* missions = MissionManager_Script::instance;
  Penalty_Script* pen = gl.penalty_Script.get();
  // Remembers how far the meter had come before the run towards the goal is stopped.
  // ChaseTimeEndedRoutine clears the value if the chase is lost.
  if (pen) pen->distanceBeforeLosingBall = pen->distanceMeterFill;
  runsound::Play("Ouch1", 1, 0.7f);
  gl.CameraShake("Small");
  if (Player_Script* p = player_Script.get())
    if (auto* e = p->emojiScript.get()) e->StartCoroutine(e->ShowEmoji("Specific", 1, 3));
  if (missions) missions->LoseTheBallTriggerMissions();
  if (Rival_Script* r = o.GetComponentInParent<Rival_Script>())
    r->StartCoroutine(r->StoleTheBall(), "StoleTheBall");
  gl.rivalHasTheBall = true;
  if (missions) missions->chasing = true;
  runsound::Play("OhNo1", 1, 1);
  if (pen) {
    pen->StopTheRun();
    pen->alreadyHadTheBall = true;
  }
}

void PlayerBody_Script::HitObstacle(GameLogic& gl, GameObject& o) {
  MissionManager_Script* missions = MissionManager_Script::instance;
  // Three outcomes: an unshielded player is hit, a shield takes the blow, and a destructing dash
  // breaks the obstacle. A player who is protected without such a dash passes through with no
  // effect.
  if (vulnarable && shieldHealth <= 0) {
    GetHit(false, false);
  } else if (vulnarable && shieldHealth > 0) {
    shieldHealth -= 1;
    // Effects play only when the last point is gone. A shield with 2 points loses the first one
    // without a sound or a message.
    if (shieldHealth == 0) {
      if (GameObject* s = shield.get()) s->SetActive(false);
      if (missions && !missions->activePowerup.empty()) missions->activePowerup[0] = false;
      gl.shieldTimer = 0;
      gl.CameraShake("Shield");
      if (auto* ui = gl.uiManager.get()) ui->PromptBoxShowsUp(10);
      runsound::Play("Glass1", 1, 1);
    }
  } else if (!vulnarable && gl.destructingDash && o.name != "Pitfall" &&
             o.name != "IceCube(Clone)" && gl.dashing) {
    gl.CameraShake("Obstacle");
    runsound::Play("Break1", 1, 0.45f);
    // The obstacle is the scrolling object that carries the hit box.
    LayerOrder_Script* scroller = o.GetComponentInParent<LayerOrder_Script>();
    GameObject* victim = scroller ? scroller->gameObject() : &o;
    // The name is kept before the object is destroyed, because the mission check below still needs
    // it.
    obstacleName = victim->name;
    if (breakPfx) Instantiate(breakPfx, victim->transform().position());
    Destroy(victim);
    GameData& g = *SaveSystem::saveData;
    g.brokenObs += 1;
    g.totalBrokenObs += 1;
    if (missions) missions->ObsBreakTriggerMissions(obstacleName);
    Log::Info("Broken Obstacles: <" + std::to_string(g.brokenObs) + ">");
  }
}

void PlayerBody_Script::ReachShootPoint(GameLogic& gl) {
  // The key item of the run decides what is settled here: the penalty shot or the snowball
  // minigame, whose stored result is passed on. Other key items only get the fading border.
  gl.StartCoroutine(gl.FadedScreenBorder(4, false, 1), "FadedScreenBorder");
  if (gl.keyId == "Ball") {
    if (Penalty_Script* pen = gl.penalty_Script.get())
      pen->StartCoroutine(pen->PenaltyResult(), "PenaltyResult");
  } else if (gl.keyId == "Snowball") {
    if (Snowball_Script* s = gl.snowballScript.get())
      s->StartCoroutine(s->MinigameResult(s->minigameResult), "MinigameResult");
    Log::Info("--- SHOOTING POINT REACHED ---");
  }
}

void PlayerBody_Script::OnTriggerEnter2D(Collider2D& other) {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  GameObject* o = other.gameObject();
  const std::string& tag = o->tag;
  if (tag == "Rival") {
    RivalTakesTheBall(*gl, *o);
  } else if (tag == "obstacle") {
    HitObstacle(*gl, *o);
  } else if (tag == "pitfall") {
    GetHit(true, true);
  } else if (tag == "SoftObstacle") {
    if (auto* c = gl->chasingDanger_Script.get()) c->DamagePenalty(13);
    gl->FlashingScreen(0, true);
  } else if (tag == "BallPickup") {
    Destroy(o);
    // The pickup disappears in any case, but after the run has ended it no longer gives the ball.
    if (!gl->gameOver) gl->GotTheBall(false);
  } else if (tag == "Snowy") {
    Destroy(o);
    if (!gl->gameOver) gl->StartCoroutine(gl->SnowyKeyItemPickedup(), "SnowyKeyItemPickedup");
  } else if (tag == "PenaltyArea") {
    if (gl->keyId == "Ball")
      EnteringPenaltyArea();
    else if (gl->keyId == "Snowball")
      EnteringSnowyMinigame();
  } else if (tag == "ShootPoint") {
    ReachShootPoint(*gl);
  }
  // Tested by name and apart from the tag chain above, because the tackle area is built without a
  // tag. OnTriggerExit2D matches the same name to clear the flag.
  if (Penalty_Script* pen = gl->penalty_Script.get(); pen && o->name == "TackleArea")
    pen->inTackleArea = true;
}

void PlayerBody_Script::OnTriggerExit2D(Collider2D& other) {
  GameLogic* gl = GameLogic::instance;
  if (!gl || other.gameObject()->name != "TackleArea") return;
  if (Penalty_Script* pen = gl->penalty_Script.get()) pen->inTackleArea = false;
}

// ---------------------------------------------------------------- hits

void PlayerBody_Script::HideThirdHeart() {
  GameLogic* gl = GameLogic::instance;
  if (GameObject* lives = gl ? gl->livesDisplay.get() : nullptr)
    if (GameObject* h = lives->FindChild("Heart3")) h->SetActive(false);
}

void PlayerBody_Script::GetHit(bool instantDeath, bool abrupt) {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  if (instantDeath) {
    // An instant death skips the emoji and the tutorial's help, so a pitfall ends the run even
    // during the tutorial.
    gl->health = 0;
    HideThirdHeart();
  } else {
    gl->health -= 1;
    if (Player_Script* p = player_Script.get())
      if (auto* e = p->emojiScript.get()) e->StartCoroutine(e->ShowEmoji("Specific", 1, 3));
    const int step = TutorialStep();
    if (step <= 5) {
      // Up to tutorial step 5 the health is put back to 10 after the loss, so an ordinary hit
      // cannot end the run there.
      gl->health = 10;
      if (auto* t = gl->tutorialManager.get()) t->saftyTimer = 7;
      static const char* const names[] = {"A", "B", "C", "D"};
      // Only steps 0 to 3 have a letter. Step 2, for example, is reported as
      // "Tutorial:Step_C:Failed".
      if (step >= 0 && step <= 3)
        analytics::Client().NewDesignEvent(std::string("Tutorial:Step_") + names[step] + ":Failed");
    }
  }
  if (auto* ui = gl->uiManager.get()) ui->UpdateLives();
  if (gl->health == 2) HideThirdHeart();
  gl->FlashingScreen(0, true);
  runsound::Play("Ouch1", 1, 0.7f);
  gl->CameraShake("Obstacle");
  if (gl->hasTheBall)
    if (Penalty_Script* pen = gl->penalty_Script.get()) {
      // A hit while carrying the ball either ends the run towards the goal, when the ball has no
      // health left, or costs a distance penalty.
      if (gl->ballHealth <= 0)
        pen->StopTheRun();
      else
        pen->ObstaclePenalty();
    }
  if (auto* c = gl->chasingDanger_Script.get()) c->DamagePenalty(10);
  if (gl->health <= 0)
    gl->StartCoroutine(gl->Death("Health", "playerBody", abrupt), "Death");
  else
    StartCoroutine(Invulnarable(12), "Invulnarable");
}

Routine PlayerBody_Script::Invulnarable(int repeatTime) {
  // Protection lasts for repeatTime waits of 0.2 seconds, so the 12 passed by GetHit give 2.4
  // seconds.
  vulnarable = false;
  if (Character_Script* c = charScript.get()) c->StartCoroutine(c->CharacterBlink(5), "CharacterBlink");
  for (int i = 0; i < repeatTime; ++i) {
    if (SpriteRenderer* g = charGraphic.get()) g->SetEnabled(!g->enabled());
    co_await WaitForSeconds(0.2f);
  }
  // An odd number of switches would leave the renderer hidden, so it is turned on whatever the
  // count was.
  if (SpriteRenderer* g = charGraphic.get()) g->SetEnabled(true);
  vulnarable = true;
}

void PlayerBody_Script::HeatExposuremethod() {
  GameLogic* gl = GameLogic::instance;
  if (!gl || gl->keyId != "Snowball" || !vulnarable) return;
  Snowball_Script* s = gl->snowballScript.get();
  const int lane = gl->activeLane;
  // A lane number outside the list counts as cool, and so does any lane when there is no snowball
  // script.
  const bool burning = s && lane >= 0 && lane < static_cast<int>(s->forbiddenLanes.size()) &&
                       s->forbiddenLanes[lane];
  if (burning) {
    if (heatBar < 1) {
      // At a heat rate of 0.5 the bar fills in 2 seconds and then costs one hit and starts again
      // from 0. Cooling runs at half speed, so a full bar needs 4 seconds to empty.
      heatBar += heatRate * Time::deltaTime;
    } else {
      heatBar = 0;
      GetHit(false, false);
    }
  } else if (heatBar > 0) {
    heatBar -= heatRate / 2 * Time::deltaTime;
  }
}

// ---------------------------------------------------------------- slow-motion entries

void PlayerBody_Script::EnteringPenaltyArea() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  gl->eventManager->criticalMoment = true;
  // Exactly 0.5 (a tutorial overlay) counts as already slow: the border fades out.
  if (Time::timeScale > 0.5f) {
    // Time slows to 0.15 for players with fewer than two goals and to 0.1 from the second goal on.
    Time::timeScale = gl->goals < 2 ? 0.15f : 0.1f;
    gl->StartCoroutine(gl->FadedScreenBorder(4, true, 1), "FadedScreenBorder");
    if (Penalty_Script* pen = gl->penalty_Script.get()) pen->ShowingShootingBar(true);
    gl->generalSpeed = 10;
  } else {
    // When time is already slow, only the border fades. No shooting bar opens and the general
    // speed is left alone.
    gl->StartCoroutine(gl->FadedScreenBorder(4, false, 1), "FadedScreenBorder");
  }
}

void PlayerBody_Script::EnteringSnowyMinigame() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  gl->eventManager->criticalMoment = true;
  Snowball_Script* s = gl->snowballScript.get();
  if (Time::timeScale > 0.5f) {
    // Without a snowball script the level is 0, which matches none of the cases. Time then keeps
    // its speed, though the border still fades in and the general speed is still set.
    const int level = s ? s->difficultyLevel : 0;
    if (level == 1)
      Time::timeScale = 0.15f;
    else if (level == 2)
      Time::timeScale = 0.12f;
    else if (level >= 3)
      Time::timeScale = 0.1f;
    gl->StartCoroutine(gl->FadedScreenBorder(4, true, 1), "FadedScreenBorder");
    if (s) s->ShowMinigameStuff();
    gl->generalSpeed = 10;
  } else {
    gl->StartCoroutine(gl->FadedScreenBorder(4, false, 1), "FadedScreenBorder");
  }
}

// ---------------------------------------------------------------- buttons

void PlayerBody_Script::JumpButton() { StartCoroutine(JumpAndSlide(0), "JumpAndSlide"); }
void PlayerBody_Script::SlideButton() { StartCoroutine(JumpAndSlide(1), "JumpAndSlide"); }

Routine PlayerBody_Script::JumpAndSlide(int jumpOrSlide) {
  // A reference to the member, so the writes before and after the waits reach the flag that Update
  // reads.
  bool& flag = jumpOrSlide == 0 ? jumpButtonPressed : slideButtonPressed;
  flag = true;
  // The flag stays up across two frame changes, which gives Update a chance to see it whether it
  // runs before or after this routine. A press that found no use is then withdrawn and cannot
  // trigger a late move.
  co_await NextFrame{};
  co_await NextFrame{};
  flag = false;
  GameObject* button = (jumpOrSlide == 0 ? jumpButton : slideButton).get();
  Image* image = (jumpOrSlide == 0 ? jumpButtonImage : slideButtonImage).get();
  if (button) {
    button->transform().localScale = {0.5f, 0.5f, 0.5f};
    Tween::Scale(button, {1, 1, 1}, jumpOrSlide == 0 ? 0.5f : 0.45f).SetEase(Ease::OutElastic);
  }
  if (image) image->color = Color::white();
  co_await WaitForSeconds(0.1f);
  // The image is looked up again after the wait, since it may be gone by then. It flashes fully
  // opaque and settles back to 60 percent.
  image = (jumpOrSlide == 0 ? jumpButtonImage : slideButtonImage).get();
  if (image) image->color = {1, 1, 1, 0.6f};
}

void PlayerBody_Script::GravityButton(float value) {
  // Refers straight into the saved settings, so the sum is tested before anything is written and a
  // refused step leaves both the saved and the live value untouched.
  float& held = SaveSystem::saveData2->gravity;
  if (!JumpSettingAccepted(held + value)) {
    Log::Warning("Gravity " + std::to_string(held + value) + " refused: it must stay above 0");
    return;
  }
  held += value;
  // Gravity is read on each fixed step, so a change also bends a jump that is already under way.
  gravity = held;
  if (GameLogic* gl = GameLogic::instance)
    if (auto* ui = gl->uiManager.get()) ui->UpdateJumpSettings();
}

void PlayerBody_Script::JumpPowerButton(float value) {
  float& held = SaveSystem::saveData2->jumpPower;
  if (!JumpSettingAccepted(held + value)) {
    Log::Warning("Jump power " + std::to_string(held + value) + " refused: it must stay above 0");
    return;
  }
  held += value;
  // Jump power is read only at take-off, so a change shows from the next jump on.
  jumpPower = held;
  if (GameLogic* gl = GameLogic::instance)
    if (auto* ui = gl->uiManager.get()) ui->UpdateJumpSettings();
}

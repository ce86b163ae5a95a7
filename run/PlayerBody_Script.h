#pragma once
// The footballer's body: places the chosen character, jumps on the fixed step with a hang at the
// top, slides with a lowered hit box, plays footsteps, reacts to every contact of its hit box,
// takes hits (lives, tutorial safety, invulnerability) and heats up in burning snowy lanes.
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class GameLogic;
class Player_Script;
class LayerOrder_Script;
class Character_Script;

class PlayerBody_Script : public engine::Component {
 public:
  // Hit box shapes (offset, size) in the footballer's local units.
  static constexpr engine::Vec2 standingOffset{0.004590511f, 0.7465082f};
  static constexpr engine::Vec2 standingSize{0.4503336f, 1.437388f};
  static constexpr engine::Vec2 slidingOffset{-0.3365979f, 0.1594235f};
  static constexpr engine::Vec2 slidingSize{0.8937368f, 0.4448383f};

  float heatBar = 0;
  float heatRate = 0.5f;  // scene
  engine::Prefab breakPfx;  // scene
  engine::Handle<Player_Script> player_Script;
  engine::Handle<engine::SpriteRenderer> charGraphic;
  bool vulnarable = true;
  int shieldHealth = 0;
  engine::Handle<engine::GameObject> shield;
  engine::Handle<engine::ParticleEffect> landingDust, runnigDust;
  engine::Handle<engine::GameObject> jumpButton, slideButton;
  engine::Handle<engine::Image> jumpButtonImage, slideButtonImage;
  bool jumpPause = false;
  float jumpPauseDuration = 0.065f;
  // The jump law, from the records once the rules accept them (set when the run starts).
  float gravity = 75, jumpPower = 19;
  engine::Handle<engine::BoxCollider2D> boxCol;
  engine::Handle<engine::Animator> charAnim;
  bool inputAllowed = false;
  float heightDifference = 0;  // scene
  engine::Handle<engine::GameObject> characterBase;  // scene
  engine::Vec2 velocity{};
  float groundHeight = 0;
  bool isGrounded = true, isJumping = false, isSliding = false;
  float footstepRate = 0.3f;  // scene
  float footstepTimer = 0;
  int slideDuration_inTenth = 7;  // scene
  bool abortSlide = false, midSlideJump = false;
  std::vector<engine::Prefab> characters;  // scene, by GameData.characterID
  engine::Handle<engine::GameObject> theCharacter;
  engine::Handle<LayerOrder_Script> charLayerorder;
  engine::Handle<Character_Script> charScript;
  std::string obstacleName;
  bool jumpButtonPressed = false, slideButtonPressed = false;

  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  void SetSelectedCharacter();
  void Jumping();
  engine::Routine Slide();
  engine::Routine CancelSlide(bool midSJump);
  engine::Routine FixSlideAnimationBug();
  engine::Routine StayInTheAir();
  void GetHit(bool instantDeath, bool abrupt);
  engine::Routine Invulnarable(int repeatTime);
  void EnteringPenaltyArea();
  void EnteringSnowyMinigame();
  void HeatExposuremethod();
  void JumpButton();
  void SlideButton();
  engine::Routine JumpAndSlide(int jumpOrSlide);
  void GravityButton(float value);
  void JumpPowerButton(float value);

 private:
  // OnTriggerEnter2D's answers: a rival takes the ball, an obstacle is hit (or broken by a
  // dash), the shooting point is reached.
  void RivalTakesTheBall(GameLogic& gl, engine::GameObject& rival);
  void HitObstacle(GameLogic& gl, engine::GameObject& obstacle);
  void ReachShootPoint(GameLogic& gl);
  void SetHitBox(bool sliding);
  bool JumpRequest(bool fullSwipe);
  void HideThirdHeart();
};

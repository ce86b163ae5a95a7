#pragma once
// An opposing footballer on the lanes. The track spawner places the rival template in one of two
// kinds: a rival that brings the ball in from behind, and a sliding rival that takes the ball from
// a player who carries it. A rival with the ball overtakes the player, stops to taunt, runs to the
// right edge and is chased there: it changes lanes, a chase clock runs and its tackle area lets the
// player fill the tackle meter and slide into a tackle (Penalty_Script).
//
// Movement goes through the rival's LayerOrder_Script: with `independentSpeed` its speed is in
// units per second (negative = rightward), otherwise a fraction of the run speed.
#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class LayerOrder_Script;
class Penalty_Script;
class RivalPlayerOutfit;

class Rival_Script : public engine::Component {
 public:
  static constexpr float kSlidingRemoveX = 15;
  static constexpr float kRunAwayFromX = 0;
  static constexpr float kChaseFromX = 10;
  static constexpr float kChaseMinX = -6.3f;
  static constexpr float kEscapeX = 13;
  static constexpr float kLaneMoveSpeed = 5;
  static constexpr float kTheftSafeSeconds = 7;

  // Fields in declaration order ("scene" values are set on the template).
  engine::Handle<engine::GameObject> emojiBubble;
  engine::Handle<engine::SpriteRenderer> emojiRenderer;
  std::vector<std::string> emojiSprites;  // scene
  engine::Handle<engine::GameObject> rivalCanvas;
  engine::Handle<engine::Image> tackleBarJuice;
  bool chaseWon = false;
  float laneChangeTimer = 0;
  engine::Vec2 laneChangeTimeRange{2.2f, 3.5f};  // scene: only x is the interval
  int laneID = 0;
  engine::Handle<engine::GameObject> tackleArea;
  engine::Handle<engine::BoxCollider2D> tackleCollider;
  float speed = -0.6f;  // scene (template value)
  float tempSpeed = 0;
  float speedDuringPlayerDash = 4;  // scene
  engine::Handle<engine::Animator> ballAnim;
  std::array<engine::Handle<engine::SpriteRenderer>, 2> ballSprites;
  // [0] standing offset, [1] sliding offset, [2] standing size, [3] sliding size of boxCol.
  std::array<engine::Vec2, 4> colliderOffsets{{{0, 0.75f}, {-0.35f, 0.2f}, {0.5f, 1.45f}, {1.0f, 0.5f}}};
  engine::Handle<LayerOrder_Script> layerOrder_Script;
  engine::Handle<engine::BoxCollider2D> boxCol;
  engine::Handle<engine::GameObject> body;
  bool isSliding = false;
  bool hasTheBall = false;
  bool reachedCenter = false;
  bool beingChased = false;
  engine::Handle<Penalty_Script> penalty_Script;
  engine::Handle<RivalPlayerOutfit> outfitScript;
  engine::Handle<engine::GameObject> characterSpawnPoint;
  engine::Handle<engine::Animator> charaAnim;
  engine::Handle<engine::GameObject> theCharacter;
  std::vector<engine::Prefab> characters;  // scene

  void Start() override;
  void Update() override;

  // The rival takes the ball; the player is safe and the chase meter holds for 7 s.
  engine::Routine StoleTheBall();
  void LostTheBall();
  engine::Routine PlayerIsDashing();
  engine::Routine RivalBoost(float time);
  engine::Routine WinTheChase();
  engine::Routine ShowEmoji();
  void AppearWithTheBall();
  engine::Routine RunAwayWithBall();
  engine::Routine ChangeTheLane();
  void SelfDestroy();
  void ChaseDurationCheck();
  void TackleAreaCollision();
  void SetTheCharacter();

 private:
  void SetBoxCollider(int offsetIndex, int sizeIndex);
  void ShowBall(bool on);
  float X() const;
  bool selfDestroying_ = false;
};

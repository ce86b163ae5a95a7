#pragma once
// A ground tile: scrolls with the run, wraps to `startPoint` keeping its overshoot so the tiles
// stay seamless, changes its sprite on each wrap and follows the camera's height.
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class Ground_Script : public engine::Component {
 public:
  bool nearOrFar = false;
  float customSpeed = 1;
  float startPoint = 32, endPoint = -32;
  bool yAxisAdjust = false;
  engine::Handle<engine::GameObject> cam;
  float distance = 10;
  float adjustSpeed = 2;
  bool changingSprite = false;
  engine::Handle<engine::SpriteRenderer> spRenderer;
  std::vector<std::string> sprites;
  bool flipable = false;

  float mSpeed = 0;
  engine::Vec3 heightDifference{};
  engine::Vec3 startingPos{};
  int newSpriteID = 0, oldSpriteID = 0;
  int flipChance = 0;

  void Start() override;
  void Update() override;
  void PickSprite();
};

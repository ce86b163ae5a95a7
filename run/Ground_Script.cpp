/*
 * Scrolls a ground tile left at the run's speed and sends it back to the start when it passes the
 * end. Each wrap calls PickSprite, as Start does, so a tile can return with a new look. Height is
 * eased separately towards an offset taken from the camera.
 */
#include "run/Ground_Script.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"

using namespace engine;

void Ground_Script::Start() {
  startingPos = transform().position();
  PickSprite();
}

void Ground_Script::PickSprite() {
  SpriteRenderer* r = spRenderer.get();
  if (!r) return;
  // A list of fewer than two sprites cannot give one that differs from the last (the scene
  // loader rejects it too); keep the sprite rather than draw forever.
  if (changingSprite && sprites.size() >= 2) {
    do {
      // The result indexes sprites, so the upper bound must be exclusive.
      newSpriteID = Random::Range(0, static_cast<int>(sprites.size()));
    } while (newSpriteID == oldSpriteID);
    r->sprite = sprites[newSpriteID];
    oldSpriteID = newSpriteID;
  }
  if (flipable) {
    flipChance = Random::Range(0, 100);
    // A hit toggles the current flip, so two hits restore the original facing.
    if (flipChance < 36) r->flipX = !r->flipX;
  }
}

void Ground_Script::Update() {
  GameLogic* gl = GameLogic::instance;
  Transform& t = transform();
  if (gl) {
    const float run = gl->generalSpeed + gl->dashSpeed;
    // customSpeed divides, so 4 means a quarter of the run's speed; it must not be 0.
    mSpeed = nearOrFar ? run / customSpeed : run;
    t.localPosition.x -= mSpeed * Time::deltaTime;
  }
  if (t.localPosition.x == endPoint) {
    t.localPosition.x = startPoint;
    PickSprite();
  } else if (t.localPosition.x < endPoint) {
    // With the default ends, a tile at -32.5 returns to 31.5, not 32.
    t.localPosition.x = t.localPosition.x - endPoint + startPoint;
    PickSprite();
  }
  if (GameObject* c = cam.get()) heightDifference = c->transform().position() * (1.0f / distance);
  if (yAxisAdjust) {
    const float target = startingPos.y + heightDifference.y;
    // The clamp stops a long frame from carrying the tile past its target height.
    const float f = std::clamp(adjustSpeed * Time::deltaTime, 0.0f, 1.0f);
    t.localPosition.y += (target - t.localPosition.y) * f;
  }
}

// The planted-kick camera: the aspect fit, following the ball, the view finder or the middle
// point, the zoom-out to the wide view and the zoom toggle; and the ball's shadow, the clouds
// and the height indicator.
#include <algorithm>
#include <string>

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "plantedkick/PlantedKickCommon.h"
#include "plantedkick/PlantedKick_Script.h"

using engine::GameObject;
using engine::Time;
using engine::Vec3;
using Log = engine::Log;

// Without a camera this gives 5, the same base size the zoom goals are built on.
float PlantedKick_Script::CamSize() const {
  engine::Camera* c = mainCam.get();
  return c ? c->orthographicSize : 5.0f;
}

void PlantedKick_Script::SetCamSize(float size) {
  // A zero or negative size would collapse the view: the camera keeps a small floor.
  if (engine::Camera* c = mainCam.get()) c->orthographicSize = std::max(kMinCameraSize, size);
}

float pk::AspectAddition(float aspect) {
  // The first match wins, so the tests must run from wide to narrow. A 16:9 screen (1.778) gets
  // 2.2 and a 3:2 screen gets 3.75; below 1.45 nothing is added.
  if (aspect >= 2.0f) return 0;
  if (aspect >= 1.77f) return 2.2f;
  if (aspect >= 1.6f) return 3.5f;
  if (aspect >= 1.45f) return 3.75f;
  return 0;
}

// Adds to the current size, so a second call on the same camera would widen it again. A camera of
// size 5 at 16:9 becomes 7.2, leaving a difference of 2.2.
void PlantedKick_Script::AspectRatioManager() {
  engine::Camera* c = mainCam.get();
  if (!c) return;
  c->orthographicSize += pk::AspectAddition(c->aspect());
  aspectRatioDifference = c->orthographicSize - 5;
  Log::Info("added amount: << " + std::to_string(aspectRatioDifference) + " >>");
}

void PlantedKick_Script::CameraFollow() {
  GameObject* target = cameraTarget.get();
  GameObject* cam = camTransform.get();
  if (!target || !cam) return;
  // Covers a share of the remaining gap each frame: at speed 2 and 0.02 seconds, 4 percent. The
  // upper limit of 1 keeps a long frame from carrying the camera past its target.
  const float t = std::clamp(cameraSpeed * Time::deltaTime, 0.0f, 1.0f);
  const Vec3 tp = target->transform().position();
  Vec3 p = cam->transform().position();
  p.x += (tp.x - p.x) * t;
  // Height is ignored until the target rises above 3: at 2 the camera aims for 1.2, at 8 for 6.2.
  p.y += (std::max(tp.y - 3, 0.0f) + 1.2f - p.y) * t;
  cam->transform().SetPosition(p);
}

void PlantedKick_Script::ControlCameraSize() {
  PlantedBall_Script* ball = ballScript.get();
  if (!ball || cameraTarget == middlePoint.get()) return;
  // Starts to grow above height 5: a ball at 11 gives 1, and from 29 up it stays at 4. While the
  // middle point is followed the last value is kept.
  cameraAddedSize = std::clamp((ball->transform().position().y - 5) / 6, 0.0f, 4.0f);
}

void PlantedKick_Script::MiddlePointPlacement() {
  if (!selectViewFinder) return;
  GameObject* vf = viewFinder.get();
  GameObject* mp = middlePoint.get();
  if (!vf) return;
  const Vec3 v = vf->transform().position();
  midPointTrgtDistance = v.x * 0.5f;
  // Halfway between the world origin and the view finder, so a finder at x 30 puts the point at x
  // 15.
  if (mp) mp->transform().SetPosition({v.x * 0.5f, v.y * 0.5f, 0});
}

void PlantedKick_Script::CloudsMovement() {
  for (auto& h : clouds) {
    GameObject* c = h.get();
    if (!c) continue;
    Vec3 p = c->transform().position();
    p.x += cloudsSpeed * Time::deltaTime;
    // A cloud that drifts past the left edge re-enters far right at its own height, with its depth
    // set to 0.
    if (p.x < -16) p = {145, p.y, 0};
    c->transform().SetPosition(p);
  }
}

void PlantedKick_Script::BallShadowMovement() {
  PlantedBall_Script* ball = ballScript.get();
  GameObject* shadow = ballShadow.get();
  if (!ball || !shadow) return;
  Vec3 p = shadow->transform().position();
  // Takes over the ball's x alone, so the shadow keeps its own height while the ball flies.
  p.x = ball->transform().position().x;
  shadow->transform().SetPosition(p);
}

void PlantedKick_Script::HeightChecker() {
  PlantedBall_Script* ball = ballScript.get();
  if (!ball) return;
  const float y = ball->transform().position().y;
  if (engine::Image* ind = heightIndicator.get()) {
    // A reference, so writing to it flips the indicator itself: 1 while rising, -1 while falling
    // or level.
    Vec3& s = ind->gameObject()->transform().localScale;
    if (y > previousYPos) {
      ind->color = {0, 1, 0, 1};
      s.y = 1;
    } else if (y < previousYPos) {
      ind->color = {1, 0, 0, 1};
      s.y = -1;
    } else {
      ind->color = {1, 1, 1, 1};
      s.y = -1;
    }
  }
  previousYPos = y;
}

void PlantedKick_Script::SwitchCameraTarget(int targetID) {
  cameraSpeed = 2;
  if (targetID == 2) {
    StartCoroutine(CameraZoomOut(), "CameraZoomOut");
  } else if (targetID == 1) {
    cameraTarget = viewFinder.get();
    // The goal is fixed at the moment of the call. A ball at height 11 with an aspect difference
    // of 2.2 gives 1 + 5 + 2.2 = 8.2, and later changes of cameraAddedSize do not move it.
    StartCoroutine(CameraZoomFix(cameraAddedSize + 5 + aspectRatioDifference), "CameraZoomFix");
  } else if (targetID == 0) {
    cameraTarget = ballScript.get() ? ballScript->gameObject() : nullptr;
    StartCoroutine(CameraZoomFix(cameraAddedSize + 5 + aspectRatioDifference), "CameraZoomFix");
  }
}

engine::Routine PlantedKick_Script::CameraZoomOut() {
  cameraTarget = middlePoint.get();
  // Turns the half distance into extra size: 15 gives 7.5 / 1.95, about 3.85. At 7.5 or less the
  // view is wide enough, and the early return leaves the recorded zoom sizes unchanged.
  const float a = (midPointTrgtDistance - 7.5f) / 1.95f;
  if (a <= 0) co_return;
  const float step = a / 100;
  PlantedBallObjective_Script* o = objectiveScript.get();
  const float goal = a + 5 + (o ? o->cameraZoom : 0) + aspectRatioDifference;
  while (mainCam.get() && CamSize() < goal) {
    SetCamSize(CamSize() + step);
    co_await engine::NextFrame{};
  }
  if (!mainCam.get()) co_return;
  // Recorded after the loop, so the toggle uses the size really reached. A wide view of 9 gives a
  // close view of 4.5.
  zoomOutValue = CamSize();
  zoomInValue = CamSize() * 0.5f;
}

engine::Routine PlantedKick_Script::CameraZoomFix(float zoomAmnt) {
  const float step = zoomAmnt / 30;
  // A goal of zero or less would give a step that makes no progress toward it, so the routine
  // stops here.
  if (step <= 0) co_return;
  if (CamSize() < zoomAmnt) {
    while (mainCam.get() && CamSize() < zoomAmnt) {
      SetCamSize(CamSize() + step);
      co_await engine::NextFrame{};
    }
  } else if (CamSize() > zoomAmnt) {
    // The floor test is needed because SetCamSize holds the size at kMinCameraSize; with a lower
    // goal the loop would otherwise not end. The last step may pass the goal by less than one
    // step.
    while (mainCam.get() && CamSize() > zoomAmnt && CamSize() > kMinCameraSize) {
      SetCamSize(CamSize() - step);
      co_await engine::NextFrame{};
    }
  }
}

void PlantedKick_Script::Zoom() {
  cameraSpeed = 2;
  GameObject* ball = ballScript.get() ? ballScript->gameObject() : nullptr;
  if (ball && cameraTarget == ball) {
    cameraTarget = middlePoint.get();
    zooming = false;
    Log::Info(">> SPOTTING THE TARGET <<");
  } else {
    cameraTarget = ball;
    zooming = true;
    Log::Info(">> BACK TO THE BALL <<");
  }
  // Before a zoom-out has recorded the wide size there is nothing to zoom between: the toggle
  // only switches what the camera follows.
  if (zoomOutValue <= 0) {
    Show(zooming ? zoomOutButton : zoomInButton, true);
    if (!zooming) Show(shootButton, true);
    return;
  }
  // Stops the running zoom before starting the other way; two loops at once would pull the size in
  // opposite directions.
  StopCoroutine("Zooming");
  StartCoroutine(Zooming(), "Zooming");
}

engine::Routine PlantedKick_Script::Zooming() {
  if (zooming) {
    while (mainCam.get() && zoomInValue < CamSize() && CamSize() > kMinCameraSize) {
      // Changes by 5 units per second whatever the frame rate, so going from 9 to 4.5 takes about
      // 0.9 seconds.
      SetCamSize(CamSize() - 5 * Time::deltaTime);
      co_await engine::NextFrame{};
    }
    Show(zoomOutButton, true);
  } else {
    while (mainCam.get() && CamSize() < zoomOutValue) {
      SetCamSize(CamSize() + 5 * Time::deltaTime);
      co_await engine::NextFrame{};
    }
    Show(zoomInButton, true);
    // The shoot button returns with the wide view; the close view brings back just the zoom-out
    // button.
    Show(shootButton, true);
  }
}

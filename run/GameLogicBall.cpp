// The run controller's part of the ball phase: taking the ball, the ball at the player's feet, the
// return to running after a shot (also after the snowy finish line) and the card icons.
#include <algorithm>
#include <string>

#include "engine/platform/Log.h"
#include "run/GameLogic.h"
#include "run/Penalty_Script.h"
#include "run/Penalty_ScriptLinks.h"
#include "run/Rival_Script.h"

using namespace engine;

void GameLogic::GotTheBall(bool rival) {
  ballHealth = 1;
  hasTheBall = true;
  BallLinks::MissionsHasTheBall(true);
  hasTheKey = true;
  keyId = "Ball";
  ShowTheBall(true);
  BallLinks::PlayerEmoji("Happy", 0, 0);
  BallLinks::Play("Cheering3", 1, 0.5f);
  Penalty_Script* penalty = penalty_Script.get();
  if (penalty) penalty->StartTheRun();
  if (rival) {
    BallLinks::Play("Cheering2", 1, 0.5f);
    rivalHasTheBall = false;
    BallLinks::MissionsChasing(false);
    if (penalty)
      if (Rival_Script* r = penalty->rival_Script.get()) r->LostTheBall();
  }
}

// The entry point of animation events for the distance talent: the ball phase's own routine.
void GameLogic::CharacterDistanceTalent(float amount) {
  if (Penalty_Script* p = penalty_Script.get())
    p->StartCoroutine(p->CharacterDistanceTalent(amount), "CharacterDistanceTalent");
}

void GameLogic::ShowTheBall(bool onOff) {
  for (auto& h : theBallSprite)
    if (GameObject* g = h.get()) g->SetActive(onOff);
}

Routine GameLogic::RepositioningAfterEventEnds(float lastGeneralSpeed, float speedIncreaseRate,
                                               std::string eventID) {
  const bool dashWasReady = canDash;
  if (dashWasReady) canDash = false;
  // After the snowy zone a run that ended meanwhile gets nothing handed back: the revive does it,
  // and a vulnerable player under a running meter would die a second time.
  const bool snowy = eventID == "Snowy";
  co_await WaitForSeconds(2);
  BallLinks::PlayerToOriginalSpot();
  if (!(snowy && gameOver)) {
    BallLinks::PlayerInput(true);
    BallLinks::CameraFollow(true);
    BallLinks::BodyVulnerable(true);
  }
  co_await WaitForSeconds(1);
  if (speedIncreaseRate <= 0) {
    // A step of nothing would never get back to speed.
    Log::Warning("Repositioning: no speed step, the run speed is restored at once");
    generalSpeed = std::max(generalSpeed, lastGeneralSpeed);
  }
  while (generalSpeed < lastGeneralSpeed) {
    generalSpeed += speedIncreaseRate;
    co_await WaitForSeconds(0.1f);
  }
  if (snowy && gameOver) {
    if (dashWasReady) canDash = true;
    co_return;
  }
  speedIncreaseAllowed = true;
  obstaclesSwitch = true;
  BallLinks::ChaseMeterRun(true);
  if (GameObject* b = actionButtonsHolder.get()) b->SetActive(true);
  if (eventID == "Penalty")
    if (Penalty_Script* p = penalty_Script.get()) p->shootResult = false;
  if (dashWasReady) canDash = true;
  BallLinks::SetCriticalMoment(false);
  BallLinks::SetNoRivalAllowed(false);
}

Routine GameLogic::ReceiveYellowCard(int amount) {
  auto icon = [this](int i) -> Image* {
    return i < static_cast<int>(yellowCardIcon.size()) ? yellowCardIcon[i].get() : nullptr;
  };
  auto toggle = [](Image* img) {
    if (img) img->gameObject()->SetActive(!img->gameObject()->activeSelf());
  };
  auto show = [](Image* img) {
    if (img) img->gameObject()->SetActive(true);
  };
  if (amount == 1 || amount == 2) {
    const int i = amount - 1;
    for (int n = 0; n < 12; ++n) {
      toggle(icon(i));
      co_await WaitForSeconds(0.2f);
    }
    show(icon(i));
  } else if (amount == 3) {
    for (int i = 0; i < 2; ++i)
      if (Image* img = icon(i)) img->color = {1, 0, 0, 1};
    for (int n = 0; n < 12; ++n) {
      toggle(icon(0));
      toggle(icon(1));
      co_await WaitForSeconds(0.2f);
    }
    show(icon(0));
    show(icon(1));
  }
}

// The run controller's side of the snowy zone: taking the snowy key item, the run's return 0.5 s
// after the zone starts, the snowy offer screen's buttons and the bomb of a broken ice cube.
#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "run/GameLogic.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/Penalty_ScriptLinks.h"
#include "run/Snowball_Script.h"
#include "run/UI_Manager.h"

using namespace engine;

Routine GameLogic::SnowyKeyItemPickedup() {
  decisionMade = false;
  GameData& d = *SaveSystem::saveData;
  MissionManager_Script* missions = MissionManager_Script::instance;
  if (missions) missions->hasSnowball = true;
  if (!d.snowyIntroduced) {
    d.snowyIntroduced = true;
    SaveSystem::SaveTheGame();
  }
  if (missions) missions->Location(2);
  if (ObstacleSpawner_Script* sp = obsSpawnerScript.get()) sp->snowyCredit = 0;
  BallLinks::PlayerEmoji("Happy", 0, 0);
  BallLinks::Play("Cheering3", 1, 0.5f);

  Show(touchBlocker, true);
  speedIncreaseAllowed = false;
  obstaclesSwitch = false;
  StartCoroutine(SearchAndDestroyObstacles(), "Sweep");
  BallLinks::BodyVulnerable(false);
  BallLinks::ChaseMeterRun(false);
  if (UI_Manager* ui = uiManager.get())
    ui->StartCoroutine(ui->ScenaryTransition("Snowy"), "ScenaryTransition");
  co_await WaitForSeconds(2);
  if (Snowball_Script* s = snowballScript.get()) s->StartCoroutine(s->StartTheRun(), "StartTheRun");
}

Routine GameLogic::ReactivateSnowyPromptVariables() {
  co_await WaitForSeconds(0.5f);
  Show(touchBlocker, false);
  // A run that ended meanwhile stays down; the revive hands play back.
  if (gameOver) co_return;
  speedIncreaseAllowed = true;
  obstaclesSwitch = true;
  BallLinks::BodyVulnerable(true);
  BallLinks::ChaseMeterRun(true);
}

void GameLogic::SnowyOfferScreenButton(int response) {
  decisionMade = true;
  if (response != 0) {
    if (Snowball_Script* s = snowballScript.get()) s->StartCoroutine(s->StartTheRun(), "StartTheRun");
  } else {
    StartCoroutine(ReactivateSnowyPromptVariables(), "ReactivateSnowyPromptVariables");
  }
}

void GameLogic::BombMethod() {
  if (Snowball_Script* s = snowballScript.get()) s->StartCoroutine(s->BombMethod(), "BombMethod");
}
